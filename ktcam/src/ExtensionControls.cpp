// Vendor extension controls over the typed and raw extension-unit access.
#include "ExtensionControls.h"

#include <algorithm>
#include <cstring>

#include "Logger.h"
#include "XuProtocol.h"
#include "ktcam.h"

namespace kt {

namespace {

// Translates camera settings into the words and byte blocks of the vendor extension unit, and
// back. A typical call traces itself, takes the unit from the device, checks its pointers, then
// goes through XuProtocol or exchanges raw selector-7 blocks with the unit. Two constant tables
// supply type numbers, codings and log names for the block features and the regions; the LED,
// gamma, id and name calls carry their own layouts. Selector-7 blocks share one shape: a head, the
// data length in byte 4 and the data from byte 5. Nothing is cached here between calls, so the
// camera holds all the state.
enum class Decoding { Int32, Byte, Word, Temperature };

// One row per block feature. The coding decides both the length byte and how the data bytes are
// read, so setBlock and getBlock stay in step by sharing the row.
struct BlockEntry
{
    int type;
    Decoding decoding;
    const char *getName;
    const char *rangeName; // null: no range
};

// Number of data bytes a coding takes, as stored in block byte 4. Word and Temperature both take
// two: low and high byte for the first, sign flag and magnitude for the second.
constexpr int lengthOf(Decoding decoding)
{
    return decoding == Decoding::Int32 ? 4 : decoding == Decoding::Byte ? 1 : 2;
}

// KT_BLOCK_ENTRY pastes a row's exports column onto KT_BLOCK_RANGE_, which selects one of these
// three. A new value in that column needs a macro of its own here, or the table will not compile.
#define KT_BLOCK_RANGE_SetGetRange(stem) "ktcam_get_" #stem "_range_win"
#define KT_BLOCK_RANGE_SetGet(stem) nullptr
#define KT_BLOCK_RANGE_Get(stem) nullptr
// The stem is turned into text, so a stem abc gives "ktcam_get_abc_win". No setter name is stored,
// because setBlock receives it from its caller.
#define KT_BLOCK_ENTRY(feature, type, coding, exports, stem, label)                                                    \
    {type, Decoding::coding, "ktcam_get_" #stem "_win", KT_BLOCK_RANGE_##exports(stem)},
// Indexed by ExtensionControls::BlockFeature.
constexpr BlockEntry kBlocks[ExtensionControls::BlockFeatureCount] = {KT_BLOCK_CONTROLS(KT_BLOCK_ENTRY)};
#undef KT_BLOCK_ENTRY
#undef KT_BLOCK_RANGE_Get
#undef KT_BLOCK_RANGE_SetGet
#undef KT_BLOCK_RANGE_SetGetRange

// A region has two transports: wordType addresses the packed words of setRegion and getRegion,
// blockType the nine-byte block of the V2 calls.
struct RegionEntry
{
    int wordType;
    int blockType;
    const char *setName, *getName, *setV2Name, *getV2Name;
};

// Indexed by ExtensionControls::Region, so the rows must keep the order of that enum: exposure
// first, then white balance.
constexpr RegionEntry kRegions[2] = {
    {0, 10, "ktcam_set_auto_exposure_region_win", "ktcam_get_auto_exposure_region_win",
     "ktcam_set_auto_exposure_region_v2_win", "ktcam_get_auto_exposure_region_v2_win"},
    {1, 11, "ktcam_set_auto_whitebalance_region_win", "ktcam_get_auto_whitebalance_region_win",
     "ktcam_set_auto_whitebalance_region_v2_win", "ktcam_get_auto_whitebalance_region_v2_win"},
};

// Indexed by the loop counter of getBlockRange, so the order must match its output array.
constexpr const char *kRangeFailures[4] = {"{} get min failed!", "{} get max failed!", "{} get def failed!",
                                           "{} get step failed!"};

constexpr int kLedSelector = 17;
constexpr int kRingSelector = 19;
// The one product id for which setDeviceName goes ahead; with another id it fails before any
// transfer.
constexpr uint16_t kNamedPid = 0x1276;

// Folds a null device and a device without an extension unit into one null result. After a
// non-null result the callers may therefore use d without a further test.
ExtensionUnit *xuOf(ControlDevice *d)
{
    return d ? d->extensionUnit() : nullptr;
}

// Returns the failure code so that a caller can log and leave in a single return statement.
int warnFailed(const char *name)
{
    KT_WARN("{} failed!", name);
    return KTCAM_FAILED;
}

// Multi-byte values are little-endian. Word is unsigned, so -1 written as a Word reads back as
// 65535. Temperature is a sign flag followed by a magnitude: bytes 1 and 5 give -5. The length
// byte is not looked at here; getBlock compares it before decoding.
int32_t decode(const XuProtocol::Block &b, Decoding decoding)
{
    switch (decoding) {
    case Decoding::Int32:
        // The top byte is widened to unsigned before the shift, since a value of 0x80 or more
        // would otherwise be shifted into the sign bit of an int.
        return static_cast<int32_t>(b[5] | (b[6] << 8) | (b[7] << 16) | (static_cast<uint32_t>(b[8]) << 24));
    case Decoding::Byte: return b[5];
    case Decoding::Word: return b[5] | (b[6] << 8);
    case Decoding::Temperature: return b[5] != 0 ? -static_cast<int32_t>(b[6]) : b[6];
    }
    return 0;
}

// value in the block's payload bytes, the inverse of decode().
void encode(XuProtocol::Block *b, Decoding decoding, int value)
{
    // Working on the unsigned form keeps shifts and negation well defined even for the smallest
    // int. For a temperature of -5, u is 0xFFFFFFFB and 0u - u is 5, so the data bytes become 1
    // and 5. The magnitude has one byte, so only its low eight bits are sent.
    const uint32_t u = static_cast<uint32_t>(value);
    (*b)[4] = static_cast<uint8_t>(lengthOf(decoding));
    switch (decoding) {
    case Decoding::Int32:
        for (int i = 0; i < 4; ++i)
            (*b)[5 + i] = static_cast<uint8_t>(u >> (8 * i));
        break;
    case Decoding::Byte: (*b)[5] = static_cast<uint8_t>(u); break;
    case Decoding::Word:
        (*b)[5] = static_cast<uint8_t>(u);
        (*b)[6] = static_cast<uint8_t>(u >> 8);
        break;
    case Decoding::Temperature:
        (*b)[5] = value < 0 ? 1 : 0;
        (*b)[6] = static_cast<uint8_t>(value < 0 ? 0u - u : u);
        break;
    }
}

// One raw selector-7 exchange: sends request, reads the answer and checks
// that it starts with the expected bytes. The messages name each step.
int rawBlockExchange(ExtensionUnit *xu, const char *name, const XuProtocol::Block &request, XuProtocol::Block *answer,
                     const char *setFailure, const char *getFailure, const uint8_t *echo, int echoLength)
{
    // The request must go out first: it tells the camera what the following read of the same
    // selector is to return.
    if (xu->set(XuProtocol::kBlockSelector, request.data(), XuProtocol::kBlockSize) != KTCAM_OK) {
        // The format arrives as a parameter, so fmt cannot check it at compile time. Each text
        // passed in needs exactly one placeholder, for the name.
        KT_ERROR(fmt::runtime(setFailure), name);
        return KTCAM_FAILED;
    }
    answer->fill(0);
    if (xu->get(XuProtocol::kBlockSelector, answer->data(), XuProtocol::kBlockSize) != KTCAM_OK) {
        KT_ERROR(fmt::runtime(getFailure), name);
        return KTCAM_FAILED;
    }
    // The camera repeats the head of the request in its answer. A different head means the bytes
    // do not answer this request, so the data behind it must not be used.
    if (std::memcmp(answer->data(), echo, static_cast<size_t>(echoLength)) != 0) {
        KT_ERROR("{}, get wrong data!", name);
        return KTCAM_FAILED;
    }
    return KTCAM_OK;
}

// Bytes after head stay zero. The copy has no bound of its own, so head must not be longer than a
// block.
XuProtocol::Block blockOf(std::initializer_list<uint8_t> head)
{
    XuProtocol::Block b{};
    std::copy(head.begin(), head.end(), b.begin());
    return b;
}

} // namespace

// The word is masked in unsigned form, which drops the bits above the value field and keeps the
// result from going negative. On failure *value is left alone.
int ExtensionControls::getWord(ControlDevice *d, int customType, const char *name, int *value)
{
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !value)
        return KTCAM_FAILED;
    int32_t word = 0;
    if (XuProtocol::eu16Get(xu, customType, 0, &word) != KTCAM_OK)
        return warnFailed(name);
    *value = static_cast<int32_t>(static_cast<uint32_t>(word) & XuProtocol::kValueMask);
    return KTCAM_OK;
}

// format is handed to fmt at run time with setName and value, in that order, so its placeholders
// must suit a string and an int. f indexes the table unchecked and must be below
// BlockFeatureCount.
int ExtensionControls::setBlock(ControlDevice *d, BlockFeature f, const char *format, const char *setName, int value)
{
    const BlockEntry &e = kBlocks[f];
    KT_TRACE(fmt::runtime(format), setName, value);
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    encode(&block, e.decoding, value);
    return XuProtocol::eu7Set(xu, e.type, &block);
}

// *value is written only after both the transfer and the length check have passed, so a failed
// call leaves the caller's number as it was.
int ExtensionControls::getBlock(ControlDevice *d, BlockFeature f, int *value)
{
    const BlockEntry &e = kBlocks[f];
    KT_TRACE("{}", e.getName);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !value)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    if (XuProtocol::eu7Get(xu, e.type, XuProtocol::Current, &block) != KTCAM_OK) {
        if (e.decoding == Decoding::Temperature)
            KT_ERROR("{} failed!", e.getName);
        else
            KT_ERROR("{} get failed!", e.getName);
        return KTCAM_FAILED;
    }
    // A length that differs from the coding means the data bytes cannot be read as this type; a
    // Word needs 2, an Int32 needs 4.
    if (block[4] != lengthOf(e.decoding)) {
        KT_ERROR("{} len error!", e.getName);
        return KTCAM_FAILED;
    }
    *value = decode(block, e.decoding);
    return KTCAM_OK;
}

// A feature without a range name fails before anything is logged or sent. The outputs are filled
// one after the other, so a failure while reading the default leaves min and max already
// overwritten.
int ExtensionControls::getBlockRange(ControlDevice *d, BlockFeature f, int *min, int *max, int *def, int *step)
{
    const BlockEntry &e = kBlocks[f];
    if (!e.rangeName)
        return KTCAM_FAILED;
    KT_TRACE("{}", e.rangeName);
    ExtensionUnit *xu = xuOf(d);
    int *outs[4] = {min, max, def, step};
    if (!xu || !min || !max || !def || !step)
        return KTCAM_FAILED;
    for (int i = 0; i < 4; ++i) {
        XuProtocol::Block block{};
        // Adding i to Minimum relies on XuProtocol numbering its operations consecutively as
        // minimum, maximum, default and step.
        if (XuProtocol::eu7Get(xu, e.type, XuProtocol::Minimum + i, &block) != KTCAM_OK) {
            KT_ERROR(fmt::runtime(kRangeFailures[i]), e.rangeName);
            return KTCAM_FAILED;
        }
        *outs[i] = decode(block, e.decoding);
    }
    return KTCAM_OK;
}

int ExtensionControls::setRegion(ControlDevice *d, Region r, int x, int y, int w, int h)
{
    const RegionEntry &e = kRegions[r];
    KT_TRACE("{}, x={}, y={}, w={}, h={}", e.setName, x, y, w, h);
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    // Two 13-bit fields fill the 26 value bits of a word. For x=100 and y=50 the result is 100 *
    // 8192 + 50 = 819250. Larger inputs lose their upper bits, so 8192 is sent as 0.
    auto pack = [](int first, int second) { return ((first & 0x1FFF) << 13) | (second & 0x1FFF); };
    // Sub-function 0 carries the position and 1 the size. A failed position write is only logged;
    // the value returned is the result of the size write.
    if (XuProtocol::eu16Set(xu, e.wordType, 0, pack(x, y)) != KTCAM_OK)
        KT_WARN("{} set xy failed!", e.setName);
    return XuProtocol::eu16Set(xu, e.wordType, 1, pack(w, h));
}

int ExtensionControls::getRegion(ControlDevice *d, Region r, int *x, int *y, int *w, int *h)
{
    const RegionEntry &e = kRegions[r];
    KT_TRACE("{}", e.getName);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !x || !y || !w || !h)
        return KTCAM_FAILED;
    // Both words are read before an output is touched, so the caller gets a whole region or none.
    // Unpacking reverses setRegion: 819250 >> 13 is 100, and the low 13 bits are 50.
    int32_t xy = 0, wh = 0;
    if (XuProtocol::eu16Get(xu, e.wordType, 0, &xy) != KTCAM_OK) {
        KT_WARN("{} get xy failed!", e.getName);
        return KTCAM_FAILED;
    }
    if (XuProtocol::eu16Get(xu, e.wordType, 1, &wh) != KTCAM_OK) {
        KT_WARN("{} get wh failed!", e.getName);
        return KTCAM_FAILED;
    }
    *x = (xy >> 13) & 0x1FFF;
    *y = xy & 0x1FFF;
    *w = (wh >> 13) & 0x1FFF;
    *h = wh & 0x1FFF;
    return KTCAM_OK;
}

int ExtensionControls::setRegionV2(ControlDevice *d, Region r, int enable, int x, int y, int w, int h)
{
    const RegionEntry &e = kRegions[r];
    KT_TRACE("{}, enable={}, x={}, y={}, w={}, h={}", e.setV2Name, enable, x, y, w, h);
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    // Nine data bytes: the enable flag, then x, y, w and h with two bytes each.
    block[4] = 9;
    block[5] = static_cast<uint8_t>(enable);
    const int values[4] = {x, y, w, h};
    // Each value goes low byte first: x=300 is 0x012C, so byte 6 gets 0x2C and byte 7 gets 0x01.
    // Sixteen bits per value give a wider range than the 13 of setRegion.
    for (int i = 0; i < 4; ++i) {
        block[6 + 2 * i] = static_cast<uint8_t>(values[i]);
        block[7 + 2 * i] = static_cast<uint8_t>(values[i] >> 8);
    }
    return XuProtocol::eu7Set(xu, e.blockType, &block);
}

int ExtensionControls::getRegionV2(ControlDevice *d, Region r, int *enable, int *x, int *y, int *w, int *h)
{
    const RegionEntry &e = kRegions[r];
    KT_TRACE("{}", e.getV2Name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !enable || !x || !y || !w || !h)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    if (XuProtocol::eu7Get(xu, e.blockType, XuProtocol::Current, &block) != KTCAM_OK) {
        KT_ERROR("{} get failed!", e.getV2Name);
        return KTCAM_FAILED;
    }
    // The layout is fixed, so another length would put the coordinates in the wrong places. The
    // outputs are still untouched at this point.
    if (block[4] != 9) {
        KT_ERROR("{} len error!", e.getV2Name);
        return KTCAM_FAILED;
    }
    int *outs[4] = {x, y, w, h};
    *enable = block[5];
    // The values come back unsigned, from 0 to 65535, so a negative coordinate given to
    // setRegionV2 does not return as negative.
    for (int i = 0; i < 4; ++i)
        *outs[i] = block[6 + 2 * i] | (block[7 + 2 * i] << 8);
    return KTCAM_OK;
}

int ExtensionControls::getModelSuffix(ControlDevice *d, char *suffix)
{
    static const char *name = "ktcam_get_model_suffix_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !suffix)
        return KTCAM_FAILED;
    int32_t word = 0;
    if (XuProtocol::eu16Get(xu, 14, 0, &word) != KTCAM_OK)
        return warnFailed(name);
    // Writes a single character and no terminating zero; a caller that wants a string must add the
    // terminator.
    suffix[0] = static_cast<char>(word & 0xFF);
    return KTCAM_OK;
}

int ExtensionControls::getGpio(ControlDevice *d, int line, int *value)
{
    static const char *name = "ktcam_get_gpio_win";
    KT_TRACE("{}, type={}", name, line);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !value)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    if (XuProtocol::eu7Get(xu, 5, XuProtocol::Current, &block) != KTCAM_OK) {
        KT_ERROR("{} failed!", name);
        return KTCAM_FAILED;
    }
    const int lines = std::min<int>(block[4], XuProtocol::kBlockPayload);
    if (line < 0 || line >= lines) {
        KT_ERROR("{} get wrong data!", name);
        return KTCAM_FAILED;
    }
    *value = block[5 + line];
    return KTCAM_OK;
}

int ExtensionControls::getSupport(ControlDevice *d, int *count, void *bytes)
{
    static const char *name = "ktcam_get_support_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !count || !bytes)
        return KTCAM_FAILED;
    XuProtocol::Block block{};
    if (XuProtocol::eu7Get(xu, 250, XuProtocol::Current, &block) != KTCAM_OK) {
        KT_ERROR("{} get failed!", name);
        return KTCAM_FAILED;
    }
    // The block holds at most 55 data bytes whatever the camera claims.
    if (block[4] == 0 || block[4] > XuProtocol::kBlockPayload) {
        KT_ERROR("{} len error!", name);
        return KTCAM_FAILED;
    }
    *count = block[4];
    // There is no capacity parameter, so the caller's buffer must have room for a full payload of
    // 55 bytes. An empty list has already been turned into a failure above.
    std::memcpy(bytes, block.data() + 5, block[4]);
    return KTCAM_OK;
}

int ExtensionControls::setLed(ControlDevice *d, int ledIndex, int partIndex, int level)
{
    static const char *name = "ktcam_set_led_win";
    KT_TRACE("{}, ledIndex={}, partIndex={}, level={}", name, ledIndex, partIndex, level);
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    uint32_t word;
    // The two camera families lay out the LED word differently: E5xx has one byte for each of four
    // parts of a single LED, the others address one LED part and give it a 24-bit level.
    if (isE5xx(d->pid())) {
        if (ledIndex != 0 || partIndex < 0 || partIndex > 3)
            return KTCAM_FAILED;
        // The part's byte must be cleared before the level is merged, because OR into 0xFF would
        // change nothing. Part 1 at level 0x40 gives 0xFFFF40FF; the other three bytes stay 0xFF.
        word = 0xFFFFFFFFu;
        word &= ~(0xFFu << (8 * partIndex));
        word |= static_cast<uint32_t>(level & 0xFF) << (8 * partIndex);
    } else {
        // Bits 28 to 30 hold the LED, 24 to 27 the part and the low 24 the level. LED 1, part 2,
        // level 100 gives 0x12000064. Bit 31 stays clear, as getLed uses it to mark a query.
        word = (static_cast<uint32_t>(ledIndex & 7) << 28) | (static_cast<uint32_t>(partIndex & 0xF) << 24) |
               (static_cast<uint32_t>(level) & 0xFFFFFF);
    }
    return XuProtocol::euSet(xu, kLedSelector, static_cast<int32_t>(word));
}

int ExtensionControls::getLed(ControlDevice *d, int ledIndex, int partIndex, int *level)
{
    static const char *name = "ktcam_get_led_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !level)
        return KTCAM_FAILED;
    int32_t word = 0;
    // An E5xx word holds all four levels at once, so one read and a shift are enough, with no
    // query written first.
    if (isE5xx(d->pid())) {
        if (ledIndex != 0 || partIndex < 0 || partIndex > 3)
            return KTCAM_FAILED;
        if (XuProtocol::euGet(xu, kLedSelector, &word) != KTCAM_OK)
            return warnFailed(name);
        *level = (static_cast<uint32_t>(word) >> (8 * partIndex)) & 0xFF;
        return KTCAM_OK;
    }
    // Bit 31 marks a query instead of a new level: LED 1, part 2 becomes 0x92000000. This write
    // has to come before the read, since it selects the LED part whose level the read returns.
    const uint32_t request =
        0x80000000u | (static_cast<uint32_t>(ledIndex & 7) << 28) | (static_cast<uint32_t>(partIndex & 0xF) << 24);
    if (XuProtocol::euSet(xu, kLedSelector, static_cast<int32_t>(request)) != KTCAM_OK ||
        XuProtocol::euGet(xu, kLedSelector, &word) != KTCAM_OK)
        return warnFailed(name);
    *level = word & 0xFFFFFF;
    return KTCAM_OK;
}

int ExtensionControls::getLedInfo(ControlDevice *d, int *ledCount, int *partCount, int *min, int *max, int *def,
                                  int *step)
{
    static const char *name = "ktcam_get_led_info_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !ledCount || !partCount || !min || !max || !def || !step)
        return KTCAM_FAILED;
    // Zeroed because ExtensionUnit::getRange leaves an output alone when the device gave no value
    // for it. That call takes step before default, the reverse of this method's own parameters.
    int rmin = 0, rmax = 0, rstep = 0, rdef = 0;
    if (xu->getRange(kLedSelector, &rmin, &rmax, &rstep, &rdef) != KTCAM_OK)
        return warnFailed(name);
    // The mask matches the width of a level in each layout and strips the address bits from the
    // limits.
    const uint32_t mask = isE5xx(d->pid()) ? 0xFF : 0xFFFFFF;
    // Outside the E5xx family the counts sit in the address bits of the maximum. A maximum of
    // 0x240000FF means 2 LEDs with 4 parts each and a highest level of 255.
    if (isE5xx(d->pid())) {
        *ledCount = 1;
        *partCount = 4;
    } else {
        *ledCount = (static_cast<uint32_t>(rmax) >> 28) & 7;
        *partCount = (static_cast<uint32_t>(rmax) >> 24) & 0xF;
    }
    *min = static_cast<int>(static_cast<uint32_t>(rmin) & mask);
    *max = static_cast<int>(static_cast<uint32_t>(rmax) & mask);
    *def = static_cast<int>(static_cast<uint32_t>(rdef) & mask);
    *step = static_cast<int>(static_cast<uint32_t>(rstep) & mask);
    return KTCAM_OK;
}

int ExtensionControls::getE5xxAllLed(ControlDevice *d, int *up, int *left, int *right, int *down)
{
    static const char *name = "ktcam_get_e5xx_all_led_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !up || !left || !right || !down)
        return KTCAM_FAILED;
    int32_t word = 0;
    if (XuProtocol::euGet(xu, kLedSelector, &word) != KTCAM_OK)
        return warnFailed(name);
    // The bytes are the ones getLed picks with partIndex 0 to 3, so one transfer replaces four and
    // the levels belong to the same reading.
    const auto w = static_cast<uint32_t>(word);
    *up = w & 0xFF;
    *left = (w >> 8) & 0xFF;
    *right = (w >> 16) & 0xFF;
    *down = (w >> 24) & 0xFF;
    return KTCAM_OK;
}

int ExtensionControls::setE5xxLed(ControlDevice *d, int index, int on, int level)
{
    KT_TRACE("{}, ledIndex={}, partIndex={}, level={}", "ktcam_set_e5xx_led_win", index, on, level);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || index < 0 || index > 7)
        return KTCAM_FAILED;
    // Byte 0 has one on/off bit per light and bytes 1 to 8 hold their levels. The whole block is
    // written back, so it must be read first or the other seven lights would lose their settings.
    uint8_t ring[9] = {};
    if (xu->get(kRingSelector, ring, 9) != KTCAM_OK)
        return KTCAM_FAILED;
    if (on)
        ring[0] = static_cast<uint8_t>(ring[0] | (1u << index));
    else
        ring[0] = static_cast<uint8_t>(ring[0] & ~(1u << index));
    // The level is stored even when the light is switched off. Index 2 uses bit 2 of byte 0 and
    // the level in byte 3.
    ring[1 + index] = static_cast<uint8_t>(level);
    return xu->set(kRingSelector, ring, 9);
}

int ExtensionControls::getE5xxLed(ControlDevice *d, int index, int *on, int *level)
{
    KT_TRACE("{}", "ktcam_get_e5xx_led_win");
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !on || !level || index < 0 || index > 7)
        return KTCAM_FAILED;
    // Same layout as in setE5xxLed; the level is reported whether or not the light's bit is set.
    uint8_t ring[9] = {};
    if (xu->get(kRingSelector, ring, 9) != KTCAM_OK)
        return KTCAM_FAILED;
    *on = (ring[0] >> index) & 1;
    *level = ring[1 + index];
    return KTCAM_OK;
}

int ExtensionControls::getUniqueId(ControlDevice *d, void *buf, int capacity, int *length)
{
    static const char *name = "ktcam_get_unique_id_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !buf || !length || capacity <= 0)
        return KTCAM_FAILED;
    const uint8_t echo[4] = {1, 0, 1, 0};
    // In the raw exchanges here byte 1 is the block type, and byte 2 is 1 for a read and 0 for a
    // write. This request names type 0 and offers the full payload as its length.
    XuProtocol::Block answer{};
    if (rawBlockExchange(xu, name, blockOf({1, 0, 1, 0, XuProtocol::kBlockPayload}), &answer, "{}, XU 7 set failed!",
                         "{}, XU 7 get failed!", echo, 4) != KTCAM_OK)
        return KTCAM_FAILED;
    // The length byte can claim up to 255, so it is checked against the payload before it sizes a
    // copy.
    const int n = answer[4];
    if (n > XuProtocol::kBlockPayload) {
        KT_ERROR("{}, get wrong data!", name);
        return KTCAM_FAILED;
    }
    // Clearing comes first, so bytes beyond a short id read as zero and a refused call leaves no
    // old content. With a capacity of 16 and an id of 24 bytes, the call fails with *length at 24.
    std::memset(buf, 0, static_cast<size_t>(capacity));
    *length = n;
    // Never more than the caller's buffer holds: a short buffer stays clear
    // and the call fails, reporting the length needed.
    if (n > capacity) {
        KT_ERROR("{}, buffer of {} bytes too small for {}!", name, capacity, n);
        return KTCAM_FAILED;
    }
    std::memcpy(buf, answer.data() + 5, static_cast<size_t>(n));
    return KTCAM_OK;
}

int ExtensionControls::setGammaMode(ControlDevice *d, int mode)
{
    static const char *name = "ktcam_set_gamma_mode_win";
    KT_TRACE("{}, mode={}", name, mode);
    return setByteBlockNamed(d, name, 1, mode);
}

int ExtensionControls::getGammaMode(ControlDevice *d, int *mode)
{
    static const char *name = "ktcam_get_gamma_mode_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !mode)
        return KTCAM_FAILED;
    const uint8_t echo[4] = {1, 1, 1, 0};
    XuProtocol::Block answer{};
    if (rawBlockExchange(xu, name, blockOf({1, 1, 1, 0, XuProtocol::kBlockPayload}), &answer, "{}, XU set failed!",
                         "{}, XU get failed!", echo, 4) != KTCAM_OK)
        return KTCAM_FAILED;
    // A mode is one data byte, so a longer answer is not taken for one.
    if (answer[4] >= 2) {
        KT_ERROR("{}, get wrong data!", name);
        return KTCAM_FAILED;
    }
    *mode = answer[5];
    return KTCAM_OK;
}

int ExtensionControls::setGammaBezierCurve(ControlDevice *d, const void *points, int count)
{
    static const char *name = "ktcam_set_gamma_bezier_curve_win";
    KT_TRACE("{}, size={}", name, count);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !points || count <= 0)
        return KTCAM_FAILED;
    // A point takes two bytes and at most 25 are sent, which makes 50 data bytes and fits the
    // payload. With count 30 the last five points are dropped without an error.
    const int n = std::min(count, 25);
    XuProtocol::Block block = blockOf({1, 2, 0, 0, static_cast<uint8_t>(2 * n)});
    std::memcpy(block.data() + 5, points, static_cast<size_t>(2 * n));
    if (xu->set(XuProtocol::kBlockSelector, block.data(), XuProtocol::kBlockSize) != KTCAM_OK) {
        KT_ERROR("{}, XU set failed!", name);
        return KTCAM_FAILED;
    }
    return KTCAM_OK;
}

int ExtensionControls::getGammaBezierCurve(ControlDevice *d, void *points, int capacity, int *count)
{
    static const char *name = "ktcam_get_gamma_bezier_curve_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !points || capacity <= 0 || !count)
        return KTCAM_FAILED;
    const uint8_t echo[4] = {1, 2, 1, 0};
    XuProtocol::Block answer{};
    if (rawBlockExchange(xu, name, blockOf({1, 2, 1, 0, 0}), &answer, "{}, XU set failed!", "{}, XU get failed!",
                         echo, 4) != KTCAM_OK)
        return KTCAM_FAILED;
    // Fifty bytes are the 25 points setGammaBezierCurve can write; a larger length is refused
    // before any output changes.
    if (answer[4] > 50) {
        KT_ERROR("{}, get wrong data!", name);
        return KTCAM_FAILED;
    }
    *count = answer[4] / 2;
    // capacity is counted in points, and *count keeps the camera's number even when fewer fit. An
    // answer of 40 bytes with capacity 10 copies 20 bytes and reports 20, so the caller must not
    // read past its own capacity.
    std::memcpy(points, answer.data() + 5, static_cast<size_t>(2 * std::min(capacity, *count)));
    return KTCAM_OK;
}

int ExtensionControls::setByteBlock(ControlDevice *d, int type, int value)
{
    // type selects the log name here as well as the block; every type other than 3 is logged as
    // high-performance mode.
    const char *name = type == 3 ? "ktcam_set_sharpness_enhancement_win" : "ktcam_set_high_performance_mode_win";
    KT_TRACE("{}, value={}", name, value);
    return setByteBlockNamed(d, name, type, value);
}

// Shared by setByteBlock and setGammaMode. It only writes and does not read an answer back; type
// and value are cut to their low eight bits.
int ExtensionControls::setByteBlockNamed(ControlDevice *d, const char *name, int type, int value)
{
    ExtensionUnit *xu = xuOf(d);
    if (!xu)
        return KTCAM_FAILED;
    const XuProtocol::Block block =
        blockOf({1, static_cast<uint8_t>(type), 0, 0, 1, static_cast<uint8_t>(value)});
    if (xu->set(XuProtocol::kBlockSelector, block.data(), XuProtocol::kBlockSize) != KTCAM_OK) {
        KT_ERROR("{}, XU set failed!", name);
        return KTCAM_FAILED;
    }
    return KTCAM_OK;
}

int ExtensionControls::getByteBlock(ControlDevice *d, int type, int *value)
{
    const char *name = type == 3 ? "ktcam_get_sharpness_enhancement_win" : "ktcam_get_high_performance_mode_win";
    KT_TRACE("{}", name);
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !value)
        return KTCAM_FAILED;
    const uint8_t t = static_cast<uint8_t>(type);
    // The expected head includes the length byte, so an answer that does not carry exactly one
    // data byte is refused along with one of another type.
    const uint8_t echo[5] = {1, t, 1, 0, 1};
    XuProtocol::Block answer{};
    if (rawBlockExchange(xu, name, blockOf({1, t, 1, 0, 1}), &answer, "{}, XU 7 set failed!", "{}, XU 7 get failed!",
                         echo, 5) != KTCAM_OK)
        return KTCAM_FAILED;
    *value = answer[5];
    return KTCAM_OK;
}

int ExtensionControls::setDeviceName(ControlDevice *d, const char *deviceName)
{
    KT_TRACE("{}, name={}", "ktcam_set_device_name_win", deviceName ? deviceName : "");
    ExtensionUnit *xu = xuOf(d);
    if (!xu || !deviceName || d->pid() != kNamedPid)
        return KTCAM_FAILED;
    // This command precedes the name block, and if it fails the name is not sent.
    const uint8_t command[2] = {0x01, 0x12};
    if (xu->set(5, command, 2) != KTCAM_OK) {
        KT_ERROR("XU 5 set failed!");
        return KTCAM_FAILED;
    }
    uint8_t block[64];
    // The unused tail is 0xFF rather than zero, so the name's end is given by the length in byte
    // 1. "cam1" becomes 1, 4, the four letters and 58 bytes of 0xFF.
    std::memset(block, 0xFF, sizeof block);
    block[0] = 1;
    // Two of the 64 bytes are taken by the head, so a longer name is cut to 62 bytes; no
    // terminating zero is sent.
    const size_t n = strnlen(deviceName, 62);
    std::memcpy(block + 2, deviceName, n);
    block[1] = static_cast<uint8_t>(n);
    if (xu->set(1, block, 64) != KTCAM_OK) {
        KT_ERROR("XU 1 set failed !");
        return KTCAM_FAILED;
    }
    return KTCAM_OK;
}

} // namespace kt
