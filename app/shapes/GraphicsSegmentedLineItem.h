// GraphicsSegmentedLineItem: one straight line divided by its points into
// segments (kind 49), each segment with its own length label; the
// measurement text lists all segment lengths. Points are inserted on a
// segment and removed by double clicks; new points only extend the line.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsSegmentedLineItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 49; }
    void addPoint(const QPointF &scenePos, double micronsPerPixel) override;
    bool insertPointAt(const QPointF &scenePos) override;
    bool removePointAt(const QPointF &scenePos) override;
    void setPointPos(int index, const QPointF &scenePos) override;
    // Every value stays shown whatever is asked.
    void setShowValue(int kind, bool show) override;
    void updateGeometry() override;
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // One label at the middle of each segment.
    void placeLabels() override;

    // P moved along x or y onto the infinite line through a and b: between a
    // and b with clamp, else not back past b towards a.
    static QPointF constrainToLine(const QPointF &a, const QPointF &b, const QPointF &p, bool clamp);

protected:
    void reactToPointMove(const QPointF &pos) override;
    void fitExtraLabels() override;
    // Where point 2 goes while drawing: the vertical and horizontal kinds
    // keep it on point 0's axis.
    virtual QPointF alignSecondPoint(const QPointF &pos) const { return pos; }

private:
    // The tick across the line through p.
    QLineF tickAt(const QPointF &p) const;
    void appendExtraLabel(const QColor &textColour);
};
