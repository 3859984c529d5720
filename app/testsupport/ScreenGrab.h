#pragma once
// What a widget shows on the screen, as the window system has it: a grab of
// the window's area under the widget, not a fresh paint of it.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

inline QImage grabShown(QWidget &window, const QWidget &widget)
{
    const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage();
}
