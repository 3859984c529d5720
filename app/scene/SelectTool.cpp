// Select mode: Qt's own item selection and dragging, with the bookkeeping
// that turns a finished drag into one itemMoved report.
#include "scene/SelectTool.h"

#include "constants/DrawType.h"
#include "scene/MainScene.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace {

// Turns a press, drag and release into one move report by comparing positions: the press stores
// the centre of each selected shape and the offset of its label, the base scene handling moves the
// items, and the release emits the differences. The shared pressTarget carries the outcome of the
// press to the later handlers: 2 lets a move start a drag and a release report one, 0 does
// neither. Double-clicks and arrow keys change points directly and send no itemMoved.
QPointF centreOf(const GraphicsItemBase *shape)
{
    return shape->sceneBoundingRect().center();
}

QPointF labelOffset(const GraphicsItemBase *shape)
{
    // A shape without a label answers the zero point at press and release alike, so its label
    // difference is zero.
    return shape->label() ? shape->label()->offset() : QPointF();
}

// The shape an item is part of (itself, a handle or a label of it).
GraphicsItemBase *shapeOf(QGraphicsItem *item)
{
    GraphicsItemBase *shape = nullptr;
    // The walk goes on to the root instead of stopping at the first match, so with nested shapes
    // the outermost one is returned.
    for (; item; item = item->parentItem()) {
        if (item->type() == GraphicsItemBase::Type)
            shape = static_cast<GraphicsItemBase *>(item);
    }
    return shape;
}

bool isSegmentedLine(int kind)
{
    return kind == DrawSegmentedLine || kind == DrawSegmentedVLine || kind == DrawSegmentedHLine;
}

} // namespace

void SelectTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    // The base handling updates the selection, so everything below that reads it has to come after
    // this call.
    scene->baseMouseEvent(event);
    if (GraphicsPoint *point = selectedShape(scene))
        point->setFocus(Qt::OtherFocusReason);
    ToolRegistry *shared = state(scene);
    // Cleared first, so that a press on an empty place does not leave the 2 of an earlier press to
    // the move and release handlers.
    shared->pressTarget = 0;
    const QList<GraphicsItemBase *> selected = scene->selectedShapes();
    if (selected.size() == 1) {
        GraphicsItemBase *shape = selected.first();
        shape->setSelectedHighlight(shape->isAnyPartSelected());
        shared->pressTarget = 2;
        m_pressCentre = centreOf(shape);
        m_pressLabelOffset = labelOffset(shape);
        const QList<GraphicsText *> extras = shape->extraLabels();
        int selectedLabels = shape->label() && shape->label()->isSelected() ? 1 : 0;
        // With several extra labels selected the last one sets the offset; the release picks the
        // last one too, so both offsets belong to the same label while the selection stands.
        for (GraphicsText *extra : extras) {
            if (extra->isSelected()) {
                ++selectedLabels;
                m_pressLabelOffset = extra->offset();
            }
        }
        if (!extras.isEmpty() && selectedLabels >= 2)
            shape->setSelected(true); // several labels: the shape moves whole
        else if (shape->typeId() == DrawLText)
            shape->setSelected(true);
    } else if (selected.size() > 1) {
        shared->pressTarget = 2;
        // Entries of an earlier press must go: the release looks centres up by shape pointer.
        m_pressCentres.clear();
        for (GraphicsItemBase *shape : selected) {
            m_pressCentres.insert(shape, centreOf(shape));
            if (shape->isSelected())
                continue;
            // A shape can be listed with just a label selected; selecting the shape itself then
            // makes it move whole with the others.
            bool labelSelected = shape->label() && shape->label()->isSelected();
            for (GraphicsText *extra : shape->extraLabels())
                labelSelected = labelSelected || extra->isSelected();
            if (labelSelected)
                shape->setSelected(true);
        }
    }
    QList<int> ids;
    for (GraphicsItemBase *shape : selected)
        ids << shape->graphicsId();
    // Sent with an empty list too, when the press left nothing selected.
    emit scene->itemSelected(ids);
    if (GraphicsMeasureScaleItem *bar = scene->selectedScaleBar()) {
        scene->refreshSelection();
        emit scene->signalItemPropertyClick(bar);
    } else if (selected.isEmpty()) {
        // With shapes selected but no scale bar neither branch runs, so no property click is sent.
        emit scene->signalItemPropertyClick(nullptr);
    }
}

void SelectTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    // A drag of the selection begins with the first move after a press on
    // a part of a selected shape (a band drawn over the picture moves none).
    ToolRegistry *shared = state(scene);
    // The selection is listed only once the pointer holds a selected shape.
    if ((event->buttons() & Qt::LeftButton) && shared->pressTarget == 2 && !shared->hasDrag()) {
        // The grabber may be a handle or a label, so it is traced to its shape; without a grabber
        // the result is null and no drag starts.
        GraphicsItemBase *grabbed = shapeOf(scene->mouseGrabberItem());
        if (grabbed && grabbed->isAnyPartSelected()) {
            const QList<GraphicsItemBase *> selected = scene->selectedShapes();
            if (selected.contains(grabbed))
                shared->startDrag(selected);
        }
    }
    // The drag is recorded before this call, so it is already known when the shapes first move.
    scene->baseMouseEvent(event);
}

void SelectTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mouseReleaseEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    ToolRegistry *shared = state(scene);
    shared->endDrag();
    const QList<GraphicsItemBase *> selected = scene->selectedShapes();
    // A plain click leaves both positions equal and so reports no move.
    const bool moved = !fuzzyPointEqual(shared->lastPos, shared->pressPos);
    if (selected.size() == 1 && shared->pressTarget == 2 && moved) {
        GraphicsItemBase *shape = selected.first();
        // The move is measured on the shape, not the pointer: a centre going from (10, 10) to (15,
        // 8) gives (5, -2).
        const QPointF delta = centreOf(shape) - m_pressCentre;
        QPointF labelDelta = labelOffset(shape) - m_pressLabelOffset;
        // Stays -1 when no extra label is selected; labelDelta is then that of the main label.
        int labelIndex = -1;
        const QList<GraphicsText *> extras = shape->extraLabels();
        for (int i = 0; i < extras.size(); ++i) {
            if (extras.at(i)->isSelected()) {
                labelIndex = i;
                labelDelta = extras.at(i)->offset() - m_pressLabelOffset;
            }
        }
        emit scene->itemMoved(shape, delta, labelDelta, labelIndex, QMap<GraphicsItemBase *, QPointF>());
    } else if (selected.size() > 1 && shared->pressTarget == 2 && moved && !m_pressCentres.isEmpty()) {
        QMap<GraphicsItemBase *, QPointF> deltas;
        for (GraphicsItemBase *shape : selected)
            deltas.insert(shape, centreOf(shape) - m_pressCentres.value(shape, QPointF()));
        // A null shape marks the report as one for several shapes; the pointer's own way goes
        // along, so a press at (100, 50) released at (130, 40) gives (30, -10).
        emit scene->itemMoved(nullptr, shared->lastPos - shared->pressPos, QPointF(), -1, deltas);
    }
    // The base release can change the selection, so the reports above, which depend on it, go out
    // first.
    scene->baseMouseEvent(event);
    scene->highlightSelectedShapes();
}

void SelectTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    if (m_item)
        DrawTool::mouseDoubleClickEvent(event, scene);
    const QPointF pos = event->scenePos();
    const QList<QGraphicsItem *> hits = scene->items(pos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *hit : hits) {
        auto *shape = dynamic_cast<GraphicsItemBase *>(hit);
        if (!shape || !isSegmentedLine(shape->typeId()))
            continue;
        // A point found at the place is taken out; when removePointAt() answers false, one is put
        // in there instead.
        if (!shape->removePointAt(pos))
            shape->insertPointAt(pos);
        // Hits come topmost first, so only the uppermost segmented line is edited.
        break;
    }
    scene->baseMouseEvent(event);
}

void SelectTool::keyPressEvent(QKeyEvent *event, MainScene *scene)
{
    GraphicsPoint *point = selectedShape(scene);
    if (!point)
        return;
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = QPointF(-1, 0); break;
    case Qt::Key_Up: step = QPointF(0, -1); break;
    case Qt::Key_Right: step = QPointF(1, 0); break;
    case Qt::Key_Down: step = QPointF(0, 1); break;
    default: return;
    }
    // One unit in the parent's coordinates, with y growing downwards: Up takes (10, 10) to (10,
    // 9).
    point->setPos(point->pos() + step);
    event->accept();
}
