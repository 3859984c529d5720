// ColorCompositor's image operations: tint, brightness offset, contrast and
// gamma look-up tables, registration shift, and the conversion of odd source
// types. The mixed single/double precision steps are deliberate: they fix
// the exact tables users have tuned their settings against.
#include "Smart/ColorCompositor.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int Neutral = 50;

// True when an adjustment hands its input back unchanged: the neutral value,
// or a zero gain, which is refused with a warning.
bool leavesUnchanged(int value, float gain)
{
    if (gain == 0.0f) {
        qWarning("Error: gain cannot be zero");
        return true;
    }
    return value == Neutral;
}

// The three adjustments work in place on 8-bit planes, so a pass allocates
// no more than the planes it starts with. Each returns false when it leaves
// the plane as it is.
bool brightnessInPlace(cv::Mat &image, int value, float gain)
{
    if (leavesUnchanged(value, gain))
        return false;
    const int c = std::clamp(value, 0, 100);
    const float product = static_cast<float>(c - Neutral) * gain;
    const float beta = static_cast<float>(static_cast<double>(product) / 50.0 * 128.0);
    image.convertTo(image, -1, 1.0, beta);
    return true;
}

bool contrastInPlace(cv::Mat &plane, int value, float gain)
{
    if (leavesUnchanged(value, gain))
        return false;
    const int c = std::clamp(value, 0, 100);
    const int d = std::abs(c - Neutral);
    cv::Mat table(1, 256, CV_8U);
    uchar *t = table.ptr<uchar>();
    if (c > Neutral) {
        const int k = static_cast<int>(static_cast<float>(d) * gain + 50.0f);
        const int edge = static_cast<int>(std::lround(k * 1.92 - 96.0));
        for (int i = 0; i < 256; ++i) {
            if (i < edge)
                t[i] = 0;
            else if (i > 255 - edge)
                t[i] = 255;
            else
                t[i] = static_cast<uchar>(255 * (i - edge) / (255 - 2 * edge));
        }
    } else {
        const int k = static_cast<int>(50.0f - static_cast<float>(d) * gain);
        const int edge = static_cast<int>(std::lround(55.0 - k * 1.1));
        const double s = 255.0 / (255 - 2 * edge);
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<uchar>(static_cast<int>(std::round(i / s) + edge));
    }
    cv::LUT(plane, table, plane);
    return true;
}

bool gammaInPlace(cv::Mat &plane, int value, float gain)
{
    if (leavesUnchanged(value, gain))
        return false;
    const int c = std::max(std::min(value, 100), 1);
    float e = 1.0f;
    if (c < Neutral) {
        const float h = 50.0f - static_cast<float>(50 - c) * gain;
        e = std::clamp(static_cast<float>(5.0 - h * 0.08), 1.0f, 5.0f);
    } else {
        const float h = static_cast<float>(c - 50) * gain + 50.0f;
        e = std::min(static_cast<float>(1.9 - h * 0.018), 1.0f);
        if (e < 0.1f)
            e = 0.1f;
    }
    cv::Mat table(1, 256, CV_8U);
    uchar *t = table.ptr<uchar>();
    const float step = 1.0f / 255.0f;
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<uchar>(static_cast<double>(std::pow(static_cast<float>(i) * step, e)) * 255.0);
    cv::LUT(plane, table, plane);
    return true;
}

// Contrast or gamma of the sum: every plane with gain 1.
void perPlaneInPlace(cv::Mat &image, int value, bool (*adjust)(cv::Mat &, int, float))
{
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    for (cv::Mat &plane : planes)
        adjust(plane, value, 1.0f);
    cv::merge(planes, image);
}

} // namespace

cv::Mat ColorCompositor::adjustBrightness(const cv::Mat &image, int value, float gain)
{
    cv::Mat out = image.clone();
    brightnessInPlace(out, value, gain);
    return out;
}

cv::Mat ColorCompositor::adjustContrast(const cv::Mat &plane, int value, float gain)
{
    cv::Mat out = plane.clone();
    contrastInPlace(out, value, gain);
    return out;
}

cv::Mat ColorCompositor::adjustGamma(const cv::Mat &plane, int value, float gain)
{
    cv::Mat out = plane.clone();
    gammaInPlace(out, value, gain);
    return out;
}

cv::Mat ColorCompositor::shiftImage(const cv::Mat &image, int x, int y)
{
    if (x == 0 && y == 0)
        return image.clone();
    const cv::Matx23f shift(1.0f, 0.0f, static_cast<float>(x), 0.0f, 1.0f, static_cast<float>(-y));
    cv::Mat out;
    cv::warpAffine(image, out, shift, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return out;
}

cv::Mat ColorCompositor::processSource(const cv::Mat &image, int red, int green, int blue, int brightness,
                                       int contrast, int gamma, int moveX, int moveY, bool fromVideo)
{
    if (image.empty())
        return cv::Mat();
    std::vector<cv::Mat> planes; // blue, green, red
    cv::split(image, planes);
    const float fractions[3] = {blue / 255.0f, green / 255.0f, red / 255.0f};
    if (!fromVideo) {
        for (int p = 0; p < 3; ++p)
            planes[p].convertTo(planes[p], -1, fractions[p]);
    }
    for (int p = 2; p >= 0; --p) { // red, green, blue
        const float gain = fractions[p];
        if (gain == 0.0f)
            continue;
        brightnessInPlace(planes[p], brightness, gain);
        contrastInPlace(planes[p], contrast, gain);
        gammaInPlace(planes[p], gamma, gain);
    }
    cv::Mat merged;
    cv::merge(planes, merged);
    // The merged image is new already: no copy for a zero offset.
    return moveX == 0 && moveY == 0 ? merged : shiftImage(merged, moveX, moveY);
}

cv::Mat ColorCompositor::processMerged(const cv::Mat &sum, int brightness, int contrast, int gamma, int moveX,
                                       int moveY)
{
    if (sum.empty())
        return cv::Mat();
    cv::Mat image = sum.clone();
    brightnessInPlace(image, brightness, 1.0f);
    if (contrast != Neutral)
        perPlaneInPlace(image, contrast, &contrastInPlace);
    if (gamma != Neutral)
        perPlaneInPlace(image, gamma, &gammaInPlace);
    return moveX == 0 && moveY == 0 ? image : shiftImage(image, moveX, moveY);
}

cv::Mat ColorCompositor::toBgr8(const cv::Mat &image)
{
    if (image.empty() || image.type() == CV_8UC3)
        return image;
    cv::Mat depth8;
    switch (image.depth()) {
    case CV_8U:
        depth8 = image;
        break;
    case CV_16U:
        image.convertTo(depth8, CV_8U, 255.0 / 65535.0);
        break;
    case CV_32F:
    case CV_64F: // floating-point pictures run from 0 to 1
        image.convertTo(depth8, CV_8U, 255.0);
        break;
    default:
        image.convertTo(depth8, CV_8U);
        break;
    }
    cv::Mat out;
    switch (depth8.channels()) {
    case 1:
        cv::cvtColor(depth8, out, cv::COLOR_GRAY2BGR);
        break;
    case 3:
        out = depth8;
        break;
    case 4:
        cv::cvtColor(depth8, out, cv::COLOR_BGRA2BGR);
        break;
    default: {
        cv::Mat first;
        cv::extractChannel(depth8, first, 0);
        cv::cvtColor(first, out, cv::COLOR_GRAY2BGR);
        break;
    }
    }
    return out;
}
