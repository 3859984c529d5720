// RenameLayerCommand: a layer's new name in the result table, the scene and
// the statistics selection, as an undo step.
#pragma once

#include <QString>
#include <QUndoCommand>

class MainScene;
class QObject;
class ResultTableController;

class RenameLayerCommand : public QUndoCommand
{
public:
    RenameLayerCommand(const QString &oldName, const QString &newName, MainScene *scene, QObject *owner,
                       QUndoCommand *parent = nullptr);
    ~RenameLayerCommand() override;

    void undo() override;
    void redo() override;

private:
    void rename(int row, const QString &from, const QString &to);

    ResultTableController *m_rows;
    QString m_newName;
    QString m_oldName;
    int m_row;
    MainScene *m_scene;
};
