// Concentric circles about a clicked centre.
#include "shapes/GraphicsCenterRadiusConcentricCirItem.h"

#include "shapes/GraphicsPoint.h"

// The centre is a point of its own, so nothing is computed; with p0 alone there is no circle to
// mark.
bool GraphicsCenterRadiusConcentricCirItem::crossCentre(QPointF &centre) const
{
    if (m_points.size() < 2)
        return false;
    centre = m_points.at(0)->pos();
    return true;
}

QVariant GraphicsCenterRadiusConcentricCirItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF c = m_points.at(0)->pos();
    const double r1 = QLineF(c, m_points.at(1)->pos()).length();
    // The second circle counts only once its point is placed. Until then r2 stays 0 and the
    // outline is the first circle alone. A centre (0,0) with points (3,4) and (6,8) gives radii 5
    // and 10.
    const bool full = m_points.size() == 3 && lastPointPlaced();
    const double r2 = full ? QLineF(c, m_points.at(2)->pos()).length() : 0.0;
    m_path = circlePath(c, r1);
    if (full)
        m_path.addPath(circlePath(c, r2));
    if (!m_label)
        return true;
    QList<MeasureEntry> entries = circleEntries(r1, r2, full, false);
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsCenterRadiusConcentricCirItem.cpp"
