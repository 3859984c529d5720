// Mouse events on a graphics view's viewport at scene positions, as a
// user's pointer delivers them: a move before each press, and a double
// click as the window system sends it (press, release, double click,
// release).
#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

struct ViewMouse
{
    QGraphicsView *view;

    QWidget *viewport() const { return view->viewport(); }
    QPoint at(const QPointF &p) const { return view->mapFromScene(p); }
    void press(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(viewport(), button, mods, at(p));
    }
    void release(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(viewport(), button, mods, at(p));
    }
    // A move with the buttons held (QTest's own moves carry none).
    void move(const QPointF &p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent event(QEvent::MouseMove, at(p), viewport()->mapToGlobal(at(p)), Qt::NoButton, buttons, mods);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(viewport(), &event);
    }
    // Moves there, then presses and releases.
    void click(const QPointF &p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        move(p, Qt::NoButton, mods);
        press(p, button, mods);
        release(p, button, mods);
    }
    void doubleClick(const QPointF &p)
    {
        click(p);
        QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
        release(p);
    }
    // Press at from, two moves with the button held, release at to.
    void drag(const QPointF &from, const QPointF &to)
    {
        move(from);
        press(from);
        const QPointF middle = (from + to) / 2;
        move(middle, Qt::LeftButton);
        move(to, Qt::LeftButton);
        release(to);
    }
};

// Clicks at a scene point of the view.
inline void clickAt(VideoWidget *view, const QPointF &scenePoint)
{
    ViewMouse{view->graphicsView()}.click(scenePoint);
}
