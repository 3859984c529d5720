// Where a picture's pixels lie. In the view (scene coordinates), pixel
// (i, j) covers the square [i, i + 1) x [j, j + 1), as Qt draws a picture;
// image processing (OpenCV) addresses the same pixel by its centre (i, j).
// Points cross between the two only through these functions.
#pragma once

#include <QPointF>
#include <QVector>

namespace PixelGrid {

constexpr double kHalfPixel = 0.5;

// A view point in pixel-index coordinates.
inline QPointF toIndex(const QPointF &view)
{
    return view - QPointF(kHalfPixel, kHalfPixel);
}

// A pixel-index point in view coordinates.
inline QPointF toView(const QPointF &index)
{
    return index + QPointF(kHalfPixel, kHalfPixel);
}

inline QVector<QPointF> toIndex(QVector<QPointF> points)
{
    for (QPointF &p : points)
        p = toIndex(p);
    return points;
}

inline QVector<QPointF> toView(QVector<QPointF> points)
{
    for (QPointF &p : points)
        p = toView(p);
    return points;
}

} // namespace PixelGrid
