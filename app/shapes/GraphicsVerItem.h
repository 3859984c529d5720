// GraphicsVerItem: the perpendicular (kind 12): the distance of point 2 from
// the base through points 0 and 1, with a dashed guide through point 2.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsVerItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 12; }
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QRectF boundingRect() const override;

private:
    // The guide through p2 parallel to the base, and the base's extension to
    // the foot when the foot lies outside it (null line then).
    void auxiliarySegments(QLineF &guide, QLineF &extension) const;
};
