// NewNetCamera: the second-generation command set. Query builders, value
// getters (nothing cached), update operations that copy one reply into a
// CameraInfo (what was stored before a malformed member stays), and the set
// commands for image values and switches, exposure and white balance with
// their regions, focus, zoom, ROI, demist, LEDs, gamma curve and scene mode.
#include "camera/NewNetCamera.h"

#include <QDebug>

#include <string>
#include <type_traits>
#include <vector>

#include "camera/DeviceValues.h"
#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"

using namespace netjson;

namespace {

// A getter's read: a failed request gives the fallback silently, a
// malformed member one debug line.
int replyInt(const Json &reply, const char *command, const char *member, const char *text, int fallback = -1)
{
    return readReplyMember<int>(reply, command, member, fallback, text, toInt, QtDebugMsg, true);
}

bool replyBool(const Json &reply, const char *command, const char *member, const char *text)
{
    return readReplyMember<bool>(reply, command, member, false, text, toBool, QtDebugMsg, true);
}

// Runs one update; a JSON error ends it with the operation's debug line.
template <typename Body>
void updating(const char *text, Body body)
{
    try {
        body();
    } catch (const Json::exception &e) {
        qDebug().noquote() << text << e.what();
    }
}

} // namespace

// ---- query builders -------------------------------------------------------------

Json NewNetCamera::getStreamJson() { return getRequest(queryRequest("get_stream", true)); }
Json NewNetCamera::getImgRoiJson() { return getRequest(queryRequest("get_roi", true)); }
Json NewNetCamera::getImgMeexposureJson() { return getRequest(queryRequest("get_exposure", false)); }
Json NewNetCamera::getInfoImgAwbJson() { return getRequest(queryRequest("get_white_balance", false)); }
Json NewNetCamera::getImgModeJson() { return getRequest(queryRequest("get_scene_mode", true)); }
Json NewNetCamera::getImageValueJson() { return getRequest(queryRequest("get_image_value", true)); }
Json NewNetCamera::getImageBoolJson() { return getRequest(queryRequest("get_image_bool", true)); }
Json NewNetCamera::getFocusJson() { return getRequest(queryRequest("get_focus", true)); }
Json NewNetCamera::getZoomJson() { return getRequest(queryRequest("get_zoom", true)); }
Json NewNetCamera::getLedJson() { return getRequest(queryRequest("get_led", true)); }
Json NewNetCamera::getExposureRegionJson() { return getRequest(queryRequest("get_exposure_region", false)); }
Json NewNetCamera::getWhiteBalanceRegionJson() { return getRequest(queryRequest("get_white_balance_region", false)); }
Json NewNetCamera::getGammaJson() { return getRequest(queryRequest("get_gamma", false)); }

// ---- value getters -----------------------------------------------------------------

int NewNetCamera::getContrastValue() { return readImageValueMember(CameraControl::Contrast); }
int NewNetCamera::getSaturationValue() { return readImageValueMember(CameraControl::Saturation); }
int NewNetCamera::getHueValue() { return readImageValueMember(CameraControl::Hue); }
int NewNetCamera::getSharpnessValue() { return readImageValueMember(CameraControl::Sharpness); }
int NewNetCamera::getGammaValue() { return readImageValueMember(CameraControl::Gamma); }
int NewNetCamera::getDRCValue() { return readImageValueMember(CameraControl::Drc); }
int NewNetCamera::getContrastEnhanceValue() { return readImageValueMember(CameraControl::ContrastEnhancement); }
int NewNetCamera::getCACLevel() { return readImageValueMember(CameraControl::CacLevel); }
bool NewNetCamera::getFlipStatus() { return readImageSwitchMember(CameraControl::Flip); }
bool NewNetCamera::getMirrorStatus() { return readImageSwitchMember(CameraControl::Mirror); }
bool NewNetCamera::getCACStatus() { return replyBool(getImageBoolJson(), "get_image_bool", "cac", "getCACStatus throw an error:"); }
bool NewNetCamera::getFlickStatus() { return readImageSwitchMember(CameraControl::PowerLineFrequency); }
bool NewNetCamera::getMonoChromeStatus() { return readImageSwitchMember(CameraControl::Monochrome); }
bool NewNetCamera::getEnhanceStatus() { return replyBool(getImageBoolJson(), "get_image_bool", "enhance", "getSharpnessEnhancement throw an error:"); }
bool NewNetCamera::getLDCIStatus() { return replyBool(getImageBoolJson(), "get_image_bool", "ldci", "getLDCIStatus throw an error:"); }

int NewNetCamera::getExpMode() { return replyInt(getImgMeexposureJson(), "get_exposure", "expo_type", "getExpMode throw an error:"); }
int NewNetCamera::getExpCompValue() { return replyInt(getImgMeexposureJson(), "get_exposure", "compensation", "getExpCompValue throw an error:"); }
int NewNetCamera::getExpGainValue() { return replyInt(getImgMeexposureJson(), "get_exposure", "a_gain", "getExpGainValue throw an error:"); }
int NewNetCamera::getExpTime() { return replyInt(getImgMeexposureJson(), "get_exposure", "shuttertime", "getExpTime throw an error:"); }
int NewNetCamera::getNetWbMode() { return replyInt(getInfoImgAwbJson(), "get_white_balance", "awb", "getWbMode2 throw an error:"); }
int NewNetCamera::getWbRedValue() { return replyInt(getInfoImgAwbJson(), "get_white_balance", "r", "getWbRedValue throw an error:"); }
int NewNetCamera::getWbGreenValue() { return replyInt(getInfoImgAwbJson(), "get_white_balance", "gb", "getWbGreenValue throw an error:"); }
int NewNetCamera::getWbBlueValue() { return replyInt(getInfoImgAwbJson(), "get_white_balance", "b", "getWbBlueValue throw an error:"); }
int NewNetCamera::getWbTemperatureValue() { return replyInt(getInfoImgAwbJson(), "get_white_balance", "color_temperature", "getWbTemperatureValue throw an error:"); }

int NewNetCamera::getFocusMode() { return replyInt(getFocusJson(), "get_focus", "focus_mode", "getFocusMode throw an error:"); }
int NewNetCamera::getFocusValue() { return replyInt(getFocusJson(), "get_focus", "focus_value", "getFocusValue throw an error:"); }
int NewNetCamera::getFocusSpeed() { return replyInt(getFocusJson(), "get_focus", "focus_speed", "getFocusSpeed throw an error:"); }
int NewNetCamera::getZoomValue() { return replyInt(getZoomJson(), "get_zoom", "ezoom_value", "getZoomValue throw an error:"); }
int NewNetCamera::getDZoomValue() { return replyInt(getZoomJson(), "get_zoom", "dzoom_value", "getDZoomValue throw an error:"); }
int NewNetCamera::getZoomSpeed() { return replyInt(getZoomJson(), "get_zoom", "ezoom_speed", "getZoomSpeed throw an error:"); }

bool NewNetCamera::getDefogStatus()
{
    return replyBool(getRequest(queryRequest("get_motor_demist", true)), "get_motor_demist", "demist",
                     "getDefogStatus throw an error:");
}

int NewNetCamera::getTofDistance()
{
    return replyInt(getRequest(queryRequest("get_tof_distance", true)), "get_tof_distance", "distance",
                    "getTofDistance throw an error:");
}

int NewNetCamera::getSceneMode()
{
    // Unlike the other getters a failed request is logged here too.
    return readReplyMember<int>(getImgModeJson(), "get_scene_mode", "mode", 0, "getSceneMode failed, ", toInt,
                                QtWarningMsg, false);
}

// One member of the image-value group ("get_image_value"), by the control
// table's key (the key of the group's set request too).
int NewNetCamera::readImageValueMember(CameraControl id)
{
    const ControlFacts &f = controlFacts(id);
    const std::string text = std::string(controlGetterName(f)) + " throw an error:";
    return replyInt(getImageValueJson(), "get_image_value", f.netGroup.member, text.c_str());
}

// One member of the image-switch group ("get_image_bool"), the same way.
bool NewNetCamera::readImageSwitchMember(CameraControl id)
{
    const ControlFacts &f = controlFacts(id);
    const std::string text = std::string(controlGetterName(f)) + " throw an error:";
    return replyBool(getImageBoolJson(), "get_image_bool", f.netGroup.member, text.c_str());
}

// ---- update operations -------------------------------------------------------------

namespace {

// One group's reply into the record: the members every reply carries
// first (all read before any is taken as the device's), then those a
// reply may lack.
template <typename T, typename Convert>
void readGroup(const QObject *camera, const CameraInfo &own, CameraInfo &info, const Json &obj, NetGroup group,
               Convert convert)
{
    const auto member = [&info](const ControlFacts &f) -> T & {
        if constexpr (std::is_same_v<T, bool>)
            return *f.status(info);
        else
            return f.range(info)->value;
    };
    const std::vector<const ControlFacts *> rows = netGroupReadRows(group);
    for (const ControlFacts *f : rows)
        if (f->netGroup.read == GroupRead::Always)
            member(*f) = convert(obj.at(f->netGroup.member));
    for (const ControlFacts *f : rows)
        if (f->netGroup.read == GroupRead::Always)
            deviceReadInto(camera, own, info, member(*f));
    for (const ControlFacts *f : rows) {
        if (f->netGroup.read == GroupRead::Always || !obj.is_object() || !obj.contains(f->netGroup.member))
            continue;
        member(*f) = convert(obj.at(f->netGroup.member));
        if (f->netGroup.read == GroupRead::IfPresent)
            deviceReadInto(camera, own, info, member(*f));
    }
}

} // namespace

void NewNetCamera::updateImageValues(CameraInfo &info)
{
    const Json reply = getImageValueJson();
    if (reply.is_null())
        return;
    updating("getImageValueInfo throw an error:", [&] {
        readGroup<int>(this, m_camInfo, info, reply.at("get_image_value"), NetGroup::ImageValues,
                       [](const Json &v) { return toInt(v); });
    });
}

void NewNetCamera::updateImageBools(CameraInfo &info)
{
    const Json reply = getImageBoolJson();
    if (reply.is_null())
        return;
    updating("getImageBoolInfo throw an error:", [&] {
        readGroup<bool>(this, m_camInfo, info, reply.at("get_image_bool"), NetGroup::ImageSwitches,
                        [](const Json &v) { return toBool(v); });
    });
}

void NewNetCamera::updateExposure(CameraInfo &info)
{
    const Json reply = getImgMeexposureJson();
    if (reply.is_null())
        return;
    updating("getExposureInfo throw an error:", [&] {
        const Json &obj = reply.at("get_exposure");
        info.exposure.mode = fromNetAutoMode(toInt(obj.at("expo_type")));
        info.exposure.brightness.value = toInt(obj.at("compensation"));
        info.exposure.time.value = toInt(obj.at("shuttertime"));
        info.exposure.gain.value = toInt(obj.at("a_gain"));
        deviceReadInto(this, m_camInfo, info, info.exposure.mode);
        const ExposureInfo &e = info.exposure;
        for (const int *member : {&e.brightness.value, &e.time.value, &e.gain.value})
            deviceReadInto(this, m_camInfo, info, *member);
    });
}

void NewNetCamera::updateWhiteBalance(CameraInfo &info)
{
    const Json reply = getInfoImgAwbJson();
    if (reply.is_null())
        return;
    updating("getWbInfo throw an error:", [&] {
        const Json &obj = reply.at("get_white_balance");
        info.whiteBalance.mode = fromNetAutoMode(toInt(obj.at("awb")));
        info.whiteBalance.red.value = toInt(obj.at("r"));
        info.whiteBalance.green.value = toInt(obj.at("gb"));
        info.whiteBalance.blue.value = toInt(obj.at("b"));
        deviceReadInto(this, m_camInfo, info, info.whiteBalance.mode);
        const WhiteBalanceInfo &wb = info.whiteBalance;
        for (const int *member : {&wb.red.value, &wb.green.value, &wb.blue.value})
            deviceReadInto(this, m_camInfo, info, *member);
        if (obj.is_object() && obj.contains("color_temperature"))
            info.whiteBalance.temperature.value = toInt(obj.at("color_temperature"));
    });
}

namespace {

// "enable" into check, then the rectangle; a failed request is the error
// of the first lookup.
void readRegion(const Json &reply, const char *command, CameraControlRegion &region)
{
    const Json obj = reply.at(command);
    region.check = toBool(obj.at("enable"));
    region.x = toInt(obj.at("x"));
    region.y = toInt(obj.at("y"));
    region.width = toInt(obj.at("width"));
    region.height = toInt(obj.at("height"));
}

} // namespace

void NewNetCamera::updateExposureRegion(CameraInfo &info)
{
    updating("getExposureRegionInfo throw an error:",
             [&] { readRegion(getExposureRegionJson(), "get_exposure_region", info.exposure.region); });
}

void NewNetCamera::updateWhiteBalanceRegion(CameraInfo &info)
{
    updating("getWhiteBalanceRegionInfo throw an error:",
             [&] { readRegion(getWhiteBalanceRegionJson(), "get_white_balance_region", info.whiteBalance.region); });
}

void NewNetCamera::updateFocus(CameraInfo &info)
{
    const Json reply = getFocusJson();
    if (reply.is_null())
        return;
    updating("getFocusInfo throw an error:", [&] {
        const Json &obj = reply.at("get_focus");
        info.focus.mode = fromNetFocusMode(toInt(obj.at("focus_mode")));
        info.focus.value.value = toInt(obj.at("focus_value"));
        if (obj.is_object() && obj.contains("focus_speed"))
            info.focus.speed.value = toInt(obj.at("focus_speed"));
    });
}

void NewNetCamera::updateRoi(CameraInfo &info)
{
    const Json reply = getImgRoiJson();
    if (reply.is_null())
        return;
    updating("getFocusRegionInfo throw an error:", [&] {
        const Json &obj = reply.at("get_roi");
        info.focus.region.enable = toBool(obj.at("roi"));
        info.focus.region.mode = toInt(obj.at("roi_mode"));
        info.focus.region.x.value = toInt(obj.at("roi_x"));
        info.focus.region.y.value = toInt(obj.at("roi_y"));
    });
}

void NewNetCamera::updateFocusRegion(CameraInfo &info)
{
    const Json reply = getFocusRegionJson();
    if (reply.is_null())
        return;
    updating("onGetFocusRegionV2 throw an error:", [&] {
        const Json &obj = reply.at("get_focus_region");
        CameraControlRegion &r = info.focus.regionV2;
        r.check = toBool(obj.at("roi"));
        r.x = toInt(obj.at("roi_x"));
        r.y = toInt(obj.at("roi_y"));
        r.width = toInt(obj.at("roi_width"));
        r.height = toInt(obj.at("roi_height"));
    });
}

void NewNetCamera::updateZoom(CameraInfo &info)
{
    const Json reply = getZoomJson();
    if (reply.is_null())
        return;
    updating("getZoomInfo throw an error:", [&] {
        const Json &obj = reply.at("get_zoom");
        info.zoom.value = toInt(obj.at("ezoom_value"));
        info.dzoom.value = toInt(obj.at("dzoom_value"));
        info.zoomSpeed.value = toInt(obj.at("ezoom_speed"));
    });
}

void NewNetCamera::updateLedInfo(CameraInfo &info)
{
    const Json reply = getLedJson();
    if (reply.is_null())
        return;
    updating("getLedInfo throw an error:", [&] {
        const Json &obj = reply.at("get_led");
        const Json list = obj.is_object() && obj.contains("led_info") ? obj.at("led_info") : Json::array();
        const std::size_t n = list.size();
        std::vector<LedPart> &parts = info.led.parts;
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= parts.size()) {
                // Entries are matched by position; the camera's list has no slot here.
                qDebug().noquote() << "getLedInfo: the camera lists" << n << "LEDs, the LED list holds"
                                   << parts.size() << "- the rest is ignored";
                break;
            }
            const Json &element = list.at(i);
            if (!element.is_object())
                throw Json::type_error::create(302, std::string("LED entry is not an object but ") + element.type_name(),
                                               &element);
            (void)element.at("index"); // required, its value unused
            const int level = toInt(element.at("level"));
            if (element.contains("enable"))
                parts[i].checked = toInt(element.at("enable"));
            parts[i].level = level;
        }
    });
}

void NewNetCamera::updateGamma(CameraInfo &info)
{
    updating("getGammaInfo throw an error:", [&] {
        const Json reply = getGammaJson();
        const Json &obj = reply.at("get_gamma");
        info.gammaMode = toInt(obj.at("mode"));
        info.gammaCurve.clear();
        if (obj.is_object() && obj.contains("points") && obj.at("points").size() >= 2) {
            for (const Json &p : obj.at("points"))
                info.gammaCurve.append(QPointF(toNumber(p.at("x")), toNumber(p.at("y"))));
        }
        if (info.gammaCurve.isEmpty())
            info.gammaCurve = {QPointF(0, 0), QPointF(255, 255)}; // the identity curve
    });
}

// ---- set commands --------------------------------------------------------------------

bool NewNetCamera::setImageValue(const ImageValues &v)
{
    Json members = Json::object();
    for (const ControlFacts *f : netGroupRows(NetGroup::ImageValues))
        members[f->netGroup.member] = v.at(f->netGroup.position);
    return setRequest(setCommand("set_image_value", members));
}

bool NewNetCamera::setImageBool(const ImageSwitches &s)
{
    Json members = Json::object();
    for (const ControlFacts *f : netGroupRows(NetGroup::ImageSwitches))
        if (f->netGroup.sent)
            members[f->netGroup.member] = s.at(f->netGroup.position);
    return setRequest(setCommand("set_image_bool", members));
}

bool NewNetCamera::setExposure(int mode, int brightness, int gain, int time)
{
    qDebug() << "Net setExposure: mode=" << mode << ", brightness=" << brightness << ", gain=" << gain
             << ", shutterTime" << time;
    return setRequest(setCommand(
        "set_exposure", {{"expo_type", mode}, {"compensation", brightness}, {"shuttertime", time}, {"a_gain", gain}}));
}

bool NewNetCamera::setWhiteBalance(int mode, int blue, int greenB, int greenR, int red)
{
    const WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
    qDebug() << "Net SetWb, mode=" << wb.mode << ", red=" << wb.red.value << ", green=" << wb.green.value
             << ", blue=" << wb.blue.value;
    return setRequest(
        setCommand("set_white_balance", {{"awb", mode}, {"b", blue}, {"gb", greenB}, {"gr", greenR}, {"r", red}}));
}

bool NewNetCamera::setWhiteBalanceTemperature(int temperature)
{
    qDebug() << "Net SetWbTemperature, temperature=" << temperature;
    const WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
    return setRequest(setCommand("set_white_balance", {{"awb", toNetAutoMode(wb.mode)},
                                                       {"use_temperature", true},
                                                       {"color_temperature", temperature},
                                                       {"b", wb.blue.value},
                                                       {"gb", wb.green.value},
                                                       {"gr", wb.green.value},
                                                       {"r", wb.red.value}}));
}

namespace {

Json regionMembers(bool enable, int x, int y, int width, int height)
{
    return {{"enable", enable}, {"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

} // namespace

bool NewNetCamera::setExposureRegion(bool enable, int x, int y, int width, int height)
{
    qDebug() << "Net setExposureRegion, enable=" << enable << ", x=" << x << ", y=" << y << ", width=" << width
             << ", height=" << height;
    return setRequest(setCommand("set_exposure_region", regionMembers(enable, x, y, width, height)));
}

bool NewNetCamera::setWhiteBalanceRegion(bool enable, int x, int y, int width, int height)
{
    qDebug() << "Net setWhiteBalanceRegion, enable=" << enable << ", x=" << x << ", y=" << y << ", width=" << width
             << ", height=" << height;
    return setRequest(setCommand("set_white_balance_region", regionMembers(enable, x, y, width, height)));
}

bool NewNetCamera::setFocus(int mode, int value, int speed)
{
    return setRequest(setCommand("set_focus", {{"focus_mode", mode}, {"focus_value", value}, {"focus_speed", speed}}));
}

bool NewNetCamera::setFocusRelative(int relative)
{
    return setRequest(setCommand("set_focus_relative", {{"relative", relative}}));
}

bool NewNetCamera::setFocusRegion(bool roi, int x, int y, int mode)
{
    return setRequest(setCommand("set_roi", {{"roi", roi}, {"roi_x", x}, {"roi_y", y}, {"roi_mode", mode}}));
}

bool NewNetCamera::setZoom(int dZoom, int zoom, int speed, int mode)
{
    return setRequest(setCommand(
        "set_zoom", {{"ezoom_value", zoom}, {"dzoom_value", dZoom}, {"ezoom_speed", speed}, {"ezoom_mode", mode}}));
}

bool NewNetCamera::setMotorDemist(bool on)
{
    return setRequest(setCommand("set_motor_demist", {{"demist", on}}));
}

bool NewNetCamera::setLed(int index, int level)
{
    return setRequest(setCommand("set_led", {{"index", index}, {"level", level}}));
}

bool NewNetCamera::setLeds(int led0, int led1, int led2, int led3)
{
    return setRequest(setCommand("set_leds", {{"led0", led0}, {"led1", led1}, {"led2", led2}, {"led3", led3}}));
}

bool NewNetCamera::setGamma(int mode, const QVector<QPointF> &points)
{
    Json list = Json::array();
    for (const QPointF &p : points)
        list.push_back({{"x", p.x()}, {"y", p.y()}});
    return setRequest(setCommand("set_gamma", {{"mode", mode}, {"points", list}}));
}

bool NewNetCamera::setImgMode(int mode)
{
    return setRequest(setCommand("set_scene_mode", {{"mode", mode}}));
}
