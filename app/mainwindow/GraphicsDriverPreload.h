// GraphicsDriverPreload: loads the OpenGL driver on a worker thread while
// the main window is being built. On X11 Qt makes every widget window
// OpenGL-capable, so making the main window's native window loads the
// driver (the DRI driver and LLVM) whether or not an OpenGL view is shown:
// without the preload that is a third of the main thread's start. The
// worker loads it beforehand through an X connection of its own, and the
// window then finds it loaded. The connection stays open until the window
// is on screen (closing it earlier would unload the driver); the worker
// closes it then, off the main thread.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class GraphicsDriverPreload
{
public:
    GraphicsDriverPreload() = default;
    ~GraphicsDriverPreload();
    GraphicsDriverPreload(const GraphicsDriverPreload &) = delete;
    GraphicsDriverPreload &operator=(const GraphicsDriverPreload &) = delete;

    // Starts the worker when the application runs on X11 with OpenGL (GLX);
    // does nothing on other platforms or when it has already started.
    void start();
    // Waits for the worker to have loaded the driver (or given up).
    void wait();
    // Lets the worker close its connection and end, without waiting.
    void release();
    // Releases the worker and waits for its end.
    void finish();
    bool isStarted() const { return m_started; }

private:
    void run();

    std::thread m_thread;
    bool m_started = false;
    void *m_x11 = nullptr;
    void *m_gl = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_loaded = false;
    bool m_released = false;
};
