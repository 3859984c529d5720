// Calibration and scale-bar settings: the calibration in force, the grid's
// video scale, the scale bar's title and length, and the bar's position
// written back to the settings in video mode.
#include "scene/MainScene.h"

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsMeasureScaleItem.h"

#include <algorithm>

void MainScene::applyDisplaySettings(const CalibrateData &calibration)
{
    m_calibration = calibration;
    UnitConverter *units = UnitConverter::instance();
    const bool unitChanged = units->calibrationUnit() != calibration.unit;
    units->setCalibrationUnit(calibration.unit);
    // The calibration's unit decides whether lengths convert at all ("pix"
    // keeps pixels); the shapes were measured under the previous one, so
    // their values and result rows are measured again.
    if (unitChanged)
        remeasureShapes();
    m_gridVideoScale = calibration.length == 0 ? 1.0 : calibration.pixel / calibration.length;
    if (m_measureScale) {
        m_measureScale->setScaleText(calibration.magnification.isEmpty() ? calibration.name
                                                                         : calibration.magnification);
        GraphicsMeasureScaleItem::writeCalibrationStyle(calibration, m_drawProperties);
        fitScaleBarLength();
        rebuildMeasureScale();
    }
    updateMarkerScale();
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridSpacUnit, calibration.unit);
    if (m_gridLine) {
        m_gridLine->setVideoScale(m_gridVideoScale);
        m_gridLine->setScaleRatio(m_scaleRatio);
        m_gridLine->rebuild();
        storeShapeSettings();
    }
}

void MainScene::fitScaleBarLength()
{
    if (!m_measureScale)
        return;
    QString text = m_drawProperties.value(DrawProperty::MeasureScaleLength).toString();
    if (text.isEmpty())
        text = QStringLiteral("300pix");
    double length = UnitConverter::instance()->scaleTextToPixels(text, 1.0, m_micronsPerPixel, m_scaleRatio);
    length = std::min(length, std::max(width() - 100, 0.0));
    QPointF p0 = m_measureScale->scenePointAt(0);
    if (p0 == QPointF(-1, -1))
        return;
    if (p0.x() + length > width() && length <= width()) {
        m_measureScale->setPointScenePos(0, QPointF(p0.x() - (p0.x() + length - width()), p0.y()));
        p0 = m_measureScale->scenePointAt(0);
    }
    m_measureScale->setPointScenePos(1, QPointF(p0.x() + length, p0.y()));
    m_measureScale->updateGeometry();
    m_measureScale->update();
}

void MainScene::storeShapeSettings()
{
    if (m_gridLine && m_gridVisible && m_videoMode)
        m_gridLine->updateLines();
    if (m_measureScale && m_videoMode) {
        const QList<QPointF> ends = {m_measureScale->scenePointAt(0), m_measureScale->scenePointAt(1)};
        SettingIni::instance()->setDrawProperty(DrawProperty::MeasureNewScalePos, SettingIni::pointsToJson(ends));
    }
}
