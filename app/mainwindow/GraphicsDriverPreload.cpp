// The driver preload. The X and GLX entry points are looked up at run time,
// so the program does not link libGL itself.
#include "mainwindow/GraphicsDriverPreload.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <dlfcn.h>

namespace {
using OpenDisplay = void *(*)(const char *);
using CloseDisplay = int (*)(void *);
using DefaultScreen = int (*)(void *);
using QueryExtensionsString = const char *(*)(void *, int);
} // namespace

GraphicsDriverPreload::~GraphicsDriverPreload()
{
    finish();
}

void GraphicsDriverPreload::start()
{
    if (m_started || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Another OpenGL integration of the X11 plug-in (EGL, or none) loads
    // its driver differently or not at all.
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    if (!integration.isEmpty() && integration != "xcb_glx")
        return;
    m_started = true;
    m_x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    m_gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!m_x11 || !m_gl) {
        qInfo("OpenGL driver preload skipped: %s", dlerror());
        finish();
        return;
    }
    m_thread = std::thread([this] { run(); });
}

void GraphicsDriverPreload::run()
{
    const auto open = reinterpret_cast<OpenDisplay>(dlsym(m_x11, "XOpenDisplay"));
    const auto screen = reinterpret_cast<DefaultScreen>(dlsym(m_x11, "XDefaultScreen"));
    const auto close = reinterpret_cast<CloseDisplay>(dlsym(m_x11, "XCloseDisplay"));
    const auto query = reinterpret_cast<QueryExtensionsString>(dlsym(m_gl, "glXQueryExtensionsString"));
    void *display = open && screen && close && query ? open(nullptr) : nullptr;
    // A connection's first GLX request loads the driver for its screen.
    if (display)
        query(display, screen(display));
    std::unique_lock<std::mutex> lock(m_mutex);
    m_loaded = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
    lock.unlock();
    if (display)
        close(display);
}

void GraphicsDriverPreload::wait()
{
    if (!m_thread.joinable())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_loaded; });
}

void GraphicsDriverPreload::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void GraphicsDriverPreload::finish()
{
    release();
    if (m_thread.joinable())
        m_thread.join();
    if (m_gl)
        dlclose(m_gl);
    if (m_x11)
        dlclose(m_x11);
    m_gl = m_x11 = nullptr;
}
