// Shape base: the drawing-settings sequences of the annotation and marker
// kinds, and the extra labels of the kinds that label every segment.
#include "shapes/GraphicsItemBase.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

namespace {

// Works only while the keys of one block are consecutive values of DrawProperty: a key inserted or
// reordered inside a block shifts every setting read after it.
DrawProperty shifted(DrawProperty key, int by)
{
    return static_cast<DrawProperty>(static_cast<int>(key) + by);
}

QVariant valueOf(const QMap<int, QVariant> &map, DrawProperty key)
{
    // A missing key gives an invalid QVariant, which the setters ignore; converted directly it
    // becomes false or 0.
    return map.value(static_cast<int>(key));
}

} // namespace

void GraphicsItemBase::applyMarkerStyle(DrawProperty widthKey)
{
    const DrawProperty styleKey = shifted(widthKey, 1);
    const DrawProperty colourKey = shifted(widthKey, 2);
    setLineColor(valueOf(m_scaledProperties, colourKey));
    setLineWidth(valueOf(m_scaledProperties, widthKey), false);
    setLineStyle(valueOf(m_scaledProperties, styleKey));
    setPointColor(valueOf(m_scaledProperties, colourKey));
    // The pen got the scaled width above; the base width is taken from the unscaled settings.
    m_lineWidth = valueOf(m_properties, widthKey).toDouble();
}

void GraphicsItemBase::applyMarkStyle(DrawProperty showKey, int showKind, bool roundWidth)
{
    // The block: show, colour, width, then the nine text keys.
    const QMap<int, QVariant> &s = m_scaledProperties;
    // Converted before the call, so a missing show key hides the value instead of leaving the flag
    // as it was.
    setShowValue(showKind, valueOf(s, showKey).toBool());
    setLineColor(valueOf(s, shifted(showKey, 1)));
    const QVariant width = valueOf(s, shifted(showKey, 2));
    setLineWidth(roundWidth && width.isValid() ? QVariant(qRound(width.toDouble())) : width, false);
    setTextColor(valueOf(s, shifted(showKey, 3)));
    setTextSize(valueOf(s, shifted(showKey, 4)));
    setTextBold(valueOf(s, shifted(showKey, 5)));
    setTextItalic(valueOf(s, shifted(showKey, 6)));
    setTextUnderline(valueOf(s, shifted(showKey, 7)));
    setTextBackgroundVisible(valueOf(s, shifted(showKey, 8)));
    setTextBackgroundColor(valueOf(s, shifted(showKey, 9)));
    setTextBorderVisible(valueOf(s, shifted(showKey, 10)));
    setTextBorderStyle(valueOf(s, shifted(showKey, 11)));
    m_lineWidth = valueOf(m_properties, shifted(showKey, 2)).toInt();
    m_textSize = valueOf(m_properties, shifted(showKey, 4)).toDouble();
}

GraphicsText *GraphicsItemBase::createExtraLabel(const QColor &textColour)
{
    if (!m_label)
        return nullptr;
    // Made and parked before it joins the shape: set up at the scene's
    // origin, it would report its box there (see the constructor).
    auto *label = new GraphicsText;
    label->setFont(m_label->font());
    label->setTextColor(textColour);
    label->setBackgroundVisible(m_label->backgroundVisible());
    label->setBackgroundColor(m_label->backgroundColor());
    label->setBorderVisible(m_label->borderVisible());
    label->parkOutOfSight(QPointF(-1000, -1000));
    label->setParentItem(this);
    // The shape now owns the label as its child, but entering it in m_extraLabels is left to the
    // caller.
    return label;
}

bool GraphicsItemBase::showMarkText(int showKind, const QString &text)
{
    if (!m_label)
        return false;
    m_formatter->setText(text);
    // A kind without a flag counts as shown here, whereas isValueShown answers false for it.
    m_label->setVisible(m_showValueFlags.value(showKind, true));
    return m_label->updateText(text);
}

QRectF GraphicsItemBase::markBox() const
{
    if (m_points.isEmpty())
        return QRectF();
    const QPointF at = m_points.at(0)->pos();
    // A point at (200, 80) gives the box from (150, 30) to (250, 130), whatever the item scale.
    return QRectF(at.x() - 50, at.y() - 50, 100, 100);
}
