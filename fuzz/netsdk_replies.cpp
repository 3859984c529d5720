// Fuzzes the reading of a camera's JSON replies by the network SDK: every
// member the SDK reads, with its type checked, from any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "ReplyJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto reply = nlohmann::json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded())
        return 0;
    for (const char *command : {"login", "attach_stream", "upgrade", "discover", "system"}) {
        netsdk::replySucceeded(reply, command);
        if (const nlohmann::json *body = netsdk::replyObject(reply, command, command)) {
            long long n = 0;
            std::string text;
            netsdk::replyInteger(*body, "code", command, n);
            netsdk::replyInteger(*body, "port", command, n);
            netsdk::replyText(*body, "token", command, text);
            netsdk::replyText(*body, "model", command, text);
        }
    }
    return 0;
}
