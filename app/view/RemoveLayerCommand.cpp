// Deleting layers: each removed layer is kept as a snapshot (name, place,
// current, show and fold state, shapes by relative row) and restored from it
// on undo.
#include "view/RemoveLayerCommand.h"

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/ResultTableController.h"

#include <algorithm>

namespace {

// Takes layers with their shapes out of the table and scene and puts them back, one snapshot for
// each removed layer. The constructor turns the given rows into a map of ordinals to names, redo
// fills the snapshots from it, and undo walks them backwards and then empties the list. That list
// also decides ownership: shapes in it belong to the command. Without a result controller or
// scene, redo and undo do nothing.
const QString AllItem = QStringLiteral("AllItem");

QString backgroundName()
{
    return TranslationManager::instance()->translate(QStringLiteral("id_background"));
}

} // namespace

RemoveLayerCommand::RemoveLayerCommand(const QList<int> &rows, MainScene *scene, QObject *owner,
                                       QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_results(ResultTableController::of(owner))
    , m_rows(rows)
    , m_scene(scene)
{
    if (!m_results)
        return;
    ExpandableTableWidget *table = m_results->table();
    for (int row : rows) {
        if (table->isLayerRow(row))
            m_layers.insert(table->layerIndex(row), table->layerName(row));
    }
}

// After an undo the snapshot list is empty, so nothing is freed here and the scene keeps its
// shapes.
RemoveLayerCommand::~RemoveLayerCommand()
{
    // Done: the removed layers' shapes live only in the snapshots.
    for (const LayerSnapshot &snapshot : qAsConst(m_snapshots))
        qDeleteAll(snapshot.shapes);
}

void RemoveLayerCommand::redo()
{
    if (!m_results || !m_scene)
        return;
    ExpandableTableWidget *table = m_results->table();
    std::sort(m_rows.begin(), m_rows.end());
    m_currentLayer = table->currentLayerName();
    for (auto it = m_layers.cbegin(); it != m_layers.cend(); ++it) {
        const QString &name = it.value();
        table->removeLayerStatistics(name);
        table->removeLayerStatistics(AllItem);
        // Earlier passes removed rows, so the index is rebuilt before the header row is looked up
        // by name.
        table->rebuildLayerIndex();
        LayerSnapshot snapshot;
        snapshot.name = name;
        snapshot.headerRow = table->findLayerRow(name);
        snapshot.current = table->isCurrentLayer(name);
        snapshot.visible = table->isLayerVisible(name);
        snapshot.expanded = table->isLayerExpanded(snapshot.headerRow);
        QList<int> ids;
        m_scene->layerShapeIds(name, ids);
        for (int id : qAsConst(ids)) {
            // The row is read while the header is still in place and stored relative to it: header
            // 5 and shape row 7 give key 2. A shape without a row gives -1 - 5 = -6.
            const int row = m_results->itemRowById(id);
            if (GraphicsItemBase *shape = m_scene->takeShape(id))
                snapshot.shapes.insert(row - snapshot.headerRow, shape);
        }
        if (snapshot.current)
            table->setCurrentLayer(backgroundName());
        m_scene->removeLayer(name);
        table->removeLayer(snapshot.headerRow);
        m_snapshots.append(snapshot);
    }
    table->rebuildLayerIndex();
    if (table->itemRowCount() == 0) {
        emit m_results->signalInsertFirstOrDelAllGraphics(false);
        m_scene->setGraphicCount(0);
    }
    m_results->updateStatistics(AllItem);
    m_results->setModified(true);
}

void RemoveLayerCommand::undo()
{
    if (!m_results || !m_scene)
        return;
    ExpandableTableWidget *table = m_results->table();
    for (int i = m_snapshots.size() - 1; i >= 0; --i) {
        const LayerSnapshot &snapshot = m_snapshots.at(i);
        // The map runs from ordinal to name, so this is a search by value; 0 is the fallback.
        const int ordinal = m_layers.key(snapshot.name, 0);
        const int row = table->layerInsertPosition(ordinal);
        table->insertLayerRow(snapshot.name, false, row, ExpandableTableWidget::LayerRow);
        table->rebuildLayerIndex();
        m_scene->addLayer(snapshot.name);
        table->setCurrentLayer(snapshot.name);
        // The layer stays unfolded while its rows come in; a folded one is folded again at the end
        // of the pass.
        table->setLayerExpanded(row, true);
        // Keys ascend, so rows go in from top to bottom. With the header back at row 5, key 2
        // gives row 7 and key -6 gives -1 again.
        for (auto it = snapshot.shapes.cbegin(); it != snapshot.shapes.cend(); ++it) {
            m_scene->addShape(it.value(), true);
            emit m_scene->itemInsert(it.value(), row + it.key());
        }
        table->rebuildLayerIndex();
        if (!snapshot.visible)
            m_results->onSetLayerVisible(snapshot.name, false);
        m_results->updateStatistics(snapshot.name);
        if (!snapshot.expanded) {
            table->setLayerExpanded(row, false);
            table->setLayerCollapsed(row, true);
        }
    }
    table->rebuildLayerIndex();
    m_scene->setGraphicCount(table->itemRowCount());
    // The loop made each restored layer current in turn, so the layer noted by redo is set last.
    table->setCurrentLayer(m_currentLayer);
    // The scene owns the shapes again.
    m_snapshots.clear();
}
