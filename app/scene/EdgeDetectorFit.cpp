// EdgeDetector: straight-line fitting of finished line shapes (each line
// moved onto the strongest straight edge in a narrow box around it, pairs
// made parallel or perpendicular) and the line search in a dragged region.
#include "scene/EdgeDetector.h"
#include "foundation/VisionExtras.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Rounds half away from zero.
int roundAway(double v)
{
    return int(std::lround(v));
}

} // namespace

void EdgeDetector::segmentBox(const QPointF &p1, const QPointF &p2, QPointF corners[4], double margin)
{
    if (p1 == p2)
        return;
    const QPointF m = (p1 + p2) / 2.0;
    const QPointF h = p2 - m;
    const double len = std::hypot(h.x(), h.y());
    const QPointF e = m + h * ((margin + len) / len);
    const QPointF v = (e - p2) * std::sqrt(2.0);
    const double c45 = std::cos(M_PI / 4.0), s45 = std::sin(M_PI / 4.0);
    const QPointF turned(c45 * v.x() - s45 * v.y(), c45 * v.y() + s45 * v.x());
    corners[0] = p2 + turned;
    corners[1] = 2.0 * e - corners[0];
    corners[2] = 2.0 * m - corners[0];
    corners[3] = 2.0 * m - corners[1];
}

int EdgeDetector::fitLineByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const int w = int(m_params.m_border);
    const QPointF p1 = points[0], p2 = points[1];
    QPointF box[4] = {p1, QPointF(p2.x(), p1.y()), p2, QPointF(p1.x(), p2.y())};
    segmentBox(p1, p2, box, w);
    std::vector<cv::Point> corners;
    for (const QPointF &q : box)
        corners.emplace_back(roundAway(q.x()), roundAway(q.y()));
    const cv::Rect r = cv::boundingRect(corners);
    int x = r.x, y = r.y, rw = r.width, rh = r.height;
    clampRegion(x, y, rw, rh, image.cols, image.rows);
    if (rw * rh < 2)
        return -1;
    const QPointF origin(x, y);
    QPointF q1 = p1 - origin, q2 = p2 - origin;
    // No edge along the line: it keeps its ends, and the user is told.
    if (!findLineContours(image(cv::Rect(x, y, rw, rh)), q1, q2, w))
        m_nothingFound = true;
    points[0] = q1 + origin;
    points[1] = q2 + origin;
    return 0;
}

int EdgeDetector::fitHLineByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const int w = int(m_params.m_border);
    const QPointF p1 = points[0], p2 = points[1];
    int x = int(std::min(p1.x(), p2.x())) - w;
    int y = int(p1.y()) - w;
    int rw = int(std::max(p1.x(), p2.x())) + w - x;
    int rh = int(p1.y()) + w - y;
    clampRegion(x, y, rw, rh, image.cols, image.rows);
    if (rw * rh < 2)
        return -1;
    const QPointF origin(x, y);
    QPointF q1 = p1 - origin, q2 = p2 - origin;
    // No edge along the line: it keeps its ends, and the user is told.
    if (!findLineContours(image(cv::Rect(x, y, rw, rh)), q1, q2, w))
        m_nothingFound = true;
    const double meanY = y + int((q1.y() + q2.y()) / 2.0);
    points[0] = QPointF(x + q1.x(), meanY);
    points[1] = QPointF(x + q2.x(), meanY);
    return 0;
}

int EdgeDetector::fitFourAngByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 4)
        return -1;
    // Each arm is fitted alone; an arm whose fit fails keeps its points.
    QVector<QPointF> first{points[0], points[1]};
    QVector<QPointF> second{points[2], points[3]};
    fitLineByPoints(image, first);
    fitLineByPoints(image, second);
    points = {first[0], first[1], second[0], second[1]};
    return 0;
}

namespace {

// Fits both lines, then lays the second through its midpoint either parallel
// or perpendicular to the first.
int fitLinePair(EdgeDetector &detector, const cv::Mat &image, QVector<QPointF> &points, bool perpendicular)
{
    if (points.size() != 4)
        return -1;
    QVector<QPointF> first{points[0], points[1]};
    QVector<QPointF> second{points[2], points[3]};
    detector.fitLineByPoints(image, first);
    detector.fitLineByPoints(image, second);
    const QPointF d = first[1] - first[0];
    const QPointF m = (second[0] + second[1]) / 2.0;
    // Normal (a, b) of the wanted line: perpendicular to d for a parallel
    // line, along d for a perpendicular one.
    const double a = perpendicular ? d.x() : d.y();
    const double b = perpendicular ? d.y() : -d.x();
    if (a == 0.0 && b == 0.0) {
        points = {first[0], first[1], second[0], second[1]};
        return 0;
    }
    const EdgeDetector::LineEquation line{a, b, -(a * m.x() + b * m.y())};
    points = {first[0], first[1], EdgeDetector::footOnLine(line, second[0]), EdgeDetector::footOnLine(line, second[1])};
    return 0;
}

} // namespace

int EdgeDetector::fitFourPointParLineByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    return fitLinePair(*this, image, points, false);
}

int EdgeDetector::fitFourPointVerLineByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    return fitLinePair(*this, image, points, true);
}

int EdgeDetector::findLineInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points, int &count,
                                   int maxCount)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    VisionExtras *vision = visionExtras();
    if (!vision)
        return -1;
    // The installed OpenCV gives the same edges for the unnamed operator
    // value 101 as for Prewitt, which is passed instead.
    EdgeDrawingSettings settings;
    settings.gradientOperator = kEdgeDrawingPrewitt;
    settings.gradientThreshold = 10;
    settings.anchorThreshold = 10;
    settings.minPathLength = 5;
    settings.minLineLength = 5;
    std::vector<cv::Vec4f> found;
    vision->edgeDrawingLines(grey, settings, found);
    if (found.empty())
        return -1;
    qDebug() << "find " << found.size() << " lines.\n";

    std::vector<EdgeLine> records;
    records.reserve(found.size());
    for (const cv::Vec4f &l : found)
        records.push_back(makeLineRecord(QPointF(l[0], l[1]), QPointF(l[2], l[3])));
    std::stable_sort(records.begin(), records.end(),
                     [](const EdgeLine &x, const EdgeLine &y) { return x.length > y.length; });

    points.clear();
    count = 0;
    const QPointF offset(origin);
    const int considered = std::min(maxCount, int(records.size()));
    for (int i = 0; i < considered && count < maxCount; ++i) {
        if (records[std::size_t(i)].length < 15.0)
            continue;
        points.append(records[std::size_t(i)].p1 + offset);
        points.append(records[std::size_t(i)].p2 + offset);
        ++count;
    }
    return points.size() >= 2 ? 0 : -1;
}
