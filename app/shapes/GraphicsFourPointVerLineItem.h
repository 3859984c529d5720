// GraphicsFourPointVerLineItem: a base and a line perpendicular to it
// (kind 13); the last point slides on the perpendicular through point 2 and
// every dragged point keeps the two lines perpendicular.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsFourPointVerLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 13; }
    // Wide pens round sharp corners reach past the outline's bevel.
    bool needsOutlineClip() const override { return wideCornersNeedClip(); }
    void setPointPos(int index, const QPointF &scenePos) override;
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QPointF intersectionPoint() const override;

protected:
    void reactToPointMove(const QPointF &pos) override;

private:
    // F1, the foot of the second line's start on the base; false if undefined.
    bool baseFoot(QPointF &foot) const;
};
