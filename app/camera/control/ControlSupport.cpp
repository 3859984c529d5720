#include "camera/control/ControlSupport.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// One row a control, in the table's order. After the record's member or
// support flag: the camera table's column and how it reads back, the
// settings file's key, the first generation's range request and member
// (its rank there, an offset, and for the image group its rank when the
// values are read back; the image group's set and query use the same
// key), the second generation's ability group, its packed request group,
// and the generic network camera's ability bit.
#define RANGE(id, member, ...)                                                                                        \
    {CameraControl::id, [](CameraInfo &c) -> ControlRange * { return &c.member; }, nullptr, nullptr, nullptr,        \
     __VA_ARGS__}
#define SWITCH(id, member, support, ...)                                                                              \
    {CameraControl::id, nullptr, [](CameraInfo &c) -> bool * { return &c.member; },                                  \
     [](const CameraInfo &c) -> bool { return c.support; }, [](CameraInfo &c) -> bool * { return &c.support; },      \
     __VA_ARGS__}
#define FLAG(id, expression)                                                                                          \
    {CameraControl::id, nullptr, nullptr, [](const CameraInfo &c) -> bool { return expression; }, nullptr}
#define NO_COLUMN nullptr, ColumnRead::Own

const ControlFacts kFacts[] = {
    FLAG(FocusMode, c.focus.autoSupported || c.focus.manualSupported),
    RANGE(FocusValue, focus.value, "focusValue", ColumnRead::Own, nullptr, {"default_image", "focus_value", 6, 25, 1},
          {AbilityGroup::Motor, "focus_value", 1}, {}, {0, 0}),
    RANGE(FocusSpeed, focus.speed, NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "focus_speed", 2}),
    FLAG(ExposureMode, c.exposure.supported),
    RANGE(ExposureCompensation, exposure.brightness, "exposureCompensation", ColumnRead::Own, nullptr,
          {"default_image", "bright", 1, 0, 2}, {AbilityGroup::Image, "compensation", 1}),
    RANGE(ExposureGain, exposure.gain, "exposureGain", ColumnRead::Own, nullptr,
          {"default_img_meexposure", "a_gain", 1}, {AbilityGroup::Image, "a_gain", 2}),
    FLAG(ExposureGainUnit, c.exposure.gainUnitSupported),
    RANGE(ExposureTime, exposure.time, "exposureTime", ColumnRead::Own, nullptr,
          {"default_img_meexposure", "shuttertime", 2}, {AbilityGroup::Image, "shuttertime", 3}),
    RANGE(LongExposureTime, exposure.longTime),
    FLAG(WhiteBalanceMode, c.whiteBalance.supported),
    RANGE(WhiteBalanceRed, whiteBalance.red, "whiteBalanceR", ColumnRead::Own, nullptr, {"default_img_awb", "r", 1},
          {AbilityGroup::Image, "r", 10}),
    RANGE(WhiteBalanceGreen, whiteBalance.green, "whiteBalanceG", ColumnRead::Own, nullptr,
          {"default_img_awb", "gr", 2}, {AbilityGroup::Image, "gr", 11}),
    RANGE(WhiteBalanceBlue, whiteBalance.blue, "whiteBalanceB", ColumnRead::Own, nullptr, {"default_img_awb", "b", 3},
          {AbilityGroup::Image, "b", 12}),
    RANGE(WhiteBalanceTemperature, whiteBalance.temperature, NO_COLUMN, nullptr, {},
          {AbilityGroup::ImageOptional, "color_temperature", 2}, {}, {0, 25}),
    SWITCH(Mirror, mirror, flipMirrorSupported, "mirror", ColumnRead::Switch, "mirror", {}, {},
           {NetGroup::ImageSwitches, "mirror", 1, 1}),
    SWITCH(Flip, flip, flipMirrorSupported, "flip", ColumnRead::Switch, "flip", {}, {},
           {NetGroup::ImageSwitches, "flip", 0, 2}),
    RANGE(Hue, hue, "hueValue", ColumnRead::Whole, "hue", {"default_image", "hue", 2, 0, 5},
          {AbilityGroup::Image, "hue", 6},
          {NetGroup::ImageValues, "hue", 2, 2}, {0, 9}),
    RANGE(Saturation, saturation, "saturationValue", ColumnRead::Whole, "saturation",
          {"default_image", "saturation", 4, 0, 4}, {AbilityGroup::Image, "saturation", 5},
          {NetGroup::ImageValues, "saturation", 1, 1}, {0, 11}),
    RANGE(Contrast, contrast, "contrastValue", ColumnRead::Whole, "contrast", {"default_image", "contrast", 3, 0, 3},
          {AbilityGroup::Image, "contrast", 4}, {NetGroup::ImageValues, "contrast", 0, 0}, {0, 12}),
    RANGE(Sharpness, sharpness, "sharpnessValue", ColumnRead::Plain, "sharpness",
          {"default_image", "sharpness", 5, 0, 6},
          {AbilityGroup::Image, "sharpness", 7}, {NetGroup::ImageValues, "sharpness", 3, 3}, {0, 10}),
    RANGE(Gamma, gamma, "HDRValue", ColumnRead::Own, "gamma", {"default_img_hdr_gamma", "level", 1},
          {AbilityGroup::Image, "gamma", 8}, {NetGroup::ImageValues, "gamma", 4, 4}, {0, 23}),
    RANGE(Drc, drc, NO_COLUMN, "drc", {"default_img_drc", "drc", 1}, {AbilityGroup::Image, "drc", 9},
          {NetGroup::ImageValues, "drc", 5, 5}, {0, 29}),
    RANGE(ContrastEnhancement, contrastEnhancement, NO_COLUMN, nullptr,
          {"default_img_contrast_enhance", "contrast_enhance", 1}, {AbilityGroup::ImageOptional, "contrast_enhance", 1},
          {NetGroup::ImageValues, "contrast_enhance", 6, 6, GroupRead::IfPresent}, {1, 16}),
    SWITCH(Cac, cac, cacSupported, NO_COLUMN, "cac", {}, {}, {NetGroup::ImageSwitches, "cac", 2, 4}),
    // The CAC level is sent on any change: a read-back leaves the device's value unknown.
    RANGE(CacLevel, cacLevel, NO_COLUMN, nullptr, {"default_img_cac_level", "cac_level", 1},
          {AbilityGroup::ImageOptional, "cac_level", 3},
          {NetGroup::ImageValues, "cac_level", 7, 7, GroupRead::IfPresentUnknown}, {1, 21}),
    SWITCH(Defog, defog, defogSupported, "defogMode", ColumnRead::Switch, "defog", {}, {}, {}, {1, 2}),
    SWITCH(Monochrome, monochrome, monochromeSupported, NO_COLUMN, nullptr, {}, {},
           {NetGroup::ImageSwitches, "monochrome", 4, 5}),
    SWITCH(PowerLineFrequency, powerlineFrequency, powerlineFrequencySupported, "frameMode", ColumnRead::Switch,
           "powerlineFrequency", {}, {}, {NetGroup::ImageSwitches, "flick", 3, 3}, {0, 6}),
    // Kept in the record and read back, never sent: a camera may refuse a member it does not know.
    SWITCH(Ldci, ldci, ldciSupported, NO_COLUMN, "ldci", {}, {},
           {NetGroup::ImageSwitches, "ldci", 6, 7, GroupRead::IfPresentUnknown, false}, {0, 31}),
    SWITCH(SharpnessEnhancement, sharpnessEnhancement, sharpnessEnhancementSupported, NO_COLUMN, nullptr, {}, {},
           {NetGroup::ImageSwitches, "enhance", 5, 6, GroupRead::IfPresentUnknown}, {1, 9}),
    FLAG(HighPerformance, c.highPerformanceSupported),
    RANGE(Zoom, zoom, NO_COLUMN, nullptr, {"default_image", "ezoom_value", 7, 0, 7},
          {AbilityGroup::Motor, "ezoom_value", 5}),
    RANGE(DigitalZoom, dzoom, NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "dzoom_value", 6}),
    RANGE(ZoomSpeed, zoomSpeed, NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "ezoom_speed", 7}, {}, {0, 16}),
    FLAG(SceneMode, c.sceneSupported),
    FLAG(GammaMode, c.gammaModeSupported),
};

#undef RANGE
#undef SWITCH
#undef FLAG
#undef NO_COLUMN

constexpr std::size_t kFactsCount = sizeof(kFacts) / sizeof(kFacts[0]);

// Written in the control table's order, so an id is its row's index;
// checked on first use rather than at start-up, whatever asks first.
bool inTableOrder()
{
    static const bool ordered = [] {
        if (kFactsCount != cameraControlCount())
            return false;
        for (std::size_t i = 0; i < kFactsCount; ++i)
            if (kFacts[i].id != cameraControlRows()[i].id)
                return false;
        return true;
    }();
    return ordered;
}

const ControlFacts kNoFacts{CameraControl::FocusMode, nullptr, nullptr, [](const CameraInfo &) { return false; },
                            nullptr};

} // namespace

const ControlFacts *controlFactsRows()
{
    return kFacts;
}

std::size_t controlFactsCount()
{
    return inTableOrder() ? kFactsCount : 0;
}

const ControlFacts &controlFacts(CameraControl id)
{
    const auto index = static_cast<std::size_t>(id);
    return inTableOrder() && index < kFactsCount ? kFacts[index] : kNoFacts;
}

ControlSupport controlSupport(const CameraInfo &info, CameraControl id)
{
    ControlSupport support;
    const ControlFacts &row = controlFacts(id);
    if (row.id != id)
        return support;
    if (row.range) {
        support.hasRange = true;
        support.range = *row.range(const_cast<CameraInfo &>(info));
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

QVariant recordedValue(const CameraInfo &info, const ControlFacts &facts)
{
    CameraInfo &record = const_cast<CameraInfo &>(info); // the accessors only point into it
    if (facts.range)
        return facts.range(record)->value;
    if (facts.status)
        return *facts.status(record);
    return QVariant();
}

namespace {

template <typename Matches, typename Rank>
std::vector<const ControlFacts *> rankedRows(Matches matches, Rank rank)
{
    std::vector<const ControlFacts *> rows;
    for (std::size_t i = 0; i < controlFactsCount(); ++i)
        if (kFacts[i].range && matches(kFacts[i]))
            rows.push_back(&kFacts[i]);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ControlFacts *a, const ControlFacts *b) { return rank(*a) < rank(*b); });
    return rows;
}

} // namespace

std::vector<const ControlFacts *> netRangeRows(const char *command)
{
    return rankedRows(
        [command](const ControlFacts &f) { return f.netRange.command && !std::strcmp(f.netRange.command, command); },
        [](const ControlFacts &f) { return f.netRange.rank; });
}

std::vector<const ControlFacts *> netAbilityRows(AbilityGroup group)
{
    return rankedRows([group](const ControlFacts &f) { return f.netAbility.group == group; },
                      [](const ControlFacts &f) { return f.netAbility.rank; });
}

std::vector<const ControlFacts *> netGroupRows(NetGroup group)
{
    std::vector<const ControlFacts *> rows;
    for (std::size_t i = 0; i < controlFactsCount(); ++i)
        if (kFacts[i].netGroup.group == group)
            rows.push_back(&kFacts[i]);
    std::stable_sort(rows.begin(), rows.end(), [](const ControlFacts *a, const ControlFacts *b) {
        return a->netGroup.position < b->netGroup.position;
    });
    return rows;
}

std::vector<const ControlFacts *> netGroupReadRows(NetGroup group)
{
    std::vector<const ControlFacts *> rows = netGroupRows(group);
    std::stable_sort(rows.begin(), rows.end(), [](const ControlFacts *a, const ControlFacts *b) {
        return a->netGroup.readRank < b->netGroup.readRank;
    });
    return rows;
}

const char *controlGetterName(const ControlFacts &facts)
{
    // Made once, the first time any is asked for.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (std::size_t i = 0; i < cameraControlCount(); ++i) {
            std::string slot = cameraControlRows()[i].getSlot; // "onGet..."
            all.push_back(slot.size() > 2 ? "g" + slot.substr(3) : slot);
        }
        return all;
    }();
    const auto index = static_cast<std::size_t>(facts.id);
    return index < names.size() ? names[index].c_str() : "";
}
