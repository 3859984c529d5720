// GraphicsPositionItem: the position mark (kind 35): a small upright cross
// whose label shows the point's scene coordinates.
#pragma once

#include "shapes/GraphicsItemBase.h"

class GraphicsPositionItem : public GraphicsItemBase
{
    Q_OBJECT
    Q_PROPERTY(QPointF Point1 READ point1 WRITE setPoint1)
    Q_PROPERTY(bool ShowPosition READ showPosition WRITE setShowPosition)

public:
    using GraphicsItemBase::GraphicsItemBase;

    int typeId() const override { return 35; }
    // Draws its mark partly beyond the hit outline.
    bool needsOutlineClip() const override { return true; }
    // The point moves only through setPoint1 or a drag.
    void setPointPos(int, const QPointF &) override {}
    void updateGeometry() override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    void setItemScale(double itemScale) override;
    QRectF boundingRect() const override { return markBox(); }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The label at the mark's point.
    void placeLabels() override;

    // Scene position of the point, rounded to the shape's decimals.
    QPointF point1() const;
    void setPoint1(const QPointF &scenePos);
    bool showPosition() const;
    void setShowPosition(bool on);
    double markSize() const { return m_markSize; }
    QPainterPath cross() const { return m_path; }

private:
    QPainterPath m_path;
    double m_markSize = 7.0;
};
