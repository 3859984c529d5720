// The perpendicular: foot, distance, dashed guides and bounding box.
#include "shapes/GraphicsVerItem.h"

#include <QPainter>

// Drops a perpendicular from point 2 onto the base m_line1 and reports the lengths of both.
// updateMeasure stores it in m_line2, which the path, the painted guides and the bounding box then
// read; while m_line2 is null there are no guides. m_line1 is only read here, so it must be set
// beforehand.
void GraphicsVerItem::auxiliarySegments(QLineF &guide, QLineF &extension) const
{
    // Half the base vector each way makes the guide as long as the base and centred on point 2:
    // base (0, 0)-(10, 0) and point (4, 5) give (-1, 5)-(9, 5).
    const QPointF h = (m_line1.p2() - m_line1.p1()) / 2;
    guide = QLineF(m_line2.p1() - h, m_line2.p1() + h);
    if (!outsideByX(m_line1, m_line2.p2(), extension))
        extension = QLineF();
}

QPainterPath GraphicsVerItem::buildPath() const
{
    QPainterPath path = GraphicsLineItem::buildPath();
    if (m_showAuxiliaryLine && !isNull(m_line1) && !isNull(m_line2)) {
        QLineF guide;
        QLineF extension;
        auxiliarySegments(guide, extension);
        for (const QLineF &line : {guide, extension}) {
            if (!isNull(line)) {
                path.moveTo(line.p1());
                path.lineTo(line.p2());
            }
        }
    }
    return path;
}

QVariant GraphicsVerItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    QPointF foot;
    if (!footOn(p(0), p(1), p(2), foot))
        return false;
    // The direction matters: p1 is the measured point and p2 the foot, as auxiliarySegments
    // expects.
    m_line2 = QLineF(p(2), foot);
    if (!m_label)
        return true;
    MeasureEntry length;
    length.format = QStringLiteral("Len = %1%2\n");
    length.value = m_line1.length();
    MeasureEntry distance;
    distance.format = QStringLiteral("Dis = %1%2");
    distance.value = m_line2.length();
    return setMeasureTexts({length, distance}, m_label);
}

bool GraphicsVerItem::updateAuxiliaryLines(QPainter *painter)
{
    if (isNull(m_line2))
        return false;
    if (m_showAuxiliaryLine && painter) {
        QLineF guide;
        QLineF extension;
        auxiliarySegments(guide, extension);
        painter->setPen(dashedPen());
        painter->drawLine(guide);
        if (!isNull(extension))
            painter->drawLine(extension);
    }
    updateMeasure();
    return true;
}

QRectF GraphicsVerItem::boundingRect() const
{
    // Not yet laid out: no box at the scene's origin (see GraphicsLineItem).
    if (isNull(m_line1) && isNull(m_line2))
        return noOutlineBox();
    QPolygonF corners;
    corners << m_line1.p1() << m_line1.p2();
    if (!isNull(m_line2)) {
        // The guide reaches half the base length from point 2, so a square of that half-size holds
        // it at any angle. It counts even while the guides are hidden.
        const double half = m_line1.length() / 2;
        corners << m_line2.p1() << m_line2.p2() << m_line2.p1() - QPointF(half, half)
                << m_line2.p1() + QPointF(half, half);
    }
    return corners.boundingRect().adjusted(-10, -10, 10, 10);
}

#include "moc_GraphicsVerItem.cpp"
