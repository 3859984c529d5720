// The models' records, built from ModelTables.def.
#include "camera/models/B545Tables.h"
#include "camera/models/E5xxTables.h"
#include "camera/models/SeriesTables.h"
#include "camera/models/YFamilyTables.h"

#include "constants/StreamConstants.h"

namespace models {

namespace {
constexpr int NV12 = StreamFormatNv12;
constexpr int MJPEG = StreamFormatMjpeg;
constexpr int H264 = StreamFormatH264;
// It is the current bitrate of each row netRow builds, and in rows made with N also the only one
// on offer.
constexpr int kNetBitrate = 86000;

const std::vector<int> &Basic = BasicFpsList;
const std::vector<int> &Extended = ExtendedFpsList;
// Objects at namespace scope are initialised in the order they are defined here, so these lists
// must stay above the first include of ModelTables.def, whose rows may read them.
const std::vector<int> Fps25 = {25};
const std::vector<int> C674WFps = {10, 15, 20, 25};
const std::vector<int> C674WBitrates = {10000, 15000, 20000};
const std::vector<int> Bitrate10000 = {10000};

CapabilityRow netRow(int format, int width, int height, const std::vector<int> &fps, int wantedFps,
                     const std::vector<int> &bitrates)
{
    return {format, width, height, fps, wantedFps, bitrates, kNetBitrate};
}

#define U(format, width, height, fps) usbRow(format, width, height, fps)
#define N(width, height, fps, wanted) netRow(MJPEG, width, height, fps, wanted, {kNetBitrate})
#define H(width, height, fps, wanted) netRow(H264, width, height, fps, wanted, BasicBitrateList)
#define ROW(format, width, height, fps, wanted, bitrates, wantedBitrate) \
    CapabilityRow{format, width, height, fps, wanted, bitrates, wantedBitrate}

// The first pass over ModelTables.def defines the capture vectors and expands the model macros to
// nothing. CAPTURES is variadic because the commas between rows would otherwise split them into
// separate macro arguments.
#define CAPTURES(name, ...) const std::vector<CapabilityRow> name = {__VA_ARGS__};
#define SERIES_MODEL(...)
#define Y_MODEL(...)
#define E5XX_MODEL(...)
#include "camera/models/ModelTables.def"
#undef CAPTURES
#undef SERIES_MODEL
#undef Y_MODEL
#undef E5XX_MODEL
} // namespace

// The second pass drops the vectors and builds the records, which can name any vector from the
// first pass.
#define CAPTURES(...)
// One token gives both the constant and its enumerator: T481U yields kT481U with ModelRow::T481U.
// The extern declaration in the header gives the const record external linkage.
#define SERIES_MODEL(row, key, captures, stream, red, green, blue) \
    const SeriesModel k##row = {key, ModelRow::row, captures, stream, red, green, blue};
#define Y_MODEL(row, key, captures, stream, red, green, blue, saturation, sharpness) \
    const YModel k##row = {{key, ModelRow::row, captures, stream, red, green, blue}, saturation, sharpness};
// Size is pasted into both the function name and the row. The record is a function-local static,
// built on the first call and shared by later ones.
#define E5XX_MODEL(size, netCaptures, netDefault, usbCaptures, usbDefault)                                   \
    const E5xxModel &e5xx##size()                                                                            \
    {                                                                                                        \
        static const E5xxModel model = {ModelRow::E5xx##size, netCaptures, netDefault, usbCaptures, usbDefault}; \
        return model;                                                                                        \
    }
#include "camera/models/ModelTables.def"
#undef CAPTURES
#undef SERIES_MODEL
#undef Y_MODEL
#undef E5XX_MODEL

#undef U
#undef N
#undef H
#undef ROW

} // namespace models
