// GraphicsTwoPointEllipseItem: the ellipse inscribed in the axis-aligned
// rectangle of two corners (kind 23), and the base of the three-point and
// five-point ellipses, which share its records.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsTwoPointEllipseItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 23; }
    QVariant updateMeasure() override;

protected:
    // The records of an ellipse of diameters d1 >= d2: kind marker, D1, D2,
    // perimeter 4 (d1/2 - d2/2) + pi d2, the given area and the
    // eccentricity (0 for a flat ellipse of d1 = 0, which has none).
    QVariant measureEllipse(double d1, double d2, double area);
};
