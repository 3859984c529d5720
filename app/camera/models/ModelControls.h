// The control records and own ranges the model classes' rows hold
// (ModelClasses.def), and the steps that put them into a camera
// information.
#pragma once

#include "camera/CameraInfo.h"

namespace models {

// Controls a line offers beyond the ones every record sets, and the ones it
// lacks.
enum ControlExtra : unsigned {
    Zoom = 1u << 0,     // optical zoom
    Cac = 1u << 1,      // chromatic aberration switch
    Defog = 1u << 2,
    Drc = 1u << 3,      // dynamic range compression
    CacLevel = 1u << 4, // chromatic aberration level
    NoFocusDrive = 1u << 5,
    // Exposure and white-balance metering regions on and shown at their
    // default places.
    MeteringRegions = 1u << 6,
    Ldci = 1u << 7, // local contrast
    Negative = 1u << 8,
    // Black balance, its region on and shown at its default place.
    BlackBalance = 1u << 9,
    // White balance as the device reports it: the record sets neither its
    // mode nor its gains.
    NoWhiteBalance = 1u << 10,
    DigitalZoom = 1u << 11,
    // The fill reports no focus drive although the record keeps one.
    FocusDriveUnreported = 1u << 12,
};

// How a line's focus drive and region start, set before the extras (so
// NoFocusDrive still takes the drive away).
enum FocusSetUp : unsigned {
    FocusDrive = 1u << 0,    // a drive in automatic mode, position 1
    FocusOnce = 1u << 1,     // one-shot focus
    FocusGrid = 1u << 2,     // the grid region on, checked and shown at cell 8, 7
    FocusGridMode = 1u << 3, // the grid's mode selectable
    FocusGridCell = 1u << 4, // cell 8, 7 also the grid's default
    FocusV2 = 1u << 5,       // the second region form on
    // The second form checked and shown at its default place in the default
    // stream's frame, and the form the camera uses.
    FocusV2Shown = 1u << 6,
};

// A default the record leaves as it is.
constexpr int KEEP = -1;
// A white-balance gain the record takes from the model record.
constexpr int kModelGain = -2;

struct ControlRecord
{
    int brightness, exposureTime, gain;
    int red, green, blue;
    int hue, saturation, contrast, sharpness, gamma;
    int drc; // the default only: Drc offers the control
    unsigned extras;
    unsigned focus; // FocusSetUp
};

// The focus set-up; exposure supported and automatic, white balance
// (unless NoWhiteBalance) supported and manual, hue, saturation, contrast,
// sharpness and gamma supported, each with the record's default; the DRC
// default; flip and mirror and power-line frequency supported; the focus
// set-up, the extras and the region flags exactly as the record lists them,
// so a derived class's record replaces its base's.
void applyControlRecord(CameraInfo &d, const ControlRecord &record);

// The model record's white-balance gains (wbRed, wbGreen, wbBlue) as the
// gain defaults of info.
template <typename Model>
void setGainDefaults(CameraInfo &info, const Model &model)
{
    info.whiteBalance.red.defaultValue = model.wbRed;
    info.whiteBalance.green.defaultValue = model.wbGreen;
    info.whiteBalance.blue.defaultValue = model.wbBlue;
}

// One range of a line's own ranges (a KEEP default keeps the control's);
// set false leaves the control alone.
struct RangeRecord
{
    int min, max, defaultValue;
    bool set;
};

struct RangesRecord
{
    RangeRecord focus, brightness, time, gain, temperature, red, green, blue, hue, saturation, contrast, sharpness,
        gamma;
};

enum class RangesOf {
#define MODEL_CLASS(...)
#define MODEL_RANGES(line, ...) line,
#include "camera/models/ModelClasses.def"
#undef MODEL_RANGES
#undef MODEL_CLASS
    None,
};

// The exposure time as the cameras count it: shown in unit 2, at a
// quarter of the camera's count.
void setTimeUnit(ExposureInfo &exposure);

// min, max and default, step 1.
void setRange(ControlRange &range, int min, int max, int defaultValue);
// The focus grid's cell ranges for its mode, each defaulting to the centre
// cell; a mode without a grid form leaves them alone.
void applyGridRanges(FocusGridRegion &grid);
// The same, with the grid's position moved to the centre cell.
void centreGrid(FocusGridRegion &grid);
// The set ranges of r into info.
void applyRanges(CameraInfo &info, const RangesRecord &r);

} // namespace models
