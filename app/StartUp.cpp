// Start-up sequence of the program.
#include "StartUp.h"

#include "foundation/CrashDumpHandler.h"
#include "foundation/DiagnosticsCache.h"
#include "foundation/FirstExpose.h"
#include "foundation/IniFileFormat.h"
#include "foundation/Logger.h"
#include "foundation/PrivateFolder.h"
#include "foundation/IniSettingsFile.h"
#include "foundation/SettingIni.h"
#include "foundation/SettingsWriteNotice.h"
#include "foundation/SingleApplication.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "mainwindow/MainWindow2.h"
#include "foundation/SvgIcon.h"

#include <QtDBus/QDBusConnection>
#include <QDebug>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <QWidget>

#include <dlfcn.h>
#include <link.h>

#include <memory>
#include <thread>

namespace {
const char *const kRaiseMessage = "RAISE_WIDGET";

// Joined when it goes out of scope, on every way out of the start.
struct JoiningThread
{
    std::thread thread;
    ~JoiningThread()
    {
        if (thread.joinable())
            thread.join();
    }
};

// Loads fontconfig's configuration and font list on a worker while the main
// window is built: the first text laid out would otherwise do it on the main
// thread (some 25 M instructions). Fontconfig keeps the first
// configuration made, whichever thread makes it. Needs the platform plug-in
// (which brings fontconfig) loaded.
std::thread startFontConfiguration()
{
    // Loaded privately by the plug-in: looked up in the library itself.
    void *library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return std::thread();
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit"));
    // The handle only counts up the plug-in's own reference: let go at once.
    std::thread worker = init ? std::thread(init) : std::thread();
    dlclose(library);
    return worker;
}

} // namespace

QString settingsPathBeforeApplication(const char *argv0)
{
    const QString baseName = QFileInfo(QString::fromUtf8(argv0)).baseName();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/%1/config.ini").arg(baseName);
}

int readScalingRule(const QString &settingsPath)
{
    QSettings settings(settingsPath, IniFileFormat::format());
    return readScalingRule(settings);
}

int readScalingRule(QSettings &settings)
{
    settings.beginGroup(QStringLiteral("base"));
    const int rule = settings.value(QStringLiteral("AppearanceScalingRules"), 1).toInt();
    settings.endGroup();
    return rule;
}

void applyScalingRule(int rule)
{
    if (rule == 1) {
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    } else {
        qputenv("QT_FONT_DPI", "96");
        qputenv("QT_SCALE_FACTOR", "1.0");
    }
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QSurfaceFormat defaultSurfaceFormat()
{
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    } else {
        format.setVersion(3, 0);
    }
    return format;
}

// Set when a first start stored the system's language with the defaults.
static bool languageFromSystem = false;

QString loadLanguageSetting()
{
    SettingIni *store = SettingIni::instance();
    TranslationManager *tr = TranslationManager::instance();

    QVariant index;
    const QString code = !languageFromSystem && store->getDrawProperty(DrawProperty::Language, index)
        ? languageCodeFromIndex(index.toInt())
        : systemLanguageCode();

    if (tr->setLanguage(code, QStringLiteral("lang"))) {
        store->setDrawProperty(DrawProperty::Language,
                               languageIndexFromCode(tr->resolveLanguageCode(code), 0));
    } else {
        tr->loadXml(QStringLiteral(":/Language/lang_en.xml"));
        store->setDrawProperty(DrawProperty::Language, languageIndexFromCode(QStringLiteral("en"), 0));
    }
    return code;
}

void raiseMainWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    // Its open dialogs stay in front of it.
    if (auto *stacking = window->findChild<DialogStacking *>(QString(), Qt::FindDirectChildrenOnly))
        stacking->raiseMainWindow();
    else
        window->raise();
    window->activateWindow();
}

bool restartProgram(const QString &programPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_FONT_DPI"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    QProcess process;
    process.setProgram(programPath);
    process.setArguments({});
    process.setProcessEnvironment(env);
    return process.startDetached();
}

void *applicationDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? native->nativeResourceForIntegration(QByteArrayLiteral("display")) : nullptr;
}

void GraphicsDriverPreload::start()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
    if (!integration.isEmpty() && integration != "xcb_glx")
        return;
    void *display = applicationDisplay();
    m_worker = std::thread([this, display] {
        // The dispatcher and Mesa's vendor library, as the window's GLX
        // set-up opens them.
        m_gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        m_vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!m_gl || !m_vendor)
            return;
        // Mesa's drivers are one file under many names (links of one
        // inode), which the loader finds loaded whichever name the server's
        // driver has; they lie in the folder the variable names, or in
        // "dri" beside the vendor library.
        QByteArray folder = qgetenv("LIBGL_DRIVERS_PATH").split(':').value(0);
        if (folder.isEmpty()) {
            link_map *vendor = nullptr;
            if (dlinfo(m_vendor, RTLD_DI_LINKMAP, &vendor) != 0 || !vendor || !vendor->l_name)
                return;
            folder = QByteArray(vendor->l_name);
            folder = folder.left(folder.lastIndexOf('/') + 1) + "dri";
        }
        m_driver = dlopen((folder + "/swrast_dri.so").constData(), RTLD_NOW | RTLD_LOCAL);
        // The display's GLX set-up on the application's own connection: the
        // driver's screens (its configuration files, the rasteriser's start)
        // and the server's frame-buffer configurations, which the window's
        // first visual would otherwise wait for. Done once a display; a
        // thread that asks meanwhile finds it made or makes its own.
        using QueryExtensions = const char *(*)(void *, int);
        const auto query = reinterpret_cast<QueryExtensions>(dlsym(m_gl, "glXQueryExtensionsString"));
        if (m_driver && display && query)
            m_displayReady = query(display, 0) != nullptr;
    });
}

bool GraphicsDriverPreload::wait()
{
    if (m_worker.joinable())
        m_worker.join();
    return m_driver != nullptr;
}

void GraphicsDriverPreload::finish()
{
    wait();
    for (void **library : {&m_driver, &m_vendor, &m_gl}) {
        if (*library)
            dlclose(*library);
        *library = nullptr;
    }
}

GraphicsDriverPreload::~GraphicsDriverPreload() { finish(); }

int runProgram(int argc, char **argv)
{
    const QString settingsPath = settingsPathBeforeApplication(argc > 0 ? argv[0] : "orvant");
    qDebug() << "Settings Path=" << settingsPath;
    auto scalingSettings = std::make_unique<QSettings>(settingsPath, IniFileFormat::format());
    // Read through the reader kept for the run: the file is parsed once.
    applyScalingRule(readScalingRule(*scalingSettings));

    auto app = std::make_unique<SingleApplication>(argc, argv, true, SingleApplication::User, 1000);
    if (app->isSecondary()) {
        app->sendMessage(QByteArray(kRaiseMessage), 100);
        app.reset();
        scalingSettings.reset();
        return 0;
    }
    // The guard is held: no other start writes the settings files, so a
    // first start writes each at once, without a lock file.
    IniSettingsFile::setSoleWriter(true);

    JoiningThread fontConfiguration{startFontConfiguration()};
    // On X, Qt's accessibility bridge connects to the session bus at the
    // first button checked while the window is built and waits for it: a
    // worker makes that connection meanwhile, and the bridge finds it made.
    // Only to a bus the session names: without one the bus library forks to
    // launch one, and a fork while the window's thread allocates can leave
    // the child stuck on an allocator lock (the bridge's own attempt runs
    // while the window's thread waits for it).
    JoiningThread sessionBus;
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        sessionBus.thread = std::thread([] { QDBusConnection::sessionBus(); });
    GraphicsDriverPreload graphicsDriver;

    const QString programPath = QCoreApplication::applicationFilePath();
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Before anything (log, settings, the audit plug-in) creates it.
    PrivateFolder::ensure(dataFolder);
    // Values a first start settles now are stored with the defaults, so that
    // it writes config.ini once: the system's language (the one stored below
    // unless its file cannot be loaded) and the edge mode the box selects.
    SettingIni::setStartDefault(DrawProperty::Language, [] {
        languageFromSystem = true;
        return QVariant(languageIndexFromCode(
            TranslationManager::instance()->resolveLanguageCode(systemLanguageCode()), 0));
    });
    SettingIni::setStartDefault(EdgeDetectProperty::Mode,
                                [] { return QVariant(EdgeDetectSettingsDialog::firstMode()); });
    const QString logPath = dataFolder + "/log/orvant.log";
    const QString dumpFolder = dataFolder + "/dump";

    setupLogging(logPath);
    CrashDumpHandler::instance()->installCrashHandler(dumpFolder);
    qDebug() << "Current log path:" << logPath << ", dump path:" << dumpFolder;

    applyTheme();
    loadLanguageSetting();

    // The driver's worker holds the dynamic loader's lock as long as the
    // driver takes to load, and any library the main thread opens meanwhile
    // waits for it: the log (FFmpeg), the crash handler (the unwinder) and
    // the window's first icons (the SVG icon plug-in) open theirs first.
    SvgIcon::loadPlugin();
    graphicsDriver.start();
    auto format = std::make_unique<QSurfaceFormat>(defaultSurfaceFormat());
    QSurfaceFormat::setDefaultFormat(*format);

    auto window = std::make_unique<MainWindow2>();
    QWidget *windowPtr = window.get();
    QObject::connect(app.get(), &SingleApplication::receivedMessage, window.get(),
                     [windowPtr](quint32, const QByteArray &) {
                         qDebug("Raise request from another start");
                         raiseMainWindow(windowPtr);
                     });
    // A setting the disk refuses is told over the window in front.
    SettingsWriteNotice settingsNotice(SettingIni::instance());
    window->show();
    // The diagnostics probe the graphics driver, which takes a noticeable
    // moment: the window is on screen first.
    runAfterFirstExpose(window.get(), [&graphicsDriver] {
        // A first start's settings files, written on a worker meanwhile.
        SettingIni::instance()->settleFreshFiles();
        graphicsDriver.finish();
        DiagnosticsCache::instance()->logDiagnostics();
    });
    const int exitCode = app->exec();

    window.reset();
    format.reset();
    app.reset();
    scalingSettings.reset();

    if (exitCode != MainWindow2::RestartExitCode)
        return exitCode;
    Logger::instance()->logger()->info("Restarting...");
    restartProgram(programPath);
    return 0;
}
