// SColorCurveChartView: the tone-curve (gamma curve) editor, a chart of
// input level against output level, both 0..255, with up to 25 control
// points that a click adds or moves, a drag moves and a right click (or a
// drag onto a neighbour) removes. The points are the data, in value
// coordinates (y up); the scene shows them flipped (y_scene = 255 - y)
// with a smooth spline through them. Every change of the list is reported
// whole through onPointsChanged.
#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPointF>
#include <QVector>

#include <vector>

class CrossLineItem;
class CurvePointItem;
class QGraphicsPathItem;
class QGraphicsTextItem;

class SColorCurveChartView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int MaxClickPoints = 25;

    explicit SColorCurveChartView(QWidget *parent = nullptr);
    ~SColorCurveChartView() override;

    QSize sizeHint() const override;

    // Two end points; notify says whether onPointsChanged is emitted.
    void resetCurve(bool notify);
    // Keeps the points inside 0..255 on both axes, in order; fewer than two
    // give the two end points. Always emits onPointsChanged.
    void setCurvePoints(const QVector<QPointF> &points);
    QVector<QPointF> curvePoints() const { return m_points; }

    // The Bezier control points of the spline through knots: C1[0], C2[0],
    // C1[1], C2[1], ... (two per segment).
    static QVector<QPointF> computeControlPoints(const QVector<QPointF> &knots);
    // The drawn path, in scene coordinates.
    QPainterPath curvePath() const;
    // The coordinate text and cross-hair (for tests and the mouse).
    QString coordinateText() const;
    bool crossHairVisible() const;
    QList<CurvePointItem *> pointItems() const { return m_pointItems; }

    // A square was dragged to scenePos (called by the square itself).
    void onPointItemMoved(CurvePointItem *item, const QPointF &scenePos);

Q_SIGNALS:
    void onPointsChanged(QVector<QPointF> points);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildCurvePath();
    void rebuildPointItems();
    static std::vector<double> solveFirstControlPoints(const std::vector<double> &rhs);
    static QPointF flipped(const QPointF &p) { return QPointF(p.x(), 255.0 - p.y()); }

    QVector<QPointF> m_points;
    QGraphicsPathItem *m_curveItem = nullptr;
    CrossLineItem *m_crossItem = nullptr;
    QGraphicsTextItem *m_textItem = nullptr;
    QList<CurvePointItem *> m_pointItems;
    // Squares dropped during their own drag: out of the scene, deleted later.
    QList<CurvePointItem *> m_retiredItems;
};
