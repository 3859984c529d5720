// Line kinds: the drawing protocol, the measured-length line that is only
// reported, and the double-click ending of the polylines.
#include "scene/LineTool.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

void LineTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    // The order matters: other buttons place no point, and readiness is asked only after
    // addClickPoint has accepted the click.
    if (event->button() == Qt::LeftButton && addClickPoint(event, scene) && shapeReady())
        completeShape(scene);
}

void LineTool::completeShape(MainScene *scene)
{
    // This kind reports the distance between its first two points in scene units and is then
    // dropped, so it never reaches finishShape. The points are read before the discard; with fewer
    // than two, nothing is emitted but the shape still goes.
    if (m_mode == 52) {
        const QList<QPointF> points = m_item->scenePoints();
        if (points.size() >= 2)
            emit scene->signalGetLineLength(QLineF(points.at(0), points.at(1)).length());
        discardShape();
        return;
    }
    finishShape(scene);
}

void LineTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}

void LineTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    endOpenShape(event, scene, {8, 11, 14, 44}, 4);
}
