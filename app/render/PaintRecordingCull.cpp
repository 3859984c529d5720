// PaintRecording: the boxes a replay culls by. Each drawing call keeps where
// it can reach on the device it was recorded for; a replay passes over a
// call whose box, mapped by the replaying painter, misses its cull. Whether
// a recording draws alike under any clip is worked out call by call too.
#include "render/PaintRecordingData.h"

#include <cmath>

namespace paintrecording {

QRectF reachOnDevice(const Entry &e, const State &s)
{
    Extent extent;
    switch (e.kind) {
    case Kind::Rects:
    case Kind::IntRects:
        for (const QRectF &r : e.rects) {
            extent.take(r.topLeft());
            extent.take(r.bottomRight());
        }
        break;
    case Kind::Lines:
    case Kind::IntLines:
        for (const QLineF &l : e.lines) {
            extent.take(l.p1());
            extent.take(l.p2());
        }
        break;
    case Kind::Points:
    case Kind::IntPoints:
    case Kind::Polygon:
    case Kind::IntPolygon:
        for (const QPointF &p : e.points)
            extent.take(p);
        break;
    case Kind::Ellipse:
    case Kind::IntEllipse:
    case Kind::Image:
    case Kind::TiledImage:
        extent.take(e.target.topLeft());
        extent.take(e.target.bottomRight());
        break;
    case Kind::Path: {
        if (e.path.isEmpty())
            return QRectF();
        const QRectF r = e.path.controlPointRect();
        extent.take(r.topLeft());
        extent.take(r.bottomRight());
        break;
    }
    default:
        return QRectF();
    }
    // Joins (up to the default miter limit) and square caps reach a
    // pen's width from the outline.
    const bool stroked = s.pen.style() != Qt::NoPen;
    const qreal width = stroked ? s.pen.widthF() : 0.0;
    const bool cosmetic = stroked && (s.pen.isCosmetic() || width == 0.0);
    if (stroked && !cosmetic)
        extent.widen(width * std::max<qreal>(1.0, s.pen.miterLimit() / 2));
    return extent.onDevice(s.transform, cosmetic ? std::max<qreal>(width, 1.0) : 0.0);
}

// Whether a stroke in state `s` may be wide on the device. A thin pen's
// stroke is drawn by Qt's cosmetic stroker, which steps from the
// device's edges only: a pen of no width or a cosmetic one of a pixel at
// most, or one whose width on the device (under a transform that shifts,
// or scales both ways alike) is a pixel at most. Anything else counts as
// wide. Worked out once per kept state, not per call.
bool strokesWide(const State &s)
{
    const QPen &pen = s.pen;
    if (pen.style() == Qt::NoPen)
        return false;
    if (s.hints & QPainter::Qt4CompatiblePainting)
        return true;
    const qreal width = pen.widthF();
    if (pen.isCosmetic())
        return width > 1;
    const QTransform &t = s.transform;
    if (t.type() <= QTransform::TxTranslate)
        return width > 1;
    // A scale: Qt's own measure of it is left a margin.
    if (t.type() == QTransform::TxScale && std::abs(t.m11()) == std::abs(t.m22()))
        return !(width * std::abs(t.m11()) < 1.0 - 1e-9);
    return true;
}

bool drawsOtherwiseUnderAClip(Kind kind, bool wide)
{
    switch (kind) {
    case Kind::Text:
        return true;
    case Kind::Image:
    case Kind::TiledImage:
    case Kind::Glyphs:
    case Kind::ClipPath:
    case Kind::ClipRegion:
    case Kind::NoClip:
    case Kind::ClipEnabled:
        return false;
    default:
        return wide;
    }
}

} // namespace paintrecording

QRectF PaintRecording::cullFor(const QRect &area)
{
    constexpr int Margin = 3;
    return QRectF(area.adjusted(-Margin, -Margin, Margin, Margin));
}
