// AddShapeCommand: a shape drawn in a tab, as an undo step. Pushed for a
// shape the scene already holds, so its first redo only counts it and adds
// its result row. While undone the command owns the shape.
#pragma once

#include <QPointF>
#include <QString>
#include <QUndoCommand>

class GraphicsItemBase;
class MainScene;

class AddShapeCommand : public QUndoCommand
{
public:
    AddShapeCommand(GraphicsItemBase *shape, MainScene *scene, QUndoCommand *parent = nullptr);
    ~AddShapeCommand() override;

    void undo() override;
    void redo() override;

private:
    GraphicsItemBase *m_shape;
    MainScene *m_scene;
    QPointF m_position;
    int m_tableIndex = -1;  // relative row saved by undo
    QString m_layerName;    // layer saved by undo
    bool m_ownsShape = false; // undone: the shape is out of the scene
};
