// GraphicsDiameterCirItem: the circle on the two ends of a diameter, kind 22.
#pragma once

#include "shapes/GraphicsCirItem.h"

class GraphicsDiameterCirItem : public GraphicsCirItem
{
    Q_OBJECT

public:
    using GraphicsCirItem::GraphicsCirItem;
    int typeId() const override { return 22; }

protected:
    int minimumPoints() const override { return 2; }
    bool circle(QPointF &centre, double &radius) const override;
};
