#include "camera/models/ModelClasses.h"

#include <QDebug>
#include <QObject>
#include <cstring>

#include "camera/BaseCamera.h"
#include "camera/UvcCamera.h"
#include "camera/models/B545Tables.h"
#include "camera/models/SeriesTables.h"

namespace models {

namespace {
constexpr int N = BaseCamera::kNoVersionGate;
constexpr int M = kModelGain;

#define REC(...) ControlRecord{__VA_ARGS__}, true
const ModelClass kClasses[] = {
#define MODEL_RANGES(...)
#define MODEL_CLASS(className, productId, record, ranges, ...) \
    {#className, productId, record, RangesOf::ranges, {__VA_ARGS__}},
#include "camera/models/ModelClasses.def"
#undef MODEL_CLASS
#undef MODEL_RANGES
};
#undef REC

#define R(min, max, defaultValue) {min, max, defaultValue, true}
#define NONE {0, 0, 0, false}
const RangesRecord kRanges[] = {
#define MODEL_CLASS(...)
#define MODEL_RANGES(line, ...) {__VA_ARGS__},
#include "camera/models/ModelClasses.def"
#undef MODEL_RANGES
#undef MODEL_CLASS
};
#undef NONE
#undef R

const ModelClass kNoClass = {"", 0, {}, false, RangesOf::None, {}};

const ModelFill kFills[] = {
#define MODEL_FILL(className, gains, gamma, brightMax, brightDefault, gainMax, split, digital, zoom, log) \
    {#className, &k##gains, gamma, brightMax, brightDefault, gainMax, split, digital, ZoomSplit::zoom, log},
#include "camera/models/ModelFills.def"
#undef MODEL_FILL
};

const ModelFill kNoFill = {"", nullptr, KEEP, KEEP, KEEP, KEEP, 0, 0, ZoomSplit::NoSplit, nullptr};
} // namespace

const ModelClass &modelClass(ClassOf model)
{
    return kClasses[static_cast<int>(model)];
}

const ModelClass &modelClass(const QObject &camera)
{
    const char *name = camera.metaObject()->className();
    for (const ModelClass &row : kClasses)
        if (std::strcmp(row.name, name) == 0)
            return row;
    qWarning() << "No model class row for" << name;
    return kNoClass;
}

const ModelFill &modelFill(const QObject &camera)
{
    const char *name = camera.metaObject()->className();
    for (const ModelFill &row : kFills)
        if (std::strcmp(row.name, name) == 0)
            return row;
    return kNoFill;
}

void applyFillValues(CameraInfo &info, const QObject &camera)
{
    const ModelFill &row = modelFill(camera);
    if (row.gains)
        setGainDefaults(info, *row.gains);
    for (auto [field, value] : {std::pair<int *, int>{&info.gamma.defaultValue, row.gamma},
                                {&info.exposure.brightness.max, row.brightnessMax},
                                {&info.exposure.brightness.defaultValue, row.brightnessDefault},
                                {&info.exposure.gain.max, row.gainMax}})
        if (value != KEEP)
            *field = value;
}

void applyGates(const ModelGates &g, const GateMembers &members)
{
    const std::array<int, 18> values = {g.range,     g.longExposure,     g.upgrade,         g.modelSuffix,
                                        g.gammaMode, g.scene,            g.sharpnessEnhancement, g.highPerformance,
                                        g.zoomScale, g.focusRegionV2,    g.segmentedLed,    g.extendedFocus,
                                        g.drcCac,    g.exposureTimeUnit, g.contrastEnhance, g.regionGamma,
                                        g.cacLevel,  g.tof};
    for (size_t i = 0; i < values.size(); ++i)
        *members[i] = values[i];
}

void applyClassControls(CameraInfo &d, const QObject &camera, const SeriesModel &model)
{
    const ModelClass &row = modelClass(camera);
    if (!row.hasControls)
        return;
    ControlRecord r = row.controls;
    for (auto [gain, own] : {std::pair<int *, int>{&r.red, model.wbRed}, {&r.green, model.wbGreen},
                             {&r.blue, model.wbBlue}})
        if (*gain == kModelGain)
            *gain = own;
    applyControlRecord(d, r);
}

void applyClassControls(CameraInfo &d, const QObject &camera)
{
    const ModelClass &row = modelClass(camera);
    if (!row.hasControls)
        return;
    Q_ASSERT(row.controls.red != kModelGain && row.controls.green != kModelGain && row.controls.blue != kModelGain);
    applyControlRecord(d, row.controls);
}

void applyClassGains(CameraInfo &info, const QObject &camera)
{
    const ControlRecord &r = modelClass(camera).controls;
    for (auto [range, value] : {std::pair<ControlRange *, int>{&info.whiteBalance.red, r.red},
                                {&info.whiteBalance.green, r.green},
                                {&info.whiteBalance.blue, r.blue}})
        if (value != kModelGain && value != KEEP)
            range->defaultValue = value;
}

void applyClassImageDefaults(CameraInfo &info, const QObject &camera)
{
    const ControlRecord &r = modelClass(camera).controls;
    for (auto [range, value] : {std::pair<ControlRange *, int>{&info.exposure.brightness, r.brightness},
                                {&info.hue, r.hue},
                                {&info.contrast, r.contrast},
                                {&info.saturation, r.saturation},
                                {&info.sharpness, r.sharpness},
                                {&info.gamma, r.gamma}})
        if (value != KEEP)
            range->defaultValue = value;
}

void applyOwnRanges(CameraInfo &info, const QObject &camera)
{
    const RangesOf line = modelClass(camera).ownRanges;
    if (line != RangesOf::None)
        applyRanges(info, kRanges[static_cast<int>(line)]);
}

void reportClass(CameraInfo &info, const QObject &camera)
{
    const ModelClass &row = modelClass(camera);
    if (row.productId != 0)
        info.pid = row.productId;
    if (row.controls.extras & (NoFocusDrive | FocusDriveUnreported))
        info.focus.value.supported = false;
}

void beginUsbFill(UvcCamera &camera, CameraInfo &info)
{
    camera.getCameraConfig(info);
    camera.getCameraInfoFromDb(info);
    camera.UvcCamera::fillCameraInfo(info);
    reportClass(info, camera);
}

} // namespace models
