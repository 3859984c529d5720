// GraphicsAnyLineItem: the free polyline (kind 8), drawn free-hand. It
// measures its length (closed back to the first point when the stacked
// closing length is on) and the area it encloses.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsAnyLineItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;

    int typeId() const override { return 8; }
    // Wide pens round sharp corners reach past the outline's bevel.
    bool needsOutlineClip() const override { return wideCornersNeedClip(); }
    // Free-hand sampling: index is the point count, scenePos the cursor.
    void setPointPos(int index, const QPointF &scenePos) override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    bool isFinishTipPending() const override;
    void clearFinishTipPending() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QPainterPath measuredPath() const { return m_measuredPath; }

private:
    QPointF m_lastSample;
    QPainterPath m_measuredPath;
};
