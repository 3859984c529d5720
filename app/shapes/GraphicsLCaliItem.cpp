// The calibration line: ticks at both ends, drawn only once the ends differ.
#include "shapes/GraphicsLCaliItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QPainter>

#include <cmath>

// Rebuilds the line and its two end ticks when an end has moved; updateAuxiliaryLines later paints
// the stored line. With fewer than two points, or with coinciding ends, the previous lines stay.
void GraphicsLCaliItem::updateGeometry()
{
    if (m_points.size() < 2)
        return;
    const QPointF a = m_points.at(0)->pos();
    const QPointF b = m_points.at(1)->pos();
    updateMeasure();
    auto same = [](double x, double y) {
        // qFuzzyCompare is relative and fails against zero, so values near zero are compared by
        // absolute difference.
        if (qFuzzyIsNull(x) || qFuzzyIsNull(y))
            return std::abs(x - y) <= 1e-12;
        return qFuzzyCompare(x, y);
    };
    if ((same(a.x(), b.x()) && same(a.y(), b.y())) || (a == m_calibrationLine.p1() && b == m_calibrationLine.p2()))
        return;
    prepareGeometryChange();
    // atan of an infinite slope is fine: a vertical line gets level ticks.
    const double theta = std::atan((b.y() - a.y()) / (b.x() - a.x()));
    // Each tick reaches 100 units to either side, at right angles to the line: from (0,0) to
    // (30,40), s is 80 and c is 60, so the first tick runs from (80,-60) to (-80,60).
    const double s = 100 * std::sin(theta);
    const double c = 100 * std::cos(theta);
    m_line1 = QLineF(a.x() + s, a.y() - c, a.x() - s, a.y() + c);
    m_line2 = m_line1.translated(b - a);
    m_line3 = QLineF(a, b);
    m_calibrationLine = QLineF(a, b);
    update();
}

bool GraphicsLCaliItem::updateAuxiliaryLines(QPainter *painter)
{
    if (painter)
        painter->drawLine(m_calibrationLine);
    return true;
}

void GraphicsLCaliItem::applyProperties()
{
    applyCalibrationStyle();
    if (m_label)
        m_label->hide();
}

#include "moc_GraphicsLCaliItem.cpp"
