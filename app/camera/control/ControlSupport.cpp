#include "camera/control/ControlSupport.h"

namespace {

// One row a control, in the table's order: the record's range of the
// control, or its support flag where the control has no range.
struct SupportRow
{
    CameraControl id;
    const ControlRange *(*range)(const CameraInfo &);
    bool (*flag)(const CameraInfo &);
};

#define RANGE(id, member)                                                                                             \
    {CameraControl::id, [](const CameraInfo &c) -> const ControlRange * { return &c.member; }, nullptr}
#define FLAG(id, expression)                                                                                          \
    {CameraControl::id, nullptr, [](const CameraInfo &c) -> bool { return expression; }}

const SupportRow kSupport[] = {
    FLAG(FocusMode, c.focus.autoSupported || c.focus.manualSupported),
    RANGE(FocusValue, focus.value),
    RANGE(FocusSpeed, focus.speed),
    FLAG(ExposureMode, c.exposure.supported),
    RANGE(ExposureCompensation, exposure.brightness),
    RANGE(ExposureGain, exposure.gain),
    FLAG(ExposureGainUnit, c.exposure.gainUnitSupported),
    RANGE(ExposureTime, exposure.time),
    RANGE(LongExposureTime, exposure.longTime),
    FLAG(WhiteBalanceMode, c.whiteBalance.supported),
    RANGE(WhiteBalanceRed, whiteBalance.red),
    RANGE(WhiteBalanceGreen, whiteBalance.green),
    RANGE(WhiteBalanceBlue, whiteBalance.blue),
    RANGE(WhiteBalanceTemperature, whiteBalance.temperature),
    FLAG(Mirror, c.flipMirrorSupported),
    FLAG(Flip, c.flipMirrorSupported),
    RANGE(Hue, hue),
    RANGE(Saturation, saturation),
    RANGE(Contrast, contrast),
    RANGE(Sharpness, sharpness),
    RANGE(Gamma, gamma),
    RANGE(Drc, drc),
    RANGE(ContrastEnhancement, contrastEnhancement),
    FLAG(Cac, c.cacSupported),
    RANGE(CacLevel, cacLevel),
    FLAG(Defog, c.defogSupported),
    FLAG(Monochrome, c.monochromeSupported),
    FLAG(PowerLineFrequency, c.powerlineFrequencySupported),
    FLAG(Ldci, c.ldciSupported),
    FLAG(SharpnessEnhancement, c.sharpnessEnhancementSupported),
    FLAG(HighPerformance, c.highPerformanceSupported),
    RANGE(Zoom, zoom),
    RANGE(DigitalZoom, dzoom),
    RANGE(ZoomSpeed, zoomSpeed),
    FLAG(SceneMode, c.sceneSupported),
    FLAG(GammaMode, c.gammaModeSupported),
};

#undef RANGE
#undef FLAG

constexpr std::size_t kSupportCount = sizeof(kSupport) / sizeof(kSupport[0]);

} // namespace

ControlSupport controlSupport(const CameraInfo &info, CameraControl id)
{
    ControlSupport support;
    const auto index = static_cast<std::size_t>(id);
    if (index >= kSupportCount || kSupport[index].id != id)
        return support;
    const SupportRow &row = kSupport[index];
    if (row.range) {
        support.hasRange = true;
        support.range = *row.range(info);
        support.supported = support.range.supported;
    } else {
        support.supported = row.flag(info);
    }
    return support;
}

std::map<CameraControl, ControlSupport> supportedControls(const CameraInfo &info)
{
    std::map<CameraControl, ControlSupport> map;
    for (std::size_t i = 0; i < cameraControlCount(); ++i) {
        const CameraControl id = cameraControlRows()[i].id;
        const ControlSupport support = controlSupport(info, id);
        if (support.supported)
            map.emplace(id, support);
    }
    return map;
}

void recordSaturation(CameraInfo &info, int value)
{
    info.monochrome = value == 0;
    if (value != 0)
        info.oldSaturation = value;
}
