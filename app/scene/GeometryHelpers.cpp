// Quarter-turn mapping of points and rectangles.
#include "scene/GeometryHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

QList<QPointF> rotatePoints(int angle, const QList<QPointF> &points, int width, int height)
{
    const double w = width;
    const double h = height;
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points) {
        QPointF q;
        // A negative angle undoes its positive one when given the same width and height. With
        // width 640, 90 takes (100,50) to (50,540), and -90 takes that back to (640 - 540, 50).
        // This is why 90 and -270 subtract from different sides.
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
        // Only the low side is limited; a point past the far side of the frame keeps its
        // coordinate.
        out.append(QPointF(std::max(q.x(), 0.0), std::max(q.y(), 0.0)));
    }
    return out;
}

QRect rotateRect(int x, int y, int width, int height, int angle, int frameWidth, int frameHeight)
{
    const QList<QPointF> corners = {QPointF(x, y), QPointF(x + width, y), QPointF(x, y + height),
                                    QPointF(x + width, y + height)};
    const bool quarter = std::abs(angle) == 90 || std::abs(angle) == 270;
    const QList<QPointF> turned =
        quarter ? rotatePoints(angle, corners, frameHeight, frameWidth) : rotatePoints(angle, corners, frameWidth, frameHeight);
    // A turn changes which corner is top left, so the box is rebuilt from the extremes. The
    // rectangle (10,20) sized 30 x 40, turned by 90 in a 640 x 480 frame, subtracts x from 480 and
    // becomes (20,440) sized 40 x 30.
    double minX = turned.first().x(), maxX = minX, minY = turned.first().y(), maxY = minY;
    for (const QPointF &p : turned) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return QRect(static_cast<int>(std::trunc(minX)), static_cast<int>(std::trunc(minY)),
                 static_cast<int>(std::trunc(maxX - minX)), static_cast<int>(std::trunc(maxY - minY)));
}
