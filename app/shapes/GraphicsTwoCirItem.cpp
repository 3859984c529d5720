// Two three-point circles, and the records of the two-circle family.
#include "shapes/GraphicsTwoCirItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"

#include <cmath>

// Builds the label records and outline for one or two circles, each taken through three points.
// updateMeasure runs the flow: it measures the first circle, tries the second once there are six
// points, extends m_path, then passes the records to setMeasureTexts. The static helpers build
// those records and touch no item state; their `last` flags decide which record ends the label
// without a line break.
void GraphicsTwoCirItem::appendNumberedCircle(QList<MeasureEntry> &entries, int number, double radius, bool last)
{
    const QString n = QString::number(number);
    MeasureEntry e;
    e.format = QStringLiteral("R") + n + QStringLiteral(" = %1%2\n");
    e.value = radius;
    entries << e;
    e.format = QStringLiteral("CLen") + n + QStringLiteral(" = %1%2\n");
    e.value = 6.283185307179586 * radius;
    entries << e;
    e.format = QStringLiteral("Area") + n + (last ? QStringLiteral(" = %1%2") : QStringLiteral(" = %1%2\n"));
    e.value = 3.141592653589793 * radius * radius;
    // The entry is reused, so this is set only after the R and CLen copies are in the list; radius
    // 10 gives CLen 62.83 and Area 314.16.
    e.isArea = true;
    entries << e;
}

MeasureEntry GraphicsTwoCirItem::kindMarker()
{
    MeasureEntry e;
    e.format = QStringLiteral("GraphicsTCir\n");
    return e;
}

QList<MeasureEntry> GraphicsTwoCirItem::circleEntries(double r1, double r2, bool both, bool last)
{
    QList<MeasureEntry> entries;
    if (both)
        entries << kindMarker();
    // Circle 1 may end the label only when no second circle follows it.
    appendNumberedCircle(entries, 1, r1, last && !both);
    if (both)
        appendNumberedCircle(entries, 2, r2, last);
    return entries;
}

MeasureEntry GraphicsTwoCirItem::distanceEntry(double distance, bool last)
{
    MeasureEntry e;
    e.format = last ? QStringLiteral("Dis = %1%2") : QStringLiteral("Dis = %1%2\n");
    e.value = distance;
    return e;
}

bool GraphicsTwoCirItem::lastPointPlaced() const
{
    const int n = m_points.size();
    // The size test comes first because at(n - 2) needs two points.
    return n >= 2 && !fuzzyPointEqual(m_points.at(n - 1)->pos(), m_points.at(n - 2)->pos());
}

QVariant GraphicsTwoCirItem::updateMeasure()
{
    QPointF c1;
    double r1 = 0;
    QVariant early;
    if (!measureThreePointCircle(c1, r1, early))
        return early;
    QPointF c2;
    double r2 = -1;
    if (m_points.size() == 6 && lastPointPlaced()) {
        c2 = circleFromThreePoints(m_points.at(3)->pos(), m_points.at(4)->pos(), m_points.at(5)->pos(), r2);
        // Collinear points on the second circle: the first circle only.
        if (!(r2 > 0) || !std::isfinite(r2) || !std::isfinite(c2.x()) || !std::isfinite(c2.y()))
            r2 = -1;
    }
    const bool full = r2 > 0;
    if (full) {
        m_path.addPath(circlePath(c2, r2));
        m_path.moveTo(c1);
        m_path.lineTo(c2);
    }
    if (!m_label)
        return true;
    // With both circles `last` is false, so Area2 keeps its line break and the distance record
    // closes the label.
    QList<MeasureEntry> entries = circleEntries(r1, r2, full, !full);
    if (full)
        entries << distanceEntry(QLineF(c1, c2).length(), true);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsTwoCirItem.cpp"
