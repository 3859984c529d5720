#include "camera/models/ModelGates.h"

#include "camera/BaseCamera.h"

namespace models {

namespace {
constexpr int N = BaseCamera::kNoVersionGate;

const ModelGates kGates[] = {
#define MODEL_GATES(className, ...) {__VA_ARGS__},
#include "camera/models/ModelGates.def"
#undef MODEL_GATES
};
} // namespace

const ModelGates &modelGates(GatesOf model)
{
    return kGates[static_cast<int>(model)];
}

void applyGates(const ModelGates &g, const GateMembers &members)
{
    const std::array<int, 18> values = {g.range,     g.longExposure,     g.upgrade,         g.modelSuffix,
                                        g.gammaMode, g.scene,            g.sharpnessEnhancement, g.highPerformance,
                                        g.zoomScale, g.focusRegionV2,    g.segmentedLed,    g.extendedFocus,
                                        g.drcCac,    g.exposureTimeUnit, g.contrastEnhance, g.regionGamma,
                                        g.cacLevel,  g.tof};
    for (size_t i = 0; i < values.size(); ++i)
        *members[i] = values[i];
}

} // namespace models
