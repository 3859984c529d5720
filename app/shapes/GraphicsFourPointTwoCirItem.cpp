// Two centre-and-radius circles.
#include "shapes/GraphicsFourPointTwoCirItem.h"

#include "shapes/GraphicsPoint.h"

// Builds the outline and label in stages as points arrive: the first circle at two points, the
// line between centres at three, the second circle and centre distance at four. The outline is
// started afresh on each call, so nothing from an earlier position remains.
QVariant GraphicsFourPointTwoCirItem::updateMeasure()
{
    const int n = m_points.size();
    if (n < 2)
        return false;
    const QPointF c1 = m_points.at(0)->pos();
    const double r1 = QLineF(c1, m_points.at(1)->pos()).length();
    m_path = circlePath(c1, r1);
    if (n >= 3) {
        m_path.moveTo(c1);
        m_path.lineTo(m_points.at(2)->pos());
    }
    double r2 = 0;
    if (n >= 4) {
        r2 = QLineF(m_points.at(2)->pos(), m_points.at(3)->pos()).length();
        m_path.addPath(circlePath(m_points.at(2)->pos(), r2));
    }
    // While the second centre is placed the label keeps its text.
    if (!m_label || n == 3)
        return true;
    QList<MeasureEntry> entries = circleEntries(r1, r2, n >= 4, n < 4);
    // Centres at (0,0) and (30,40) give a distance of 50, whatever the radii.
    if (n >= 4)
        entries << distanceEntry(QLineF(c1, m_points.at(2)->pos()).length(), true);
    return setMeasureTexts(entries, m_label);
}

#include "moc_GraphicsFourPointTwoCirItem.cpp"
