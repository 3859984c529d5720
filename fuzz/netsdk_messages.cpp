// Fuzzes the network SDK's message framing: the bytes a camera sends, cut
// into messages from splits chosen by the input, then each stream packet's
// header unpacked.
#include <cstddef>
#include <cstdint>

#include "Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the size of the pieces the bytes arrive in.
    const std::size_t step = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const std::size_t length = size - 1;
    netsdk::MessageReader reader;
    for (std::size_t at = 0; at < length;) {
        const std::size_t n = step < length - at ? step : length - at;
        std::size_t used = 0;
        while (used < n) {
            netsdk::Message message;
            bool complete = false;
            netsdk::IoResult error = netsdk::IoResult::Ok;
            used += reader.feed(bytes + at + used, n - used, message, complete, error);
            if (error != netsdk::IoResult::Ok)
                return 0; // the connection would be closed here
            if (complete && message.type == netsdk::MessageType::StreamPacket) {
                netsdk::Codec codec;
                std::int64_t pts = 0;
                std::uint32_t number = 0;
                netsdk::unpackStreamHeader(message.payload, codec, pts, number);
            }
        }
        at += n;
    }
    return 0;
}
