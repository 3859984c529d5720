// Fuzzes the camera classes' reading of device numbers: every number of a
// reply through the checked integer reading, and the input as a version
// text through the version fold.
#include <cstddef>
#include <cstdint>

#include <QString>

#include "camera/DeviceNumbers.h"
#include "camera/NetCameraJson.h"

namespace {

void walk(const nlohmann::json &value, int depth)
{
    if (depth > 32)
        return;
    int out = 0;
    DeviceNumbers::fromJson(value, &out);
    try {
        netjson::toInt(value);
    } catch (const nlohmann::json::exception &) {
        // absent: what the camera classes do with it
    }
    if (value.is_structured()) {
        for (const auto &child : value)
            walk(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    DeviceNumbers::foldVersionText(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    const auto reply = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!reply.is_discarded())
        walk(reply, 0);
    return 0;
}
