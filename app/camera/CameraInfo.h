// CameraInfo: the whole state of one camera (stream settings, every control
// with its range, regions, switches) as one copyable value. It is filled by
// the camera classes, sent with sendAllInfo and kept by the settings panel.
// The sub-records below exist only as parts of it.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVector>

#include <array>
#include <map>
#include <vector>

#include "camera/CameraControlRegion.h"
#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"
#include "camera/CaptureCapability.h"
#include "camera/ControlRange.h"
#include "camera/LedInfo.h"
#include "camera/ZoomSegment.h"
#include "camera/control/CameraControls.h"
#include "frame/HistogramInfo.h"
#include "frame/VideoFrame.h"

// First-generation focus region: one cell of a grid.
struct FocusGridRegion
{
    FocusGridRegion();

    bool enable = false;
    bool check = false;
    bool prevCheckStatus = false;
    bool displayRegion = false;
    bool modeSelectable = false;
    int mode = 0; // 0 fine grid, 1 coarse grid
    bool yAdjustable = false;
    // Firmware older than the model's threshold: the grid is never drawn
    // and focus keys step relatively.
    bool legacy = false;
    ControlRange x;
    ControlRange y;
    QColor color = QColor(Qt::red);
};

struct FocusInfo
{
    ControlRange value;
    int mode = FocusModeAuto;
    bool absolute = true; // a position slider rather than +/- steps
    bool autoSupported = false;
    bool manualSupported = false;
    bool onceSupported = false;
    bool areaSelectable = false;
    int regionVersion = 1; // 1 grid region, 2 rectangle
    FocusGridRegion region;
    CameraControlRegion regionV2;
    ControlRange speed;
};

struct ExposureInfo
{
    bool supported = false;
    int mode = ExposureModeAuto;
    ControlRange gain;
    bool gainUnitSupported = false;
    int gainUnit = ExposureGainUnitTimes;
    int timeUnit = 0;
    double timeConvertRatio = 1.0;
    ControlRange time;
    ControlRange longTime;
    ControlRange brightness; // exposure compensation
    CameraControlRegion region;
};

struct WhiteBalanceInfo
{
    bool supported = false;
    bool modeSelectable = false;
    bool settingsHidden = false;
    int mode = WbModeAuto;
    ControlRange temperature;
    ControlRange red;
    ControlRange green;
    ControlRange blue;
    CameraControlRegion region;
};

struct BlackBalanceInfo
{
    bool supported = false;
    ControlRange red;
    ControlRange green;
    ControlRange blue;
    CameraControlRegion region;
};

using CaptureCapabilityMap = std::map<StreamFormat, std::vector<CaptureCapability>>;

// An entry for each control of the table kept in the record's map rather
// than in a member of its own (control/ControlSupport.cpp).
std::map<CameraControl, ControlRange> keptControlRanges();

struct CameraInfo
{
    int pid = 0;
    QString versionText;
    QString modelSuffix;
    int firmwareVersion = 0; // major*100 + minor*10 + patch
    CaptureCapabilityMap captureCapabilities;
    CameraResolution snapResolution = CameraResolution(1920, 1080);
    CaptureCapability captureCapability;
    std::vector<int> rateControlModes;
    FocusInfo focus;
    ExposureInfo exposure;
    WhiteBalanceInfo whiteBalance;
    BlackBalanceInfo blackBalance;
    LedInfo led;
    CameraControlRegion roiRegion;
    bool ffcSupported = false;
    bool ffcEnabled = false;
    VideoFrame ffcAverageFrame;
    bool histogramSupported = false;
    bool histogramEnabled = false;
    std::vector<HistogramBoundaryInfo> histogramBoundaries;
    bool nosepieceSupported = false;
    bool rotateSupported = false;
    int rotate = 0;
    bool flip = false;
    bool mirror = false;
    bool flipMirrorSupported = false;
    bool zoomRelativeSupported = false;
    ControlRange zoom;
    ControlRange dzoom;
    ControlRange zoomSpeed;
    double zoomValueOffset = 0.0;
    std::vector<ZoomSegment> zoomSegments;
    ControlRange hue;
    ControlRange saturation;
    int oldSaturation = 0;
    ControlRange contrast;
    ControlRange sharpness;
    ControlRange gamma;
    ControlRange drc;
    ControlRange contrastEnhancement;
    ControlRange cacLevel;
    bool liveFusionSupported = false;
    bool liveStitchingSupported = false;
    bool defogSupported = false;
    bool defog = false;
    bool powerlineFrequencySupported = false;
    bool powerlineFrequency = false; // true 50 Hz
    bool monochromeSupported = false;
    bool monochrome = false;
    bool cacSupported = false;
    bool cac = false;
    bool ldciSupported = false;
    bool ldci = false;
    bool negativeSupported = false;
    bool negative = false;
    bool sharpnessEnhancementSupported = false;
    bool sharpnessEnhancement = false;
    bool highPerformanceSupported = false;
    bool highPerformance = false;
    bool resolutionSelectable = false;
    bool fpsSelectable = false;
    bool formatSelectable = false;
    bool bitrateSelectable = false;
    bool motorCenterSupported = false;
    bool gammaModeSupported = false;
    int gammaMode = GammaModeValue;
    QVector<QPointF> gammaCurve;
    bool sceneSupported = false;
    std::array<bool, 6> sceneModeAvailable{}; // one per DisplayMode
    int sceneMode = DisplayModeBiology;
    QList<double> zoomScaleTable;
    bool tofSupported = false;
    int tofMinDistance = 0;
    int tofMaxDistance = 1000;
    int tofDistance = 0;
    int tofInfinityDistance = 1000;
    int tofInFocusLow = 0;   // in-focus band of the distance
    int tofInFocusHigh = 1000;
    int tofAuxiliaryLow = 0; // the band with the auxiliary objective lens
    int tofAuxiliaryHigh = 1000;
    bool tofAuxiliaryObjectiveLensChecked = false;
    bool tofAuxiliaryObjectiveLensSupported = false;
    // The bounds and values of the controls without a member above, made
    // with every such control's entry (so reading one never adds it).
    std::map<CameraControl, ControlRange> controlRanges = keptControlRanges();
};

Q_DECLARE_METATYPE(CameraInfo)
