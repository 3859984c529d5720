// Control points: handle outline, axis constraint and scene clamping.
#include "shapes/GraphicsPoint.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/EmptyPlace.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/InternedValue.h"
#include "shapes/PointHolderItem.h"
#include "shapes/PointerCursor.h"
#include "shapes/SelectionBurst.h"
#include "shapes/ShapeHost.h"

#include <QBrush>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <vector>

GraphicsPoint::GraphicsPoint(const QPointF &pos, ShapeHost *scene, int moveMode, int shape, double halfSize,
                             QGraphicsItem *parent)
    : QGraphicsPathItem(nullptr)
    , m_anchorPos(pos)
    , m_scene(scene)
    , m_moveMode(moveMode)
    , m_shape(shape)
    , m_halfSize(halfSize)
{
    // The cursor before the scene: set on an item in a scene, it asks the
    // window system where the mouse is and looks up the items there.
    PointerCursor::set(this, Qt::SizeAllCursor);
    // Marker and place before the scene too: built in it, the handle would
    // report its box at the scene's origin twice, and a view keeping its
    // picture would draw that corner again for every handle made.
    rebuildPath();
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setPos(pos);
    setParentItem(parent);
    // In the scene, a handle keeps inside the picture (itemChange).
    if (QGraphicsItem::scene()) {
        const QPointF inside = itemChange(ItemPositionChange, pos).toPointF();
        if (inside != pos)
            setPos(inside);
    }
}

void GraphicsPoint::placeAt(const QPointF &pos)
{
    m_anchorPos = pos;
    setPos(pos);
}

void GraphicsPoint::setPointShape(int shape)
{
    m_shape = shape;
    rebuildPath();
}

void GraphicsPoint::setHalfSize(double halfSize)
{
    m_halfSize = halfSize;
    if (!isVisible()) {
        m_markerStale = true;
        return;
    }
    rebuildPath();
}

void GraphicsPoint::rebuildIfStale() const
{
    if (m_markerStale)
        const_cast<GraphicsPoint *>(this)->updateMarker();
}

QRectF GraphicsPoint::boundingRect() const
{
    // A hidden point's marker waits until it is shown or its outline is
    // asked for: measuring a shape with its children (a group's box) must
    // not rebuild thousands of hidden markers, each reported to the views
    // as a change of its place.
    if (isVisible())
        rebuildIfStale();
    refreshOutline();
    // A marker not built yet (a new or hidden handle): see EmptyPlace.h.
    if (m_outlineBounds.isNull())
        return emptyPlace();
    return m_outlineBounds;
}

QPainterPath GraphicsPoint::shape() const
{
    rebuildIfStale();
    refreshOutline();
    return m_outline;
}

bool GraphicsPoint::OutlineKey::operator==(const OutlineKey &o) const
{
    // The numbers first: comparing paths walks their elements.
    return width == o.width && style == o.style && cap == o.cap && join == o.join && miterLimit == o.miterLimit
           && stroked == o.stroked && source == o.source;
}

namespace {

// A stroked marker outline and its bounds.
struct StrokedMarker
{
    GraphicsPoint::OutlineKey key;
    QPainterPath outline;
    QRectF bounds;
};

// The handles of a kind at one zoom share their marker and pen: the few
// last outlines are kept, and thousands of handles (a document's shapes
// each make theirs) take one stroking and one outline between them.
std::vector<StrokedMarker> &recentMarkers()
{
    thread_local std::vector<StrokedMarker> recent;
    return recent;
}

// The frame Qt's own items draw around themselves while selected: a
// solid line in a colour set off from the palette's text, under a dashed
// one in that text's colour, half a pixel inside the item's box (Qt
// counts a pen of one pixel for items of kinds it does not know), left
// out where the item is under a pixel on the device.
void drawSelectionFrame(const QGraphicsItem *item, QPainter *painter, const QStyleOptionGraphicsItem *option)
{
    const QTransform &device = painter->transform();
    const QRectF unit = device.mapRect(QRectF(0, 0, 1, 1));
    if (qFuzzyIsNull(std::max(unit.width(), unit.height())))
        return;
    const QRectF box = item->boundingRect();
    const QRectF onDevice = device.mapRect(box);
    if (std::min(onDevice.width(), onDevice.height()) < 1.0)
        return;
    const QColor text = option->palette.windowText().color();
    const QColor against(text.red() > 127 ? 0 : 255, text.green() > 127 ? 0 : 255, text.blue() > 127 ? 0 : 255);
    const QRectF frame = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(against, 0, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->setPen(QPen(option->palette.windowText(), 0, Qt::DashLine));
    painter->drawRect(frame);
}

// Whether Qt's item may keep a pen of the same geometry in a fixed colour:
// a pen of a plain colour. Not one that draws nothing: Qt outlines such an
// item with the bare path only while the pen equals a black one.
bool colourKeptApart(const QPen &pen)
{
    return pen.style() != Qt::NoPen && pen.brush().style() == Qt::SolidPattern && pen.brush().transform().isIdentity();
}

} // namespace

void GraphicsPoint::refreshOutline() const
{
    // What Qt's path item strokes and measures with: the pen's width, caps,
    // joins and miter limit, and whether it strokes at all; never its
    // colour, which a highlight flips.
    const QPen &p = m_pen;
    OutlineKey key;
    key.source = path();
    key.width = p.widthF();
    key.miterLimit = p.miterLimit();
    key.style = p.style();
    key.cap = p.capStyle();
    key.join = p.joinStyle();
    key.stroked = p.style() != Qt::NoPen || !(p == QPen(Qt::NoPen));
    if (m_outlineValid && key == m_outlineKey)
        return;
    m_outlineKey = key;
    m_outlineValid = true;
    std::vector<StrokedMarker> &recent = recentMarkers();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->key == key) {
            m_outline = it->outline;
            m_outlineBounds = it->bounds;
            // The last one found is looked at first next time.
            std::rotate(recent.begin(), it, it + 1);
            return;
        }
    }
    m_outline = QGraphicsPathItem::shape();
    // As the path item measures itself: the bare path for a pen without
    // width, the stroked outline otherwise.
    const double width = p.style() == Qt::NoPen ? 0.0 : p.widthF();
    m_outlineBounds = width == 0.0 ? key.source.controlPointRect() : m_outline.controlPointRect();
    constexpr size_t Kept = 8;
    if (recent.size() == Kept)
        recent.pop_back();
    recent.insert(recent.begin(), StrokedMarker{key, m_outline, m_outlineBounds});
}

void GraphicsPoint::setPen(const QPen &pen)
{
    if (pen == m_pen)
        return;
    // The handles of a shape, and of all shapes of one colour, share their
    // pen.
    m_pen = interned(pen);
    // Qt's item gets a black pen of the same geometry, the same for any
    // colour, where it may; any other pen whole.
    QPen geometry = pen;
    if (colourKeptApart(pen))
        geometry.setColor(Qt::black);
    const bool sameGeometry = QGraphicsPathItem::pen() == geometry;
    QGraphicsPathItem::setPen(interned(geometry));
    if (sameGeometry)
        update();
}

void GraphicsPoint::setColor(const QColor &color)
{
    // A highlight flips thousands of handles from one shared pen to one
    // other: the last flip's pen is taken again (handles live on the GUI
    // thread).
    struct Flip
    {
        QPen from;
        QColor colour;
        QPen to;
    };
    static Flip last;
    if (!(m_pen.data_ptr() == last.from.data_ptr() && color == last.colour)) {
        QPen p = m_pen;
        p.setColor(color);
        last = Flip{m_pen, color, interned(p)};
    }
    if (m_pen.data_ptr() != last.to.data_ptr()) {
        // Qt's item keeps its pen whatever the colour (setPen).
        if (colourKeptApart(m_pen)) {
            m_pen = last.to;
            update();
        } else {
            setPen(last.to);
        }
    }
    setBrush(m_shape == 3 ? interned(QBrush(color)) : QBrush(Qt::NoBrush));
}

void GraphicsPoint::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // As Qt's path item paints, with the whole pen.
    painter->setPen(m_pen);
    painter->setBrush(brush());
    painter->drawPath(path());
    if (option->state & QStyle::State_Selected)
        drawSelectionFrame(this, painter, option);
}

void GraphicsPoint::rebuildPath()
{
    updateMarker();
}

void GraphicsPoint::updateMarker()
{
    m_markerStale = false;
    const double h = m_halfSize;
    if (m_shape == 1 || m_shape == 2) {
        QPainterPath path;
        if (m_shape == 1) {
            path.addRect(QRectF(-h, -h, 2 * h, 2 * h));
        } else {
            path.moveTo(0, 0);
            path.lineTo(-h, h);
            path.moveTo(h, -h);
            path.lineTo(0, 0);
            path.lineTo(-h, -h);
            path.moveTo(h, h);
            path.lineTo(0, 0);
        }
        // Every handle of a kind at one zoom has the same marker.
        setPath(interned(path));
        return;
    }
    // Arrow heads and ticks are drawn relative to the owning shape's first
    // two points; without them the marker stays as it is.
    GraphicsItemBase *shape = ownerShape();
    const QList<GraphicsPoint *> points = shape ? shape->points() : QList<GraphicsPoint *>();
    if (m_shape == 3 || m_shape == 4) {
        if (points.size() < 2 || (this != points.at(0) && this != points.at(1)))
            return;
        const QPointF p0 = points.at(0)->pos();
        const QPointF p1 = points.at(1)->pos();
        const double width = m_scene ? m_scene->itemScale() : 1.0;
        QPointF tip = this == points.at(0) ? p0 : p1;
        const QPointF from = this == points.at(0) ? p1 : p0;
        setPath(arrowHeadPath(from, tip, width));
        setBrush(m_shape == 3 ? QBrush(pen().color()) : QBrush(Qt::NoBrush));
        return;
    }
    if (m_shape == 5) {
        if (points.size() < 2)
            return;
        const QPointF d = points.at(1)->pos() - points.at(0)->pos();
        const double length = std::hypot(d.x(), d.y());
        if (length <= 1e-12)
            return;
        const QPointF n = QPointF(-d.y() / length, d.x() / length) * h;
        QPainterPath path;
        path.moveTo(-n);
        path.lineTo(n);
        setPath(path);
        setBrush(Qt::NoBrush);
        return;
    }
    setBrush(Qt::NoBrush);
}

GraphicsItemBase *GraphicsPoint::ownerShape() const
{
    QGraphicsItem *owner = parentItem();
    if (owner && owner->type() == PointHolderItem::Type)
        owner = owner->parentItem();
    return dynamic_cast<GraphicsItemBase *>(owner);
}

QVariant GraphicsPoint::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A shown handle draws Qt's selection frame.
    if (change == ItemSelectedChange)
        SelectionBurst::noteChange(this, true);
    if (change == ItemPositionChange && scene()) {
        QPointF proposed = value.toPointF();
        QPointF inScene = parentItem() ? parentItem()->mapToScene(proposed) : proposed;
        const QPointF anchor = parentItem() ? parentItem()->mapToScene(m_anchorPos) : m_anchorPos;
        if (m_moveMode == 2)
            inScene.setY(anchor.y());
        else if (m_moveMode == 1)
            inScene.setX(anchor.x());
        const QRectF r = scene()->sceneRect();
        inScene.setX(std::max(r.left(), std::min(inScene.x(), r.right())));
        inScene.setY(std::max(r.top(), std::min(inScene.y(), r.bottom())));
        return parentItem() ? parentItem()->mapFromScene(inScene) : inScene;
    }
    if (change == ItemVisibleChange && value.toBool())
        rebuildIfStale();
    if (change == ItemPositionHasChanged && m_emitsPosChanged) {
        const QPointF pos = value.toPointF();
        emit posChanged(pos);
        if (m_moveListener)
            m_moveListener->reportPointMove(this, pos);
    }
    return QGraphicsPathItem::itemChange(change, value);
}

bool GraphicsPoint::collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const
{
    if (const std::optional<bool> answer = GraphicsItemBase::bandCollision(this, path, mode))
        return *answer;
    return QGraphicsPathItem::collidesWithPath(path, mode);
}

bool GraphicsPoint::collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const
{
    const GraphicsItemBase::ItemCollision scope;
    return QGraphicsPathItem::collidesWithItem(other, mode);
}

#include "moc_GraphicsPoint.cpp"
