// Reading of a model's zoom description into the camera information.
#include "camera/ZoomDescription.h"

#include <QDebug>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

void applyZoomDescription(CameraInfo &info, const QJsonObject &config, const QString &cameraName)
{
    const QJsonObject borrow = config.value(QLatin1String("borrow")).toObject();
    if (borrow.value(QLatin1String("enabled")).toBool(false) &&
        info.firmwareVersion > borrow.value(QLatin1String("version")).toInt(0x7FFFFFFF) &&
        borrow.value(QLatin1String("from")).toString().toLower() == QLatin1String("dzoom")) {
        const int amount = borrow.value(QLatin1String("amount")).toInt(0);
        if (info.dzoom.max >= amount) {
            info.zoom.max += amount;
            info.dzoom.max -= amount;
        }
    }

    QList<QJsonObject> segments;
    for (const QJsonValue &v : config.value(QLatin1String("segments")).toArray())
        segments << v.toObject();
    std::stable_sort(segments.begin(), segments.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QLatin1String("order")).toInt(0) < b.value(QLatin1String("order")).toInt(0);
    });

    double ratio = 1.0;
    const QJsonObject flags = config.value(QLatin1String("flags")).toObject();
    if (flags.contains(QLatin1String("zoom_value_offset"))) {
        info.zoomValueOffset = flags.value(QLatin1String("zoom_value_offset")).toInt(0);
        ratio = (10.0 - info.zoomValueOffset) / 10.0;
    }
    for (const QJsonObject &s : segments) {
        ZoomSegment segment;
        segment.lower = s.value(QLatin1String("lower")).toInt(0);
        const int end =
            s.value(QLatin1String("upper_is_max")).toBool(false) ? info.zoom.max : s.value(QLatin1String("upper")).toInt(0);
        segment.upper = std::min(end, info.zoom.max);
        if (segment.lower >= segment.upper)
            continue;
        const int factor = s.value(QLatin1String("factor")).toInt(10);
        if (factor <= 0) {
            // A ratio cannot grow by a step of zero or less positions.
            qWarning() << "Zoom configuration of" << cameraName << ": segment with factor" << factor
                       << "skipped";
            continue;
        }
        segment.factor = factor;
        segment.startRatio = ratio;
        segment.endRatio = ratio + static_cast<double>(segment.upper - segment.lower) / factor;
        ratio = segment.endRatio;
        info.zoomSegments.push_back(segment);
    }

    const QJsonObject dzoom = config.value(QLatin1String("dzoom")).toObject();
    if (dzoom.value(QLatin1String("using_ui_range")).toBool(false)) {
        ControlRange &d = info.dzoom;
        d.uiMapped = true;
        d.uiMin = dzoom.value(QLatin1String("ui_min")).toInt(0);
        d.uiMax = dzoom.value(QLatin1String("ui_max")).toInt(20);
        if (d.max > 0) {
            const float m = static_cast<float>(d.max), u = static_cast<float>(d.uiMax);
            d.uiValue = static_cast<int>(std::round(static_cast<float>(d.value) / m * u));
            d.uiStep = static_cast<int>(std::round(static_cast<float>(d.step) / m * u));
            d.uiDefault = static_cast<int>(std::round(static_cast<float>(d.defaultValue) / m * u));
        }
    }
}
