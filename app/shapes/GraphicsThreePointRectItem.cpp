// The three-point rectangle: outline, width, height and centre.
#include "shapes/GraphicsThreePointRectItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsRectItem.h"

#include <cmath>

// Builds a rotated rectangle from three corners, deriving the fourth. Placing or moving a point
// goes through the shared third-point helpers, while updateMeasure turns the corners into the
// outline and the label's entries. fourthCorner serves both the outline and crossCentre, so the
// two agree on the shape.
void GraphicsThreePointRectItem::setPointPos(int index, const QPointF &scenePos)
{
    setThirdPointPos(index, scenePos);
}

void GraphicsThreePointRectItem::reactToPointMove(const QPointF &)
{
    keepThirdPointPerpendicular();
}

bool GraphicsThreePointRectItem::fourthCorner(QPointF &corner) const
{
    if (m_points.size() < 3)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const QPointF p2 = m_points.at(2)->pos();
    if (fuzzyPointEqual(p0, p1))
        return false;
    // The offset of p2 from the first side is carried over to p0: corners (0,0), (4,0) and (4,3)
    // give (0,3).
    corner = p0 + (p2 - perpendicularFoot(p0, p1, p2));
    return std::isfinite(corner.x()) && std::isfinite(corner.y());
}

bool GraphicsThreePointRectItem::crossCentre(QPointF &centre) const
{
    QPointF d;
    if (m_points.size() != 3 || !fourthCorner(d))
        return false;
    // The mean of the four corners is the rectangle's centre, (2,1.5) for a 4 by 3 rectangle at
    // the origin.
    centre = (m_points.at(0)->pos() + m_points.at(1)->pos() + m_points.at(2)->pos() + d) / 4;
    return true;
}

QVariant GraphicsThreePointRectItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const double w = QLineF(p0, p1).length();
    double h = 0;
    QPainterPath path;
    QPointF d;
    const bool full = m_points.size() >= 3;
    if (full && !fourthCorner(d))
        return noValues();
    path.moveTo(p0);
    path.lineTo(p1);
    if (full) {
        const QPointF p2 = m_points.at(2)->pos();
        path.lineTo(p2);
        path.lineTo(d);
        path.lineTo(p0);
        // This side equals the height only because the third point is held on the perpendicular
        // through p1.
        h = QLineF(p1, p2).length();
    }
    m_path = path;
    if (!m_label)
        return true;
    QList<MeasureEntry> entries = GraphicsRectItem::rectangleEntries(w, h);
    QPointF centre;
    if (full && crossCentre(centre))
        entries << centreEntry(centre);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsThreePointRectItem.cpp"
