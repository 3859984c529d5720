// The E5xx family's data: the records of its size groups (rows of
// ModelTables.def), the calibration base lengths of each model, and the
// family's zoom scales.
#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "camera/CameraInfo.h"
#include "camera/models/ModelControls.h"
#include "camera/models/ModelFrame.h"

class BaseCamera;
class QObject;

namespace models {

// One E5xx model. The three size groups share rows, tables and defaults:
// 1080 (E544, E548, E584, E588), 2160 (E545, E585), 3000 (E542, E582).
struct E5xxModel
{
    ModelRow row;                             // default camera row
    std::vector<CapabilityRow> netRows;       // MJPEG
    CapabilityRow netDefault;                 // default stream of the network model
    std::vector<CapabilityRow> usbRows;       // NV12, then MJPEG
    CapabilityRow usbDefault;                 // default stream of the USB model
};

const E5xxModel &e5xx1080();
const E5xxModel &e5xx2160();
const E5xxModel &e5xx3000();

// Calibration base lengths by model code.
constexpr double kE544BaseLength = 13.940103;
constexpr double kE548BaseLength = 18.02723;
constexpr double kE545BaseLength = 19.228659;
constexpr double kE542BaseLength = 18.377545;
// The "l" lens variant of any model.
constexpr double kLensLBaseLength = 7.210892;

// The largest number of ring-light parts an E5xx camera has; a camera that
// reports more has the rest ignored.
constexpr int kE5xxMaxLedParts = 4;

// 55 lengths in mm, entry z for zoom position z: base / ratio of z on the
// two-segment scale, to six decimals.
QList<double> e5xxCalibrationLengths(double baseLength);

// The family zoom scale: offset 3.0 and one open segment below the gate,
// else two segments up to zoomMax.
void applyE5xxZoomScale(CameraInfo &info, bool twoSegments);
// The "l" lens scale: offset -7.5, two segments up to zoomMax, "l" lengths.
void applyLensLZoomScale(CameraInfo &info);
// True when the model suffix is "l" in either case.
bool isLensL(const QString &suffix);

// The basic reset of the E5xx family: exposure, then (withFocus) focus, then
// the zoom, digital zoom and zoom speed defaults reported to the panel.
void e5xxResetBasic(BaseCamera &camera, bool withFocus);

// The ring-light list sized to what the camera reports, never past the
// family's parts; entry i gets index i.
void sizeE5xxLedParts(LedInfo &led);

// The level last used stays when some part has it; else the first part's.
void keepLastLedLevel(LedInfo &led);

} // namespace models
