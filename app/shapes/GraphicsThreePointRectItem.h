// GraphicsThreePointRectItem: the rotated rectangle (kind 18) from two
// corners of one side and a point on the adjacent side, which is kept on the
// perpendicular through the second corner.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsThreePointRectItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 18; }
    void setPointPos(int index, const QPointF &scenePos) override;
    QVariant updateMeasure() override;

protected:
    bool crossCentre(QPointF &centre) const override;
    void reactToPointMove(const QPointF &pos) override;

private:
    // The fourth corner; false without three points or while p0 is on p1.
    bool fourthCorner(QPointF &corner) const;
};
