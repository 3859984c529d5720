// AutomaticCounter: the mask methods, the fast count with its drawing, and
// the histograms of the histogram methods.
#include "Smart/automaticcounter/AutomaticCounter.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

namespace {

// The fast count in two stages. fastMask builds an 8-bit mask, 255 on object pixels, by the
// current method; previewImage then tints it, or countContours traces, filters, numbers and draws
// the objects. An empty mask means that the stored ranges do not fit the method. Only
// colorCubeMask carries pixels from one call to the next, in m_colorMask. drawNumbers works from
// m_contourInfos and so serves the cell count too, and updateHistogram sends the curves for the
// three histogram methods.
cv::Scalar toScalar(const QColor &color)
{
    return cv::Scalar(color.blue(), color.green(), color.red(), 0);
}

// Both bounds are inclusive: 10 and 20 admit the values 10 and 20 themselves. A lower bound above
// the upper one admits nothing.
cv::Mat rangeMask(const cv::Mat &plane, int lower, int upper)
{
    // Bounds outside 0..255 simply admit everything on that side.
    cv::Mat mask;
    cv::inRange(plane, cv::Scalar(lower), cv::Scalar(upper), mask);
    return mask;
}

std::vector<std::pair<double, double>> histogramPoints(const cv::Mat &plane)
{
    const int channels[] = {0};
    const int bins[] = {256};
    // The upper end is exclusive, so 256 is needed for the value 255 to be counted.
    const float range[] = {0.f, 256.f};
    const float *ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&plane, 1, channels, cv::Mat(), hist, 1, bins, ranges);
    std::vector<std::pair<double, double>> points;
    points.reserve(256);
    for (int i = 0; i < 256; ++i)
        points.emplace_back(i, hist.at<float>(i));
    return points;
}

} // namespace

cv::Mat AutomaticCounter::fastMask()
{
    cv::Mat grey;
    cv::Mat mask;
    switch (m_method) {
    case OtsuDark:
    case OtsuBright:
        cv::cvtColor(m_originImage, grey, cv::COLOR_BGR2GRAY);
        // Otsu's method finds the threshold itself and ignores the 0. The inverted form makes the
        // dark side the objects.
        cv::threshold(grey, mask, 0, 255,
                      (m_method == OtsuDark ? cv::THRESH_BINARY_INV : cv::THRESH_BINARY) | cv::THRESH_OTSU);
        return mask;
    case GrayHistogram:
        // One grey channel needs exactly one range; before it has been set, the mask is empty.
        if (m_grayRanges.size() != 1)
            return cv::Mat();
        cv::cvtColor(m_originImage, grey, cv::COLOR_BGR2GRAY);
        return rangeMask(grey, m_grayRanges.front().lower, m_grayRanges.front().upper);
    case RgbHistogram:
        return channelRangeMask(m_rgbRanges, false);
    case HsvHistogram:
        return channelRangeMask(m_hsvRanges, true);
    case ColorCube:
        return colorCubeMask();
    }
    return cv::Mat();
}

cv::Mat AutomaticCounter::channelRangeMask(const std::vector<HistogramBoundaryInfo> &ranges, bool hsv) const
{
    if (ranges.size() != 3)
        return cv::Mat();
    // Each of the channels 0, 1 and 2 must be named exactly once.
    bool named[3] = {false, false, false};
    for (const HistogramBoundaryInfo &r : ranges) {
        if (r.channel < 0 || r.channel > 2 || named[r.channel])
            return cv::Mat();
        named[r.channel] = true;
    }
    // A fresh matrix: converting into a header of m_originImage would overwrite it.
    cv::Mat source;
    // Hue in an 8-bit OpenCV image runs from 0 to 179, saturation and value from 0 to 255.
    if (hsv)
        cv::cvtColor(m_originImage, source, cv::COLOR_BGR2HSV);
    else
        source = m_originImage;
    std::vector<cv::Mat> planes;
    cv::split(source, planes);
    // Starts all white, and each range can only remove pixels, so a pixel stays when it passes all
    // three.
    cv::Mat mask(source.size(), CV_8UC1, cv::Scalar(255));
    for (const HistogramBoundaryInfo &r : ranges) {
        // RGB channel 0 is red, the third plane of a BGR image.
        const int plane = hsv ? r.channel : 2 - r.channel;
        cv::bitwise_and(mask, rangeMask(planes[plane], r.lower, r.upper), mask);
    }
    return mask;
}

// Adds the pixels near the picked colour to the selection or takes them out of it, and returns the
// whole selection so far.
cv::Mat AutomaticCounter::colorCubeMask()
{
    const int color[3] = {m_blockColor.blue(), m_blockColor.green(), m_blockColor.red()};
    const int half[3] = {m_blockRange.blue(), m_blockRange.green(), m_blockRange.red()};
    cv::Mat pick;
    // The box is inclusive on each channel: centre 100 with half width 20 admits 80 to 120. Centre
    // 10 gives -10 to 30, which on 8-bit pixels means 0 to 30.
    cv::inRange(m_originImage, cv::Scalar(color[0] - half[0], color[1] - half[1], color[2] - half[2]),
                cv::Scalar(color[0] + half[0], color[1] + half[1], color[2] + half[2]), pick);
    // Starts an empty selection for the first pick or a new picture size; the operations below
    // need equal sizes.
    if (m_colorMask.empty() || m_colorMask.size() != pick.size())
        m_colorMask = cv::Mat::zeros(pick.size(), CV_8UC1);
    if (m_blockAdd)
        cv::bitwise_or(m_colorMask, pick, m_colorMask);
    else
        m_colorMask.setTo(0, pick);
    // Assigning a Mat shares its pixels, so a copy keeps the caller's work away from the stored
    // selection.
    return m_colorMask.clone();
}

cv::Mat AutomaticCounter::previewImage(const cv::Mat &mask) const
{
    if (mask.empty() || mask.size() != m_originImage.size())
        return cv::Mat();
    cv::Mat result = m_originImage.clone();
    result.setTo(toScalar(m_previewColor), mask);
    return result;
}

cv::Mat AutomaticCounter::countContours(const cv::Mat &image, const cv::Mat &mask, const FilterInfo &areaFilter,
                                        const FilterInfo &perimeterFilter, const QColor &outlineColor,
                                        const QColor &labelColor)
{
    cv::Mat result = image.clone();
    // Without a mask or without contours the picture goes back unmarked. As it is not empty, the
    // recount shows it and reports no failure.
    if (mask.empty())
        return result;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(mask, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (contours.empty()) {
        qDebug() << "Error: No contours found.";
        return result;
    }

    m_contourInfos.clear();
    std::vector<std::vector<cv::Point>> kept;
    for (const std::vector<cv::Point> &contour : contours) {
        const auto area = static_cast<float>(cv::contourArea(contour));
        const auto perimeter = static_cast<float>(cv::arcLength(contour, true));
        // Area is that of the polygon through the border pixels' centres: a 3 x 3 block has area 4
        // and perimeter 8, while a single pixel or a line one pixel wide has area 0 and is dropped
        // here.
        if (!(area > 0.f && perimeter > 0.f))
            continue;
        if (!passesFilter(areaFilter, area) || !passesFilter(perimeterFilter, perimeter))
            continue;
        kept.push_back(contour);
        ContourInfo info;
        // Numbered after filtering, so there are no gaps: if the second of three objects is
        // dropped, the third becomes number 2.
        info.index = static_cast<int>(kept.size());
        info.area = area;
        info.perimeter = perimeter;
        const cv::Moments m = cv::moments(contour);
        // Guards the division; without it a zero moment would give a centre that cannot be drawn
        // at.
        if (m.m00 != 0.0)
            info.center = cv::Point2f(static_cast<float>(m.m10 / m.m00), static_cast<float>(m.m01 / m.m00));
        m_contourInfos.push_back(std::move(info));
    }

    // A drawing error costs only the marks: the measured list is complete by now, and the numbers
    // are still drawn below.
    try {
        cv::Mat fill = cv::Mat::zeros(mask.size(), CV_8UC1);
        cv::drawContours(fill, kept, -1, cv::Scalar(255), cv::FILLED, cv::LINE_8);
        // Holes of an object are outside the input mask and stay unpainted.
        cv::bitwise_and(fill, mask, fill);
        result.setTo(toScalar(outlineColor), fill);
        cv::drawContours(result, kept, -1, toScalar(labelColor), 0, cv::LINE_8);
    } catch (const std::exception &e) { // cv::Exception among them
        qDebug().noquote() << "Count draw contour failed " << QString::fromStdString(e.what());
    }

    drawNumbers(result, labelColor);
    return result;
}

// putText takes the lower left corner of the text, so the number moves left by half its width and
// down by half its height. A text of 10 x 12 centred on (100, 50) starts at (95, 56).
void AutomaticCounter::drawNumbers(cv::Mat &image, const QColor &color) const
{
    for (const ContourInfo &info : m_contourInfos) {
        const std::string text = std::to_string(info.index);
        int baseline = 0;
        const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, 0.5, 1, &baseline);
        const int x = static_cast<int>(info.center.x - static_cast<float>(size.width / 2));
        const int y = static_cast<int>(info.center.y + static_cast<float>(size.height / 2));
        cv::putText(image, text, cv::Point(x, y), cv::FONT_HERSHEY_SIMPLEX, 0.5, toScalar(color), 1,
                    cv::LINE_8);
    }
}

void AutomaticCounter::updateHistogram()
{
    if (m_originImage.empty() || (m_method != GrayHistogram && m_method != RgbHistogram && m_method != HsvHistogram))
        return;
    std::vector<HistogramChannelInfo> infos;
    if (m_method == GrayHistogram) {
        cv::Mat grey;
        cv::cvtColor(m_originImage, grey, cv::COLOR_BGR2GRAY);
        infos.push_back({0, histogramPoints(grey)});
    } else {
        cv::Mat source;
        if (m_method == HsvHistogram)
            cv::cvtColor(m_originImage, source, cv::COLOR_BGR2HSV);
        else
            source = m_originImage;
        std::vector<cv::Mat> planes;
        cv::split(source, planes);
        for (int channel = 0; channel < 3; ++channel) {
            // The same channel order as in channelRangeMask, red being channel 0, so a range
            // chosen on a curve applies to the plane it was drawn from.
            const int plane = m_method == HsvHistogram ? channel : 2 - channel;
            infos.push_back({channel, histogramPoints(planes[plane])});
        }
    }
    emit sendHistogramInfo(infos);
}
