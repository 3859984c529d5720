// What the main window does once it is on the screen: work its first view
// does not need (the close prompt with the tray icon and its entry, the settings
// database with its SQL driver, the audit plug-in with its database) waits until
// the window has been shown and painted, so that it does not delay the
// window's first picture.
#include "mainwindow/MainWindow2.h"

#include "foundation/FirstExpose.h"

#include <QTimer>
#include <QWindow>

void MainWindow2::scheduleAfterFirstShow()
{
    // The zero timer runs when the event loop first runs, which is after
    // show(); the window is then waited for until it has been painted.
    QTimer::singleShot(0, this, [this] {
        const QWindow *handle = windowHandle();
        if (handle && handle->isExposed())
            finishAfterFirstShow();
        else
            runAfterFirstExpose(this, [this] { finishAfterFirstShow(); });
    });
}

void MainWindow2::finishAfterFirstShow()
{
    // Before anyone can close the window into the tray.
    closeAppDialog().showTrayIcon();
    // Long before the camera search can open a camera.
    ensureSettingDatabase();
    // A pass later, after the start's own deferred work.
    QTimer::singleShot(0, this, [this] { loadAuditPlugin(); });
}
