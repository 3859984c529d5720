// The polygon: closed outline, perimeter and shoelace area.
#include "shapes/GraphicsPolyItem.h"

#include "shapes/GraphicsPoint.h"

#include <cmath>

// Walks the vertices once, building the closed outline and summing perimeter and area together,
// then hands both values to the label.
bool GraphicsPolyItem::s_finishTipPending = true;

QVariant GraphicsPolyItem::updateMeasure()
{
    const int n = m_points.size();
    if (n < 2)
        return false;
    QPainterPath path;
    path.moveTo(m_points.at(0)->pos());
    double perimeter = 0;
    double twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const QPointF a = m_points.at(i)->pos();
        // The modulo joins the last vertex to the first, so the closing edge is drawn and counted;
        // two points count their one edge twice.
        const QPointF b = m_points.at((i + 1) % n)->pos();
        path.lineTo(b);
        perimeter += QLineF(a, b).length();
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    m_path = path;
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = perimeter;
    entries << e;
    e.format = QStringLiteral("Area = %1%2");
    // The sum's sign follows the winding, hence the absolute value: (0,0), (4,0), (4,3) sum to 12,
    // area 6.
    e.value = n >= 3 ? std::abs(twiceArea) / 2 : 0.0;
    e.isArea = true;
    entries << e;
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsPolyItem.cpp"
