// VideoWidget: calibration and scale ratio, unit, scale bar, grid and the
// drawing settings handed to the scene.
#include "view/VideoWidget.h"

#include <QGraphicsItem>

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "measure/MeasureTabState.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "render/GraphicsView.h"
#include "view/ResultTableController.h"

namespace {

// Camera-family widths: the ratio of two values replaces the ratio of two
// widths.
double familyWidthValue(int width, bool &found)
{
    static const QMap<int, double> table = {
        {1280, 844.7205}, {1536, 834.2876}, {1792, 566.474},  {1920, 1252.588},  {1984, 1067.5676},
        {2048, 1058.3348}, {2368, 1181.0},  {2560, 1689.441}, {2688, 849.711},   {3072, 1670.2553},
        {3840, 2505.176}, {3968, 2135.1352}, {5440, 1693.2686},
    };
    // A width missing from the table yields 0.0, so callers must test found before they use the
    // value, above all as a divisor.
    found = table.contains(width);
    return table.value(width);
}

// "1920x1080" -> (1920, 1080); false without a lower-case "x" between two
// decimal integers.
bool parseResolution(const QString &text, int &width, int &height)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false;
    bool okH = false;
    // Both outputs are overwritten even when a number does not parse (toInt then gives 0), while a
    // wrong part count returns earlier and leaves them untouched. Callers must therefore go by the
    // return value.
    width = parts.at(0).toInt(&okW, 10);
    height = parts.at(1).toInt(&okH, 10);
    return okW && okH;
}

} // namespace

// Sets the scene's scale ratio to the current picture width divided by the width the calibration
// was made at. An empty resolutionText means the widget's own image size is used. While
// calibration texts are disabled nothing changes, not even m_calibration.
void VideoWidget::applyCalibrationText(const CalibrateData &calibration, const QString &resolutionText)
{
    if (!m_calibrationTextEnabled)
        return;
    m_calibration = calibration;
    // Read before anything is set, because several branches below fall back to the ratio already
    // in force.
    const double r0 = m_scene->scaleRatio();
    double ratio = 1.0;
    // A calibration without a resolution skips the whole block and resets the ratio to 1.0,
    // whatever the crop and sync flags say.
    if (!calibration.resolution.isEmpty()) {
        int w = m_imageWidth;
        int h = m_imageHeight;
        bool usable = true;
        if (!resolutionText.isEmpty())
            usable = parseResolution(resolutionText, w, h);
        // At a quarter turn the height takes the width's place: 1920x1080 at 90 degrees compares
        // 1080 with the calibrated width.
        if (m_rotation == 90 || m_rotation == 270)
            std::swap(w, h);
        // Text that does not start with a number gives 0 here, which the next check catches before
        // the division.
        const int wc = calibration.resolution.split(QLatin1Char('x')).value(0).toInt();
        if (!usable || w == 0 || h == 0 || wc <= 0) {
            // No usable size: the scene keeps its ratio.
            ratio = r0;
        } else {
            // The cast keeps the division from truncating. A 1920 picture with a 1280 calibration
            // gives 1.5; with the camera family flag set and both widths in the table it becomes
            // 1252.588 / 844.7205, about 1.483.
            ratio = double(w) / wc;
            bool foundW = false;
            bool foundC = false;
            const double tw = familyWidthValue(w, foundW);
            const double tc = familyWidthValue(wc, foundC);
            if (m_cameraFamilyFlag && foundW && foundC)
                ratio = tw / tc;
            // The crop flag is used up by one call: this call keeps the old ratio, the next one
            // computes again. A call that ends in an earlier branch leaves the flag set.
            if (m_roiCropStatus) {
                m_roiCropStatus = false;
                ratio = r0;
            }
            if (m_calibrationSyncFlag)
                ratio = r0;
        }
    }
    m_scene->setScaleRatio(ratio);
}

void VideoWidget::setCalibration(const CalibrateData &calibration, bool ignoreSyncFlag)
{
    m_scene->setMicronsPerPixel(calibration.real);
    // The sync flag would make applyCalibrationText keep the old ratio, so it is lowered for this
    // one call and put back afterwards.
    const bool sync = m_calibrationSyncFlag;
    if (ignoreSyncFlag)
        m_calibrationSyncFlag = false;
    applyCalibrationText(calibration, QString());
    m_calibrationSyncFlag = sync;
    m_scene->applyDisplaySettings(calibration);
}

CalibrateData VideoWidget::calibration() const
{
    return m_scene->measureScaleInfo();
}

void VideoWidget::saveCalibrationState(MeasureTabState &state)
{
    m_savedCalibration = calibration();
    m_savedUnitText = m_scene->unitName();
    // Video mode takes the two display flags from the stored settings, image mode from its own
    // scene. Where no value exists, both treat the scale as hidden and the magnification as shown.
    if (m_videoMode) {
        QVariant shown;
        QVariant magnification;
        SettingIni *store = SettingIni::instance();
        m_scaleShown = store->getDrawProperty(DrawProperty::MeasureScaleShow, shown) ? shown.toBool() : false;
        m_magnificationShown = store->getDrawProperty(DrawProperty::MeasureScaleShowMagnification, magnification)
                                   ? magnification.toBool()
                                   : true;
    } else {
        const QMap<DrawProperty, QVariant> map = m_scene->drawProperties();
        m_scaleShown = map.value(DrawProperty::MeasureScaleShow, false).toBool();
        m_magnificationShown = map.value(DrawProperty::MeasureScaleShowMagnification, true).toBool();
    }
    state.unitIndex = m_savedUnitIndex;
    state.calibration = m_savedCalibration;
    state.unitKey = m_savedUnitText;
    state.scaleShown = m_scaleShown;
    state.magnificationShown = m_magnificationShown;
}

QString VideoWidget::unitText() const
{
    return m_scene->unitName();
}

void VideoWidget::setUnit(int unitIndex)
{
    m_resultTable->setUnitText(UnitConverter::instance()->unitName(unitIndex));
    m_scene->remeasureAll(unitIndex);
}

double VideoWidget::scaleRatio() const
{
    // Without a scene the neutral ratio 1.0 is returned, so callers can multiply by it.
    return m_scene ? m_scene->scaleRatio() : 1.0;
}

void VideoWidget::setScaleRatio(double ratio)
{
    // A ratio set from outside counts for still pictures only; in video mode applyCalibrationText
    // derives it from the resolutions.
    if (m_videoMode)
        return;
    m_scene->setScaleRatio(ratio);
}

void VideoWidget::refreshItems(double micronsPerPixel)
{
    m_scene->setMicronsPerPixel(micronsPerPixel);
}

QMap<DrawProperty, QVariant> VideoWidget::measureScaleProperties() const
{
    // Works on a copy, so writing the calibration's style over it leaves the scene's own
    // properties unchanged.
    QMap<DrawProperty, QVariant> map = m_scene->drawProperties();
    GraphicsMeasureScaleItem::writeCalibrationStyle(m_scene->calibration(), map);
    return map;
}

QList<QPointF> VideoWidget::measureScalePoints() const
{
    if (!m_scene || !m_scene->measureScaleItem())
        return {};
    return m_scene->measureScaleItem()->scenePoints();
}

void VideoWidget::moveMeasureScale(const QList<QPointF> &points)
{
    if (!m_scene || points.size() < 2)
        return;
    GraphicsMeasureScaleItem *bar = m_scene->measureScaleItem();
    if (!bar)
        return;
    const QList<QPointF> current = bar->scenePoints();
    if (current.size() < 2)
        return;
    // Only the first points decide the shift, so the bar keeps its length and direction. From (10,
    // 20) to (15, 18) it moves by (5, -2), wherever the second target point lies.
    bar->moveBy(points.first().x() - current.first().x(), points.first().y() - current.first().y());
}

void VideoWidget::setMeasureScaleStyle(const QMap<DrawProperty, QVariant> &map)
{
    m_drawSettings = map;
    m_scene->setMeasureScaleStyle(map);
    m_scene->rebuildMeasureScale();
}

void VideoWidget::setMeasureScaleInfo(bool scaleShown, bool magnificationShown)
{
    // Starts from the scene's full property map because the result replaces m_drawSettings as a
    // whole; a map with just the two flags would drop the other settings.
    QMap<DrawProperty, QVariant> map = m_scene->drawProperties();
    map.insert(DrawProperty::MeasureScaleShow, scaleShown);
    map.insert(DrawProperty::MeasureScaleShowMagnification, magnificationShown);
    m_drawSettings = map;
    m_scene->setMeasureScaleStyle(map);
    m_scene->rebuildMeasureScale();
}

// Stores the scene's current scale bar style in two places: in the matching saved calibration and
// in the general drawing properties.
void VideoWidget::setMeasureScaleDefaultStyle()
{
    if (!m_scene)
        return;
    const CalibrateData c = m_scene->calibration();
    const QString text = calibrateDisplayText(c);
    SettingIni *store = SettingIni::instance();
    const QList<CalibrateData> stored = store->getCalibrations(c.isNosepiece);
    for (int i = 0; i < stored.size(); ++i) {
        // Calibrations are matched by their display text, within the list that isNosepiece
        // selects. The first match is updated at its position in that list; without a match no
        // calibration is written, but the drawing properties below still are.
        if (calibrateDisplayText(stored.at(i)) == text) {
            store->updateCalibration(c, i);
            break;
        }
    }
    // The stored map is read, changed and written back whole, so properties other than these six
    // keep their values.
    QMap<int, QVariant> draw = store->getDrawProperties();
    draw.insert(int(DrawProperty::MeasureScaleLineWidth), c.scaleLineWidth);
    draw.insert(int(DrawProperty::MeasureScaleColor), c.scaleColor);
    draw.insert(int(DrawProperty::MeasureScaleTextSize), c.scaleTextSize);
    draw.insert(int(DrawProperty::MeasureScaleLength), c.scaleCurrentLength);
    draw.insert(int(DrawProperty::MeasureScaleFontFamily), c.scaleFontFamily);
    draw.insert(int(DrawProperty::MeasureScaleDecimalPrecision), c.scaleDecimalPrecision);
    store->setDrawProperties(draw);
}

void VideoWidget::applyScaleBarSettings()
{
    m_scene->scaleBarFromSettings(DrawMeasureScale);
}

void VideoWidget::setCalibrationMismatch(bool mismatch)
{
    m_scene->setCalibrationTipVisible(mismatch);
}

void VideoWidget::setGridLinesEnabled(bool enabled)
{
    m_scene->setGridLinesEnabled(enabled);
}

void VideoWidget::setGridLinesVisible(bool visible)
{
    m_scene->setGridLinesVisible(visible);
}

void VideoWidget::setGridRowCount(int count)
{
    m_scene->setGridRowCount(count);
}

void VideoWidget::setGridColumnCount(int count)
{
    m_scene->setGridColumnCount(count);
}

void VideoWidget::setDrawSettings(const QMap<DrawProperty, QVariant> &map)
{
    m_drawSettings = map;
    m_scene->applyDrawSettingsToItems(map);
    // A map without the antialiasing key switches antialiasing off rather than leaving it as it
    // was, so callers should pass a complete map.
    m_view->setRenderHint(QPainter::Antialiasing, map.value(DrawProperty::OtherSetAntialiasing, false).toBool());
}

void VideoWidget::applyDrawProperties(const QMap<DrawProperty, QVariant> &map)
{
    // Replaces the remembered settings without merging, as setDrawSettings does, but hands the map
    // to the scene through setDrawProperty instead of applyDrawSettingsToItems.
    m_drawSettings = map;
    m_scene->setDrawProperty(map);
    m_view->setRenderHint(QPainter::Antialiasing, map.value(DrawProperty::OtherSetAntialiasing, false).toBool());
}
