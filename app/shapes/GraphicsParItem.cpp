// The parallel line: the parallel through the third point and its distance.
#include "shapes/GraphicsParItem.h"

#include "shapes/GraphicsText.h"

void GraphicsParItem::updateGeometry()
{
    updateParallelGeometry();
}

QVariant GraphicsParItem::updateMeasure()
{
    if (m_points.size() < 3)
        return false;
    QPointF foot;
    // Points 0 and 1 on one spot give no direction: keep the lines as they were.
    if (!footOn(p(0), p(1), p(2), foot))
        return false;
    const QPointF d = p(2) - foot;
    m_line2 = QLineF(p(0) + d, p(1) + d);
    m_line3 = QLineF(m_line1.center(), m_line2.center());
    m_parallelMid = m_line2.center();
    if (!m_label)
        return true;
    MeasureEntry length;
    length.format = QStringLiteral("Len = %1%2\n");
    length.value = m_line1.length();
    MeasureEntry distance;
    distance.format = QStringLiteral("Dis = %1%2");
    distance.value = QLineF(foot, m_parallelMid).length();
    return setMeasureTexts({length, distance}, m_label);
}

bool GraphicsParItem::updateAuxiliaryLines(QPainter *)
{
    if (qFuzzyIsNull(m_parallelMid.x()) && qFuzzyIsNull(m_parallelMid.y()))
        return false;
    updateMeasure();
    return true;
}

void GraphicsParItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintLines(painter);
}

#include "moc_GraphicsParItem.cpp"
