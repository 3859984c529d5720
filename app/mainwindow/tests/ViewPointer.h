// Test helper: a click of the user's pointer at a scene point of a
// VideoWidget (a move first, so that the view knows where the pointer is).
#pragma once

#include "view/GraphicsView.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

inline void clickAt(VideoWidget *view, const QPointF &scenePoint)
{
    QWidget *viewport = view->graphicsView()->viewport();
    const QPoint at = view->graphicsView()->mapFromScene(scenePoint);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(viewport, &move);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}
