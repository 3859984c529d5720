// Firmware file trailer, CRC-32 and the table of upgradable USB models.
#include "camera/FirmwareFile.h"

#include <array>

namespace FirmwareFile {

namespace {

struct UpgradableModel
{
    // The full 16-bit product id, compared as a whole in upgradeModelText.
    int pid;
    const char *text;
};

// Product id and the model text its firmware files carry in their names.
constexpr UpgradableModel kUpgradableModels[] = {
    {0x1471, "y471"},  {0x1476, "y476"},  {0x1448, "y448"}, {0x1487, "y487"}, {0x1878, "y878"}, {0x1879, "y879"},
    {0x1876, "y876"},  {0x1572, "y572"},  {0x1579, "y579"}, {0x1571, "y571"}, {0x1576, "y576"}, {0x1279, "y279"},
    {0x1271, "y271"},  {0xE544, "e544u"}, {0xE548, "e548u"}, {0xE545, "e545"}, {0xE542, "e542"}, {0xE584, "e584u"},
    {0xE588, "e588u"}, {0xE585, "e585"},  {0xE582, "e582"}, {0xB547, "b547"}, {0xB544, "b544"}, {0x2544, "t544"},
    {0xB548, "b548"},  {0xB545, "b545"},  {0xB542, "b542"}, {0x2545, "t545"}, {0x2542, "t542"}, {0x0488, "v488"},
    {0x0482, "v482"},  {0x0848, "v848"},  {0x3572, "h572"}, {0xC074, "c074"}, {0x2481, "t481"}, {0xC976, "c976"},
};

// Each entry is the effect of one byte value after eight shifts of the reflected CRC. For i = 128,
// seven shifts bring the set bit down to 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

} // namespace

std::uint32_t crc32(const char *data, std::size_t size)
{
    // Built on the first call and then shared; C++ makes the initialisation of a local static
    // thread-safe.
    static const std::array<std::uint32_t, 256> table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

Trailer readTrailer(const QByteArray &data)
{
    Trailer t;
    const int size = data.size();
    // Counts back from the end, 1 being the last byte. The unsigned cast keeps bytes from 0x80 up
    // from sign-extending into the higher bits of storedCrc.
    const auto byte = [&](int fromEnd) { return static_cast<std::uint8_t>(data.at(size - fromEnd)); };
    t.storedCrc = static_cast<std::uint32_t>(byte(4)) | static_cast<std::uint32_t>(byte(3)) << 8 |
                  static_cast<std::uint32_t>(byte(2)) << 16 | static_cast<std::uint32_t>(byte(1)) << 24;
    // A file of 12 to 15 bytes passes the minimum but gives a negative payload here, which must
    // not reach the size_t cast.
    const int payload = size - kTrailerSize;
    // The CRC of no bytes is 0.
    t.computedCrc = payload > 0 ? crc32(data.constData(), static_cast<std::size_t>(payload)) : 0;
    t.majorVersion = byte(9);
    return t;
}

QString upgradeModelText(int pid)
{
    // No match gives an empty string, which callers must test before searching a file name for it.
    for (const UpgradableModel &m : kUpgradableModels)
        if (m.pid == pid)
            return QString::fromLatin1(m.text);
    return QString();
}

} // namespace FirmwareFile
