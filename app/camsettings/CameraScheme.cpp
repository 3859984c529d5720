// The scheme keys of a camera record, group by group in the stored order.
#include "camsettings/CameraScheme.h"

#include <QJsonArray>

#include "camera/BaseCamera.h"

#include <array>
#include <tuple>
#include <utility>

namespace {

void insertColour(QJsonObject &s, const QString &prefix, const QColor &c)
{
    s.insert(prefix + QLatin1String("R"), c.red());
    s.insert(prefix + QLatin1String("G"), c.green());
    s.insert(prefix + QLatin1String("B"), c.blue());
}

// "<prefix>Enable", "<prefix>Display...", X, Y, Width, Height, colour. A
// region switched off holds the default rectangle, shown, as applying it
// makes it: the rectangle the camera kept for it (the whole picture, say)
// means nothing and would make equal schemes differ.
void insertRegion(QJsonObject &s, const char *enable, const char *display, const QString &prefix,
                  const CameraControlRegion &region, void (*defaultRegion)(CameraControlRegion &))
{
    CameraControlRegion r = region;
    if (!r.check) {
        defaultRegion(r);
        r.displayRegion = true;
    }
    s.insert(QLatin1String(enable), r.check);
    s.insert(QLatin1String(display), r.displayRegion);
    s.insert(prefix + QLatin1String("X"), r.x);
    s.insert(prefix + QLatin1String("Y"), r.y);
    s.insert(prefix + QLatin1String("Width"), r.width);
    s.insert(prefix + QLatin1String("Height"), r.height);
    insertColour(s, prefix + QLatin1String("Color"), r.color);
}


// The record's ranged values a scheme keeps under a key of their own
// whenever the camera offers them.
std::array<std::pair<const char *, const ControlRange *>, 11> plainValues(const CameraInfo &info)
{
    return {{{"OZoom", &info.zoom},
             {"DZoom", &info.dzoom},
             {"ZoomSpeed", &info.zoomSpeed},
             {"Hue", &info.hue},
             {"Saturation", &info.saturation},
             {"Contrast", &info.contrast},
             {"Sharpness", &info.sharpness},
             {"HdrValue", &info.gamma},
             {"DRC", &info.drc},
             {"CACLevel", &info.cacLevel},
             {"ContrastEnhancement", &info.contrastEnhancement}}};
}

} // namespace

QJsonObject schemeFromCameraInfo(const CameraInfo &info)
{
    QJsonObject s;
    const FocusInfo &focus = info.focus;
    if (focus.value.supported) {
        if (focus.autoSupported || focus.manualSupported || focus.onceSupported)
            s.insert(QStringLiteral("FocusMode"), focus.mode);
        if (focus.regionVersion == 1 && focus.region.enable) {
            s.insert(QStringLiteral("FocusRegionVersion"), 1);
            s.insert(QStringLiteral("FocusRegionEnable"), focus.region.check);
            s.insert(QStringLiteral("FocusRegionDisplay"), focus.region.displayRegion);
            s.insert(QStringLiteral("FocusRegionMode"), focus.region.mode);
            s.insert(QStringLiteral("FocusRegionX"), focus.region.x.value);
            s.insert(QStringLiteral("FocusRegionY"), focus.region.y.value);
            insertColour(s, QStringLiteral("FocusRegionColor"), focus.region.color);
        } else if (focus.regionVersion == 2 && focus.regionV2.enable) {
            const CameraControlRegion &r = focus.regionV2;
            s.insert(QStringLiteral("FocusRegionVersion"), 2);
            s.insert(QStringLiteral("FocusRegionV2Enable"), r.check);
            s.insert(QStringLiteral("FocusRegionV2DisplayRegion"), r.displayRegion);
            s.insert(QStringLiteral("FocusRegionV2SizeEditable"), r.sizeEditable);
            s.insert(QStringLiteral("FocusRegionV2X"), r.x);
            s.insert(QStringLiteral("FocusRegionV2Y"), r.y);
            s.insert(QStringLiteral("FocusRegionV2Width"), r.width);
            s.insert(QStringLiteral("FocusRegionV2Height"), r.height);
            insertColour(s, QStringLiteral("FocusRegionV2Color"), r.color);
        }
        s.insert(QStringLiteral("FocusValue"), focus.value.value);
        if (focus.speed.supported)
            s.insert(QStringLiteral("FocusSpeed"), focus.speed.value);
    }
    const ExposureInfo &exp = info.exposure;
    if (exp.supported) {
        s.insert(QStringLiteral("ExposureMode"), exp.mode);
        if (exp.brightness.supported)
            s.insert(QStringLiteral("ExposureCompensation"), exp.brightness.value);
        if (exp.gain.supported)
            s.insert(QStringLiteral("ExposureGain"), exp.gain.value);
        // The panel shows and sets the exposure time of every camera with
        // exposure, whatever the camera's own flag for it says.
        s.insert(QStringLiteral("ExposureTime"), exp.time.value);
        if (exp.longTime.supported)
            s.insert(QStringLiteral("LongExposureTime"), exp.longTime.value);
        if (exp.gainUnitSupported)
            s.insert(QStringLiteral("GainUnit"), exp.gainUnit);
        if (exp.region.enable)
            insertRegion(s, "ExposureRegionEnable", "ExposureDisplayRegion", QStringLiteral("ExposureRegion"),
                         exp.region, BaseCamera::defaultExposureRegion);
    }
    const WhiteBalanceInfo &wb = info.whiteBalance;
    if (wb.supported) {
        s.insert(QStringLiteral("WhiteBalanceMode"), wb.mode);
        s.insert(QStringLiteral("WhiteBalanceRed"), wb.red.value);
        s.insert(QStringLiteral("WhiteBalanceGreen"), wb.green.value);
        s.insert(QStringLiteral("WhiteBalanceBlue"), wb.blue.value);
        if (wb.region.enable)
            insertRegion(s, "WhiteBalanceRegionEnable", "WhiteBalanceDisplayRegion",
                         QStringLiteral("WhiteBalanceRegion"), wb.region,
                         BaseCamera::defaultWhiteBalanceRegion);
    }
    const BlackBalanceInfo &bb = info.blackBalance;
    if (bb.supported) {
        s.insert(QStringLiteral("BlackBalanceRed"), bb.red.value);
        s.insert(QStringLiteral("BlackBalanceGreen"), bb.green.value);
        s.insert(QStringLiteral("BlackBalanceBlue"), bb.blue.value);
        if (bb.region.enable)
            insertRegion(s, "BlackBalanceRegionEnable", "BlackBalanceDisplayRegion",
                         QStringLiteral("BlackBalanceRegion"), bb.region,
                         BaseCamera::defaultBlackBalanceRegion);
    }
    for (const auto &[key, range] : plainValues(info))
        if (range->supported)
            s.insert(QLatin1String(key), range->value);
    // Switches: key, offered, on.
    const std::tuple<const char *, bool, bool> switches[] = {
        {"Defog", info.defogSupported, info.defog},
        {"PowerlineFrequency", info.powerlineFrequencySupported, info.powerlineFrequency},
        {"Monochrome", info.monochromeSupported, info.monochrome},
        {"CAC", info.cacSupported, info.cac},
        {"LDCI", info.ldciSupported, info.ldci},
        {"Negative", info.negativeSupported, info.negative},
        {"SharpnessEnhancement", info.sharpnessEnhancementSupported, info.sharpnessEnhancement},
        {"tofAuxiliaryObjectiveLensChecked", info.tofSupported, info.tofAuxiliaryObjectiveLensChecked}};
    for (const auto &[key, offered, on] : switches)
        if (offered)
            s.insert(QLatin1String(key), on);
    if (info.flipMirrorSupported) {
        s.insert(QStringLiteral("FlipHor"), info.mirror);
        s.insert(QStringLiteral("FlipVer"), info.flip);
    }
    if (info.led.supported) {
        for (const LedPart &part : info.led.parts) {
            if (part.index < 0 || part.index > 3)
                continue;
            s.insert(QStringLiteral("LEDPart%1").arg(part.index + 1), part.level);
            s.insert(QStringLiteral("LED%1Checked").arg(part.index + 1), part.checked);
        }
        s.insert(QStringLiteral("LastLedLevel"), info.led.lastLevel);
    }
    if (info.rotateSupported)
        s.insert(QStringLiteral("RotateAngle"), info.rotate);
    if (info.sceneSupported)
        s.insert(QStringLiteral("SceneMode"), info.sceneMode);
    if (info.histogramSupported) {
        QJsonArray boundaries;
        for (const HistogramBoundaryInfo &b : info.histogramBoundaries)
            boundaries.append(QJsonObject{{QStringLiteral("Channel"), b.channel},
                                          {QStringLiteral("Lower"), b.lower},
                                          {QStringLiteral("Upper"), b.upper}});
        s.insert(QStringLiteral("Histogram"),
                 QJsonObject{{QStringLiteral("Enable"), info.histogramEnabled}, {QStringLiteral("Boundaries"), boundaries}});
    }
    if (info.gammaModeSupported) {
        QJsonArray points;
        for (const QPointF &p : info.gammaCurve)
            points.append(QJsonObject{{QStringLiteral("X"), p.x()}, {QStringLiteral("Y"), p.y()}});
        s.insert(QStringLiteral("Gamma"),
                 QJsonObject{{QStringLiteral("Mode"), info.gammaMode}, {QStringLiteral("Points"), points}});
    }
    return s;
}

QJsonObject clampSchemeToCamera(const QJsonObject &scheme, const CameraInfo &info)
{
    QJsonObject s = scheme;
    const auto clamp = [&s](const char *key, const ControlRange &range) {
        const QString name = QLatin1String(key);
        if (!s.contains(name) || !range.supported)
            return;
        const int low = range.min, high = qMax(range.min, range.max);
        const int value = s.value(name).toInt();
        if (value < low || value > high)
            s.insert(name, qBound(low, value, high));
    };
    ControlRange time = info.exposure.time;
    time.supported = time.supported || info.exposure.supported;
    const std::pair<const char *, const ControlRange *> ranged[] = {
        {"FocusValue", &info.focus.value},
        {"FocusSpeed", &info.focus.speed},
        {"ExposureCompensation", &info.exposure.brightness},
        {"ExposureGain", &info.exposure.gain},
        {"ExposureTime", &time},
        {"LongExposureTime", &info.exposure.longTime},
        {"WhiteBalanceRed", &info.whiteBalance.red},
        {"WhiteBalanceGreen", &info.whiteBalance.green},
        {"WhiteBalanceBlue", &info.whiteBalance.blue},
        {"BlackBalanceRed", &info.blackBalance.red},
        {"BlackBalanceGreen", &info.blackBalance.green},
        {"BlackBalanceBlue", &info.blackBalance.blue},
        {"FocusRegionX", &info.focus.region.x},
        {"FocusRegionY", &info.focus.region.y},
        {"LastLedLevel", &info.led.level},
    };
    for (const auto &[key, range] : ranged)
        clamp(key, *range);
    for (const auto &[key, range] : plainValues(info))
        clamp(key, *range);
    if (info.led.level.supported)
        for (int n = 1; n <= 4; ++n)
            clamp(qPrintable(QStringLiteral("LEDPart%1").arg(n)), info.led.level);
    return s;
}
