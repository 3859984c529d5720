// The five-point ellipse: the fit through OpenCV and its records.
#include "shapes/GraphicsFivePointEllipseItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/MeasureArithmetic.h"

#include <QDebug>
#include <QTransform>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

// Fits an ellipse through five points and accepts it only if every point lies on it. updateMeasure
// passes the positions to fitEllipse, which normalises OpenCV's box to major axis, minor axis and
// angle and checks each point with isOnEllipse. An accepted fit becomes the rotated outline and
// the measured values; a refused one empties the outline and measures zeros.
bool GraphicsFivePointEllipseItem::isOnEllipse(const QPointF &point, const Fit &fit)
{
    const double a = fit.major / 2;
    const double b = fit.minor / 2;
    // Written as negations so that NaN fails too, as does a flat ellipse, which would divide by
    // zero below.
    if (!(a > 0) || !(b > 0))
        return false;
    const double t = fit.angle * 0.017453292519943295;
    const double dx = point.x() - fit.centre.x();
    const double dy = point.y() - fit.centre.y();
    const double u = std::cos(t) * dy - std::sin(t) * dx;
    const double v = std::sin(t) * dy + std::cos(t) * dx;
    // The tolerance is relative to the axes: with a = 5, a point 5.01 out along the major axis
    // gives 0.004 and passes, while 5.02 gives 0.008 and fails.
    return std::abs(u * u / (b * b) + v * v / (a * a) - 1) < 0.005;
}

bool GraphicsFivePointEllipseItem::fitEllipse(const QList<QPointF> &points, Fit &fit)
{
    if (points.size() < 5)
        return false;
    std::vector<cv::Point2f> samples;
    for (const QPointF &p : points)
        samples.emplace_back(float(p.x()), float(p.y()));
    cv::RotatedRect box;
    try {
        box = cv::fitEllipse(samples);
    } catch (const std::exception &e) { // cv::Exception among them
        qWarning() << "five-point ellipse: no fit:" << e.what();
        return false;
    }
    const double width = box.size.width;
    const double height = box.size.height;
    fit.centre = QPointF(box.center.x, box.center.y);
    fit.major = std::max(width, height);
    fit.minor = std::min(width, height);
    // The box angle belongs to its width side, so a taller box needs a quarter turn: width 4,
    // height 10 at 30 degrees gives major 10 at 120.
    fit.angle = box.angle + (height > width ? 90 : 0);
    if (!std::isfinite(fit.centre.x()) || !std::isfinite(fit.centre.y()) || !std::isfinite(fit.major)
        || !std::isfinite(fit.angle))
        return false;
    // OpenCV fits by least squares and can return an ellipse that misses the points, so each is
    // tested.
    for (const QPointF &p : points) {
        if (!isOnEllipse(p, fit))
            return false;
    }
    return true;
}

QVariant GraphicsFivePointEllipseItem::updateMeasure()
{
    if (m_points.size() < 5)
        return false;
    QList<QPointF> positions;
    for (int i = 0; i < 5; ++i)
        positions << m_points.at(i)->pos();
    Fit fit;
    if (!fitEllipse(positions, fit)) {
        m_path = QPainterPath();
        return measureEllipse(0, 0, 0);
    }
    const double a = fit.major / 2;
    const double b = fit.minor / 2;
    QPainterPath ellipse;
    ellipse.addEllipse(fit.centre, a, b);
    QTransform turn;
    // QTransform applies the last call first: centre to the origin, turn, then back.
    turn.translate(fit.centre.x(), fit.centre.y());
    turn.rotate(fit.angle);
    turn.translate(-fit.centre.x(), -fit.centre.y());
    m_path = turn.map(ellipse);
    return measureEllipse(std::abs(fit.major), std::abs(fit.minor), MeasureArithmetic::ellipseArea(fit.major, fit.minor));
}

#include "moc_GraphicsFivePointEllipseItem.cpp"
