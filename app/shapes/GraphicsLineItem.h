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
    // The label at the middle of labelLine(); nothing while the line is null.
    void placeLabels() override;

protected:
    // The line whose middle anchors the label.
    virtual QLineF labelLine() const { return m_line1; }
    void reactToPointMove(const QPointF &pos) override;
    static bool isNull(const QLineF &line);
    // The foot of p on the infinite line through a and b; false (foot
    // untouched) when a and b coincide, so that no NaN gets into a shape.
    static bool footOn(const QPointF &a, const QPointF &b, const QPointF &p, QPointF &foot);
    // The segment from the base end nearer to the foot when the foot lies
    // outside the base judged by x only; false when it lies inside.
    static bool outsideByX(const QLineF &base, const QPointF &foot, QLineF &segment);
    // The line pen, dashed (inverted while highlighted).
    QPen dashedPen() const;
    // The position of control point i in the shape.
    QPointF p(int i) const;
    // Which control point sits at pos (points 0 to 3, first match); -1 if none.
    int pointAt(const QPointF &pos) const;
    // Puts control point i on the foot of its position on the line a b
    // without re-entering the drag reaction; false when a and b coincide.
    bool slidePointOnto(int i, const QPointF &a, const QPointF &b);
    // Shared by the two parallel kinds: geometry update and label line.
    void updateParallelGeometry();
    QLineF parallelLabelLine() const { return isNull(m_line2) ? m_line1 : m_line2; }
    // The lines in the paint pen, the label placed.
    void paintLines(QPainter *painter);
    // Drawing of the four-point kinds: the first three points go where asked,
    // the fourth slides on the line through point 2 along direction (and
    // stays put when direction has no length).
    void placeLastPoint(int index, const QPointF &scenePos, const QPointF &direction);
    // Where the infinite lines through m_line1 and m_line2 cross; (0, 0) when
    // they are parallel or one is null.
    QPointF crossingOfLines() const;
    // The angle between the directed lines a and b, 0 to 360 counter-clockwise
    // on the screen; 0 when one has no length.
    static double directedAngle(const QLineF &a, const QLineF &b);
    // Lays the end guides out across the line between a and b (shape
    // coordinates when mapToShape is false, else scene coordinates mapped
    // into the shape); false when they cannot be laid out.
    bool layoutEndGuides(const QPointF &a, const QPointF &b, bool sceneCoordinates);
    // "[n] Len = 12.35mm, 7mm": the first number after the "=" of each
    // non-empty text, in the shape's unit, after the shape's number and word.
    // "[n] word = v1unit, v2unit" of the values of several lines.
    QString summaryText(const QList<MeasuredValue> &values, const QString &word) const;

    QLineF m_line1;
    QLineF m_line2;
    QLineF m_line3;
    QLineF m_line4;
    bool m_showPoints = false;
};
