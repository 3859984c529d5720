// Calibration shapes: drawn like the others, reported through caliOver in
// scene units, never kept.
#include "scene/CalibrationTool.h"

#include "constants/DrawType.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsCCaliItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>

// Collects points like the other tools, but the ready shape ends in a signal with its measured
// size and is then deleted instead of being added to the scene. A completing press and a drag
// release both arrive at completeShape, after shapeReady() has confirmed that m_item exists.
void CalibrationTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() == Qt::LeftButton && addClickPoint(event, scene) && shapeReady())
        completeShape(scene);
}

void CalibrationTool::completeShape(MainScene *scene)
{
    m_item->updatePointsAppearance(false);
    m_item->updateGeometry();
    if (m_item->typeId() == DrawLCali) {
        // The length is the straight distance in scene units: (0, 0) to (30, 40) reports 50.
        const QList<QPointF> points = m_item->scenePoints();
        emit scene->caliOver(QLineF(points.at(0), points.at(1)).length());
    } else if (auto *circle = dynamic_cast<GraphicsCCaliItem *>(m_item)) {
        emit scene->caliOver(circle->diameter());
    }
    // Comes last because both branches above still read the shape.
    discardShape();
}

void CalibrationTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}
