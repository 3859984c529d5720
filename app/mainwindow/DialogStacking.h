// DialogStacking: keeps the program's dialogs in front of the main window.
// Without a window manager nothing else does: a dialog is mapped on top, but
// the main window raising itself afterwards (after a picture, when shown
// again) buries it, and a hidden modal box takes every key. Installed on the
// application, it gives each parentless dialog the main window as transient
// parent as it is shown, brings it to the front, and after the main window
// is raised or shown brings the open dialogs back in front of it.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class DialogStacking : public QObject
{
    Q_OBJECT

public:
    // Watches the whole application for mainWindow.
    explicit DialogStacking(QWidget *mainWindow);
    ~DialogStacking() override;

    // Raises the main window, then its open dialogs (a modal one last).
    void raiseMainWindow();
    // Brings the open dialogs in front of the main window, in the order
    // they were shown (a modal one last).
    void raiseDialogs();

    // A window of the program that belongs in front of the main window:
    // dialogs, message boxes and tool windows, not menus or tool tips.
    static bool isDialogWindow(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queueRaise();

    QPointer<QWidget> m_mainWindow;
    // The dialogs shown, oldest first.
    QList<QPointer<QWidget>> m_shown;
    bool m_raiseQueued = false;
};
