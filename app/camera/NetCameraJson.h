// Reading members of network-camera replies the way the protocol defines
// them: integers from any JSON number within the device range (or a boolean
// as 0/1), switches only
// from JSON booleans, texts of at most 256 bytes in the local 8-bit
// encoding. Every failure is
// the JSON library's own exception, caught by the operation that reads.
#pragma once

#include <QDebug>
#include <QString>

#include <nlohmann/json.hpp>

#include "camera/DeviceNumbers.h"

namespace netjson {

using Json = nlohmann::json;

// A number out of the device range (DeviceNumbers) throws out_of_range:
// the reading operation then takes it as absent, with its log line.
inline int toInt(const Json &v)
{
    if (!v.is_number() && !v.is_boolean())
        throw Json::type_error::create(302, std::string("type must be number, but is ") + v.type_name(), &v);
    int out = 0;
    if (!DeviceNumbers::fromJson(v, &out))
        throw Json::out_of_range::create(406, "number out of range: " + v.dump(), &v);
    return out;
}

// A coordinate: JSON numbers only (a boolean is an error here).
inline double toNumber(const Json &v)
{
    if (!v.is_number())
        throw Json::type_error::create(302, std::string("type must be number, but is ") + v.type_name(), &v);
    return v.get<double>();
}

inline bool toBool(const Json &v)
{
    return v.get<bool>();
}

// The camera's texts (model, versions, addresses, network names and
// passwords) are short; a longer one is a broken or hostile reply and reads
// as absent (out_of_range), before it reaches a label or a list.
constexpr std::size_t MaxReplyTextBytes = 256;

inline const std::string &boundedText(const Json &v)
{
    const std::string &text = v.get_ref<const std::string &>();
    if (text.size() > MaxReplyTextBytes)
        throw Json::out_of_range::create(
            406, "text of " + std::to_string(text.size()) + " bytes, more than " + std::to_string(MaxReplyTextBytes),
            &v);
    return text;
}

inline QString toText(const Json &v)
{
    return QString::fromLocal8Bit(boundedText(v).c_str());
}

inline QString toUtf8Text(const Json &v)
{
    return QString::fromStdString(boundedText(v));
}

inline std::string local8(const QString &text)
{
    return text.toLocal8Bit().toStdString();
}

// The command's object of a reply (throws when missing).
inline const Json &body(const Json &reply, const char *command)
{
    return reply.at(command);
}

// One member of one command's reply through `read`, or `fallback` after one
// log line of `text` and the library's message. A null reply (the request
// failed; the channel has logged it) gives the fallback without a line of
// its own when quietOnNull is set.
template <typename T, typename Read>
T readReplyMember(const Json &reply, const char *command, const char *member, T fallback, const char *text,
                  Read read, QtMsgType level, bool quietOnNull)
{
    if (quietOnNull && reply.is_null())
        return fallback;
    try {
        return read(reply.at(command).at(member));
    } catch (const Json::exception &e) {
        if (level == QtWarningMsg)
            qWarning().noquote() << text << e.what();
        else
            qDebug().noquote() << text << e.what();
        return fallback;
    }
}

} // namespace netjson
