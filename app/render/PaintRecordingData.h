// PaintRecording's own data, shared by its recording (PaintRecording.cpp),
// its replay (PaintRecordingReplay.cpp) and the boxes by which a replay
// culls (PaintRecordingCull.cpp): each drawing call is an entry with the
// index of the painter state it was made in. Not for use outside these.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "render/PaintRecording.h"

namespace paintrecording {

// Qt's path and brush have no move constructor of their own: kept in a list
// that grows, the states and entries would be copied at every growth.
template<typename T>
struct Movable : T
{
    Movable() = default;
    Movable(const T &value)
        : T(value)
    {
    }
    Movable(const Movable &) = default;
    Movable(Movable &&o) noexcept { this->swap(o); }
    Movable &operator=(const Movable &) = default;
    Movable &operator=(Movable &&o) noexcept
    {
        this->swap(o);
        return *this;
    }
};

struct State
{
    QTransform transform;
    QPen pen;
    Movable<QBrush> brush;
    QPointF brushOrigin;
    Movable<QBrush> background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
    qreal opacity = 1.0;
    QPainter::RenderHints hints;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;

    bool operator==(const State &o) const
    {
        return transform == o.transform && pen == o.pen && brush == o.brush && brushOrigin == o.brushOrigin
               && background == o.background && backgroundMode == o.backgroundMode && opacity == o.opacity
               && hints == o.hints && composition == o.composition;
    }
};

enum class Kind {
    Rects,
    IntRects,
    Lines,
    IntLines,
    Ellipse,
    IntEllipse,
    Path,
    Points,
    IntPoints,
    Polygon,
    IntPolygon,
    Image,
    TiledImage,
    Text,
    Glyphs,
    // The clip: set (with `operation`), dropped to the replaying painter's
    // own, turned on or off.
    ClipPath,
    ClipRegion,
    NoClip,
    ClipEnabled,
};

struct Entry
{
    Kind kind = Kind::Path;
    // The state of a drawing call, or the transform of a clip (index into
    // the states).
    int state = 0;
    QVector<QPointF> points;
    QVector<QLineF> lines;
    QVector<QRectF> rects;
    Movable<QPainterPath> path;
    QRegion region;
    QImage image;
    QRectF target;
    QRectF source;
    QString text;
    QString font;
    int flag = 0;
    // Where the drawing lies on the replay's device (null: anywhere).
    QRectF bounds;
    // A glyph run: glyphs and positions, its font by its parts (raw fonts
    // belong to the thread that made them) and its decorations in `flag`.
    QVector<quint32> glyphs;
    qreal pixelSize = 0;
    int weight = 50;
    int style = 0;
    int hinting = 0;
};

static_assert(std::is_nothrow_move_constructible<State>::value && std::is_nothrow_move_constructible<Entry>::value,
              "states and entries move as their lists grow");

// A box grown point by point (a line or a point has no size, which QRectF's
// union passes over).
struct Extent
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    void take(const QPointF &p)
    {
        if (empty) {
            left = right = p.x();
            top = bottom = p.y();
            empty = false;
            return;
        }
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    void widen(qreal by)
    {
        left -= by;
        top -= by;
        right += by;
        bottom += by;
    }
    // On the device, `pixels` more on each side (a cosmetic pen's width)
    // and two for antialiasing.
    QRectF onDevice(const QTransform &transform, qreal pixels) const
    {
        if (empty)
            return QRectF();
        const qreal margin = pixels + 2;
        return transform.mapRect(QRectF(QPointF(left, top), QPointF(right, bottom)))
            .adjusted(-margin, -margin, margin, margin);
    }
};

// Where a drawing call can reach on the device: its geometry's box,
// widened by the pen, mapped by the transform, and two pixels more for
// antialiasing; null (anywhere) for text.
QRectF reachOnDevice(const Entry &e, const State &s);

// Whether a stroke in state `s` may be wide on the device (see
// PaintRecording::drawsAlikeInAnyClip).
bool strokesWide(const State &s);

// Whether Qt may draw a call of `kind` otherwise under a clip than without
// one, inside the clip: text, and any stroke while the state's pen is wide
// (`wide`). Fills and images are not.
bool drawsOtherwiseUnderAClip(Kind kind, bool wide);

} // namespace paintrecording

struct PaintRecording::Data
{
    std::vector<paintrecording::State> states;
    std::vector<paintrecording::Entry> entries;
    qint64 bytes = 0;
    // Entries that draw (the others set clips).
    int drawn = 0;
    // Some entry draws otherwise under another clip (drawsAlikeInAnyClip).
    bool clipSensitive = false;
};
