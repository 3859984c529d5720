// The circle calibration: outline and radius only, no label lines.
#include "shapes/GraphicsCCaliItem.h"

QVariant GraphicsCCaliItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    QPointF c;
    double r = 0;
    if (!threePointCircle(c, r)) {
        // Collinear points give no circle and no diameter to calibrate with.
        m_radius = 0.0;
        m_path = QPainterPath();
        return false;
    }
    m_radius = r;
    m_path = circlePath(c, r);
    return true;
}

void GraphicsCCaliItem::applyProperties()
{
    applyCalibrationStyle();
}

#include "moc_GraphicsCCaliItem.cpp"
