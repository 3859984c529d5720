// GraphicsThreeAngItem: the angle at point 1 between the rays to points 0
// and 2 (kind 16).
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsThreeAngItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 16; }
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QPointF intersectionPoint() const override { return crossingOfLines(); }
    double angle() const;
    // Angles stay in degrees whatever unit the tab switches to.
    void setUnitIndex(int) override { GraphicsLineItem::setUnitIndex(11); }
};
