// VideoWidget: the undo steps of drawn and moved shapes, undo and redo, the
// modified flag, and the result-table slots and accessors, which the tab's
// ResultTableController serves.
#include "view/VideoWidget.h"

#include <QUndoStack>

#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "scene/MoveShapeCommand.h"
#include "shapes/GraphicsItemBase.h"
#include "view/AddShapeCommand.h"
#include "view/ResultTableController.h"

// Records drawn and moved shapes as undo steps, keeps the tab's modified flag, and hands the
// result-table work to the controller in m_resultTable. Signals and callers address the widget,
// which passes their arguments on and returns the controller's answer, so the table's state stays
// in one place. The controller is used without a null test and must exist before any of the
// forwarding methods is called. The CSV export adds a condition of its own before it forwards.
void VideoWidget::onItemAdded(GraphicsItemBase *item)
{
    if (!item)
        return;
    // The shape's own scene is preferred. A shape that is in no scene, or in one of another type,
    // gives null here and falls back to the tab's scene.
    auto *scene = dynamic_cast<MainScene *>(item->scene());
    // QUndoStack::push takes ownership of the command and runs its redo() at once, so the step is
    // carried out here and not only recorded.
    m_undoStack->push(new AddShapeCommand(item, scene ? scene : m_scene));
}

void VideoWidget::onItemMoved(GraphicsItemBase *item, QPointF delta, QPointF textdelta, int selectedGraphicsTextIndex,
                              QMap<GraphicsItemBase *, QPointF> deltaList)
{
    // A given item means one shape moved, with its text offset. A null item means a group move,
    // and only deltaList is used.
    if (item)
        m_undoStack->push(new MoveShapeCommand(m_scene, item, delta, textdelta, selectedGraphicsTextIndex));
    else
        m_undoStack->push(new MoveShapeCommand(m_scene, deltaList));
}

void VideoWidget::setModified(bool modified)
{
    // A live camera tab does not take the flag, and setting the same value again does nothing, so
    // the signal marks a real change.
    if (m_videoMode || modified == m_modified)
        return;
    m_modified = modified;
    // Only the change to modified is announced; clearing the flag is silent. The this-> is needed
    // because the parameter hides the signal of the same name.
    if (modified)
        emit this->modified(this);
}

// Names of the form on_object_signal are what Qt's connectSlotsByName matches, so renaming such a
// slot or its button can cut the link without a compile error.
void VideoWidget::on_undo_btn_clicked()
{
    if (m_undoStack && m_undoStack->canUndo())
        m_undoStack->undo();
}

void VideoWidget::on_redo_btn_clicked()
{
    if (m_undoStack && m_undoStack->canRedo())
        m_undoStack->redo();
}

// ---- served by the result table ----

ExpandableTableWidget *VideoWidget::tableWidget() const
{
    return m_resultTable->table();
}

QMenu *VideoWidget::tableMenu() const
{
    return m_resultTable->menu();
}

QMap<QString, int> VideoWidget::columnKeys() const
{
    // Returned by value: changing the map does not change the controller's columns.
    return m_resultTable->columnKeys();
}

bool VideoWidget::showLastOnly() const
{
    return m_resultTable->showLastOnly();
}

QMap<int, QVariant> VideoWidget::sheetProperties() const
{
    return m_resultTable->sheetProperties();
}

DataDisplayDialog *VideoWidget::dataDisplayDialog()
{
    return m_resultTable->dataDisplayDialog();
}

bool VideoWidget::hasTableData() const
{
    return m_resultTable->hasTableData();
}

int VideoWidget::tableRowCount() const
{
    // Counts the widget's rows of whatever kind, hidden ones included, so it is not the number of
    // shapes. hasTableData is a separate question to the controller.
    return m_resultTable->table()->rowCount();
}

void VideoWidget::setDataDisplayVisible(bool visible)
{
    m_resultTable->setDataDisplayVisible(visible);
}

QStringList VideoWidget::measurementColumnTitles()
{
    // Static on the controller, like numericText below, so it needs no table to exist.
    return ResultTableController::measurementColumnTitles();
}

QString VideoWidget::numericText(const QString &text)
{
    return ResultTableController::numericText(text);
}

QString VideoWidget::csvHeaderLine() const
{
    return m_resultTable->csvHeaderLine();
}

// False means either that shapes are still loading or that the controller's export returned false;
// the return value does not tell the two apart, but the first case leaves a warning in the log.
bool VideoWidget::exportMeasurementCsv(const QString &path)
{
    // Written now, the file would list only the shapes in so far.
    if (isLoadingShapes()) {
        qWarning().noquote() << "Measurement export refused while the shapes load:" << path;
        return false;
    }
    return m_resultTable->exportMeasurementCsv(path);
}

void VideoWidget::initResultTable()
{
    m_resultTable->initResultTable();
}

void VideoWidget::applyShowLastOnly(ExpandableTableWidget *table)
{
    // The table is the caller's argument and not necessarily the one tableWidget() returns.
    m_resultTable->applyShowLastOnly(table);
}

void VideoWidget::applyDataDisplaySettings(const QMap<int, QVariant> &sheet,
                                           const QMap<QString, QMap<int, bool>> &statistics)
{
    m_resultTable->applyDataDisplaySettings(sheet, statistics);
}

void VideoWidget::applyColumnVisibility()
{
    m_resultTable->applyColumnVisibility();
}

void VideoWidget::setItemData(DrawType type, int index, QStringList dataList)
{
    m_resultTable->setItemData(type, index, dataList);
}

void VideoWidget::onItemUpdated(GraphicsItemBase *b)
{
    m_resultTable->onItemUpdated(b);
}

void VideoWidget::onItemSelectedChanged(QList<int> selectedItemIds)
{
    m_resultTable->onItemSelectedChanged(selectedItemIds);
}

void VideoWidget::onTableSelectionChanged()
{
    m_resultTable->onTableSelectionChanged();
}

void VideoWidget::on_showLast_cBox_clicked(bool checked)
{
    // A click and a state set from outside enter the controller by different methods;
    // onShowLastOnlyState below is the other one.
    m_resultTable->onShowLastClicked(checked);
}

void VideoWidget::onShowLastOnlyState(bool value)
{
    m_resultTable->onShowLastOnlyState(value);
}

void VideoWidget::on_dataDisplay_btn_clicked()
{
    m_resultTable->onDataDisplayRequested();
}

void VideoWidget::menuRequest(QPoint p)
{
    m_resultTable->menuRequest(p);
}

// Two look-ups share this name, one by shape and one by ID. A literal 0 could mean a null pointer
// or an ID, but as an int it picks the ID version.
int VideoWidget::findTableRowByItemId(GraphicsItemBase *shape) const
{
    return m_resultTable->findTableRowByItemId(shape);
}

int VideoWidget::findTableRowByItemId(int graphicsId) const
{
    return m_resultTable->findTableRowByItemId(graphicsId);
}

int VideoWidget::itemRowById(int graphicsId) const
{
    return m_resultTable->itemRowById(graphicsId);
}

void VideoWidget::addLayerRow(const QString &name, int row)
{
    m_resultTable->addLayerRow(name, row);
}

bool VideoWidget::confirmClearLayers()
{
    // The answer goes back unchanged, so the caller has to stop when it is false.
    return m_resultTable->confirmClearLayers();
}

void VideoWidget::onItemInserted(GraphicsItemBase *b, int index)
{
    m_resultTable->onItemInserted(b, index);
}

void VideoWidget::onItemsRemoved(QList<int> removedItemIDs)
{
    m_resultTable->onItemsRemoved(removedItemIDs);
}

void VideoWidget::onSetLayerVisible(QString layerName, bool visible)
{
    m_resultTable->onSetLayerVisible(layerName, visible);
}

void VideoWidget::onSetCurLayer(QString layerName)
{
    m_resultTable->onSetCurLayer(layerName);
}

void VideoWidget::onRowShowToggled(int row, bool checked)
{
    m_resultTable->onRowShowToggled(row, checked);
}

void VideoWidget::updateStatistics(QString layerName)
{
    m_resultTable->updateStatistics(layerName);
}

void VideoWidget::on_newLayer_btn_clicked()
{
    m_resultTable->newLayer();
}

void VideoWidget::on_modifyLayerName_btn_clicked()
{
    m_resultTable->renameLayer();
}

void VideoWidget::on_deleteLayer_btn_clicked()
{
    m_resultTable->deleteLayer();
}

void VideoWidget::on_delItem_btn_clicked()
{
    m_resultTable->delItem();
}

void VideoWidget::delItem()
{
    // Same controller call as the button's slot above, for callers that have no button.
    m_resultTable->delItem();
}

void VideoWidget::on_delAll_btn_clicked()
{
    // The button goes to delAll and the plain method below to delAllItem. They are two different
    // controller methods, so one should not be swapped for the other.
    m_resultTable->delAll();
}

void VideoWidget::delAllItem()
{
    m_resultTable->delAllItem();
}

void VideoWidget::onDelGraphicsFromLayer()
{
    m_resultTable->onDelGraphicsFromLayer();
}
