// GraphicsLineItem: the straight line (kind 4) and the base of every shape
// drawn as up to four straight lines (horizontal and vertical lines,
// three-point line, calibration line, length probe, and the parallel,
// perpendicular, angle and segmented kinds). A line whose four coordinates
// are 0 is null: not drawn, not in the path, not in the bounding box.
#pragma once

#include "shapes/GraphicsItemBase.h"

#include <QLineF>

class GraphicsLineItem : public GraphicsItemBase
{
    Q_OBJECT

public:
    using GraphicsItemBase::GraphicsItemBase;

    int typeId() const override { return 4; }
    void setPointPos(int index, const QPointF &scenePos) override;
    void setShowPoints(bool on) override;
    bool showPoints() const override { return m_showPoints; }
    void updateGeometry() override;
    QPainterPath buildPath() const override;
    QVariant updateMeasure() override;
    // The end guides: two lines across the measured line at its ends.
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;

    QLineF line1() const { return m_line1; }
    QLineF line2() const { return m_line2; }
    QLineF line3() const { return m_line3; }
    QLineF line4() const { return m_line4; }
    QLineF guideLine1() const;
    QLineF guideLine2() const;
    bool guidesVisible() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void reactToPointMove(const QPointF &pos) override;
    static bool isNull(const QLineF &line);
    // Lays the end guides out across the line between a and b (shape
    // coordinates when mapToShape is false, else scene coordinates mapped
    // into the shape); false when they cannot be laid out.
    bool layoutEndGuides(const QPointF &a, const QPointF &b, bool sceneCoordinates);

    QLineF m_line1;
    QLineF m_line2;
    QLineF m_line3;
    QLineF m_line4;
    bool m_showPoints = false;
};
