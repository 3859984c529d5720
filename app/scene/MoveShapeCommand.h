// MoveShapeCommand: a finished drag of one shape, of a label only, or of
// several shapes, as an undo step. The items were already dragged when it
// is pushed, so its first redo does nothing.
#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QUndoCommand>

class GraphicsItemBase;
class MainScene;

class MoveShapeCommand : public QUndoCommand
{
public:
    MoveShapeCommand(MainScene *scene, GraphicsItemBase *shape, const QPointF &delta, const QPointF &labelDelta,
                     int labelIndex, QUndoCommand *parent = nullptr);
    MoveShapeCommand(MainScene *scene, const QMap<GraphicsItemBase *, QPointF> &deltas,
                     QUndoCommand *parent = nullptr);
    ~MoveShapeCommand() override;

    void undo() override;
    void redo() override;

    bool isLabelOnly() const { return m_labelOnly; }

private:
    void apply(double sign);

    MainScene *m_scene;
    GraphicsItemBase *m_shape = nullptr;
    QList<GraphicsItemBase *> m_shapes;
    QPointF m_delta;
    QPointF m_labelDelta;
    QMap<GraphicsItemBase *, QPointF> m_deltas;
    bool m_firstRedoPending = true;
    bool m_labelOnly = false;
    int m_labelIndex = -1;
};
