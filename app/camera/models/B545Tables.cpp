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
    "'%1',0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,'3840x2160',30,1,'3840x2160'",
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 15), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kB548U = {
    "b548", 0xB548,
    "'%1',0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,6,0,0,'2592x1944',30,1,'2592x1944'",
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 2592, 1944, 30), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 2592, 1944, 60)},
    usbRow(MJPEG, 2592, 1944, 60), 628, 256, 421};

const SeriesModel kB542U = {
    "b542", 0xB542,
    "'%1',0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,6,0,0,'4000x3000',30,1,'4000x3000'",
    {usbRow(NV12, 1920, 1080, 30), usbRow(NV12, 3840, 2160, 15), usbRow(NV12, 4000, 3000, 10),
     usbRow(MJPEG, 1920, 1080, 30), usbRow(MJPEG, 3840, 2160, 30), usbRow(MJPEG, 4000, 3000, 30)},
    usbRow(MJPEG, 4000, 3000, 30), 661, 256, 372};

// ---- first-generation network ---------------------------------------------------------------

const SeriesModel kB545Net = {
    "b545Net", 0,
    "'%1',0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,'3840x2160',30,1,'3840x2160'",
    {netRow(1920, 1080, kExtendedFps, 60), netRow(3840, 2160, kBasicFps, 30)},
    netRow(3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kB548Net = {
    "b548Net", 0,
    "'%1',0,0,1,0,56,150,0,0,628,256,421,50,128,50,8,0,0,2,0,2,0,0,'2592x1944',30,1,'2592x1944'",
    {netRow(1920, 1080, kExtendedFps, 60), netRow(2592, 1944, kBasicFps, 30)},
    netRow(2592, 1944, kBasicFps, 30), 628, 256, 421};

const SeriesModel kB542Net = {
    "b542Net", 0,
    "'%1',0,0,1,0,56,150,0,0,661,256,372,50,128,50,8,0,0,2,0,2,0,0,'4000x3000',30,1,'4000x3000'",
    {netRow(1920, 1080, kBasicFps, 30), netRow(3840, 2160, kBasicFps, 30), netRow(4000, 3000, kBasicFps, 30)},
    netRow(4000, 3000, kBasicFps, 30), 661, 256, 372};

} // namespace models
