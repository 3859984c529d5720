// The camera's standard properties as data: one row a property, from the
// interface's exports that set and read it plainly to the V4L2 controls
// that carry it and the simulated camera's power-on state. The Property
// enum, the exports' bodies, the operations' log names, the V4L2 mapping and
// the simulated camera's properties are all made from the one row, so a
// plain property control is added here and declared in ktcam.h.
#pragma once

// X(property, group, exports, stem, V4L2(...), SIMULATED(...))
//   group      Camera (the camera-control group) or Image (video processing)
//   exports    Range: ktcam_set_<stem>, ktcam_get_<stem> and ktcam_get_<stem>_range,
//              each a manual signed 16-bit value; Value: the first two only;
//              None: the property has exports of its own (stem unused, "_")
//   V4L2(control, automatic companion, its automatic value, its manual value,
//        relative control); 0 where V4L2 has none
//   SIMULATED(value, flags, minimum, maximum, step, default, accepted flags)
// Rows keep their order: the V4L2 channel probes the controls in it.
#define KT_PROPERTY_CONTROLS(X)                                                                                        \
    X(Zoom, Camera, Value, zoom, V4L2(V4L2_CID_ZOOM_ABSOLUTE, 0, 0, 0, V4L2_CID_ZOOM_CONTINUOUS),                      \
      SIMULATED(0x0101, kFlagManual, 0x0101, 0x3C10, 1, 0x0101, kFlagManual))                                          \
    /* Exposure also has a fully automatic mode, tried when aperture priority is refused. */                           \
    X(Exposure, Camera, None, _,                                                                                       \
      V4L2(V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY, V4L2_EXPOSURE_MANUAL,  \
           0),                                                                                                         \
      SIMULATED(-6, kFlagManual, -13, -1, 1, -6, kFlagAuto | kFlagManual))                                             \
    X(Focus, Camera, Range, focus,                                                                                     \
      V4L2(V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, 1, 0, V4L2_CID_FOCUS_RELATIVE),                               \
      SIMULATED(300, kFlagAuto, 0, 1023, 1, 300, kFlagAuto | kFlagManual))                                             \
    X(ZoomRelative, Camera, None, _, V4L2(V4L2_CID_ZOOM_CONTINUOUS, 0, 0, 0, V4L2_CID_ZOOM_CONTINUOUS),                \
      SIMULATED(0, kFlagRelative, -10, 10, 1, 0, kFlagRelative | kFlagManual))                                         \
    X(FocusRelative, Camera, None, _, V4L2(V4L2_CID_FOCUS_RELATIVE, 0, 0, 0, V4L2_CID_FOCUS_RELATIVE),                 \
      SIMULATED(0, kFlagRelative, 1, 255, 1, 1, kFlagRelative | kFlagManual))                                          \
    X(Brightness, Image, Range, exposure_compensation, V4L2(V4L2_CID_BRIGHTNESS, 0, 0, 0, 0),                          \
      SIMULATED(0, kFlagManual, -64, 64, 1, 0, kFlagManual))                                                           \
    X(Contrast, Image, Range, contrast, V4L2(V4L2_CID_CONTRAST, 0, 0, 0, 0),                                           \
      SIMULATED(50, kFlagManual, 0, 100, 1, 50, kFlagManual))                                                          \
    X(Hue, Image, Range, hue, V4L2(V4L2_CID_HUE, V4L2_CID_HUE_AUTO, 1, 0, 0),                                          \
      SIMULATED(0, kFlagManual, -180, 180, 1, 0, kFlagAuto | kFlagManual))                                             \
    X(Saturation, Image, Range, saturation, V4L2(V4L2_CID_SATURATION, 0, 0, 0, 0),                                     \
      SIMULATED(64, kFlagManual, 0, 128, 1, 64, kFlagManual))                                                          \
    X(Sharpness, Image, Range, sharpness, V4L2(V4L2_CID_SHARPNESS, 0, 0, 0, 0),                                        \
      SIMULATED(3, kFlagManual, 0, 10, 1, 3, kFlagManual))                                                             \
    X(Gamma, Image, Range, gamma, V4L2(V4L2_CID_GAMMA, 0, 0, 0, 0),                                                    \
      SIMULATED(100, kFlagManual, 72, 500, 1, 100, kFlagManual))                                                       \
    X(WhiteBalance, Image, Range, white_balance_temperature,                                                           \
      V4L2(V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, 1, 0, 0),                                  \
      SIMULATED(4600, kFlagAuto, 2800, 6500, 10, 4600, kFlagAuto | kFlagManual))                                       \
    X(Gain, Image, Range, exposure_gain, V4L2(V4L2_CID_GAIN, V4L2_CID_AUTOGAIN, 1, 0, 0),                              \
      SIMULATED(0, kFlagManual, 0, 100, 1, 0, kFlagAuto | kFlagManual))
