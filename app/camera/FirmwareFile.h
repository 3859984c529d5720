// FirmwareFile: what the program knows of a USB camera's firmware file: the
// 16-byte trailer (major version, CRC-32 of the rest), the CRC-32 itself and
// the model text each upgradable product id expects in the file's name.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FirmwareFile {

constexpr int kTrailerSize = 16;
// Shorter files cannot carry a trailer worth reading.
constexpr int kMinimumSize = 12;

struct Trailer
{
    std::uint32_t storedCrc = 0;   // last 4 bytes, little-endian
    std::uint32_t computedCrc = 0; // over everything before the trailer
    int majorVersion = 0;          // 9 bytes before the end; 0 = any
};

// The CRC-32 of IEEE 802.3 and zlib.
std::uint32_t crc32(const char *data, std::size_t size);

// data holds at least kMinimumSize bytes.
Trailer readTrailer(const QByteArray &data);

// The lower-case model text a file for this product id must contain;
// empty when the model cannot be upgraded from a file.
QString upgradeModelText(int pid);

} // namespace FirmwareFile
