// RemoveShapeCommand: shapes deleted from a tab, as an undo step. While done
// the command owns the shapes it took out of the scene and frees them when
// it is discarded; undone, the scene owns them again.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUndoCommand>

class GraphicsItemBase;
class MainScene;
class ResultTableController;

class RemoveShapeCommand : public QUndoCommand
{
public:
    RemoveShapeCommand(MainScene *scene, const QList<int> &ids, QUndoCommand *parent = nullptr);
    ~RemoveShapeCommand() override;

    void undo() override;
    void redo() override;

private:
    QList<GraphicsItemBase *> m_shapes;
    QList<int> m_listPositions;
    MainScene *m_scene;
    QList<int> m_ids;
    // (layer, relative row) of each shape's result row.
    QMap<QPair<QString, int>, GraphicsItemBase *> m_rows;
    QMap<QString, int> m_layers;
    ResultTableController *m_results;
    int m_savedNextId = 1;
    int m_savedCount = 0;
    bool m_allShapes = false;
    bool m_ownsShapes = false;
};
