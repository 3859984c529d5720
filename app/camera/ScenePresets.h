// Scene presets: the table of models whose scene modes carry their own
// picture defaults, and the functions that find an entry and apply it. The
// generic USB and network cameras share them.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "camera/CameraInfo.h"

struct ScenePresetOverride
{
    int mode;
    int parameter; // 0 exposure compensation, 1 contrast, 2 sharpness, 3 gamma, 4 hue, 5 saturation, 6 drc
    int value;
};

struct ScenePreset
{
    const char *model;
    std::uint32_t modeMask; // bit n: scene mode n available
    const ScenePresetOverride *overrides;
    int overrideCount;
};

// The name in lower case without a trailing "net".
QString normalizeModelKey(const QString &name);
const ScenePreset *findScenePreset(const QString &name);
bool hasScenePreset(const QString &name);
// The defaults of mode from base, then the entry's overrides for mode.
void applyScenePreset(const QString &name, CameraInfo &info, int mode, const CameraInfo &base);
// The picture defaults of the two scenes every scene-capable camera has
// (biology, industry); false, and nothing changed, for any other mode.
bool applyBasicSceneDefaults(CameraInfo &info, int mode);
// Flags 0..5 from the entry's mask; unchanged without an entry.
void fillSceneModeAvailability(const QString &name, std::array<bool, 6> &available);
