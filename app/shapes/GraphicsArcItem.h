// GraphicsArcItem: the arc shape (kind 19) and the base of the shapes drawn
// as one outline path (circles, ellipses, polygons, text marks, the scale
// bar). The kinds keep their outline in m_path; the circle kinds share the
// label anchor, centre cross and hit shape through labelAnchor and
// crossCentre.
#pragma once

#include "shapes/GraphicsItemBase.h"
#include "shapes/OutlinePath.h"

class GraphicsArcItem : public GraphicsItemBase
{
    Q_OBJECT

public:
    using GraphicsItemBase::GraphicsItemBase;

    int typeId() const override { return 19; }
    void updateGeometry() override;
    QPainterPath buildPath() const override { return m_path; }
    QVariant updateMeasure() override;
    // Places the label at its anchor, paints the centre cross, measures.
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The arc's start point, start angle and sweep (degrees, never
    // negative) through three points about a centre.
    static void arcSpan(const QPointF &centre, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                        QPointF &start, double &startAngle, double &sweep);

protected:
    // Where the label is anchored (p1 for the arc, p0 for the circles).
    virtual QPointF labelAnchor() const;
    // The centre of the cross the show-centre flag draws; false when the
    // kind draws none with its current points.
    virtual bool crossCentre(QPointF &centre) const;
    // The circle through points 0, 1 and 2; false while they do not define
    // one (collinear or coincident points).
    bool threePointCircle(QPointF &centre, double &radius) const;
    static QPainterPath circlePath(const QPointF &centre, double radius);
    // Clears outline and label while the points define no shape yet.
    QVariant noValues();
    // The opening of the three-point circle kinds' measurement: the circle
    // and its outline; false, with the result to give, when there is none.
    bool measureThreePointCircle(QPointF &centre, double &radius, QVariant &result);
    // The radius, perimeter (2 pi r) and area records of a circle.
    static void appendCircleRecords(QList<MeasureEntry> &entries, double radius);
    // Free-hand drawing of the polylines: a vertex is left behind whenever the
    // cursor is more than 10 from the last sample, and point index - 1
    // follows the cursor.
    void followFreehand(int index, const QPointF &scenePos, QPointF &lastSample);

    // The three-point rectangle and ellipse keep their third point on the
    // perpendicular to p0p1 through p1: where a requested point goes (false
    // while p0 and p1 coincide, when the perpendicular is undefined), the
    // tools' move of the third point, and the re-placing after a drag.
    bool perpendicularThirdPoint(const QPointF &requested, QPointF &placed) const;
    void setThirdPointPos(int index, const QPointF &scenePos);
    void keepThirdPointPerpendicular();

    OutlinePath m_path;
};
