// The shared pieces of the camera model classes.
#include "camera/models/ModelFrame.h"

namespace models {

namespace {
constexpr int kUsbBitrate = 86000;
} // namespace

CapabilityRow usbRow(int format, int width, int height, int fps)
{
    return {format, width, height, {fps}, fps, {kUsbBitrate}, kUsbBitrate};
}

CaptureCapability makeCapability(const CapabilityRow &row)
{
    return CaptureCapability(row.format, CameraResolution(row.width, row.height), row.fpsList, row.wantedFps,
                             row.bitrateList, row.wantedBitrate);
}

CaptureCapabilityMap buildCapabilityTable(const std::vector<CapabilityRow> &rows)
{
    CaptureCapabilityMap table;
    for (const CapabilityRow &row : rows)
        table[static_cast<StreamFormat>(row.format)].push_back(makeCapability(row));
    return table;
}

QString defaultRowStatement(const char *values)
{
    return QStringLiteral("insert into  camera (pid, isnv12,decodeWay,exposureMode,exposureGain,"
                          "exposureCompensation,exposureTime,Zoom,whiteBalanceMode,whiteBalanceR,whiteBalanceG,"
                          "whiteBalanceB,hueValue,saturationValue,contrastValue,sharpnessValue,flip,mirror,"
                          "focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
                          "pictureResolution) values (") +
           QLatin1String(values) + QLatin1Char(')');
}

QString firmwareVersionText(int version, const QString &suffix)
{
    return QStringLiteral("%1.%2.%3").arg(version / 100).arg((version % 100) / 10).arg(version % 10) + suffix +
           QStringLiteral(" 5.6.1");
}

} // namespace models
