// GraphicsFourPointConcentricCirItem: a circle through three points and a
// concentric circle through a fourth (kind 32), with the ring width.
#pragma once

#include "shapes/GraphicsTwoCirItem.h"

class GraphicsFourPointConcentricCirItem : public GraphicsTwoCirItem
{
    Q_OBJECT

public:
    using GraphicsTwoCirItem::GraphicsTwoCirItem;

    int typeId() const override { return 32; }
    QVariant updateMeasure() override;

protected:
    bool crossCentre(QPointF &centre) const override;
};
