// The circle with a line distance.
#include "shapes/GraphicsCCirItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QPainter>

#include <cmath>

// The cross needs only the circle, so it can show before the line is drawn.
bool GraphicsCCirItem::crossCentre(QPointF &centre) const
{
    double radius = 0;
    return threePointCircle(centre, radius);
}

// The squared length is tested because updateMeasure divides by it; ends that almost coincide
// count as no line too.
bool GraphicsCCirItem::hasLine() const
{
    if (m_points.size() < 5)
        return false;
    const QPointF p3 = m_points.at(3)->pos();
    const QPointF p4 = m_points.at(4)->pos();
    const double l2 = (p3.x() - p4.x()) * (p3.x() - p4.x()) + (p4.y() - p3.y()) * (p4.y() - p3.y());
    return !qFuzzyIsNull(l2);
}

// The foot comes from the last updateMeasure. It lies on the line through p3 and p4, so comparing
// it with the box of the two ends tells whether it falls between them. With ends (0,0) and (10,0)
// and a foot at (14,0), p4 is nearer and the segment runs from (10,0) to (14,0).
bool GraphicsCCirItem::extension(QLineF &segment) const
{
    if (!m_showAuxiliaryLine || !hasLine())
        return false;
    const QPointF p3 = m_points.at(3)->pos();
    const QPointF p4 = m_points.at(4)->pos();
    const QPointF f = m_footPoint;
    const bool outside = f.x() < std::min(p3.x(), p4.x()) || f.x() > std::max(p3.x(), p4.x())
                         || f.y() < std::min(p3.y(), p4.y()) || f.y() > std::max(p3.y(), p4.y());
    if (!outside)
        return false;
    const QPointF nearer = QLineF(p3, f).length() < QLineF(p4, f).length() ? p3 : p4;
    segment = QLineF(nearer, f);
    return true;
}

QPainterPath GraphicsCCirItem::buildPath() const
{
    // The extension goes into a copy: m_path itself is painted with the solid pen, while
    // updateAuxiliaryLines draws the extension dashed.
    QPainterPath path = m_path;
    QLineF segment;
    if (extension(segment)) {
        path.moveTo(segment.p1());
        path.lineTo(segment.p2());
    }
    return path;
}

QVariant GraphicsCCirItem::updateMeasure()
{
    QPointF c;
    double r = 0;
    QVariant early;
    // This resets m_path to the bare circle, so the lines appended below do not pile up over
    // repeated calls.
    if (!measureThreePointCircle(c, r, early))
        return early;
    double distance = 0;
    double length = 0;
    // Coincident line points define no line: the distance and length stay 0
    // as while the line is drawn, never 0 / 0.
    if (hasLine()) {
        const QPointF p3 = m_points.at(3)->pos();
        const QPointF p4 = m_points.at(4)->pos();
        // The line is written as a * x + b * y + k = 0, and l2 is its squared length. For ends
        // (0,0) and (10,0) and a centre (14,5): a = 0, b = -10, k = 0, l2 = 100 and t = -0.5,
        // which puts the foot at (14,0) with distance 5.
        const double a = p4.y() - p3.y();
        const double b = p3.x() - p4.x();
        const double k = p4.x() * p3.y() - p4.y() * p3.x();
        const double l2 = (p3.x() - p4.x()) * (p3.x() - p4.x()) + a * a;
        const double t = (a * c.x() + b * c.y() + k) / l2;
        m_footPoint = QPointF(c.x() - t * a, c.y() - t * b);
        distance = std::abs(a * c.x() + b * c.y() + k) / std::sqrt(l2);
        length = QLineF(p3, p4).length();
        m_path.moveTo(p3);
        m_path.lineTo(p4);
        m_path.moveTo(c);
        m_path.lineTo(m_footPoint);
    } else if (m_points.size() >= 5) {
        // A foot at the centre replaces the one of an earlier line and adds nothing to the
        // bounding box.
        m_footPoint = c;
    }
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry e;
    e.format = QStringLiteral("GraphicsCCir\n");
    entries << e;
    // The area flag stays on that method's own entry, so the distance and length that follow are
    // plain lengths.
    appendCircleRecords(entries, r);
    e.format = QStringLiteral("Dis = %1%2\n");
    e.value = distance;
    entries << e;
    e.format = QStringLiteral("Len = %1%2\n");
    e.value = length;
    entries << e;
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

bool GraphicsCCirItem::updateAuxiliaryLines(QPainter *painter)
{
    // Up to three points neither the cross is drawn nor the label moved. Unlike the base method,
    // this one does not measure.
    if (m_points.size() < 4)
        return false;
    QLineF segment;
    if (painter && extension(segment)) {
        QPen dashed = paintPen();
        dashed.setStyle(Qt::DashLine);
        painter->setPen(dashed);
        painter->drawLine(segment);
    }
    QPointF centre;
    if (painter && m_showCenter && crossCentre(centre))
        drawCross(painter, centre);
    if (m_label && !m_label->isSelected())
        m_label->moveToAnchor(m_points.at(0)->pos());
    return true;
}

QRectF GraphicsCCirItem::boundingRect() const
{
    QPointF c;
    double r = 0;
    if (!threePointCircle(c, r))
        return noOutlineBox();
    // The box is built from the points, not from m_path, so each further line has to be added to
    // it here.
    QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // The ends may come in any order, and normalized() turns a negative width or height round.
    if (m_points.size() >= 5)
        box = box.united(QRectF(m_points.at(3)->pos(), m_points.at(4)->pos()).normalized());
    // The centre is already inside the box, so taking in the foot covers the whole perpendicular.
    if (!m_footPoint.isNull())
        box = box.united(QRectF(m_footPoint, m_points.at(0)->pos()).normalized());
    return box.adjusted(-20, -20, 20, 20);
}

#include "moc_GraphicsCCirItem.cpp"
