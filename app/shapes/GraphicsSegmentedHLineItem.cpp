// Horizontal segmented line: point 1 keeps point 0's y.
#include "shapes/GraphicsSegmentedHLineItem.h"

#include "shapes/GraphicsPoint.h"

QPointF GraphicsSegmentedHLineItem::alignSecondPoint(const QPointF &pos) const
{
    return QPointF(pos.x(), m_points.at(0)->pos().y());
}

#include "moc_GraphicsSegmentedHLineItem.cpp"
