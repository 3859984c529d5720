// Model data of the Y families: default rows, capture tables and
// defaults, as the cameras were specified.
#include "camera/models/YFamilyTables.h"

namespace models {

namespace {
constexpr int NV12 = StreamFormatNv12;
constexpr int MJPEG = StreamFormatMjpeg;
} // namespace

// Values are matched to fields by position, base record first: after the default stream come three
// white balance gains (515, 256, 400), then scene 2 saturation 140 and sharpness 170. The default
// stream repeats the largest NV12 row of the capture table, here and in the records below, so a
// changed rate has to be changed in both places.
const YModel kY471 = {
    "y471", 0x1471,
    ModelRow::Y471,
    {usbRow(NV12, 1280, 972, 60), usbRow(NV12, 1536, 1024, 30), usbRow(NV12, 1920, 1080, 60),
     usbRow(NV12, 2560, 1944, 30), usbRow(NV12, 3072, 2048, 23), usbRow(MJPEG, 1280, 972, 60),
     usbRow(MJPEG, 1920, 1080, 60), usbRow(MJPEG, 2560, 1944, 50), usbRow(MJPEG, 3072, 2048, 30)},
    usbRow(NV12, 3072, 2048, 23), 515, 256, 400, 140, 170};

// NV12 takes 1.5 bytes a pixel, so 3840x2160 at 17 is already about 211 MB a second; the
// compressed MJPEG row of the same size reaches 30.
const YModel kY476 = {
    "y476", 0x1476,
    ModelRow::Y476,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 17), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(NV12, 3840, 2160, 17), 538, 256, 408, 150, 180};

const YModel kY448 = {
    "y448", 0x1448,
    ModelRow::Y448,
    {usbRow(NV12, 2048, 1080, 60), usbRow(NV12, 1984, 1500, 30), usbRow(NV12, 3968, 3000, 12),
     usbRow(MJPEG, 1984, 1500, 30), usbRow(MJPEG, 3968, 3000, 30)},
    usbRow(NV12, 3968, 3000, 12), 551, 256, 403, 145, 200};

// MJPEG is offered at full size only, so the two smaller sizes exist just in NV12.
const YModel kY487 = {
    "y487", 0x1487,
    ModelRow::Y487,
    {usbRow(NV12, 1792, 1216, 60), usbRow(NV12, 2688, 1824, 30), usbRow(NV12, 5440, 3648, 7),
     usbRow(MJPEG, 5440, 3648, 20)},
    usbRow(NV12, 5440, 3648, 7), 532, 256, 411, 140, 180};

const YModel kY879 = {
    "Y879", 0x1879,
    ModelRow::Y879,
    {usbRow(NV12, 2368, 1984, 30), usbRow(MJPEG, 2368, 1984, 60)},
    usbRow(NV12, 2368, 1984, 30), 538, 256, 408, 0, 0};

// The three zero gains keep the base's, and the last two zeros keep the scene 2 values of the base
// table.
const YModel kY878 = {
    "y878", 0x1878,
    ModelRow::Y878,
    {usbRow(NV12, 1920, 1080, 60), usbRow(MJPEG, 1920, 1080, 60)},
    usbRow(NV12, 1920, 1080, 60), 0, 0, 0, 0, 0};

// Streams and gains equal kY476's; the records differ in the scene 2 pair, which is left to the
// base table here.
const YModel kY876 = {
    "Y876", 0x1876,
    ModelRow::Y876,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 17), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(NV12, 3840, 2160, 17), 538, 256, 408, 0, 0};

const YModel kH572 = {
    "h572", 0x3572,
    ModelRow::H572,
    {usbRow(NV12, 2048, 2048, 25), usbRow(MJPEG, 2048, 2048, 25)},
    usbRow(NV12, 2048, 2048, 25), 0, 0, 0, 0, 0};

// The sizes are those of kY471 with higher rates at the top: NV12 2560x1944 rises from 30 to 47
// and 3072x2048 from 23 to 30.
const YModel kY571 = {
    "Y571", 0x1571,
    ModelRow::Y571,
    {usbRow(NV12, 1280, 972, 60), usbRow(NV12, 1536, 1024, 30), usbRow(NV12, 1920, 1080, 60),
     usbRow(NV12, 2560, 1944, 47), usbRow(NV12, 3072, 2048, 30), usbRow(MJPEG, 1280, 972, 60),
     usbRow(MJPEG, 1920, 1080, 60), usbRow(MJPEG, 2560, 1944, 60), usbRow(MJPEG, 3072, 2048, 30)},
    usbRow(NV12, 3072, 2048, 30), 0, 0, 0, 140, 200};

const YModel kY572 = {
    "Y572", 0x1572,
    ModelRow::Y572,
    {usbRow(NV12, 2048, 2048, 25), usbRow(MJPEG, 2048, 2048, 25)},
    usbRow(NV12, 2048, 2048, 25), 0, 0, 0, 140, 200};

// The small size is half the large one in each direction, and both formats run at the same rates,
// 88 and 35.
const YModel kY579 = {
    "Y579", 0x1579,
    ModelRow::Y579,
    {usbRow(NV12, 1216, 1024, 88), usbRow(NV12, 2432, 2048, 35), usbRow(MJPEG, 1216, 1024, 88),
     usbRow(MJPEG, 2432, 2048, 35)},
    usbRow(NV12, 2432, 2048, 35), 0, 0, 0, 140, 200};

const YModel kY576 = {
    "Y576", 0x1576,
    ModelRow::Y576,
    {usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 3840, 2160, 17), usbRow(MJPEG, 1920, 1080, 60),
     usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(NV12, 3840, 2160, 17), 0, 0, 0, 140, 200};

const YModel kY279 = {
    "y279", 0x1279,
    ModelRow::Y279,
    {usbRow(NV12, 1280, 972, 60), usbRow(NV12, 1920, 1080, 60), usbRow(NV12, 2560, 1944, 48),
     usbRow(MJPEG, 1280, 972, 60), usbRow(MJPEG, 1920, 1080, 60), usbRow(MJPEG, 2560, 1944, 60)},
    usbRow(NV12, 2560, 1944, 48), 0, 0, 0, 145, 220};

// The one stream that differs from kY571 is NV12 2560x1944, at 45 instead of 47.
const YModel kY271 = {
    "Y271", 0x1271,
    ModelRow::Y271,
    {usbRow(NV12, 1280, 972, 60), usbRow(NV12, 1536, 1024, 30), usbRow(NV12, 1920, 1080, 60),
     usbRow(NV12, 2560, 1944, 45), usbRow(NV12, 3072, 2048, 30), usbRow(MJPEG, 1280, 972, 60),
     usbRow(MJPEG, 1920, 1080, 60), usbRow(MJPEG, 2560, 1944, 60), usbRow(MJPEG, 3072, 2048, 30)},
    usbRow(NV12, 3072, 2048, 30), 0, 0, 0, 140, 200};

// The default stream puts size before speed: 3840x2160 at 6, though NV12 1920x1080 runs at 30.
const YModel kY276 = {
    "Y276", 0x1276,
    ModelRow::Y276,
    {usbRow(NV12, 1920, 1080, 30), usbRow(NV12, 3072, 1728, 10), usbRow(NV12, 3840, 2160, 6),
     usbRow(MJPEG, 1920, 1080, 60), usbRow(MJPEG, 3072, 1728, 40), usbRow(MJPEG, 3840, 2160, 30)},
    usbRow(NV12, 3840, 2160, 6), 538, 256, 408, 0, 0};

} // namespace models
