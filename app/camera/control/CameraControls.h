// The camera's value controls as data: one row a control, from the panel's
// text and scheme key to the camera's set and get slots, its answering
// signal and the record member that holds its value and range. The enum
// is made from the same rows, so a control is added in one place.
#pragma once

#include <QMetaType>

#include <cstddef>

// X(id, set slot, get slot, answering signal, CameraInfo member, value type,
//   range source, text id, scheme key)
#define CAMERA_CONTROLS(X)                                                                                            \
    X(FocusMode, "onSetFocusMode", "onGetFocusMode", "sendFocusMode", "focus.mode", Mode, None, "id_focus",          \
      "FocusMode")                                                                                                    \
    X(FocusValue, "onSetFocusValue", "onGetFocusValue", "sendFocusValue", "focus.value", Int, Range, "id_focus",     \
      "FocusValue")                                                                                                   \
    X(FocusSpeed, "onSetFocusSpeed", "onGetFocusSpeed", "sendFocusSpeed", "focus.speed", Int, Range, "id_speed",     \
      "FocusSpeed")                                                                                                   \
    X(ExposureMode, "onSetExpMode", "onGetExpMode", "sendExpMode", "exposure.mode", Mode, None, "id_exposure",       \
      "ExposureMode")                                                                                                 \
    X(ExposureCompensation, "onSetExpCompValue", "onGetExpCompValue", "sendExpCompValue", "exposure.brightness",     \
      Int, Range, "id_brightness", "ExposureCompensation")                                                            \
    X(ExposureGain, "onSetExpGainValue", "onGetExpGainValue", "sendExpGainValue", "exposure.gain", Int, Range,       \
      "id_gain", "ExposureGain")                                                                                      \
    X(ExposureGainUnit, "onSetExpGainUnit", "onGetExpGainUnit", "sendExpGainUnit", "exposure.gainUnit", Mode,        \
      Switch, "id_gain", "GainUnit")                                                                                  \
    X(ExposureTime, "onSetExpTime", "onGetExpTime", "sendExpTime", "exposure.time", Int, Range, "id_shutter",        \
      "ExposureTime")                                                                                                 \
    X(LongExposureTime, "onSetLongExpTime", "onGetLongExpTime", "sendLongExpTime", "exposure.longTime", Int, Range,  \
      "id_shutter", "LongExposureTime")                                                                               \
    X(WhiteBalanceMode, "onSetWbMode", "onGetWbMode", "sendWbMode", "whiteBalance.mode", Mode, None, "id_wb",        \
      "WhiteBalanceMode")                                                                                             \
    X(WhiteBalanceRed, "onSetWbRedValue", "onGetWbRedValue", "sendWbRedValue", "whiteBalance.red", Int, Range,       \
      "id_red", "WhiteBalanceRed")                                                                                    \
    X(WhiteBalanceGreen, "onSetWbGreenValue", "onGetWbGreenValue", "sendWbGreenValue", "whiteBalance.green", Int,    \
      Range, "id_green", "WhiteBalanceGreen")                                                                         \
    X(WhiteBalanceBlue, "onSetWbBlueValue", "onGetWbBlueValue", "sendWbBlueValue", "whiteBalance.blue", Int, Range,  \
      "id_blue", "WhiteBalanceBlue")                                                                                  \
    X(WhiteBalanceTemperature, "onSetWBTemperatureValue", "onGetWBTemperatureValue", "sendWBTemperatureValue",       \
      "whiteBalance.temperature", Int, Range, "id_temperature", nullptr)                                              \
    X(Mirror, "onSetMirrorStatus", "onGetMirrorStatus", "sendMirrorStatus", "mirror", Bool, Switch, "id_horizontal", \
      "FlipHor")                                                                                                      \
    X(Flip, "onSetFlipStatus", "onGetFlipStatus", "sendFlipStatus", "flip", Bool, Switch, "id_vertical", "FlipVer")  \
    X(Hue, "onSetHueValue", "onGetHueValue", "sendHueValue", "hue", Int, Range, "id_hue", "Hue")                     \
    X(Saturation, "onSetSaturationValue", "onGetSaturationValue", "sendSaturationValue", "saturation", Int, Range,   \
      "id_sat", "Saturation")                                                                                         \
    X(Contrast, "onSetContrastValue", "onGetContrastValue", "sendContrastValue", "contrast", Int, Range,             \
      "id_contrast", "Contrast")                                                                                      \
    X(Sharpness, "onSetSharpnessValue", "onGetSharpnessValue", "sendSharpnessValue", "sharpness", Int, Range,        \
      "id_sharpness", "Sharpness")                                                                                    \
    X(Gamma, "onSetGammaValue", "onGetGammaValue", "sendGammaValue", "gamma", Int, Range, "id_gamma", "HdrValue")    \
    X(Drc, "onSetDRCValue", "onGetDRCValue", "sendDRCValue", "drc", Int, Range, "id_drc", "DRC")                     \
    X(ContrastEnhancement, "onSetContrastEnhancementValue", "onGetContrastEnhancementValue",                         \
      "sendContrastEnhancementValue", "contrastEnhancement", Int, Range, "id_contrast_enhancement",                   \
      "ContrastEnhancement")                                                                                          \
    X(Cac, "onSetCACStatus", "onGetCACStatus", "sendCACStatus", "cac", Bool, Switch, "id_cac", "CAC")                \
    X(CacLevel, "onSetCACLevel", "onGetCACLevel", "sendCACLevel", "cacLevel", Int, Range, "id_cac", "CACLevel")      \
    X(Defog, "onSetDefogStatus", "onGetDefogStatus", "sendDefogStatus", "defog", Bool, Switch, "id_defog", "Defog")  \
    X(Monochrome, "onSetMonoChromeStatus", "onGetMonoChromeStatus", "sendMonoChromeStatus", "monochrome", Bool,      \
      Switch, "id_monochrome", "Monochrome")                                                                          \
    X(PowerLineFrequency, "onSetFilckStatus", "onGetFlickStatus", "sendFlickStatus", "powerlineFrequency", Bool,     \
      Switch, "id_power_line_frequency", "PowerlineFrequency")                                                        \
    X(Ldci, "onSetLDCIStatus", "onGetLDCIStatus", "sendLDCIStatus", "ldci", Bool, Switch, "id_ldci", "LDCI")         \
    X(SharpnessEnhancement, "onSetSharpnessEnhancementStatus", "onGetSharpnessEnhancementStatus",                    \
      "sendSharpnessEnhancementStatus", "sharpnessEnhancement", Bool, Switch, "id_sharpness_enhancement",             \
      "SharpnessEnhancement")                                                                                         \
    X(HighPerformance, "onSetHighPerformanceMode", "onGetHighPerformanceMode", "sendHighPerformanceMode",            \
      "highPerformance", Bool, Switch, "id_high_frame_rate_mode", nullptr)                                            \
    X(Zoom, "onSetZoomValue", "onGetZoomValue", "sendZoomValue", "zoom", Int, Range, "id_zoom", "OZoom")             \
    X(DigitalZoom, "onSetDZoomValue", "onGetDZoomValue", "sendDZoomValue", "dzoom", Int, Range, "id_digital_zoom",   \
      "DZoom")                                                                                                        \
    X(ZoomSpeed, "onSetZoomSpeed", "onGetZoomSpeed", "sendZoomSpeed", "zoomSpeed", Int, Range, "id_speed",           \
      "ZoomSpeed")                                                                                                    \
    X(SceneMode, "onSetSceneMode", "onGetSceneMode", "sendSceneModeValue", "sceneMode", Mode, Switch, nullptr,       \
      "SceneMode")                                                                                                    \
    X(GammaMode, "onSetGammaMode", "onGetGammaMode", "sendGammaMode", "gammaMode", Mode, Switch, "id_gamma_curve",   \
      nullptr)

enum class CameraControl {
#define CAMERA_CONTROL_ID(id, ...) id,
    CAMERA_CONTROLS(CAMERA_CONTROL_ID)
#undef CAMERA_CONTROL_ID
};
Q_DECLARE_METATYPE(CameraControl)

// How the value travels: a plain number, an on/off switch, or one of an
// enumeration's values (the mode setters also take sendValue).
enum class ControlValueType { Int, Bool, Mode };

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
