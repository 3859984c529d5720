// GraphicsFourPointTwoCirItem: two circles from centre and rim point each
// (kind 31), with the distance between the centres.
#pragma once

#include "shapes/GraphicsTwoCirItem.h"

class GraphicsFourPointTwoCirItem : public GraphicsTwoCirItem
{
    Q_OBJECT

public:
    using GraphicsTwoCirItem::GraphicsTwoCirItem;

    int typeId() const override { return 31; }
    QVariant updateMeasure() override;
};
