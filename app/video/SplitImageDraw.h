// SplitImageDraw: a picture stretched over a large part of a raster window,
// drawn in two halves at once, the lower one on a helper thread. Qt's
// smooth scaling is a few milliseconds a frame at 1920x1080 on one core,
// and a zoom step draws it again every step while the other core waits.
//
// Both halves are drawn by Qt's raster painter with the same transform,
// each clipped to its own rows of the window's picture: a pixel is worked
// out from the same place of the source whichever half draws it, so the
// result is the one of a single draw. The helper paints through a second
// image over the same pixels (an image takes one painter at a time), only
// in its rows, and the call returns when both halves are drawn.
#pragma once

#include <QRectF>
#include <QRegion>

class QImage;
class QPainter;

class SplitImageDraw
{
public:
    // As `painter->drawImage(target, image, source)` clipped to `area` as
    // well, in the painter's coordinates before its world transform (a
    // widget's pixels): split where the image is stretched, the painter
    // draws on an image shifted by whole pixels and has no clip of its own,
    // and the area is large; else drawn at once.
    static void draw(QPainter *painter, const QRectF &target, const QImage &image, const QRectF &source,
                     const QRegion &area);

    // Off, every draw is made at once (the tests' and benchmarks' other
    // side). On by default.
    static void setSplitting(bool on);
    // Draws split so far.
    static int splitDraws();

    // The least area, in device pixels, worth a second thread.
    static constexpr int SplitFromPixels = 128 * 128;
};
