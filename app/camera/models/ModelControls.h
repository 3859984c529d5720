// The default control records of the model lines, kept as one table in
// ModelControls.def, the lines' own control ranges (ModelRanges.def), and
// the steps that put them into a camera information.
#pragma once

#include "camera/CameraInfo.h"

namespace models {

// Controls a line offers beyond the ones every record sets.
enum ControlExtra : unsigned {
    Zoom = 1u << 0,     // optical zoom
    Cac = 1u << 1,      // chromatic aberration switch
    Defog = 1u << 2,
    Drc = 1u << 3,      // dynamic range compression
    CacLevel = 1u << 4, // chromatic aberration level
};

// A default the record leaves as it is.
constexpr int KEEP = -1;

struct ControlRecord
{
    int brightness, exposureTime, gain;
    int red, green, blue;
    int hue, saturation, contrast, sharpness, gamma;
    unsigned extras;
};

enum class ModelLine {
#define MODEL_CONTROLS(line, ...) line,
#include "camera/models/ModelControls.def"
#undef MODEL_CONTROLS
};

const ControlRecord &controlRecord(ModelLine line);

// Exposure supported and automatic, white balance supported and manual,
// hue, saturation, contrast, sharpness and gamma supported, each with the
// record's default; flip and mirror, power-line frequency and the extras
// supported.
void applyControlRecord(CameraInfo &d, const ControlRecord &record);
inline void applyControlRecord(CameraInfo &d, ModelLine line)
{
    applyControlRecord(d, controlRecord(line));
}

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
#define MODEL_RANGES(line, ...) line,
#include "camera/models/ModelRanges.def"
#undef MODEL_RANGES
};

// min, max and default, step 1.
void setRange(ControlRange &range, int min, int max, int defaultValue);
// The line's own ranges into info.
void applyOwnRanges(CameraInfo &info, RangesOf line);

} // namespace models
