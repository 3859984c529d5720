// EdgeDetector: ellipse and circle fitting by edge drawing — the ellipse
// search of a region, matching a clicked ellipse to a found one, the point
// on an ellipse and the five-point ellipse refit.
#include "scene/EdgeDetector.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_drawing.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The ellipses and circles of a BGR region, logged by number.
std::vector<cv::RotatedRect> regionEllipses(const cv::Mat &region)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::RotatedRect> found;
    EdgeDetector::findEllipse(grey, found);
    qDebug().noquote() << QString::asprintf("find %lu ellipse.", static_cast<unsigned long>(found.size()));
    return found;
}

} // namespace

void EdgeDetector::circleThroughPoints(const QPointF &p1, const QPointF &p2, const QPointF &p3, double &cx,
                                       double &cy, double &r)
{
    // Integer points, rounded half to even.
    const double x1 = std::nearbyint(p1.x()), y1 = std::nearbyint(p1.y());
    const double x2 = std::nearbyint(p2.x()), y2 = std::nearbyint(p2.y());
    const double x3 = std::nearbyint(p3.x()), y3 = std::nearbyint(p3.y());
    const double d12 = ((y1 * y1 - y2 * y2) + (x1 * x1 - x2 * x2)) / 2.0;
    const double d13 = ((y1 * y1 - y3 * y3) + (x1 * x1 - x3 * x3)) / 2.0;
    const double d = (x1 - x3) * (y1 - y2) - (y1 - y3) * (x1 - x2);
    if (std::fabs(d) < 1e-6) {
        cx = cy = r = 0.0;
        return;
    }
    cx = -(d12 * (y1 - y3) - d13 * (y1 - y2)) / d;
    cy = -(d13 * (x1 - x2) - d12 * (x1 - x3)) / d;
    r = std::hypot(x1 - cx, y1 - cy);
}

void EdgeDetector::findEllipse(const cv::Mat &grey, std::vector<cv::RotatedRect> &ellipses)
{
    ellipses.clear();
    try {
        cv::Ptr<cv::ximgproc::EdgeDrawing> ed = cv::ximgproc::createEdgeDrawing();
        ed->detectEdges(grey);
        std::vector<cv::Vec6d> found;
        ed->detectEllipses(found);
        for (const cv::Vec6d &e : found) {
            const cv::Point2f centre{float(e[0]), float(e[1])};
            if (e[4] != 0.0)
                ellipses.emplace_back(centre, cv::Size2f(float(2.0 * e[3]), float(2.0 * e[4])), float(e[5]));
            else
                ellipses.emplace_back(centre, cv::Size2f(float(2.0 * e[2]), float(2.0 * e[2])), 0.0f);
        }
    } catch (const cv::Exception &ex) {
        qDebug() << "findEllipse error:" << ex.what();
        ellipses.clear();
    }
}

bool EdgeDetector::matchEllipse(const cv::Mat &region, cv::RotatedRect &ellipse, int range)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::RotatedRect> found;
    findEllipse(grey, found);
    qDebug().noquote() << QString::asprintf("find %d ellipse.", int(found.size()));
    const double limit = range * 2.8284;
    const double clickedLong = std::max(ellipse.size.width, ellipse.size.height);
    const double clickedShort = std::min(ellipse.size.width, ellipse.size.height);
    double best = 0.0;
    int winner = -1;
    for (int i = 0; i < int(found.size()); ++i) {
        const cv::RotatedRect &c = found[std::size_t(i)];
        const double d1 = std::hypot(double(c.center.x) - ellipse.center.x, double(c.center.y) - ellipse.center.y);
        // Axes compared longer with longer: OpenCV's ellipse fit and edge
        // drawing may describe one ellipse as w × h at θ or h × w at θ + 90°.
        const double d2 = std::hypot(std::max(c.size.width, c.size.height) - clickedLong,
                                     std::min(c.size.width, c.size.height) - clickedShort);
        if (d1 > limit || d2 > limit)
            continue;
        if (winner < 0 || d1 + d2 < best) {
            best = d1 + d2;
            winner = i;
        }
    }
    // Found ellipses of which none is near the clicked one are no match: the
    // clicked ellipse must not be reported as found.
    if (winner < 0)
        return false;
    ellipse = found[std::size_t(winner)];
    return true;
}

QPointF EdgeDetector::projectOntoEllipse(const QPointF &p, const cv::RotatedRect &ellipse)
{
    const double theta = double(ellipse.angle) * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double dx = p.x() - ellipse.center.x, dy = p.y() - ellipse.center.y;
    // In the ellipse's own frame (x along the width axis).
    double x = dx * c + dy * s;
    double y = -dx * s + dy * c;
    const double a = ellipse.size.width / 2.0, b = ellipse.size.height / 2.0;
    if (x == 0.0 && y == 0.0) {
        x = 1.0; // the centre: every direction is as near; take the width axis
    }
    // The ray t·(x, y), t > 0, meets the ellipse at t = 1/√(x²/a² + y²/b²);
    // written without dividing by x, so points on the height axis are fine.
    const double q = (x * x) / (a * a) + (y * y) / (b * b);
    if (!(q > 0.0) || !std::isfinite(q))
        return p;
    const double t = 1.0 / std::sqrt(q);
    const double ex = t * x, ey = t * y;
    return QPointF(ellipse.center.x + ex * c - ey * s, ellipse.center.y + ex * s + ey * c);
}

int EdgeDetector::fitFivePointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 5)
        return -1;
    const int w = int(m_params.m_bandWidth);
    std::vector<cv::Point> pts;
    for (const QPointF &p : points)
        pts.emplace_back(int(p.x()), int(p.y()));
    cv::RotatedRect e = cv::fitEllipseDirect(pts);
    if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !(e.size.width > 0.0f)
        || !(e.size.height > 0.0f) || !std::isfinite(e.size.width) || !std::isfinite(e.size.height))
        return -1; // five points no ellipse passes through (collinear, repeated)
    const cv::Rect box = cv::RotatedRect(e.center, cv::Size2f(e.size.width + 2.0f * w, e.size.height + 2.0f * w),
                                         e.angle)
                             .boundingRect();
    int x = box.x, y = box.y, width = box.width, height = box.height;
    clampRegion(x, y, width, height, image.cols, image.rows);
    if (width * height < 5)
        return -1;
    const cv::Mat region = image(cv::Rect(x, y, width, height));
    e.center -= cv::Point2f(float(x), float(y));
    if (!matchEllipse(region, e, w)) {
        qWarning() << "detect ellipse fail, use the default value.";
        return -1;
    }
    const QPointF origin(x, y);
    for (int i = 0; i < 5; ++i)
        points[i] = projectOntoEllipse(QPointF(pts[std::size_t(i)].x, pts[std::size_t(i)].y) - origin, e) + origin;
    return 0;
}

int EdgeDetector::findEllipseInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                      int &count, int maxCount)
{
    std::vector<cv::RotatedRect> found = regionEllipses(region);
    std::stable_sort(found.begin(), found.end(), [](const cv::RotatedRect &l, const cv::RotatedRect &r) {
        return double(l.size.width) * l.size.height > double(r.size.width) * r.size.height;
    });
    points.clear();
    count = 0;
    static const double kAngles[5] = {0.0, 65.0, 130.0, 195.0, 260.0};
    for (std::size_t i = 0; i < found.size() && count < maxCount; ++i) {
        const cv::RotatedRect &e = found[i];
        const double theta = double(e.angle) * M_PI / 180.0;
        const double a = e.size.width / 2.0, b = e.size.height / 2.0;
        for (double deg : kAngles) {
            const double t = deg * M_PI / 180.0;
            points.append(QPointF(a * std::cos(t) * std::cos(theta) - b * std::sin(t) * std::sin(theta) + e.center.x
                                      + origin.x(),
                                  a * std::cos(t) * std::sin(theta) + b * std::sin(t) * std::cos(theta) + e.center.y
                                      + origin.y()));
        }
        ++count;
    }
    return points.size() >= 5 ? 0 : -1;
}

int EdgeDetector::findDiameterCirInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                          int &count, int maxCount)
{
    std::vector<cv::RotatedRect> found = regionEllipses(region);
    std::vector<cv::RotatedRect> circles;
    for (const cv::RotatedRect &e : found) {
        const double larger = std::max(e.size.width, e.size.height);
        if (larger >= 100000.0 * std::fabs(double(e.size.width) - e.size.height))
            circles.push_back(e);
    }
    std::stable_sort(circles.begin(), circles.end(),
                     [](const cv::RotatedRect &l, const cv::RotatedRect &r) { return l.size.width > r.size.width; });
    points.clear();
    count = 0;
    for (std::size_t i = 0; i < circles.size() && count < maxCount; ++i) {
        const cv::RotatedRect &e = circles[i];
        const QPointF c(e.center.x + origin.x(), e.center.y + origin.y());
        points.append(c - QPointF(e.size.width / 2.0, 0.0));
        points.append(c + QPointF(e.size.width / 2.0, 0.0));
        ++count;
    }
    return points.size() >= 2 ? 0 : -1;
}
