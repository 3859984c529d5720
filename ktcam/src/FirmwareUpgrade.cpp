// The firmware upload exchange.
#include "FirmwareUpgrade.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Logger.h"

namespace kt {

namespace {

constexpr int kCommandSelector = 5;
constexpr int kDataSelector = 1;
constexpr uint8_t kStateReady = 1;
constexpr uint8_t kStateDone = 2;
constexpr uint8_t kStateFailed = 3;

std::mutex g_timingMutex;
FirmwareUpgrade::Timing g_timing;

struct FileCloser
{
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

void putU32(uint8_t *out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void report(UpgradeProgressCallback callback, void *user, int progress)
{
    if (callback)
        callback(progress, user);
}

} // namespace

void FirmwareUpgrade::setTiming(const Timing &timing)
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    g_timing = timing;
}

FirmwareUpgrade::Timing FirmwareUpgrade::timing()
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    return g_timing;
}

uint32_t FirmwareUpgrade::crc32(const uint8_t *data, size_t size, uint32_t crc)
{
    static const std::array<uint32_t, 256> table = makeTable();
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

int FirmwareUpgrade::run(ControlDevice *d, const char *filePath, UpgradeProgressCallback callback, void *user)
{
    KT_TRACE("{}, filePath={}", "ktcam_upgrade_win", filePath ? filePath : "");
    ExtensionUnit *xu = d ? d->extensionUnit() : nullptr;
    if (!xu || d->pid() != kProductId || !filePath)
        return KTCAM_FAILED;
    const Timing t = timing();

    const uint8_t enter[2] = {0x01, 0x06};
    if (xu->set(kCommandSelector, enter, 2) != KTCAM_OK) {
        KT_ERROR("XU 5 set failed!");
        return KTCAM_FAILED;
    }
    File file(std::fopen(filePath, "rb"));
    if (!file) {
        KT_ERROR("Open file failed!");
        return KTCAM_FAILED;
    }
    uint32_t crc = 0;
    long length = 0;
    {
        if (std::fseek(file.get(), 0, SEEK_END) != 0 || (length = std::ftell(file.get())) < 0 ||
            std::fseek(file.get(), 0, SEEK_SET) != 0) {
            KT_ERROR("Fread all file failed!");
            return KTCAM_FAILED;
        }
        std::vector<uint8_t> whole;
        try {
            whole.resize(static_cast<size_t>(length));
        } catch (const std::bad_alloc &) {
            KT_ERROR("Malloc mem failed!");
            return KTCAM_FAILED;
        }
        if (std::fread(whole.data(), 1, whole.size(), file.get()) < whole.size()) {
            KT_ERROR("Fread all file failed!");
            return KTCAM_FAILED;
        }
        crc = crc32(whole.data(), whole.size());
    }

    uint8_t message[5] = {0x03};
    putU32(message + 1, crc);
    if (xu->set(kDataSelector, message, 5) != KTCAM_OK) {
        KT_ERROR("XU 1 set start failed!");
        return KTCAM_FAILED;
    }
    KT_TRACE("CRC ={}, buf[1:4]={}, {}, {}, {}", crc, message[1], message[2], message[3], message[4]);
    message[0] = 0x01;
    putU32(message + 1, static_cast<uint32_t>(length));
    if (xu->set(kDataSelector, message, 5) != KTCAM_OK) {
        KT_ERROR("XU 1 set fileLen failed!");
        return KTCAM_FAILED;
    }
    KT_TRACE("FileLen ={}, buf[1:4]={}, {}, {}, {}", length, message[1], message[2], message[3], message[4]);

    std::array<uint8_t, kPacketSize> status{};
    if (xu->get(kDataSelector, status.data(), kPacketSize) != KTCAM_OK) {
        KT_ERROR("XU get upgrade status failed!");
        return KTCAM_FAILED;
    }
    if (status[0] != kStateReady) {
        KT_ERROR("Device not in update mode");
        return KTCAM_FAILED;
    }

    KT_DEBUG("Start tranfer file");
    std::rewind(file.get());
    std::array<uint8_t, kPacketSize> packet{};
    uint32_t sequence = 0;
    for (;;) {
        const size_t got = std::fread(packet.data() + 5, 1, kPacketData, file.get());
        if (got == 0)
            break;
        ++sequence;
        packet[0] = 0x02;
        putU32(packet.data() + 1, sequence);
        if (xu->set(kDataSelector, packet.data(), kPacketSize) != KTCAM_OK) {
            KT_ERROR("XU trans data failed!");
            return KTCAM_FAILED;
        }
        packet.fill(0);
        if (sequence % kProgressEvery == 0) {
            status.fill(0);
            xu->get(kDataSelector, status.data(), kPacketSize);
            KT_DEBUG("XU transfer progress : {}", status[1]);
            report(callback, user, status[1]);
        }
    }

    // The camera now writes its flash; it says when it is done.
    const auto deadline = std::chrono::steady_clock::now() + t.writeTimeLimit;
    for (;;) {
        std::this_thread::sleep_for(t.pollInterval);
        status.fill(0);
        if (xu->get(kDataSelector, status.data(), kPacketSize) != KTCAM_OK) {
            KT_ERROR("XU update failed! communication error");
            report(callback, user, -1);
            return KTCAM_OK;
        }
        KT_DEBUG("Devices write file progress : {}", status[1]);
        report(callback, user, status[1]);
        if (status[0] == kStateDone) {
            KT_DEBUG("XU update successful!");
            return KTCAM_OK;
        }
        if (status[0] == kStateFailed) {
            KT_ERROR("XU update failed! return : {}", status[2]);
            report(callback, user, -1);
            return KTCAM_OK;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            KT_ERROR("XU update failed! no final state after {} ms", t.writeTimeLimit.count());
            report(callback, user, -1);
            return KTCAM_OK;
        }
    }
}

} // namespace kt
