// Program start-up: display scaling before the application object exists,
// the single-instance check, log, crash reports, theme, language, the main
// window, the diagnostics (collected once the window is on screen) and the
// restart that exit code 773 asks for.
#pragma once

#include <QString>
#include <QSurfaceFormat>

#include <thread>

class QSettings;
class QWidget;

// "config.ini" as it will be once the application object exists, formed
// from the program file name (argv[0]) alone.
QString settingsPathBeforeApplication(const char *argv0);
// "AppearanceScalingRules" of group "base" in that file, 1 when absent.
int readScalingRule(const QString &settingsPath);
// The same through a reader of that file already open.
int readScalingRule(QSettings &settings);
// 1: Qt's high-DPI scaling; anything else: fixed 96 DPI, scale factor 1.
void applyScalingRule(int rule);

QSurfaceFormat defaultSurfaceFormat();

// Loads the language of the "Language" drawing setting (or of the system)
// and stores the index in force; returns the code chosen first.
QString loadLanguageSetting();

// Restores, shows and raises the main window for a message of a second start.
void raiseMainWindow(QWidget *window);

// Starts the program again, detached, with no arguments and without the two
// DPI variables in its environment. Returns whether the process started.
bool restartProgram(const QString &programPath);

// On X, the application's Xlib display (Qt's connection); null elsewhere.
void *applicationDisplay();

// The OpenGL driver (Mesa's GLX vendor library, its DRI driver and, for
// software rendering, LLVM) is loaded when the first native window is made,
// since Qt picks every window's visual through GLX: tens of milliseconds of
// relocation, then the display's GLX set-up. start() has a worker load
// those libraries and set up GLX on the application's display while the
// main window is built, so that the window's own GLX set-up finds both done;
// finish(), once the window is on screen, lets go of the worker's
// references (the window's then hold the driver). Only on X with GLX, after
// the application object exists. A library the main thread opens while the
// worker loads waits for it (the loader's lock): start it after those.
class GraphicsDriverPreload
{
public:
    GraphicsDriverPreload() = default;
    GraphicsDriverPreload(const GraphicsDriverPreload &) = delete;
    GraphicsDriverPreload &operator=(const GraphicsDriverPreload &) = delete;
    ~GraphicsDriverPreload();

    void start();
    // Waits for the worker; whether it loaded the driver.
    bool wait();
    // After wait(): whether it set up GLX on the display.
    bool displayReady() const { return m_displayReady; }
    void finish();

private:
    std::thread m_worker;
    void *m_gl = nullptr;
    void *m_vendor = nullptr;
    void *m_driver = nullptr;
    bool m_displayReady = false;
};

// The whole of main(). (The first-expose helper of the start-up is in
// foundation/FirstExpose.h: the live view uses it too.)
int runProgram(int argc, char **argv);
