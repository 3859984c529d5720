// NetCamera: the first-generation command set. Query builders, value
// getters and range readers on the query side; set builders, packers and
// mode conversions on the set side. Nothing is cached: every call asks the
// device again.
#include "camera/NetCamera.h"

#include <QDebug>

#include <string>

#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"

using namespace netjson;

Json NetCamera::queryRequest(const char *command, bool withIndex) const
{
    Json args = {{"chnn", m_channel}};
    if (withIndex)
        args["idx"] = m_streamIndex;
    return Json{{"cmd", command}, {command, args}};
}

Json NetCamera::setCommand(const char *command, const Json &members) const
{
    Json args = members;
    args["chnn"] = m_channel;
    return Json{{"cmd", command}, {command, args}};
}

// ---- query builders ---------------------------------------------------------

#define NET_QUERY(function, command, withIndex)                                                                        \
    Json NetCamera::function() { return getRequest(queryRequest(command, withIndex)); }

NET_QUERY(getStreamJson, "stream", true)
NET_QUERY(getImageJson, "get_image", true)
NET_QUERY(getImgMeexposureJson, "img_meexposure", false)
NET_QUERY(getImgAwbJson, "img_awb", false)
NET_QUERY(getInfoImgAwbJson, "info_img_awb", false)
NET_QUERY(getImgMirrorFlipJson, "img_mirror_flip", false)
NET_QUERY(getImgFlickHzJson, "img_flick_hz", false)
NET_QUERY(getImgHdrGammaJson, "img_hdr_gamma", true)
NET_QUERY(getMotorDemistJson, "motor_demist", false)
NET_QUERY(getImgRoiJson, "img_roi", true)
NET_QUERY(getFocusRegionJson, "get_focus_region", true)
NET_QUERY(getImgCacJson, "img_cac", true)
NET_QUERY(getImgCacLevelJson, "img_cac_level", true)
NET_QUERY(getImgDrcJson, "img_drc", true)
NET_QUERY(getImgModeJson, "img_mode", true)
NET_QUERY(getImgContrastEnhanceJson, "img_contrast_enhance", true)
NET_QUERY(getDefaultStreamJson, "default_stream", true)
NET_QUERY(getDefaultIpv4Json, "default_ipv4", true)
NET_QUERY(getDefaultWirelessJson, "default_wireless", true)
NET_QUERY(getDefaultWirelessIpv4Json, "default_wireless_ipv4", true)
NET_QUERY(getDefaultImageJson, "default_image", false)
NET_QUERY(getDefaultImgRoiJson, "default_img_roi", false)
NET_QUERY(getDefaultImgMeexposureJson, "default_img_meexposure", false)
NET_QUERY(getDefaultImgAwbJson, "default_img_awb", false)
NET_QUERY(getDefaultImgHdrGammaJson, "default_img_hdr_gamma", false)
NET_QUERY(getDefaultImgDrcJson, "default_img_drc", false)
NET_QUERY(getDefaultImgCacLevelJson, "default_img_cac_level", false)
NET_QUERY(getDefaultImgContrastEnhanceJson, "default_img_contrast_enhance", false)
NET_QUERY(getDefaultImgExposureJson, "default_img_exposure", false)

#undef NET_QUERY

Json NetCamera::getSystemJson()
{
    return getRequest(Json{{"cmd", "system"}});
}

Json NetCamera::getIpv4Json()
{
    return getRequest(Json{{"cmd", "ipv4"}});
}

Json NetCamera::getWirelessIpv4Json()
{
    return getRequest(Json{{"cmd", "wireless_ipv4"}});
}

Json NetCamera::getWirelessJson()
{
    return getRequest(Json{{"cmd", "wireless"}});
}

// ---- value getters --------------------------------------------------------------

namespace {

// One member of one command's reply, or the default with the warning (none
// for a failed request, which the channel has logged); read says which of
// the two it is.
template <typename T, typename Read>
T readMember(const Json &reply, const char *command, const char *member, T fallback, const char *warning, Read read,
             bool &wasRead)
{
    wasRead = false;
    const auto reading = [&read, &wasRead](const Json &value) {
        const T v = read(value);
        wasRead = true;
        return v;
    };
    return readReplyMember<T>(reply, command, member, fallback, warning, reading, QtWarningMsg, true);
}

int readInt(const Json &reply, const char *command, const char *member, int fallback, const char *warning,
            bool &wasRead)
{
    return readMember<int>(reply, command, member, fallback, warning, toInt, wasRead);
}

bool readBool(const Json &reply, const char *command, const char *member, const char *warning, bool &wasRead)
{
    return readMember<bool>(reply, command, member, false, warning, toBool, wasRead);
}

} // namespace

int NetCamera::getFocusMode() { return readInt(getImageJson(), "get_image", "focus_mode", 0, "getFocusMode failed, ", m_valueRead); }
int NetCamera::getFocusValue() { return readInt(getImageJson(), "get_image", "focus_value", 0, "getFocusValue failed, ", m_valueRead); }
int NetCamera::getExpMode() { return readInt(getImgMeexposureJson(), "img_meexposure", "expo_type", 0, "getExpMode failed, ", m_valueRead); }
int NetCamera::getExpCompValue() { return readImageMember(CameraControl::ExposureCompensation); }
int NetCamera::getExpGainValue() { return readInt(getImgMeexposureJson(), "img_meexposure", "a_gain", 0, "getExpGainValue failed, ", m_valueRead); }
int NetCamera::getExpTime() { return readInt(getImgMeexposureJson(), "img_meexposure", "shuttertime", 0, "getExpTime failed, ", m_valueRead); }
int NetCamera::getWbRedValue() { return readInt(getInfoImgAwbJson(), "info_img_awb", "r", 0, "getWbRedValue failed, ", m_valueRead); }
int NetCamera::getWbGreenValue() { return readInt(getInfoImgAwbJson(), "info_img_awb", "gb", 0, "getWbGreenValue failed, ", m_valueRead); }
int NetCamera::getWbBlueValue() { return readInt(getInfoImgAwbJson(), "info_img_awb", "b", 0, "getWbBlueValue failed, ", m_valueRead); }
bool NetCamera::getMirrorStatus() { return readSwitchMember(CameraControl::Mirror); }
bool NetCamera::getFlipStatus() { return readSwitchMember(CameraControl::Flip); }
int NetCamera::getHueValue() { return readImageMember(CameraControl::Hue); }
int NetCamera::getSaturationValue() { return readImageMember(CameraControl::Saturation); }
int NetCamera::getContrastValue() { return readImageMember(CameraControl::Contrast); }
int NetCamera::getSharpnessValue() { return readImageMember(CameraControl::Sharpness); }
bool NetCamera::getDefogStatus() { return readBool(getMotorDemistJson(), "motor_demist", "demist", "getDefogStatus failed, ", m_valueRead); }
int NetCamera::getGammaValue() { return readInt(getImgHdrGammaJson(), "img_hdr_gamma", "level", 0, "getGammaValue failed, ", m_valueRead); }
bool NetCamera::getFlickStatus() { return readSwitchMember(CameraControl::PowerLineFrequency); }
bool NetCamera::getEnhanceStatus() { return false; }
int NetCamera::getSceneMode() { return readInt(getImgModeJson(), "img_mode", "mode", 0, "getSceneMode failed, ", m_valueRead); }
bool NetCamera::getCACStatus() { return readSwitchMember(CameraControl::Cac); }
int NetCamera::getCACLevel() { return readInt(getImgCacLevelJson(), "img_cac_level", "cac_level", -1, "getCACLevel failed, ", m_valueRead); }
int NetCamera::getDRCValue() { return readInt(getImgDrcJson(), "img_drc", "drc", 0, "getDRCValue failed, ", m_valueRead); }
int NetCamera::getContrastEnhancementValue()
{
    return readInt(getImgContrastEnhanceJson(), "img_contrast_enhance", "contrast_enhance", 0, "getContrastEnhance failed, ", m_valueRead);
}

// One member of the image group ("get_image"): the key is the one the
// group's set request and its bounds ("default_image") carry too.
int NetCamera::readImageMember(CameraControl id)
{
    const ControlFacts &f = controlFacts(id);
    const std::string warning = std::string(controlGetterName(f)) + " failed, ";
    return readInt(getImageJson(), "get_image", f.netRange.member, 0, warning.c_str(), m_valueRead);
}

bool NetCamera::readSwitchMember(CameraControl id)
{
    const ControlFacts &f = controlFacts(id);
    const std::string warning = std::string(controlGetterName(f)) + " failed, ";
    return readBool(getRequest(queryRequest(f.netSwitch.command, f.netSwitch.withIndex)), f.netSwitch.command,
                    f.netSwitch.member, warning.c_str(), m_valueRead);
}

bool NetCamera::sendSwitchRequest(CameraControl id)
{
    const char *command = controlFacts(id).netSwitch.command;
    Json members = Json::object();
    for (const ControlFacts *f : netSwitchRows(command))
        members[f->netSwitch.member] = *f->status(m_camInfo);
    return setRequest(setCommand(("set_" + std::string(command)).c_str(), members));
}

int NetCamera::getDZoomValue()
{
    const int v = readInt(getImageJson(), "get_image", "ezoom_value", 0, "getDZoomValue failed, ", m_valueRead);
    qDebug() << "getDZoomValue:" << v;
    return v;
}

int NetCamera::getZoomValue()
{
    const int v = readInt(getImageJson(), "get_image", "ezoom_value", 0, "getZoomValue failed, ", m_valueRead);
    qDebug() << "getZoomValue:" << v;
    return v;
}

bool NetCamera::getMonoChromeStatus()
{
    // A failed read answers "not monochrome" like the other switch getters.
    m_valueRead = false;
    try {
        const bool monochrome = toInt(getImageJson().at("get_image").at("saturation")) == 0;
        m_valueRead = true;
        return monochrome;
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getMonoChromeStatus failed, " << e.what();
        return false;
    }
}

int NetCamera::getZoomSpeed()
{
    qDebug() << "Current camera does not support to get zoom speed!";
    return -1;
}

QString NetCamera::getWbMode()
{
    QString mode = QStringLiteral("auto");
    m_valueRead = false;
    try {
        mode = toText(getImgAwbJson().at("img_awb").at("awb"));
        m_valueRead = true;
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getWbMode failed, " << e.what();
    }
    return mode;
}

// ---- range readers --------------------------------------------------------------

namespace {

// def, min and max of one control; offset is added to each.
void readRange(const Json &obj, const char *member, ControlRange &range, int offset = 0)
{
    range.defaultValue = DeviceNumbers::offset(toInt(obj.at(member)), offset);
    const Json &r = obj.at("range").at(member);
    range.min = DeviceNumbers::offset(toInt(r.at("min")), offset);
    range.max = DeviceNumbers::offset(toInt(r.at("max")), offset);
}

template <typename Fill>
void readRanges(const Json &reply, const char *command, const char *warning, Fill fill)
{
    if (reply.is_null()) // the request failed: the channel has logged it
        return;
    try {
        fill(reply.at(command));
    } catch (const Json::exception &e) {
        qWarning().noquote() << warning << e.what();
    }
}

// Every range the control table finds in one "default_..." request's reply.
void readTableRanges(const Json &reply, const char *command, const char *warning, CameraInfo &info)
{
    readRanges(reply, command, warning, [&](const Json &x) {
        for (const ControlFacts *f : netRangeRows(command))
            readRange(x, f->netRange.member, *f->range(info), f->netRange.offset);
    });
}

} // namespace

void NetCamera::getControlRangeInfo(CameraInfo &info)
{
    readTableRanges(getDefaultImageJson(), "default_image", "getControlRangeInfo failed, ", info);
}

void NetCamera::getFocusRegionRangeInfo(CameraInfo &info)
{
    const Json roi = getImgRoiJson();
    const Json defaults = getDefaultImgRoiJson();
    try {
        const int mode = toInt(roi.at("img_roi").at("roi_mode"));
        const Json &x = defaults.at("default_img_roi");
        auto &rx = info.focus.region.x;
        auto &ry = info.focus.region.y;
        if (mode == 0) {
            readRange(x, "roi_x", rx);
            readRange(x, "roi_y", ry);
        } else if (mode == 1) {
            rx.defaultValue = 2;
            ry.defaultValue = 2;
            const Json &bx = x.at("range").at("roi_big_x");
            rx.min = toInt(bx.at("min"));
            rx.max = toInt(bx.at("max"));
            const Json &by = x.at("range").at("roi_big_y");
            ry.min = toInt(by.at("min"));
            ry.max = toInt(by.at("max"));
        }
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getFocusRegionRangeInfo failed, " << e.what();
    }
}

void NetCamera::getMExposureRangeInfo(CameraInfo &info)
{
    readTableRanges(getDefaultImgMeexposureJson(), "default_img_meexposure", "getMExposureRangeInfo failed, ", info);
}

void NetCamera::getWbRangeInfoJson(CameraInfo &info)
{
    readTableRanges(getDefaultImgAwbJson(), "default_img_awb", "getWbRangeInfoJson failed, ", info);
}

void NetCamera::getDRCRangeInfoJson(CameraInfo &info)
{
    readTableRanges(getDefaultImgDrcJson(), "default_img_drc", "getDRCRangeInfoJson failed, ", info);
}

void NetCamera::getGammaRangeInfoJson(CameraInfo &info)
{
    readTableRanges(getDefaultImgHdrGammaJson(), "default_img_hdr_gamma", "getGammaRangeInfoJson failed, ", info);
}

void NetCamera::getCACLevelRangeInfo(CameraInfo &info)
{
    readTableRanges(getDefaultImgCacLevelJson(), "default_img_cac_level", "getCACLevelRangeInfo failed, ", info);
}

void NetCamera::getContrastEnhanceRangeInfo(CameraInfo &info)
{
    readTableRanges(getDefaultImgContrastEnhanceJson(), "default_img_contrast_enhance",
                    "getContrastEnhanceRangeInfo failed, ", info);
}

// ---- set builders -----------------------------------------------------------------

bool NetCamera::setImage(int bright, int contrast, int saturation, int hue, int focusMode, int focusValue,
                         int ezoomValue, int sharpness)
{
    // The group is sent whole: the record's value for every member the
    // control table puts in it, the caller's for the members it names.
    Json members = Json::object();
    for (const ControlFacts *f : netRangeRows("default_image"))
        members[f->netRange.member] = f->range(m_camInfo)->value;
    const std::pair<const char *, int> given[] = {{"bright", bright},         {"contrast", contrast},
                                                  {"saturation", saturation}, {"hue", hue},
                                                  {"focus_mode", focusMode},  {"focus_value", focusValue},
                                                  {"ezoom_value", ezoomValue}, {"sharpness", sharpness}};
    for (const auto &member : given)
        members[member.first] = member.second;
    return setRequest(setCommand("set_image", members));
}

bool NetCamera::setImgMeexposure(int expoType, int gain, int exposureTime)
{
    return setRequest(
        setCommand("set_img_meexposure", {{"expo_type", expoType}, {"a_gain", gain}, {"shuttertime", exposureTime}}));
}

bool NetCamera::setImgAwb(const QString &awbMode, int blue, int greenB, int greenR, int red)
{
    return setRequest(setCommand(
        "set_img_awb", {{"awb", local8(awbMode)}, {"b", blue}, {"gb", greenB}, {"gr", greenR}, {"r", red}}));
}

bool NetCamera::setImgMirrorFlip(bool flip, bool mirror)
{
    return setRequest(setCommand("set_img_mirror_flip", {{"flip", flip}, {"mirror", mirror}}));
}

bool NetCamera::setImgFlickHz(bool flick) { return setRequest(setCommand("set_img_flick_hz", {{"flick", flick}})); }
bool NetCamera::setImgHdrGamma(int level) { return setRequest(setCommand("set_img_hdr_gamma", {{"level", level}})); }
bool NetCamera::setMotorDemist(bool demist) { return setRequest(setCommand("set_motor_demist", {{"demist", demist}})); }
bool NetCamera::setImgMode(int mode) { return setRequest(setCommand("set_img_mode", {{"mode", mode}})); }
bool NetCamera::setImgCac(bool cac) { return setRequest(setCommand("set_img_cac", {{"cac", cac}})); }
bool NetCamera::setImgCacLevel(int level) { return setRequest(setCommand("set_img_cac_level", {{"cac_level", level}})); }
bool NetCamera::setImgDrc(int drc) { return setRequest(setCommand("set_img_drc", {{"drc", drc}})); }
bool NetCamera::setImgContrastEnhance(int value)
{
    return setRequest(setCommand("set_img_contrast_enhance", {{"contrast_enhance", value}}));
}

bool NetCamera::setFocusRegion(bool enable, int x, int y, int mode)
{
    qDebug().noquote() << "Net setFocusRegion: enable=" << enable << ", x=" << x << ", y=" << y << ", mode=" << mode;
    return setRequest(setCommand("set_img_roi", {{"roi", enable}, {"roi_x", x}, {"roi_y", y}, {"roi_mode", mode}}));
}

bool NetCamera::setFocusRegionV2(bool enable, int x, int y, int width, int height)
{
    qDebug().noquote() << "Net setFocusRegionV2: enable=" << enable << ", x=" << x << ", y=" << y
                       << ", width=" << width << ", height=" << height;
    return setRequest(setCommand("set_focus_region", {{"roi", enable},
                                                      {"roi_x", x},
                                                      {"roi_y", y},
                                                      {"roi_width", width},
                                                      {"roi_height", height}}));
}

bool NetCamera::setLed(int part, int level)
{
    Q_UNUSED(part)
    Q_UNUSED(level)
    qDebug() << "Current camera not support set led!";
    return false;
}

// ---- packers and conversions --------------------------------------------------------

ImageSwitches &NetCamera::imageBoolValues(ImageSwitches &values) const
{
    values = {};
    for (const ControlFacts *f : netGroupRows(NetGroup::ImageSwitches))
        values.at(f->netGroup.position) = recordedValue(m_camInfo, *f).toBool();
    return values;
}

ImageValues &NetCamera::imageIntValues(ImageValues &values) const
{
    values = {};
    for (const ControlFacts *f : netGroupRows(NetGroup::ImageValues))
        values.at(f->netGroup.position) = recordedValue(m_camInfo, *f).toInt();
    return values;
}

int NetCamera::toNetFocusMode(int mode)
{
    switch (mode) {
    case FocusModeAuto:
        return 0;
    case FocusModeManual:
        return 1;
    case FocusModeOnce:
        return 2;
    default:
        return -1;
    }
}

int NetCamera::fromNetFocusMode(int mode)
{
    switch (mode) {
    case 1:
        return FocusModeManual;
    case 2:
        return FocusModeOnce;
    default:
        return FocusModeAuto;
    }
}

int NetCamera::toNetAutoMode(int mode)
{
    return mode == 1 ? 0 : mode == 2 ? 1 : -1;
}

int NetCamera::fromNetAutoMode(int mode)
{
    return mode == 1 ? 2 : 1;
}

int NetCamera::fromAutoManualText(const QString &text)
{
    return text == QLatin1String("manual") ? 2 : 1;
}
