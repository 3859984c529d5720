// EdgeDetector: ellipse and circle fitting by edge drawing — the ellipse
// search of a region, matching a clicked ellipse to a found one, the point
// on an ellipse and the five-point ellipse refit.
#include "scene/EdgeDetector.h"
#include "foundation/VisionExtras.h"

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The ellipses and circles of a BGR region, logged by number.
std::vector<cv::RotatedRect> regionEllipses(const cv::Mat &region)
{
    // The region must hold BGR pixels: this conversion runs outside findEllipse's try block, so a
    // cv::Exception raised here reaches the caller.
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::RotatedRect> found;
    // An empty result has three possible causes that look alike from here: no ellipse in the
    // region, no vision helper, or an exception caught inside findEllipse.
    EdgeDetector::findEllipse(grey, found);
    qDebug().noquote() << QString::asprintf("find %lu ellipse.", static_cast<unsigned long>(found.size()));
    return found;
}

// The region's ellipses, largest area first.
std::vector<cv::RotatedRect> ellipsesByArea(const cv::Mat &region)
{
    std::vector<cv::RotatedRect> found = regionEllipses(region);
    // Width times height is the area of the enclosing rectangle. It is proportional to the
    // ellipse's own area, so the order is the same without π/4. The stable sort keeps equal areas
    // in detection order, which makes repeated searches give the same list.
    std::stable_sort(found.begin(), found.end(), [](const cv::RotatedRect &l, const cv::RotatedRect &r) {
        return double(l.size.width) * l.size.height > double(r.size.width) * r.size.height;
    });
    return found;
}

// The region's circles (axes equal to a hundred-thousandth of the shorter
// one), widest first.
std::vector<cv::RotatedRect> circlesByWidth(const cv::Mat &region)
{
    std::vector<cv::RotatedRect> circles;
    for (const cv::RotatedRect &e : regionEllipses(region)) {
        // Example: 40 × 40.001 differs by 0.001, which times 100000 is about 100, more than 40, so
        // it is no circle. Entries that findEllipse builds from a radius have equal axes, differ
        // by 0 and pass.
        const double shorter = std::min(std::fabs(e.size.width), std::fabs(e.size.height));
        if (shorter >= std::fabs(double(e.size.width) - e.size.height) * 100000.0)
            circles.push_back(e);
    }
    // The order matters because listShapes stops at maxCount: the widest circles are the ones that
    // survive the cut.
    std::stable_sort(circles.begin(), circles.end(),
                     [](const cv::RotatedRect &l, const cv::RotatedRect &r) { return l.size.width > r.size.width; });
    return circles;
}

// Writes the points `pointsOf` gives for each of the first maxCount shapes;
// count is the number of shapes used. 0 when at least `needed` points were
// written.
template <typename PointsOf>
int listShapes(const std::vector<cv::RotatedRect> &shapes, const QPoint &origin, QVector<QPointF> &points, int &count,
               int maxCount, int needed, PointsOf pointsOf)
{
    // Both outputs are reset first, so after a failure they describe this search and not an
    // earlier one.
    points.clear();
    count = 0;
    for (std::size_t i = 0; i < shapes.size() && count < maxCount; ++i) {
        // The shapes are in region coordinates. Adding the origin gives image coordinates, so the
        // callbacks passed in must not add it themselves.
        for (const QPointF &p : pointsOf(shapes[i]))
            points.append(p + QPointF(origin));
        ++count;
    }
    // In this file `needed` equals the number of points one shape yields, so 0 means that at least
    // one shape was used. No shapes, or a maxCount of 0, gives -1.
    return points.size() >= needed ? 0 : -1;
}

QPointF toQ(const cv::Point2f &p)
{
    return QPointF(p.x, p.y);
}

// Corners in cv::RotatedRect::points order.
std::array<QPointF, 4> cornersOf(const cv::RotatedRect &r)
{
    cv::Point2f c[4];
    // At angle 0 the order is bottom-left, top-left, top-right, bottom-right, with y pointing
    // down. Neighbouring indices share a side, and indices two apart are opposite corners; the
    // callers rely on both.
    r.points(c);
    return {toQ(c[0]), toQ(c[1]), toQ(c[2]), toQ(c[3])};
}

} // namespace

// Solves the two linear equations that say the centre is equally far from p1 and p2, and from p1
// and p3. Example: (0,0), (4,0), (0,4) give d12 = d13 = -8 and d = -16, hence the centre (2,2) and
// a radius of about 2.83.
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
    // The size of d is twice the area of the triangle. With whole-number coordinates it is 0 for
    // collinear or repeated points, where no circle exists; a radius of 0 then tells the caller
    // so, and the divisions below are avoided.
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
        // Without a vision helper the list stays empty, which callers see as nothing found and not
        // as an error.
        VisionExtras *vision = visionExtras();
        if (!vision)
            return;
        std::vector<cv::Vec6d> found;
        vision->edgeDrawingEllipses(grey, found);
        // The record holds the centre in 0 and 1, a circle's radius in 2, half axes in 3 and 4 and
        // the angle in 5. A non-zero e[4] selects the ellipse form. Sizes are doubled because
        // cv::RotatedRect stores full axes: a radius of 20 becomes 40 × 40, half axes 30 and 12
        // become 60 × 24.
        for (const cv::Vec6d &e : found) {
            const cv::Point2f centre{float(e[0]), float(e[1])};
            if (e[4] != 0.0)
                ellipses.emplace_back(centre, cv::Size2f(float(2.0 * e[3]), float(2.0 * e[4])), float(e[5]));
            else
                ellipses.emplace_back(centre, cv::Size2f(float(2.0 * e[2]), float(2.0 * e[2])), 0.0f);
        }
    } catch (const std::exception &ex) { // cv::Exception among them
        qDebug() << "findEllipse error:" << ex.what();
        // An exception may come after some entries were added; clearing them means callers get a
        // complete list or none.
        ellipses.clear();
    }
}

// Replaces `ellipse` by the found ellipse closest to it in centre and size. Both are in region
// coordinates, so callers subtract the region's corner first. When false is returned, `ellipse` is
// unchanged.
bool EdgeDetector::matchEllipse(const cv::Mat &region, cv::RotatedRect &ellipse, int range)
{
    cv::Mat grey;
    cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::RotatedRect> found;
    findEllipse(grey, found);
    qDebug().noquote() << QString::asprintf("find %d ellipse.", int(found.size()));
    // The limit applies separately to the centre distance and to the axis difference: a range of
    // 10 allows about 28.3 pixels for each. The angle is not compared.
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
        // The sum of both distances ranks the candidates. The strict comparison keeps the earlier
        // one on a tie, and the test for winner < 0 lets the first candidate in whatever its sum.
        if (winner < 0 || d1 + d2 < best) {
            best = d1 + d2;
            winner = i;
        }
    }
    // Found ellipses of which none is near the clicked one are no match: the
    // clicked ellipse must not be reported as found.
    if (winner < 0)
        return false;
    // The caller now has the found ellipse's angle and its own order of width and height, so
    // corner indices need not agree with those of the clicked ellipse.
    ellipse = found[std::size_t(winner)];
    return true;
}

// Moves p along the ray from the centre through p until it meets the ellipse. This is in general
// not the nearest point of the ellipse, but it keeps p's direction from the centre. Example: half
// axes 30 and 12 at angle 0 and an offset of (60,0) give q = 4, t = 0.5 and the offset (30,0).
QPointF EdgeDetector::projectOntoEllipse(const QPointF &p, const cv::RotatedRect &ellipse)
{
    const double theta = double(ellipse.angle) * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double dx = p.x() - ellipse.center.x, dy = p.y() - ellipse.center.y;
    // In the ellipse's own frame (x along the width axis).
    double x = dx * c + dy * s;
    double y = -dx * s + dy * c;
    // The size holds full axes, while the ellipse equation needs half axes.
    const double a = ellipse.size.width / 2.0, b = ellipse.size.height / 2.0;
    if (x == 0.0 && y == 0.0) {
        x = 1.0; // the centre: every direction is as near; take the width axis
    }
    // The ray t·(x, y), t > 0, meets the ellipse at t = 1/√(x²/a² + y²/b²);
    // written without dividing by x, so points on the height axis are fine.
    const double q = (x * x) / (a * a) + (y * y) / (b * b);
    // An axis of length 0 makes q infinite or NaN; the negated comparison catches NaN too. The
    // point is then returned as it came.
    if (!(q > 0.0) || !std::isfinite(q))
        return p;
    const double t = 1.0 / std::sqrt(q);
    const double ex = t * x, ey = t * y;
    // Turns the result back by theta, undoing the rotation into the ellipse's frame, and adds the
    // centre again.
    return QPointF(ellipse.center.x + ex * c - ey * s, ellipse.center.y + ex * s + ey * c);
}

int EdgeDetector::fitFivePointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    // cv::fitEllipseDirect needs at least five points, so the count is checked before it. Each -1
    // in this method comes before `points` is written, so the clicked points survive a failure.
    if (points.size() != 5)
        return -1;
    const int w = int(m_params.m_bandWidth);
    std::vector<cv::Point> pts;
    // The clicks are cut to whole pixels, 12.9 to 12. These cut points are also the ones projected
    // at the end, not the original clicks.
    for (const QPointF &p : points)
        pts.emplace_back(int(p.x()), int(p.y()));
    cv::RotatedRect e = cv::fitEllipseDirect(pts);
    if (!std::isfinite(e.center.x) || !std::isfinite(e.center.y) || !(e.size.width > 0.0f)
        || !(e.size.height > 0.0f) || !std::isfinite(e.size.width) || !std::isfinite(e.size.height))
        return -1; // five points no ellipse passes through (collinear, repeated)
    // Adding 2w to both axes widens the ellipse by w on all sides, so an edge lying up to that far
    // outside the clicked shape is within the searched box.
    const cv::Rect box = cv::RotatedRect(e.center, cv::Size2f(e.size.width + 2.0f * w, e.size.height + 2.0f * w),
                                         e.angle)
                             .boundingRect();
    int x = box.x, y = box.y, width = box.width, height = box.height;
    // Clamping must come before the image is cut, since OpenCV rejects a rectangle reaching
    // outside it. It may also move x and y, so the centre is shifted into region coordinates only
    // afterwards.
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
    // Point i is the projection of click i, so the order of the clicks is kept. The origin is
    // taken off for the projection and added again for the image.
    for (int i = 0; i < 5; ++i)
        points[i] = projectOntoEllipse(QPointF(pts[std::size_t(i)].x, pts[std::size_t(i)].y) - origin, e) + origin;
    return 0;
}

int EdgeDetector::findEllipseInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                      int &count, int maxCount)
{
    return listShapes(ellipsesByArea(region), origin, points, count, maxCount, 5, [](const cv::RotatedRect &e) {
        // Parameter angles, not directions seen from the centre. For half axes 30 and 12, angle 0
        // and centre (100,80), 0° gives (130,80) and 65° about (112.7,90.9). Five distinct points
        // are enough to fix an ellipse.
        static const double kAngles[5] = {0.0, 65.0, 130.0, 195.0, 260.0};
        const double theta = double(e.angle) * M_PI / 180.0;
        const double a = e.size.width / 2.0, b = e.size.height / 2.0;
        QVector<QPointF> out;
        for (double deg : kAngles) {
            const double t = deg * M_PI / 180.0;
            out.append(QPointF(a * std::cos(t) * std::cos(theta) - b * std::sin(t) * std::sin(theta) + e.center.x,
                               a * std::cos(t) * std::sin(theta) + b * std::sin(t) * std::cos(theta) + e.center.y));
        }
        return out;
    });
}

int EdgeDetector::findDiameterCirInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                          int &count, int maxCount)
{
    // Gives the left and right ends of the horizontal diameter: centre (50,40) and width 20 yield
    // (40,40) and (60,40).
    return listShapes(circlesByWidth(region), origin, points, count, maxCount, 2, [](const cv::RotatedRect &e) {
        const double r = e.size.width / 2.0;
        return QVector<QPointF>{toQ(e.center) - QPointF(r, 0.0), toQ(e.center) + QPointF(r, 0.0)};
    });
}

int EdgeDetector::detectCircleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                       int &count, int maxCount)
{
    // Left, right and lowest point of the circle. The third lies off the line through the other
    // two, so the three define the circle.
    return listShapes(circlesByWidth(region), origin, points, count, maxCount, 3, [](const cv::RotatedRect &e) {
        const float r = e.size.width / 2.0f;
        return QVector<QPointF>{toQ(e.center - cv::Point2f(r, 0.0f)), toQ(e.center + cv::Point2f(r, 0.0f)),
                                toQ(e.center + cv::Point2f(0.0f, r))};
    });
}

int EdgeDetector::detectRadiusCircleInRegion(const cv::Mat &region, const QPoint &origin, QVector<QPointF> &points,
                                             int &count, int maxCount)
{
    // The centre comes first, then the rim point to its right; their distance is the radius.
    return listShapes(circlesByWidth(region), origin, points, count, maxCount, 2, [](const cv::RotatedRect &e) {
        return QVector<QPointF>{toQ(e.center), toQ(e.center + cv::Point2f(e.size.width / 2.0f, 0.0f))};
    });
}

int EdgeDetector::detectThreePointEllipseInRegion(const cv::Mat &region, const QPoint &origin,
                                                  QVector<QPointF> &points, int &count, int maxCount)
{
    // Three successive corners of the enclosing rectangle: the first two span one side, the last
    // two the next. rectThrough reads its corners in the same layout.
    return listShapes(ellipsesByArea(region), origin, points, count, maxCount, 3, [](const cv::RotatedRect &e) {
        const std::array<QPointF, 4> c = cornersOf(e);
        return QVector<QPointF>{c[0], c[1], c[2]};
    });
}

int EdgeDetector::detectTwoPointEllipseInRegion(const cv::Mat &region, const QPoint &origin,
                                                QVector<QPointF> &points, int &count, int maxCount)
{
    // The ellipse is taken by value because its angle is changed. With angle 0 the rectangle is
    // upright, so the opposite corners 1 and 3 describe it completely.
    return listShapes(ellipsesByArea(region), origin, points, count, maxCount, 2, [](cv::RotatedRect e) {
        e.angle = 0.0f;
        const std::array<QPointF, 4> c = cornersOf(e);
        return QVector<QPointF>{c[1], c[3]};
    });
}

namespace {

// The rotated rectangle with corners p0, p1, p2 (p0p1 one side, p1p2 the
// next), built directly: OpenCV's three-point constructor asserts an exact
// right angle, which single-precision clicks miss by rounding.
cv::RotatedRect rectThrough(const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    // p0 and p2 are opposite corners, so their midpoint is the centre. This holds for a right
    // angle at p1, which the caller must supply. Example: (0,0), (40,0), (40,20) give centre
    // (20,10), size 40 × 20 and angle 0.
    const QPointF centre = (p0 + p2) / 2.0;
    const QPointF side = p1 - p0;
    return cv::RotatedRect(cv::Point2f(float(centre.x()), float(centre.y())),
                           cv::Size2f(float(std::hypot(side.x(), side.y())),
                                      float(std::hypot(p2.x() - p1.x(), p2.y() - p1.y()))),
                           float(std::atan2(side.y(), side.x()) * 180.0 / M_PI));
}

} // namespace

int EdgeDetector::detectTwoPointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 2)
        return -1;
    const int m = int(m_params.m_bandWidth);
    const double x0 = std::trunc(points[0].x()), y0 = std::trunc(points[0].y());
    const double x1 = std::trunc(points[1].x()), y1 = std::trunc(points[1].y());
    // The box between the clicks grows by m on all sides: (10,20) and (50,40) with m = 5 give x =
    // 5, y = 15 and 50 × 30.
    int x = int(std::min(x0, x1)) - m, y = int(std::min(y0, y1)) - m;
    int width = int(std::fabs(x1 - x0)) + 2 * m, height = int(std::fabs(y1 - y0)) + 2 * m;
    clampRegion(x, y, width, height, image.cols, image.rows);
    if (width * height < 3)
        return -1;
    // Uses x and y as left by clampRegion. In the example above, unclamped, the centre (30,30)
    // becomes (25,15) in the region.
    cv::RotatedRect e(cv::Point2f(float((x0 + x1) / 2.0 - x), float((y0 + y1) / 2.0 - y)),
                      cv::Size2f(float(std::fabs(x1 - x0)), float(std::fabs(y1 - y0))), 0.0f);
    if (!matchEllipse(image(cv::Rect(x, y, width, height)), e, m)) {
        qWarning() << "detect ellipse fail, use the default value.";
        return -1;
    }
    // Two corners can describe only an upright ellipse, so the found angle is dropped. The result
    // is in the order of corners 1 and 3, whichever corner was clicked first.
    e.angle = 0.0f;
    const std::array<QPointF, 4> c = cornersOf(e);
    points = {c[1] + QPointF(x, y), c[3] + QPointF(x, y)};
    return 0;
}

int EdgeDetector::detectThreePointEllipseByPoints(const cv::Mat &image, QVector<QPointF> &points)
{
    if (points.size() != 3)
        return -1;
    const int m = int(m_params.m_bandWidth);
    const QPointF p0 = points[0], p1 = points[1], p2 = points[2];
    // Q: foot of P2 on the line through P1 perpendicular to P0P1.
    const QPointF side = p1 - p0;
    const double len2 = side.x() * side.x() + side.y() * side.y();
    // P0 and P1 in one place give no side direction and would make the division by len2 below
    // fail.
    if (!(len2 > 0.0))
        return -1;
    const QPointF normal(-side.y(), side.x());
    const QPointF v = p2 - p1;
    // `normal` is as long as the side, so one division by len2 covers both its uses. Example: P0
    // (0,0), P1 (40,0), P2 (50,20) give 800 / 1600 = 0.5 and Q = (40,20).
    const QPointF q = p1 + normal * ((v.x() * normal.x() + v.y() * normal.y()) / len2);
    cv::RotatedRect e = rectThrough(p0, p1, q);
    // The size grows by m in all, so the box reaches m/2 beyond each side of the clicked
    // rectangle.
    const cv::Rect box = cv::RotatedRect(e.center, e.size + cv::Size2f(float(m), float(m)), e.angle).boundingRect();
    int x = box.x, y = box.y, width = box.width, height = box.height;
    clampRegion(x, y, width, height, image.cols, image.rows);
    if (width * height < 3)
        return -1;
    e.center -= cv::Point2f(float(x), float(y));
    if (!matchEllipse(image(cv::Rect(x, y, width, height)), e, m)) {
        qWarning() << "detect ellipse fail, use the default value.";
        return -1;
    }
    const QPointF origin(x, y);
    const std::array<QPointF, 4> c = cornersOf(e);
    // The found rectangle may start at another corner than the clicked one, so the corner for P0
    // is looked up, in region coordinates.
    const int k = nearestCorner(c, p0 - origin);
    // Adding 3 modulo 4 steps one corner back, adding 1 steps one forward; the turn of the clicks
    // picks the direction. With k = 0 the next corner is 3 or 1, and the third is 2 either way.
    const int next = (clickTurn(points[0], points[1], points[2]) < 0 ? k + 3 : k + 1) % 4;
    points = {c[k] + origin, c[next] + origin, c[(k + 2) % 4] + origin};
    return 0;
}
