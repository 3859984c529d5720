#include "camera/models/ModelControls.h"

#include "camera/BaseCamera.h"

namespace models {

namespace {

// Every field the set-up names is written, on or off, so a derived class's
// row replaces its base's rather than adding to it.
void applyFocusSetUp(CameraInfo &d, unsigned focus)
{
    const FocusInfo fresh;
    FocusInfo &f = d.focus;
    const bool drive = focus & FocusDrive;
    f.value.supported = drive;
    f.mode = drive ? FocusModeAuto : fresh.mode;
    f.value.defaultValue = drive ? 1 : fresh.value.defaultValue;
    f.onceSupported = focus & FocusOnce;

    FocusGridRegion &g = f.region;
    const bool grid = focus & FocusGrid;
    g.enable = g.check = g.displayRegion = grid;
    g.mode = fresh.region.mode;
    g.x.value = grid ? 8 : fresh.region.x.value;
    g.y.value = grid ? 7 : fresh.region.y.value;
    g.modeSelectable = grid && (focus & FocusGridMode);
    const bool cell = grid && (focus & FocusGridCell);
    g.x.defaultValue = cell ? g.x.value : fresh.region.x.defaultValue;
    g.y.defaultValue = cell ? g.y.value : fresh.region.y.defaultValue;

    CameraControlRegion &v2 = f.regionV2;
    v2.enable = focus & FocusV2;
    const bool shown = focus & FocusV2Shown;
    f.regionVersion = shown ? 2 : fresh.regionVersion;
    v2.check = v2.displayRegion = shown;
    if (shown)
        BaseCamera::defaultFocusRegion(d.captureCapability.resolution, v2);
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
    const bool metering = r.extras & MeteringRegions;
    d.exposure.region.enable = d.exposure.region.displayRegion = metering;
    d.whiteBalance.region.enable = d.whiteBalance.region.displayRegion = metering;
    if (metering) {
        BaseCamera::defaultExposureRegion(d.exposure.region);
        BaseCamera::defaultWhiteBalanceRegion(d.whiteBalance.region);
    }
    d.ldciSupported = r.extras & Ldci;
    d.negativeSupported = r.extras & Negative;
    const bool black = r.extras & BlackBalance;
    d.blackBalance.supported = d.blackBalance.region.enable = d.blackBalance.region.displayRegion = black;
    if (black)
        BaseCamera::defaultBlackBalanceRegion(d.blackBalance.region);
}

void setTimeUnit(ExposureInfo &exposure)
{
    exposure.timeUnit = 2;
    exposure.timeConvertRatio = 0.25;
}

void setRange(ControlRange &range, int min, int max, int defaultValue)
{
    range.min = min;
    range.max = max;
    range.defaultValue = defaultValue;
    range.step = 1;
}

namespace {
// The grid forms by mode: the fine grid is 17 by 15 cells, the coarse one
// 5 by 5; the centre cell is half the largest.
struct GridForm
{
    int mode, xMax, yMax;
};
constexpr GridForm kGridForms[] = {{0, 16, 14}, {1, 4, 4}};
} // namespace

void applyGridRanges(FocusGridRegion &grid)
{
    for (const GridForm &form : kGridForms)
        if (form.mode == grid.mode) {
            setRange(grid.x, 0, form.xMax, form.xMax / 2);
            setRange(grid.y, 0, form.yMax, form.yMax / 2);
        }
}

void centreGrid(FocusGridRegion &grid)
{
    for (const GridForm &form : kGridForms)
        if (form.mode == grid.mode) {
            applyGridRanges(grid);
            grid.x.value = grid.x.defaultValue;
            grid.y.value = grid.y.defaultValue;
        }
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
