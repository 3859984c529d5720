// Model data of the B545 family: default rows, capture tables and default
// streams of each camera.
#include "camera/models/B545Tables.h"

namespace models {

namespace {
constexpr int NV12 = StreamFormatNv12;
constexpr int MJPEG = StreamFormatMjpeg;

const std::vector<int> kExtendedFps = {10, 15, 25, 30, 45, 50, 60};
const std::vector<int> kBasicFps = {10, 15, 20, 25, 30};

CapabilityRow netRow(int width, int height, const std::vector<int> &fps, int wantedFps)
{
    return {MJPEG, width, height, fps, wantedFps, {86000}, 86000};
}
} // namespace

// ---- USB ---------------------------------------------------------------------------------

const SeriesModel kB545U = {
    "b545", 0xB545,
    ModelRow::B545U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 15), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kB548U = {
    "b548", 0xB548,
    ModelRow::B548U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 2592, 1944, 30), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 2592, 1944, 60)},
    usbRow(MJPEG, 2592, 1944, 60), 628, 256, 421};

const SeriesModel kB542U = {
    "b542", 0xB542,
    ModelRow::B542U,
    {usbRow(NV12, 1920, 1080, 30), usbRow(NV12, 3840, 2160, 15), usbRow(NV12, 4000, 3000, 10),
     usbRow(MJPEG, 1920, 1080, 30), usbRow(MJPEG, 3840, 2160, 30), usbRow(MJPEG, 4000, 3000, 30)},
    usbRow(MJPEG, 4000, 3000, 30), 661, 256, 372};

// ---- first-generation network ---------------------------------------------------------------

const SeriesModel kB545Net = {
    "b545Net", 0,
    ModelRow::B545Net,
    {netRow(1920, 1080, kExtendedFps, 60), netRow(3840, 2160, kBasicFps, 30)},
    netRow(3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kB548Net = {
    "b548Net", 0,
    ModelRow::B548Net,
    {netRow(1920, 1080, kExtendedFps, 60), netRow(2592, 1944, kBasicFps, 30)},
    netRow(2592, 1944, kBasicFps, 30), 628, 256, 421};

const SeriesModel kB542Net = {
    "b542Net", 0,
    ModelRow::B542Net,
    {netRow(1920, 1080, kBasicFps, 30), netRow(3840, 2160, kBasicFps, 30), netRow(4000, 3000, kBasicFps, 30)},
    netRow(4000, 3000, kBasicFps, 30), 661, 256, 372};

} // namespace models
