// The small enumerations carried by the camera signals and stored in the
// camera state: stream formats, control modes, upgrade and close reasons.
// All are plain 32-bit ints on the wire, so callers may pass the numbers.
#pragma once

#include <QMetaType>

enum StreamFormat : int {
    StreamFormatUnknown = -1,
    StreamFormatMjpeg = 0,
    StreamFormatNv12 = 1,
    StreamFormatYuy2 = 2,
    StreamFormatH264 = 3,
};

enum FocusMode : int { FocusModeAuto = 1, FocusModeManual = 2, FocusModeOnce = 3 };

enum ExposureMode : int { ExposureModeAuto = 1, ExposureModeManual = 2 };

enum WbMode : int { WbModeAuto = 1, WbModeManual = 2 };

enum ExposureGainUnit : int { ExposureGainUnitTimes = 0, ExposureGainUnitDecibel = 1 };

enum GammaMode : int { GammaModeValue = 0, GammaModeCurve = 1 };

// Scene modes.
enum DisplayMode : int {
    DisplayModeBiology = 0,
    DisplayModeIndustry = 1,
    DisplayModeMetallography = 2,
    DisplayModeMonocular = 3,
    DisplayModePreviousDefault = 4,
    DisplayModeHighDynamic = 5,
};

enum UpgradeStatus : int {
    UpgradeFailed = 0,
    UpgradeInProgress = 1,
    UpgradeFinished = 2,
    UpgradeSerialPortOccupied = 3,
    UpgradeModelMismatch = 5,
    UpgradeVersionMismatch = 6,
    UpgradeCrcError = 7,
    UpgradeInvalidFile = 8,
};

enum CameraType : int { CameraTypeUsb = 0, CameraTypeNetwork = 1 };

// Why a camera was closed; the main window picks its warning from it.
enum CameraCloseReason : int {
    CloseOpenFailed = 0,
    CloseSystemNotSupported = 1,
    CloseModelNotSupported = 2,
    CloseDisconnected = 3,
    CloseByProgram = 4,
    CloseUsbConnectionFailed = 5,
    CloseVanished = 6,
    CloseHighFrameRateFailed = 7,
    CloseSwitchingHighFrameRate = 8,
};

Q_DECLARE_METATYPE(StreamFormat)
Q_DECLARE_METATYPE(FocusMode)
Q_DECLARE_METATYPE(ExposureMode)
Q_DECLARE_METATYPE(WbMode)
Q_DECLARE_METATYPE(ExposureGainUnit)
Q_DECLARE_METATYPE(GammaMode)
Q_DECLARE_METATYPE(DisplayMode)
Q_DECLARE_METATYPE(UpgradeStatus)
Q_DECLARE_METATYPE(CameraType)
Q_DECLARE_METATYPE(CameraCloseReason)
