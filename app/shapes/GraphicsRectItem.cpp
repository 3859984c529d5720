// Rectangle family: box of the points, rectangle paint and export.
#include "shapes/GraphicsRectItem.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QLine>
#include <QPainter>

#include <algorithm>
#include <cmath>

QRectF GraphicsRectItem::pointsBox() const
{
    if (m_points.isEmpty())
        return QRectF();
    QPointF first = m_points.first()->pos();
    double left = first.x(), right = left, top = first.y(), bottom = top;
    for (GraphicsPoint *p : m_points) {
        left = std::min(left, p->pos().x());
        right = std::max(right, p->pos().x());
        top = std::min(top, p->pos().y());
        bottom = std::max(bottom, p->pos().y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void GraphicsRectItem::updateGeometry()
{
    const QRectF box = pointsBox();
    if (updateAuxiliaryLines(nullptr) && m_scene)
        emit m_scene->itemUpdate(this);
    if (box != m_rect) {
        prepareGeometryChange();
        m_rect = box;
        update();
    }
}

void GraphicsRectItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

QPainterPath GraphicsRectItem::buildPath() const
{
    QPainterPath path;
    path.addRect(m_rect);
    return path;
}

QRectF GraphicsRectItem::boundingRect() const
{
    const double margin = m_linePen.widthF() + 10;
    return m_rect.normalized().adjusted(-margin, -margin, margin, margin);
}

void GraphicsRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_rect.isValid())
        return;
    if (m_label && !m_label->isSelected()) {
        const int mode = labelAnchorMode();
        const QPointF anchor = mode == 1 ? m_rect.topLeft() : mode == 2 ? m_rect.bottomLeft() : m_rect.center();
        m_label->moveToAnchor(anchor);
    }
    QPen pen = m_linePen;
    if (m_selectedHighlight)
        pen.setColor(QColor(255 - pen.color().red(), 255 - pen.color().green(), 255 - pen.color().blue(), 255));
    painter->setPen(pen);
    painter->setBrush(QBrush(m_fillColor));
    painter->drawPath(buildPath());
    if (updateAuxiliaryLines(painter) && m_scene)
        emit m_scene->itemUpdate(this);
    if (m_showCenter) {
        const QPointF c = m_rect.center();
        const double h = itemScale() * 7.0;
        painter->drawLine(QLine(int(c.x() - h), int(c.y() - h), int(c.x() + h), int(c.y() + h)));
        painter->drawLine(QLine(int(c.x() - h), int(c.y() + h), int(c.x() + h), int(c.y() - h)));
    }
}

void GraphicsRectItem::renderTo(QPainter *painter)
{
    if (!m_rect.isValid())
        return;
    painter->setPen(m_linePen);
    painter->setBrush(QBrush(m_fillColor));
    painter->drawPolygon(mapToScene(m_rect));
}
