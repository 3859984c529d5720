// The crop rectangle: its fixed look.
#include "shapes/GraphicsCropRectItem.h"

#include "shapes/GraphicsText.h"

QVariant GraphicsCropRectItem::updateMeasure()
{
    const QVariant result = GraphicsRectItem::updateMeasure();
    // Measuring shows the label again; the crop rectangle never shows it.
    if (m_label)
        m_label->setVisible(false);
    return result;
}

void GraphicsCropRectItem::applyProperties()
{
    setLineColor(QColor(Qt::red));
    setPointColor(QColor(Qt::red));
    setLineWidth(3, true);
    if (m_label)
        m_label->setVisible(false);
}

#include "moc_GraphicsCropRectItem.cpp"
