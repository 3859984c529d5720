// Which values of a camera's record the device is known to hold: those set
// on it or read from it since the camera connected. The record is filled
// from the settings database and the camera configuration too, so a value
// it held before is never taken for the device's; a setter sends a value
// equal to the record unless the device confirmed it.
#pragma once

class QObject;

class DeviceValues
{
public:
    // True when the device holds the member's value already (equal, and
    // confirmed); otherwise the member counts as sent from now on.
    static bool holds(const QObject *camera, const void *member, bool equal);
    // The member's value was read from the device.
    static void read(const QObject *camera, const void *member);
    // The camera connected or took a record of unknown origin, or ended.
    static void forget(const QObject *camera);
};

// The setters' test: the device holds value in member already.
template <typename T, typename V>
bool deviceHolds(const QObject *camera, const T &member, const V &value)
{
    return DeviceValues::holds(camera, &member, member == value);
}
