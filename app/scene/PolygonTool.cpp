// Rectangle and polygon kinds: the drawing protocol, the crop rectangle that
// is only reported, and the double-click ending of the polygon.
#include "scene/PolygonTool.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsSceneMouseEvent>

void PolygonTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() == Qt::LeftButton && addClickPoint(event, scene) && shapeReady())
        completeShape(scene);
}

void PolygonTool::completeShape(MainScene *scene)
{
    if (m_mode == DrawCropRect) {
        const QList<QPointF> points = m_item->scenePoints();
        // The first click is the top-left corner wherever the second lies.
        if (points.size() >= 2)
            emit scene->signalSendCropRect(QRectF(points.at(0), points.at(1)));
        discardShape();
        return;
    }
    finishShape(scene);
}

void PolygonTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}

void PolygonTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    endOpenShape(event, scene, {26}, 3);
}
