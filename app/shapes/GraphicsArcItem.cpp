// Outline family: geometry update and paint of the path.
#include "shapes/GraphicsArcItem.h"

#include "scene/MainScene.h"

#include <QPainter>

void GraphicsArcItem::updateGeometry()
{
    prepareGeometryChange();
    if (updateMeasure().toBool()) {
        update();
        if (m_scene)
            emit m_scene->itemUpdate(this);
    }
}

QRectF GraphicsArcItem::boundingRect() const
{
    const double margin = m_linePen.widthF() + 10;
    return m_path.boundingRect().united(GraphicsItemBase::boundingRect()).adjusted(-margin, -margin, margin, margin);
}

void GraphicsArcItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_path.isEmpty()) {
        QPen pen = m_linePen;
        if (m_selectedHighlight)
            pen.setColor(QColor(255 - pen.color().red(), 255 - pen.color().green(), 255 - pen.color().blue(), 255));
        painter->setPen(pen);
        painter->setBrush(QBrush(m_fillColor));
        painter->drawPath(m_path);
    }
    if (updateAuxiliaryLines(painter) && m_scene)
        emit m_scene->itemUpdate(this);
}
