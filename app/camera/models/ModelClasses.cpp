/*
 * Turns the model .def files into constant tables by including them repeatedly under different
 * macro definitions, and copies the rows that fit a camera into its CameraInfo. A camera is
 * matched through the class name in its Qt meta object: class rows need the exact name, while fill
 * rows may also come from the nearest base class. Gates and flag rows are instead passed in or
 * chosen by the caller. A value of KEEP in a row leaves the field as it was, so the result depends
 * on what earlier steps wrote. USB cameras start with beginUsbFill, which runs the general reads
 * before the class row is applied.
 */
#include "camera/models/ModelClasses.h"

#include <QDebug>
#include <QObject>
#include <cstdint>
#include <cstring>

#include "camera/BaseCamera.h"
#include "camera/UvcCamera.h"
#include "camera/models/B545Tables.h"
#include "camera/models/SeriesTables.h"
#include "camera/models/YFamilyTables.h"

namespace models {

namespace {
// The template parameter N of nearestRow and forNearestRows hides this constant inside those
// functions.
constexpr int N = BaseCamera::kNoVersionGate;
constexpr int M = kModelGain;

// Expands to two initialisers, the record and the true that fills hasControls, so a single record
// argument in a class row sets both fields.
#define REC(...) ControlRecord{__VA_ARGS__}, true
// The rows are indexed by the ClassOf value in modelClass, so their order must match that enum.
// MODEL_RANGES is defined as empty for this pass because the same .def file also holds the range
// rows.
const ModelClass kClasses[] = {
#define MODEL_RANGES(...)
#define MODEL_CLASS(className, productId, record, ranges, ...) \
    {#className, productId, record, RangesOf::ranges, {__VA_ARGS__}},
#include "camera/models/ModelClasses.def"
#undef MODEL_CLASS
#undef MODEL_RANGES
};
#undef REC

// The fourth value tells a given range from the zeros of NONE.
#define R(min, max, defaultValue) {min, max, defaultValue, true}
#define NONE {0, 0, 0, false}
// Indexed by the RangesOf value in applyOwnRanges, so the order of the range rows must match that
// enum.
const RangesRecord kRanges[] = {
#define MODEL_CLASS(...)
#define MODEL_RANGES(line, ...) {__VA_ARGS__},
#include "camera/models/ModelClasses.def"
#undef MODEL_RANGES
#undef MODEL_CLASS
};
#undef NONE
#undef R

// Stands in for a class without a row: no controls, no own ranges, and a product id of 0, which
// makes reportClass leave the pid alone.
const ModelClass kNoClass = {"", 0, {}, false, RangesOf::None, {}};

// MODEL_FILL pastes a k before the gains name, so a row that writes None arrives here and picks
// the nullptr overload of gainsOf. Any other name must be a SeriesModel, whose address is stored.
constexpr std::nullptr_t kNone = nullptr;
constexpr const SeriesModel *gainsOf(const SeriesModel &model) { return &model; }
constexpr const SeriesModel *gainsOf(std::nullptr_t) { return nullptr; }

#define MODEL_FILL(className, drc, gains, gamma, brightMax, brightDefault, gainMax, split, digital, zoom, log) \
    {#className, drc, gainsOf(k##gains), gamma, brightMax, brightDefault, gainMax, split, digital, ZoomSplit::zoom, log},
const ModelFill kFills[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_FILL

// The controls a scene or range row names.
namespace named {
// These return references so that a table row can store a plain function pointer and its reader
// can write straight into the CameraInfo it is given.
ControlRange &brightness(CameraInfo &i) { return i.exposure.brightness; }
ControlRange &hue(CameraInfo &i) { return i.hue; }
ControlRange &saturation(CameraInfo &i) { return i.saturation; }
ControlRange &contrast(CameraInfo &i) { return i.contrast; }
ControlRange &sharpness(CameraInfo &i) { return i.sharpness; }
ControlRange &gamma(CameraInfo &i) { return i.gamma; }
ControlRange &drc(CameraInfo &i) { return i.drc; }
ControlRange &zoomSpeed(CameraInfo &i) { return i.zoomSpeed; }
} // namespace named

struct SceneRow
{
    const char *name;
    ControlRange &(*control)(CameraInfo &);
    int values[7]; // scenes 0 to 5, then any other mode
};

struct MinResolutionRow
{
    const char *name;
    int width, height;
};

struct FillRangeRow
{
    const char *name;
    ControlRange &(*control)(CameraInfo &);
    int min, max, defaultValue;
};

struct FineTimeRow
{
    const char *name;
    double ratio;
    FineTimeFrom from;
};

struct ZoomSegmentRow
{
    const char *name;
    ZoomSegment segment;
};

#define MODEL_SCENE(className, control, ...) {#className, &named::control, {__VA_ARGS__}},
const SceneRow kScenes[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_SCENE

#define MODEL_MIN_RESOLUTION(className, width, height) {#className, width, height},
const MinResolutionRow kMinResolutions[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_MIN_RESOLUTION

#define MODEL_FILL_RANGE(className, control, min, max, defaultValue) \
    {#className, &named::control, min, max, defaultValue},
const FillRangeRow kFillRanges[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_FILL_RANGE

#define MODEL_FINE_TIME(className, ratio, from) {#className, ratio, FineTimeFrom::from},
const FineTimeRow kFineTimes[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_FINE_TIME

#define MODEL_ZOOM_SEGMENT(className, lower, upper, start, end, factor) \
    {#className, {lower, upper, start, end, factor}},
const ZoomSegmentRow kZoomSegments[] = {
#include "camera/models/ModelFills.def"
};
#undef MODEL_ZOOM_SEGMENT

// Returned when neither the class nor a base has a fill row. Its KEEP values and null gains make
// applyDrcRange and applyFillValues change nothing, so they need no null check.
const ModelFill kNoFill = {"", KEEP, nullptr, KEEP, KEEP, KEEP, KEEP, 0, 0, ZoomSplit::NoSplit, nullptr};

// The flags: their bits in a row's masks, and their fields.
namespace flag {
enum Index {
#define MODEL_FLAG(name, field) name##Index,
#define MODEL_FLAGS(...)
#include "camera/models/ModelFlags.def"
#undef MODEL_FLAGS
#undef MODEL_FLAG
    Count
};
// A 65th flag would need a shift by 64, which is undefined for a 64-bit value.
static_assert(Count <= 64, "one bit a flag");
// The mask of each flag is 1 shifted by its index: the third flag has index 2 and mask 4. Table
// rows can then join flags with |.
enum : std::uint64_t {
#define MODEL_FLAG(name, field) name = std::uint64_t(1) << name##Index,
#define MODEL_FLAGS(...)
#include "camera/models/ModelFlags.def"
#undef MODEL_FLAGS
#undef MODEL_FLAG
};
using Field = bool &(*)(CameraInfo &);
// Built from the same list as the indexes, so kFields[i] reaches the field of bit i. applyFlags
// relies on this.
const Field kFields[] = {
#define MODEL_FLAG(name, field) [](CameraInfo &i) -> bool & { return i.field; },
#define MODEL_FLAGS(...)
#include "camera/models/ModelFlags.def"
#undef MODEL_FLAGS
#undef MODEL_FLAG
};

// A flag in neither mask keeps its current value.
struct FlagSet
{
    std::uint64_t on, off;
};

// In the flags' own scope, where a row's names are the flags'.
constexpr FlagSet kSets[] = {
#define MODEL_FLAG(...)
#define MODEL_FLAGS(className, step, on, off) {on, off},
#include "camera/models/ModelFlags.def"
#undef MODEL_FLAGS
#undef MODEL_FLAG
};
} // namespace flag

// A row that turns one flag both on and off is a slip in the table.
constexpr bool flagRowsConsistent()
{
    // Masks of 6 for on and 4 for off share bit 4, which would stop the build at the
    // static_assert.
    for (const flag::FlagSet &row : flag::kSets)
        if (row.on & row.off)
            return false;
    return true;
}
static_assert(flagRowsConsistent(), "a ModelFlags.def row turns a flag both on and off");

// The first of rows that names the class of meta or, failing that, its
// nearest base.
template <typename Row, size_t N>
const Row *nearestRow(const QMetaObject &meta, const Row (&rows)[N])
{
    // The class chain is the outer loop, so a row for the class itself wins over a base's row
    // wherever either stands in the table. Null means that no class up to the root has a row.
    for (const QMetaObject *m = &meta; m; m = m->superClass())
        for (const Row &row : rows)
            if (std::strcmp(row.name, m->className()) == 0)
                return &row;
    return nullptr;
}

// Each row of the class of camera, or of its nearest base with rows.
template <typename Row, size_t N, typename Take>
void forNearestRows(const QObject &camera, const Row (&rows)[N], Take take)
{
    // The nearest class with rows supplies all of them and nothing is merged from further up.
    // Giving a class its first row in a table therefore hides every row of its bases in that
    // table, and those still wanted must be repeated.
    if (const Row *first = nearestRow(*camera.metaObject(), rows))
        for (const Row &row : rows)
            if (std::strcmp(row.name, first->name) == 0)
                take(row);
}
} // namespace

const ModelClass &modelClass(ClassOf model)
{
    return kClasses[static_cast<int>(model)];
}

const ModelClass &modelClass(const QObject &camera)
{
    // No base classes are tried here, unlike in nearestRow: a subclass without its own row gets
    // the warning and kNoClass.
    const char *name = camera.metaObject()->className();
    for (const ModelClass &row : kClasses)
        if (std::strcmp(row.name, name) == 0)
            return row;
    qWarning() << "No model class row for" << name;
    return kNoClass;
}

const ModelFill &modelFill(const QObject &camera)
{
    return modelFill(*camera.metaObject());
}

const ModelFill &modelFill(const QMetaObject &meta)
{
    const ModelFill *row = nearestRow(meta, kFills);
    return row ? *row : kNoFill;
}

void applyDrcRange(CameraInfo &info, const QObject &camera)
{
    const ModelFill &row = modelFill(camera);
    // A row with a value sets the limits to 0 and 255 along with the default; KEEP leaves the
    // whole range untouched.
    if (row.drc != KEEP)
        setRange(info.drc, 0, 255, row.drc);
}

void applyFillValues(CameraInfo &info, const QObject &camera)
{
    const ModelFill &row = modelFill(camera);
    // Null gains keep the present gain defaults.
    if (row.gains)
        setGainDefaults(info, *row.gains);
    for (auto [field, value] : {std::pair<int *, int>{&info.gamma.defaultValue, row.gamma},
                                {&info.exposure.brightness.max, row.brightnessMax},
                                {&info.exposure.brightness.defaultValue, row.brightnessDefault},
                                {&info.exposure.gain.max, row.gainMax}})
        if (value != KEEP)
            *field = value;
}

void applySceneValues(CameraInfo &info, const QObject &camera, int mode)
{
    // The mode is used directly as a column, so the two named modes must stay the ends of 0 to 5.
    // A mode of 9 takes column 6, the entry for any other mode.
    const int column = mode >= DisplayModeBiology && mode <= DisplayModeHighDynamic ? mode : 6;
    forNearestRows(camera, kScenes, [&](const SceneRow &row) {
        // Changes the default alone; the control's current value and limits stay.
        if (row.values[column] != KEEP)
            row.control(info).defaultValue = row.values[column];
    });
}

void applyMinResolution(CameraResolution &smallest, const QObject &camera)
{
    // Without a row the caller's resolution stays as passed in.
    if (const MinResolutionRow *row = nearestRow(*camera.metaObject(), kMinResolutions))
        smallest = CameraResolution(row->width, row->height);
}

void applyFillRanges(CameraInfo &info, const QObject &camera)
{
    forNearestRows(camera, kFillRanges, [&](const FillRangeRow &row) {
        setRange(row.control(info), row.min, row.max, row.defaultValue);
    });
}

void applyFineTimeRatio(CameraInfo &info, const QObject &camera)
{
    const FineTimeRow *row = nearestRow(*camera.metaObject(), kFineTimes);
    if (!row)
        return;
    // A ratio not marked Always needs firmware at or above the sharpnessEnhancement gate. The
    // ratio row may come from a base class, but the gate is read from the camera's own class row.
    if (row->from == FineTimeFrom::Always
        || info.firmwareVersion >= modelClass(camera).gates.sharpnessEnhancement)
        info.exposure.timeConvertRatio = row->ratio;
}

void applyZoomSegments(CameraInfo &info, const QObject &camera)
{
    // Collected in a local list first, so a camera without segment rows keeps the segments it has.
    // Otherwise the new list replaces the old one whole, in table order.
    std::vector<ZoomSegment> segments;
    forNearestRows(camera, kZoomSegments, [&](const ZoomSegmentRow &row) { segments.push_back(row.segment); });
    if (!segments.empty())
        info.zoomSegments = segments;
}

void applyGates(const ModelGates &g, const GateMembers &members)
{
    // The order must match the pointers in members. All entries are plain ints, so two swapped
    // gates would still compile and end up in each other's member. A new gate also needs the array
    // size raised.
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
    // A copy, because the gains are filled in below and the table row is constant and shared by
    // every camera of the class.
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
    // Without a SeriesModel there is nothing to replace kModelGain with, so rows used through this
    // overload must give all three gains themselves. Q_ASSERT tests this in debug builds and is
    // normally compiled out in release builds.
    Q_ASSERT(row.controls.red != kModelGain && row.controls.green != kModelGain && row.controls.blue != kModelGain);
    applyControlRecord(d, row.controls);
}

void applyClassGains(CameraInfo &info, const QObject &camera)
{
    const ControlRecord &r = modelClass(camera).controls;
    // Writes the defaults of the three gains and nothing else of the record. Both the placeholder
    // and KEEP are skipped, so neither marker ends up as a gain.
    for (auto [range, value] : {std::pair<ControlRange *, int>{&info.whiteBalance.red, r.red},
                                {&info.whiteBalance.green, r.green},
                                {&info.whiteBalance.blue, r.blue}})
        if (value != kModelGain && value != KEEP)
            range->defaultValue = value;
}

void applyOwnRanges(CameraInfo &info, const QObject &camera)
{
    const RangesOf line = modelClass(camera).ownRanges;
    // None has no row to read, so it must be tested before the value is used as an index.
    if (line != RangesOf::None)
        applyRanges(info, kRanges[static_cast<int>(line)]);
}

void reportClass(CameraInfo &info, const QObject &camera)
{
    const ModelClass &row = modelClass(camera);
    if (row.productId != 0)
        info.pid = row.productId;
    // Either bit is enough to mark focus as unsupported. The field is never set to true here, so
    // an earlier false survives.
    if (row.controls.extras & (NoFocusDrive | FocusDriveUnreported))
        info.focus.value.supported = false;
}

void applyFlags(CameraInfo &info, FlagRow row)
{
    // The FlagRow value is the position in kSets, so the enum and the rows of ModelFlags.def must
    // keep the same order.
    const flag::FlagSet &set = flag::kSets[static_cast<int>(row)];
    for (int i = 0; i < flag::Count; ++i) {
        // With on = 5 and off = 2, flags 0 and 2 become true, flag 1 becomes false and the others
        // keep their values.
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (set.on & bit)
            flag::kFields[i](info) = true;
        else if (set.off & bit)
            flag::kFields[i](info) = false;
    }
}

void beginUsbFill(UvcCamera &camera, CameraInfo &info)
{
    // The order matters: each step works on the same info, and reportClass comes last so that the
    // class row's product id and focus support replace what the reads before it stored.
    camera.getCameraConfig(info);
    camera.getCameraInfoFromDb(info);
    // The qualified name skips virtual dispatch. A plain call would run the model's own override,
    // and if that override had called beginUsbFill, the two would call each other without end.
    camera.UvcCamera::fillCameraInfo(info);
    reportClass(info, camera);
}

} // namespace models
