// Test helper: a parameter scheme's round trip in the running program. The
// camera's state is stored as a scheme; a second scheme that differs in
// every value is applied, then the first one again, through the panel with
// the camera on its own thread. After each step the camera's record (and,
// through the test's reader, the device) is compared with the scheme.
#pragma once

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <map>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "foundation/SettingIni.h"

namespace schemetest {

inline QString shown(const QJsonValue &v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

// The keys of a whose values differ from b's (a key b lacks counts).
inline QStringList differing(const QJsonObject &a, const QJsonObject &b)
{
    QStringList keys;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            keys << it.key();
    return keys;
}

inline QString report(const QJsonObject &want, const QJsonObject &got, const QStringList &keys)
{
    QStringList lines;
    for (const QString &key : keys)
        lines << QStringLiteral("%1: %2 instead of %3").arg(key, shown(got.value(key)), shown(want.value(key)));
    return lines.join(QStringLiteral("; "));
}

// The ranged scheme keys and their ranges in a record.
inline std::map<QString, ControlRange> ranges(const CameraInfo &i)
{
    return {{"FocusValue", i.focus.value},
            {"ExposureCompensation", i.exposure.brightness},
            {"ExposureGain", i.exposure.gain},
            {"ExposureTime", i.exposure.time},
            {"LongExposureTime", i.exposure.longTime},
            {"WhiteBalanceRed", i.whiteBalance.red},
            {"WhiteBalanceGreen", i.whiteBalance.green},
            {"WhiteBalanceBlue", i.whiteBalance.blue},
            {"OZoom", i.zoom},
            {"DZoom", i.dzoom},
            {"BlackBalanceRed", i.blackBalance.red},
            {"BlackBalanceGreen", i.blackBalance.green},
            {"BlackBalanceBlue", i.blackBalance.blue},
            {"Hue", i.hue},
            {"Saturation", i.saturation},
            {"Contrast", i.contrast},
            {"Sharpness", i.sharpness},
            {"HdrValue", i.gamma},
            {"DRC", i.drc},
            {"CACLevel", i.cacLevel},
            {"ContrastEnhancement", i.contrastEnhancement},
            {"FocusRegionX", i.focus.region.x},
            {"FocusRegionY", i.focus.region.y},
            {"LastLedLevel", i.led.level}};
}

// A scheme that differs from s in every value the camera can take another
// of: ranged values go to the other end of their range, switches flip,
// modes swap, regions switch and move, colours change, the curve bends.
// Monochrome follows the saturation it moves to.
inline QJsonObject movedAway(const QJsonObject &s, const CameraInfo &record)
{
    QJsonObject m = s;
    const auto r = ranges(record);
    for (auto it = s.begin(); it != s.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        if (const auto found = r.find(key); found != r.end()) {
            const ControlRange &range = found->second;
            m.insert(key, v.toInt() == range.max ? range.min : range.max);
        } else if (v.isBool()) {
            m.insert(key, !v.toBool());
        } else if (key.endsWith(QLatin1String("ColorR")) || key.endsWith(QLatin1String("ColorG")) ||
                   key.endsWith(QLatin1String("ColorB"))) {
            m.insert(key, 255 - v.toInt() == v.toInt() ? 0 : 255 - v.toInt());
        }
    }
    for (const char *mode : {"ExposureMode", "WhiteBalanceMode"})
        if (s.contains(QLatin1String(mode)))
            m.insert(QLatin1String(mode), s.value(QLatin1String(mode)).toInt() == 1 ? 2 : 1);
    // A switched-on region: somewhere else; a switched-off one keeps the
    // default rectangle, shown, that switching it off gives.
    for (const char *prefix : {"ExposureRegion", "WhiteBalanceRegion", "BlackBalanceRegion"}) {
        const QString p = QLatin1String(prefix);
        const QString enable = p + QLatin1String("Enable");
        if (!m.contains(enable))
            continue;
        const QString display = p == QLatin1String("ExposureRegion")       ? QStringLiteral("ExposureDisplayRegion")
                                : p == QLatin1String("WhiteBalanceRegion") ? QStringLiteral("WhiteBalanceDisplayRegion")
                                                                          : QStringLiteral("BlackBalanceDisplayRegion");
        if (m.value(enable).toBool()) {
            const bool first = s.value(p + QLatin1String("X")).toInt() != 96;
            m.insert(p + QLatin1String("X"), first ? 96 : 160);
            m.insert(p + QLatin1String("Y"), first ? 64 : 128);
            m.insert(p + QLatin1String("Width"), first ? 240 : 320);
            m.insert(p + QLatin1String("Height"), first ? 160 : 200);
        } else {
            CameraControlRegion d;
            if (p == QLatin1String("ExposureRegion"))
                BaseCamera::defaultExposureRegion(d);
            else if (p == QLatin1String("WhiteBalanceRegion"))
                BaseCamera::defaultWhiteBalanceRegion(d);
            else
                BaseCamera::defaultBlackBalanceRegion(d);
            m.insert(p + QLatin1String("X"), d.x);
            m.insert(p + QLatin1String("Y"), d.y);
            m.insert(p + QLatin1String("Width"), d.width);
            m.insert(p + QLatin1String("Height"), d.height);
            m.insert(display, true);
        }
    }
    if (m.contains(QStringLiteral("Monochrome")) && m.contains(QStringLiteral("Saturation")))
        m.insert(QStringLiteral("Monochrome"), m.value(QStringLiteral("Saturation")).toInt() == 0);
    if (m.contains(QStringLiteral("Gamma"))) {
        QJsonObject g = m.value(QStringLiteral("Gamma")).toObject();
        g.insert(QStringLiteral("Mode"), g.value(QStringLiteral("Mode")).toInt() == 1 ? 0 : 1);
        const bool bent = s.value(QStringLiteral("Gamma")).toObject().value(QStringLiteral("Points")).toArray().size() == 3;
        QJsonArray points;
        for (const QPointF &p : bent ? QVector<QPointF>{{0, 0}, {64, 100}, {160, 200}, {255, 255}}
                                     : QVector<QPointF>{{0, 0}, {100, 60}, {255, 255}})
            points.append(QJsonObject{{QStringLiteral("X"), p.x()}, {QStringLiteral("Y"), p.y()}});
        g.insert(QStringLiteral("Points"), points);
        m.insert(QStringLiteral("Gamma"), g);
    }
    return m;
}

// Stores scheme under name for the panel's camera and applies it as the
// scheme list does.
inline void apply(CamSettings *panel, const QString &name, const QJsonObject &scheme)
{
    SettingIni::instance()->saveConfigurationScheme(panel->schemeCameraKey(), name, scheme);
    panel->refreshSchemeList();
    auto *list = panel->form()->get<QComboBox>("presetConfig_comboBox");
    list->setCurrentIndex(list->findText(name));
    QVERIFY(list->currentIndex() > 0);
    QVERIFY(QMetaObject::invokeMethod(list, "activated", Q_ARG(QString, name)));
}

// Applies scheme as name and waits until the camera's record holds it;
// settle lets the camera answer between looks. A failure names the keys
// still differing.
inline void applyAndWaitForRecord(CamSettings *panel, const QString &name, const QJsonObject &scheme,
                                  const std::function<QJsonObject()> &record, const std::function<void()> &settle,
                                  int timeoutMs)
{
    apply(panel, name, scheme);
    QStringList left;
    const bool done = QTest::qWaitFor(
        [&] {
            settle();
            left = differing(scheme, record());
            return left.isEmpty();
        },
        timeoutMs);
    QVERIFY2(done, qPrintable(QStringLiteral("record after %1: ").arg(name) + report(scheme, record(), left)));
}

// Waits until the device, read by device(), holds every value of scheme it
// reports (a key it does not report is not looked at). A failure names
// the keys still differing.
inline void waitForDevice(const QString &name, const QJsonObject &scheme, const std::function<QJsonObject()> &device,
                          int timeoutMs)
{
    QStringList left;
    QJsonObject held;
    const bool done = QTest::qWaitFor(
        [&] {
            held = device();
            left.clear();
            for (const QString &key : held.keys())
                if (scheme.contains(key) && scheme.value(key) != held.value(key))
                    left << key;
            return left.isEmpty();
        },
        timeoutMs);
    QVERIFY2(done, qPrintable(QStringLiteral("device after %1: ").arg(name) + report(scheme, held, left)));
}

} // namespace schemetest
