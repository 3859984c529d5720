// The two-corner ellipse and the records every ellipse kind hands over.
#include "shapes/GraphicsTwoPointEllipseItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/MeasureArithmetic.h"

#include <algorithm>
#include <cmath>

// Turns two opposite corners into an ellipse outline and its label records. updateMeasure rebuilds
// m_path and derives the sorted diameters; measureEllipse fills the records and passes them to
// setMeasureTexts. The path is replaced before the label is looked at, so an item without a label
// still gets its outline.
QVariant GraphicsTwoPointEllipseItem::measureEllipse(double d1, double d2, double area)
{
    if (!m_label)
        return true;
    QList<MeasureEntry> entries;
    MeasureEntry e;
    e.format = QStringLiteral("GraphicsEllipse\n");
    entries << e;
    e.format = QStringLiteral("D1 = %1%2\n");
    e.value = d1;
    entries << e;
    e.format = QStringLiteral("D2 = %1%2\n");
    e.value = d2;
    entries << e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = MeasureArithmetic::ellipsePerimeter(d1, d2);
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = area;
    e.isArea = true;
    entries << e;
    e.format = QStringLiteral("Eccentricity = %1");
    e.value = MeasureArithmetic::ellipseEccentricity(d1, d2);
    // The reused entry still carries the area flag, which must not reach the eccentricity.
    e.isArea = false;
    entries << e;
    return setMeasureTexts(entries, m_label);
}

QVariant GraphicsTwoPointEllipseItem::updateMeasure()
{
    if (m_points.size() < 2)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    const double w = p1.x() - p0.x();
    const double h = p1.y() - p0.y();
    QPainterPath path;
    // w or h is negative when the second corner lies left of or above the first, hence
    // normalized().
    path.addEllipse(QRectF(p0, QSizeF(w, h)).normalized());
    m_path = path;
    // The real diameters: whole pixels made areas and perimeters up to a
    // tenth short.
    const double d1 = std::max(std::abs(w), std::abs(h));
    // Corners (10, 10) and (4, 30) give w = -6 and h = 20, so d1 = 20 and d2 = 6.
    const double d2 = std::min(std::abs(w), std::abs(h));
    return measureEllipse(d1, d2, MeasureArithmetic::ellipseArea(w, h));
}

#include "moc_GraphicsTwoPointEllipseItem.cpp"
