// Adding a layer: its header row goes just above the whole-table statistics
// rows; undo remembers its current, show and fold state for the next redo.
#include "view/AddLayerCommand.h"

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "view/ResultTableController.h"

AddLayerCommand::AddLayerCommand(const QString &name, QObject *owner, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_rows(ResultTableController::of(owner))
    , m_name(name)
    , m_currentLayer(name)
    , m_row(m_rows ? m_rows->table()->rowCount() - m_rows->table()->statisticsRowCount() : -1)
{
}

AddLayerCommand::~AddLayerCommand() = default;

void AddLayerCommand::redo()
{
    if (!m_rows)
        return;
    ExpandableTableWidget *table = m_rows->table();
    m_row = table->rowCount() - table->statisticsRowCount();
    m_rows->addLayerRow(m_name, m_row);
    table->setCurrentLayer(m_currentLayer);
    table->setLayerVisible(m_name, m_visible);
    if (table->isLayerExpanded(m_row) != m_expanded)
        table->onCellClicked(m_row, 0);
}

void AddLayerCommand::undo()
{
    if (!m_rows)
        return;
    ExpandableTableWidget *table = m_rows->table();
    m_currentLayer = table->currentLayerName();
    m_row = table->findLayerRow(m_name);
    m_visible = table->isLayerVisible(m_name);
    m_expanded = table->isLayerExpanded(m_row);
    if (m_row >= 0)
        table->removeRow(m_row);
    table->rebuildLayerIndex();
    if (table->rowCount() == 1)
        table->setCurrentLayer(TranslationManager::instance()->translate(QStringLiteral("id_background")));
}
