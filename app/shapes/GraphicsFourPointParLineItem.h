// GraphicsFourPointParLineItem: two parallel lines (kind 10), the second
// drawn through point 2 with its end sliding parallel to the first; the label
// shows the distance from the first line's middle to the second.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsFourPointParLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 10; }
    void setPointPos(int index, const QPointF &scenePos) override;
    void updateGeometry() override;
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void reactToPointMove(const QPointF &pos) override;
    QLineF labelLine() const override { return parallelLabelLine(); }
};
