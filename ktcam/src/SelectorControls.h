// The extension unit's plain controls as data: one row a typed selector
// (from its width on the wire to the interface's exports that write and read
// it plainly and the simulated camera's power-on state), and one row a
// command word of selector 16, one row a value block of selector 7. The
// protocol's widths, the exports' bodies and the simulated camera's
// selectors are all made from the rows, so a plain extension-unit control is
// added here and declared in ktcam.h.
#pragma once

// X(selector, width, exports, stem, label, SIMULATED(value), range)
//   width      bytes on the wire: a little-endian integer of 1, 2 or 4 bytes
//   exports    SetGetRange: ktcam_set_<stem>, ktcam_get_<stem> and
//              ktcam_get_<stem>_range; SetGet: the first two; Get: the reader
//              only; None: the selector has exports of its own (stem and
//              label unused, "_")
//   label      the setter's argument in its entry line, "{}, <label>={}"
//   SIMULATED  the simulated camera's power-on value
//   range      RANGE(minimum, maximum, step, default) of the simulated camera,
//              or NO_RANGE
#define KT_SELECTOR_CONTROLS(X)                                                                                        \
    X(1, 4, Get, version, _, SIMULATED(0x00010203), NO_RANGE)                                                          \
    X(2, 2, SetGet, flip, enable, SIMULATED(0), NO_RANGE)                                                              \
    X(3, 2, SetGet, mirror, enable, SIMULATED(0), NO_RANGE)                                                            \
    /* Focus-curve test and check. */                                                                                  \
    X(4, 1, None, _, _, SIMULATED(0), NO_RANGE)                                                                        \
    X(5, 1, Get, focus_mode_ex, _, SIMULATED(0), NO_RANGE)                                                             \
    /* Focus region, first version. */                                                                                 \
    X(6, 2, None, _, _, SIMULATED(0x4020), RANGE(0x0000, 0x7F7F, 0x0101, 0x4040))                                      \
    /* Exposure time and long exposure time: their setters keep the exposure cache. */                                 \
    X(8, 4, None, _, _, SIMULATED(300), RANGE(1, 20000, 1, 300))                                                       \
    X(9, 4, None, _, _, SIMULATED(0), RANGE(0, 60000, 1, 0))                                                           \
    X(10, 4, SetGetRange, white_balance_component_red, value, SIMULATED(256), RANGE(0, 1023, 1, 256))                  \
    X(11, 4, SetGetRange, white_balance_component_green, value, SIMULATED(256), RANGE(0, 1023, 1, 256))                \
    X(12, 4, SetGetRange, white_balance_component_blue, value, SIMULATED(256), RANGE(0, 1023, 1, 256))                 \
    X(13, 1, SetGet, power_line_frequency, flag, SIMULATED(1), NO_RANGE)                                               \
    /* White-balance mode: another mechanism on one product. */                                                        \
    X(14, 1, None, _, _, SIMULATED(1), NO_RANGE)                                                                       \
    /* The entry line's misspelling is the interface's own. */                                                         \
    X(15, 1, SetGet, defog, enanle, SIMULATED(0), NO_RANGE)                                                            \
    /* Illumination LEDs: the simulated camera answers them itself, by product. */                                     \
    X(17, 4, None, _, _, SIMULATED(0), NO_RANGE)

// X(custom type, stem, label): a command word of selector 16 with
// sub-function 0, written by ktcam_set_<stem> (the value's low 26 bits,
// "{}, <label>={}" in its entry line) and read by ktcam_get_<stem>. The word
// carries the type doubled in five bits, so types run from 0 to 15.
#define KT_WORD_CONTROLS(X)                                                                                            \
    X(2, scene, flag)                                                                                                  \
    X(3, drc, value)                                                                                                   \
    X(4, cac, enable)                                                                                                  \
    X(5, ldci, enable)                                                                                                 \
    X(7, user_id, userId)                                                                                              \
    X(8, bayer_shp, enable)

// X(feature, block type, coding, exports, stem, label): a value carried in a
// selector-7 block of fixed length.
//   coding     Int32: 4 bytes little-endian; Byte: 1 byte; Word: 2 bytes
//              little-endian; Temperature: 2 bytes, a sign byte (1 below
//              zero) then the magnitude
//   exports    as for the selectors: ktcam_set_<stem> ("{}, <label>={}" in its
//              entry line), ktcam_get_<stem>, ktcam_get_<stem>_range
#define KT_BLOCK_CONTROLS(X)                                                                                           \
    X(CacLevel, 16, Int32, SetGetRange, cac_level, level)                                                              \
    X(ContrastEnhancement, 14, Int32, SetGetRange, contrast_enhancement, value)                                        \
    X(Distance, 9, Int32, Get, distance, _)                                                                            \
    X(ExternalExposure, 12, Byte, SetGet, external_exposure, enable)                                                   \
    X(ExternalExposureStatus, 13, Byte, SetGet, external_exposure_status, status)                                      \
    X(DetectTemperatureInterval, 7, Word, SetGetRange, detect_temperature_interval, interval)                          \
    X(TargetTemperature, 6, Temperature, SetGetRange, target_temperature, temp)                                        \
    X(CurrentTemperature, 8, Temperature, Get, current_temperature, _)
