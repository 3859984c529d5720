// Adding a layer: its header row goes just above the whole-table statistics
// rows; undo remembers its current, show and fold state for the next redo.
#include "view/AddLayerCommand.h"

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "view/VideoWidget.h"

AddLayerCommand::AddLayerCommand(const QString &name, QWidget *widget, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_widget(qobject_cast<VideoWidget *>(widget))
    , m_name(name)
    , m_currentLayer(name)
    , m_row(m_widget ? m_widget->tableWidget()->rowCount() - m_widget->tableWidget()->statisticsRowCount() : -1)
{
}

AddLayerCommand::~AddLayerCommand() = default;

void AddLayerCommand::redo()
{
    if (!m_widget)
        return;
    ExpandableTableWidget *table = m_widget->tableWidget();
    m_row = table->rowCount() - table->statisticsRowCount();
    m_widget->addLayerRow(m_name, m_row);
    table->setCurrentLayer(m_currentLayer);
    table->setLayerVisible(m_name, m_visible);
    if (table->isLayerExpanded(m_row) != m_expanded)
        table->onCellClicked(m_row, 0);
}

void AddLayerCommand::undo()
{
    if (!m_widget)
        return;
    ExpandableTableWidget *table = m_widget->tableWidget();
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
