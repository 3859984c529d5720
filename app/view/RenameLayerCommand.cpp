// Renaming a layer in the table, the scene and the statistics selection.
#include "view/RenameLayerCommand.h"

#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "view/VideoWidget.h"

RenameLayerCommand::RenameLayerCommand(const QString &oldName, const QString &newName, MainScene *scene,
                                       QWidget *widget, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_widget(qobject_cast<VideoWidget *>(widget))
    , m_newName(newName)
    , m_oldName(oldName)
    , m_row(m_widget ? m_widget->tableWidget()->findLayerRow(oldName) : -1)
    , m_scene(scene)
{
}

RenameLayerCommand::~RenameLayerCommand() = default;

void RenameLayerCommand::rename(int row, const QString &from, const QString &to)
{
    if (!m_widget)
        return;
    ExpandableTableWidget *table = m_widget->tableWidget();
    if (QTableWidgetItem *header = table->item(row, 0)) {
        header->setText(to);
        header->setToolTip(to);
    }
    if (m_scene)
        m_scene->renameLayer(from, to);
    QMap<QString, QVariant> statistics = table->layerStatistics();
    if (statistics.contains(from))
        statistics.insert(to, statistics.take(from));
    table->setLayerStatistics(statistics);
    // The layer's statistics rows move with it (the record, not the selection).
    QMap<QString, QVariant> states = table->layerItemStates();
    if (states.contains(from))
        states.insert(to, states.take(from));
    table->setLayerItemStates(states);
    m_widget->setModified(true);
}

void RenameLayerCommand::redo()
{
    rename(m_row, m_oldName, m_newName);
}

void RenameLayerCommand::undo()
{
    if (m_widget)
        rename(m_widget->tableWidget()->findLayerRow(m_newName), m_newName, m_oldName);
}
