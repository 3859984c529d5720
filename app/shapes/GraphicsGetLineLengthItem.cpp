// The length probe: its label is the raw pixel length.
#include "shapes/GraphicsGetLineLengthItem.h"

#include "shapes/GraphicsText.h"

QVariant GraphicsGetLineLengthItem::updateMeasure()
{
    if (!m_label)
        return false;
    return m_label->updateText(QString::number(m_line1.length(), 'g', 6) + QStringLiteral("pix"));
}

#include "moc_GraphicsGetLineLengthItem.cpp"
