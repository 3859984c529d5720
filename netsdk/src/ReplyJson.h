// Members of a camera's JSON reply, read with their type checked. A camera
// is outside input: a member of the wrong type counts as absent and is
// logged once, never thrown (nlohmann's value() and get() throw on a wrong
// type, and nothing may be thrown across the C interface).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace netsdk {

// The object under `key`, or null when absent or not an object (logged when
// present with another type). `context` names the reply in the log line.
const nlohmann::json *replyObject(const nlohmann::json &reply, const char *key, const char *context);
// An integer member; false when absent, not an integer or beyond long long.
bool replyInteger(const nlohmann::json &object, const char *key, const char *context, long long &out);
// A text member; false when absent or not a text.
bool replyText(const nlohmann::json &object, const char *key, const char *context, std::string &out);
// The reply's "code" under the command's object is 0.
bool replySucceeded(const nlohmann::json &reply, const char *command);

} // namespace netsdk
