// Rings about a centre, numbered by their points.
#include "shapes/GraphicsAnyPointConcentricCirItem.h"

#include "shapes/GraphicsPoint.h"

bool GraphicsAnyPointConcentricCirItem::s_finishTipPending = true;

QVariant GraphicsAnyPointConcentricCirItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF c = m_points.at(0)->pos();
    QPainterPath path;
    QList<MeasureEntry> entries;
    entries << kindMarker();
    for (int i = 1; i < m_points.size(); ++i) {
        // A point on the centre makes no ring; its number stays unused.
        const QPointF p = m_points.at(i)->pos();
        if (fuzzyPointEqual(p, c))
            continue;
        const double r = QLineF(c, p).length();
        path.addPath(circlePath(c, r));
        appendNumberedCircle(entries, i, r);
    }
    m_path = path;
    if (!m_label)
        return true;
    entries << centreEntry(c);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsAnyPointConcentricCirItem.cpp"
