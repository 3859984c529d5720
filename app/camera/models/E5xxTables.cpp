// The E5xx family's zoom scales, calibration lengths and shared steps;
// the size groups' records are built in ModelTables.cpp.
#include "camera/models/E5xxTables.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/BaseCamera.h"
#include "camera/models/ModelClasses.h"

namespace models {

namespace {

// Rounds to six decimals: 13.940103 / 0.7 = 19.9144328... becomes 19.914433.
double round6(double v)
{
    return std::round(v * 1e6) / 1e6;
}

} // namespace

QList<double> e5xxCalibrationLengths(double baseLength)
{
    QList<double> lengths;
    for (int z = 0; z <= 54; ++z) {
        // The two formulas meet at z = 26, where 0.7 + 26 / 20 is 2.0, so the lengths have no jump
        // there. The last position, 54, gives 2.0 + 28 / 10 = 4.8.
        const double ratio = z <= 26 ? 0.7 + z / 20.0 : 2.0 + (z - 26) / 10.0;
        lengths << round6(baseLength / ratio);
    }
    return lengths;
}

void applyE5xxZoomScale(CameraInfo &info, bool twoSegments)
{
    info.zoomValueOffset = 3.0;
    info.zoomSegments.clear();
    if (!twoSegments) {
        info.zoomSegments.push_back({0, 2147483647, 0.7, std::numeric_limits<double>::max(), 10});
        return;
    }
    // The upper segment is computed from zoom.max, so that field must be set before this function
    // is called.
    const int top = info.zoom.max;
    info.zoomSegments.push_back({0, 26, 0.7, 2.0, 20});
    // The last number is positions per unit of ratio: 10 here, and 20 below position 26, since 26
    // / (2.0 - 0.7) = 20. A top of 54 ends the scale at 4.8.
    info.zoomSegments.push_back({26, top, 2.0, 2.0 + (top - 26) / 10.0, 10});
}

void applyLensLZoomScale(CameraInfo &info)
{
    const int top = info.zoom.max;
    info.zoomValueOffset = -7.5;
    info.zoomSegments.clear();
    // These ratios are 2.5 times those of the family scale, and the factors are divided by 2.5:
    // 0.7 becomes 1.75 and 20 becomes 8. A top of 54 ends at 12.0, which is 4.8 * 2.5.
    info.zoomSegments.push_back({0, 26, 1.75, 5.0, 8});
    info.zoomSegments.push_back({26, top, 5.0, 5.0 + (top - 26) * 0.25, 4});
    info.zoomScaleTable = e5xxCalibrationLengths(kLensLBaseLength);
}

bool isLensL(const QString &suffix)
{
    return suffix.compare(QLatin1String("l"), Qt::CaseInsensitive) == 0;
}

void e5xxResetBasic(BaseCamera &camera, bool withFocus)
{
    camera.onResetExp();
    if (withFocus)
        camera.onResetFocus();
    const CameraInfo info = camera.getCameraInfo();
    emit camera.sendDZoomValue(info.dzoom.defaultValue);
    emit camera.sendZoomValue(info.zoom.defaultValue);
    emit camera.sendZoomSpeed(info.zoomSpeed.defaultValue);
}

void sizeE5xxLedParts(LedInfo &led)
{
    if (led.count > kE5xxMaxLedParts)
        qWarning() << "The camera reports" << led.count << "LED parts; only" << kE5xxMaxLedParts << "are used";
    // Limits the list size but leaves led.count as reported: a count of 6 gives 4 parts, and a
    // negative count gives none.
    const int parts = std::clamp(led.count, 0, kE5xxMaxLedParts);
    const std::size_t oldSize = led.parts.size();
    led.parts.resize(std::size_t(parts));
    // Numbers just the entries that resize added. Growing from 2 to 4 sets indexes 2 and 3 and
    // keeps the first two parts as they were; when the list shrinks the loop does not run.
    for (int i = int(oldSize); i < parts; ++i)
        led.parts[std::size_t(i)].index = i;
}

void keepLastLedLevel(LedInfo &led)
{
    const bool listed = std::any_of(led.parts.begin(), led.parts.end(),
                                    [&](const LedPart &p) { return p.level == led.lastLevel; });
    // An empty list leaves lastLevel alone, since front() on an empty vector is undefined.
    if (!listed && !led.parts.empty())
        led.lastLevel = led.parts.front().level;
}

} // namespace models
