// Model data of the T, C and V series: default rows, capture tables and
// default streams of each camera.
#include "camera/models/SeriesTables.h"

#include <limits>

namespace models {

namespace {
constexpr int NV12 = StreamFormatNv12;
constexpr int MJPEG = StreamFormatMjpeg;
constexpr int H264 = StreamFormatH264;

const std::vector<int> kExtendedFps = {10, 15, 25, 30, 45, 50, 60};
const std::vector<int> kBasicFps = {10, 15, 20, 25, 30};
const std::vector<int> kBasicBitrates = {10000, 15000, 20000, 30000};

CapabilityRow netRow(int format, int width, int height, const std::vector<int> &fps, int wantedFps)
{
    return {format, width, height, fps, wantedFps, {86000}, 86000};
}

// Network H.264 records: the basic bitrates, 86000 wanted (so 30000 current).
CapabilityRow h264Row(int width, int height, const std::vector<int> &fps, int wantedFps)
{
    return {H264, width, height, fps, wantedFps, kBasicBitrates, 86000};
}
} // namespace

// ---- T481 family and its relatives (USB) ------------------------------------------

const SeriesModel kT481U = {
    "t481", 0x2481,
    ModelRow::T481U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 15), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kC976U = {
    "c976", 0xC976,
    ModelRow::C976U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 15), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kT871U = {
    "t871", 0x2871,
    ModelRow::T871U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 30), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 60)},
    usbRow(MJPEG, 3840, 2160, 60), 628, 256, 421};

const SeriesModel kT544U = {
    "t544", 0x2544,
    ModelRow::T544U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(MJPEG, 1920, 1080, 60)},
    usbRow(MJPEG, 1920, 1080, 60), 628, 256, 421};

const SeriesModel kC074WU = {
    "c074", 0xC074,
    ModelRow::C074WU,
    {usbRow(NV12, 1280, 720, 17), usbRow(NV12, 1920, 1080, 8), usbRow(MJPEG, 1280, 720, 30),
     usbRow(MJPEG, 1920, 1080, 30), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 512, 256, 478};

// ---- V series (USB) ------------------------------------------------------------------

const SeriesModel kV848U = {
    "v848", 0x0848,
    ModelRow::V848U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 15), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kV488U = {
    "v488", 0x0488,
    ModelRow::V488U,
    {usbRow(NV12, 1280, 720, 60), usbRow(NV12, 1920, 1080, 60), usbRow(MJPEG, 1280, 720, 60),
     usbRow(MJPEG, 1920, 1080, 60)},
    usbRow(MJPEG, 1920, 1080, 60), 628, 256, 421};

const SeriesModel kV482U = {
    "v482", 0x0482,
    ModelRow::V482U,
    {usbRow(NV12, 1280, 720, 30), usbRow(NV12, 1920, 1080, 30), usbRow(NV12, 3840, 2160, 15),
     usbRow(MJPEG, 1280, 720, 30), usbRow(MJPEG, 1920, 1080, 30), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 628, 256, 421};

const SeriesModel kV878U = {
    "v878", 0x0878,
    ModelRow::V878U,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 20), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 560, 256, 470};

const SeriesModel kV448U = {
    "v448", 0x0448,
    ModelRow::V448U,
    {usbRow(NV12, 1280, 720, 17), usbRow(NV12, 1920, 1080, 8), usbRow(MJPEG, 1280, 720, 60),
     usbRow(MJPEG, 1920, 1080, 60)},
    usbRow(MJPEG, 1920, 1080, 60), 490, 256, 369};

const SeriesModel kV442U = {
    "v442", 0x0442,
    ModelRow::V442U,
    {usbRow(NV12, 1280, 720, 30), usbRow(NV12, 1920, 1080, 17), usbRow(NV12, 3840, 2160, 8),
     usbRow(MJPEG, 1280, 720, 30), usbRow(MJPEG, 1920, 1080, 30), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(MJPEG, 3840, 2160, 30), 512, 256, 478};

// ---- C series (network) --------------------------------------------------------------

const SeriesModel kC674WNet = {
    "C674WNet", 0,
    ModelRow::C674WNet,
    {{H264, 1280, 720, {10, 15, 20, 25}, 25, {10000, 15000, 20000}, 86000},
     {H264, 1920, 1080, {10, 15, 20, 25}, 25, {10000, 15000, 20000}, 86000}},
    {MJPEG, 1920, 1080, {10, 15, 20, 25}, 25, {10000}, 10000}, 608, 269, 395};

const SeriesModel kC074WNet = {
    "c074wNet", 0,
    ModelRow::C074WNet,
    {netRow(MJPEG, 1920, 1080, kBasicFps, 30), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, {25}, 25), 512, 256, 478};

// ---- T series (network) --------------------------------------------------------------

const SeriesModel kT871Net = {
    "t871Net", 0,
    ModelRow::T871Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kT544Net = {
    "t544Net", 0,
    ModelRow::T544Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60)},
    netRow(MJPEG, 1920, 1080, kExtendedFps, 60), 628, 256, 421};

const SeriesModel kT441NewNet = {
    "t441Net", 0,
    ModelRow::T441NewNet,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kT545NewNet = {
    "t545Net", 0,
    ModelRow::T545NewNet,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kT542NewNet = {
    "t542Net", 0,
    ModelRow::T542NewNet,
    {netRow(MJPEG, 1920, 1080, kBasicFps, 30), netRow(MJPEG, 3840, 2160, kBasicFps, 30),
     netRow(MJPEG, 4000, 3000, kBasicFps, 30)},
    netRow(MJPEG, 4000, 3000, kBasicFps, 30), 661, 256, 372};

// ---- V series (network) --------------------------------------------------------------

const SeriesModel kV848Net = {
    "v848Net", 0,
    ModelRow::V848Net,
    {netRow(MJPEG, 1280, 720, kExtendedFps, 60), netRow(MJPEG, 1920, 1080, kExtendedFps, 60),
     netRow(MJPEG, 3840, 2160, kBasicFps, 30), h264Row(1280, 720, kExtendedFps, 60),
     h264Row(1920, 1080, kExtendedFps, 60), h264Row(3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kV488Net = {
    "v488Net", 0,
    ModelRow::V488Net,
    {netRow(MJPEG, 1280, 720, kExtendedFps, 60), netRow(MJPEG, 1920, 1080, kExtendedFps, 60),
     h264Row(1280, 720, kExtendedFps, 60), h264Row(1920, 1080, kExtendedFps, 60)},
    netRow(MJPEG, 1920, 1080, kExtendedFps, 60), 628, 256, 421};

const SeriesModel kV482Net = {
    "v482Net", 0,
    ModelRow::V482Net,
    {netRow(MJPEG, 1280, 720, kBasicFps, 30), netRow(MJPEG, 1920, 1080, kBasicFps, 30),
     netRow(MJPEG, 3840, 2160, kBasicFps, 30), h264Row(1280, 720, kBasicFps, 30),
     h264Row(1920, 1080, kBasicFps, 30), h264Row(3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

// ---- T545 and T441 first-generation network models --------------------------------------

const SeriesModel kT545Net = {
    "t545Net", 0,
    ModelRow::T545Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

const SeriesModel kT542Net = {
    "t542Net", 0,
    ModelRow::T542Net,
    {netRow(MJPEG, 1920, 1080, kBasicFps, 30), netRow(MJPEG, 3840, 2160, kBasicFps, 30),
     netRow(MJPEG, 4000, 3000, kBasicFps, 30)},
    netRow(MJPEG, 4000, 3000, kBasicFps, 30), 661, 256, 372};

const SeriesModel kT441Net = {
    "t441Net", 0,
    ModelRow::T441Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 628, 256, 421};

// ---- V878 family (network) ------------------------------------------------------------

const SeriesModel kV878Net = {
    "v878Net", 0,
    ModelRow::V878Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, kBasicFps, 30), 560, 256, 470};

const SeriesModel kV448Net = {
    "v448Net", 0,
    ModelRow::V448Net,
    {netRow(MJPEG, 1920, 1080, kExtendedFps, 60)},
    netRow(MJPEG, 1920, 1080, kExtendedFps, 60), 490, 256, 369};

const SeriesModel kV442Net = {
    "v442Net", 0,
    ModelRow::V442Net,
    {netRow(MJPEG, 1920, 1080, kBasicFps, 30), netRow(MJPEG, 3840, 2160, kBasicFps, 30)},
    netRow(MJPEG, 3840, 2160, {25}, 25), 512, 256, 478};

// ---- zoom scales ------------------------------------------------------------------------

void applyV848ZoomScale(CameraInfo &info)
{
    const int zoomMax = info.zoom.max;
    info.zoomValueOffset = 0.0;
    info.zoomSegments = {{0, 130, 1.0, 14.0, 10}, {130, zoomMax, 14.0, 14.0 + (zoomMax - 130), 1}};
}

void applyOpenZoomSegment(CameraInfo &info)
{
    info.zoomSegments = {{0, 2147483647, 1.0, std::numeric_limits<double>::max(), 10}};
}

void mapDigitalZoomUi(CameraInfo &info)
{
    ControlRange &d = info.dzoom;
    if (d.max > 0) {
        d.mapToUiScale(20);
    } else {
        d.uiMapped = true;
        d.uiMin = 0;
        d.uiMax = 20;
    }
}

} // namespace models
