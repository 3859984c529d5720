// Renaming a layer in the table, the scene and the statistics selection.
#include "view/RenameLayerCommand.h"

#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "view/ResultTableController.h"

// Swaps one layer name for another in the table header, the scene and two maps keyed by layer
// name. Redo and undo share one helper with the names exchanged. m_row is found through m_rows, so
// m_rows must stay declared before it.
RenameLayerCommand::RenameLayerCommand(const QString &oldName, const QString &newName, MainScene *scene,
                                       QObject *owner, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_rows(ResultTableController::of(owner))
    , m_newName(newName)
    , m_oldName(oldName)
    , m_row(m_rows ? m_rows->table()->findLayerRow(oldName) : -1)
    , m_scene(scene)
{
}

RenameLayerCommand::~RenameLayerCommand() = default;

void RenameLayerCommand::rename(int row, const QString &from, const QString &to)
{
    if (!m_rows)
        return;
    ExpandableTableWidget *table = m_rows->table();
    // A row of -1 has no item; the header text is then skipped, but the scene and the maps are
    // still renamed.
    if (QTableWidgetItem *header = table->item(row, 0)) {
        header->setText(to);
        header->setToolTip(to);
    }
    if (m_scene)
        m_scene->renameLayer(from, to);
    QMap<QString, QVariant> statistics = table->layerStatistics();
    // A layer without an entry gets none under the new name; otherwise the value moves and the old
    // key goes.
    if (statistics.contains(from))
        statistics.insert(to, statistics.take(from));
    table->setLayerStatistics(statistics);
    // The layer's statistics rows move with it (the record, not the selection).
    QMap<QString, QVariant> states = table->layerItemStates();
    if (states.contains(from))
        states.insert(to, states.take(from));
    table->setLayerItemStates(states);
    m_rows->setModified(true);
}

void RenameLayerCommand::redo()
{
    // Uses the header row found at construction, while undo searches for the new name at the time
    // it runs.
    rename(m_row, m_oldName, m_newName);
}

void RenameLayerCommand::undo()
{
    if (m_rows)
        rename(m_rows->table()->findLayerRow(m_newName), m_newName, m_oldName);
}
