// The firmware gates of the model classes, kept as one table in
// ModelGates.def.
#pragma once

#include <array>

namespace models {

struct ModelGates
{
    int range, longExposure, upgrade, modelSuffix, gammaMode, scene, sharpnessEnhancement, highPerformance;
    int zoomScale, focusRegionV2, segmentedLed, extendedFocus, drcCac, exposureTimeUnit, contrastEnhance,
        regionGamma;
    int cacLevel, tof;
};

enum class GatesOf {
#define MODEL_GATES(className, ...) className,
#include "camera/models/ModelGates.def"
#undef MODEL_GATES
};

const ModelGates &modelGates(GatesOf model);

// The gate members of a camera in the order of ModelGates.
using GateMembers = std::array<int *, 18>;
void applyGates(const ModelGates &gates, const GateMembers &members);

} // namespace models

// In a model class's constructor: every gate of the class from its row.
#define APPLY_MODEL_GATES(className)                                                                                  \
    models::applyGates(models::modelGates(models::GatesOf::className),                                               \
                       {&m_rangeVersionThreshold, &m_longExposureVersion, &m_minUpgradeVersion, &m_modelSuffixVersion, \
                        &m_gammaModeVersion, &m_sceneVersion, &m_sharpnessEnhancementVersion,                        \
                        &m_highPerformanceVersion, &m_zoomScaleVersion, &m_focusRegionV2Version,                     \
                        &m_segmentedLedVersion, &m_extendedFocusVersion, &m_drcCacVersion,                           \
                        &m_exposureTimeUnitVersion, &m_contrastEnhanceVersion, &m_regionGammaVersion,                \
                        &m_cacLevelVersion, &m_tofVersion})
