// Deleting shapes: taken out of the scene and the table on redo, put back
// at their old list positions and result rows on undo.
#include "view/RemoveShapeCommand.h"

#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/ResultTableController.h"

#include <algorithm>

// Removes a set of shapes from the scene's list and the result table, and returns them to the same
// places. The constructor records the places while everything is still there: list positions
// parallel to the shapes, and rows as layer name plus distance from the layer's header. Redo takes
// the shapes and their ownership, undo gives both back, and m_ownsShapes tells the destructor
// which side it is on.
RemoveShapeCommand::RemoveShapeCommand(MainScene *scene, const QList<int> &ids, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_scene(scene)
    , m_ids(ids)
    , m_results(ResultTableController::of(scene->parent()))
{
    const QList<GraphicsItemBase *> &list = scene->shapeList();
    for (int id : ids) {
        auto found = std::find_if(list.cbegin(), list.cend(),
                                  [id](GraphicsItemBase *shape) { return shape->graphicsId() == id; });
        // An unknown id or a repeated one is skipped, which keeps m_shapes and m_listPositions the
        // same length and free of duplicates.
        if (found == list.cend() || m_shapes.contains(*found))
            continue;
        m_shapes << *found;
        m_listPositions << int(found - list.cbegin());
    }
    m_allShapes = ids.size() == list.size();
    if (m_allShapes) {
        m_savedNextId = scene->nextGraphicsId();
        m_savedCount = scene->graphicCount();
    }
    if (!m_results)
        return;
    ExpandableTableWidget *table = m_results->table();
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        const int row = m_results->itemRowById(shape->graphicsId());
        if (row < 0)
            continue;
        const QString layer = table->parentLayerName(row);
        m_rows.insert(qMakePair(layer, row - table->findLayerRow(layer)), shape);
        // Used as a set of layer names; the value 0 carries nothing.
        m_layers.insert(layer, 0);
    }
}

RemoveShapeCommand::~RemoveShapeCommand()
{
    if (m_ownsShapes)
        qDeleteAll(m_shapes);
}

void RemoveShapeCommand::redo()
{
    QList<int> removed;
    for (GraphicsItemBase *shape : qAsConst(m_shapes)) {
        if (shape->QGraphicsItem::scene())
            m_scene->removeItem(shape);
        m_scene->shapeList().removeOne(shape);
        removed << shape->graphicsId();
    }
    m_ownsShapes = true;
    // The removed shapes have left the list by now, so only the remaining ones are passed on.
    m_scene->renumberItems(m_scene->shapeList());
    m_scene->update();
    emit m_scene->itemsRemoved(removed);
    if (m_results) {
        for (auto it = m_layers.cbegin(); it != m_layers.cend(); ++it) {
            m_results->updateStatistics(it.key());
            m_results->table()->rebuildLayerIndex();
        }
    }
    if (m_allShapes) {
        m_scene->setNextGraphicsId(1);
        m_scene->setGraphicCount(0);
    }
    if (m_results)
        m_results->setModified(true);
}

void RemoveShapeCommand::undo()
{
    // Back into the list in ascending position order, so that every shape
    // regains its old place.
    QList<int> order;
    for (int i = 0; i < m_shapes.size(); ++i)
        order << i;
    // Positions refer to the full list, so lower ones must be filled first. With B (1) and D (3)
    // taken from A B C D E, A C E becomes A B C E and then A B C D E; D first would end as A B C E
    // D.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_listPositions.at(a) < m_listPositions.at(b); });
    QList<GraphicsItemBase *> &list = m_scene->shapeList();
    for (int i : qAsConst(order)) {
        GraphicsItemBase *shape = m_shapes.at(i);
        m_scene->placeShape(shape);
        shape->setSelectedHighlight(false);
        m_scene->adoptScale(shape);
        const int position = m_listPositions.at(i);
        // A position beyond the present list goes to its end instead of out of range.
        if (position < 0 || position > list.size())
            list.append(shape);
        else
            list.insert(position, shape);
    }
    m_ownsShapes = false;
    m_layers.clear();
    if (m_results) {
        ExpandableTableWidget *table = m_results->table();
        // The map sorts by layer and then by relative row, so within a layer upper rows return
        // before lower ones.
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            const QString &layer = it.key().first;
            m_layers.insert(layer, 0);
            it.value()->setShapeVisible(true);
            // The header is looked up anew for each shape, because rows inserted for another layer
            // may have moved it.
            emit m_scene->itemInsert(it.value(), it.key().second + table->findLayerRow(layer));
            m_results->updateStatistics(layer);
            table->restoreLayerFold(table->findLayerRow(layer));
            table->rebuildLayerIndex();
        }
    } else {
        for (GraphicsItemBase *shape : qAsConst(m_shapes))
            emit m_scene->itemInsert(shape, -1);
    }
    m_scene->renumberItems(list);
    if (m_allShapes) {
        // Redo reset both counters when the whole list was deleted, so the values saved at
        // construction return.
        m_scene->setNextGraphicsId(m_savedNextId);
        m_scene->setGraphicCount(m_savedCount);
    }
    // The shapes put back change only their places.
    for (GraphicsItemBase *shape : qAsConst(m_shapes))
        shape->update();
    if (m_results)
        m_results->setModified(true);
}
