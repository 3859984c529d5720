// GraphicsFourAngItem: the angle between two separately drawn arms (kind 15),
// with dashed extensions to where their lines cross.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsFourAngItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 15; }
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QPointF intersectionPoint() const override { return crossingOfLines(); }
    double angle() const;
    // Angles stay in degrees whatever unit the tab switches to.
    void setUnitIndex(int) override { GraphicsLineItem::setUnitIndex(11); }

private:
    // The segments from the crossing to the nearer end of each arm; false
    // when the arms cross inside both or do not cross at all.
    bool extensions(QLineF &first, QLineF &second) const;
};
