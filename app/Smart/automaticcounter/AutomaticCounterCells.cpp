// AutomaticCounter: the high-quality count through the cell segmentation
// library: model loading, diameter estimate, the run, label measurements,
// the result cache and its drawing.
#include "Smart/automaticcounter/AutomaticCounter.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

// Turns one picture into numbered cells. detectCells settles on a diameter, given or estimated,
// runs the model through preprocessImage, measures the returned label image and stores it all in
// m_countMaskInfo. renderCells draws from that cache onto a copy of the picture, so new colours
// need no second model run. Labels count from 1, and entry i of every list belongs to label i + 1;
// complete() guards this pairing before the lists are indexed. loadModel has to succeed first,
// because reCalcResultImg refuses the cell run otherwise.
constexpr int kDefaultDiameter = 30;
// Upper limit in pixels for a blob that takes part in the diameter estimate; larger ones, such as
// a bright background, say nothing about cell size.
constexpr int kLargestBlobArea = 50000;
constexpr int kModelIntInput = 200;
constexpr float kModelFloatInput = 0.f;
constexpr float kScoreThreshold = 0.4f;
constexpr int kMinSize = 15;

// OpenCV colours here are blue first: pure red, (255, 0, 0) in QColor, becomes (0, 0, 255, 0).
cv::Scalar toScalar(const QColor &color)
{
    return cv::Scalar(color.blue(), color.green(), color.red(), 0);
}

// The integer division cuts to whole microseconds before the conversion: 1234567 ns becomes 1234
// and then 0.001234 s.
double seconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed() / 1000) / 1000000.0;
}

} // namespace

// The centre list is the one that can fall short, because labels without pixels get no centre.
// With labels 1 and 3 in use, count is 3 but there are two centres, so the cache is not complete.
// A count of 0 is not complete either, so a run that finds no cell ends as a failed count.
bool AutomaticCounter::CountMaskInfo::complete() const
{
    const auto n = static_cast<size_t>(count);
    return !m_cachedMarkers.empty() && count > 0 && contours.size() == n && perimeters.size() == n
           && areas.size() == n && centers.size() == n;
}

void AutomaticCounter::clearCellCache()
{
    // Replacing the whole struct also resets count to 0, so complete() is false until the next
    // successful run.
    m_countMaskInfo = CountMaskInfo();
}

bool AutomaticCounter::loadModel()
{
    qDebug() << "loadModel started";
    QElapsedTimer timer;
    timer.start();
    const QString path =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/model/dravik_cell.onnx")).absolutePath();
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1
    // thread, and 16 into 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    m_modelLoaded = m_loader.load(path, threads, QStringLiteral("cpu"));
    if (!m_modelLoaded)
        qDebug().noquote() << "loadModel error or stopped:" << m_loader.lastError();
    qDebug() << "Load models use sec = " << seconds(timer);
    return m_modelLoaded;
}

// Smallest blob that counts in the diameter estimate, growing with the picture. The product is
// formed in double so that large sizes cannot overflow int. The limits are exclusive: 3000 x 2000
// is exactly 6000000 pixels and gives 50, 4000 x 2000 gives 100.
int AutomaticCounter::smallestBlobArea(const cv::Mat &image)
{
    const double pixels = static_cast<double>(image.rows) * image.cols;
    if (pixels > 8000000.0)
        return 200;
    if (pixels > 6000000.0)
        return 100;
    return 50;
}

// An oversized value falls back to the default, not to the upper limit: 3 gives 5, 80 stays 80,
// and 81 gives 30.
int AutomaticCounter::acceptedDiameter(int diameter)
{
    if (diameter < 5)
        return 5;
    if (diameter > 80)
        return kDefaultDiameter;
    return diameter;
}

// Median diameter of the blobs found by an Otsu threshold. RETR_LIST also returns the borders of
// holes, so dark cells on a bright ground are measured as well as bright cells on a dark one.
int AutomaticCounter::estimateCellDiameter(const cv::Mat &grey, int minArea, int maxArea)
{
    cv::Mat binary;
    cv::threshold(grey, binary, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
    std::vector<float> diameters;
    for (const auto &contour : contours) {
        // The diameter is that of a circle with the same area: 707 pixels give 2 * sqrt(707 / pi),
        // about 30.
        const double area = cv::contourArea(contour);
        if (area >= minArea && area <= maxArea)
            diameters.push_back(static_cast<float>(2.0 * std::sqrt(area / CV_PI)));
    }
    if (diameters.empty()) {
        std::fputs("Warning: No valid cells detected, returning default diameter=30.\n", stderr);
        return kDefaultDiameter;
    }
    // The median needs sorted values and is little moved by a few merged or broken blobs. For 10,
    // 12, 20 and 40 it is (20 + 12) / 2 = 16; the cast below drops any fraction.
    std::sort(diameters.begin(), diameters.end());
    const size_t n = diameters.size();
    const float median = n % 2 ? diameters[n / 2] : (diameters[n / 2] + diameters[n / 2 - 1]) * 0.5f;
    return static_cast<int>(median);
}

// This is the highest label, not the number of distinct ones: labels 1, 2 and 5 give 5.
int AutomaticCounter::labelCount(const cv::Mat &labels)
{
    if (labels.empty())
        return 0;
    double maxValue = 0;
    cv::minMaxLoc(labels, nullptr, &maxValue);
    return static_cast<int>(maxValue);
}

// Returns the pixel count per label and fills one contour for each. If a label lies in several
// pieces, the area sums them all, while the contour is that of the first piece found. A negative
// count gives empty lists.
std::vector<int> AutomaticCounter::labelContours(const cv::Mat &labels, int count,
                                                 std::vector<std::vector<cv::Point>> &contours)
{
    contours.assign(static_cast<size_t>(std::max(count, 0)), {});
    std::vector<int> areas(static_cast<size_t>(std::max(count, 0)), 0);
    for (int label = 1; label <= count; ++label) {
        const cv::Mat binary = labels == label;
        areas[label - 1] = cv::countNonZero(binary);
        std::vector<std::vector<cv::Point>> found;
        cv::findContours(binary, found, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
        if (!found.empty())
            contours[label - 1] = found.front();
    }
    return areas;
}

std::vector<double> AutomaticCounter::labelPerimeters(const cv::Mat &labels, int count)
{
    std::vector<double> perimeters(static_cast<size_t>(std::max(count, 0)), 0.0);
    for (int label = 1; label <= count; ++label) {
        std::vector<std::vector<cv::Point>> found;
        cv::findContours(labels == label, found, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
        // A label can have several borders, from separate pieces or from holes; the longest one
        // stands for it.
        for (const auto &c : found)
            perimeters[label - 1] = std::max(perimeters[label - 1], cv::arcLength(c, true));
    }
    return perimeters;
}

// The result is packed: with labels 1 and 3 present it holds two centres, and the second belongs
// to label 3. It can be indexed by label - 1 only when no label is missing.
std::vector<cv::Point2f> AutomaticCounter::labelCentroids(const cv::Mat &labels)
{
    cv::Mat ints;
    if (labels.empty())
        return {};
    // A fixed 32-bit type lets the scan below read rows as int, whatever depth the labels came in.
    labels.convertTo(ints, CV_32S);
    const int largest = labelCount(ints);
    if (largest < 1)
        return {};
    // One slot more than the highest label, so a label is its own index; slot 0 stays unused.
    std::vector<double> sumX(largest + 1, 0.0), sumY(largest + 1, 0.0), n(largest + 1, 0.0);
    for (int y = 0; y < ints.rows; ++y) {
        const int *row = ints.ptr<int>(y);
        for (int x = 0; x < ints.cols; ++x) {
            const int label = row[x];
            if (label >= 1 && label <= largest) {
                sumX[label] += x;
                sumY[label] += y;
                n[label] += 1;
            }
        }
    }
    std::vector<cv::Point2f> centers;
    for (int label = 1; label <= largest; ++label)
        if (n[label] > 0)
            centers.emplace_back(static_cast<float>(sumX[label] / n[label]), static_cast<float>(sumY[label] / n[label]));
    return centers;
}

// Needs one pass over the picture and then work inside small boxes, where labelContours compares
// the whole picture once per label. That matters with many cells.
AutomaticCounter::LabelMeasures AutomaticCounter::measureLabels(const cv::Mat &labels, int count)
{
    LabelMeasures m;
    const auto n = static_cast<size_t>(std::max(count, 0));
    m.contours.assign(n, {});
    m.areas.assign(n, 0);
    m.perimeters.assign(n, 0.0);
    if (labels.empty() || count < 1)
        return m;
    cv::Mat ints;
    labels.convertTo(ints, CV_32S);

    // One scan for every label's box, pixel count and coordinate sums.
    std::vector<int> minX(n, ints.cols), minY(n, ints.rows), maxX(n, -1), maxY(n, -1);
    std::vector<double> sumX(n, 0.0), sumY(n, 0.0);
    for (int y = 0; y < ints.rows; ++y) {
        const int *row = ints.ptr<int>(y);
        for (int x = 0; x < ints.cols; ++x) {
            const int label = row[x];
            // Skips the background and keeps the index below within the lists.
            if (label < 1 || label > count)
                continue;
            const size_t i = static_cast<size_t>(label - 1);
            // The boxes start inverted, minimum at the image size and maximum at -1, so the first
            // pixel of a label sets all four edges.
            minX[i] = std::min(minX[i], x);
            maxX[i] = std::max(maxX[i], x);
            minY[i] = std::min(minY[i], y);
            maxY[i] = std::max(maxY[i], y);
            sumX[i] += x;
            sumY[i] += y;
            ++m.areas[i];
        }
    }

    // Clips the widened boxes at the picture border. The far corner of a Rect is exclusive, so a
    // label in columns 10 to 14 gets columns 9 to 15; one that touches column 0 starts at 0.
    const cv::Rect whole(0, 0, ints.cols, ints.rows);
    for (size_t i = 0; i < n; ++i) {
        // A label without pixels keeps its empty contour and zero perimeter but adds no centre,
        // which leaves centers shorter than the other lists.
        if (m.areas[i] == 0)
            continue;
        m.centers.emplace_back(static_cast<float>(sumX[i] / m.areas[i]), static_cast<float>(sumY[i] / m.areas[i]));
        // A one-pixel margin of background keeps the tracing identical to a
        // scan of the whole image.
        const cv::Rect box =
            cv::Rect(cv::Point(minX[i] - 1, minY[i] - 1), cv::Point(maxX[i] + 2, maxY[i] + 2)) & whole;
        // Neighbouring cells that reach into the box become background here, so touching cells are
        // traced apart.
        const cv::Mat binary = ints(box) == static_cast<int>(i + 1);
        std::vector<std::vector<cv::Point>> found;
        // The offset moves the points from box coordinates back to picture coordinates.
        cv::findContours(binary, found, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE, box.tl());
        if (!found.empty())
            m.contours[i] = found.front();
        found.clear();
        cv::findContours(binary, found, cv::RETR_LIST, cv::CHAIN_APPROX_NONE, box.tl());
        for (const auto &c : found)
            m.perimeters[i] = std::max(m.perimeters[i], cv::arcLength(c, true));
    }
    return m;
}

// Runs the model as well as preparing its input, and returns labels in the size of the given
// picture, or an empty matrix on failure.
cv::Mat AutomaticCounter::preprocessImage(Cyto3Loader &loader, const cv::Mat &image, int diameter, int modelIntInput,
                                          const std::vector<double> &channels, float modelFloatInput,
                                          float scoreThreshold, int minSize)
{
    qDebug() << "preprocessImage started";
    cv::Mat rgb;
    cv::cvtColor(image, rgb, cv::COLOR_BGR2RGB);
    const cv::Size original = image.size();
    const cv::Size input = loader.inputSize();
    if (input.width < 1 || input.height < 1) {
        qWarning().noquote() << "Invalid Cyto3 input size:" << loader.lastError();
        return cv::Mat();
    }
    cv::Mat resized;
    // The picture is stretched to the model's input without keeping its proportions; the second
    // resize below undoes this for the labels.
    cv::resize(rgb, resized, input, 0, 0, cv::INTER_LINEAR);
    QElapsedTimer timer;
    timer.start();
    cv::Mat labels;
    loader.preprocess(resized, labels, channels, diameter, modelFloatInput, modelIntInput, scoreThreshold, minSize);
    qDebug() << "Run models use sec = " << seconds(timer);
    if (labels.empty()) {
        qWarning().noquote() << "preprocessImage error or cancelled:" << loader.lastError();
        return cv::Mat();
    }
    cv::Mat result;
    // Labels are names, not amounts: blending 2 and 8 at an edge would give 5, another cell.
    // Nearest neighbour only repeats existing values.
    cv::resize(labels, result, original, 0, 0, cv::INTER_NEAREST);
    return result;
}

cv::Mat AutomaticCounter::detectCells(const cv::Mat &image)
{
    // Cleared first, so that a run that fails early leaves no older cells to be redrawn.
    clearCellCache();
    const cv::Mat copy = image.clone();
    cv::Mat grey;
    cv::cvtColor(copy, grey, cv::COLOR_BGR2GRAY);
    const CountBaseInfo base = countBaseInfo();
    // A given diameter loses its fraction, 12.9 becoming 12, and passes the same limits as an
    // estimate.
    const int estimated = base.specifyDiameter ? static_cast<int>(base.diameter)
                                               : estimateCellDiameter(grey, smallestBlobArea(copy), kLargestBlobArea);
    qDebug() << "Estimated cell diameter: " << estimated;
    const int diameter = acceptedDiameter(estimated);
    qDebug() << "Input cell diameter: " << diameter;

    const cv::Mat labels =
        preprocessImage(m_loader, copy, diameter, kModelIntInput, {0.0, 0.0}, kModelFloatInput, kScoreThreshold, kMinSize);
    if (labels.empty()) {
        qWarning() << "doesn't detect cell!";
        return cv::Mat();
    }
    const int count = labelCount(labels);
    LabelMeasures measures = measureLabels(labels, count);
    m_countMaskInfo.count = count;
    m_countMaskInfo.contours = std::move(measures.contours);
    m_countMaskInfo.areas = std::move(measures.areas);
    m_countMaskInfo.perimeters = std::move(measures.perimeters);
    m_countMaskInfo.centers = std::move(measures.centers);
    m_countMaskInfo.m_cachedMarkers = labels.clone();
    // A label value without pixels leaves the lists short: a failed count,
    // and nothing a later redraw could index past.
    const cv::Mat result = renderCells();
    if (result.empty())
        clearCellCache();
    return result;
}

// Besides the mask this rebuilds m_contourInfos, which drawCellOverlay, drawNumbers and
// onGetContourInfos read. The lists are indexed up to count without a check, so the caller must
// have tested complete().
cv::Mat AutomaticCounter::buildValidMask()
{
    cv::Mat mask = cv::Mat::zeros(m_countMaskInfo.m_cachedMarkers.size(), CV_8UC1);
    m_contourInfos.clear();
    if (m_countMaskInfo.count < 1)
        return mask;
    cv::Mat ints;
    m_countMaskInfo.m_cachedMarkers.convertTo(ints, CV_32S);
    for (int i = 0; i < m_countMaskInfo.count; ++i) {
        ContourInfo info;
        info.index = i + 1;
        info.area = static_cast<float>(m_countMaskInfo.areas[i]);
        info.perimeter = static_cast<float>(m_countMaskInfo.perimeters[i]);
        info.center = m_countMaskInfo.centers[i];
        info.contour = m_countMaskInfo.contours[i];
        m_contourInfos.push_back(std::move(info));
    }
    // Every labelled pixel (labels 1 .. count).
    cv::inRange(ints, cv::Scalar(1), cv::Scalar(m_countMaskInfo.count), mask);
    return mask;
}

// Draws what m_contourInfos holds, so buildValidMask has to run before it.
void AutomaticCounter::drawCellOverlay(cv::Mat &image) const
{
    std::vector<std::vector<cv::Point>> contours;
    contours.reserve(m_contourInfos.size());
    for (const ContourInfo &info : m_contourInfos)
        contours.push_back(info.contour);
    cv::drawContours(image, contours, -1, toScalar(m_labelColor), 2, cv::LINE_AA);
    drawNumbers(image, m_labelColor);
}

cv::Mat AutomaticCounter::renderCells()
{
    // The size check keeps a label image from being used as a mask on a picture it does not fit.
    if (!m_countMaskInfo.complete() || m_originImage.empty()
        || m_countMaskInfo.m_cachedMarkers.size() != m_originImage.size())
        return cv::Mat();
    cv::Mat result = m_originImage.clone();
    const cv::Mat mask = buildValidMask();
    // The fill goes first; contours and numbers drawn before it would be painted over.
    result.setTo(toScalar(m_outlineColor), mask);
    drawCellOverlay(result);
    return result;
}
