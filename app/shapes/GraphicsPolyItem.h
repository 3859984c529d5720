// GraphicsPolyItem: the closed polygon (kind 26) through as many vertices as
// drawn; the drawing tool ends it. Perimeter (closing edge included) and
// area.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsPolyItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 26; }
    // Wide pens round sharp corners reach past the outline's bevel.
    bool needsOutlineClip() const override { return wideCornersNeedClip(); }
    QVariant updateMeasure() override;
    // One flag for every polygon: the finish tip shows until the tool first
    // ends a polygon.
    bool isFinishTipPending() const override { return s_finishTipPending; }
    void clearFinishTipPending() override { s_finishTipPending = false; }

private:
    static bool s_finishTipPending;
};
