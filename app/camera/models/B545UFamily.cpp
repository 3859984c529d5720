// The B545 USB family: construction, the fill of the camera information
// and the focus slots. The region, scene and contrast-enhancement slots
// shared with the T545 USB models are in B54xUShared.cpp.
#include "camera/models/B545UFamily.h"

#include <QDebug>
#include <QMutexLocker>

#include "camera/models/B545Tables.h"
#include "camera/models/B547UFamily.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/UsbReads.h"

// ---- construction ------------------------------------------------------------------------------

B545UCamera::B545UCamera()
{
    APPLY_MODEL_GATES(B545UCamera);
    applyModelData(models::kB545U);
    models::applyMinResolution(m_minResolution, *this);
    B545UCamera::initModelCapabilities();
}

void B545UCamera::applyModelData(const models::SeriesModel &model)
{
    models::applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
}

void B545UCamera::applyModelDefaults(const models::SeriesModel &model)
{
    models::applyStreamAndGains(m_modelDefaults, model);
}

void B545UCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    applyModelDefaults(models::kB545U);
    models::applyClassControls(d, *this, models::kB545U);
}

// ---- camera information ----------------------------------------------------------------------------

bool B545UCamera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, B545UCamera, Fill);
    if (!m_handle)
        return true;
    const int firmware = info.firmwareVersion;

    m_versionText =
        models::readVersionAndSuffix(m_handle, info, m_modelSuffixVersion, models::SuffixForm::Whole, "B54x suffix=");

    info.focus.regionVersion = firmware < m_focusRegionV2Version ? 1 : 2;
    readFocus(info);
    readCommonControls(info);

    if (firmware >= m_drcCacVersion) {
        models::readRange(m_handle, ktcam_get_drc, info.drc);
        models::applyDrcRange(info, *this);
        info.cacSupported = models::readOnSwitch(m_handle, ktcam_get_cac, info.cac);
    }
    if (firmware >= m_sceneVersion) {
        models::readScenePresets(m_handle, info);
        // The first "s" firmware with presets lacks the previous defaults.
        if (info.modelSuffix == QLatin1String("s") && firmware <= m_sceneVersion)
            info.sceneModeAvailable[DisplayModePreviousDefault] = false;
        applySceneMode(info, DisplayMode(info.sceneMode));
    }
    if (firmware >= m_regionGammaVersion) {
        readMeteringRegions(m_handle, info);
        readGammaMode(m_handle, info);
    }
    if (firmware >= m_contrastEnhanceVersion)
        models::readRange(m_handle, ktcam_get_contrast_enhancement, info.contrastEnhancement);

    if (!m_rangesFromDevice) {
        // Old firmware cannot report its ranges: the model's own.
        models::applyOwnRanges(info, *this);
        models::applyFillValues(info, *this);
    }
    return true;
}

void B545UCamera::readFocus(CameraInfo &info)
{
    FocusInfo &f = info.focus;
    int position = 0;
    f.value.supported = ktcam_get_focus(m_handle, &position) == KTCAM_OK;
    if (!f.value.supported)
        return;
    f.value.value = position;
    f.absolute = true;
    const bool extended = info.firmwareVersion >= m_extendedFocusVersion;
    int deviceMode = -1;
    (extended ? ktcam_get_focus_mode_ex : ktcam_get_focus_mode)(m_handle, &deviceMode);
    f.mode = B547UCamera::fromLibraryFocusMode(deviceMode, f.mode);

    if (f.regionVersion == 1) {
        FocusGridRegion &g = f.region;
        int enable = 0;
        f.onceSupported = f.areaSelectable = g.modeSelectable = extended;
        if (!extended) {
            ktcam_get_focus_region_v1(m_handle, &g.x.value, &g.y.value);
        } else {
            ktcam_get_focus_region_v2(m_handle, &enable, &g.mode, &g.x.value, &g.y.value);
            qDebug() << "B54XU get focus mode ex=" << deviceMode;
            qDebug().nospace() << "B54XU get focus region v2, enable=" << enable << ", mode=" << g.mode
                               << ", x=" << g.x.value << ", y=" << g.y.value;
        }
        g.enable = true;
        g.check = enable == 1 || !f.areaSelectable;
        if (!g.check)
            g.displayRegion = true;
        models::applyGridRanges(g);
    } else {
        f.onceSupported = f.areaSelectable = true;
        CameraControlRegion &r = f.regionV2;
        int enable = 0;
        ktcam_get_focus_region_v3(m_handle, &enable, &r.x, &r.y, &r.width, &r.height);
        qDebug().nospace() << "B54XU get focus region v3, enable=" << enable << ", x=" << r.x << ", y=" << r.y
                           << ", width=" << r.width << ", height=" << r.height;
        r.enable = true;
        r.check = enable == 1 || !f.areaSelectable;
        if (r.displayRegion || !r.check) {
            r.displayRegion = true;
            if (!r.check)
                defaultFocusRegion(info.captureCapability.resolution, r);
        }
    }
}

// ---- focus slots -----------------------------------------------------------------------------------

void B545UCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    if (!models::applyShared(*this, id, value, apply, {b547u::kSetFocusMode, b547u::kSetFocusValue}))
        B54xUCamera::applyControl(id, value, apply);
}

void B545UCamera::onSetFocusOnce() { B547UCamera::sharedSetFocusOnce(*this); }
void B545UCamera::onSetMotorCenter() { B547UCamera::sharedSetMotorCenter(*this); }
void B545UCamera::onSetFocusRegionV2(const CameraControlRegion &region)
{
    B547UCamera::sharedSetFocusRegionV2(*this, region);
}
void B545UCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::FocusMode: {
        if (!m_handle)
            return;
        int deviceMode = -1;
        const bool extended = m_camInfo.firmwareVersion >= m_extendedFocusVersion;
        (extended ? ktcam_get_focus_mode_ex : ktcam_get_focus_mode)(m_handle, &deviceMode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.focus.mode = B547UCamera::fromLibraryFocusMode(deviceMode, m_camInfo.focus.mode);
        }
        emit sendFocusMode(FocusMode(m_camInfo.focus.mode));
        return;
    }
    default:
        break;
    }
    if (!models::queryShared(*this, id, {b547u::kGetFocusValue}))
        B54xUCamera::queryControl(id);
}

void B545UCamera::onGetFocusRegionV2() { B547UCamera::sharedGetFocusRegionV2(*this); }

void B545UCamera::writeGridFocusRegion()
{
    const FocusGridRegion &g = m_camInfo.focus.region;
    if (m_camInfo.firmwareVersion >= m_extendedFocusVersion)
        ktcam_set_focus_region_v2(m_handle, g.check ? 1 : 0, g.mode, g.x.value, g.y.value);
    else
        // The first protocol has no switch: only the cell goes out.
        ktcam_set_focus_region_v1(m_handle, g.x.value, g.y.value);
}

void B545UCamera::onSetFocusRegionStatus(bool enable)
{
    setGridFocusRegionStatus(enable);
}

void B545UCamera::onSetFocusRegion(bool display, int mode, int x, int y)
{
    setGridFocusRegion(display, mode, x, y);
}

void B545UCamera::onGetFocusRegion()
{
    reportGridFocusRegion();
}

void B545UCamera::readGridFocusRegion(int &enable, int &mode, int &x, int &y)
{
    // The first protocol reads no switch: the region counts as on.
    enable = 1;
    if (m_camInfo.firmwareVersion >= m_extendedFocusVersion)
        ktcam_get_focus_region_v2(m_handle, &enable, &mode, &x, &y);
    else
        ktcam_get_focus_region_v1(m_handle, &x, &y);
}

void B545UCamera::onGetFocusState()
{
    if (!m_handle)
        return;
    int state = -1;
    ktcam_get_focus_state(m_handle, &state);
    emit sendFocusState(state == 0);
}

// ---- B548 and B542 -------------------------------------------------------------------------

B548UCamera::B548UCamera()
{
    APPLY_MODEL_GATES(B548UCamera);
    applyModelData(models::kB548U);
    B548UCamera::initModelCapabilities();
}

void B548UCamera::initModelCapabilities()
{
    B545UCamera::initModelCapabilities();
    applyModelDefaults(models::kB548U);
}

B542UCamera::B542UCamera()
{
    APPLY_MODEL_GATES(B542UCamera);
    applyModelData(models::kB542U);
    B542UCamera::initModelCapabilities();
}

void B542UCamera::initModelCapabilities()
{
    B545UCamera::initModelCapabilities();
    applyModelDefaults(models::kB542U);
}

#include "moc_B545UFamily.cpp"
