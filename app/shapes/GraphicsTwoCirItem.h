// GraphicsTwoCirItem: two circles, each through three points (kind 29), and
// the base of the two-centre, concentric and ring kinds, which share its
// numbered circle records.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsTwoCirItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 29; }
    QVariant updateMeasure() override;

protected:
    // "R<n>", "CLen<n>" and "Area<n>" of a circle; the area line ends the
    // label without a line break when `last`.
    static void appendNumberedCircle(QList<MeasureEntry> &entries, int number, double radius, bool last = false);
    static MeasureEntry kindMarker();
    // Both circles after the kind marker, or the first circle alone; `last`
    // as above for the final area line.
    static QList<MeasureEntry> circleEntries(double r1, double r2, bool both, bool last);
    static MeasureEntry distanceEntry(double distance, bool last);
    // The last point stands apart from the one before it (it is placed).
    bool lastPointPlaced() const;
};
