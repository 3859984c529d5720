// NewNetCamera: construction, the ability queries and their readers, the
// capture table built from the stream ability, the Wi-Fi limits and the
// network settings replies of the second generation (the stream size, the
// wired/wireless test and onGetIpInfo are NetCamera's, reading these
// commands' replies).
#include "camera/NewNetCamera.h"

#include "camera/DeviceValues.h"

#include <QDebug>

#include <algorithm>
#include <vector>

#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"
#include "constants/StreamConstants.h"

using namespace netjson;

namespace {

// "min", "max" and "def" of one ability key; what was read before an error stays.
void readAbilityRange(const Json &ability, const char *key, ControlRange &range)
{
    const Json &r = ability.at(key);
    range.min = toInt(r.at("min"));
    range.max = toInt(r.at("max"));
    range.defaultValue = toInt(r.at("def"));
}

} // namespace

NewNetCamera::NewNetCamera()
{
    // Every second-generation camera reads its capabilities from the device
    // unless its model sets a version of its own.
    m_rangeVersionThreshold = 0;
    m_keptControlNamed = namedBySecondGeneration;
    DeviceValues::setExact(this);
}

NewNetCamera::~NewNetCamera() = default;

// ---- ability queries ----------------------------------------------------------

Json NewNetCamera::getStreamAbilityJson() { return getRequest(queryRequest("get_stream_ability", true)); }
Json NewNetCamera::getPicAbilityJson() { return getRequest(queryRequest("get_pic_ability", true)); }
Json NewNetCamera::getImageAbilityJson() { return getRequest(queryRequest("get_image_ability", true)); }
Json NewNetCamera::getMotorAbilityJson() { return getRequest(queryRequest("get_motor_ability", true)); }
Json NewNetCamera::getLedAbilityJson() { return getRequest(queryRequest("get_led_ability", true)); }

void NewNetCamera::readImageAbility(CameraInfo &info)
{
    try {
        const Json reply = getImageAbilityJson();
        const Json &ability = reply.at("get_image_ability");
        for (const ControlFacts *f : netAbilityRows(AbilityGroup::Image))
            readAbilityRange(ability, f->netAbility.member, *f->range(info));
        if (!ability.is_object())
            return;
        for (const ControlFacts *f : netAbilityRows(AbilityGroup::ImageOptional)) {
            if (ability.contains(f->netAbility.member))
                readAbilityRange(ability, f->netAbility.member, *f->range(info));
        }
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getImageAbility throw an error:" << e.what();
    }
}

void NewNetCamera::readMotorAbility(CameraInfo &info)
{
    // The focus region's bounds come between the focus and the zoom rows.
    struct Field
    {
        int rank;
        const char *member;
        ControlRange *range;
    };
    std::vector<Field> fields = {{3, "roi_x", &info.focus.region.x}, {4, "roi_y", &info.focus.region.y}};
    for (const ControlFacts *f : netAbilityRows(AbilityGroup::Motor))
        fields.push_back({f->netAbility.rank, f->netAbility.member, f->range(info)});
    std::stable_sort(fields.begin(), fields.end(), [](const Field &a, const Field &b) { return a.rank < b.rank; });
    try {
        const Json reply = getMotorAbilityJson();
        const Json &ability = reply.at("get_motor_ability");
        if (!ability.is_object())
            return;
        for (const Field &f : fields) {
            if (ability.contains(f.member))
                readAbilityRange(ability, f.member, *f.range);
        }
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getMotorAbility throw an error:" << e.what();
    }
}

void NewNetCamera::readLedAbility(CameraInfo &info)
{
    const Json reply = getLedAbilityJson();
    if (reply.is_null() || reply.value("get_led_ability", Json()).is_null())
        return;
    try {
        const Json &ability = reply.at("get_led_ability");
        info.led.count = toInt(ability.at("part_number"));
        readAbilityRange(ability, "level", info.led.level);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getLedAbility throw an error:" << e.what();
    }
}

// ---- capture capabilities -----------------------------------------------------------

void NewNetCamera::getCameraVideoCapabilities()
{
    try {
        const Json reply = getStreamAbilityJson();
        const Json ability = reply.is_null() ? Json() : reply.at("get_stream_ability");
        qDebug().noquote() << "Stream ability, " << maskedText(ability);
        const StreamAbility kept = readStreamAbility(ability);
        if (kept.formats.empty() || kept.sizes.empty()) {
            qWarning() << "getCameraVideoCapabilities no fmt or resolution";
            return;
        }
        const int maxFps = toInt(ability.at("frame_rate").at("max"));
        const int maxBitrate = toInt(ability.at("bitrate").at("max"));
        qDebug().noquote() << "NewNetCamera framerate max=" << maxFps << ", bitrate max=" << maxBitrate;
        buildCapabilityTable(
            kept, maxFps, maxBitrate, [](int format) { return format == StreamFormatH264 ? 10000 : 86000; }, true);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getCameraVideoCapabilities throw an error:" << e.what();
    }
}

void NewNetCamera::getMaxFrameRate(CameraInfo &info)
{
    try {
        if (toText(body(getWirelessIpv4Json(), "get_wireless_ipv4").at("ip")) != storedOpenParams().ip)
            return;
        int maxFps = 60;
        try {
            maxFps = toInt(body(getStreamAbilityJson(), "get_stream_ability").at("frame_rate").at("max"));
        } catch (const Json::exception &e) {
            qDebug().noquote() << "get max fps failed, json throw an error:" << e.what();
            maxFps = 60;
        }
        applyWifiLimits(info, maxFps);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "get wirelessIpv4 failed, json throw an error:" << e.what();
    }
}

// ---- network settings ---------------------------------------------------------------

Json NewNetCamera::getIpv4Json() { return getRequest(Json{{"cmd", "get_ipv4"}}); }
Json NewNetCamera::getWirelessIpv4Json() { return getRequest(Json{{"cmd", "get_wireless_ipv4"}}); }
Json NewNetCamera::getWirelessJson() { return getRequest(Json{{"cmd", "get_wireless"}}); }

bool NewNetCamera::readWiredSettings()
{
    // A wired part that cannot be read is logged and the slot goes on.
    try {
        const Json reply = getIpv4Json();
        const Json &v4 = body(reply, "get_ipv4");
        m_ipInfo.dhcp = toBool(v4.at("dhcp"));
        m_ipInfo.ip = toUtf8Text(v4.at("ip"));
        m_ipInfo.gateway = toUtf8Text(v4.at("gateway"));
        m_ipInfo.netmask = toUtf8Text(v4.at("netmask"));
        m_ipInfo.dns1 = toUtf8Text(v4.at("dns1"));
        m_ipInfo.dns2 = toUtf8Text(v4.at("dns2"));
        if (v4.is_object() && v4.contains("mac"))
            m_ipInfo.mac = toUtf8Text(v4.at("mac"));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getIpv4InfoJson failed, " << e.what();
    }
    return true;
}

bool NewNetCamera::readWirelessSettings()
{
    try {
        const Json reply = getWirelessJson();
        const Json &w = body(reply, "get_wireless");
        storeWirelessSettings(w, true);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getWirelessInfoJson failed, " << e.what();
        return false;
    }
    return true;
}

#include "moc_NewNetCamera.cpp"
