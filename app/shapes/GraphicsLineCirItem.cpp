// The circle with a centre line.
#include "shapes/GraphicsLineCirItem.h"

#include "shapes/GraphicsPoint.h"

#include <QLineF>

// Measures a circle and, when there are exactly four points, adds a line from its centre to the
// fourth. The line joins m_path even without a label; the label only decides whether text records
// are built.
bool GraphicsLineCirItem::crossCentre(QPointF &centre) const
{
    double radius = 0;
    return threePointCircle(centre, radius);
}

QVariant GraphicsLineCirItem::updateMeasure()
{
    QPointF c;
    double r = 0;
    QVariant early;
    if (!measureThreePointCircle(c, r, early))
        return early;
    const bool withLine = m_points.size() == 4;
    if (withLine) {
        m_path.moveTo(c);
        m_path.lineTo(m_points.at(3)->pos());
    }
    if (!m_label)
        return true;
    // Record order is text order: heading, circle values, line length, centre.
    QList<MeasureEntry> entries;
    MeasureEntry e;
    if (withLine) {
        e.format = QStringLiteral("GraphicsLCir\n");
        entries << e;
    }
    appendCircleRecords(entries, r);
    if (withLine) {
        e.format = QStringLiteral("Len = %1%2\n");
        e.value = QLineF(c, m_points.at(3)->pos()).length();
        entries << e;
    }
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsLineCirItem.cpp"
