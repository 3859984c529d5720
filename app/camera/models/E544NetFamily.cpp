// The E5xx network family: model data, defaults and the camera information
// each model reports. The family's slots are in E544NetSlots.cpp.
#include "camera/models/E544NetFamily.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>

using namespace models;

// ---- E544NetCamera -----------------------------------------------------------------

E544NetCamera::E544NetCamera()
{
    APPLY_MODEL_GATES(E544NetCamera);
    applyModelData(e5xx1080(), "e544Net");
    // The qualified name states which version runs here: while a base constructor runs, a virtual
    // call cannot reach a derived class. Each derived constructor therefore calls its own version
    // again, once its own data is in place.
    E544NetCamera::initModelCapabilities();
}

// Runs once for each class level during construction. For an E588 it runs with the E544, then the
// E584, then the E588 data, and each call replaces the row, table and key before it, so the most
// derived class must call it last. The key is read as Latin-1 text.
void E544NetCamera::applyModelData(const E5xxModel &model, const char *modelKey)
{
    m_defaultRowSql = defaultRowStatement(model.row);
    m_resolutionMap = models::buildCapabilityTable(model.netRows);
    m_jsonConfig.setName(QLatin1String(modelKey));
}

void E544NetCamera::applyDefaultStream(const CapabilityRow &row)
{
    models::setDefaultStream(m_modelDefaults, row);
}

// Writes only m_modelDefaults, not the information of a connected camera. The derived versions
// call this first and then put their own default stream over the one set here.
void E544NetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    applyDefaultStream(e5xx1080().netDefault);
    applyClassControls(d, *this);
}

// info.firmwareVersion and info.captureCapability.resolution must be filled before the call. The
// version selects the focus region and LED protocols, and the resolution is used to build a
// default focus region.
void E544NetCamera::getNetCameraInfo(CameraInfo &info)
{
    FocusInfo &f = info.focus;
    // A version equal to the threshold already counts as the newer protocol: with a threshold of
    // 100, version 99 gives region version 1 and version 100 gives 2.
    f.regionVersion = info.firmwareVersion < m_focusRegionV2Version ? 1 : 2;
    info.led.levelMode = info.firmwareVersion >= m_segmentedLedVersion ? 1 : 0;
    info.led.allSegments = true; // onSetAllLed switches and dims every segment

    readImageAbility(info);
    readMotorAbility(info);
    readLedAbility(info);
    sizeE5xxLedParts(info.led);
    updateImageValues(info);
    updateImageBools(info);
    updateFocus(info);
    updateZoom(info);
    if (f.regionVersion == 1) {
        // The reply's "roi" says whether the grid is in use.
        updateRoi(info);
        // The flag is saved in check at once, because applyFamilyFlags sets enable to true, where
        // it means that the region is offered.
        f.region.check = f.region.enable;
    } else {
        updateFocusRegion(info);
        // With no region in use there is no rectangle to show, so one is made to fit the current
        // capture resolution.
        if (!f.regionV2.check)
            defaultFocusRegion(info.captureCapability.resolution, f.regionV2);
        qDebug().nospace() << "E5xx net focus regionV2, " << f.regionV2;
    }
    updateExposure(info);
    updateWhiteBalance(info);
    updateLedInfo(info);
    // Must follow the reads: it overwrites region.enable and derives flags from the saturation,
    // the region's check and the LED values read above.
    applyFamilyFlags(info);
}

// Changes nothing but info, so another fill can call it on its own record. firmwareVersion,
// focus.regionVersion and the values read from the camera must already be in info.
void E544NetCamera::applyFamilyFlags(CameraInfo &info) const
{
    keepLastLedLevel(info.led);
    applyE5xxZoomScale(info, info.firmwareVersion >= m_zoomScaleVersion);

    FocusInfo &f = info.focus;
    APPLY_MODEL_FLAGS(info, E544NetCamera, Family);
    if (f.regionVersion == 1) {
        f.region.enable = true;
        f.region.modeSelectable = true;
        // An unused region is always displayed, and one in use keeps its flag. For example,
        // display false with check false becomes true, while display false with check true stays
        // false.
        f.region.displayRegion = f.region.displayRegion || !f.region.check;
    } else {
        f.regionV2.enable = true;
        f.regionV2.displayRegion = f.regionV2.displayRegion || !f.regionV2.check;
    }
    // Monochrome is not asked of the camera here; it is derived from a saturation of 0, so the
    // saturation must have been read before.
    info.monochrome = info.saturation.value == 0;
    models::setTimeUnit(info.exposure);
    // These are the E544's own lengths. Each derived model replaces them through applyLengths
    // after this fill has returned.
    info.zoomScaleTable = e5xxCalibrationLengths(kE544BaseLength);
}

// Call it after the base's fill, which sets the E544 table and would otherwise overwrite the
// result. baseLength is ignored when the lens variant is allowed and the suffix matches it.
void E544NetCamera::applyLengths(CameraInfo &info, double baseLength, bool lensVariant)
{
    if (lensVariant && isLensL(info.modelSuffix))
        applyLensLZoomScale(info);
    else
        info.zoomScaleTable = e5xxCalibrationLengths(baseLength);
}

// ---- E548UNetCamera ----------------------------------------------------------------

E548UNetCamera::E548UNetCamera()
{
    APPLY_MODEL_GATES(E548UNetCamera);
    applyModelData(e5xx1080(), "e548UNet");
    E548UNetCamera::initModelCapabilities();
}

void E548UNetCamera::initModelCapabilities()
{
    E544NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().netDefault);
}

void E548UNetCamera::getNetCameraInfo(CameraInfo &info)
{
    E544NetCamera::getNetCameraInfo(info);
    // Passing true lets the suffix choose the lens table; every other E548U gets lengths made from
    // kE548BaseLength.
    applyLengths(info, kE548BaseLength, true);
}

// ---- models on E544NetCamera ---------------------------------------------------------

E548NetCamera::E548NetCamera()
{
    APPLY_MODEL_GATES(E548NetCamera);
    applyModelData(e5xx1080(), "e548Net");
    E548NetCamera::initModelCapabilities();
}

void E548NetCamera::initModelCapabilities()
{
    E544NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().netDefault);
}

void E548NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E544NetCamera::getNetCameraInfo(info);
    applyLengths(info, kE548BaseLength, false);
}

E545NetCamera::E545NetCamera()
{
    APPLY_MODEL_GATES(E545NetCamera);
    applyModelData(e5xx2160(), "e545Net");
    E545NetCamera::initModelCapabilities();
}

void E545NetCamera::initModelCapabilities()
{
    E544NetCamera::initModelCapabilities();
    // Replaces the 1080 default that the base has just set, so the order of these two calls
    // matters.
    applyDefaultStream(e5xx2160().netDefault);
}

void E545NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E544NetCamera::getNetCameraInfo(info);
    applyLengths(info, kE545BaseLength, true);
}

E542NetCamera::E542NetCamera()
{
    APPLY_MODEL_GATES(E542NetCamera);
    applyModelData(e5xx3000(), "e542Net");
    E542NetCamera::initModelCapabilities();
}

void E542NetCamera::initModelCapabilities()
{
    E544NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx3000().netDefault);
}

void E542NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E544NetCamera::getNetCameraInfo(info);
    applyLengths(info, kE542BaseLength, false);
}

// ---- the E584 line ---------------------------------------------------------------------

E584NetCamera::E584NetCamera()
{
    APPLY_MODEL_GATES(E584NetCamera);
    applyModelData(e5xx1080(), "e584Net");
    E584NetCamera::initModelCapabilities();
}

void E584NetCamera::initModelCapabilities()
{
    E544NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().netDefault);
}

void E584NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E544NetCamera::getNetCameraInfo(info);
    // Comes after the family's fill, which has already read and flagged the focus, so that this
    // line's own report has the last word.
    models::reportClass(info, *this);
    applyLengths(info, kE544BaseLength, false);
}

void E584NetCamera::onResetBasicSettings()
{
    // The false leaves the focus out of the reset; E544NetCamera passes true.
    e5xxResetBasic(*this, false);
}

E588NetCamera::E588NetCamera()
{
    APPLY_MODEL_GATES(E588NetCamera);
    applyModelData(e5xx1080(), "e588Net");
    E588NetCamera::initModelCapabilities();
}

void E588NetCamera::initModelCapabilities()
{
    E584NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx1080().netDefault);
}

void E588NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E584NetCamera::getNetCameraInfo(info);
    // The third time in one fill that the lengths are set, after the E544's and the E584's; the
    // last one counts. This is the only model on the E584 line that passes true here.
    applyLengths(info, kE548BaseLength, true);
}

E585NetCamera::E585NetCamera()
{
    APPLY_MODEL_GATES(E585NetCamera);
    applyModelData(e5xx2160(), "e585Net");
    E585NetCamera::initModelCapabilities();
}

void E585NetCamera::initModelCapabilities()
{
    E584NetCamera::initModelCapabilities();
    applyDefaultStream(e5xx2160().netDefault);
}

void E585NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E584NetCamera::getNetCameraInfo(info);
    applyLengths(info, kE545BaseLength, false);
}

E582NetCamera::E582NetCamera()
{
    APPLY_MODEL_GATES(E582NetCamera);
    applyModelData(e5xx3000(), "e582Net");
    E582NetCamera::initModelCapabilities();
}

void E582NetCamera::initModelCapabilities()
{
    E584NetCamera::initModelCapabilities();
    // The stream default passes through the E544's and the E584's 1080 row before the 3000 row of
    // this model replaces it.
    applyDefaultStream(e5xx3000().netDefault);
}

void E582NetCamera::getNetCameraInfo(CameraInfo &info)
{
    E584NetCamera::getNetCameraInfo(info);
    applyLengths(info, kE542BaseLength, false);
}

#include "moc_E544NetFamily.cpp"
