// Position mark: the cross, the coordinates label and the panel properties.
#include "shapes/GraphicsPositionItem.h"

#include "shapes/GraphicsLTextItem.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QPainter>

// Rebuilds the cross around point 0 and writes that point's scene coordinates into the label. The
// path is kept in item coordinates, while the label and point1 read the scene position and round
// it to the same decimals. Painting moves the label to the point first, then draws the stored
// path, so a change of size or place needs updateGeometry before it shows in the cross.
void GraphicsPositionItem::updateGeometry()
{
    prepareGeometryChange();
    if (m_points.isEmpty())
        return;
    m_path = GraphicsLTextItem::pointCross(m_points.at(0)->pos(), m_markSize);
    // Without a label updateMeasure returns false, and the scene is not notified.
    if (updateMeasure().toBool()) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

QVariant GraphicsPositionItem::updateMeasure()
{
    if (!m_label || m_points.isEmpty())
        return false;
    const QPointF at = m_points.at(0)->scenePos();
    const int p = valuePrecision();
    const QString text =
        QStringLiteral("(%1,%2)").arg(QString::number(at.x(), 'f', p), QString::number(at.y(), 'f', p));
    return showMarkText(MeasurePosition, text);
}

bool GraphicsPositionItem::updateAuxiliaryLines(QPainter *)
{
    updateMeasure();
    return true;
}

void GraphicsPositionItem::applyProperties()
{
    applyMarkStyle(DrawProperty::PositionShowPosition, MeasurePosition, true);
    // The cross grows with the item scale: 2.0 gives 14.
    m_markSize = itemScale() * 7.0;
}

void GraphicsPositionItem::setItemScale(double itemScale)
{
    GraphicsItemBase::setItemScale(itemScale);
    m_markSize = itemScale * 7.0;
    // The size is built into m_path, so a new scale shows only once the path is rebuilt.
    updateGeometry();
    update();
}

QPainterPath GraphicsPositionItem::shape() const
{
    return cachedShape(m_path);
}

void GraphicsPositionItem::placeLabels()
{
    // This runs on every paint; a selected label is left where it is instead of being pulled back
    // to the point.
    if (!m_points.isEmpty() && m_label && !m_label->isSelected())
        m_label->moveToAnchor(m_points.at(0)->pos());
}

void GraphicsPositionItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.isEmpty())
        return;
    placeLabels();
    painter->setPen(paintPen());
    painter->drawPath(m_path);
    paintAuxiliaryLines(painter);
}

QPointF GraphicsPositionItem::point1() const
{
    if (m_points.isEmpty())
        return QPointF();
    const QPointF at = m_points.at(0)->scenePos();
    const int p = valuePrecision();
    // Rounding through text gives the same number as the label: 12.346 at two decimals reads back
    // as 12.35.
    return QPointF(QString::number(at.x(), 'f', p).toDouble(), QString::number(at.y(), 'f', p).toDouble());
}

void GraphicsPositionItem::setPoint1(const QPointF &scenePos)
{
    if (m_points.isEmpty())
        return;
    // The handle's itemChange may clamp this to the scene rectangle or hold an axis, so point1 can
    // differ from the value passed in.
    m_points.at(0)->setPos(mapFromScene(scenePos));
    prepareGeometryChange();
    update();
}

bool GraphicsPositionItem::showPosition() const
{
    return m_label && m_showValueFlags.value(MeasurePosition, false);
}

void GraphicsPositionItem::setShowPosition(bool on)
{
    // The flag is stored even without a label, but showPosition reports false until one exists.
    m_showValueFlags[MeasurePosition] = on;
    if (m_label)
        m_label->setVisible(on);
    updateMeasure();
    prepareGeometryChange();
    update();
}

#include "moc_GraphicsPositionItem.cpp"
