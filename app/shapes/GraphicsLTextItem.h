// GraphicsLTextItem: the text annotation (kind 34): a free text anchored at
// one point, optionally with a small upright cross at the point. It
// measures nothing; its label shows the text set with setText.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsLTextItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 34; }
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    void setItemScale(double itemScale) override;
    QRectF boundingRect() const override;

    bool showPoint() const { return m_showPoint; }
    void setShowPoint(bool on);
    double markSize() const { return m_markSize; }

    // The upright cross of the text and position marks: arms of the mark
    // size truncated to whole units.
    static QPainterPath pointCross(const QPointF &at, double markSize);

private:
    double m_markSize = 7.0;
    bool m_showPoint = false;
};
