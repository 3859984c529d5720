// The wire format spoken with the camera's extension unit: plain typed
// selectors (little-endian integers of 1, 2 or 4 bytes), the 32-bit command
// word of selector 16 and the 60-byte block channel of selector 7.
#pragma once

#include <array>
#include <cstdint>

#include "ExtensionUnit.h"

namespace kt {

class XuProtocol
{
public:
    static constexpr int kWordSelector = 16;
    static constexpr int kBlockSelector = 7;
    static constexpr int kBlockSize = 60;
    static constexpr int kBlockPayload = 55;
    static constexpr uint32_t kValueMask = 0x3FFFFFF;
    using Block = std::array<uint8_t, kBlockSize>;

    // Read kinds of a block read request.
    enum ReadKind { Current = 0, Minimum = 1, Maximum = 2, Default = 3, Step = 4 };

    // Width in bytes of a plain typed selector; 0 for a number that is none.
    static int plainWidth(int feature);
    static uint32_t writeWord(int customType, int subFunction, uint32_t value);
    static uint32_t readRequestWord(int customType, int subFunction);

    // All return 0 or KTCAM_FAILED; a null unit or output fails.
    static int euSet(ExtensionUnit *xu, int feature, int32_t value);
    static int euGet(ExtensionUnit *xu, int feature, int32_t *value);
    static int eu16Set(ExtensionUnit *xu, int customType, int subFunction, int32_t value);
    // The whole answer word; the value is its low 26 bits.
    static int eu16Get(ExtensionUnit *xu, int customType, int subFunction, int32_t *word);
    // block holds the payload length at byte 4 and the payload; bytes 0..3
    // are filled here.
    static int eu7Set(ExtensionUnit *xu, int blockType, Block *block);
    // Sends the request and reads the answer into block, checking its echo.
    static int eu7Get(ExtensionUnit *xu, int blockType, int readKind, Block *block);
};

} // namespace kt
