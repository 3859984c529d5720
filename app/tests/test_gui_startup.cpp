// Start-up of the real program: first start, a second start that raises
// the first, slow work deferred until the window is on screen, the restart
// path, scaling, surface format and language choice, the graphics driver
// loaded and the display's GLX set up beside the window's construction,
// the audit plug-in loaded once the window is on the screen.
#include "foundation/SettingIni.h"
#include "StartUp.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "foundation/FirstExpose.h"
#include "foundation/TranslationManager.h"

#include "testsupport/LanguageFiles.h"
#include "testsupport/ProgramHome.h"

#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <dlfcn.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
bool waitForText(const QString &path, const QByteArray &text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (readFile(path).contains(text))
            return true;
        QTest::qWait(100);
    }
    return false;
}

// How often the folder's file of that name was created or replaced (a
// settings write ends in one of the two) since the watch began.
// The names of the files made or moved into a watched folder, one for each
// time, as the watch reported them.
QStringList createdNames(int watch)
{
    QStringList names;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t length = read(watch, buffer, sizeof buffer);
        if (length <= 0)
            return names;
        for (char *p = buffer; p < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0)
                names << QString::fromLocal8Bit(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
}

bool driverMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("_dri.so");
}

// The X library's and GLX's calls, looked up in the libraries Qt loaded.
template <typename F>
F loaded(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    F f = handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    if (handle)
        dlclose(handle);
    return f;
}

// The number of the next request on the application's X connection.
unsigned long nextRequest()
{
    const auto next = loaded<unsigned long (*)(void *)>("libX11.so.6", "XNextRequest");
    return next ? next(applicationDisplay()) : 0;
}
} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: no window of this process has loaded the driver yet.
    void graphicsDriverLoadedBesideTheWindow()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(!driverMapped());
        QVERIFY(applicationDisplay());
        const unsigned long before = nextRequest();
        GraphicsDriverPreload preload;
        preload.start();
        QVERIFY(preload.wait());
        QVERIFY(driverMapped());
        // The worker set up GLX on the application's display (its requests
        // went over that connection), so the main thread's first GLX call
        // finds it done and asks the server nothing more.
        QVERIFY(preload.displayReady());
        const unsigned long afterWorker = nextRequest();
        QVERIFY2(afterWorker > before + 2, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(afterWorker)));
        const auto extensions = loaded<const char *(*)(void *, int)>("libGL.so.1", "glXQueryExtensionsString");
        QVERIFY(extensions);
        QVERIFY(QByteArray(extensions(applicationDisplay(), 0)).contains("GLX_ARB_create_context"));
        QCOMPARE(nextRequest(), afterWorker);
        // The window's GLX set-up takes the same driver (whatever its name
        // here) and keeps it once the worker lets go.
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        preload.finish();
        QVERIFY(driverMapped());
    }

    void firstStartSecondStartRaises()
    {
        QTemporaryDir home;
        const QString dataFolder = home.path() + "/data/orvant";
        const QString logFile = dataFolder + "/log/orvant.log";

        QProcess first;
        first.setProcessEnvironment(homeEnvironment(home.path()));
        first.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(first.waitForStarted());
        QVERIFY2(waitForText(logFile, "Diagnostic information:", 60000), readFile(logFile).constData());

        const QByteArray log = readFile(logFile);
        QVERIFY(log.contains("] [debug] Current log path: "));
        QVERIFY(log.contains("dump path: "));
        QVERIFY(log.contains("] [info] Diagnostic information:\n"));
        QVERIFY(QDir(dataFolder + "/dump").exists());

        QSettings config(dataFolder + "/config.ini", QSettings::IniFormat);
        QCOMPARE(config.value("base/LogLevel").toInt(), 1);
        QVERIFY(config.contains("draw/Language")); // written by the language choice
        QVERIFY(config.contains("draw/LineShowLength"));

        QProcess second;
        second.setProcessEnvironment(homeEnvironment(home.path()));
        second.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(waitForText(logFile, "Raise request from another start", 10000));
        // the second start set up no log of its own
        QCOMPARE(readFile(logFile).count("Current log path:"), 1);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    // A primary that dies without cleaning up leaves no lock behind: the
    // next start is the running instance at once, and a start after it is
    // the second one.
    void killedPrimaryLeavesNoLock()
    {
        QTemporaryDir home;
        const QString logFile = home.path() + "/data/orvant/log/orvant.log";
        QProcess killed;
        killed.setProcessEnvironment(homeEnvironment(home.path()));
        killed.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(killed.waitForStarted());
        QVERIFY2(waitForText(logFile, "Diagnostic information:", 60000), readFile(logFile).constData());
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(20000));

        QProcess next;
        next.setProcessEnvironment(homeEnvironment(home.path()));
        next.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(next.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(readFile(logFile).count("Diagnostic information:"), 2, 60000);
        QCOMPARE(readFile(logFile).count("Current log path:"), 2);

        QProcess second;
        second.setProcessEnvironment(homeEnvironment(home.path()));
        second.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(waitForText(logFile, "Raise request from another start", 10000));
        QCOMPARE(readFile(logFile).count("Current log path:"), 2);
        QCOMPARE(next.state(), QProcess::Running);
        next.terminate();
        QVERIFY(next.waitForFinished(20000));
    }

    // The real program's first start writes config.ini once, the values it
    // settles at start (style, language, edge mode) with the defaults, and
    // calibration.ini once, each without a lock file.
    void firstStartWritesSettingsOnce()
    {
        QTemporaryDir home;
        const QString dataFolder = home.path() + "/data/orvant";
        const QString logFile = dataFolder + "/log/orvant.log";
        QVERIFY(QDir().mkpath(dataFolder));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(dataFolder).constData(), IN_CREATE | IN_MOVED_TO) >= 0);

        QProcess program;
        program.setProcessEnvironment(homeEnvironment(home.path()));
        program.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForText(logFile, "Diagnostic information:", 60000), readFile(logFile).constData());
        QTest::qWait(1500); // the window's own deferred work
        const QStringList created = createdNames(watch);
        close(watch);
        const int writes = created.count(QStringLiteral("config.ini"));

        QSettings config(dataFolder + "/config.ini", QSettings::IniFormat);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(writes, 1);
        // The other settings file once too, and neither through a lock file:
        // the single-instance guard keeps other starts out.
        QCOMPARE(created.count(QStringLiteral("calibration.ini")), 1);
        QVERIFY2(created.filter(QStringLiteral(".lock")).isEmpty(), qPrintable(created.join(' ')));
        QCOMPARE(config.value("ui_style/current_style").toInt(), int(UIStyle::Concise));
        const TranslationManager *tr = TranslationManager::instance();
        QCOMPARE(config.value("draw/Language").toInt(),
                 languageIndexFromCode(tr->resolveLanguageCode(systemLanguageCode()), 0));
        QCOMPARE(config.value("edge_detect/Mode").toInt(), 2);
        QCOMPARE(config.value("base/LogLevel").toInt(), 1);
        QVERIFY(config.contains("draw/LineShowLength"));
    }

    // The real program loads the audit plug-in (Qt's SQL module, SQLite and
    // "audit.db") only once its window is on the screen, after the start's
    // own deferred work, and it then runs: its database is written and its
    // start logged.
    void auditPluginLoadedAfterTheWindow()
    {
        QTemporaryDir home;
        const QString dataFolder = home.path() + "/data/orvant";
        const QString logFile = dataFolder + "/log/orvant.log";
        QProcess program;
        program.setProcessEnvironment(homeEnvironment(home.path()));
        program.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForText(logFile, "Tracebook plugin started successfully.", 60000), readFile(logFile).constData());
        const QByteArray log = readFile(logFile);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));

        const int shown = log.indexOf("] [info] Diagnostic information:");
        const int loaded = log.indexOf("Plugin loaded successfully: Tracebook");
        QVERIFY2(shown >= 0 && loaded > shown, log.constData());
        QCOMPARE(log.count("Plugin loaded successfully: Tracebook"), 1);
        QVERIFY(QFileInfo(dataFolder + "/audit.db").size() > 0);
    }

    void slowWorkWaitsForTheWindow()
    {
        QWidget window;
        window.resize(120, 80);
        window.show();
        int runs = 0;
        bool exposedWhenRun = false;
        runAfterFirstExpose(&window, [&] {
            ++runs;
            exposedWhenRun = window.windowHandle()->isExposed();
        });
        QCOMPARE(runs, 0); // never before the event loop has shown the window
        QTRY_COMPARE(runs, 1);
        QVERIFY(exposedWhenRun);
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1); // once only

        // A window that is never exposed still gets the work done, later.
        QWidget hidden;
        int late = 0;
        runAfterFirstExpose(&hidden, [&] { ++late; }, 50);
        QCOMPARE(late, 0);
        QTRY_COMPARE(late, 1);
    }

    // The real program on a data folder whose config.ini is damaged or holds
    // a log level outside the table: it logs, and says so in its log.
    void damagedSettingsAreLogged_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QByteArray>("logLine");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("random bytes") << QByteArray::fromHex("8f03ffe1209c7a00d13b5e0a7f9a41c2ee0d")
                                      << QByteArray("] [warning] Settings file ") << true;
        QTest::newRow("LogLevel 99999") << QByteArray("[base]\nLogLevel=99999\n")
                                        << QByteArray("] [warning] LogLevel 99999 in the settings is outside 0 to 6; using 1")
                                        << false;
    }
    void damagedSettingsAreLogged()
    {
        QFETCH(QByteArray, config);
        QFETCH(QByteArray, logLine);
        QFETCH(bool, keptAside);
        QTemporaryDir home;
        const QString dataFolder = home.path() + "/data/orvant";
        const QString logFile = dataFolder + "/log/orvant.log";
        QDir().mkpath(dataFolder);
        QFile f(dataFolder + "/config.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(config);
        f.close();

        QProcess program;
        program.setProcessEnvironment(homeEnvironment(home.path()));
        program.start(QString::fromUtf8(ORVANT_BIN), QStringList());
        QVERIFY(program.waitForStarted());
        QVERIFY2(waitForText(logFile, "Diagnostic information:", 60000), readFile(logFile).constData());
        const QByteArray log = readFile(logFile);
        QVERIFY2(log.contains(logLine), log.constData());
        QVERIFY(log.contains("] [debug] Current log path: "));

        const QStringList aside = QDir(dataFolder).entryList({"config.ini.corrupt-*"}, QDir::Files);
        QCOMPARE(aside.size(), keptAside ? 1 : 0);
        if (keptAside) {
            QCOMPARE(readFile(dataFolder + "/" + aside.first()), config);
            QVERIFY(log.contains("is damaged (") && log.contains("kept as " + dataFolder.toUtf8() + "/config.ini.corrupt-"));
        }
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
    }

    void restartStartsOneCleanProcess()
    {
        QTemporaryDir dir;
        const QString script = dir.path() + "/fake-orvant.sh";
        const QString out = dir.path() + "/out.txt";
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"args=$#\" >> '%1'\necho \"dpi=${QT_FONT_DPI-unset} scale=${QT_SCALE_FACTOR-unset}\" >> '%1'\n")
                    .arg(out).toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        qputenv("QT_FONT_DPI", "96");
        qputenv("QT_SCALE_FACTOR", "1.0");
        QVERIFY(restartProgram(script));
        qunsetenv("QT_FONT_DPI");
        qunsetenv("QT_SCALE_FACTOR");
        QVERIFY(waitForText(out, "dpi=", 10000));
        QCOMPARE(readFile(out), QByteArray("args=0\ndpi=unset scale=unset\n"));
        QVERIFY(!restartProgram(dir.path() + "/missing"));
    }

    void scalingRule_data()
    {
        QTest::addColumn<QString>("fileText");
        QTest::addColumn<int>("rule");
        QTest::newRow("no file") << QString() << 1;
        QTest::newRow("no key") << "[base]\nLogLevel=1\n" << 1;
        QTest::newRow("0") << "[base]\nAppearanceScalingRules=0\n" << 0;
        QTest::newRow("2") << "[base]\nAppearanceScalingRules=2\n" << 2;
    }
    void scalingRule()
    {
        QFETCH(QString, fileText);
        QFETCH(int, rule);
        QTemporaryDir dir;
        const QString path = dir.path() + "/config.ini";
        if (!fileText.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(fileText.toUtf8());
        }
        QCOMPARE(readScalingRule(path), rule);
    }

    void fixedScalingSetsEnvironment()
    {
        qunsetenv("QT_FONT_DPI");
        qunsetenv("QT_SCALE_FACTOR");
        applyScalingRule(1);
        QVERIFY(!qEnvironmentVariableIsSet("QT_FONT_DPI"));
        applyScalingRule(0);
        QCOMPARE(qgetenv("QT_FONT_DPI"), QByteArray("96"));
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.0"));
        qunsetenv("QT_FONT_DPI");
        qunsetenv("QT_SCALE_FACTOR");
    }

    void settingsPathFollowsProgramName()
    {
        const QString path = settingsPathBeforeApplication("/opt/x/orvant.bin");
        QVERIFY(path.endsWith("/orvant/config.ini"));
    }

    void surfaceFormat()
    {
        const QSurfaceFormat format = defaultSurfaceFormat();
        QCOMPARE(format.depthBufferSize(), 24);
        QCOMPARE(format.stencilBufferSize(), 8);
        if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
            QCOMPARE(format.majorVersion(), 3);
            QCOMPARE(format.minorVersion(), 3);
            QCOMPARE(format.profile(), QSurfaceFormat::CoreProfile);
        } else {
            QCOMPARE(format.majorVersion(), 3);
            QCOMPARE(format.minorVersion(), 0);
        }
    }

    void languageChoice_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("loaded"); // empty: the file was not found
        QTest::newRow("japanese") << 3 << 3 << "ja";
        QTest::newRow("simplified chinese") << 1 << 1 << "zh_CN";
        QTest::newRow("traditional chinese") << 2 << 2 << "zh_TW";
        QTest::newRow("kazakh resolves to english") << 20 << 0 << "en";
        QTest::newRow("german has no file") << 9 << 0 << "";
        QTest::newRow("index out of table") << 99 << 0 << "en";
    }
    void languageChoice()
    {
        QFETCH(int, stored);
        QFETCH(int, kept);
        QFETCH(QString, loaded);
        SettingIni::instance()->setDrawProperty(DrawProperty::Language, stored);
        loadLanguageSetting();
        QVariant value;
        QVERIFY(SettingIni::instance()->getDrawProperty(DrawProperty::Language, value));
        QCOMPARE(value.toInt(), kept);
        TranslationManager *tr = TranslationManager::instance();
        if (!loaded.isEmpty())
            QCOMPARE(tr->currentLanguage(), loaded);
        // The texts of the language loaded, English when none was found.
        const QString code = loaded.isEmpty() ? QStringLiteral("en") : loaded;
        const QString expected = languageFileText(code, QStringLiteral("id_out_of_range"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(tr->translate("id_out_of_range"), expected);
        if (code != QLatin1String("en"))
            QVERIFY(expected != languageFileText(QStringLiteral("en"), QStringLiteral("id_out_of_range")));
    }
};

QTEST_MAIN(StartUpTest)
#include "test_gui_startup.moc"
