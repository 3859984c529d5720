// Mouse events on a graphics view's viewport at scene positions, as a
// user's pointer delivers them: a move before each press, and a double
// click as the window system sends it (press, release, double click,
// release). Shared by the GUI tests that draw on a video widget.
#pragma once

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest>

#include "view/GraphicsView.h"
#include "view/VideoWidget.h"

struct ViewMouse
{
    QGraphicsView *view;

    QWidget *viewport() const { return view->viewport(); }
    QPoint at(const QPointF &p) const { return view->mapFromScene(p); }
    void move(const QPointF &p)
    {
        QMouseEvent event(QEvent::MouseMove, at(p), viewport()->mapToGlobal(at(p)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(viewport(), &event);
    }
    void click(const QPointF &p)
    {
        move(p);
        QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
    }
    void doubleClick(const QPointF &p)
    {
        click(p);
        QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
        QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
    }
};

// Clicks at a scene point of the view.
inline void clickAt(VideoWidget *view, const QPointF &scenePoint)
{
    ViewMouse{view->graphicsView()}.click(scenePoint);
}
