// GraphicsCCirItem: the circle through three points and a straight line
// through points 3 and 4 (kind 30); it measures the circle, the distance from
// its centre to the line and the line's length, and can draw the dashed
// extension of the line to the foot of the perpendicular from the centre.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsCCirItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;
    int typeId() const override { return 30; }
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QRectF boundingRect() const override;

protected:
    bool crossCentre(QPointF &centre) const override;
    // The line through points 3 and 4, when there are five points and they
    // differ.
    bool hasLine() const;
    // The extension from the nearer line end to the foot; false when the
    // foot lies between the ends or the extension is switched off.
    bool extension(QLineF &segment) const;

private:
    QPointF m_footPoint;
};
