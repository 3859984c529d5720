// GraphicsRectItem: the rectangle shape (kind 17) and the base of the shapes
// drawn as one rectangle (crop rectangle, marker rectangle, camera region
// rectangles). The rectangle is the box of the control points.
#pragma once

#include "shapes/GraphicsItemBase.h"

class GraphicsRectItem : public GraphicsItemBase
{
    Q_OBJECT

public:
    using GraphicsItemBase::GraphicsItemBase;

    int typeId() const override { return 17; }
    void updateGeometry() override;
    // Width, height, perimeter, area and centre of the rectangle.
    QVariant updateMeasure() override;
    // Only measures: placeLabels places the label, the paint the centre mark.
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    QPainterPath buildPath() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The label at the box's centre or corner, as the anchor mode says.
    void placeLabels() override;

    QRectF rect() const { return m_rect; }
    // Sets the rectangle directly, for rectangles laid out by their owner
    // rather than by control points (the cross marker's rectangle).
    void setRect(const QRectF &rect);
    // The records of a rectangle: kind marker, width, height, perimeter and
    // area (the centre record is the caller's).
    static QList<MeasureEntry> rectangleEntries(double width, double height);

protected:
    // 1 top-left, 2 bottom-left, otherwise the centre.
    virtual int labelAnchorMode() const { return 0; }
    QRectF pointsBox() const;

    QRectF m_rect;
};
