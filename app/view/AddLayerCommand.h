// AddLayerCommand: a new layer of a tab's result table and scene, as an
// undo step.
#pragma once

#include <QString>
#include <QUndoCommand>

class QWidget;
class VideoWidget;

class AddLayerCommand : public QUndoCommand
{
public:
    AddLayerCommand(const QString &name, QWidget *widget, QUndoCommand *parent = nullptr);
    ~AddLayerCommand() override;

    void undo() override;
    void redo() override;

private:
    VideoWidget *m_widget;
    QString m_name;
    QString m_currentLayer;
    int m_row;
    bool m_visible = true;
    bool m_expanded = true;
};
