// Typed extension-unit access.
#include "XuProtocol.h"

#include <cstring>

#include "Logger.h"
#include "SelectorControls.h"
#include "ktcam.h"

namespace kt {

namespace {
// Plain typed selectors and their widths (SelectorControls.h); the feature
// number is the selector.
struct PlainSelector
{
    int feature;
    int width;
};
// Each row of the selector list becomes one {selector, width} pair and its remaining columns are
// dropped, so the table follows that list without being edited by hand.
#define KT_SELECTOR_WIDTH(selector, width, ...) {selector, width},
constexpr PlainSelector kPlainSelectors[] = {KT_SELECTOR_CONTROLS(KT_SELECTOR_WIDTH)};
#undef KT_SELECTOR_WIDTH
} // namespace

// Scans the table from the start. The 0 for an unlisted number is what euSet and euGet test before
// they touch the unit.
int XuProtocol::plainWidth(int feature)
{
    for (const PlainSelector &s : kPlainSelectors)
        if (s.feature == feature)
            return s.width;
    return 0;
}

uint32_t XuProtocol::writeWord(int customType, int subFunction, uint32_t value)
{
    // The type and sub-function share the top five bits: type 3 with sub-function 1 gives 7, which
    // lands as 0x38000000. The value is merged as it comes, so it must already fit in 26 bits or
    // it would change the bits above it.
    return ((((static_cast<uint32_t>(customType) * 2) | static_cast<uint32_t>(subFunction)) & 0x1F) << 27) | value;
}

uint32_t XuProtocol::readRequestWord(int customType, int subFunction)
{
    // Bit 26, just above the value field, marks a read; type 3 with sub-function 1 becomes
    // 0x3C000000.
    return writeWord(customType, subFunction, 0) | 0x04000000;
}

int XuProtocol::euSet(ExtensionUnit *xu, int feature, int32_t value)
{
    static const char *name = "ktcam_control_eu_set";
    KT_TRACE("{}, type={}, value={}", name, feature, value);
    if (!xu)
        return KTCAM_FAILED;
    const int width = plainWidth(feature);
    if (width == 0) {
        KT_WARN("{} failed, unsupport eu type!", name);
        return KTCAM_FAILED;
    }
    uint8_t bytes[4];
    // Lowest byte first, so 0x1234 becomes 34 12 00 00 and a selector of width 2 is sent 34 12.
    // Shifting the unsigned form keeps negative values well defined: -1 gives FF in each byte.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return xu->set(feature, bytes, width);
}

int XuProtocol::euGet(ExtensionUnit *xu, int feature, int32_t *value)
{
    static const char *name = "ktcam_control_eu_get";
    KT_TRACE("{}, type={}", name, feature);
    if (!xu || !value)
        return KTCAM_FAILED;
    const int width = plainWidth(feature);
    if (width == 0) {
        KT_WARN("{} failed, unsupport eu type!", name);
        return KTCAM_FAILED;
    }
    uint8_t bytes[4] = {0, 0, 0, 0};
    // A failure of the unit is passed on unchanged and leaves *value untouched.
    const int r = xu->get(feature, bytes, width);
    if (r != KTCAM_OK)
        return r;
    DeviceControls::decodeValue(bytes, width, value);
    return KTCAM_OK;
}

int XuProtocol::eu16Set(ExtensionUnit *xu, int customType, int subFunction, int32_t value)
{
    KT_TRACE("{}, custom type={}, sub func={}, value={}", "ktcam_control_eu16_set", customType, subFunction, value);
    if (!xu)
        return KTCAM_FAILED;
    // The mask keeps a negative value out of the upper bits: -1 becomes 0x3FFFFFF, so bit 26 stays
    // clear and the word is not taken for a read request.
    const uint32_t word = writeWord(customType, subFunction, static_cast<uint32_t>(value) & kValueMask);
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return xu->set(kWordSelector, bytes, 4);
}

int XuProtocol::eu16Get(ExtensionUnit *xu, int customType, int subFunction, int32_t *word)
{
    static const char *name = "ktcam_control_eu16_get";
    KT_TRACE("{}, custom type={}, sub func={}", name, customType, subFunction);
    if (!xu || !word)
        return KTCAM_FAILED;
    const uint32_t request = readRequestWord(customType, subFunction);
    uint8_t bytes[4] = {static_cast<uint8_t>(request), static_cast<uint8_t>(request >> 8),
                        static_cast<uint8_t>(request >> 16), static_cast<uint8_t>(request >> 24)};
    // A read takes two transfers on the same selector: the request word is written first, then the
    // answer is fetched from there.
    if (xu->set(kWordSelector, bytes, 4) != KTCAM_OK) {
        KT_WARN("{} set failed!", name);
        return KTCAM_FAILED;
    }
    // The request is wiped so that its bytes cannot be decoded as part of the answer.
    std::memset(bytes, 0, sizeof bytes);
    if (xu->get(kWordSelector, bytes, 4) != KTCAM_OK) {
        KT_WARN("{} get failed!", name);
        return KTCAM_FAILED;
    }
    DeviceControls::decodeValue(bytes, 4, word);
    return KTCAM_OK;
}

// Byte 2 is 0 for a write, where eu7Get sends 1. The caller's block is changed in place, and all
// 60 bytes are sent whatever the payload length.
int XuProtocol::eu7Set(ExtensionUnit *xu, int blockType, Block *block)
{
    KT_TRACE("{}, custom type={}", "ktcam_control_eu7_set", blockType);
    if (!xu || !block)
        return KTCAM_FAILED;
    (*block)[0] = 1;
    (*block)[1] = static_cast<uint8_t>(blockType);
    (*block)[2] = 0;
    (*block)[3] = 0;
    return xu->set(kBlockSelector, block->data(), kBlockSize);
}

int XuProtocol::eu7Get(ExtensionUnit *xu, int blockType, int readKind, Block *block)
{
    static const char *name = "ktcam_control_eu7_get";
    KT_TRACE("{}, custom type={}, rangeFlag={}", name, blockType, readKind);
    if (!xu || !block)
        return KTCAM_FAILED;
    // The four bytes serve as both request head and expected answer head: block type 5 with
    // Maximum gives 01 05 01 02.
    const uint8_t echo[4] = {1, static_cast<uint8_t>(blockType), 1, static_cast<uint8_t>(readKind)};
    std::memcpy(block->data(), echo, 4);
    if (xu->set(kBlockSelector, block->data(), kBlockSize) != KTCAM_OK) {
        KT_ERROR("{} set failed!", name);
        return KTCAM_FAILED;
    }
    // Clearing the head makes the comparison below meaningful: without it, a get that wrote
    // nothing would leave our own request there and pass as a valid answer.
    std::memset(block->data(), 0, 8);
    if (xu->get(kBlockSelector, block->data(), kBlockSize) != KTCAM_OK) {
        KT_ERROR("{} get failed!", name);
        return KTCAM_FAILED;
    }
    // An answer to another block type or read kind is refused here. By then the block has been
    // overwritten, so its contents count only when KTCAM_OK is returned.
    if (std::memcmp(block->data(), echo, 4) != 0) {
        KT_ERROR("{} get wrong data!", name);
        return KTCAM_FAILED;
    }
    return KTCAM_OK;
}

} // namespace kt
