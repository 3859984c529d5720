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

namespace {
const DefaultRow kRows[] = {
#define MODEL_ROW(model, ...) {__VA_ARGS__},
#define Plain RowText::Plain
#define BlankBeforeBitrate RowText::BlankBeforeBitrate
#include "camera/models/ModelRows.def"
#undef BlankBeforeBitrate
#undef Plain
#undef MODEL_ROW
};
} // namespace

const DefaultRow &defaultRow(ModelRow row)
{
    return kRows[static_cast<int>(row)];
}

QString defaultRowStatement(ModelRow which)
{
    const DefaultRow &r = defaultRow(which);
    QStringList values{QStringLiteral("'%1'")};
    for (int v : {r.isnv12, r.decodeWay, r.exposureMode, r.exposureGain, r.exposureCompensation, r.exposureTime,
                  r.zoom, r.whiteBalanceMode, r.whiteBalanceR, r.whiteBalanceG, r.whiteBalanceB, r.hueValue,
                  r.saturationValue, r.contrastValue, r.sharpnessValue, r.flip, r.mirror, r.focusMode,
                  r.focusValue, r.hdrValue, r.defogMode, r.frameMode})
        values << QString::number(v);
    const QString bitrate = QString::number(r.bitrate);
    values << QStringLiteral("'%1'").arg(QLatin1String(r.resolution)) << QString::number(r.fps)
           << (r.text == RowText::BlankBeforeBitrate ? QLatin1Char(' ') + bitrate : bitrate)
           << QStringLiteral("'%1'").arg(QLatin1String(r.pictureResolution));
    return QStringLiteral("insert into  camera (pid, isnv12,decodeWay,exposureMode,exposureGain,"
                          "exposureCompensation,exposureTime,Zoom,whiteBalanceMode,whiteBalanceR,whiteBalanceG,"
                          "whiteBalanceB,hueValue,saturationValue,contrastValue,sharpnessValue,flip,mirror,"
                          "focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
                          "pictureResolution) values (") +
           values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString firmwareVersionText(int version, const QString &suffix)
{
    return QStringLiteral("%1.%2.%3").arg(version / 100).arg((version % 100) / 10).arg(version % 10) + suffix +
           QStringLiteral(" 5.6.1");
}

CameraControlRegion regionAt(const CameraControlRegion &region, const QRect &r)
{
    CameraControlRegion moved = region;
    moved.x = r.x();
    moved.y = r.y();
    moved.width = r.width();
    moved.height = r.height();
    return moved;
}

} // namespace models
