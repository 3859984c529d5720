// The band test of the shapes, their labels and handles: Qt's own answer,
// found without building the clip path where that answer is certain.
//
// A shape lies inside the picture's background item, which clips its
// children, so Qt tests a band against each item's clip path: the item's
// bounding rectangle mapped up to every clipping ancestor, intersected with
// its shape and mapped back. While each such ancestor is a rectangle that
// holds the item's box, that path is the box itself (up to the rounding of
// the mapping), and a rectangular band then meets it exactly when the two
// rectangles overlap (or holds it when it holds the box). Cases within a
// hair of an edge, other bands, items clipped to their own shape and
// transforms beyond a move are left to Qt.
#include "shapes/GraphicsItemBase.h"

#include <QGraphicsRectItem>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Far above the rounding of a few moves of pixel coordinates, far below a
// pixel: closer than this to an edge, Qt decides.
constexpr double Hair = 1e-6;

int CollisionsOfItems = 0;

// The rectangle of a path made as QPainterPath::addRect makes one: the form
// Qt's path clipper takes its shortcuts for.
bool plainRect(const QPainterPath &path, QRectF *rect)
{
    if (path.elementCount() != 5)
        return false;
    const QPainterPath::Element e0 = path.elementAt(0), e1 = path.elementAt(1), e2 = path.elementAt(2),
                                e3 = path.elementAt(3), e4 = path.elementAt(4);
    if (!e0.isMoveTo() || !e1.isLineTo() || !e2.isLineTo() || !e3.isLineTo() || !e4.isLineTo())
        return false;
    if (e1.y != e0.y || e2.x != e1.x || e3.x != e0.x || e3.y != e2.y || e4.x != e0.x || e4.y != e0.y)
        return false;
    if (rect)
        *rect = QRectF(QPointF(e0.x, e0.y), QPointF(e2.x, e2.y)).normalized();
    return true;
}

// As Qt widens a box without width or height before comparing boxes.
QRectF widened(QRectF r)
{
    if (r.width() == 0)
        r.adjust(-0.00001, 0, 0.00001, 0);
    if (r.height() == 0)
        r.adjust(0, -0.00001, 0, 0.00001);
    return r;
}

bool movesOnly(const QTransform &t)
{
    return t.type() <= QTransform::TxTranslate;
}

// An item placed by its position alone: no transform, rotation, scale or
// transformation of its own.
bool placedByPosOnly(const QGraphicsItem *item)
{
    return item->rotation() == 0 && item->scale() == 1 && item->transformations().isEmpty()
           && item->transform().isIdentity();
}

// The move from the item's coordinates to its ancestor's: the sum of the
// positions in between while each is placed by its position alone (what Qt
// composes for such a chain, up to rounding), Qt's itemTransform otherwise.
bool moveToAncestor(const QGraphicsItem *item, const QGraphicsItem *ancestor, QPointF *move)
{
    QPointF sum;
    for (const QGraphicsItem *p = item; p != ancestor; p = p->parentItem()) {
        if (!placedByPosOnly(p)) {
            bool ok = false;
            const QTransform t = item->itemTransform(ancestor, &ok);
            if (!ok || !movesOnly(t))
                return false;
            *move = QPointF(t.dx(), t.dy());
            return true;
        }
        sum += p->pos();
    }
    *move = sum;
    return true;
}

// The clip rectangle of a clipping ancestor. A plain QGraphicsRectItem (the
// picture's background is one) without a pen has the path of its rectangle
// as its shape, as QGraphicsRectItem::shape builds it; anything else is
// asked for its shape.
bool clipRect(const QGraphicsItem *parent, QRectF *rect)
{
    if (typeid(*parent) == typeid(QGraphicsRectItem)) {
        static const QPen NoPen(Qt::NoPen);
        const auto *rectItem = static_cast<const QGraphicsRectItem *>(parent);
        if (rectItem->pen() == NoPen) {
            const QRectF r = rectItem->rect();
            // QPainterPath::addRect adds nothing for these: Qt then clips
            // by an empty path.
            if (r.isNull() || !std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
                || !std::isfinite(r.height()))
                return false;
            *rect = r.normalized();
            return true;
        }
    }
    return plainRect(parent->shape(), rect);
}

// Whether every clipping ancestor of the item is a rectangle holding the
// item's box with room to spare, the ancestors reached by moves only.
bool clipsHoldBox(const QGraphicsItem *item, const QRectF &box)
{
    if (item->flags() & QGraphicsItem::ItemIgnoresTransformations)
        return false;
    for (const QGraphicsItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->flags() & QGraphicsItem::ItemIgnoresTransformations)
            return false;
        if (!(parent->flags() & QGraphicsItem::ItemClipsChildrenToShape))
            continue;
        QPointF move;
        if (!moveToAncestor(item, parent, &move))
            return false;
        QRectF clip;
        if (!clipRect(parent, &clip))
            return false;
        const QRectF mapped = box.translated(move);
        if (!clip.adjusted(Hair, Hair, -Hair, -Hair).contains(mapped))
            return false;
    }
    return true;
}

// Overlap of [a0, a1] and [b0, b1]: positive when they share more than a
// point, negative when a gap lies between them.
double overlap(double a0, double a1, double b0, double b1)
{
    return std::min(a1, b1) - std::max(a0, b0);
}

} // namespace

GraphicsItemBase::ItemCollision::ItemCollision()
{
    ++CollisionsOfItems;
}

GraphicsItemBase::ItemCollision::~ItemCollision()
{
    --CollisionsOfItems;
}

std::optional<bool> GraphicsItemBase::bandCollision(const QGraphicsItem *item, const QPainterPath &band, Qt::ItemSelectionMode mode)
{
    // An item tested against another item sharing its clip is tested by its
    // shape alone: Qt's own path test knows when.
    if (CollisionsOfItems > 0)
        return std::nullopt;
    if (mode != Qt::IntersectsItemShape && mode != Qt::ContainsItemShape)
        return std::nullopt;
    if (!item->isClipped() || (item->flags() & QGraphicsItem::ItemClipsToShape))
        return std::nullopt;
    QRectF bandRect;
    if (!plainRect(band, &bandRect))
        return std::nullopt;
    const QRectF box = item->boundingRect();
    // The cheap rejection Qt makes first.
    if (!widened(box).intersects(widened(band.controlPointRect())))
        return false;
    // An empty box clips everything away.
    if (box.isEmpty())
        return false;
    if (!clipsHoldBox(item, box))
        return std::nullopt;
    if (mode == Qt::IntersectsItemShape) {
        const double dx = overlap(bandRect.left(), bandRect.right(), box.left(), box.right());
        const double dy = overlap(bandRect.top(), bandRect.bottom(), box.top(), box.bottom());
        if (dx > Hair && dy > Hair)
            return true;
        if (dx < -Hair || dy < -Hair)
            return false;
        return std::nullopt;
    }
    if (bandRect.adjusted(Hair, Hair, -Hair, -Hair).contains(box))
        return true;
    if (box.left() < bandRect.left() - Hair || box.right() > bandRect.right() + Hair
        || box.top() < bandRect.top() - Hair || box.bottom() > bandRect.bottom() + Hair)
        return false;
    return std::nullopt;
}

bool GraphicsItemBase::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    if (const std::optional<bool> answer = bandCollision(this, path, mode))
        return *answer;
    return QGraphicsItem::collidesWithPath(path, mode);
}

bool GraphicsItemBase::collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const
{
    const ItemCollision scope;
    return QGraphicsItem::collidesWithItem(other, mode);
}
