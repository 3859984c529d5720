// Moving shapes or a label: the move is re-applied on every redo but the
// first, and taken back on undo.
#include "scene/MoveShapeCommand.h"

#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsText.h"

// Replays a finished move by adding stored offsets, with sign 1 for redo and -1 for undo. One
// constructor serves a single shape or its label, the other a set of shapes, and a null single
// shape is what sends apply to the set.
MoveShapeCommand::MoveShapeCommand(MainScene *scene, GraphicsItemBase *shape, const QPointF &delta,
                                   const QPointF &labelDelta, int labelIndex, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_scene(scene)
    , m_shape(shape)
    , m_delta(delta)
    , m_labelDelta(labelDelta)
    , m_labelIndex(labelIndex)
{
    // Decided once, from the selection at construction, because apply clears the label's selection
    // and later selections must not change what the step moves.
    if (shape && shape->label() && !shape->isSelected()) {
        bool labelSelected = shape->label()->isSelected();
        for (GraphicsText *extra : shape->extraLabels())
            labelSelected = labelSelected || extra->isSelected();
        m_labelOnly = labelSelected;
    }
}

MoveShapeCommand::MoveShapeCommand(MainScene *scene, const QMap<GraphicsItemBase *, QPointF> &deltas,
                                   QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_scene(scene)
    , m_shapes(scene->selectedShapes())
    , m_deltas(deltas)
{
}

MoveShapeCommand::~MoveShapeCommand() = default;

void MoveShapeCommand::apply(double sign)
{
    if (m_shape) {
        if (m_labelOnly && m_shape->label()) {
            GraphicsText *label = nullptr;
            // Index -1 means the main label and 0 upwards the extra ones; an index past the end
            // moves nothing.
            if (m_labelIndex == -1)
                label = m_shape->label();
            else if (m_labelIndex >= 0 && m_labelIndex < m_shape->extraLabels().size())
                label = m_shape->extraLabels().at(m_labelIndex);
            if (label) {
                label->setSelected(false);
                label->setOffset(label->offset() + sign * m_labelDelta);
                m_shape->updateLabelPosition();
            }
        } else {
            m_shape->moveBy(sign * m_delta.x(), sign * m_delta.y());
        }
    } else {
        for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
            // A shape without an entry gets a zero offset and stays where it is.
            const QPointF delta = m_deltas.value(shape, QPointF());
            shape->moveBy(sign * delta.x(), sign * delta.y());
        }
    }
    if (m_shape && m_shape->QGraphicsItem::scene())
        m_shape->QGraphicsItem::scene()->update();
    else
        m_scene->update();
}

void MoveShapeCommand::redo()
{
    // QUndoStack calls redo on push, when the items are already in place. The first undo clears
    // the flag, so later redos do move them.
    if (m_firstRedoPending)
        return;
    apply(1.0);
}

void MoveShapeCommand::undo()
{
    apply(-1.0);
    m_firstRedoPending = false;
}
