// AddLayerCommand: a new layer of a tab's result table and scene, as an
// undo step. The owner is the tab's ResultTableController or the tab itself.
#pragma once

#include <QString>
#include <QUndoCommand>

class QObject;
class ResultTableController;

class AddLayerCommand : public QUndoCommand
{
public:
    AddLayerCommand(const QString &name, QObject *owner, QUndoCommand *parent = nullptr);
    ~AddLayerCommand() override;

    void undo() override;
    void redo() override;

private:
    ResultTableController *m_rows;
    QString m_name;
    QString m_currentLayer;
    int m_row;
    bool m_visible = true;
    bool m_expanded = true;
};
