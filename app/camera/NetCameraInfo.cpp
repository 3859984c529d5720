// NetCamera: device information after log-in (versions, feature flags,
// control ranges, current values) and the capture-capability table built
// from the device's stream ranges, with its Wi-Fi adaptation.
#include "camera/NetCamera.h"

#include "camera/DeviceNumbers.h"
#include "camera/DeviceValues.h"

#include <QDebug>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <vector>

#include "camera/NetCameraJson.h"
#include "camera/control/ControlSupport.h"
#include "constants/StreamConstants.h"

using namespace netjson;

namespace {

unsigned pixelCount(const CameraResolution &r)
{
    return static_cast<unsigned>(r.width) * static_cast<unsigned>(r.height);
}

void sortByPixels(std::vector<CaptureCapability> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const CaptureCapability &a, const CaptureCapability &b) {
        return pixelCount(a.resolution) < pixelCount(b.resolution);
    });
}

int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

void setRange(ControlRange &range, int min, int max, const int *def = nullptr, const int *step = nullptr)
{
    range.min = min;
    range.max = max;
    if (def)
        range.defaultValue = *def;
    if (step)
        range.step = *step;
}

} // namespace

int NetCamera::toStreamFormat(const QString &name)
{
    if (name == QLatin1String("h264"))
        return StreamFormatH264;
    if (name == QLatin1String("mjpeg"))
        return StreamFormatMjpeg;
    if (name == QLatin1String("nv12"))
        return StreamFormatNv12;
    if (name == QLatin1String("yuy2"))
        return StreamFormatYuy2;
    return -1;
}

int NetCamera::toRcMode(const QString &name)
{
    static const char *const kNames[] = {"cbr", "vbr", "avbr", "qpmap", "fixqp"};
    for (int i = 0; i < 5; ++i) {
        if (name == QLatin1String(kNames[i]))
            return i;
    }
    return -1;
}

int NetCamera::firmwareVersionNumber(const QString &softwareVersion)
{
    return DeviceNumbers::foldVersionText(softwareVersion);
}

bool NetCamera::fillCameraInfo(CameraInfo &info)
{
    getCameraConfig(info);
    getCameraInfoFromDb(info);
    getNetSoftwareVer(info);

    info.focus.value.supported = true;
    info.focus.autoSupported = true;
    info.focus.manualSupported = true;
    info.focus.onceSupported = true;
    info.focus.areaSelectable = false;
    info.exposure.supported = true;
    info.whiteBalance.supported = true;
    info.hue.supported = info.saturation.supported = info.contrast.supported = info.sharpness.supported = true;
    info.zoom.supported = info.dzoom.supported = info.gamma.supported = false;
    info.flipMirrorSupported = info.monochromeSupported = info.rotateSupported = true;
    info.liveFusionSupported = info.liveStitchingSupported = false;
    info.defogSupported = info.powerlineFrequencySupported = false;
    info.resolutionSelectable = info.fpsSelectable = true;
    info.formatSelectable = info.bitrateSelectable = info.motorCenterSupported = false;
    info.nosepieceSupported = true;

    decideKeptSupport(info, m_keptControlNamed);
    initNetCaptureCapabilities(info);
    getNetCameraInfo(info);
    return true;
}

QString NetCamera::getCameraModel()
{
    const Json reply = getSystemJson();
    if (reply.is_null())
        return QString();
    try {
        return toText(body(reply, "system").at("model"));
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getCameraModel failed, json throw an error:" << e.what();
        return QString();
    }
}

void NetCamera::getNetSoftwareVer(CameraInfo &info)
{
    const Json reply = getSystemJson();
    QString hardware, software;
    try {
        const Json &sys = body(reply, "system");
        const QString hw = toText(sys.at("hw_ver"));
        const QString sw = toText(sys.at("sw_ver"));
        hardware = hw;
        software = sw;
    } catch (const Json::exception &e) {
        qWarning().noquote() << "getNetSoftwareVer failed, json throw an error:" << e.what();
    }
    info.modelSuffix.clear();
    try {
        info.modelSuffix = toText(body(reply, "system").at("model_suffix"));
        qDebug().noquote() << "NetCamera suffix=" << info.modelSuffix;
    } catch (const Json::exception &e) {
        qWarning().noquote() << "get model suffix failed, " << e.what();
    }
    m_ipInfo.hasWireless = false;
    try {
        m_ipInfo.hasWireless = toBool(body(reply, "system").at("wifi"));
        qDebug() << "Current camera wifi=" << m_ipInfo.hasWireless;
    } catch (const Json::exception &) {
        qWarning() << "Current camera does not support wifi!";
    }
    m_versionText = hardware + QLatin1Char(' ') + software + info.modelSuffix + QLatin1Char(' ')
        + QStringLiteral(ORVANT_VERSION);
    info.versionText = m_versionText;
    info.firmwareVersion = firmwareVersionNumber(software);
    m_rangesFromDevice = info.firmwareVersion > m_rangeVersionThreshold;
    qDebug() << "Net software version=" << info.firmwareVersion;
}

void NetCamera::getRoiMode(CameraInfo &info)
{
    if (m_rangesFromDevice) {
        getControlRangeInfo(info);
        getFocusRegionRangeInfo(info);
        getMExposureRangeInfo(info);
        getWbRangeInfoJson(info);
        getDRCRangeInfoJson(info);
    } else {
        const int zero = 0, d200 = 200, d56 = 56, d50 = 50, d128 = 128, d8 = 8, one = 1;
        setRange(info.exposure.time, 0, 333, &zero);
        setRange(info.exposure.gain, 0, 33, &zero);
        setRange(info.focus.value, 1, 400, &d200);
        setRange(info.zoom, 0, 130, &zero);
        setRange(info.dzoom, 0, 50);
        setRange(info.exposure.brightness, 0, 255, &d56);
        setRange(info.contrast, 0, 100, &d50, &one);
        setRange(info.saturation, 0, 255, &d128);
        setRange(info.hue, 0, 100, &d50, &one);
        setRange(info.sharpness, 0, 15, &d8, &one);
        setRange(info.whiteBalance.red, 1, 4095);
        setRange(info.whiteBalance.green, 1, 4095);
        setRange(info.whiteBalance.blue, 1, 4095);
        int mode = 0;
        const Json roiReply = getImgRoiJson();
        try {
            mode = toInt(body(roiReply, "img_roi").at("roi_mode"));
        } catch (const Json::exception &e) {
            if (!roiReply.is_null()) // a failed request is the channel's line
                qWarning().noquote() << "get roi mode failed, " << e.what();
            mode = 0;
        }
        auto &rx = info.focus.region.x;
        auto &ry = info.focus.region.y;
        if (mode == 0) {
            rx.max = 16;
            rx.defaultValue = 8;
            ry.max = 14;
            ry.defaultValue = 7;
        } else if (mode == 1) {
            rx.max = ry.max = 4;
            rx.defaultValue = ry.defaultValue = 2;
        }
        if (mode == 0 || mode == 1)
            rx.min = ry.min = 0;
    }
    getGammaRangeInfoJson(info);
}

void NetCamera::getNetCameraInfo(CameraInfo &info)
{
    getRoiMode(info);
    // Values a reply carried are the device's: the camera's record keeps them as such.
    const auto fromDevice = [this, &info](std::initializer_list<const int *> members) {
        for (const int *member : members)
            deviceReadInto(this, m_camInfo, info, *member);
    };
    // A null reply is a request that failed: the channel has logged it once.
    const Json eReply = getImgMeexposureJson();
    try {
        const Json &e = body(eReply, "img_meexposure");
        const int type = toInt(e.at("expo_type"));
        info.exposure.mode = type == 1 ? ExposureModeManual : ExposureModeAuto;
        info.exposure.time.value = toInt(e.at("shuttertime"));
        info.exposure.gain.value = toInt(e.at("a_gain"));
        deviceReadInto(this, m_camInfo, info, info.exposure.mode);
        fromDevice({&info.exposure.time.value, &info.exposure.gain.value});
    } catch (const Json::exception &e) {
        if (!eReply.is_null())
            qWarning().noquote() << "getNetCameraInfo img_meexposure failed, " << e.what();
    }
    const Json imgReply = getImageJson();
    try {
        const Json &img = body(imgReply, "get_image");
        const int fm = toInt(img.at("focus_mode"));
        info.focus.mode = (fm == 1) ? FocusModeManual : (fm == 2) ? FocusModeOnce : FocusModeAuto;
        // The image group's values, by the control table's keys and in its read order.
        std::vector<const ControlFacts *> group = netRangeRows("default_image");
        std::stable_sort(group.begin(), group.end(), [](const ControlFacts *a, const ControlFacts *b) {
            return a->netRange.valueRank < b->netRange.valueRank;
        });
        for (const ControlFacts *f : group) {
            f->range(info)->value = DeviceNumbers::offset(toInt(img.at(f->netRange.member)), f->netRange.offset);
            if (f->id == CameraControl::Saturation)
                info.monochrome = info.saturation.value == 0;
        }
        for (const ControlFacts *f : group)
            deviceReadInto(this, m_camInfo, info, f->range(info)->value);
        deviceReadInto(this, m_camInfo, info, info.monochrome);
        deviceReadInto(this, m_camInfo, info, info.focus.mode);
        qDebug() << "NetCamera zoom value:" << info.zoom.value;
    } catch (const Json::exception &e) {
        if (!imgReply.is_null())
            qWarning().noquote() << "getNetCameraInfo get_image failed, " << e.what();
    }
    const Json roiReply = getImgRoiJson();
    try {
        const Json &roi = body(roiReply, "img_roi");
        info.focus.region.enable = toBool(roi.at("roi"));
        info.focus.region.mode = toInt(roi.at("roi_mode"));
        info.focus.region.x.value = toInt(roi.at("roi_x"));
        info.focus.region.y.value = toInt(roi.at("roi_y"));
        deviceReadInto(this, m_camInfo, info, info.focus.region.enable);
        fromDevice({&info.focus.region.mode, &info.focus.region.x.value, &info.focus.region.y.value});
    } catch (const Json::exception &e) {
        if (!roiReply.is_null())
            qWarning().noquote() << "getNetCameraInfo img_roi failed, " << e.what();
    }
    info.focus.region.displayRegion = info.focus.region.displayRegion || info.focus.mode != FocusModeAuto;
    const Json awbReply = getImgAwbJson();
    const Json gains = getInfoImgAwbJson();
    try {
        info.whiteBalance.mode = toText(body(awbReply, "img_awb").at("awb")) == QLatin1String("manual")
            ? WbModeManual
            : WbModeAuto;
        const Json &g = body(gains, "info_img_awb");
        info.whiteBalance.red.value = toInt(g.at("r"));
        info.whiteBalance.green.value = toInt(g.at("gb"));
        info.whiteBalance.blue.value = toInt(g.at("b"));
        deviceReadInto(this, m_camInfo, info, info.whiteBalance.mode);
        fromDevice({&info.whiteBalance.red.value, &info.whiteBalance.green.value, &info.whiteBalance.blue.value});
    } catch (const Json::exception &e) {
        if (!awbReply.is_null() && !gains.is_null())
            qWarning().noquote() << "getNetCameraInfo img_awb failed, " << e.what();
    }
    // The getters answer a fallback for a reply they cannot read: kept, but
    // not as the device's.
    askDeviceInto(&NetCamera::getMirrorStatus, info, info.mirror);
    askDeviceInto(&NetCamera::getFlipStatus, info, info.flip);
    askDeviceInto(&NetCamera::getGammaValue, info, info.gamma.value);
    askDeviceInto(&NetCamera::getDefogStatus, info, info.defog);
    askDeviceInto(&NetCamera::getFlickStatus, info, info.powerlineFrequency);
    askDeviceInto(&NetCamera::getSceneMode, info, info.sceneMode);
}

void NetCamera::initNetCaptureCapabilities(CameraInfo &info)
{
    if (m_rangesFromDevice)
        getCameraVideoCapabilities();
    if (m_ipInfo.hasWireless)
        getMaxFrameRate(info);
    removeResolutionsBelow(m_minResolution);
    for (auto &entry : m_resolutionMap)
        sortByPixels(entry.second);
    info.rateControlModes = m_rateControlModes;
    info.captureCapabilities = m_resolutionMap;

    if (m_resolutionMap.empty()) {
        m_resolutionMap[static_cast<StreamFormat>(info.captureCapability.format)] = {info.captureCapability};
        info.captureCapabilities = m_resolutionMap;
        qWarning() << "net captureCapabilities is empty!";
        return;
    }
    auto formatIt = info.captureCapabilities.find(static_cast<StreamFormat>(info.captureCapability.format));
    if (formatIt == info.captureCapabilities.end()) {
        info.captureCapability = m_resolutionMap.begin()->second.front();
        info.snapResolution = info.captureCapability.resolution;
        return;
    }
    auto &list = formatIt->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const CaptureCapability &c) {
        return c.resolution == info.captureCapability.resolution;
    });
    if (found != list.end()) {
        const auto &rates = found->fpsList;
        if (std::find(rates.begin(), rates.end(), info.captureCapability.curFps) != rates.end())
            found->curFps = info.captureCapability.curFps;
        else if (!rates.empty())
            found->curFps = rates.back();
        found->selectBitrate(info.captureCapability.curBitrate);
        info.captureCapability = *found;
    } else {
        info.captureCapability = list.front();
    }
    const bool snapListed = std::any_of(list.begin(), list.end(), [&](const CaptureCapability &c) {
        return c.resolution == info.snapResolution;
    });
    if (!snapListed)
        info.snapResolution = info.captureCapability.resolution;
}

NetCamera::StreamAbility NetCamera::readStreamAbility(const Json &ability)
{
    std::set<int> formats;
    if (ability.contains("fmt")) {
        for (const Json &f : ability.at("fmt")) {
            const int code = toStreamFormat(toText(f));
            if (code >= 0)
                formats.insert(code);
        }
    }
    // Ordered by pixel count; a size with the count of one already kept is dropped.
    auto byPixels = [](const CameraResolution &a, const CameraResolution &b) { return pixelCount(a) < pixelCount(b); };
    std::set<CameraResolution, decltype(byPixels)> sizes(byPixels);
    if (ability.contains("wh")) {
        for (const Json &w : ability.at("wh")) {
            const QStringList parts = toText(w).split(QLatin1Char('*'), Qt::SkipEmptyParts);
            if (parts.size() == 2)
                sizes.insert(CameraResolution(decimalOrZero(parts[0]), decimalOrZero(parts[1])));
        }
    }
    m_rateControlModes.clear();
    if (ability.contains("rc_mode")) {
        for (const Json &m : ability.at("rc_mode"))
            m_rateControlModes.push_back(toRcMode(toText(m)));
    }
    return StreamAbility{std::vector<int>(formats.begin(), formats.end()),
                         std::vector<CameraResolution>(sizes.begin(), sizes.end())};
}

void NetCamera::buildCapabilityTable(const StreamAbility &ability, int maxFps, int maxBitrate,
                                     const std::function<int(int)> &wantedBitrate, bool keepOneBitrate)
{
    initFpsLists();
    initBitrateList();
    auto dropAbove = [](std::vector<int> &list, int limit) {
        list.erase(std::remove_if(list.begin(), list.end(), [limit](int v) { return v > limit; }), list.end());
    };
    dropAbove(m_extendedFpsList, maxFps);
    dropAbove(m_basicFpsList, maxFps);
    dropAbove(m_bitrateList, maxBitrate);
    if (keepOneBitrate && m_bitrateList.empty())
        m_bitrateList.push_back(maxBitrate);
    m_resolutionMap.clear();
    const unsigned fullHd = 1920u * 1080u;
    for (int format : ability.formats) {
        auto &list = m_resolutionMap[static_cast<StreamFormat>(format)];
        for (const CameraResolution &size : ability.sizes) {
            const auto &fps = pixelCount(size) <= fullHd ? m_extendedFpsList : m_basicFpsList;
            const auto &bitrates = format == StreamFormatH264 ? BasicBitrateList : m_bitrateList;
            list.push_back(CaptureCapability(format, size, fps, maxFps, bitrates, wantedBitrate(format)));
            if (fps.empty())
                list.back().curFps = maxFps; // a maximum below every listed rate
        }
    }
}

void NetCamera::getCameraVideoCapabilities()
{
    try {
        const Json reply = getStreamJson();
        qDebug().noquote() << "getCameraVideoCapabilities, stream json=" << maskedText(reply);
        const Json &range = body(reply, "stream").at("range");
        const StreamAbility ability = readStreamAbility(range);
        if (ability.formats.empty() || ability.sizes.empty()) {
            qWarning() << "getCameraVideoCapabilities no fmt or resolution";
            return;
        }
        const int maxFps = toInt(range.at("frame_rate").at("max"));
        const int maxBitrate = toInt(range.at("bitrate").at("max"));
        qDebug().noquote() << "NetCamera framerate max=" << maxFps << ", bitrate max=" << maxBitrate;
        buildCapabilityTable(ability, maxFps, maxBitrate, [maxBitrate](int) { return maxBitrate; }, false);
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getCameraVideoCapabilities failed, " << e.what();
    }
}

void NetCamera::getMaxFrameRate(CameraInfo &info)
{
    const QString address = storedOpenParams().ip;
    try {
        if (toText(body(getWirelessIpv4Json(), "wireless_ipv4").at("ip")) != address)
            return;
    } catch (const Json::exception &e) {
        qDebug().noquote() << "get wirelessIpv4 failed, json throw an error:" << e.what();
        return;
    }
    int maxFps = 60;
    try {
        maxFps = toInt(body(getStreamJson(), "stream").at("range").at("frame_rate").at("max"));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "get max fps failed, json throw an error:" << e.what();
        maxFps = 60;
    }
    applyWifiLimits(info, maxFps);
}

void NetCamera::applyWifiLimits(CameraInfo &info, int maxFps)
{
    std::vector<int> rates;
    for (int fps : {10, 15, 20, 25, 30, 45, 50, 60}) {
        if (fps <= maxFps)
            rates.push_back(fps);
    }
    m_extendedFpsList = rates;
    m_basicFpsList = rates;
    m_bitrateList.erase(std::remove_if(m_bitrateList.begin(), m_bitrateList.end(), [](int b) { return b > 30000; }),
                        m_bitrateList.end());

    const auto h264 = static_cast<StreamFormat>(StreamFormatH264);
    const auto mjpeg = static_cast<StreamFormat>(StreamFormatMjpeg);
    if (m_resolutionMap.count(h264)) {
        m_resolutionMap.erase(mjpeg);
    } else if (m_resolutionMap.count(mjpeg)) {
        m_resolutionMap[h264] = m_resolutionMap[mjpeg];
        m_resolutionMap.erase(mjpeg);
    } else {
        m_resolutionMap[h264] = {CaptureCapability(StreamFormatH264, CameraResolution(1920, 1080), m_extendedFpsList,
                                                   maxFps, m_bitrateList, 10000)};
    }
    auto &list = m_resolutionMap[h264];
    const unsigned fullHd = 1920u * 1080u;
    for (CaptureCapability &c : list) {
        c.format = StreamFormatH264;
        c.fpsList = m_extendedFpsList;
        if (std::find(c.fpsList.begin(), c.fpsList.end(), maxFps) != c.fpsList.end())
            c.curFps = maxFps;
        else if (!c.fpsList.empty())
            c.curFps = c.fpsList.back();
        c.bitrateList = m_bitrateList;
        c.selectBitrate(10000);
        c.superResolution = pixelCount(c.resolution) > fullHd;
    }
    if (!list.empty() && std::all_of(list.begin(), list.end(), [](const CaptureCapability &c) { return c.superResolution; })) {
        sortByPixels(list);
        list.front().superResolution = false;
    }
    info.bitrateSelectable = true;
}

CameraResolution NetCamera::getStreamResolution()
{
    CameraResolution result(1920, 1080);
    try {
        const QStringList parts = toText(body(getStreamJson(), streamCommand()).at("wh")).split(QLatin1Char('*'));
        if (parts.size() == 2)
            result = CameraResolution(decimalOrZero(parts[0]), decimalOrZero(parts[1]));
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getStreamResolution throw an error:" << e.what();
    }
    return result;
}

int NetCamera::getNetConnectType()
{
    if (!m_ipInfo.hasWireless)
        return 0;
    try {
        return toText(body(getWirelessIpv4Json(), wirelessIpv4Command()).at("ip")) == storedOpenParams().ip ? 1 : 0;
    } catch (const Json::exception &e) {
        qDebug().noquote() << "getNetConnectType failed, " << e.what();
        return 0;
    }
}
