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

    bool isComplete() const override { return pointCount() >= 2; }
    int typeId() const override { return 17; }
    QString typeName() const override { return QStringLiteral("Rect"); }
    void updateGeometry() override;
    QPainterPath buildPath() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void renderTo(QPainter *painter) override;

    QRectF rect() const { return m_rect; }
    // Sets the rectangle directly, for rectangles laid out by their owner
    // rather than by control points (the cross marker's rectangle).
    void setRect(const QRectF &rect);

protected:
    // 1 top-left, 2 bottom-left, otherwise the centre.
    virtual int labelAnchorMode() const { return 0; }
    QRectF pointsBox() const;

    QRectF m_rect;
};
