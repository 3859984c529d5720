// What the plug-in's windows ask of the desktop: file and folder choices,
// opening a file with its default application, message boxes and the
// clock. One replaceable set, so tests can answer dialogs and move time.
#pragma once

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

struct DesktopServices
{
    // caption, start path, filter -> chosen path or empty (cancelled)
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> saveFileName;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> openFileName;
    // caption, start folder -> chosen folder or empty
    std::function<QString(QWidget *, const QString &, const QString &)> existingDirectory;
    // Hands a file to the desktop's default application.
    std::function<bool(const QString &)> openFile;
    // A modal box without parent (unless given): returns the button pressed.
    std::function<QMessageBox::StandardButton(QWidget *parent, QMessageBox::Icon, const QString &title,
                                              const QString &text, const QString &informative,
                                              QMessageBox::StandardButtons, QMessageBox::StandardButton)>
        message;
    // A question with buttons of its own: index of the one pressed, or
    // escapeIndex when the box was closed.
    std::function<int(const QString &title, const QString &text, const QStringList &buttons, int defaultIndex,
                      int escapeIndex)>
        choose;
    std::function<QDateTime()> now;

    static DesktopServices &instance();
    // The real desktop (Qt's dialogs, QDesktopServices, the system clock).
    static DesktopServices standard();
};

// Short forms for the windows.
namespace Desktop {
QMessageBox::StandardButton information(const QString &title, const QString &text);
QMessageBox::StandardButton warning(const QString &title, const QString &text);
QMessageBox::StandardButton critical(const QString &title, const QString &text);
QMessageBox::StandardButton question(const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::No,
                                     QMessageBox::Icon icon = QMessageBox::Question, QWidget *parent = nullptr);
QDateTime now();
} // namespace Desktop
