// Scale bar: outline, length text, scale text, calibration tip and export.
#include "shapes/GraphicsMeasureScaleItem.h"

#include "calibration/UnitConverter.h"
#include "foundation/CalibrateData.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QFontMetricsF>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

// Draws a horizontal scale bar with its length text below and a scale text above, plus a small
// calibration tip beside them. Calibration settings are written into a property map here, and
// applyProperties reads such properties into members and creates the child text items.
// updateMeasure then builds the bar and texts from the two control points, and
// updateAuxiliaryLines keeps the label centred. The tip follows whichever text is shown, so it is
// refreshed after the texts change. renderTo paints the same bar onto another painter, drawing the
// texts itself.
void GraphicsMeasureScaleItem::writeCalibrationStyle(const CalibrateData &calibration,
                                                     QMap<DrawProperty, QVariant> &properties)
{
    properties.insert(DrawProperty::MeasureScaleLength, calibration.scaleCurrentLength);
    properties.insert(DrawProperty::MeasureScaleLineWidth, calibration.scaleLineWidth);
    properties.insert(DrawProperty::MeasureScaleColor, calibration.scaleColor);
    properties.insert(DrawProperty::MeasureScaleTextSize, calibration.scaleTextSize);
    properties.insert(DrawProperty::MeasureScaleIsNotNosepiece, !calibration.isNosepiece);
    properties.insert(DrawProperty::MeasureScaleFontFamily, calibration.scaleFontFamily);
    properties.insert(DrawProperty::MeasureScaleDecimalPrecision, std::clamp(calibration.scaleDecimalPrecision, 0, 4));
}

void GraphicsMeasureScaleItem::applyProperties()
{
    // Created on first use only, so applying properties again keeps the same items; as children of
    // the bar they are deleted with it.
    if (!m_scaleTextItem)
        m_scaleTextItem = new QGraphicsTextItem(this);
    if (!m_calibrationTipItem) {
        m_calibrationTipItem = new QGraphicsTextItem(QStringLiteral("!"), this);
        m_calibrationTipItem->setDefaultTextColor(QColor(QStringLiteral("#F59E0B")));
        m_calibrationTipItem->setToolTip(
            TranslationManager::instance()->translate(QStringLiteral("id_zoom_focus_calibration_tip")));
        m_calibrationTipItem->setZValue(1.0);
        m_calibrationTipItem->hide();
    }
    // The bar shows no control points, yet they stay in m_points because both ends are read from
    // them.
    for (GraphicsPoint *p : qAsConst(m_points)) {
        p->setMarked(false);
        p->hide();
    }
    setPointHolderShown(false);
    auto value = [this](DrawProperty key) { return m_properties.value(static_cast<int>(key)); };
    const QVariant showText = value(DrawProperty::MeasureScaleShowMagnification);
    // A missing property means visible, whereas a missing width or text size below becomes 0 and
    // missing decimals become 2.
    m_scaleTextItem->setVisible(showText.isValid() ? showText.toBool() : true);
    m_lineWidth = value(DrawProperty::MeasureScaleLineWidth).toInt();
    m_textSize = value(DrawProperty::MeasureScaleTextSize).toDouble();
    m_fontFamily = value(DrawProperty::MeasureScaleFontFamily).toString();
    const QVariant decimals = value(DrawProperty::MeasureScaleDecimalPrecision);
    m_decimalPrecision = std::clamp(decimals.isValid() ? decimals.toInt() : 2, 0, 4);
}

// An invalid value or one that is no colour leaves the bar unchanged. The scale text is not
// touched here; it copies the label's colour in updateMeasure.
void GraphicsMeasureScaleItem::setLineColor(const QVariant &color)
{
    if (!color.isValid() || !color.canConvert<QColor>())
        return;
    const QColor c = color.value<QColor>();
    m_linePen.setColor(c);
    if (m_label)
        m_label->setTextColor(c);
    update();
}

QString GraphicsMeasureScaleItem::valueText(int) const
{
    if (!m_label)
        return QString();
    QString text = m_label->toPlainText();
    // Leaves the bare number: a label of "100um" with the unit "um" gives "100".
    text.remove(UnitConverter::instance()->unitName(m_unitIndex), Qt::CaseSensitive);
    return text;
}

void GraphicsMeasureScaleItem::setScaleLength(int, double length)
{
    if (m_scene)
        m_scene->unitLabel(length);
}

void GraphicsMeasureScaleItem::setItemScale(double s)
{
    setLineWidth(s * m_lineWidth, false);
    setTextSize(s * m_textSize);
    if (m_scaleTextItem) {
        QFont f = m_scaleTextItem->font();
        // A pixel size must be above 0: a factor of 0.05 on a text size of 12 gives 0.6, which int
        // cuts to 0 and max raises to 1.
        f.setPixelSize(std::max(1, int(s * m_textSize)));
        m_scaleTextItem->setFont(f);
        if (m_calibrationTipItem) {
            f.setWeight(75);
            m_calibrationTipItem->setFont(f);
        }
    }
    update();
    updateGeometry();
}

QVariant GraphicsMeasureScaleItem::updateMeasure()
{
    if (m_points.size() < 2 || !m_label)
        return false;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    QPainterPath path;
    // Only p0.y is used, so the bar stays level whatever the second point's height. Points (0, 0)
    // and (200, 30) give (0, 0), (0, 10), (200, 10), (200, 0), a bracket open at the top.
    path.moveTo(p0);
    path.lineTo(p0.x(), p0.y() + 10);
    path.lineTo(p1.x(), p0.y() + 10);
    path.lineTo(p1.x(), p0.y());
    m_path = path;

    const QFontMetricsF metrics(m_label->font());
    const int half = int(metrics.horizontalAdvance(m_scaleText)) / 2;
    const double x = int((p0.x() + p1.x()) / 2) - half;
    const double y = p0.y() - metrics.height() - 20;
    if (m_scaleTextItem && m_scaleTextItem->isVisible()) {
        m_scaleTextItem->setDefaultTextColor(m_label->defaultTextColor());
        m_scaleTextItem->setFont(m_label->font());
        m_scaleTextItem->setPlainText(m_scaleText);
        m_scaleTextItem->setPos(x, y);
    }
    // Comes after the scale text has its new font, content and position, since the tip is placed
    // from them.
    updateCalibrationTip();

    QString text;
    // Takes the horizontal distance alone, matching the level bar: the points (0, 0) and (200, 30)
    // measure 200.
    m_formatter->formatLength(std::abs(p1.x() - p0.x()), text);
    return m_label->updateText(text);
}

bool GraphicsMeasureScaleItem::updateAuxiliaryLines(QPainter *)
{
    if (m_label && m_points.size() >= 2) {
        const QPointF p0 = m_points.at(0)->pos();
        const QPointF p1 = m_points.at(1)->pos();
        const QFontMetricsF metrics(m_label->font());
        const int half = int(metrics.horizontalAdvance(m_label->toPlainText())) / 2;
        const double x = int((p0.x() + p1.x()) / 2) - half;
        // A selected label keeps its place; otherwise its own offset is added to the centred
        // position, so a shift held there survives each new layout.
        if (!m_label->isSelected())
            m_label->setPos(QPointF(x, p0.y() + 10) + m_label->offset());
    }
    updateCalibrationTip();
    return true;
}

void GraphicsMeasureScaleItem::setScaleTextVisible(bool visible)
{
    if (m_scaleTextItem)
        m_scaleTextItem->setVisible(visible);
    updateCalibrationTip();
}

void GraphicsMeasureScaleItem::setCalibrationTipEnabled(bool on)
{
    m_calibrationTip = on;
    updateCalibrationTip();
}

void GraphicsMeasureScaleItem::updateCalibrationTip()
{
    if (!m_calibrationTipItem)
        return;
    const QString tip = TranslationManager::instance()->translate(QStringLiteral("id_zoom_focus_calibration_tip"));
    // Compared on every run, so a tip text that has changed with the translation is picked up
    // without a separate signal.
    if (m_calibrationTipItem->toolTip() != tip)
        m_calibrationTipItem->setToolTip(tip);
    const bool textShown = m_scaleTextItem && m_scaleTextItem->isVisible();
    const bool labelShown = m_label && m_label->isVisible();
    // The tip needs its switch on and at least one text to stand beside; the scale text takes
    // precedence over the label as its anchor.
    const bool visible = m_calibrationTip && (textShown || labelShown);
    m_calibrationTipItem->setVisible(visible);
    if (!visible)
        return;
    // Runs from every paint: only real changes are handed on, so that the
    // tip never schedules a repaint of the bar by itself.
    QFont f = textShown ? m_scaleTextItem->font() : m_label->font();
    f.setWeight(75);
    if (m_calibrationTipItem->font() != f)
        m_calibrationTipItem->setFont(f);
    // The document's width is the item's, exact also while a paint runs
    // (the label's box is its document's size).
    const QPointF at = textShown ? m_scaleTextItem->pos() : m_label->pos();
    const double width = textShown ? m_scaleTextItem->document()->size().width() : m_label->box().width();
    // Sits 6 to the right of the anchor text: a text at x = 40 that is 60 wide puts the tip at x =
    // 106.
    m_calibrationTipItem->setPos(at.x() + width + 6, at.y());
}

void GraphicsMeasureScaleItem::setFontFamily(const QString &family)
{
    m_fontFamily = family;
    // Only the label gets the family directly; a visible scale text takes over the label's font at
    // the next updateMeasure.
    if (m_label)
        m_label->setFontFamily(family);
    updateCalibrationTip();
}

void GraphicsMeasureScaleItem::setDecimalPrecision(int decimals)
{
    m_decimalPrecision = std::clamp(decimals, 0, 4);
    updateGeometry();
}

void GraphicsMeasureScaleItem::renderTo(QPainter *painter)
{
    if (!painter || !painter->isActive())
        return;
    painter->save();
    // Combined with the painter's own transform, so that item coordinates land at the bar's scene
    // position within the target.
    painter->setTransform(sceneTransform(), true);
    painter->setRenderHint(QPainter::Antialiasing, true);
    QVariant mergeValue(-1.0);
    SettingIni::instance()->getSnapProperty(SnapProperty::MergeScale, mergeValue);
    const double e = mergeValue.toDouble();
    const QPen saved = m_linePen;
    // The wider or thinner pen is set on the member because paint reads it from there; the saved
    // pen goes back right after that call.
    if (!isNoMergeScale(e))
        m_linePen.setWidthF(e * m_lineWidth);
    const bool highlight = m_selectedHighlight;
    // Cleared so that a selected bar is rendered without its highlight, and put back at the end.
    m_selectedHighlight = false;
    QStyleOptionGraphicsItem option;
    paint(painter, &option, nullptr);
    m_linePen = saved;
    if (m_points.size() >= 2) {
        const QPointF p0 = m_points.at(0)->pos();
        const double midX = (p0.x() + m_points.at(1)->pos().x()) / 2;
        // paint covers this item only, not its child items, so both texts are drawn by hand. With
        // ends at x = 0 and 200, p0.y = 100 and a text 60 by 15, the left edge is 70 and the top
        // is 65 above or 120 below.
        auto drawText = [&](QFont f, const QString &text, bool above) {
            if (!isNoMergeScale(e))
                f.setPixelSize(std::max(1, int(e * m_textSize)));
            painter->setFont(f);
            if (m_label)
                painter->setPen(m_label->pen());
            const QSizeF size = QFontMetricsF(f).size(Qt::TextSingleLine, text);
            const double top = above ? p0.y() - size.height() - 20 : p0.y() + 20;
            painter->drawText(QRectF(QPointF(midX - size.width() / 2, top), size), Qt::AlignCenter, text);
        };
        if (m_scaleTextItem && m_scaleTextItem->isVisible())
            drawText(m_scaleTextItem->font(), m_scaleTextItem->toPlainText(), true);
        if (m_label && m_label->isVisible())
            drawText(m_label->font(), m_label->toPlainText(), false);
    }
    m_selectedHighlight = highlight;
    painter->restore();
}

void GraphicsMeasureScaleItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // Calls QGraphicsItem directly, which passes over any double click handling in the classes
    // between.
    QGraphicsItem::mouseDoubleClickEvent(event);
}

#include "moc_GraphicsMeasureScaleItem.cpp"
