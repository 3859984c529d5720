// The shutter slider's exposure-time list.
#include "camsettings/ExposureTimes.h"

#include <cmath>

namespace camsettings {

QList<int> buildExposureTimes(int min, int max, int step, bool longExposure, int longMin, int total)
{
    QList<int> times;
    // A step below 1 would never end the linear part: the range is then
    // taken in steps of 1.
    const int linearStep = qMax(1, step);
    for (qint64 t = min; t <= max; t += linearStep)
        times << int(t);
    if (!longExposure || total <= max)
        return times;
    const int start = qMax(longMin, max + 1);
    if (start > total || start < 0 || total < 0)
        return times;
    times << start;
    float f = start < 1 ? 1.0f : float(start);
    int last = start;
    while (int(std::floor(f)) < total) {
        const int whole = int(std::floor(f));
        if (whole >= last + 1) {
            times << whole;
            last = whole;
        }
        f = f * 1.1f;
    }
    times << total;
    return times;
}

int exposureTimeIndex(const QList<int> &times, int raw)
{
    for (int i = 0; i < times.size(); ++i)
        if (times.at(i) >= raw)
            return i;
    return qMax(0, int(times.size()) - 1);
}

} // namespace camsettings
