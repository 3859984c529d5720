// GraphicsThreePointEllipseItem: the ellipse (kind 24) inscribed in the
// rectangle of two corners of one side and a point on the adjacent side,
// which is kept on the perpendicular through the second corner.
#pragma once

#include "shapes/GraphicsTwoPointEllipseItem.h"

class GraphicsThreePointEllipseItem : public GraphicsTwoPointEllipseItem
{
    Q_OBJECT

public:
    using GraphicsTwoPointEllipseItem::GraphicsTwoPointEllipseItem;

    int typeId() const override { return 24; }
    void setPointPos(int index, const QPointF &scenePos) override;
    QVariant updateMeasure() override;

protected:
    void reactToPointMove(const QPointF &pos) override;
};
