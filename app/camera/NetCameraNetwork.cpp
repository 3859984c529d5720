// NetCamera: network settings of the wired and wireless interfaces, and
// firmware upgrade through the SDK (file-name check, upgrade request,
// progress queries). Passwords never reach the log.
#include "camera/NetCamera.h"

#include <QDebug>

#include "camera/NetCameraJson.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/Utilities.h"
#include "l_sdk.h"

using namespace netjson;

namespace {

struct UpgradeModel
{
    const char *model;
    const char *prefix;
};

const UpgradeModel kUpgradeModels[] = {
    {"T441_IPC", "t441"},   {"V878_IPC", "v878"},   {"V448_IPC", "v448"},   {"V442_IPC", "v442"},
    {"B547_IPC", "b547"},   {"B544_IPC", "b544"},   {"B548_IPC", "b548"},   {"B545_IPC", "b545"},
    {"B542_IPC", "b542"},   {"E544_IPC", "e544"},   {"E548_IPC", "e548"},   {"E545_IPC", "e545"},
    {"E542_IPC", "e542"},   {"E584_IPC", "e584"},   {"E588_IPC", "e588"},   {"E588U_IPC", "e588u"},
    {"E585_IPC", "e585"},   {"E582_IPC", "e582"},   {"C674W_IPC", "c674w"}, {"C074W_IPC", "c074w"},
    {"T544_IPC", "t544"},   {"T545_IPC", "t545"},   {"T542_IPC", "t542"},   {"E548U_IPC", "e548u"},
    {"V488_IPC", "v488"},   {"V482_IPC", "v482"},   {"V848_IPC", "v848"},   {"QE971_IPC", "qe971"},
};

const char *const kLpkOnlyModels[] = {"V878_IPC", "V448_IPC", "V442_IPC", "C674W_IPC", "C074W_IPC"};

const char *const kMask = "***";

void logAddress(const char *head, bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                const QString &dns1, const QString &dns2, const QString &mac)
{
    qDebug().noquote().nospace() << head << ", dhcp=" << (dhcp ? "true" : "false") << ", ip=" << ip
                                 << ", gateway=" << gateway << ", netmask=" << netmask << ", dns1=" << dns1
                                 << ", dns2=" << dns2 << ", mac=" << mac;
}

} // namespace

// ---- network settings ----------------------------------------------------------

namespace {

// The members of set_ipv4 and set_wireless_ipv4.
nlohmann::json addressMembers(bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                              const QString &dns1, const QString &dns2, const QString &mac)
{
    return {{"dhcp", dhcp},          {"ip", local8(ip)},     {"gateway", local8(gateway)}, {"netmask", local8(netmask)},
            {"dns1", local8(dns1)}, {"dns2", local8(dns2)}, {"mac", local8(mac)}};
}

} // namespace

bool NetCamera::setIpv4(bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                        const QString &dns1, const QString &dns2, const QString &mac)
{
    return setRequest(setCommand("set_ipv4", addressMembers(dhcp, ip, gateway, netmask, dns1, dns2, mac)));
}

bool NetCamera::setWirelessIpv4(bool dhcp, const QString &ip, const QString &gateway, const QString &netmask,
                                const QString &dns1, const QString &dns2, const QString &mac)
{
    return setRequest(setCommand("set_wireless_ipv4", addressMembers(dhcp, ip, gateway, netmask, dns1, dns2, mac)));
}

bool NetCamera::setWireless(const QString &type, const QString &net, const QString &ssid, const QString &passwd,
                            const QString &enc)
{
    return setRequest(setCommand("set_wireless", {{"type", local8(type)},
                                                  {"net", local8(net)},
                                                  {"ssid", local8(ssid)},
                                                  {"passwd", local8(passwd)},
                                                  {"enc", local8(enc)}}));
}

bool NetCamera::setWirelessWithAp(const QString &type, const QString &net, const QString &ssid,
                                  const QString &passwd, const QString &apSsid, const QString &apPasswd,
                                  const QString &staSsid, const QString &staPasswd, const QString &enc)
{
    return setRequest(setCommand("set_wireless", {{"type", type.toStdString()},
                                                  {"net", net.toStdString()},
                                                  {"ssid", ssid.toStdString()},
                                                  {"passwd", passwd.toStdString()},
                                                  {"ap_ssid", apSsid.toStdString()},
                                                  {"ap_passwd", apPasswd.toStdString()},
                                                  {"sta_ssid", staSsid.toStdString()},
                                                  {"sta_passwd", staPasswd.toStdString()},
                                                  {"enc", enc.toStdString()}}));
}

void NetCamera::onGetIpInfo()
{
    if (!readWiredSettings())
        return;
    if (!m_ipInfo.hasWireless) {
        emit sendIpInfo(m_ipInfo);
        return;
    }
    eventLoopDelay(100);
    try {
        storeWirelessAddress(body(getWirelessIpv4Json(), wirelessIpv4Command()));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getWirelessIpv4InfoJson failed, " << e.what();
        return;
    }
    eventLoopDelay(100);
    if (readWirelessSettings())
        emit sendIpInfo(m_ipInfo);
}

bool NetCamera::readWiredSettings()
{
    try {
        const Json v4Reply = getIpv4Json();
        const Json &v4 = body(v4Reply, "ipv4");
        m_ipInfo.dhcp = toBool(v4.at("dhcp"));
        const QString ip = toText(v4.at("ip")), gateway = toText(v4.at("gateway")),
                      netmask = toText(v4.at("netmask")), dns1 = toText(v4.at("dns1")),
                      dns2 = toText(v4.at("dns2"));
        const QString mac = v4.is_object() && v4.contains("mac") ? toText(v4.at("mac")) : QString();
        m_ipInfo.ip = ip;
        m_ipInfo.gateway = gateway;
        m_ipInfo.netmask = netmask;
        m_ipInfo.dns1 = dns1;
        m_ipInfo.dns2 = dns2;
        m_ipInfo.mac = mac;
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getIpv4InfoJson failed, " << e.what();
        return false;
    }
    return true;
}

bool NetCamera::readWirelessSettings()
{
    try {
        const Json reply = getWirelessJson();
        qDebug().noquote() << "NetCamera::onGetIpInfo() wirelessJsonObj" << maskedText(reply);
        const Json &w = body(reply, "wireless");
        storeWirelessSettings(w, false);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getWirelessInfoJson failed, " << e.what();
        return false;
    }
    return true;
}

void NetCamera::storeWirelessSettings(const Json &w, bool pairsOnly)
{
    const QString type = toUtf8Text(w.at("type")), net = toUtf8Text(w.at("net"));
    QString ssid, passwd, apSsid, apPasswd, staSsid, staPasswd;
    if (pairsOnly || (w.is_object() && w.contains("ap_ssid"))) {
        apSsid = toUtf8Text(w.at("ap_ssid"));
        apPasswd = toUtf8Text(w.at("ap_passwd"));
        staSsid = toUtf8Text(w.at("sta_ssid"));
        staPasswd = toUtf8Text(w.at("sta_passwd"));
    } else {
        ssid = toUtf8Text(w.at("ssid"));
        passwd = toUtf8Text(w.at("passwd"));
    }
    const QString enc = toUtf8Text(w.at("enc"));
    if (pairsOnly) {
        // Type "ap" reports the station pair as the current network, any
        // other type the access-point pair.
        const bool accessPoint = type.compare(QLatin1String("ap"), Qt::CaseInsensitive) == 0;
        ssid = accessPoint ? staSsid : apSsid;
        passwd = accessPoint ? staPasswd : apPasswd;
    }
    m_ipInfo.wirelessType = type.toUpper();
    m_ipInfo.wirelessNet = net;
    m_ipInfo.wirelessApSsid = apSsid;
    m_ipInfo.wirelessApPasswd = apPasswd;
    m_ipInfo.wirelessStaSsid = staSsid;
    m_ipInfo.wirelessStaPasswd = staPasswd;
    m_ipInfo.wirelessSsid = ssid;
    m_ipInfo.wirelessPasswd = passwd;
    m_ipInfo.wirelessEnc = enc;
}

void NetCamera::storeWirelessAddress(const Json &w4)
{
    m_ipInfo.wirelessDhcp = toBool(w4.at("dhcp"));
    const QString ip = toText(w4.at("ip")), gateway = toText(w4.at("gateway")), netmask = toText(w4.at("netmask")),
                  dns1 = toText(w4.at("dns1")), dns2 = toText(w4.at("dns2")), mac = toText(w4.at("mac"));
    m_ipInfo.wirelessIp = ip;
    m_ipInfo.wirelessGateway = gateway;
    m_ipInfo.wirelessNetmask = netmask;
    m_ipInfo.wirelessDns1 = dns1;
    m_ipInfo.wirelessDns2 = dns2;
    m_ipInfo.wirelessMac = mac;
}

bool NetCamera::checkIpChanged(const IpInfo &info)
{
    if (info == m_ipInfo)
        return false;
    const int type = getNetConnectType();
    qDebug() << "NetConnectType " << type;
    const QString address = storedOpenParams().ip;
    if (type == 0 && info.ip != address) {
        qDebug() << "change Wired IP";
        return true;
    }
    if (type == 1 && info.wirelessIp != address) {
        qDebug() << "change Wireless IP";
        return true;
    }
    return false;
}

void NetCamera::onSetIp(const IpInfo &info)
{
    if (info == m_ipInfo)
        return;
    const bool changed = checkIpChanged(info);
    m_ipInfo = info;
    const IpInfo &i = m_ipInfo;
    auto sendWirelessAddress = [&] {
        logAddress("onSetWirelessIp", i.wirelessDhcp, i.wirelessIp, i.wirelessGateway, i.wirelessNetmask,
                   i.wirelessDns1, i.wirelessDns2, i.wirelessMac);
        setWirelessIpv4(i.wirelessDhcp, i.wirelessIp, i.wirelessGateway, i.wirelessNetmask, i.wirelessDns1,
                        i.wirelessDns2, i.wirelessMac);
    };
    bool wiredOnly = false;
    if (i.hasWireless && changed) {
        const int type = getNetConnectType();
        if (type == 0) {
            wiredOnly = true;
        } else if (type == 1) {
            sendWirelessAddress();
            return;
        }
    }
    if (i.hasWireless && !wiredOnly) {
        sendWirelessAddress();
        eventLoopDelay(100);
        qDebug().noquote().nospace() << "wirelessType=" << i.wirelessType << ", wirelessNet=" << i.wirelessNet
                                     << ", wirelessApSsid=" << i.wirelessApSsid << ", wirelessApPasswd=" << kMask
                                     << ", wirelessStaSsid=" << i.wirelessStaSsid << ", wirelessStaPasswd=" << kMask
                                     << ", wirelessEnc=" << i.wirelessEnc;
        setWirelessWithAp(i.wirelessType.toLower(), i.wirelessNet, i.wirelessSsid, i.wirelessPasswd,
                          i.wirelessApSsid, i.wirelessApPasswd, i.wirelessStaSsid, i.wirelessStaPasswd,
                          i.wirelessEnc);
        eventLoopDelay(100);
    }
    logAddress("onSetIp", i.dhcp, i.ip, i.gateway, i.netmask, i.dns1, i.dns2, i.mac);
    setIpv4(i.dhcp, i.ip, i.gateway, i.netmask, i.dns1, i.dns2, i.mac);
}

// ---- firmware upgrade ---------------------------------------------------------------

bool NetCamera::checkUpgradeFileName(const QString &fileName)
{
    const QString model = m_uniqueName;
    bool lpkOnly = false;
    for (const char *m : kLpkOnlyModels)
        lpkOnly = lpkOnly || model == QLatin1String(m);
    const bool hasUpdate = fileName.contains(QLatin1String("update"), Qt::CaseInsensitive);
    const bool lpk = fileName.endsWith(QLatin1String(".lpk"), Qt::CaseInsensitive);
    const bool update = fileName.endsWith(QLatin1String(".update"), Qt::CaseInsensitive);
    if (!hasUpdate || !(lpk || (!lpkOnly && update))) {
        qDebug() << "Invalid upgrade file name!";
        return false;
    }
    const char *prefix = nullptr;
    for (const UpgradeModel &m : kUpgradeModels) {
        if (model == QLatin1String(m.model))
            prefix = m.prefix;
    }
    if (!prefix) {
        qDebug() << "Current camera is not support upgrade!";
        return false;
    }
    const QString expected = QLatin1String(prefix) + m_camInfo.modelSuffix + QLatin1Char('_');
    if (!fileName.contains(expected, Qt::CaseInsensitive)) {
        qDebug() << "The upgrade file is not for current camera!";
        return false;
    }
    return true;
}

int NetCamera::sdkRequestWithoutSession(const std::string &text, std::string &reply, bool &gotReply)
{
    char *answer = nullptr;
    const int status = l_sdk_request(0, text.c_str(), &answer);
    gotReply = answer != nullptr;
    if (answer) {
        reply = answer;
        l_sdk_free(answer);
    }
    return status;
}

bool NetCamera::requestUpgrade(const QString &filePath)
{
    // Built as JSON (escaped, never cut), so no text of the request can change its shape.
    const CameraOpenParams p = storedOpenParams();
    // The SDK logs in anew for the upgrade: with the session's password,
    // which for a camera opened from the device list is the setting's.
    const QString password =
        p.password.isEmpty() ? AccessCodes(SettingIni::instance()).networkCameraDefaultPassword() : p.password;
    const Json request = {{"cmd", "upgrade"},
                          {"ip", local8(p.ip)},
                          {"port", p.port.toInt()},
                          {"path", local8(filePath)},
                          {"upgrade", {{"username", local8(p.username)}, {"passwd", local8(password)}}}};
    std::string text;
    try {
        text = request.dump();
    } catch (const Json::exception &e) {
        qWarning().noquote() << "upgrade failed, json throw an error:" << e.what();
        return false;
    }
    std::string reply;
    bool gotReply = false;
    const int status = sdkRequestWithoutSession(text, reply, gotReply);
    if (!gotReply)
        return false;
    int code = -1;
    try {
        code = toInt(Json::parse(reply).at("upgrade").at("code"));
    } catch (const Json::exception &e) {
        qWarning().noquote() << "upgrade failed, json throw an error:" << e.what();
        return false;
    }
    return status == 0 && code == 0;
}

void NetCamera::onUpgrade(const QString &filePath)
{
    const bool valid = requestUpgrade(filePath);
    qDebug().noquote() << "onUpgrade. FilePath=" << filePath << ", valid=" << valid;
    if (!valid)
        emit sendUpgradeStatus(UpgradeFailed, -1);
}

Json NetCamera::getUpgradeStatusJson()
{
    const CameraOpenParams p = storedOpenParams();
    const Json request = {{"cmd", "status_upgrade"}, {"ip", local8(p.ip)}, {"port", p.port.toInt()}};
    std::string reply;
    bool gotReply = false;
    int status;
    try {
        status = sdkRequestWithoutSession(request.dump(), reply, gotReply);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getUpgradeStatusJson failed, json throw an error:" << e.what();
        return Json();
    }
    if (!gotReply) {
        qDebug() << "getUpgradeStatusJson failed";
        return Json();
    }
    Q_UNUSED(status)
    try {
        Json parsed = Json::parse(reply);
        if (toInt(parsed.at("status_upgrade").at("code")) == 0)
            return parsed;
        qDebug() << "getUpgradeStatusJson failed";
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getUpgradeStatusJson failed, json throw an error:" << e.what();
    }
    return Json();
}

void NetCamera::onGetUpgradeStatus()
{
    QString text;
    int percentage = 0;
    try {
        const Json sReply = getUpgradeStatusJson();
        const Json &s = body(sReply, "status_upgrade");
        text = toText(s.at("status"));
        percentage = toInt(s.at("percentage"));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "onGetUpgradeStatus failed, " << e.what();
        return;
    }
    qDebug().noquote() << "onGetUpgradeStatus. status=" << text << ", percentage=" << percentage;
    UpgradeStatus status;
    if (text.contains(QLatin1String("model_error")))
        status = UpgradeModelMismatch;
    else if (text.contains(QLatin1String("version_error")))
        status = UpgradeVersionMismatch;
    else if (text.contains(QLatin1String("crc_error")))
        status = UpgradeCrcError;
    else if (text.contains(QLatin1String("file_error")))
        status = UpgradeInvalidFile;
    else if (percentage < 0 || text.contains(QLatin1String("fail")))
        status = UpgradeFailed;
    else if (text.contains(QLatin1String("success")))
        status = UpgradeFinished;
    else
        // 100 % only says the image is written: the camera checks it before
        // its verdict, which may still be an error.
        status = UpgradeInProgress;
    emit sendUpgradeStatus(status, percentage);
}
