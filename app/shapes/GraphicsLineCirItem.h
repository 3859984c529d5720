// GraphicsLineCirItem: the circle through three points with a centre line to
// a fourth point (kind 27); it measures the circle and the line's length.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsLineCirItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;
    int typeId() const override { return 27; }
    QVariant updateMeasure() override;

protected:
    bool crossCentre(QPointF &centre) const override;
};
