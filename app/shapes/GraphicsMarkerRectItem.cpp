// Marker rectangle: outline, box with room for the scale, whole-inside hit.
#include "shapes/GraphicsMarkerRectItem.h"

#include <QPainter>

#include <algorithm>

// Paints the rectangle's outline and, when the scale is on, ticks around it through ScaleTicks.
// The scale setters all feed setScale, whose values decide both the ticks and, through margin, the
// size of the box. That box is also the hit shape, so the room kept for ticks reacts like the
// rectangle itself.
GraphicsMarkerRectItem::GraphicsMarkerRectItem(ShapeHost *scene, int pointMoveMode, int pointShape,
                                               QGraphicsItem *parent)
    : GraphicsRectItem(scene, pointMoveMode, pointShape, parent)
{
    dropLabel();
}

void GraphicsMarkerRectItem::applyProperties()
{
    applyMarkerStyle(DrawProperty::DrawMarkRectWidth);
}

void GraphicsMarkerRectItem::setScale(double unitPixels, bool showScale, bool showValues)
{
    // The unit and the visibility enter margin and so the bounding box, which Qt must hear about
    // before they change.
    prepareGeometryChange();
    m_scaleUnit = unitPixels;
    m_showScale = showScale;
    m_showScaleValues = showValues;
    update();
}

void GraphicsMarkerRectItem::setScaleUnit(double unit)
{
    setScale(unit, m_showScale, m_showScaleValues);
}

void GraphicsMarkerRectItem::setShowScale(bool on)
{
    setScale(m_scaleUnit, on, m_showScaleValues);
}

void GraphicsMarkerRectItem::setShowScaleValues(bool on)
{
    setScale(m_scaleUnit, m_showScale, on);
}

void GraphicsMarkerRectItem::setScaleFormat(double factor, int decimals)
{
    m_scaleFactor = factor;
    m_scaleDecimals = decimals;
    // Factor and decimals do not enter margin, so a repaint is enough here.
    update();
}

double GraphicsMarkerRectItem::margin() const
{
    if (!m_showScale || m_scaleUnit <= 0)
        return 2.0;
    // Keeps the room between 50 and 300: at item scale 1 a unit of 100 gives 140, a unit of 5
    // gives 45 and is raised to 50, and a unit of 280 gives 320 and is cut to 300.
    const double m = std::min(300.0, m_scaleUnit + 40 * itemScale());
    return m <= 50 ? 50.0 : m;
}

QRectF GraphicsMarkerRectItem::boundingRect() const
{
    // Not yet laid out: no box at the scene's origin (see GraphicsLineItem).
    if (m_rect == QRectF())
        return noOutlineBox();
    const double m = margin();
    return m_rect.normalized().adjusted(-m, -m, m, m);
}

QPainterPath GraphicsMarkerRectItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void GraphicsMarkerRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_rect.isValid())
        return;
    painter->setPen(paintPen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    if (m_scaleUnit == -1 || !m_showScale)
        return;
    // Below item scale 0.1 the size would be 0, which a font refuses.
    QFont f = painter->font();
    f.setPointSize(std::max(1, int(10 * itemScale())));
    painter->setFont(f);
    ScaleTickSettings settings;
    settings.unit = m_scaleUnit;
    settings.show = m_showScale;
    settings.showValues = m_showScaleValues;
    settings.decimals = m_scaleDecimals;
    settings.factor = m_scaleFactor;
    ScaleTicks::paintAroundRect(painter, settings, m_rect.normalized());
}

#include "moc_GraphicsMarkerRectItem.cpp"
