// Crop rectangle: its fixed look.
#include "shapes/GraphicsCropRectItem.h"

#include "shapes/GraphicsText.h"

void GraphicsCropRectItem::applyProperties()
{
    setLineColor(QColor(Qt::red));
    setPointColor(QColor(Qt::red));
    setLineWidth(3, true);
    if (m_label)
        m_label->hide();
}
