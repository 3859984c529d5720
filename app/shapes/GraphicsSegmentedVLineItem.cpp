// Vertical segmented line: point 1 keeps point 0's x.
#include "shapes/GraphicsSegmentedVLineItem.h"

#include "shapes/GraphicsPoint.h"

QPointF GraphicsSegmentedVLineItem::alignSecondPoint(const QPointF &pos) const
{
    return QPointF(m_points.at(0)->pos().x(), pos.y());
}

#include "moc_GraphicsSegmentedVLineItem.cpp"
