// The camera's settings object in "CameraConfiguration.json": which
// sections are written for which supported features, and how each section
// is read back or, when absent, taken from the model's defaults.
#include "camera/CameraJsonConfig.h"

#include <QDebug>
#include <QJsonValue>

#include "camera/control/ControlSupport.h"
#include "foundation/SettingIni.h"

namespace {

const QString kDefaultKey = QStringLiteral("default");

// Integer members read as the JSON library reads them: whole numbers only,
// anything else 0.
int intOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toInt(0);
}

bool boolOf(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

QJsonObject resolutionJson(const CameraResolution &r)
{
    return QJsonObject{{"width", r.width}, {"height", r.height}};
}

QJsonObject regionJson(const CameraControlRegion &r)
{
    return QJsonObject{{"enable", r.check}, {"display", r.displayRegion}, {"x", r.x},
                       {"y", r.y},          {"width", r.width},           {"height", r.height}};
}

// A region switched off is always drawn, whatever the file says.
bool displayRule(bool check, const QJsonObject &o)
{
    return check ? boolOf(o, "display") : true;
}

void readRegion(const QJsonObject &section, CameraControlRegion &region)
{
    const QJsonValue value = section.value(QLatin1String("region"));
    if (!value.isObject())
        return;
    const QJsonObject o = value.toObject();
    region.check = boolOf(o, "enable");
    region.displayRegion = displayRule(region.check, o);
    region.x = intOf(o, "x");
    region.y = intOf(o, "y");
    region.width = intOf(o, "width");
    region.height = intOf(o, "height");
}

void regionFallback(const CameraControlRegion &defaults, CameraControlRegion &region)
{
    if (!defaults.enable)
        return;
    region.check = defaults.check;
    region.prevCheckStatus = defaults.check;
    region.displayRegion = defaults.displayRegion;
    region.x = defaults.x;
    region.y = defaults.y;
    region.width = defaults.width;
    region.height = defaults.height;
}

// The section under key when it is present (and an object where one is asked).
bool section(const QJsonObject &settings, const char *key, bool object, QJsonValue *value)
{
    if (settings.isEmpty() || !settings.contains(QLatin1String(key)))
        return false;
    *value = settings.value(QLatin1String(key));
    return !object || value->isObject();
}

} // namespace

CameraJsonConfig::CameraJsonConfig(const QString &name)
    : m_name(name)
{
}

void CameraJsonConfig::setName(const QString &name)
{
    m_name = name;
}

void CameraJsonConfig::setDefaultCameraInfo(const CameraInfo &info)
{
    m_defaults = info;
}

bool CameraJsonConfig::getCameraConfig(CameraInfo &info)
{
    if (m_name.isEmpty()) {
        qWarning() << "getCameraConfig failed, name is empty";
        return false;
    }
    const QJsonObject camera = SettingIni::instance()->readCameraConfiguration(m_name);
    if (camera.isEmpty())
        qWarning() << "getCameraConfig failed, config is empty";
    QJsonObject settings;
    if (!camera.isEmpty() && camera.value(kDefaultKey).isObject())
        settings = camera.value(kDefaultKey).toObject();
    else
        qWarning() << "getCameraConfig failed, default config is empty";
    fromJson(settings, info);
    return true;
}

void CameraJsonConfig::fromJson(const QJsonObject &settings, CameraInfo &info) const
{
    const CameraInfo &d = m_defaults;
    QJsonValue v;

    // Focus.
    if (section(settings, "focus", true, &v)) {
        const QJsonObject o = v.toObject();
        info.focus.mode = intOf(o, "mode");
        info.focus.value.value = intOf(o, "value");
        const int version = o.contains(QLatin1String("regionVersion")) ? intOf(o, "regionVersion") : 1;
        if (version == 1 && o.value(QLatin1String("region")).isObject()) {
            const QJsonObject r = o.value(QLatin1String("region")).toObject();
            FocusGridRegion &g = info.focus.region;
            g.check = boolOf(r, "enable");
            g.displayRegion = displayRule(g.check, r);
            g.mode = intOf(r, "mode");
            g.x.value = intOf(r, "x");
            g.y.value = intOf(r, "y");
        } else if (version == 2 && o.value(QLatin1String("regionV2")).isObject()) {
            const QJsonObject r = o.value(QLatin1String("regionV2")).toObject();
            CameraControlRegion &g = info.focus.regionV2;
            g.prevCheckStatus = boolOf(r, "prevEnableStatus");
            g.check = boolOf(r, "enable");
            g.displayRegion = displayRule(g.check, r);
            g.sizeEditable = boolOf(r, "sizeEditable");
            g.x = intOf(r, "x");
            g.y = intOf(r, "y");
            g.width = intOf(r, "width");
            g.height = intOf(r, "height");
        }
    } else if (d.focus.value.supported) {
        info.focus.value.value = d.focus.value.defaultValue;
        if (d.focus.regionVersion == 1 && d.focus.region.enable) {
            FocusGridRegion &g = info.focus.region;
            const FocusGridRegion &dg = d.focus.region;
            g.check = dg.check;
            g.displayRegion = dg.displayRegion;
            g.modeSelectable = dg.modeSelectable;
            g.mode = dg.mode;
            g.x.value = dg.x.value;
            g.y.value = dg.y.value;
        }
        info.focus.regionV2.displayRegion = true;
    }

    // Exposure.
    if (section(settings, "exposure", true, &v)) {
        const QJsonObject o = v.toObject();
        info.exposure.mode = intOf(o, "mode");
        info.exposure.brightness.value = intOf(o, "brightness");
        info.exposure.time.value = intOf(o, "time");
        info.exposure.gain.value = intOf(o, "gain");
        info.exposure.timeConvertRatio = o.value(QLatin1String("timeConvertRatio")).toDouble(0.0);
        info.exposure.timeUnit = intOf(o, "timeUnit");
        readRegion(o, info.exposure.region);
    } else if (d.exposure.supported) {
        info.exposure.brightness.value = d.exposure.brightness.defaultValue;
        info.exposure.time.value = d.exposure.time.defaultValue;
        info.exposure.gain.value = d.exposure.gain.defaultValue;
        info.exposure.timeConvertRatio = d.exposure.timeConvertRatio;
        info.exposure.timeUnit = d.exposure.timeUnit;
        regionFallback(d.exposure.region, info.exposure.region);
    }

    // White balance.
    if (section(settings, "whiteBalance", true, &v)) {
        const QJsonObject o = v.toObject();
        info.whiteBalance.mode = intOf(o, "mode");
        info.whiteBalance.temperature.value = intOf(o, "temperature");
        info.whiteBalance.red.value = intOf(o, "red");
        info.whiteBalance.green.value = intOf(o, "green");
        info.whiteBalance.blue.value = intOf(o, "blue");
        readRegion(o, info.whiteBalance.region);
    } else if (d.whiteBalance.supported) {
        info.whiteBalance.mode = d.whiteBalance.mode;
        info.whiteBalance.temperature.value = d.whiteBalance.temperature.defaultValue;
        info.whiteBalance.red.value = d.whiteBalance.red.defaultValue;
        info.whiteBalance.green.value = d.whiteBalance.green.defaultValue;
        info.whiteBalance.blue.value = d.whiteBalance.blue.defaultValue;
        regionFallback(d.whiteBalance.region, info.whiteBalance.region);
    }

    // Black balance.
    if (section(settings, "blackBalance", true, &v)) {
        const QJsonObject o = v.toObject();
        info.blackBalance.red.value = intOf(o, "red");
        info.blackBalance.green.value = intOf(o, "green");
        info.blackBalance.blue.value = intOf(o, "blue");
        readRegion(o, info.blackBalance.region);
    } else if (d.blackBalance.supported) {
        info.blackBalance.red.value = d.blackBalance.red.defaultValue;
        info.blackBalance.green.value = d.blackBalance.green.defaultValue;
        info.blackBalance.blue.value = d.blackBalance.blue.defaultValue;
        regionFallback(d.blackBalance.region, info.blackBalance.region);
    }

    // Negative.
    if (section(settings, "negative", false, &v))
        info.negative = v.toBool(false);
    else if (d.negativeSupported)
        info.negative = d.negative;

    // LEDs.
    if (section(settings, "LedChecked", true, &v)) {
        const QJsonObject o = v.toObject();
        static const char *const keys[] = {"Led1Checked", "Led2Checked", "Led3Checked", "Led4Checked"};
        info.led.parts.clear();
        for (int i = 0; i < 4; ++i)
            info.led.parts.push_back(LedPart{i, 0, boolOf(o, keys[i]) ? 1 : 0});
        info.led.lastLevel = intOf(o, "LastLedLevel");
    } else {
        for (int i = 0; i < 4; ++i)
            info.led.parts.push_back(LedPart{i, 0, 0});
        info.led.lastLevel = 100;
    }

    if (section(settings, "oldSaturation", false, &v))
        info.oldSaturation = v.toInt(0);

    if (section(settings, "rotate", false, &v))
        info.rotate = v.toInt(0);
    else if (d.rotateSupported)
        info.rotate = d.rotate;

    if (section(settings, "scene", true, &v))
        info.sceneMode = intOf(v.toObject(), "mode");
    else if (d.sceneSupported)
        info.sceneMode = d.sceneMode;

    if (section(settings, "tofModule", false, &v))
        info.tofAuxiliaryObjectiveLensChecked = boolOf(v.toObject(), "tofAuxiliaryObjectiveLensChecked");
    else
        info.tofAuxiliaryObjectiveLensChecked = d.tofAuxiliaryObjectiveLensChecked;
}

QJsonObject CameraJsonConfig::toJson(const CameraInfo &info)
{
    QJsonObject s;
    const CaptureCapability &cap = info.captureCapability;
    s.insert("captureSettings", QJsonObject{{"resolution", resolutionJson(cap.resolution)},
                                            {"snapResolution", resolutionJson(info.snapResolution)},
                                            {"fps", cap.curFps},
                                            {"format", cap.format},
                                            {"bitrate", cap.curBitrate}});

    if (info.focus.value.supported) {
        QJsonObject focus{{"mode", info.focus.mode}, {"value", info.focus.value.value}};
        if (info.focus.regionVersion == 1 && info.focus.region.enable) {
            const FocusGridRegion &g = info.focus.region;
            focus.insert("regionVersion", 1);
            focus.insert("region", QJsonObject{{"enable", g.check},
                                               {"display", g.displayRegion},
                                               {"mode", g.mode},
                                               {"x", g.x.value},
                                               {"y", g.y.value}});
        } else if (info.focus.regionVersion == 2 && info.focus.regionV2.enable) {
            const CameraControlRegion &g = info.focus.regionV2;
            QJsonObject r = regionJson(g);
            r.insert("prevEnableStatus", g.prevCheckStatus);
            r.insert("sizeEditable", g.sizeEditable);
            focus.insert("regionVersion", 2);
            focus.insert("regionV2", r);
        }
        s.insert("focus", focus);
    }

    if (info.exposure.supported) {
        const ExposureInfo &e = info.exposure;
        QJsonObject exposure{{"mode", e.mode},
                             {"brightness", e.brightness.value},
                             {"time", e.time.value},
                             {"timeConvertRatio", e.timeConvertRatio},
                             {"timeUnit", e.timeUnit},
                             {"gain", e.gain.value}};
        if (e.region.enable)
            exposure.insert("region", regionJson(e.region));
        s.insert("exposure", exposure);
    }

    if (info.whiteBalance.supported) {
        const WhiteBalanceInfo &w = info.whiteBalance;
        QJsonObject wb{{"mode", w.mode},
                       {"temperature", w.temperature.value},
                       {"red", w.red.value},
                       {"green", w.green.value},
                       {"blue", w.blue.value}};
        if (w.region.enable)
            wb.insert("region", regionJson(w.region));
        s.insert("whiteBalance", wb);
    }

    if (info.blackBalance.supported) {
        const BlackBalanceInfo &b = info.blackBalance;
        QJsonObject bb{{"red", b.red.value}, {"green", b.green.value}, {"blue", b.blue.value}};
        if (b.region.enable)
            bb.insert("region", regionJson(b.region));
        s.insert("blackBalance", bb);
    }

    if (info.led.supported) {
        bool checked[4] = {false, false, false, false};
        for (const LedPart &part : info.led.parts)
            if (part.index >= 0 && part.index < 4)
                checked[part.index] = part.checked != 0;
        s.insert("LedChecked", QJsonObject{{"Led1Checked", checked[0]},
                                           {"Led2Checked", checked[1]},
                                           {"Led3Checked", checked[2]},
                                           {"Led4Checked", checked[3]},
                                           {"LastLedLevel", info.led.lastLevel}});
    }

    if (info.negativeSupported)
        s.insert("negative", info.negative);
    // The controls kept as one member each, when the camera offers them.
    for (std::size_t i = 0; i < controlFactsCount(); ++i) {
        const ControlFacts &f = controlFactsRows()[i];
        if (!f.jsonKey || !controlSupport(info, f.id).supported)
            continue;
        s.insert(QLatin1String(f.jsonKey), QJsonValue::fromVariant(recordedValue(info, f)));
    }
    if (info.saturation.supported)
        s.insert("oldSaturation", info.oldSaturation);
    if (info.rotateSupported)
        s.insert("rotate", info.rotate);
    if (info.sceneSupported)
        s.insert("scene", QJsonObject{{"mode", info.sceneMode}});
    if (info.tofSupported)
        s.insert("tofModule", QJsonObject{{"tofAuxiliaryObjectiveLensChecked", info.tofAuxiliaryObjectiveLensChecked}});
    return s;
}

void CameraJsonConfig::saveCameraConfig(const CameraInfo &info)
{
    if (m_name.isEmpty()) {
        qWarning() << "saveCameraConfig failed, name is empty";
        return;
    }
    SettingIni::instance()->saveCameraConfiguration(m_name, QJsonObject{{kDefaultKey, toJson(info)}});
}
