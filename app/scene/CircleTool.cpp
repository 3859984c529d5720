// Circle kinds: the drawing protocol and the double-click ending of the
// any-point concentric circles.
#include "scene/CircleTool.h"

#include <QGraphicsSceneMouseEvent>

void CircleTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() == Qt::LeftButton && addClickPoint(event, scene) && shapeReady())
        finishShape(scene);
}

void CircleTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}

void CircleTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    endOpenShape(event, scene, {48}, 2);
}
