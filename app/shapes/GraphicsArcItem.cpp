// Outline family: geometry update, paint, the arc, and the helpers of the
// circle kinds.
#include "shapes/GraphicsArcItem.h"

#include "constants/DrawType.h"
#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QPainter>

#include <cmath>

// prepareGeometryChange must come before the measurement, because updateMeasure replaces m_path
// and boundingRect is computed from it. A measurement that yields false ends here, with no repaint
// and no notice to the scene.
void GraphicsArcItem::updateGeometry()
{
    prepareGeometryChange();
    if (updateMeasure().toBool()) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

// With three points the outputs are written even when the answer is false, so callers use them
// only after true. The finite tests turn away an infinite or undefined centre or radius.
bool GraphicsArcItem::threePointCircle(QPointF &centre, double &radius) const
{
    if (m_points.size() < 3)
        return false;
    centre = circleFromThreePoints(m_points.at(0)->pos(), m_points.at(1)->pos(), m_points.at(2)->pos(), radius);
    return radius > 0 && std::isfinite(radius) && std::isfinite(centre.x()) && std::isfinite(centre.y());
}

bool GraphicsArcItem::perpendicularThirdPoint(const QPointF &requested, QPointF &placed) const
{
    if (m_points.size() < 3)
        return false;
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.at(1)->pos();
    if (fuzzyPointEqual(a, b))
        return false;
    // The requested point less its foot on the line ab is the offset at right angles to ab, and
    // that offset is carried over to b. With a (0,0), b (10,0) and a request at (4,3), the foot is
    // (4,0), the offset (0,3) and the result (10,3).
    placed = b + (requested - perpendicularFoot(a, b, requested));
    return std::isfinite(placed.x()) && std::isfinite(placed.y());
}

void GraphicsArcItem::setThirdPointPos(int index, const QPointF &scenePos)
{
    // Indices count from 1 here, so 3 is the third point; other points move without a constraint.
    if (index != 3 || m_points.size() < 3) {
        GraphicsItemBase::setPointPos(index, scenePos);
        return;
    }
    // With p0 on p1 there is no perpendicular: the point stays where it is.
    QPointF placed;
    if (!perpendicularThirdPoint(mapFromScene(scenePos), placed))
        return;
    m_points.last()->setPos(placed);
    updateGeometry();
}

void GraphicsArcItem::keepThirdPointPerpendicular()
{
    QPointF placed;
    // The empty point is only a filler: with fewer than three points the call returns false before
    // it reads the request.
    if (perpendicularThirdPoint(m_points.size() >= 3 ? m_points.at(2)->pos() : QPointF(), placed)) {
        GraphicsPoint *third = m_points.at(2);
        // With the flag off, Qt does not report this correction through itemChange as one more
        // move of the point.
        third->setFlag(ItemSendsGeometryChanges, false);
        third->placeAt(placed);
        third->setFlag(ItemSendsGeometryChanges, true);
    }
    // This runs even when nothing was re-placed, so the outline still follows p0 and p1.
    updateGeometry();
}

QPainterPath GraphicsArcItem::circlePath(const QPointF &centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// An empty m_path makes paint draw no outline and boundingRect fall back to noOutlineBox. Without
// a label the result is true, so that updateGeometry still repaints and the old outline
// disappears.
QVariant GraphicsArcItem::noValues()
{
    m_path = QPainterPath();
    if (!m_label)
        return true;
    if (m_formatter) {
        m_formatter->setText(QString());
        m_formatter->setValues({});
    }
    return m_label->updateText(QString());
}

// The two failures differ: too few points leave m_path as it was, while three points without a
// circle clear outline and label through noValues. On success result is not written.
bool GraphicsArcItem::measureThreePointCircle(QPointF &centre, double &radius, QVariant &result)
{
    if (m_points.size() < 3) {
        result = false;
        return false;
    }
    if (!threePointCircle(centre, radius)) {
        result = noValues();
        return false;
    }
    m_path = circlePath(centre, radius);
    return true;
}

// One entry is reused for the three records, so isArea is set last and marks the area alone. Each
// format ends in a newline, which lets a caller append further records. A radius of 10 gives a
// perimeter of about 62.83 and an area of about 314.16.
void GraphicsArcItem::appendCircleRecords(QList<MeasureEntry> &entries, double radius)
{
    MeasureEntry e;
    e.format = QStringLiteral("R = %1%2\n");
    e.value = radius;
    entries << e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = 6.283185307179586 * radius;
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = 3.141592653589793 * radius * radius;
    e.isArea = true;
    entries << e;
}

// The arc runs between p0 and p2 by way of p1, always counter-clockwise, so it may start at either
// end; swapping p0 and p2 gives the same arc. The angles are those of QLineF, in degrees from 0 up
// to 360.
void GraphicsArcItem::arcSpan(const QPointF &centre, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                              QPointF &start, double &startAngle, double &sweep)
{
    const double a0 = QLineF(centre, p0).angle();
    const double a1 = QLineF(centre, p1).angle();
    const double a2 = QLineF(centre, p2).angle();
    // When a1 is not between a0 and a2, the arc crosses the zero direction and 360 is added to its
    // far end. Angles 350, 10 and 40 start at p0 with a sweep of 40 + 360 - 350 = 50; angles 20,
    // 50 and 100 do not cross it and sweep 80.
    const bool outside = (a0 > a1 && a2 > a1) || (a1 > a0 && a1 > a2);
    if (outside && a2 > a0) {
        start = p2, startAngle = a2, sweep = a0 + 360 - a2;
    } else if (outside) {
        start = p0, startAngle = a0, sweep = a2 + 360 - a0;
    } else if (a2 > a0) {
        start = p0, startAngle = a0, sweep = a2 - a0;
    } else {
        start = p2, startAngle = a2, sweep = a0 - a2;
    }
}

QVariant GraphicsArcItem::updateMeasure()
{
    QPointF c;
    double r = 0;
    QVariant early;
    if (!measureThreePointCircle(c, r, early))
        return early;
    QPointF start;
    double startAngle = 0, sweep = 0;
    arcSpan(c, m_points.at(0)->pos(), m_points.at(1)->pos(), m_points.at(2)->pos(), start, startAngle, sweep);
    QPainterPath path;
    // Without this move arcTo would join the arc to the path's origin by a straight line, which
    // would also add to path.length().
    path.moveTo(start);
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), startAngle, sweep);
    // This replaces the full circle that measureThreePointCircle has just stored.
    m_path = path;
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry radian;
    radian.format = QStringLiteral("Radian = %1%2\n");
    // The value is the sweep in degrees; isRadian marks the entry as an angle.
    radian.value = sweep;
    radian.isRadian = true;
    MeasureEntry length;
    length.format = QStringLiteral("CLen = %1%2\n");
    length.value = path.length();
    MeasureEntry radius;
    radius.format = QStringLiteral("R = %1%2");
    radius.value = r;
    entries << radian << length << radius;
    return setMeasureTexts(entries, m_label);
}

QPointF GraphicsArcItem::labelAnchor() const
{
    // The kind is tested because derived kinds inherit this method and anchor at p0.
    if (typeId() == DrawArc)
        return m_points.size() > 1 ? m_points.at(1)->pos() : QPointF();
    return m_points.isEmpty() ? QPointF() : m_points.at(0)->pos();
}

bool GraphicsArcItem::crossCentre(QPointF &) const
{
    return false;
}

bool GraphicsArcItem::updateAuxiliaryLines(QPainter *painter)
{
    // A selected label is left where it is. This step and the measurement below also run without a
    // painter; only the cross needs one.
    if (m_label && !m_label->isSelected() && !m_points.isEmpty())
        m_label->moveToAnchor(labelAnchor());
    QPointF centre;
    if (painter && m_showCenter && crossCentre(centre))
        drawCross(painter, centre);
    // The inputs are kept only after a measurement has run, and false tells the caller that none
    // was wanted.
    if (!measureWanted())
        return false;
    updateMeasure();
    keepMeasureInputs();
    return true;
}

void GraphicsArcItem::applyProperties()
{
    applyKindStyle();
}

QRectF GraphicsArcItem::boundingRect() const
{
    // The outline is m_path: the one kind that draws more (the circle and
    // line) has its own bounding rectangle.
    if (m_path.isEmpty())
        return noOutlineBox();
    // The control points enclose the curve, so this box can be larger than the outline but never
    // cuts it.
    QRectF box = m_path.controlPointRect();
    // 10 beyond the outline, and never less than half the pen, so that a
    // wide pen is not clipped.
    const double margin = 10 + m_linePen.widthF() / 2;
    QPointF centre;
    if (m_showCenter && crossCentre(centre)) {
        // The cross can reach beyond a small outline: at a scale of 2 this square extends 14 each
        // way, more than a circle of radius 5 covers.
        const double d = 7 * itemScale();
        box = box.united(QRectF(centre - QPointF(d, d), centre + QPointF(d, d)));
    }
    return box.adjusted(-margin, -margin, margin, margin);
}

QPainterPath GraphicsArcItem::shape() const
{
    // buildPath is virtual, so lines a derived kind adds there can be hit as well, and so can the
    // cross.
    QPainterPath outline = buildPath();
    QPointF c;
    if (m_showCenter && crossCentre(c))
        addCross(outline, c);
    return cachedShape(outline);
}

void GraphicsArcItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_path.isEmpty()) {
        painter->setPen(paintPen());
        painter->setBrush(fillBrush());
        painter->drawPath(m_path);
    }
    paintAuxiliaryLines(painter);
}

void GraphicsArcItem::followFreehand(int index, const QPointF &scenePos, QPointF &lastSample)
{
    // The distance counts from the last sample, not the last event, so slow movement adds up. From
    // (0,0), a cursor at (6,0) adds nothing; at (11,0) it adds a vertex and becomes the new
    // sample.
    if (QLineF(lastSample, scenePos).length() > 10.0) {
        addPoint(scenePos, m_scene ? m_scene->micronsPerPixel() : m_micronsPerPixel);
        lastSample = scenePos;
    }
    // The check comes after addPoint, so it counts a vertex added just now.
    if (index < 1 || index > m_points.size())
        return;
    m_points.at(index - 1)->setPos(mapFromScene(scenePos));
    updateGeometry();
}

#include "moc_GraphicsArcItem.cpp"
