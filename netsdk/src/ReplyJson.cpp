// Type-checked reading of reply members, with the log line of a wrong type.
#include "ReplyJson.h"

#include <limits>

#include "SdkLog.h"

namespace netsdk {

namespace {

void logWrongType(const char *context, const char *key, const nlohmann::json &value, const char *wanted)
{
    logLine(std::string(context) + ": member \"" + key + "\" is " + value.type_name() + ", not " + wanted
            + "; taken as absent");
}

} // namespace

const nlohmann::json *replyObject(const nlohmann::json &reply, const char *key, const char *context)
{
    if (!reply.is_object())
        return nullptr;
    auto it = reply.find(key);
    if (it == reply.end())
        return nullptr;
    if (!it->is_object()) {
        logWrongType(context, key, *it, "an object");
        return nullptr;
    }
    return &*it;
}

bool replyInteger(const nlohmann::json &object, const char *key, const char *context, long long &out)
{
    if (!object.is_object())
        return false;
    auto it = object.find(key);
    if (it == object.end())
        return false;
    if (it->is_number_unsigned()) {
        const auto n = it->get<unsigned long long>();
        if (n > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            logWrongType(context, key, *it, "an integer in range");
            return false;
        }
        out = static_cast<long long>(n);
        return true;
    }
    if (it->is_number_integer()) {
        out = it->get<long long>();
        return true;
    }
    logWrongType(context, key, *it, "an integer");
    return false;
}

bool replyText(const nlohmann::json &object, const char *key, const char *context, std::string &out)
{
    if (!object.is_object())
        return false;
    auto it = object.find(key);
    if (it == object.end())
        return false;
    if (!it->is_string()) {
        logWrongType(context, key, *it, "a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool replySucceeded(const nlohmann::json &reply, const char *command)
{
    const nlohmann::json *body = replyObject(reply, command, command);
    long long code = -1;
    return body && replyInteger(*body, "code", command, code) && code == 0;
}

} // namespace netsdk
