// The X server's own pointer, moved and pressed through its test extension
// (xdotool), for tests that need what a user's mouse makes: the button
// events reach the window the server picks, popups grab the pointer, and
// the window manager's crossing (enter and leave) events follow the moves.
// Qt Test's mouse functions post events to a widget and the server never
// knows of them.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace XPointer {

// Runs xdotool with arguments; empty when it did, else what went wrong.
inline QString run(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("xdotool %1: %2 %3")
            .arg(arguments.join(QLatin1Char(' ')), tool.errorString(), QString::fromLocal8Bit(tool.readAll()));
    // The server's events reach the program as it runs its loop.
    QCoreApplication::processEvents();
    return QString();
}

inline QString moveTo(const QPoint &global)
{
    return run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Moves to the middle of widget's rectangle rect (widget coordinates) and
// waits until the pointer is over widget there, as a user aims: a window
// the window manager has just moved reports its new place a moment later.
inline QString moveTo(const QWidget *widget, const QRect &rect)
{
    QString error;
    const QWidget *under = nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QPoint target = widget->mapToGlobal(rect.center());
        error = moveTo(target);
        if (!error.isEmpty())
            return error;
        if (QTest::qWaitFor([&] { return QCursor::pos() == target; }, 200)) {
            under = QApplication::widgetAt(target);
            if (under == widget)
                return QString();
        }
    }
    return QStringLiteral("the pointer is not over %1 but over %2")
        .arg(widget->objectName(), under ? under->objectName() : QStringLiteral("nothing"));
}

inline QString press() { return run({QStringLiteral("mousedown"), QStringLiteral("1")}); }
inline QString release() { return run({QStringLiteral("mouseup"), QStringLiteral("1")}); }

} // namespace XPointer
