// RemoveLayerCommand: layers deleted with their shapes, as an undo step.
// While done the command owns the shapes of the removed layers (kept in its
// snapshots) and frees them when it is discarded.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUndoCommand>

class GraphicsItemBase;
class MainScene;
class QObject;
class ResultTableController;

struct LayerSnapshot
{
    QString name;
    int headerRow = -1;
    bool current = false;
    bool visible = true;
    bool expanded = true;
    // Relative row → shape; shapes without a result row share a key.
    QMultiMap<int, GraphicsItemBase *> shapes;
};

class RemoveLayerCommand : public QUndoCommand
{
public:
    RemoveLayerCommand(const QList<int> &rows, MainScene *scene, QObject *owner, QUndoCommand *parent = nullptr);
    ~RemoveLayerCommand() override;

    void undo() override;
    void redo() override;

private:
    ResultTableController *m_results;
    QList<int> m_rows;
    QMap<int, QString> m_layers; // layer ordinal → name
    QString m_currentLayer;
    QList<LayerSnapshot> m_snapshots;
    MainScene *m_scene;
};
