// Circles measured as one circle: outline and the "GraphicsCir" records.
#include "shapes/GraphicsCirItem.h"

#include "shapes/GraphicsPoint.h"

#include <cmath>

// The outline, the records and the cross all take their circle from here, so they agree.
bool GraphicsCirItem::circle(QPointF &centre, double &radius) const
{
    return threePointCircle(centre, radius);
}

bool GraphicsCirItem::crossCentre(QPointF &centre) const
{
    double radius = 0;
    // The count is tested first, so the circle is not computed while points are still being added.
    return m_points.size() == minimumPoints() && circle(centre, radius);
}

QVariant GraphicsCirItem::updateMeasure()
{
    if (m_points.size() < minimumPoints())
        return false;
    QPointF c;
    double r = 0;
    if (!circle(c, r))
        return noValues();
    // The outline and its length are rebuilt only when the circle has changed. The empty-path test
    // is needed because noValues clears m_path but not the kept values: points that return to the
    // same circle would otherwise stay without an outline.
    if (r != m_keptRadius || c.x() != m_keptCentre.x() || c.y() != m_keptCentre.y() || m_path.isEmpty()) {
        m_path = circlePath(c, r);
        m_keptCentre = c;
        m_keptRadius = r;
        m_keptLength = m_path.length();
    }
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry e;
    e.format = QStringLiteral("GraphicsCir\n");
    entries << e;
    e.format = QStringLiteral("R = %1%2\n");
    e.value = r;
    entries << e;
    e.format = QStringLiteral("D = %1%2\n");
    e.value = 2 * r;
    entries << e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = m_keptLength;
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = 3.141592653589793 * r * r;
    // The flag is set last because the entry is reused; set earlier, it would mark the lengths as
    // areas.
    e.isArea = true;
    entries << e;
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsCirItem.cpp"
