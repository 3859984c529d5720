// Concentric circles from three points and a fourth.
#include "shapes/GraphicsFourPointConcentricCirItem.h"

#include "shapes/GraphicsPoint.h"

#include <cmath>

// Measures a circle through three points and, once the fourth is placed, a second one about the
// same centre. The base class helpers find the first circle and build the entries.
bool GraphicsFourPointConcentricCirItem::crossCentre(QPointF &centre) const
{
    double radius = 0;
    return threePointCircle(centre, radius);
}

QVariant GraphicsFourPointConcentricCirItem::updateMeasure()
{
    QPointF c;
    double r1 = 0;
    QVariant early;
    // When this fails, early holds the result to hand back.
    if (!measureThreePointCircle(c, r1, early))
        return early;
    const bool full = m_points.size() == 4 && lastPointPlaced();
    const double r2 = full ? QLineF(c, m_points.at(3)->pos()).length() : 0.0;
    if (full)
        m_path.addPath(circlePath(c, r2));
    if (!m_label)
        return true;
    QList<MeasureEntry> entries = circleEntries(r1, r2, full, false);
    // The ring width is absolute, so the fourth point may lie inside: radii 30 and 18 give 12.
    if (full)
        entries << distanceEntry(std::abs(r1 - r2), false);
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsFourPointConcentricCirItem.cpp"
