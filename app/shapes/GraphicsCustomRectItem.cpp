// Camera region rectangle: handles, flips and corner reports.
#include "shapes/GraphicsCustomRectItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/PointerCursor.h"

#include <QCursor>

namespace {

// Keeps a rectangle with eight handles consistent while any handle or the whole item moves.
// Handles run clockwise on screen from the top left, so even indices are corners, odd ones edge
// middles, and 0 and 4 span the rectangle. setRegionRect creates them and connects each to
// onPosChanged, which rebuilds the corners from the moved handle, re-places all eight and emits
// the corners in scene coordinates. Everything that uses an index relies on this order.
QList<QPointF> handlePositions(const QPointF &a, const QPointF &b)
{
    const double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    const double xm = (x1 - x0) * 0.5 + x0, ym = (y1 - y0) * 0.5 + y0;
    return {QPointF(x0, y0), QPointF(xm, y0), QPointF(x1, y0), QPointF(x1, ym),
            QPointF(x1, y1), QPointF(xm, y1), QPointF(x0, y1), QPointF(x0, ym)};
}

} // namespace

GraphicsCustomRectItem::GraphicsCustomRectItem(ShapeHost *scene, int pointMoveMode, int pointShape, bool outlineHit,
                                               QGraphicsItem *parent)
    : GraphicsRectItem(scene, pointMoveMode, pointShape, parent)
    , m_outlineHit(outlineHit)
{
    // The caption: neither movable nor selectable.
    dropLabel();
    auto *caption = new GraphicsTextNoData(this);
    caption->setMovable(false);
    m_label = caption;
}

void GraphicsCustomRectItem::addPoint(const QPointF &scenePos, double)
{
    // One click gives a whole region, 100 scene units wide and high, with the click as its top
    // left.
    setRegionRect({scenePos, scenePos + QPointF(100, 100)});
}

void GraphicsCustomRectItem::setRegionRect(const QList<QPointF> &points)
{
    // With eight handles present the call does nothing, so a region is not built twice.
    if (isComplete() || points.isEmpty())
        return;
    QPointF lo = points.first(), hi = lo;
    for (const QPointF &p : points) {
        lo = QPointF(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
        hi = QPointF(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
    }
    const QList<QPointF> positions = handlePositions(mapFromScene(lo), mapFromScene(hi));
    for (int i = 0; i < positions.size(); ++i) {
        GraphicsPoint *point = createPoint(positions.at(i));
        // Edge middles get their own move modes: onPosChanged takes only y from 1 and 5, and only
        // x from 3 and 7.
        if (i == 1 || i == 5)
            point->setMoveMode(1);
        else if (i == 3 || i == 7)
            point->setMoveMode(2);
        connect(point, &GraphicsPoint::posChanged, this, &GraphicsCustomRectItem::onPosChanged);
    }
    updateHandleCursors();
}

void GraphicsCustomRectItem::updateHandleCursors()
{
    if (m_points.size() < 8)
        return;
    static const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                               Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                               Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i)
        PointerCursor::set(m_points.at(i), cursors[i]);
}

void GraphicsCustomRectItem::onPosChanged(QPointF pos)
{
    if (m_points.size() < 8)
        return;
    QPointF a = m_points.at(0)->pos();
    QPointF b = m_points.at(4)->pos();
    // A direct call, as from itemChange, has no sender; the index is then -1, no case applies and
    // the corners stay as they are.
    const int index = m_points.indexOf(qobject_cast<GraphicsPoint *>(sender()));
    switch (index) {
    case 2: a.setY(pos.y()); b.setX(pos.x()); break;
    case 6: b.setY(pos.y()); a.setX(pos.x()); break;
    case 1: a.setY(pos.y()); break;
    case 3: b.setX(pos.x()); break;
    case 5: b.setY(pos.y()); break;
    case 7: a.setX(pos.x()); break;
    case 0: a = pos; break;
    case 4: b = pos; break;
    default: break;
    }
    // A handle dragged past the opposite side swaps roles with its mirror image, so it stays under
    // the pointer. With the right side at x 100, handle 0 dragged to x 150 becomes handle 2, and
    // the sides become 100 and 150.
    if (a.x() > b.x()) {
        std::swap(a.rx(), b.rx());
        m_points.swapItemsAt(0, 2);
        m_points.swapItemsAt(3, 7);
        m_points.swapItemsAt(4, 6);
    }
    if (a.y() > b.y()) {
        std::swap(a.ry(), b.ry());
        m_points.swapItemsAt(0, 6);
        m_points.swapItemsAt(1, 5);
        m_points.swapItemsAt(2, 4);
    }
    const QList<QPointF> positions = handlePositions(a, b);
    for (int i = 0; i < 8; ++i) {
        GraphicsPoint *p = m_points.at(i);
        const bool blocked = p->signalsBlocked();
        // Blocked so that placing the handles cannot re-enter this slot through posChanged; the
        // earlier blocking state is put back afterwards.
        p->blockSignals(true);
        p->placeAt(positions.at(i));
        p->blockSignals(blocked);
    }
    // After a flip the handles have new indices and so need the cursors of their new places.
    updateHandleCursors();
    updateGeometry();
    emit itemPosChanged(true, {mapToScene(a), mapToScene(b)});
}

QPainterPath GraphicsCustomRectItem::shape() const
{
    bool anySelected = isAnyPartSelected();
    // With outline hits on, an unselected region is hit only on its outline; once a part is
    // selected, the whole interior counts.
    if (m_outlineHit && !anySelected)
        return shapeFromPath(buildPath(), m_linePen);
    QPainterPath path;
    const double w = m_linePen.widthF();
    path.addRect(m_rect.normalized().adjusted(-w, -w, w, w));
    return path;
}

QVariant GraphicsCustomRectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant result = GraphicsRectItem::itemChange(change, value);
    // The handles keep their item coordinates when the item moves, but the scene corners change
    // and must be reported again.
    if (change == ItemPositionHasChanged)
        onPosChanged(QPointF());
    return result;
}

#include "moc_GraphicsCustomRectItem.cpp"
