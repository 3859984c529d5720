// GraphicsAnyPointConcentricCirItem: any number of rings about one centre
// (kind 48), one per point after the centre; the drawing tool ends it.
#pragma once

#include "shapes/GraphicsCenterRadiusConcentricCirItem.h"

class GraphicsAnyPointConcentricCirItem : public GraphicsCenterRadiusConcentricCirItem
{
    Q_OBJECT

public:
    using GraphicsCenterRadiusConcentricCirItem::GraphicsCenterRadiusConcentricCirItem;

    int typeId() const override { return 48; }
    QVariant updateMeasure() override;
    // One flag for the kind: the finish tip shows until the tool first ends
    // a shape of it.
    bool isFinishTipPending() const override { return s_finishTipPending; }
    void clearFinishTipPending() override { s_finishTipPending = false; }

private:
    static bool s_finishTipPending;
};
