// The values a camera's device is known to hold: those set on it or read
// from it since the camera connected or last took a record handed in, per
// member of the camera's record. The record is filled from the settings
// database and the camera configuration too, so a value it holds is never
// taken for the device's; a setter sends a value unless both the record
// and the device hold it already.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <type_traits>

class QObject;

class DeviceValues
{
public:
    // True when the record holds the value (equal) and the device is known
    // to hold it too; otherwise the device counts as holding it from now on.
    static bool holds(const QObject *camera, const void *member, int size, bool equal, qint64 value);
    // The device reported this value of the member.
    static void read(const QObject *camera, const void *member, int size, qint64 value);
    // The camera takes the record at incoming in place of the one at own:
    // for a camera whose sends keep the ledger exact, what is known of the
    // device stays known for the members the new record holds at the
    // device's value (a set of another is sent anew); for any other camera
    // nothing known is kept.
    static void keepAgreeing(const QObject *camera, const void *own, const void *incoming, std::size_t recordSize);
    // The camera connected anew or took a record of unknown origin.
    static void forget(const QObject *camera);
    // Every send of this camera records the values it carried, so a record
    // handed in keeps what is known wherever it holds the device's value.
    static void setExact(const QObject *camera);
    // The camera object ends.
    static void ended(const QObject *camera);

    template <typename V>
    static qint64 key(const V &value)
    {
        if constexpr (std::is_enum_v<V>)
            return qint64(static_cast<std::underlying_type_t<V>>(value));
        else
            return qint64(value);
    }
};

// The setters' test: the record's member and the device hold value already.
template <typename T, typename V>
bool deviceHolds(const QObject *camera, const T &member, const V &value)
{
    return DeviceValues::holds(camera, &member, int(sizeof(T)), member == value, DeviceValues::key(value));
}

// The record's member was just read from the device.
template <typename T>
void deviceRead(const QObject *camera, const T &member)
{
    DeviceValues::read(camera, &member, int(sizeof(T)), DeviceValues::key(member));
}

// A member of another record (a fill's) read from the device: the ledger
// keeps it under the same member of the camera's own record. The member
// lies in the record itself, never in a list the record holds.
template <typename Record, typename T>
void deviceReadInto(const QObject *camera, const Record &own, const Record &filled, const T &member)
{
    const auto offset = reinterpret_cast<const char *>(&member) - reinterpret_cast<const char *>(&filled);
    DeviceValues::read(camera, reinterpret_cast<const char *>(&own) + offset, int(sizeof(T)),
                      DeviceValues::key(member));
}
