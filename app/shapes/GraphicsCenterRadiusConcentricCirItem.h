// GraphicsCenterRadiusConcentricCirItem: two concentric circles from a
// centre and a point on each (kind 33), and the base of the ring kind.
#pragma once

#include "shapes/GraphicsTwoCirItem.h"

class GraphicsCenterRadiusConcentricCirItem : public GraphicsTwoCirItem
{
    Q_OBJECT

public:
    using GraphicsTwoCirItem::GraphicsTwoCirItem;

    int typeId() const override { return 33; }
    QVariant updateMeasure() override;

protected:
    // The centre p0, once a second point exists.
    bool crossCentre(QPointF &centre) const override;
};
