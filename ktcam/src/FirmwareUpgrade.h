// Firmware upload over the extension unit for the one model that takes it
// (product id 0x1276): announce checksum and length, stream the file in
// 512-byte packets, then poll the camera until it reports the end. Blocks
// the calling thread throughout; progress goes to the caller's callback.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "ControlDevice.h"
#include "ktcam.h"

namespace kt {

class FirmwareUpgrade
{
public:
    struct Timing
    {
        std::chrono::milliseconds pollInterval{5000};
        // Polling gives up after this long without a final state.
        std::chrono::milliseconds writeTimeLimit{std::chrono::minutes(10)};
    };

    static constexpr uint16_t kProductId = 0x1276;
    static constexpr int kPacketSize = 512;
    static constexpr int kPacketData = 507;
    static constexpr int kProgressEvery = 500;

    // Process-wide timing; tests shorten it.
    static void setTiming(const Timing &timing);
    static Timing timing();

    // Reflected CRC-32 (0xEDB88320) from 0 without a final XOR, as the camera checks it.
    static uint32_t crc32(const uint8_t *data, size_t size, uint32_t crc = 0);

    // 0 once every packet went out (the outcome then arrives through the
    // callback: the progress of the final state, or -1); KTCAM_FAILED when
    // the upload stopped before that.
    static int run(ControlDevice *d, const char *filePath, UpgradeProgressCallback callback, void *user);
};

} // namespace kt
