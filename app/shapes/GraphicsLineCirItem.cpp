// The circle with a centre line.
#include "shapes/GraphicsLineCirItem.h"

#include "shapes/GraphicsPoint.h"

#include <QLineF>

bool GraphicsLineCirItem::crossCentre(QPointF &centre) const
{
    double radius = 0;
    return threePointCircle(centre, radius);
}

QVariant GraphicsLineCirItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    QPointF c;
    double r = 0;
    if (!threePointCircle(c, r))
        return noValues();
    const bool withLine = m_points.size() == 4;
    m_path = circlePath(c, r);
    if (withLine) {
        m_path.moveTo(c);
        m_path.lineTo(m_points.at(3)->pos());
    }
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry e;
    if (withLine) {
        e.format = QStringLiteral("GraphicsLCir\n");
        entries << e;
    }
    e.format = QStringLiteral("R = %1%2\n");
    e.value = r;
    entries << e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = 6.283185307179586 * r;
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = 3.141592653589793 * r * r;
    e.isArea = true;
    entries << e;
    if (withLine) {
        e = MeasureEntry();
        e.format = QStringLiteral("Len = %1%2\n");
        e.value = QLineF(c, m_points.at(3)->pos()).length();
        entries << e;
    }
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}
