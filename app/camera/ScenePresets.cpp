// The scene preset table and its functions.
#include "camera/ScenePresets.h"

namespace {

constexpr ScenePresetOverride kB549Overrides[] = {
    {DisplayModeMetallography, 6, 40},
    {DisplayModeMonocular, 6, 40},
    {DisplayModeIndustry, 6, 40},
    {DisplayModeHighDynamic, 6, 150},
};

constexpr ScenePreset scenePresetTable[] = {
    {"b549", 0x2E, kB549Overrides, int(sizeof kB549Overrides / sizeof kB549Overrides[0])},
};

struct BasicSceneDefaults
{
    int brightness, contrast, sharpness, gamma, drc, saturation, hue;
};
constexpr BasicSceneDefaults kBasicScenes[] = {
    {150, 40, 0, 40, 0, 128, 50},   // biology
    {50, 55, 100, 110, 0, 128, 50}, // industry
};

ControlRange *presetParameter(CameraInfo &info, int parameter)
{
    switch (parameter) {
    case 0: return &info.exposure.brightness;
    case 1: return &info.contrast;
    case 2: return &info.sharpness;
    case 3: return &info.gamma;
    case 4: return &info.hue;
    case 5: return &info.saturation;
    case 6: return &info.drc;
    default: return nullptr;
    }
}

} // namespace

QString normalizeModelKey(const QString &name)
{
    QString key = name.toLower();
    if (key.endsWith(QLatin1String("net")))
        key.chop(3);
    return key;
}

const ScenePreset *findScenePreset(const QString &name)
{
    const QString key = normalizeModelKey(name);
    for (const ScenePreset &p : scenePresetTable)
        if (key == QLatin1String(p.model))
            return &p;
    return nullptr;
}

bool hasScenePreset(const QString &name)
{
    return findScenePreset(name) != nullptr;
}

void applyScenePreset(const QString &name, CameraInfo &info, int mode, const CameraInfo &base)
{
    const ScenePreset *preset = findScenePreset(name);
    if (!preset || !(preset->modeMask & (1u << (static_cast<unsigned>(mode) % 32u))))
        return;
    for (int parameter = 0; parameter <= 6; ++parameter)
        presetParameter(info, parameter)->defaultValue =
            presetParameter(const_cast<CameraInfo &>(base), parameter)->defaultValue;
    for (int i = 0; i < preset->overrideCount; ++i) {
        const ScenePresetOverride &o = preset->overrides[i];
        if (o.mode != mode)
            continue;
        if (ControlRange *range = presetParameter(info, o.parameter))
            range->defaultValue = o.value;
    }
}

void fillSceneModeAvailability(const QString &name, std::array<bool, 6> &available)
{
    const ScenePreset *preset = findScenePreset(name);
    if (!preset)
        return;
    for (int n = 0; n < 6; ++n)
        available[size_t(n)] = (preset->modeMask >> n) & 1u;
}

bool applyBasicSceneDefaults(CameraInfo &info, int mode)
{
    if (mode != DisplayModeBiology && mode != DisplayModeIndustry)
        return false;
    const BasicSceneDefaults &d = kBasicScenes[mode];
    info.exposure.brightness.defaultValue = d.brightness;
    info.contrast.defaultValue = d.contrast;
    info.sharpness.defaultValue = d.sharpness;
    info.gamma.defaultValue = d.gamma;
    info.drc.defaultValue = d.drc;
    info.saturation.defaultValue = d.saturation;
    info.hue.defaultValue = d.hue;
    return true;
}
