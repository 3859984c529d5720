// Reading members of network-camera replies the way the protocol defines
// them: integers from any JSON number (or a boolean as 0/1), switches only
// from JSON booleans, texts in the local 8-bit encoding. Every failure is
// the JSON library's own exception, caught by the operation that reads.
#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace netjson {

using Json = nlohmann::json;

inline int toInt(const Json &v)
{
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (!v.is_number())
        throw Json::type_error::create(302, std::string("type must be number, but is ") + v.type_name(), &v);
    return v.get<int>();
}

inline bool toBool(const Json &v)
{
    return v.get<bool>();
}

inline QString toText(const Json &v)
{
    return QString::fromLocal8Bit(v.get<std::string>().c_str());
}

inline QString toUtf8Text(const Json &v)
{
    return QString::fromStdString(v.get<std::string>());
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

} // namespace netjson
