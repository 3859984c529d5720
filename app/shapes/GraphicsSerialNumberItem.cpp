// Serial number mark: the square, the number label and the panel properties.
#include "shapes/GraphicsSerialNumberItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QPainter>

// Shows a running number as a label on a filled square centred on point 0. The number comes in
// through setSerialNumber, and updateMeasure turns it into the label's text; its result decides
// whether a repaint or a notice to the scene follows. The square's side follows the item scale,
// and the square serves both painting and hit testing. Without a point nothing is drawn.
GraphicsSerialNumberItem::GraphicsSerialNumberItem(ShapeHost *scene, int pointMoveMode, int pointShape,
                                                   QGraphicsItem *parent)
    : GraphicsItemBase(scene, pointMoveMode, pointShape, parent)
{
    m_showValueFlags[MeasureSerialNumber] = true;
}

// The scene renumbers its marks: the label follows at once.
void GraphicsSerialNumberItem::setSerialNumber(int number)
{
    // The base call comes first, because updateMeasure reads the stored number.
    GraphicsItemBase::setSerialNumber(number);
    if (updateMeasure().toBool())
        update();
}

void GraphicsSerialNumberItem::updateGeometry()
{
    prepareGeometryChange();
    if (updateMeasure().toBool()) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

QVariant GraphicsSerialNumberItem::updateMeasure()
{
    return showMarkText(MeasureSerialNumber, QString::number(m_serialNumber, 10));
}

bool GraphicsSerialNumberItem::updateAuxiliaryLines(QPainter *)
{
    return updateMeasure().toBool();
}

void GraphicsSerialNumberItem::applyProperties()
{
    applyMarkStyle(DrawProperty::SerialNumberShowSeriaNumber, MeasureSerialNumber, false);
    m_markSize = itemScale() * 3.0;
}

void GraphicsSerialNumberItem::setItemScale(double itemScale)
{
    GraphicsItemBase::setItemScale(itemScale);
    // The same factor as in applyProperties: a scale of 2 gives a side of 6. Change both together.
    m_markSize = itemScale * 3.0;
    prepareGeometryChange();
    update();
}

QRectF GraphicsSerialNumberItem::square() const
{
    if (m_points.isEmpty())
        return QRectF();
    const QPointF at = m_points.at(0)->pos();
    // Centred on the point: a side of 6 at (10,10) spans 7 to 13 both ways.
    return QRectF(at.x() - m_markSize / 2, at.y() - m_markSize / 2, m_markSize, m_markSize);
}

QPainterPath GraphicsSerialNumberItem::shape() const
{
    QPainterPath path;
    path.addRect(square());
    return cachedShape(path);
}

void GraphicsSerialNumberItem::placeLabels()
{
    // A selected label is left alone, so repaints do not pull it back during a drag.
    if (!m_points.isEmpty() && m_label && !m_label->isSelected())
        m_label->moveToAnchor(m_points.at(0)->pos());
}

void GraphicsSerialNumberItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.isEmpty())
        return;
    placeLabels();
    painter->fillRect(square(), paintPen().color());
    paintAuxiliaryLines(painter);
}

bool GraphicsSerialNumberItem::showSerialNumber() const
{
    // False while there is no label, even if the flag is on.
    return m_label && m_showValueFlags.value(MeasureSerialNumber, false);
}

void GraphicsSerialNumberItem::setShowSerialNumber(bool on)
{
    // The flag is kept even without a label.
    m_showValueFlags[MeasureSerialNumber] = on;
    if (m_label)
        m_label->setVisible(on);
    updateMeasure();
    prepareGeometryChange();
    update();
}

void GraphicsSerialNumberItem::setPoint1(const QPointF &scenePos)
{
    if (m_points.isEmpty())
        return;
    m_points.at(0)->setPos(mapFromScene(scenePos));
    prepareGeometryChange();
    update();
}

#include "moc_GraphicsSerialNumberItem.cpp"
