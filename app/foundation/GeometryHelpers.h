// Free geometry helpers of the drawing scene and the shapes: distances, feet
// of perpendiculars, arrow heads, line equations, extension of lines to a
// rectangle, corners, circles through three points, the quarter-turn mapping
// of points and rectangles used when the video is rotated, and the caption
// stamp of saved images. They keep no state.
#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

#include <array>

class QPixmap;

double pointDistance(const QPointF &a, const QPointF &b);
// Foot of the perpendicular from p on the line through p1 and p2 (not a
// number when p1 equals p2).
QPointF perpendicularFoot(const QPointF &p1, const QPointF &p2, const QPointF &p);
// The line with the end on p's side in x replaced by p's foot on it.
QLineF extendLineToFoot(const QLineF &line, const QPointF &p);
// Arrow head legs around the origin for an arrow from `from` to `tip`; tip is
// set to (0, 0), the caller places the path at the real tip.
QPainterPath arrowHeadPath(const QPointF &from, QPointF &tip, double width);
// a, b, c of a*x + b*y + c = 0 through p1 and p2.
std::array<float, 3> lineCoefficients(const QPointF &p1, const QPointF &p2);
// The line through p perpendicular to a*x + b*y + c = 0.
std::array<float, 3> perpendicularLineThrough(float a, float b, float c, const QPointF &p);
// The infinite line through the line's ends, clipped to the rectangle.
void extendLineToRect(const QRectF &rect, QLineF &line);
QPointF maxCorner(const QPointF &a, const QPointF &b);
QPointF minCorner(const QPointF &a, const QPointF &b);
// Centre of the circle through three points; radius -1 and centre (0, 0)
// for collinear points.
QPointF circleFromThreePoints(const QPointF &p1, const QPointF &p2, const QPointF &p3, double &radius);
// A caption box on a saved image at position 0 top left, 1 bottom left,
// 2 top right, 3 bottom right, 4 top centre; nothing for an empty text, a
// null pixmap, enabled false or another position.
void drawTextStamp(QPixmap &pixmap, const QString &text, bool enabled, const QColor &colour, int position);

// Each point turned by angle degrees (90, 180, 270 and their negatives)
// within a width x height frame; coordinates below 0 become 0; any other
// angle leaves the points in place.
QList<QPointF> rotatePoints(int angle, const QList<QPointF> &points, int width, int height);

// Bounding rectangle of the rectangle's corners turned by rotatePoints; for
// quarter turns the frame size is passed swapped.
QRect rotateRect(int x, int y, int width, int height, int angle, int frameWidth, int frameHeight);
