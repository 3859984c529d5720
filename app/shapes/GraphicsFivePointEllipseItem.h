// GraphicsFivePointEllipseItem: the ellipse fitted through five points
// (kind 25). The fit is accepted only when all five points lie on it.
#pragma once

#include "shapes/GraphicsTwoPointEllipseItem.h"

class GraphicsFivePointEllipseItem : public GraphicsTwoPointEllipseItem
{
    Q_OBJECT

public:
    using GraphicsTwoPointEllipseItem::GraphicsTwoPointEllipseItem;

    int typeId() const override { return 25; }
    QVariant updateMeasure() override;

    struct Fit
    {
        QPointF centre;
        double major = 0; // full axis lengths
        double minor = 0;
        double angle = 0; // degrees, direction of the major axis
    };
    // The ellipse through the points; false when it does not pass through
    // every one of them (or the points define none).
    static bool fitEllipse(const QList<QPointF> &points, Fit &fit);
    static bool isOnEllipse(const QPointF &point, const Fit &fit);
};
