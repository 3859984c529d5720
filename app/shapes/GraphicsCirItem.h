// GraphicsCirItem: the circle through three points (kind 20), and the base
// of the circles that measure one circle with radius, diameter, perimeter,
// area and centre (the centre-and-radius and diameter circles).
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsCirItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 20; }
    QVariant updateMeasure() override;

protected:
    bool crossCentre(QPointF &centre) const override;
    // The kind's circle; false while its points define none.
    virtual bool circle(QPointF &centre, double &radius) const;
    // The points the kind needs before it measures.
    virtual int minimumPoints() const { return 3; }

private:
    // The outline and its length while centre and radius stay: the paint
    // measures again each time, and the length of a curved path is long work.
    QPointF m_keptCentre;
    double m_keptRadius = -1;
    double m_keptLength = 0;
};
