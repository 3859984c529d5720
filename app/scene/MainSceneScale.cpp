// The scale chain: item scale, calibration ratio, scale ratio, unit and image
// scale factor handed to every shape and overlay; the scale bar's style and
// placement; the cross marker's tick spacing.
#include "scene/MainScene.h"

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "scene/DrawTool.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineF>

#include <algorithm>
#include <cmath>

// Stores the scene's scale values and passes them on to the shapes, regions, scale bar, grid and
// cross marker. Calibration, ratio and unit go through one template that sets the value,
// re-measures line kinds and reports the shape. The item scale can instead be put off: a stamp
// marks the shapes as out of date, and they catch up when drawn or when drawing has been idle for
// a while. Style values live in two maps, one as set and one multiplied by the item scale, and the
// second has to be rebuilt before code reads drawn sizes from it.
QMap<DrawProperty, QVariant> MainScene::scaledCopy(const QMap<DrawProperty, QVariant> &properties) const
{
    QMap<DrawProperty, QVariant> scaled = properties;
    for (int key : m_scaledKeys) {
        const auto it = scaled.find(DrawProperty(key));
        // A key absent from the source stays absent, so readers of the scaled map fall back to
        // their own defaults.
        if (it == scaled.end())
            continue;
        // The floor keeps shrunken strokes and text visible. At an item scale of 0.25 a width of 2
        // gives 0.5 and is raised to 1, while a serial number width of 8 gives 2 and is raised to
        // 3.
        const double minimum = key == int(DrawProperty::SerialNumberWidth) ? 3.0 : 1.0;
        it.value() = std::max(minimum, it.value().toDouble() * m_itemScale);
    }
    return scaled;
}

// Derives the map afresh from the unscaled one, so that repeated scale changes don't multiply up.
// Call it after a change to either the item scale or the unscaled properties.
void MainScene::rebuildScaledProperties()
{
    m_scaledDrawProperties = scaledCopy(m_drawProperties);
}

namespace {

// The line kinds measure only on demand; the others react to a new factor
// themselves.
void remeasureLineKind(GraphicsItemBase *shape)
{
    const int kind = shape->typeId();
    if ((kind == DrawLine || kind == DrawHLine || kind == DrawVLine) && shape->isType(kind))
        shape->remeasure();
}

// QGraphicsItem data key of the mark set by keepCurrentMeasures.
constexpr int kMeasureKeptKey = 0x4b4d; // "KM"

} // namespace

// Marks the shapes present now, so that later calibration and ratio changes pass them by; they
// still follow the unit. A shape added after this call carries no mark and takes new values as
// usual.
void MainScene::keepCurrentMeasures()
{
    for (GraphicsItemBase *shape : qAsConst(m_shapes))
        shape->setData(kMeasureKeptKey, true);
}

bool MainScene::measureKept(const GraphicsItemBase *shape)
{
    // A shape that was never marked returns an invalid QVariant, which reads as false.
    return shape->data(kMeasureKeptKey).toBool();
}

template <typename Apply>
void MainScene::applyToShapesRemeasuring(Apply apply)
{
    // The loop runs over the live list, so a slot called directly by itemUpdate must not add or
    // remove shapes. The signal comes last so that its receivers read the new measures.
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        apply(shape);
        remeasureLineKind(shape);
        emit itemUpdate(shape);
    }
}

void MainScene::setItemScale(double scale)
{
    // Every shape, label and handle changes size: the whole scene is marked
    // for repainting first, so that the scene does not work out the changed
    // area of each of them.
    update();
    // Kept to tell a real change from a repeated call; only a real change may be put off below.
    const double previous = m_itemScale;
    m_itemScale = scale;
    rebuildScaledProperties();
    GraphicsText *tip = currentFinishTip();
    if (tip && tip->isVisible() && m_view) {
        QFont font = tip->font();
        // A point size must be above zero, hence the floor: a scale of 1.5 gives 16, and 0.05
        // gives 0, which becomes 1.
        font.setPointSize(std::max(1, int(scale * 11)));
        tip->setFont(font);
    }
    // Raising the stamp makes the shapes out of date at once without visiting them; giveItemScale
    // then compares each shape's stamp with this one.
    ++m_scaleStamp;
    m_itemScalePending = true;
    if (m_scaleAsDrawn && scale != previous) {
        // Thousands of shapes take tens of milliseconds to scale: the view
        // gives each its scale as it draws it.
        m_lastScaledAsDrawn.start();
        m_scaleCatchUp->start();
    } else {
        // The pending flag has just been set, so this call does run through the list and leaves no
        // shape waiting.
        applyItemScale();
    }
    loosenShapeGroups();
    // A shape still being drawn is reached through its tool, for the current mode and for edge
    // snapping. When the current mode is edge snapping itself, the break ends the loop after the
    // first round, so that its tool is not handled twice.
    for (int mode : {m_fDrawType, int(DrawEdgeSnap)}) {
        if (DrawTool *tool = DrawTool::findTool(this, mode)) {
            if (GraphicsItemBase *inProgress = tool->shapeInProgress())
                inProgress->setItemScale(scale);
        }
        if (mode == DrawEdgeSnap)
            break;
    }
    if (m_localFocusRect) {
        QPen pen = m_localFocusRect->pen();
        // Reads the scaled map, so this has to follow the rebuild at the top.
        pen.setWidthF(m_scaledDrawProperties.value(DrawProperty::DefaultLineWidth).toDouble());
        m_localFocusRect->setPen(pen);
    }
    for (GraphicsCustomRectItem *region : m_regions) {
        if (region)
            region->setItemScale(scale);
    }
    if (m_measureScale)
        m_measureScale->setItemScale(scale);
    if (m_crossMarker) {
        m_crossMarker->updateGeometry();
        updateMarkerScale();
    }
    if (m_gridLine) {
        const QVariant colour = m_scaledDrawProperties.value(DrawProperty::DrawGridlinesColor);
        QPen pen(QBrush(colour.canConvert<QColor>() ? colour.value<QColor>() : QColor()),
                 m_scaledDrawProperties.value(DrawProperty::DrawGridlinesWidth).toInt(),
                 static_cast<Qt::PenStyle>(m_scaledDrawProperties.value(DrawProperty::DrawGridlinesStyle).toInt()));
        m_gridLine->setPen(pen);
    }
}

// Switching this off brings the waiting shapes up to date immediately, since the view can no
// longer be relied on to do it.
void MainScene::setShapesScaledAsDrawn(bool on)
{
    m_scaleAsDrawn = on;
    if (!on)
        applyItemScale();
}

void MainScene::giveItemScale(GraphicsItemBase *shape)
{
    // The stamp makes the call cheap to repeat: a shape drawn several times at one scale is
    // rescaled once, and the final catch-up skips those already done.
    if (shape->scaleStamp() == m_scaleStamp)
        return;
    shape->setItemScale(m_itemScale);
    shape->setScaleStamp(m_scaleStamp);
}

void MainScene::applyItemScale(GraphicsItemBase *shape)
{
    if (!m_itemScalePending)
        return;
    giveItemScale(shape);
    // Restarts the idle clock even when the shape was already up to date, so that catchUpItemScale
    // waits until drawing has paused.
    m_lastScaledAsDrawn.start();
}

void MainScene::applyItemScale()
{
    if (!m_itemScalePending)
        return;
    // Cleared before the loop, so a nested call to either applyItemScale returns at once.
    m_itemScalePending = false;
    m_scaleCatchUp->stop();
    for (GraphicsItemBase *shape : qAsConst(m_shapes))
        giveItemScale(shape);
}

void MainScene::catchUpItemScale()
{
    // A view still drawing shapes at the new scale gives them theirs.
    constexpr qint64 IdleMs = 250;
    if (!m_itemScalePending)
        return;
    if (m_lastScaledAsDrawn.isValid() && m_lastScaledAsDrawn.elapsed() < IdleMs) {
        // Waits for the rest of the idle time: 100 ms after the last drawn shape it starts the
        // timer with 151 ms. The extra millisecond puts the next check past the limit.
        m_scaleCatchUp->start(int(IdleMs - m_lastScaledAsDrawn.elapsed()) + 1);
        return;
    }
    applyItemScale();
}

void MainScene::setMicronsPerPixel(double micronsPerPixel)
{
    // Stored first: the shapes convert their centres with the scene's value
    // as they re-measure.
    m_micronsPerPixel = micronsPerPixel;
    applyToShapesRemeasuring([micronsPerPixel](GraphicsItemBase *shape) {
        if (!measureKept(shape))
            shape->setMicronsPerPixel(micronsPerPixel);
    });
    if (m_measureScale)
        m_measureScale->setMicronsPerPixel(micronsPerPixel);
    updateMarkerScale();
}

// Hands out the stored calibration again, which makes the shapes measure anew without a change of
// value. Marked shapes keep their calibration, though line kinds among them are still re-measured.
void MainScene::remeasureShapes()
{
    const double micronsPerPixel = m_micronsPerPixel;
    applyToShapesRemeasuring([micronsPerPixel](GraphicsItemBase *shape) {
        if (!measureKept(shape))
            shape->setMicronsPerPixel(micronsPerPixel);
    });
}

void MainScene::setScaleRatio(double ratio)
{
    applyToShapesRemeasuring([ratio](GraphicsItemBase *shape) {
        if (!measureKept(shape))
            shape->setScaleRatio(ratio);
    });
    m_scaleRatio = ratio;
    if (m_measureScale)
        m_measureScale->setScaleRatio(ratio);
}

// Unlike calibration and ratio, the unit goes to marked shapes too.
void MainScene::remeasureAll(int unitIndex)
{
    m_unitIndex = unitIndex;
    applyToShapesRemeasuring([unitIndex](GraphicsItemBase *shape) { shape->setUnitIndex(unitIndex); });
    if (m_measureScale)
        m_measureScale->setUnitIndex(unitIndex);
    updateMarkerScale();
    update();
}

// Brings a single shape into line with the scene's calibration, ratio and unit, and skips the
// re-measuring when it already agrees.
void MainScene::adoptScale(GraphicsItemBase *shape)
{
    if (measureKept(shape)) {
        shape->setUnitIndex(m_unitIndex);
        remeasureLineKind(shape);
        return;
    }
    // Both are read before the setters below overwrite them, or the later comparison could not
    // notice a change.
    const double ratio = shape->scaleRatio();
    const int unit = shape->unitIndex();
    shape->setScaleRatio(m_scaleRatio);
    shape->setUnitIndex(m_unitIndex); // the angle kinds keep degrees
    // The unit is compared with what the shape reports after the setter, not with the scene's
    // unit. An angle shape that kept its degrees therefore counts as unchanged.
    if (shape->micronsPerPixel() == m_micronsPerPixel && shape->unitIndex() == unit && ratio == m_scaleRatio)
        return;
    shape->setMicronsPerPixel(m_micronsPerPixel);
    remeasureLineKind(shape);
}

void MainScene::applyImageScaleFactor()
{
    const double f = m_imageScaleFactor;
    for (GraphicsItemBase *shape : qAsConst(m_shapes))
        shape->setImageScaleFactor(f);
    // Region slots can be null, so each one is tested.
    for (GraphicsCustomRectItem *region : m_regions) {
        if (region)
            region->setImageScaleFactor(f);
    }
    if (m_measureScale)
        m_measureScale->setImageScaleFactor(f);
    revalidateRegions();
    updateOverlayScale();
    m_focusX = (m_focusX - m_focusRegionRect.left()) * f;
    m_focusY = (m_focusY - m_focusRegionRect.top()) * f;
    updateLocalFocusRect();
}

void MainScene::updateOverlayScale()
{
    const double a = m_imageScaleFactor;
    const double b = m_lastOverlayScale;
    // A relative comparison that ignores rounding noise: 1 against 1.0000000000001 differs by
    // about 1e-13, which times 1e12 is 0.1 and below 1, so nothing is done. If either value is 0,
    // only an exact match returns here.
    if (std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)))
        return;
    m_lastOverlayScale = a;
    if (m_gridLine)
        m_gridLine->scaleLinePositions(a);
    if (m_crossMarker) {
        m_crossMarker->updateGeometry();
        updateMarkerScale();
    }
}

void MainScene::updateMarkerScale()
{
    UnitConverter *units = UnitConverter::instance();
    QStringList texts;
    // The texts are not shown from here; an empty list only tells the code below that there is no
    // usable calibration.
    if (m_calibration.pixel > 1.0)
        units->formatScaleNumber(texts, m_calibration, 300.0, width() - 300.0);
    double spacing = width() * 0.25;
    // A calibration read from an image may carry a pixel length but a length
    // of 0; its unit then has no pixel size and the quarter width stays.
    if (!texts.isEmpty() && m_unitIndex != UnitConverter::Pixel && m_calibration.length > 0) {
        // The calibrated length is turned into pixels and divided back to the pixels of one unit.
        // If a length of 10 comes out as 500 pixels, the ticks stand 50 pixels apart.
        const double pixels = units->toPixels(m_calibration.length, units->unitId(m_calibration.unit), 1.0,
                                              m_micronsPerPixel, m_scaleRatio);
        const double perUnit = pixels / m_calibration.length;
        // A zero, infinite or undefined result leaves the quarter width in place, so the spacing
        // stays usable.
        if (std::isfinite(perUnit) && perUnit > 0)
            spacing = perUnit;
    }
    const bool showScale = m_drawProperties.value(DrawProperty::DrawAuxiliaryMarkerShowScale, false).toBool();
    const bool showValue = m_drawProperties.value(DrawProperty::DrawAuxiliaryMarkerShowScaleValue, false).toBool();
    if (!m_crossMarker)
        return;
    double value = spacing;
    if (m_unitIndex != UnitConverter::Pixel)
        value = units->fromPixels(spacing, m_unitIndex, 1.0, m_micronsPerPixel, false, m_scaleRatio);
    // Written as a negation so that NaN is caught as well as zero and negative values; the tick is
    // then labelled with its pixel spacing.
    if (!(value > 0) || texts.isEmpty())
        value = spacing;
    int precision = m_drawProperties.value(DrawProperty::MeasureScaleDecimalPrecision, 2).toInt();
    // An existing scale bar decides the number of decimals, so that marker and bar agree; the
    // stored property serves only without one.
    if (m_measureScale)
        precision = m_measureScale->decimalPrecision();
    m_crossMarker->setScaleFormat(value, precision);
    m_crossMarker->setScale(spacing, showScale, showValue);
    update();
}

// Passes the stored style to the bar. Drawn sizes come from the scaled map and base sizes from the
// unscaled one, so the scaled map must be current beforehand.
void MainScene::rebuildMeasureScale()
{
    GraphicsMeasureScaleItem *bar = m_measureScale;
    if (!bar)
        return;
    const QVariant colour = m_drawProperties.value(DrawProperty::MeasureScaleColor);
    bar->setLineColor(colour);
    bar->setTextColor(colour);
    bar->setTextSize(m_scaledDrawProperties.value(DrawProperty::MeasureScaleTextSize));
    // A width missing from the settings reads as 0 and is raised to 1 here.
    bar->setLineWidth(std::max(1.0, m_scaledDrawProperties.value(DrawProperty::MeasureScaleLineWidth).toDouble()), false);
    bar->setBaseTextSize(m_drawProperties.value(DrawProperty::MeasureScaleTextSize).toDouble());
    bar->setScaleTextVisible(m_drawProperties.value(DrawProperty::MeasureScaleShowMagnification, true).toBool());
    bar->setBaseLineWidth(m_drawProperties.value(DrawProperty::MeasureScaleLineWidth).toDouble());
    bar->setShapeVisible(m_drawProperties.value(DrawProperty::MeasureScaleShow).toBool(), true);
    bar->setNotNosepiece(m_drawProperties.value(DrawProperty::MeasureScaleIsNotNosepiece).toBool());
    bar->setFontFamily(m_drawProperties.value(DrawProperty::MeasureScaleFontFamily).toString());
    bar->setDecimalPrecision(m_drawProperties.value(DrawProperty::MeasureScaleDecimalPrecision, 2).toInt());
    bar->updateGeometry();
    fitScaleBarLength();
    bar->setItemScale(m_itemScale);
}

void MainScene::scaleBarFromSettings(int kind)
{
    if (kind == 38) {
        if (m_gridLine)
            m_gridLine->rebuild();
    } else if (kind == DrawMeasureScale && m_measureScale) {
        GraphicsMeasureScaleItem *bar = m_measureScale;
        const QMap<int, QVariant> all = SettingIni::instance()->getDrawProperties();
        // Cleared first, so that keys no longer in the settings do not linger. The scaled map is
        // rebuilt right after, before the bar reads its sizes.
        m_drawProperties.clear();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            m_drawProperties.insert(DrawProperty(it.key()), it.value());
        rebuildScaledProperties();
        const QVariant colour = m_drawProperties.value(DrawProperty::MeasureScaleColor);
        bar->setLineColor(colour);
        bar->setTextColor(colour);
        bar->setLineWidth(m_scaledDrawProperties.value(DrawProperty::MeasureScaleLineWidth), false);
        bar->setTextSize(m_scaledDrawProperties.value(DrawProperty::MeasureScaleTextSize));
        bar->setFontFamily(m_drawProperties.value(DrawProperty::MeasureScaleFontFamily).toString());
        bar->setDecimalPrecision(m_drawProperties.value(DrawProperty::MeasureScaleDecimalPrecision, 2).toInt());
        QPointF reset;
        const bool hasReset = UnitConverter::readResetScalePosition(reset);
        const QRectF rect = sceneRect();
        if (bar->pointCount() < 2) {
            const QPointF at = hasReset ? UnitConverter::calibrateTextPosition(rect, reset)
                                        : QPointF(100, rect.center().y());
            bar->setPos(at);
        } else {
            // The length is taken before either end moves. Ends at (10, 50) and (40, 90) are 50
            // apart, so the bar is laid level from its new first point to one 50 to the right.
            const double length = QLineF(bar->scenePointAt(0), bar->scenePointAt(1)).length();
            const QPointF first = hasReset ? UnitConverter::anchoredPosition(rect, reset, length)
                                           : QPointF(0, rect.center().y());
            bar->setPointScenePos(0, first);
            bar->setPointScenePos(1, first + QPointF(length, 0));
            bar->updateGeometry();
        }
    }
    storeShapeSettings();
}

void MainScene::unitLabel(double length)
{
    // Six significant digits without trailing zeros: 0.50 becomes "0.5", and 1234567 becomes
    // "1.23457e+06", followed by the unit name. The new text is stored before the bar is fitted.
    m_drawProperties.insert(DrawProperty::MeasureScaleLength, QString::number(length, 'g', 6) + unitName());
    fitScaleBarLength();
}

void MainScene::setMeasureScaleStyle(const QMap<DrawProperty, QVariant> &properties)
{
    // Replaces only the unscaled map; the bar takes the style when rebuildMeasureScale runs, and
    // the scaled sizes change with rebuildScaledProperties.
    m_drawProperties = properties;
}

CalibrateData MainScene::measureScaleInfo() const
{
    // Works on a copy, so the scene's calibration stays untouched. Without a bar or its label the
    // style fields keep the calibration's own values; with them, widths and text sizes lose their
    // fraction, 1.8 becoming 1.
    CalibrateData info = m_calibration;
    if (m_measureScale && m_measureScale->label()) {
        info.scaleColor = m_measureScale->linePen().color();
        info.scaleLineWidth = int(m_measureScale->lineWidth());
        info.scaleTextSize = int(m_measureScale->textSize());
        info.scaleCurrentLength = m_measureScale->label()->toPlainText();
        info.scaleFontFamily = m_measureScale->label()->font().family();
        info.scaleDecimalPrecision = m_measureScale->decimalPrecision();
    }
    return info;
}
