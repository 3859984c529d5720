// The C674W network camera: H.264 only, its "image" command, fixed ranges,
// and its network settings. Passwords never reach the log.
#include "camera/models/C674WNetCamera.h"

#include <QDebug>

#include "camera/NetCameraJson.h"
#include "camera/models/ModelClasses.h"
#include "camera/models/ModelControls.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/SeriesTables.h"
#include "foundation/Utilities.h"

using namespace netjson;
using namespace models;

namespace {

constexpr const char *kMask = "***";

// The six address texts and the switch of an "ipv4"-style reply.
struct Address
{
    bool dhcp = false;
    QString ip, gateway, netmask, dns1, dns2, mac;
};

Address readAddress(const Json &reply, const char *command)
{
    const Json &v = body(reply, command);
    Address a;
    a.dhcp = toBool(v.at("dhcp"));
    a.ip = toText(v.at("ip"));
    a.gateway = toText(v.at("gateway"));
    a.netmask = toText(v.at("netmask"));
    a.dns1 = toText(v.at("dns1"));
    a.dns2 = toText(v.at("dns2"));
    a.mac = toText(v.at("mac"));
    return a;
}

} // namespace

C674WNetCamera::C674WNetCamera()
{
    APPLY_MODEL_GATES(C674WNetCamera);
    m_defaultRowSql = defaultRowStatement(kC674WNet.row);
    m_resolutionMap = models::buildCapabilityTable(kC674WNet.capabilities);
    m_jsonConfig.setName(QLatin1String(kC674WNet.modelKey));
    C674WNetCamera::initModelCapabilities();
}

void C674WNetCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, kC674WNet.defaultStream);
    applyClassControls(d, *this, kC674WNet);
}

void C674WNetCamera::buildCaptureContext()
{
    // The camera streams H.264 only, whatever was stored.
    std::lock_guard<std::mutex> lock(m_paramsMutex);
    m_netOpenParams.format = StreamFormatH264;
}

void C674WNetCamera::setOpenParams(const CameraOpenParams &params)
{
    NetCamera::setOpenParams(params);
    buildCaptureContext();
}

void C674WNetCamera::initFpsLists()
{
    m_extendedFpsList = {10, 15, 20, 25};
    m_basicFpsList = {10, 15, 20, 25};
}

NetCamera::Json C674WNetCamera::getImageJson()
{
    return getRequest(queryRequest("image", true));
}

int C674WNetCamera::getExpCompValue()
{
    m_valueRead = false;
    try {
        const int bright = toInt(body(getImageJson(), "image").at("bright"));
        m_valueRead = true;
        return bright;
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getExpCompValue failed, " << e.what();
        return 0;
    }
}

void C674WNetCamera::getRoiMode(CameraInfo &info)
{
    // The camera reports no ranges: its own stand in the region step.
    applyOwnRanges(info, *this);
}

void C674WNetCamera::getNetCameraInfo(CameraInfo &info)
{
    NetCamera::getNetCameraInfo(info);
    try {
        const Json reply = getImageJson();
        const Json &image = body(reply, "image");
        info.saturation.value = toInt(image.at("saturation"));
        info.contrast.value = toInt(image.at("contrast"));
        info.hue.value = toInt(image.at("hue"));
        info.exposure.brightness.value = toInt(image.at("bright"));
        for (const int *member :
             {&info.saturation.value, &info.contrast.value, &info.hue.value, &info.exposure.brightness.value})
            deviceReadInto(this, m_camInfo, info, *member);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getControlInfoJson failed, " << e.what();
    }
    reportClass(info, *this);
    APPLY_MODEL_FLAGS(info, C674WNetCamera, Info);
}

void C674WNetCamera::onGetIpInfo()
{
    IpInfo info;
    try {
        const Address wired = readAddress(getIpv4Json(), "ipv4");
        info.dhcp = wired.dhcp;
        info.ip = wired.ip;
        info.gateway = wired.gateway;
        info.netmask = wired.netmask;
        info.dns1 = wired.dns1;
        info.dns2 = wired.dns2;
        info.mac = wired.mac;
        eventLoopDelay(100);
        const Address wireless = readAddress(getWirelessIpv4Json(), "wireless_ipv4");
        info.wirelessDhcp = wireless.dhcp;
        info.wirelessIp = wireless.ip;
        info.wirelessGateway = wireless.gateway;
        info.wirelessNetmask = wireless.netmask;
        info.wirelessDns1 = wireless.dns1;
        info.wirelessDns2 = wireless.dns2;
        info.wirelessMac = wireless.mac;
        eventLoopDelay(100);
        const Json reply = getWirelessJson();
        const Json &w = body(reply, "wireless");
        info.wirelessType = toText(w.at("type")).toUpper();
        info.wirelessNet = toText(w.at("net"));
        info.wirelessSsid = toText(w.at("ssid"));
        info.wirelessPasswd = toText(w.at("passwd"));
        info.wirelessEnc = toText(w.at("enc"));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "onGetIpInfo failed, " << e.what();
        return;
    }
    info.hasWireless = true;
    emit sendIpInfo(info);
}

void C674WNetCamera::onSetIp(const IpInfo &info)
{
    if (info == m_ipInfo)
        return;
    m_ipInfo = info;
    const IpInfo &i = m_ipInfo;
    qDebug().noquote().nospace() << "onSetIp, dhcp=" << (i.dhcp ? "true" : "false") << ", ip=" << i.ip
                                 << ", gateway=" << i.gateway << ", netmask=" << i.netmask << ", wiredMac" << i.mac
                                 << ", dns1=" << i.dns1 << ", dns2=" << i.dns2;
    setIpv4(i.dhcp, i.ip, i.gateway, i.netmask, i.dns1, i.dns2, i.mac);
    eventLoopDelay(100);
    qDebug().noquote().nospace() << "onSetWirelessIp, wirelessDhcp=" << (i.wirelessDhcp ? "true" : "false")
                                 << ", ip=" << i.wirelessIp << ", wirelessGateway=" << i.wirelessGateway
                                 << ", wirelessNetmask=" << i.wirelessNetmask << ", wirelessDns1=" << i.wirelessDns1
                                 << ", wirelessDns2=" << i.wirelessDns2 << ", wirelessMac" << i.wirelessMac;
    setWirelessIpv4(i.wirelessDhcp, i.wirelessIp, i.wirelessGateway, i.wirelessNetmask, i.wirelessDns1,
                    i.wirelessDns2, i.wirelessMac);
    eventLoopDelay(100);
    // The Wi-Fi password is masked: the log is no place for it.
    qDebug().noquote().nospace() << "wirelessType" << i.wirelessType << ", wirelessNet" << i.wirelessNet
                                 << ", wirelessSsid" << i.wirelessSsid << ", wirelessPasswd" << kMask
                                 << ", wirelessEnc" << i.wirelessEnc;
    setWireless(i.wirelessType.toLower(), i.wirelessNet, i.wirelessSsid, i.wirelessPasswd, i.wirelessEnc);
}

#include "moc_C674WNetCamera.cpp"
