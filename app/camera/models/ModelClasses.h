// The model classes' rows, kept as one table in ModelClasses.def: each
// class's default control record, its own ranges and its firmware gates;
// and what their fills and scenes give beside the record, in
// ModelFills.def; and the capability flags their code sets to a fixed
// value, in ModelFlags.def.
#pragma once

#include <array>

#include "camera/models/ModelControls.h"

class QObject;
struct QMetaObject;
class UvcCamera;

namespace models {

struct SeriesModel;

struct ModelGates
{
    int range, longExposure, upgrade, modelSuffix, gammaMode, scene, sharpnessEnhancement, highPerformance;
    int zoomScale, focusRegionV2, segmentedLed, extendedFocus, drcCac, exposureTimeUnit, contrastEnhance,
        regionGamma;
    int cacLevel, tof;
};

struct ModelClass
{
    const char *name;
    int productId; // the USB product id a fill reports; 0 for network classes
    ControlRecord controls; // gains of kModelGain: the named model record's
    bool hasControls;
    RangesOf ownRanges;
    ModelGates gates;
};

enum class ClassOf {
#define MODEL_RANGES(...)
#define MODEL_CLASS(className, ...) className,
#include "camera/models/ModelClasses.def"
#undef MODEL_CLASS
#undef MODEL_RANGES
};

const ModelClass &modelClass(ClassOf model);
// The row of the class camera is: in a constructor, the class being built.
const ModelClass &modelClass(const QObject &camera);

// A class's row of ModelFills.def: what its fill gives beside its record.
enum class ZoomSplit { NoSplit, Scaled, Open };

struct ModelFill
{
    const char *name;
    int drc;
    const SeriesModel *gains; // null: the gains are left alone
    int gamma, brightnessMax, brightnessDefault, gainMax; // KEEP leaves one alone
    int split, digitalMax;
    ZoomSplit zoom;
    const char *zoomLog;
};

// The fill row of the class camera is, or of its nearest base with one;
// every value kept for a class without.
const ModelFill &modelFill(const QObject &camera);
// The same for the class meta describes: a base's body that keeps its own
// values whatever class runs it.
const ModelFill &modelFill(const QMetaObject &meta);
// The USB fill's DRC range, 0 to 255 with the fill row's default.
void applyDrcRange(CameraInfo &info, const QObject &camera);
// The fill row's gains, gamma default, brightness maximum and default and
// gain maximum into info: what a fill gives where the firmware cannot
// report its ranges.
void applyFillValues(CameraInfo &info, const QObject &camera);

// The defaults the scene rows (ModelFills.def) of the class, or of its
// nearest base with rows, give mode in info.
void applySceneValues(CameraInfo &info, const QObject &camera, int mode);

// Where a fine-time row takes its version from.
enum class FineTimeFrom { Always, SharpEnh };

// The further small tables of ModelFills.def, each read for the class or
// its nearest base with rows, and each leaving its target alone without:
// the smallest capture size kept of the camera's table (in a constructor);
void applyMinResolution(CameraResolution &smallest, const QObject &camera);
// the ranges a fill sets whatever the camera reports;
void applyFillRanges(CameraInfo &info, const QObject &camera);
// the finer exposure-time ratio, from the version its row names;
void applyFineTimeRatio(CameraInfo &info, const QObject &camera);
// the zoom scale of a Scaled split.
void applyZoomSegments(CameraInfo &info, const QObject &camera);

// The gate members of a camera in the order of ModelGates.
using GateMembers = std::array<int *, 18>;
void applyGates(const ModelGates &gates, const GateMembers &members);

// The class's control record into d (see applyControlRecord), with the
// gains of model where the row takes the model's; nothing for a class
// without a record.
void applyClassControls(CameraInfo &d, const QObject &camera, const SeriesModel &model);
void applyClassControls(CameraInfo &d, const QObject &camera);
// The record's gains as the defaults of info, for a fill; a gain the row
// takes from the model record is left alone.
void applyClassGains(CameraInfo &info, const QObject &camera);
// The class's own ranges into info.
void applyOwnRanges(CameraInfo &info, const QObject &camera);
// What a fill reports of the class itself: its USB product id and, where
// its row takes the focus drive away (NoFocusDrive, FocusDriveUnreported),
// no drive whatever the camera answers.
void reportClass(CameraInfo &info, const QObject &camera);
// The first steps of a USB model's fill: the camera's configuration and
// database row, the USB camera's own fill (firmware, control ranges,
// capture table), then what the class reports of itself.
void beginUsbFill(UvcCamera &camera, CameraInfo &info);

// A row of ModelFlags.def: a step of a class's code that sets flags.
enum class FlagRow {
#define MODEL_FLAG(...)
#define MODEL_FLAGS(className, step, ...) className##_##step,
#include "camera/models/ModelFlags.def"
#undef MODEL_FLAGS
#undef MODEL_FLAG
};

// The flags row turns on and off into info; the others are left alone.
void applyFlags(CameraInfo &info, FlagRow row);

} // namespace models

// Where a class's code sets its fixed flags: the row of that class and step.
#define APPLY_MODEL_FLAGS(info, className, step) models::applyFlags(info, models::FlagRow::className##_##step)

// In a model class's constructor: every gate of the class from its row.
#define APPLY_MODEL_GATES(className)                                                                                  \
    models::applyGates(models::modelClass(models::ClassOf::className).gates,                                        \
                       {&m_rangeVersionThreshold, &m_longExposureVersion, &m_minUpgradeVersion, &m_modelSuffixVersion, \
                        &m_gammaModeVersion, &m_sceneVersion, &m_sharpnessEnhancementVersion,                        \
                        &m_highPerformanceVersion, &m_zoomScaleVersion, &m_focusRegionV2Version,                     \
                        &m_segmentedLedVersion, &m_extendedFocusVersion, &m_drcCacVersion,                           \
                        &m_exposureTimeUnitVersion, &m_contrastEnhanceVersion, &m_regionGammaVersion,                \
                        &m_cacLevelVersion, &m_tofVersion})
