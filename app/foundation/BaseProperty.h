// The numbers of the general program settings (group "base" of config.ini).
#pragma once

#include <QMetaType>

// Names the settings passed to getBaseProperty() and setBaseProperty(), as AccessCodes does with
// UnlockPassword; the values run from 0 to 23 without gaps and are written out, so reordering the
// lines changes no number.
enum class BaseProperty : int {
    UpgradeFilePath = 0,
    OpenedImgPath = 1,
    SaveImgPath = 2,
    SaveAsImgPath = 3,
    OpenedVideoPath = 4,
    LastOpenedVideoPath = 5,
    UnlockPassword = 6,
    StayUnlocked = 7,
    PasswordPrompt = 8,
    exportFilePath = 9,
    BatchExportToAFile = 10,
    MainInterfaceLeftPos = 11,
    MainInterfaceRightPos = 12,
    InterfaceStyleProperty = 13,
    AppearanceScalingRules = 14,
    CompressionEnabled = 15,
    VideoAntiAliasingMode = 16,
    VideoAntiAliasingSamples = 17,
    VideoScaleMode = 18,
    exportCalibrationFilePath = 19,
    exportGammaCurveFilePath = 20,
    MinimizeTray = 21,
    RememberExitBehavior = 22,
    LogLevel = 23,
};

// Lets a QVariant carry the enum; it must follow the full definition, at global scope.
Q_DECLARE_METATYPE(BaseProperty)
