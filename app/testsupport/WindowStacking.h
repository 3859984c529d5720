// The program's visible top-level windows in the order the X server stacks
// them, top-most first, for tests that check which window is in front
// (under Xvfb there is no window manager: the server's order is what the
// user sees). Reads the root window's children with xwininfo (x11-utils).
#pragma once

#include <QApplication>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

inline QList<QWidget *> windowsTopFirst()
{
    QHash<quintptr, QWidget *> ours;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->internalWinId())
            ours.insert(quintptr(w->internalWinId()), w);
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!xwininfo.waitForFinished(20000))
        return {};
    QList<QWidget *> stacked;
    const QRegularExpression line(QStringLiteral("^\\s+0x([0-9a-fA-F]+) "));
    for (const QString &text : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        if (QWidget *w = ours.value(quintptr(m.captured(1).toULongLong(nullptr, 16))))
            stacked << w;
    }
    return stacked;
}

// The object name, or else the class, of the top-most window, for messages.
inline QString topWindowName()
{
    const QList<QWidget *> stacked = windowsTopFirst();
    if (stacked.isEmpty())
        return QStringLiteral("(none)");
    QWidget *w = stacked.first();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
