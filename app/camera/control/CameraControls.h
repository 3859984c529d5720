// The camera's value controls as data: one row a control, from the panel's
// text and scheme key to the camera's set and get slots, its answering
// signal, the record member that holds its value and range, and the facts
// the rest of the program keeps of it (its column of the camera table, its
// settings-file key, its network keys). The enum, the rows below and the
// facts of control/ControlSupport.h are all made from the one row, so a
// control is added in one place.
#pragma once

#include <QMetaType>

#include <cstddef>

// X(id, set slot, get slot, answering signal, value type, range source,
//   text id, scheme key, lacking lines, record store, facts...)
// The slots and the signal are BaseCamera's members of those names: its
// header declares them (moc reads them there), and the slots' bodies are
// made from the row, so a control's slots need no code of their own.
// The lacking lines are what a camera without the control logs when it is
// set or read: LACKED(set text, get text), or LACKED_BY_NAME for the usual
// "Current camera does not support to set sharpness!" made from the id.
// The record store names the CameraInfo member that holds the value:
//   RANGE(member)                  a ControlRange (bounds, value, support)
//   SWITCH(member, support flag)   an on/off member beside its support flag
//   FLAG(member, support test)     a mode; supported when the test holds
//   KEPT(id)                       a ControlRange in the record's map of
//                                  controls without a member of their own;
//                                  each transport's fill says whether the
//                                  camera has it, and one without it saves -1
// The facts, in this order and each may be left off from the right
// (control/ControlSupport.h says what they mean): the camera table's
// column, COLUMN(place in the table's layout, name, how it reads back) or
// ADDED_COLUMN(name, how it reads back, value of a row that names none);
// the settings file's key; the first generation's range request
// {request, member, rank, offset, read-back rank}; the second
// generation's ability group {group, member, rank} and packed group
// {group, member, position, read rank, read, sent}; the generic network
// camera's ability bit {word, bit}; the first generation's on/off request
// {request, member, with the stream index}. NO_FACTS and NO_COLUMN leave
// them out.
#define CAMERA_CONTROLS(X)                                                                                             \
    X(FocusMode, onSetFocusMode, onGetFocusMode, sendFocusMode, Mode, None, "id_focus", "FocusMode",                   \
      LACKED("Current camera not support focus", "Current camera not support focus"),                                  \
      FLAG(focus.mode, c.focus.autoSupported || c.focus.manualSupported), NO_FACTS)                                    \
    X(FocusValue, onSetFocusValue, onGetFocusValue, sendFocusValue, Int, Range, "id_focus", "FocusValue",              \
      LACKED("Current camera not support focus", "Current camera not support focus"), RANGE(focus.value),              \
      COLUMN(21, "focusValue", Own), nullptr, {"default_image", "focus_value", 6, 25, 1},                              \
      {AbilityGroup::Motor, "focus_value", 1}, {}, {0, 0})                                                             \
    X(FocusSpeed, onSetFocusSpeed, onGetFocusSpeed, sendFocusSpeed, Int, Range, "id_speed", "FocusSpeed",              \
      LACKED("Current camera not support set focus speed!", "Current camera not support get focus speed!"),            \
      RANGE(focus.speed), NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "focus_speed", 2})                             \
    X(ExposureMode, onSetExpMode, onGetExpMode, sendExpMode, Mode, None, "id_exposure", "ExposureMode",                \
      LACKED_BY_NAME, FLAG(exposure.mode, c.exposure.supported), NO_FACTS)                                             \
    X(ExposureCompensation, onSetExpCompValue, onGetExpCompValue, sendExpCompValue, Int, Range, "id_brightness",       \
      "ExposureCompensation", LACKED_BY_NAME, RANGE(exposure.brightness), COLUMN(7, "exposureCompensation", Own),      \
      nullptr, {"default_image", "bright", 1, 0, 2}, {AbilityGroup::Image, "compensation", 1})                         \
    X(ExposureGain, onSetExpGainValue, onGetExpGainValue, sendExpGainValue, Int, Range, "id_gain", "ExposureGain",     \
      LACKED("Current camera does not support to set exp gain!", "Current camera does not support to get exp gain!"),  \
      RANGE(exposure.gain), COLUMN(6, "exposureGain", Own), nullptr, {"default_img_meexposure", "a_gain", 1},          \
      {AbilityGroup::Image, "a_gain", 2})                                                                              \
    X(ExposureGainUnit, onSetExpGainUnit, onGetExpGainUnit, sendExpGainUnit, SentMode, Switch, "id_gain", "GainUnit",  \
      LACKED("Current camera does not support to set exp gain unit!",                                                  \
             "Current camera does not support to get exp gain unit!"),                                                 \
      FLAG(exposure.gainUnit, c.exposure.gainUnitSupported), NO_FACTS)                                                 \
    X(ExposureTime, onSetExpTime, onGetExpTime, sendExpTime, Int, Range, "id_shutter", "ExposureTime",                 \
      LACKED("Current camera does not support to set exp time!", "Current camera does not support to get exp time!"),  \
      RANGE(exposure.time), COLUMN(8, "exposureTime", Own), nullptr, {"default_img_meexposure", "shuttertime", 2},     \
      {AbilityGroup::Image, "shuttertime", 3})                                                                         \
    X(LongExposureTime, onSetLongExpTime, onGetLongExpTime, sendLongExpTime, Int, Range, "id_shutter",                 \
      "LongExposureTime",                                                                                              \
      LACKED("Current camera does not support to set long exp time!",                                                  \
             "Current camera does not support to get long exp time!"), RANGE(exposure.longTime), NO_FACTS)             \
    X(WhiteBalanceMode, onSetWbMode, onGetWbMode, sendWbMode, Mode, None, "id_wb", "WhiteBalanceMode", LACKED_BY_NAME, \
      FLAG(whiteBalance.mode, c.whiteBalance.supported), NO_FACTS)                                                     \
    X(WhiteBalanceRed, onSetWbRedValue, onGetWbRedValue, sendWbRedValue, Int, Range, "id_red", "WhiteBalanceRed",      \
      LACKED("Current camera does not support to set white balance!",                                                  \
             "Current camera does not support to get white balance!"), RANGE(whiteBalance.red),                        \
      COLUMN(11, "whiteBalanceR", Own), nullptr, {"default_img_awb", "r", 1}, {AbilityGroup::Image, "r", 10})          \
    X(WhiteBalanceGreen, onSetWbGreenValue, onGetWbGreenValue, sendWbGreenValue, Int, Range, "id_green",               \
      "WhiteBalanceGreen",                                                                                             \
      LACKED("Current camera does not support to set white balance!",                                                  \
             "Current camera does not support to get white balance!"), RANGE(whiteBalance.green),                      \
      COLUMN(12, "whiteBalanceG", Own), nullptr, {"default_img_awb", "gr", 2}, {AbilityGroup::Image, "gr", 11})        \
    X(WhiteBalanceBlue, onSetWbBlueValue, onGetWbBlueValue, sendWbBlueValue, Int, Range, "id_blue",                    \
      "WhiteBalanceBlue",                                                                                              \
      LACKED("Current camera does not support to set white balance!",                                                  \
             "Current camera does not support to get white balance!"), RANGE(whiteBalance.blue),                       \
      COLUMN(13, "whiteBalanceB", Own), nullptr, {"default_img_awb", "b", 3}, {AbilityGroup::Image, "b", 12})          \
    X(WhiteBalanceTemperature, onSetWBTemperatureValue, onGetWBTemperatureValue, sendWBTemperatureValue, Int, Range,   \
      "id_temperature", nullptr, LACKED_BY_NAME, RANGE(whiteBalance.temperature), NO_COLUMN, nullptr, {},              \
      {AbilityGroup::ImageOptional, "color_temperature", 2}, {}, {0, 25})                                              \
    X(Mirror, onSetMirrorStatus, onGetMirrorStatus, sendMirrorStatus, Bool, Switch, "id_horizontal", "FlipHor",        \
      LACKED_BY_NAME, SWITCH(mirror, flipMirrorSupported), COLUMN(19, "mirror", Switch), "mirror", {}, {},             \
      {NetGroup::ImageSwitches, "mirror", 1, 1}, {}, {"img_mirror_flip", "mirror"})                                    \
    X(Flip, onSetFlipStatus, onGetFlipStatus, sendFlipStatus, Bool, Switch, "id_vertical", "FlipVer", LACKED_BY_NAME,  \
      SWITCH(flip, flipMirrorSupported), COLUMN(18, "flip", Switch), "flip", {}, {},                                   \
      {NetGroup::ImageSwitches, "flip", 0, 2}, {}, {"img_mirror_flip", "flip"})                                        \
    X(Hue, onSetHueValue, onGetHueValue, sendHueValue, Int, Range, "id_hue", "Hue", LACKED_BY_NAME, RANGE(hue),        \
      COLUMN(14, "hueValue", Whole), "hue", {"default_image", "hue", 2, 0, 5}, {AbilityGroup::Image, "hue", 6},        \
      {NetGroup::ImageValues, "hue", 2, 2}, {0, 9})                                                                    \
    X(Saturation, onSetSaturationValue, onGetSaturationValue, sendSaturationValue, Int, Range, "id_sat", "Saturation", \
      LACKED_BY_NAME, RANGE(saturation), COLUMN(15, "saturationValue", Whole), "saturation",                           \
      {"default_image", "saturation", 4, 0, 4}, {AbilityGroup::Image, "saturation", 5},                                \
      {NetGroup::ImageValues, "saturation", 1, 1}, {0, 11})                                                            \
    X(Contrast, onSetContrastValue, onGetContrastValue, sendContrastValue, Int, Range, "id_contrast", "Contrast",      \
      LACKED_BY_NAME, RANGE(contrast), COLUMN(16, "contrastValue", Whole), "contrast",                                 \
      {"default_image", "contrast", 3, 0, 3}, {AbilityGroup::Image, "contrast", 4},                                    \
      {NetGroup::ImageValues, "contrast", 0, 0}, {0, 12})                                                              \
    X(Sharpness, onSetSharpnessValue, onGetSharpnessValue, sendSharpnessValue, Int, Range, "id_sharpness",             \
      "Sharpness", LACKED_BY_NAME, RANGE(sharpness), COLUMN(17, "sharpnessValue", Plain), "sharpness",                 \
      {"default_image", "sharpness", 5, 0, 6}, {AbilityGroup::Image, "sharpness", 7},                                  \
      {NetGroup::ImageValues, "sharpness", 3, 3}, {0, 10})                                                             \
    X(Gamma, onSetGammaValue, onGetGammaValue, sendGammaValue, Int, Range, "id_gamma", "HdrValue", LACKED_BY_NAME,     \
      RANGE(gamma), COLUMN(22, "HDRValue", Own), "gamma", {"default_img_hdr_gamma", "level", 1},                       \
      {AbilityGroup::Image, "gamma", 8}, {NetGroup::ImageValues, "gamma", 4, 4}, {0, 23})                              \
    X(Drc, onSetDRCValue, onGetDRCValue, sendDRCValue, Int, Range, "id_drc", "DRC", LACKED_BY_NAME, RANGE(drc),        \
      NO_COLUMN, "drc", {"default_img_drc", "drc", 1}, {AbilityGroup::Image, "drc", 9},                                \
      {NetGroup::ImageValues, "drc", 5, 5}, {0, 29})                                                                   \
    X(ContrastEnhancement, onSetContrastEnhancementValue, onGetContrastEnhancementValue, sendContrastEnhancementValue, \
      Int, Range, "id_contrast_enhancement", "ContrastEnhancement",                                                    \
      LACKED("Current camera not support set contrast enhancement value!",                                             \
             "Current camera not support get contrast enhancement value!"), RANGE(contrastEnhancement), NO_COLUMN,     \
      nullptr, {"default_img_contrast_enhance", "contrast_enhance", 1},                                                \
      {AbilityGroup::ImageOptional, "contrast_enhance", 1},                                                            \
      {NetGroup::ImageValues, "contrast_enhance", 6, 6, GroupRead::IfPresent}, {1, 16})                                \
    X(Cac, onSetCACStatus, onGetCACStatus, sendCACStatus, Bool, Switch, "id_cac", "CAC", LACKED_BY_NAME,               \
      SWITCH(cac, cacSupported), NO_COLUMN, "cac", {}, {}, {NetGroup::ImageSwitches, "cac", 2, 4}, {},                 \
      {"img_cac", "cac", true})                                                                                        \
    /* The CAC level is sent on any change: a read-back leaves the device's value unknown. */                          \
    X(CacLevel, onSetCACLevel, onGetCACLevel, sendCACLevel, Int, Range, "id_cac", "CACLevel",                          \
      LACKED("Current camera not support set cac level!", "Current camera not support get cac level!"),                \
      RANGE(cacLevel), NO_COLUMN, nullptr, {"default_img_cac_level", "cac_level", 1},                                  \
      {AbilityGroup::ImageOptional, "cac_level", 3},                                                                   \
      {NetGroup::ImageValues, "cac_level", 7, 7, GroupRead::IfPresentUnknown}, {1, 21})                                \
    X(Defog, onSetDefogStatus, onGetDefogStatus, sendDefogStatus, Bool, Switch, "id_defog", "Defog",                   \
      LACKED("Current camera not support defog", "Current camera not support defog"), SWITCH(defog, defogSupported),   \
      COLUMN(23, "defogMode", Switch), "defog", {}, {}, {}, {1, 2})                                                    \
    X(Monochrome, onSetMonoChromeStatus, onGetMonoChromeStatus, sendMonoChromeStatus, Bool, Switch, "id_monochrome",   \
      "Monochrome", LACKED_BY_NAME, SWITCH(monochrome, monochromeSupported), NO_COLUMN, nullptr, {}, {},               \
      {NetGroup::ImageSwitches, "monochrome", 4, 5})                                                                   \
    X(PowerLineFrequency, onSetFilckStatus, onGetFlickStatus, sendFlickStatus, Bool, Switch,                           \
      "id_power_line_frequency", "PowerlineFrequency",                                                                 \
      LACKED("Current camera does not support to set flicker!", "Current camera does not support to get flicker!"),    \
      SWITCH(powerlineFrequency, powerlineFrequencySupported), COLUMN(24, "frameMode", Switch), "powerlineFrequency",  \
      {}, {}, {NetGroup::ImageSwitches, "flick", 3, 3}, {0, 6}, {"img_flick_hz", "flick"})                             \
    /* Kept in the record and read back, never sent: a camera may refuse a member it does not know. */                 \
    X(Ldci, onSetLDCIStatus, onGetLDCIStatus, sendLDCIStatus, Bool, Switch, "id_ldci", "LDCI", LACKED_BY_NAME,         \
      SWITCH(ldci, ldciSupported), NO_COLUMN, "ldci", {}, {},                                                          \
      {NetGroup::ImageSwitches, "ldci", 6, 7, GroupRead::IfPresentUnknown, false}, {0, 31})                            \
    X(SharpnessEnhancement, onSetSharpnessEnhancementStatus, onGetSharpnessEnhancementStatus,                          \
      sendSharpnessEnhancementStatus, Bool, Switch, "id_sharpness_enhancement", "SharpnessEnhancement",                \
      LACKED("Current camera not support set Sharpness Enhancement Status!",                                           \
             "Current camera not support get Sharpness Enhancement Status!"),                                          \
      SWITCH(sharpnessEnhancement, sharpnessEnhancementSupported), NO_COLUMN, nullptr, {}, {},                         \
      {NetGroup::ImageSwitches, "enhance", 5, 6, GroupRead::IfPresentUnknown}, {1, 9})                                 \
    X(HighPerformance, onSetHighPerformanceMode, onGetHighPerformanceMode, sendHighPerformanceMode, Bool, Switch,      \
      "id_high_frame_rate_mode", nullptr,                                                                              \
      LACKED("Current camera not support set high performance mode!",                                                  \
             "Current camera not support get high performance mode!"),                                                 \
      FLAG(highPerformance, c.highPerformanceSupported), NO_FACTS)                                                     \
    X(Zoom, onSetZoomValue, onGetZoomValue, sendZoomValue, Int, Range, "id_zoom", "OZoom",                             \
      LACKED("Current camera does not support to adjust zoom", "Current camera does not support zoom"), RANGE(zoom),   \
      NO_COLUMN, nullptr, {"default_image", "ezoom_value", 7, 0, 7}, {AbilityGroup::Motor, "ezoom_value", 5})          \
    X(DigitalZoom, onSetDZoomValue, onGetDZoomValue, sendDZoomValue, Int, Range, "id_digital_zoom", "DZoom",           \
      LACKED("Current camera does not support to adjust digit zoom", "Current camera does not support digit zoom"),    \
      RANGE(dzoom), NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "dzoom_value", 6})                                   \
    X(ZoomSpeed, onSetZoomSpeed, onGetZoomSpeed, sendZoomSpeed, Int, Range, "id_speed", "ZoomSpeed",                   \
      LACKED("Current camera not support set zoom speed!", "Current camera not support get zoom speed!"),              \
      RANGE(zoomSpeed), NO_COLUMN, nullptr, {}, {AbilityGroup::Motor, "ezoom_speed", 7}, {}, {0, 16})                  \
    X(SceneMode, onSetSceneMode, onGetSceneMode, sendSceneModeValue, Mode, Switch, nullptr, "SceneMode",               \
      LACKED("Current camera not support set display mode", "Current camera not support to get display mode!"),        \
      FLAG(sceneMode, c.sceneSupported), NO_FACTS)                                                                     \
    X(GammaMode, onSetGammaMode, onGetGammaMode, sendGammaMode, Mode, Switch, "id_gamma_curve", nullptr,               \
      LACKED("Current camera not support set Gamma mode!", "Current camera not support get gamma mode info!"),         \
      FLAG(gammaMode, c.gammaModeSupported), NO_FACTS)

enum class CameraControl {
#define CAMERA_CONTROL_ID(id, ...) id,
    CAMERA_CONTROLS(CAMERA_CONTROL_ID)
#undef CAMERA_CONTROL_ID
};
Q_DECLARE_METATYPE(CameraControl)

// How the value travels: a plain number, an on/off switch, or one of an
// enumeration's values (the mode setters also take sendValue; a SentMode's
// setter takes the mode alone and always sends it).
enum class ControlValueType { Int, Bool, Mode, SentMode = Mode };

// How applyControl takes a mode: sent to the device, or recorded only.
enum class ControlApply { Send, RecordOnly };

// Where the control's bounds come from: the member's ControlRange (minimum,
// maximum, step, default), a support flag beside an on/off member, or none
// (the enumeration's values).
enum class ControlRangeSource { None, Range, Switch };

struct CameraControlRow
{
    CameraControl id;
    const char *name;
    const char *setSlot;
    const char *getSlot;
    const char *sendSignal;
    const char *infoMember;
    ControlValueType type;
    ControlRangeSource range;
    const char *textId;    // null: the panel shows no label of its own
    const char *schemeKey; // null: parameter schemes do not keep it
    const char *lackedSetText; // null: made from the name
    const char *lackedGetText;
};

const CameraControlRow *cameraControlRows();
std::size_t cameraControlCount();
// Null for an id outside the table.
const CameraControlRow *cameraControlRow(CameraControl id);
// By any of the row's slot or signal names; null when no row has it.
const CameraControlRow *cameraControlByMember(const char *member);

class QObject;
// Emits the control's answering signal on camera with value (an int, or a
// bool for a switch); false when the control has none.
bool emitControlAnswer(QObject *camera, CameraControl id, int value);
