// Colour selection: a rectangle mark drawn with two clicks, reported as a
// normalised rectangle and dropped.
#include "scene/ColorSelectionTool.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"

#include <QGraphicsSceneMouseEvent>

// Spans a rectangle and reports it for colour averaging. The first left press creates the shape
// and places its point, and a later press that finds it complete ends it, as does a drag release
// through the base class. Both endings go through completeShape.
void ColorSelectionTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_item) {
        m_item = createGraphicsItem(41, scene);
        if (!m_item)
            return;
        if (!m_item->QGraphicsItem::scene())
            scene->addItem(m_item);
    }
    if (!m_item->isComplete()) {
        m_item->addPoint(event->scenePos(), scene->micronsPerPixel());
        return;
    }
    completeShape(scene);
}

void ColorSelectionTool::completeShape(MainScene *scene)
{
    // The points are copied before discardShape deletes their owner.
    const QList<QPointF> points = m_item->scenePoints();
    // Corners may come in either order: (50, 40) and (10, 90) become the rectangle at (10, 40), 40
    // wide and 50 high.
    const QRectF selection = QRectF(points.at(0), points.at(1)).normalized();
    discardShape();
    emit scene->getSelectionAvgColor(selection);
    emit scene->clearDrawType();
}

void ColorSelectionTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}
