// A shape's guide line with a box that is never null; see the header.
#include "shapes/GuideLineItem.h"

#include "shapes/EmptyPlace.h"

GuideLineItem::GuideLineItem(const QLineF &line)
    : QGraphicsLineItem(line)
{
}

QRectF GuideLineItem::boundingRect() const
{
    const QLineF now = line();
    const QPen pen = this->pen();
    if (!m_measured || now != m_measuredLine || !(pen == m_measuredPen)) {
        m_measuredLine = now;
        m_measuredPen = pen;
        m_measuredBox = QGraphicsLineItem::boundingRect();
        m_measured = true;
    }
    if (!m_measuredBox.isNull())
        return m_measuredBox;
    // A guide never set stands at the origin: placed within its shape
    // instead, so that the box of the shape's subtree does not reach out
    // there.
    if (line() == QLineF() && parentItem())
        return emptyPlace(parentItem()->boundingRect().center());
    return emptyPlace(line().p1());
}
