// The box of an item that has nothing to draw yet. Told of a geometry
// change while someone listens to the scene's changes, Qt reports the
// item's old box to the listeners, and a box of no size at all (a null
// QRectF) as a change of the whole scene: a view that keeps what it drew
// would then draw everything again. An empty box that is not null Qt passes
// over.
#pragma once

#include <QRectF>

// At `at`, in the item's coordinates: where it will draw, so that the box
// of its parent's subtree does not reach out to the item's origin.
inline QRectF emptyPlace(const QPointF &at = QPointF())
{
    return QRectF(at, QSizeF(1e-6, 0));
}
