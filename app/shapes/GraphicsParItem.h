// GraphicsParItem: the parallel line (kind 9). Points 0 and 1 give the base,
// point 2 (kept centred as on the offset line) the parallel; the label shows
// the base length and the distance between the lines.
#pragma once

#include "shapes/GraphicsThreePointLineItem.h"

class GraphicsParItem : public GraphicsThreePointLineItem
{
    Q_OBJECT

public:
    using GraphicsThreePointLineItem::GraphicsThreePointLineItem;

    int typeId() const override { return 9; }
    void updateGeometry() override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QPainterPath buildPath() const override { return GraphicsLineItem::buildPath(); }

protected:
    QLineF labelLine() const override { return parallelLabelLine(); }

private:
    QPointF m_parallelMid;
};
