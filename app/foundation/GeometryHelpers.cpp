// Geometry helpers: distances, lines, circles, quarter turns, caption stamp.
#include "foundation/GeometryHelpers.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Works out plane geometry for shapes and rotated frames, and draws a caption into a pixmap.
// Coordinates are those of the screen, with y growing downwards. rotateRect() builds on
// rotatePoints(), and extendLineToFoot() on perpendicularFoot(); the other functions stand alone.
// Results are returned or written to reference arguments, so a caller has to note which of its own
// values are replaced, such as the arrow tip, the clipped line or the radius.
QList<QPointF> rotatePoints(int angle, const QList<QPointF> &points, int width, int height)
{
    const double w = width;
    const double h = height;
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points) {
        QPointF q;
        switch (angle) {
        case 90:
            q = QPointF(p.y(), w - p.x());
            break;
        case -270:
            q = QPointF(p.y(), h - p.x());
            break;
        case 180:
        case -180:
            q = QPointF(w - p.x(), h - p.y());
            break;
        case 270:
            q = QPointF(h - p.y(), p.x());
            break;
        case -90:
            q = QPointF(w - p.y(), p.x());
            break;
        default:
            q = p;
            break;
        }
        // Only the lower side is limited; a point beyond the far edges of the frame keeps its
        // large coordinate.
        out.append(QPointF(std::max(q.x(), 0.0), std::max(q.y(), 0.0)));
    }
    return out;
}

QRect rotateRect(int x, int y, int width, int height, int angle, int frameWidth, int frameHeight)
{
    // The right and bottom corners lie at x + width and y + height, one past the last pixel, so
    // the differences taken below give the full width and height again.
    const QList<QPointF> corners = {QPointF(x, y), QPointF(x + width, y), QPointF(x, y + height),
                                    QPointF(x + width, y + height)};
    const bool quarter = std::abs(angle) == 90 || std::abs(angle) == 270;
    const QList<QPointF> turned =
        quarter ? rotatePoints(angle, corners, frameHeight, frameWidth) : rotatePoints(angle, corners, frameWidth, frameHeight);
    double minX = turned.first().x(), maxX = minX, minY = turned.first().y(), maxY = minY;
    for (const QPointF &p : turned) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // A half turn of the rectangle (10, 5) sized 20 x 10 in a 100 x 50 frame has corners from (70,
    // 35) to (90, 45), which gives (70, 35) sized 20 x 10. Corners limited to 0 make the result
    // smaller than the input.
    return QRect(static_cast<int>(std::trunc(minX)), static_cast<int>(std::trunc(minY)),
                 static_cast<int>(std::trunc(maxX - minX)), static_cast<int>(std::trunc(maxY - minY)));
}

double pointDistance(const QPointF &a, const QPointF &b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

QPointF perpendicularFoot(const QPointF &p1, const QPointF &p2, const QPointF &p)
{
    const QPointF d = p1 - p2;
    // t is the projection of p on the line as a fraction of d and is not limited to the segment,
    // so the foot may lie beyond either end. For (0, 0), (10, 0) and p = (3, 4), d is (-10, 0), t
    // is -0.3 and the foot is (3, 0).
    const double t = ((p.x() - p1.x()) * d.x() + (p.y() - p1.y()) * d.y()) / (d.x() * d.x() + d.y() * d.y());
    return p1 + t * d;
}

QLineF extendLineToFoot(const QLineF &line, const QPointF &p)
{
    const QPointF foot = perpendicularFoot(line.p1(), line.p2(), p);
    // Only the first end is compared; with equal x the second end is replaced. The line (0, 0) to
    // (10, 0) with p = (15, 4) becomes (0, 0) to (15, 0), but p = (3, 4) shortens it to (3, 0).
    if (line.p1().x() > p.x())
        return QLineF(foot, line.p2());
    return QLineF(line.p1(), foot);
}

QPainterPath arrowHeadPath(const QPointF &from, QPointF &tip, double width)
{
    // The angle has to be taken before the next line overwrites tip. The y difference is negated
    // because screen y grows downwards.
    const double theta = std::atan2(-(from.y() - tip.y()), from.x() - tip.x());
    tip = QPointF(0, 0);
    const double length = std::trunc(width * 15);
    // Each leg stands 30 degrees off the shaft. An arrow pointing right with width 1 has length 15
    // and legs ending near (-13, -7.5) and (-13, 7.5), behind the tip.
    const QPointF leg1(length * std::sin(theta + M_PI / 3), length * std::cos(theta + M_PI / 3));
    const QPointF leg2(length * std::sin(theta + M_PI - M_PI / 3), length * std::cos(theta + M_PI - M_PI / 3));
    QPainterPath path;
    path.addPolygon(QPolygonF({leg1, QPointF(0, 0), leg2}));
    return path;
}

std::array<float, 3> lineCoefficients(const QPointF &p1, const QPointF &p2)
{
    // For (0, 1) and (2, 2) this gives a = 1, b = -2, c = 2. Equal points give three zeros, which
    // describe no line.
    const double a = p2.y() - p1.y();
    const double b = p1.x() - p2.x();
    const double c = p2.x() * p1.y() - p1.x() * p2.y();
    return {float(a), float(b), float(c)};
}

std::array<float, 3> perpendicularLineThrough(float a, float b, float c, const QPointF &p)
{
    // c only shifts the given line and has no part in its direction, so the perpendicular does not
    // depend on it.
    Q_UNUSED(c)
    return {b, -a, float(a * p.y() - b * p.x())};
}

void extendLineToRect(const QRectF &rect, QLineF &line)
{
    const QPointF p1 = line.p1();
    const QPointF d = line.p2() - line.p1();
    const double right = rect.x() + rect.width();
    const double bottom = rect.y() + rect.height();
    // Each t is where the line meets an edge, counted in lengths of d from p1. A horizontal or
    // vertical line divides by zero and gets infinities, which the min and max below discard as
    // long as p1 lies strictly between the two edges concerned.
    const double tx1 = (rect.left() - p1.x()) / d.x();
    const double tx2 = (right - p1.x()) / d.x();
    const double ty1 = (rect.top() - p1.y()) / d.y();
    const double ty2 = (bottom - p1.y()) / d.y();
    // The line is inside from the later entry to the earlier exit. In a 100 x 50 rectangle at the
    // origin, (10, 10) to (20, 10) gives t from -1 to 9 and so (0, 10) to (100, 10). The ends lie
    // on the border only if the line crosses the rectangle.
    const double tmin = std::max(std::min(tx1, tx2), std::min(ty1, ty2));
    const double tmax = std::min(std::max(tx1, tx2), std::max(ty1, ty2));
    line = QLineF(p1 + tmin * d, p1 + tmax * d);
}

QPointF maxCorner(const QPointF &a, const QPointF &b)
{
    return QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
}

QPointF minCorner(const QPointF &a, const QPointF &b)
{
    return QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
}

QPointF circleFromThreePoints(const QPointF &p1, const QPointF &p2, const QPointF &p3, double &radius)
{
    const double x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y(), x3 = p3.x(), y3 = p3.y();
    // Equal distance from the centre to p1 and p2, and to p1 and p3, gives two linear equations;
    // d12 and d13 are their right-hand sides. For (0, 0), (2, 0), (0, 2) both are -2 and det is
    // -4, so the centre is (1, 1).
    const double d12 = ((y1 * y1 - y2 * y2) + (x1 * x1 - x2 * x2)) / 2;
    const double d13 = ((y1 * y1 - y3 * y3) + (x1 * x1 - x3 * x3)) / 2;
    const double det = (x1 - x3) * (y1 - y2) - (y1 - y3) * (x1 - x2);
    // The size of det is twice the triangle's area, so nearly collinear or coinciding points end
    // here too. Callers have to test for the negative radius.
    if (std::abs(det) < 1e-5) {
        radius = -1.0;
        return QPointF(0, 0);
    }
    const double cx = -(d12 * (y1 - y3) - d13 * (y1 - y2)) / det;
    const double cy = -(d13 * (x1 - x2) - d12 * (x1 - x3)) / det;
    radius = std::hypot(x1 - cx, y1 - cy);
    return QPointF(cx, cy);
}

void drawTextStamp(QPixmap &pixmap, const QString &text, bool enabled, const QColor &colour, int position)
{
    if (text.isEmpty() || pixmap.isNull() || !enabled)
        return;
    if (position < 0 || position > 4)
        return;
    const int W = pixmap.width();
    const int H = pixmap.height();
    const bool portrait = H > W;
    const double refW = portrait ? 1080 : 1920;
    const double refH = portrait ? 1920 : 1080;
    // The caption grows with the image but never shrinks: 3840 x 2160 gives s = 2 and 64-pixel
    // text, while 640 x 480 stays at s = 1. The smaller ratio decides for unusual shapes.
    const double s = std::max(1.0, std::min(W / refW, H / refH));
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QFont font = QApplication::font();
    font.setPixelSize(std::max(int(32 * s), 12));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int maxWidth = int(W - 40 * s);
    // Shortened before it is measured, so that the box is sized for the text really drawn.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth);
    const QRect textRect = metrics.boundingRect(shown);
    const int pw = int(20 * s);
    const int ph = int(12 * s);
    const int boxW = std::min(pw + textRect.width(), maxWidth);
    const int boxH = ph + textRect.height();
    const int m = int(25 * s);
    QPoint at;
    switch (position) {
    case 0: at = QPoint(m, m); break;
    case 1: at = QPoint(m, H - m - boxH); break;
    case 2: at = QPoint(W - m - boxW, m); break;
    case 3: at = QPoint(W - m - boxW, H - m - boxH); break;
    // The range test above leaves only position 4 for this case; it sits at the very top, without
    // the margin m.
    default: at = QPoint((W - boxW) / 2, 0); break;
    }
    painter.setPen(colour);
    const QRect box(at.x(), at.y(), boxW, boxH - ph / 4);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, shown);
}
