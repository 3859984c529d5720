// Adding a shape: counted and given a result row on redo, taken out of the
// scene (and owned by the command) on undo.
#include "view/AddShapeCommand.h"

#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/ResultTableController.h"

AddShapeCommand::AddShapeCommand(GraphicsItemBase *shape, MainScene *scene, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_shape(shape)
    , m_scene(scene)
    , m_position(shape->pos())
{
}

AddShapeCommand::~AddShapeCommand()
{
    // Only an undone command holds its shape out of the scene; the shape is
    // not touched otherwise, since the scene may already be gone.
    if (m_ownsShape)
        delete m_shape;
}

void AddShapeCommand::redo()
{
    if (!m_shape->QGraphicsItem::scene()) {
        m_scene->placeShape(m_shape);
        m_scene->shapeList().append(m_shape);
        m_shape->setSelectedHighlight(false);
        m_shape->setItemScale(m_scene->itemScale());
        m_scene->adoptScale(m_shape);
    }
    m_ownsShape = false;
    if (!m_shape->isMarker() && m_shape->pointCount() > 1)
        m_scene->setGraphicCount(m_scene->graphicCount() + 1);
    m_shape->setPos(m_position);
    // Only the shape's places change: a view keeping what it drew then
    // draws those again, not every shape.
    m_shape->update();
    if (m_tableIndex < -1)
        m_tableIndex = -1;
    ResultTableController *rows = ResultTableController::of(m_scene->parent());
    if (m_tableIndex != -1 && !m_layerName.isEmpty() && rows) {
        ExpandableTableWidget *table = rows->table();
        const int layerRow = table->findLayerRow(m_layerName);
        const int row = m_tableIndex + layerRow;
        emit m_scene->itemInsert(m_shape, row);
        rows->updateStatistics(table->parentLayerName(row));
        table->restoreLayerFold(table->findLayerRow(m_layerName));
    } else {
        emit m_scene->itemInsert(m_shape, m_tableIndex);
    }
}

void AddShapeCommand::undo()
{
    if (!m_shape->isMarker() && m_shape->pointCount() > 1)
        m_scene->setGraphicCount(m_scene->graphicCount() - 1);
    if (m_shape->QGraphicsItem::scene())
        m_scene->removeItem(m_shape);
    m_scene->shapeList().removeOne(m_shape);
    m_ownsShape = true;
    m_scene->update();
    ResultTableController *rows = ResultTableController::of(m_scene->parent());
    if (!rows)
        return;
    ExpandableTableWidget *table = rows->table();
    const int row = rows->findTableRowByItemId(m_shape);
    m_layerName = table->parentLayerName(row);
    m_tableIndex = row - table->findLayerRow(m_layerName);
    emit m_scene->itemsRemoved({m_shape->graphicsId()});
    rows->updateStatistics(m_layerName);
    rows->setModified(true);
}
