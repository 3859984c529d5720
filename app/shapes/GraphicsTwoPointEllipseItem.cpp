// The two-corner ellipse and the records every ellipse kind hands over.
#include "shapes/GraphicsTwoPointEllipseItem.h"

#include "shapes/GraphicsPoint.h"

#include <algorithm>
#include <cmath>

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
    e.value = 4 * (d1 / 2 - d2 / 2) + 2 * 3.141592653589793 * d2 / 2;
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = area;
    e.isArea = true;
    entries << e;
    e.format = QStringLiteral("Eccentricity = %1");
    e.value = d1 > 0 ? std::sqrt(std::max(0.0, 1 - d2 * d2 / (d1 * d1))) : 0.0;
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
    path.addEllipse(QRectF(p0, QSizeF(w, h)).normalized());
    m_path = path;
    // Whole-pixel diameters, as the label has always shown them.
    const double d1 = std::trunc(std::max(std::abs(w), std::abs(h)));
    const double d2 = std::trunc(std::min(std::abs(w), std::abs(h)));
    return measureEllipse(d1, d2, 3.141592653589793 * std::abs(w) * std::abs(h) * 0.25);
}

#include "moc_GraphicsTwoPointEllipseItem.cpp"
