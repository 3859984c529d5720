// The three-point angle: the vertex angle between the two arms.
#include "shapes/GraphicsThreeAngItem.h"

#include <algorithm>

// The smaller turn between the two lines is taken from 180, so directed angles of 120 and 240 both
// give 60.
double GraphicsThreeAngItem::angle() const
{
    const double a = directedAngle(m_line1, m_line2);
    return 180 - std::min(a, 360 - a);
}

QVariant GraphicsThreeAngItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    // The second arm is rebuilt before the label check, so it stays current on a shape without a
    // label.
    m_line2 = QLineF(p(1), p(2));
    if (!m_label)
        return true;
    MeasureEntry entry;
    entry.format = QStringLiteral("Angle = %1%2");
    entry.value = angle();
    return setMeasureText(entry, m_label);
}

bool GraphicsThreeAngItem::updateAuxiliaryLines(QPainter *)
{
    if (isNull(m_line2))
        return false;
    if (!measureWanted())
        return false;
    updateMeasure();
    keepMeasureInputs();
    return true;
}

#include "moc_GraphicsThreeAngItem.cpp"
