#include "camera/models/ModelControls.h"

#include "camera/BaseCamera.h"

namespace models {

namespace {

void applyFocusSetUp(CameraInfo &d, unsigned focus)
{
    FocusInfo &f = d.focus;
    if (focus & FocusDrive) {
        f.value.supported = true;
        f.mode = FocusModeAuto;
        f.value.defaultValue = 1;
    }
    if (focus & FocusOnce)
        f.onceSupported = true;
    if (focus & FocusGrid) {
        FocusGridRegion &g = f.region;
        g.enable = g.check = g.displayRegion = true;
        g.mode = 0;
        g.x.value = 8;
        g.y.value = 7;
        if (focus & FocusGridMode)
            g.modeSelectable = true;
        if (focus & FocusGridCell) {
            g.x.defaultValue = g.x.value;
            g.y.defaultValue = g.y.value;
        }
    }
    if (focus & FocusV2)
        f.regionV2.enable = true;
    if (focus & FocusV2Shown) {
        f.regionVersion = 2;
        f.regionV2.check = f.regionV2.displayRegion = true;
        BaseCamera::defaultFocusRegion(d.captureCapability.resolution, f.regionV2);
    }
}

} // namespace

void applyControlRecord(CameraInfo &d, const ControlRecord &r)
{
    applyFocusSetUp(d, r.focus);
    const auto set = [](ControlRange &range, int value) {
        if (value != KEEP)
            range.defaultValue = value;
    };
    d.exposure.supported = true;
    d.exposure.mode = ExposureModeAuto;
    set(d.exposure.brightness, r.brightness);
    set(d.exposure.time, r.exposureTime);
    set(d.exposure.gain, r.gain);
    if (!(r.extras & NoWhiteBalance)) {
        d.whiteBalance.supported = true;
        d.whiteBalance.mode = WbModeManual;
        set(d.whiteBalance.red, r.red);
        set(d.whiteBalance.green, r.green);
        set(d.whiteBalance.blue, r.blue);
    }
    for (const auto &[range, value] : {std::pair<ControlRange *, int>{&d.hue, r.hue},
                                       {&d.saturation, r.saturation},
                                       {&d.contrast, r.contrast},
                                       {&d.sharpness, r.sharpness},
                                       {&d.gamma, r.gamma}}) {
        range->supported = true;
        set(*range, value);
    }
    d.flipMirrorSupported = true;
    d.powerlineFrequencySupported = true;
    // The record says which extras the class offers: a derived class's
    // record takes away what its base's offered.
    d.zoom.supported = r.extras & Zoom;
    d.dzoom.supported = r.extras & DigitalZoom;
    d.cacSupported = r.extras & Cac;
    d.defogSupported = r.extras & Defog;
    d.drc.supported = r.extras & Drc;
    set(d.drc, r.drc);
    d.cacLevel.supported = r.extras & CacLevel;
    if (r.extras & NoFocusDrive)
        d.focus.value.supported = false;
    if (r.extras & MeteringRegions) {
        d.exposure.region.enable = d.exposure.region.displayRegion = true;
        BaseCamera::defaultExposureRegion(d.exposure.region);
        d.whiteBalance.region.enable = d.whiteBalance.region.displayRegion = true;
        BaseCamera::defaultWhiteBalanceRegion(d.whiteBalance.region);
    }
    d.ldciSupported = r.extras & Ldci;
    d.negativeSupported = r.extras & Negative;
    if (r.extras & BlackBalance) {
        d.blackBalance.supported = true;
        d.blackBalance.region.enable = d.blackBalance.region.displayRegion = true;
        BaseCamera::defaultBlackBalanceRegion(d.blackBalance.region);
    }
}

void setRange(ControlRange &range, int min, int max, int defaultValue)
{
    range.min = min;
    range.max = max;
    range.defaultValue = defaultValue;
    range.step = 1;
}

void applyRanges(CameraInfo &info, const RangesRecord &r)
{
    for (const auto &[range, record] : {std::pair<ControlRange *, const RangeRecord *>{&info.focus.value, &r.focus},
                                        {&info.exposure.brightness, &r.brightness},
                                        {&info.exposure.time, &r.time},
                                        {&info.exposure.gain, &r.gain},
                                        {&info.whiteBalance.temperature, &r.temperature},
                                        {&info.whiteBalance.red, &r.red},
                                        {&info.whiteBalance.green, &r.green},
                                        {&info.whiteBalance.blue, &r.blue},
                                        {&info.hue, &r.hue},
                                        {&info.saturation, &r.saturation},
                                        {&info.contrast, &r.contrast},
                                        {&info.sharpness, &r.sharpness},
                                        {&info.gamma, &r.gamma}}) {
        if (record->set)
            setRange(*range, record->min, record->max,
                     record->defaultValue == KEEP ? range->defaultValue : record->defaultValue);
    }
}

} // namespace models
