// The processing page's arithmetic rules.
#include "processing/ProcessingRules.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ProcessingRules {

namespace {
// Scan speeds 1..18: feature (0 ORB, 1 SIFT, 2 AKAZE), seam finder, match
// confidence; faster speeds use cheaper features and seams.
const ScanPreset kScanPresets[] = {
    {1, 3, 0.65f}, {2, 3, 0.65f}, {0, 3, 0.25f}, {1, 2, 0.65f}, {2, 2, 0.65f}, {1, 5, 0.65f},
    {1, 4, 0.65f}, {1, 1, 0.65f}, {1, 0, 0.65f}, {2, 5, 0.65f}, {2, 4, 0.65f}, {2, 1, 0.65f},
    {2, 0, 0.65f}, {0, 2, 0.25f}, {0, 5, 0.25f}, {0, 4, 0.25f}, {0, 1, 0.25f}, {0, 0, 0.25f},
};
// Used for a speed outside the table; it equals the entry of speed 5.
constexpr ScanPreset kOtherSpeed{2, 2, 0.65f};
} // namespace

// Speeds count from 1 and the table from 0, so speed 14 reads entry 13: {0, 2, 0.25f}.
ScanPreset scanPreset(int speed)
{
    constexpr int count = int(sizeof(kScanPresets) / sizeof(kScanPresets[0]));
    return speed >= 1 && speed <= count ? kScanPresets[speed - 1] : kOtherSpeed;
}

// The division rounds up: 10 to 20 by 3 is 1 + (10 + 2) / 3 = 5 shots. Direction does not matter,
// so 40 to 10 by 10 gives 4. An interval of zero or less yields one shot and avoids a division by
// zero.
int fusionShotCount(int start, int end, int interval)
{
    if (start == end || interval <= 0)
        return 1;
    const int distance = std::abs(end - start);
    return 1 + (distance + interval - 1) / interval;
}

int histogramThreshold(const std::vector<std::pair<double, double>> &points)
{
    int h[256] = {};
    for (const auto &p : points) {
        // Keys are cut to whole bins, and a later point with the same bin replaces the earlier
        // count.
        const int bin = int(p.first);
        if (bin >= 0 && bin < 256)
            h[bin] = int(p.second);
    }
    int p1 = 0;
    for (int i = 1; i < 256; ++i)
        if (h[i] > h[p1])
            p1 = i;
    // The second mass is weighted by the square of its distance from the peak. With 500 at bin 10,
    // 3 at 60 and 300 at 200, bin 60 scores 7500 and bin 200 scores 10830000, so 200 wins.
    int p2 = 0;
    float best = 0.f;
    for (int i = 0; i < 256; ++i) {
        const float d = float(i - p1);
        const float product = float(h[i]) * d * d;
        if (product > best) {
            best = product;
            p2 = i;
        }
    }
    const int from = std::min(p1, p2);
    const int to = std::max(p1, p2); // exclusive
    if (from >= to)
        return p1 + 1; // one populated bin only: the bound just above it
    // The strict comparison keeps the first of equally low bins, so an empty stretch puts the
    // valley right beside the lower mass.
    int valley = from;
    for (int i = from; i < to; ++i)
        if (h[i] < h[valley])
            valley = i;
    return valley + 1;
}

QColor colorAt(const QImage &image, const QPointF &pos, int method, int windowSide)
{
    if (image.isNull())
        return QColor();
    const int x = qRound(pos.x());
    const int y = qRound(pos.y());
    const bool inside = x >= 0 && y >= 0 && x < image.width() && y < image.height();
    switch (method) {
    case 2:
    case 3:
        return inside ? QColor(image.pixel(x, y)) : QColor();
    case 4:
        return inside ? QColor(image.pixel(x, y)).toHsv() : QColor();
    case 5: {
        const int half = std::max(0, windowSide / 2);
        // Pixels beyond the edge are left out of sum and count: a window of 5 at the corner
        // averages 9 pixels.
        long long r = 0, g = 0, b = 0, n = 0;
        for (int yy = y - half; yy <= y + half; ++yy)
            for (int xx = x - half; xx <= x + half; ++xx) {
                if (xx < 0 || yy < 0 || xx >= image.width() || yy >= image.height())
                    continue;
                const QRgb c = image.pixel(xx, yy);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                ++n;
            }
        return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
    }
    default:
        return QColor();
    }
}

// A colour without hue reports -1, shown as 0. Integer division cuts: 180 becomes 127, 359 becomes
// 255.
int hueReadout(const QColor &hsv)
{
    const int hue = hsv.hsvHue();
    return hue < 0 ? 0 : hue * 255 / 359;
}

} // namespace ProcessingRules
