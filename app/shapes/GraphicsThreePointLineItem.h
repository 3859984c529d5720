// GraphicsThreePointLineItem: the offset line (kind 5). Points 0 and 1 give
// the measured line, point 2 the offset at which it is drawn, with two
// extension lines from the ends; the third point stays centred between the
// first two.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsThreePointLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 5; }
    void setPointPos(int index, const QPointF &scenePos) override;
    void updateGeometry() override;
    QVariant updateMeasure() override;
    // The drawing guides, shown while the shape has one or two points.
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void reactToPointMove(const QPointF &pos) override;
    // The offset line once it is laid out, else the measured line.
    QLineF labelLine() const override { return isNull(m_line4) ? m_line1 : m_line4; }
    // Point 2 at the middle of points 0 and 1 plus the perpendicular offset
    // of `requested` from their line.
    QPointF centredThirdPoint(const QPointF &requested) const;
};
