// GraphicsAnyVerLineItem: the multi-perpendicular kind (kind 14): every point
// after the base starts a perpendicular dropped onto the base, and each
// perpendicular's length is one distance.
#pragma once

#include "shapes/GraphicsAnyParItem.h"

class GraphicsAnyVerLineItem : public GraphicsAnyParItem
{
    Q_OBJECT

public:
    using GraphicsAnyParItem::GraphicsAnyParItem;

    int typeId() const override { return 14; }
    QPainterPath buildPath() const override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    bool isFinishTipPending() const override;
    void clearFinishTipPending() override;

protected:
    void buildLines() override;
    QLineF referenceLine(int i) const override;
    void buildDistanceLines() override {}
    QLineF measuredDistance(int i, QPointF &corner) const override;
    QList<QLineF> guideSegments() const override;
};
