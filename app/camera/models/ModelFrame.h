// What every camera model class is built from: its capture table as rows of
// data, its default camera-table row, and the version text it shows.
#pragma once

#include <QRect>
#include <QString>

#include <vector>

#include "camera/CameraInfo.h"

namespace models {

// One capture capability of a model table. The current rate and bitrate
// follow from the wanted ones by CaptureCapability's rule.
struct CapabilityRow
{
    int format;
    int width;
    int height;
    std::vector<int> fpsList;
    int wantedFps;
    std::vector<int> bitrateList;
    int wantedBitrate;
};

// A USB model's record: one frame rate, the bitrate list {86000}.
CapabilityRow usbRow(int format, int width, int height, int fps);
CaptureCapability makeCapability(const CapabilityRow &row);
// The rows by format, each format's records in the order listed.
CaptureCapabilityMap buildCapabilityTable(const std::vector<CapabilityRow> &rows);

// How a default row's statement is written.
enum class RowText {
    Plain,
    BlankBeforeBitrate, // ", 1" before the bitrate
};

// A model's default camera-table row: one field a column after pid.
struct DefaultRow
{
    int isnv12, decodeWay, exposureMode, exposureGain, exposureCompensation, exposureTime, zoom;
    int whiteBalanceMode, whiteBalanceR, whiteBalanceG, whiteBalanceB;
    int hueValue, saturationValue, contrastValue, sharpnessValue, flip, mirror;
    int focusMode, focusValue, hdrValue, defogMode, frameMode;
    const char *resolution;
    int fps, bitrate;
    const char *pictureResolution;
    RowText text;
};

// The models' rows, kept in ModelRows.def.
enum class ModelRow {
#define MODEL_ROW(model, ...) model,
#include "camera/models/ModelRows.def"
#undef MODEL_ROW
};

const DefaultRow &defaultRow(ModelRow row);

// The insert statement of a model's default row: the one column list of
// table camera and the row's values ("'%1'" for the camera database key).
QString defaultRowStatement(ModelRow row);

// "1.6.1" for 161, then the suffix, a blank and "5.6.1".
QString firmwareVersionText(int version, const QString &suffix);

// region moved to r (as rotated onto the sensor), every other field kept.
CameraControlRegion regionAt(const CameraControlRegion &region, const QRect &r);

} // namespace models
