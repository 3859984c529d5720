// Text annotation: the point cross, the label at the point, its box.
#include "shapes/GraphicsLTextItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <cmath>

// Keeps a text label at its single point and builds the optional cross there. updateMeasure stores
// the cross in m_path, which boundingRect includes, so the setters that change it call
// prepareGeometryChange first. Arms are cut to whole units: a mark size of 3.5 gives arms of 3.
QPainterPath GraphicsLTextItem::pointCross(const QPointF &at, double markSize)
{
    const double h = std::trunc(markSize);
    QPainterPath path;
    path.moveTo(at);
    path.lineTo(at.x(), at.y() + h);
    path.lineTo(at.x(), at.y() - h);
    path.lineTo(at);
    path.lineTo(at.x() - h, at.y());
    path.lineTo(at);
    path.lineTo(at.x() + h, at.y());
    return path;
}

// The geometry update and the paint announce a changed outline; the
// measurement itself announces nothing, so that a repaint never asks for
// another one.
QVariant GraphicsLTextItem::updateMeasure()
{
    if (m_points.isEmpty())
        return false;
    m_path = m_showPoint ? pointCross(m_points.at(0)->pos(), m_markSize) : QPainterPath();
    return true;
}

bool GraphicsLTextItem::updateAuxiliaryLines(QPainter *)
{
    // A selected label is left where it is, so painting does not pull it back to the point.
    if (m_label && !m_label->isSelected() && !m_points.isEmpty())
        m_label->moveToAnchor(m_points.at(0)->pos());
    updateMeasure();
    return true;
}

void GraphicsLTextItem::setShowPoint(bool on)
{
    m_showPoint = on;
    prepareGeometryChange();
    updateMeasure();
    update();
}

void GraphicsLTextItem::setItemScale(double itemScale)
{
    GraphicsArcItem::setItemScale(itemScale);
    // 7 units at scale 1; applyProperties repeats this formula, so change both together.
    m_markSize = itemScale * 7.0;
    prepareGeometryChange();
    updateMeasure();
    update();
}

void GraphicsLTextItem::applyProperties()
{
    auto scaled = [this](DrawProperty key) { return m_scaledProperties.value(static_cast<int>(key)); };
    auto stored = [this](DrawProperty key) { return m_properties.value(static_cast<int>(key)); };
    setLineColor(scaled(DrawProperty::LLine_Color));
    setLineWidth(scaled(DrawProperty::LLine_Width), false);
    setLineStyle(scaled(DrawProperty::LLine_Style));
    setTextFont(scaled(DrawProperty::LText_Font));
    setTextColor(scaled(DrawProperty::LText_Color));
    setTextSize(scaled(DrawProperty::LText_Width));
    m_showPoint = scaled(DrawProperty::LTextShowPoint).toBool();
    setFlag(ItemClipsToShape, false);
    // The base fields take the unscaled values, after the setters have used the scaled ones.
    m_lineWidth = stored(DrawProperty::LLine_Width).toInt();
    m_textSize = stored(DrawProperty::LText_Width).toDouble();
    m_markSize = itemScale() * 7.0;
}

QRectF GraphicsLTextItem::boundingRect() const
{
    QRectF box;
    // The first rectangle replaces the invalid start box, so the origin is not drawn into the
    // union.
    auto add = [&box](const QRectF &r) { box = box.isValid() ? box.united(r) : r; };
    if (!m_path.isEmpty())
        box = m_path.controlPointRect();
    if (m_label)
        add(m_label->boundingRect().translated(m_label->pos()));
    if (!m_points.isEmpty())
        add(QRectF(m_points.at(0)->pos() - QPointF(1, 1), QSizeF(2, 2)));
    if (!box.isValid())
        box = QRectF(-1, -1, 2, 2);
    // The margin applies to the fallback box too. A lone point at (5,5) gives 4 to 6, widened to
    // -6 to 16 on both axes.
    return box.adjusted(-10, -10, 10, 10);
}

#include "moc_GraphicsLTextItem.cpp"
