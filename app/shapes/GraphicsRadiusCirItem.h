// GraphicsRadiusCirItem: the circle from its centre (point 0) and a point on
// it (point 1), kind 21.
#pragma once

#include "shapes/GraphicsCirItem.h"

#include <QLineF>

class GraphicsRadiusCirItem : public GraphicsCirItem
{
    Q_OBJECT

public:
    using GraphicsCirItem::GraphicsCirItem;
    int typeId() const override { return 21; }

protected:
    int minimumPoints() const override { return 2; }
    bool circle(QPointF &centre, double &radius) const override;
};
