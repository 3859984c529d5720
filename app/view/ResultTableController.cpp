// ResultTableController: construction, the result rows that follow the
// scene's shapes (inserted, changed and removed rows, the value cells cut
// from the measurement text, the show-data boxes, row look-ups), the
// selection mirrored between table and scene, "show last only" and the
// result-sheet dialog.
#include "view/ResultTableController.h"

#include "dialogs/DataDisplayDialog.h"
#include "foundation/DisplayNames.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/StatisticsInfo.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/MeasurementLineParts.h"
#include "shapes/ResultColumns.h"
#include "view/AddLayerCommand.h"
#include "view/ShowDataBoxDelegate.h"
#include "view/VideoWidget.h"

#include <QDebug>
#include <QHash>
#include <QItemSelection>
#include <QBoxLayout>
#include <QLayout>
#include <QRegExp>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QUndoStack>

#include <algorithm>

ResultTableController::ResultTableController(VideoWidget *view, QWidget *container)
    : QObject(view)
    , m_view(view)
    , m_container(container)
{
}

ExpandableTableWidget *ResultTableController::table() const
{
    // A tab shows its table only once a shape is measured, and many never
    // do: the table and its model are made on first need.
    if (!m_table)
        const_cast<ResultTableController *>(this)->buildTable();
    return m_table;
}

void ResultTableController::buildTable()
{
    m_table = new ExpandableTableWidget(m_container);
    m_table->setObjectName(QStringLiteral("TableWidget_tWid"));
    m_table->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Hidden until its first rows arrive or the show button asks for it.
    m_table->hide();
    // The table takes the height the panel gets (the bar above it keeps its own).
    if (auto *box = qobject_cast<QBoxLayout *>(m_container->layout()))
        box->addWidget(m_table, 1);
    else
        m_container->layout()->addWidget(m_table);
    m_boxDelegate = new ShowDataBoxDelegate(m_table);
    connect(m_table, &ExpandableTableWidget::rowBoxToggled, this, &ResultTableController::onRowShowToggled);
    setupTable();
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &ResultTableController::menuRequest);
    connect(m_table, &ExpandableTableWidget::signalSetCurLayer, this, &ResultTableController::onSetCurLayer);
    connect(m_table, &ExpandableTableWidget::signalSetLayerVisible, this, &ResultTableController::onSetLayerVisible);
    connect(m_table, &ExpandableTableWidget::signalMeasureCellEdited, this, &ResultTableController::updateStatistics);
    connect(m_table, &QTableWidget::itemSelectionChanged, m_view, &VideoWidget::onTableSelectionChanged);
}

ResultTableController::~ResultTableController() = default;

DataDisplayDialog *ResultTableController::dataDisplayDialog()
{
    // Every view has a controller; few ever open the dialog.
    if (!m_dataDisplayDialog)
        m_dataDisplayDialog = std::make_unique<DataDisplayDialog>();
    return m_dataDisplayDialog.get();
}

ResultTableController *ResultTableController::of(QObject *widget)
{
    if (auto *controller = qobject_cast<ResultTableController *>(widget))
        return controller;
    if (auto *view = qobject_cast<VideoWidget *>(widget))
        return view->resultTable();
    return nullptr;
}

void ResultTableController::setModified(bool modified)
{
    m_view->setModified(modified);
}

MainScene *ResultTableController::scene() const
{
    return m_view->scene();
}

QUndoStack *ResultTableController::undoStack() const
{
    return m_view->undoStack();
}

bool ResultTableController::hasTableData() const
{
    return m_table && m_table->itemRowCount() > 0;
}

void ResultTableController::setDataDisplayVisible(bool visible)
{
    for (const char *name : {"newLayer_btn", "deleteLayer_btn", "modifyLayerName_btn"}) {
        if (QPushButton *button = m_view->findChild<QPushButton *>(QString::fromLatin1(name)))
            button->setVisible(visible);
    }
    m_dataDisplayVisible = visible;
}

void ResultTableController::restoreShowLastOnly(bool value)
{
    if (value != m_showLastOnly) {
        m_showLastOnly = value;
        qDebug() << "onShowLastOnlyState = " << m_showLastOnly;
    }
}


int ResultTableController::decimals() const
{
    const QMap<DrawProperty, QVariant> settings = m_view->drawSettings();
    if (settings.contains(DrawProperty::OtherSetFloatNum))
        return settings.value(DrawProperty::OtherSetFloatNum).toInt();
    return scene() ? scene()->drawProperties().value(DrawProperty::OtherSetFloatNum, 2).toInt() : 2;
}

void ResultTableController::onItemInserted(GraphicsItemBase *b, int index)
{
    if (!b)
        return;
    if (m_firstInsertionPending) {
        // Once: a document's rows all arrive in one turn of the event loop,
        // and showing the table again for each of them re-laid out the tab
        // and re-read its icon thousands of times.
        m_firstInsertionPending = false;
        if (m_bulkLoading)
            m_firstRowsWhileLoading = true;
        else
            emit firstRowsInserted();
    }
    // The tab's first layer comes with its first shape, as one undo step.
    if (table()->rowCount() == 1)
        undoStack()->push(
            new AddLayerCommand(TranslationManager::instance()->translate(QStringLiteral("id_layer01")), this));
    QString layerName;
    int layerRow = -1;
    table()->insertionLayer(layerName, layerRow);

    const QString text = b->measurementText();
    QString number;
    const int open = text.indexOf(QLatin1Char('['));
    const int close = text.indexOf(QLatin1Char(']'));
    if (open >= 0 && close >= 0)
        number = text.mid(open + 1, close - open - 1);
    const QStringList lines = (b->typeName() + QLatin1Char('\n') + text).split(QLatin1Char('\n'));
    QString name = lines.first();
    translateDisplayName(name);

    int row = layerRow + 1 + table()->layerItemCount(layerRow);
    if (index > 0)
        row = index;
    // The row comes with its place in the layer index.
    table()->insertItemRow(row, b->graphicsId(), name);
    if (QTableWidgetItem *nameItem = table()->item(row, 1))
        nameItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setRowShowCell(table(), row, 0, number, Qt::Checked);
    writeShapeCells(b, row, lines);

    emit signalInsertFirstOrDelAllGraphics(true);
    if (!m_view->isLoading())
        m_view->setModified(true);
    table()->refreshStatistics(m_unitText, decimals(), QString(), true);
    // A document's rows scroll the table once, to the last of them, when
    // all are in (finishLoading); a still file's opening is such a load.
    if (m_bulkLoading) {
        m_pendingScroll = table()->model()->index(row, 1);
        m_scrollPending = true;
        return;
    }
    if (QTableWidgetItem *nameItem = table()->item(row, 1))
        table()->scrollToItem(nameItem, QAbstractItemView::PositionAtBottom);
    else
        table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
}

void ResultTableController::startLoading()
{
    m_bulkLoading = true;
    m_showAfterLoading = m_table && !m_table->isHidden();
    if (m_showAfterLoading)
        m_table->hide();
}

void ResultTableController::finishLoading()
{
    m_bulkLoading = false;
    if (m_firstRowsWhileLoading) {
        m_firstRowsWhileLoading = false;
        emit firstRowsInserted();
    } else if (m_showAfterLoading) {
        m_table->show();
    }
    m_showAfterLoading = false;
    if (!m_scrollPending)
        return;
    m_scrollPending = false;
    const int row = m_pendingScroll.isValid() ? m_pendingScroll.row() : -1;
    m_pendingScroll = QPersistentModelIndex();
    if (QTableWidgetItem *nameItem = row >= 0 ? table()->item(row, 1) : nullptr)
        table()->scrollToItem(nameItem, QAbstractItemView::PositionAtBottom);
    else
        table()->verticalScrollBar()->setValue(table()->verticalScrollBar()->maximum());
}

void ResultTableController::onItemsRemoved(QList<int> removedItemIDs)
{
    if (!m_table) // no rows to remove
        return;
    m_table->setUpdatesEnabled(false);
    QList<int> rows;
    for (int id : qAsConst(removedItemIDs)) {
        const int row = findTableRowByItemId(id);
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    // From the bottom up, so that a removal does not shift the next.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows))
        m_table->removeRow(row);
    m_table->setUpdatesEnabled(true);
    m_table->rebuildLayerIndex();
    m_table->refreshStatistics(m_unitText, decimals(), QString(), true);
    applyShowLastOnly(m_table);
    // The last shape went: the main window hides its fused-graphics button.
    if (!rows.isEmpty() && m_table->itemRowCount() == 0)
        emit signalInsertFirstOrDelAllGraphics(false);
}

void ResultTableController::setRowShowCell(ExpandableTableWidget *table, int row, int column, const QString &text, int state)
{
    // The table holds the box; the delegate draws it as the styled box.
    Q_UNUSED(column);
    table->setRowBox(row, text, Qt::CheckState(state), table->isLayerVisible(table->parentLayerName(row)));
    if (m_showLastOnly)
        applyShowLastOnly(table);
}

void ResultTableController::onRowShowToggled(int row, bool checked)
{
    const QTableWidgetItem *item = row >= 0 ? table()->item(row, 1) : nullptr;
    const int id = item ? item->data(Qt::UserRole).toInt() : -1;
    scene()->setItemPointsVisibleById(id, checked);
    table()->clearSelection();
}

bool ResultTableController::isRowChecked(int row) const
{
    return table()->isRowBoxChecked(row);
}

void ResultTableController::setRowChecked(int row, bool checked)
{
    table()->setRowBoxChecked(row, checked);
}

QRect ResultTableController::rowBoxRect(int row) const
{
    table();
    return m_boxDelegate->clickRect(row);
}

int ResultTableController::findTableRowByItemId(GraphicsItemBase *shape) const
{
    if (!shape || shape->graphicsId() == 0)
        return -1;
    return findTableRowByItemId(shape->graphicsId());
}

int ResultTableController::findTableRowByItemId(int graphicsId) const
{
    return itemRowById(graphicsId);
}

int ResultTableController::itemRowById(int graphicsId) const
{
    // Shapes' rows exist only in a table that has been made.
    if (!m_table)
        return -1;
    // The shape id a row holds (none for layer and statistics rows).
    auto storedId = [this](int row) {
        const QTableWidgetItem *item = m_table->item(row, 1);
        return item ? item->data(Qt::UserRole) : QVariant();
    };
    // Every shape is looked up after a change of the calibration or the
    // scale: searching the table for each was quadratic in the rows. Rows
    // move as rows come and go, so a kept row is checked, and the table is
    // read again whole when it no longer holds the shape.
    const auto kept = m_rowOfId.constFind(graphicsId);
    if (kept != m_rowOfId.cend() && *kept < m_table->rowCount()) {
        const QVariant stored = storedId(*kept);
        if (stored.isValid() && stored.toInt() == graphicsId)
            return *kept;
    }
    m_rowOfId.clear();
    int found = -1;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QVariant stored = storedId(row);
        if (!stored.isValid())
            continue;
        const int id = stored.toInt();
        // The first row holding a shape is its row.
        if (!m_rowOfId.contains(id))
            m_rowOfId.insert(id, row);
        if (id == graphicsId && found < 0)
            found = row;
    }
    return found;
}

void ResultTableController::addLayerRow(const QString &name, int row)
{
    table()->insertLayerRow(name, true, row, ExpandableTableWidget::LayerRow);
    scene()->addLayer(name);
}

void ResultTableController::onSetCurLayer(QString layerName)
{
    scene()->setCurrentLayer(layerName);
}

void ResultTableController::updateStatistics(QString layerName)
{
    table()->updateStatisticsValues(m_unitText, decimals(), layerName);
}

// ---- changed shapes and value cells ----

namespace {

// The measurement lines of a shape: its type name, then its measurement
// text line by line (empty lines kept).
QStringList measurementLines(GraphicsItemBase *shape)
{
    return (shape->typeName() + QLatin1Char('\n') + shape->measurementText()).split(QLatin1Char('\n'));
}

// The shapes whose measurement lines are lists of values, and the shapes
// whose one value is their second line.
bool isListFamily(int type)
{
    return type == DrawAnyPar || type == DrawAnyVerLine || type == DrawSegmentedLine || type == DrawSegmentedVLine || type == DrawSegmentedHLine;
}

bool isSingleLineFamily(int type)
{
    return type == DrawPosition || type == DrawSerialNumber;
}

} // namespace

void ResultTableController::onItemUpdated(GraphicsItemBase *b)
{
    if (!b || b->graphicsId() == 0)
        return;
    const int row = findTableRowByItemId(b->graphicsId());
    if (row < 1)
        return;
    const QStringList lines = measurementLines(b);
    QString name = lines.first();
    translateDisplayName(name);
    if (QTableWidgetItem *nameItem = table()->item(row, 1))
        nameItem->setText(name);
    writeShapeCells(b, row, lines);
    table()->updateStatisticsValues(m_unitText, decimals(), table()->parentLayerName(row));
}

void ResultTableController::writeShapeCells(GraphicsItemBase *shape, int row, const QStringList &lines)
{
    const int type = shape->typeId();
    const QList<MeasuredValue> values = shape->measuredValues();
    // Each column's values of the shape, in line order.
    QMap<int, QList<MeasuredValue>> byColumn;
    for (const MeasuredValue &value : values) {
        const int column = ResultColumns::columnOfKind(value.kind);
        if (column >= 0)
            byColumn[column] << value;
    }
    const bool fromLines = byColumn.isEmpty() || isListFamily(type) || isSingleLineFamily(type);
    if (fromLines)
        setItemData(DrawType(type), row, lines);
    for (auto it = byColumn.cbegin(); it != byColumn.cend(); ++it) {
        QString text;
        if (fromLines) {
            // The lines' own text (a summary of several values), their numbers beside it.
            const QTableWidgetItem *cell = table()->item(row, it.key());
            if (!cell)
                continue;
            text = cell->data(ExpandableTableWidget::ValueRole).toString();
        } else {
            QStringList parts;
            for (const MeasuredValue &value : it.value())
                parts << value.cellText();
            text = parts.join(QLatin1Char(','));
        }
        table()->setCellData(row, it.key(), text, it.value());
    }
}

void ResultTableController::setItemData(DrawType type, int index, QStringList dataList)
{
    if (dataList.size() < 2)
        return;
    const auto write = [this, index](const QString &key, const QString &value) {
        const auto column = m_columnKeys.constFind(key);
        if (column != m_columnKeys.cend())
            table()->setCellData(index, column.value(), value);
    };
    QString key;
    QString value;
    const auto keyOf = [&key](const QString &line) {
        // A line without a key keeps the previous line's.
        const QString found = MeasurementLineParts::key(line);
        if (!found.isNull())
            key = found;
        return !found.isNull();
    };

    if (isListFamily(type)) {
        for (int i = 1; i < dataList.size(); ++i) {
            const QString &line = dataList.at(i);
            if (!line.contains(QLatin1Char(',')))
                value = MeasurementLineParts::numberAfterEquals(line);
            else
                value = line.split(QStringLiteral(" = ")).value(1);
            keyOf(line);
            write(key, value);
        }
        return;
    }
    if (isSingleLineFamily(type)) {
        write(dataList.at(0), dataList.at(1));
        return;
    }
    QSet<QString> handled;
    for (int i = 1; i < dataList.size(); ++i) {
        const QString &line = dataList.at(i);
        const QString word = MeasurementLineParts::wordBeforeEquals(line);
        if (word.isEmpty() || !word.back().isDigit()) {
            keyOf(line);
            if (key == QLatin1String("Center")) {
                const int equals = line.indexOf(QLatin1Char('='));
                value = equals >= 0 ? line.mid(equals + 1).trimmed() : QString();
            } else {
                value = MeasurementLineParts::restAfterEquals(line).trimmed();
            }
            write(key, value);
            continue;
        }
        // Numbered values (Len1, Len2, ...) of one key go into one cell.
        if (!keyOf(line)) {
            write(key, value);
            continue;
        }
        if (handled.contains(key))
            continue;
        QRegExp numbered(QRegExp::escape(key) + QStringLiteral("\\d+\\s*=\\s*(\\d+\\.\\d+\\w*)"));
        QStringList values;
        for (const QString &other : qAsConst(dataList)) {
            if (numbered.indexIn(other) >= 0)
                values << numbered.cap(1);
        }
        handled.insert(key);
        value = values.join(QLatin1Char(','));
        write(key, value);
    }
}

// ---- selection between table and scene ----

void ResultTableController::onItemSelectedChanged(QList<int> selectedItemIds)
{
    if (!m_table) // no rows to mirror the selection in
        return;
    if (selectedItemIds.isEmpty()) {
        m_table->clearSelection();
        return;
    }
    if (selectedItemIds.size() == 1) {
        QSet<int> rows;
        for (const QTableWidgetItem *item : m_table->selectedItems()) {
            if (!m_table->isLayerRow(item->row()))
                rows.insert(item->row());
        }
        // Already the one selected row: the table and its signals stay as they are.
        if (rows.size() == 1 && *rows.cbegin() == itemRowById(selectedItemIds.first()))
            return;
    }
    // One pass over the rows, one selection change and one scroll however
    // many shapes were selected at once (a rubber band over thousands).
    const QSet<int> wanted(selectedItemIds.cbegin(), selectedItemIds.cend());
    {
        const QSignalBlocker blocker(m_table);
        QAbstractItemModel *model = m_table->model();
        const int lastColumn = m_table->columnCount() - 1;
        QItemSelection select;
        QItemSelection deselect;
        // Runs of neighbouring rows become one range each.
        int runStart = -1;
        int runEnd = -1;
        bool runSelected = false;
        const auto closeRun = [&] {
            if (runStart < 0)
                return;
            QItemSelection &target = runSelected ? select : deselect;
            target.select(model->index(runStart, 0), model->index(runEnd, lastColumn));
            runStart = -1;
        };
        QTableWidgetItem *lastSelected = nullptr;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            QTableWidgetItem *item = m_table->item(row, 1);
            const QVariant id = item ? item->data(Qt::UserRole) : QVariant();
            if (!id.isValid() || id.toInt() == -1) {
                // Header rows keep their own selection.
                closeRun();
                continue;
            }
            const bool selected = wanted.contains(id.toInt());
            if (selected) {
                if (m_table->isRowHidden(row))
                    m_table->toggleLayerOfItemRow(row);
                lastSelected = item;
            }
            if (runStart >= 0 && (selected != runSelected || runEnd != row - 1))
                closeRun();
            if (runStart < 0) {
                runStart = row;
                runSelected = selected;
            }
            runEnd = row;
        }
        closeRun();
        QItemSelectionModel *selection = m_table->selectionModel();
        if (!deselect.isEmpty())
            selection->select(deselect, QItemSelectionModel::Deselect);
        if (!select.isEmpty())
            selection->select(select, QItemSelectionModel::Select);
        if (lastSelected)
            m_table->scrollToItem(lastSelected, QAbstractItemView::PositionAtCenter);
    }
    emit m_table->itemSelectionChanged();
}

void ResultTableController::onTableSelectionChanged()
{
    const QList<GraphicsItemBase *> &shapes = scene()->shapeList();
    QHash<int, GraphicsItemBase *> byId;
    byId.reserve(shapes.size());
    // The first shape of an id wins, as a search from the front finds it.
    for (auto it = shapes.crbegin(); it != shapes.crend(); ++it) {
        (*it)->setSelectedHighlight(false);
        byId.insert((*it)->graphicsId(), *it);
    }
    QSet<int> rows;
    bool layerSelected = false;
    // The rows holding a selected cell with an item that is shown, as the
    // table's selected items give them, read from the selected ranges: the
    // table's list of items runs over every cell of thousands of rows.
    QItemSelectionModel *selection = table()->selectionModel();
    const QItemSelection ranges = selection ? selection->selection() : QItemSelection();
    for (const QItemSelectionRange &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (table()->isRowHidden(row))
                continue;
            bool shownItem = false;
            for (int column = range.left(); column <= range.right() && !shownItem; ++column)
                shownItem = !table()->isColumnHidden(column) && table()->item(row, column);
            if (!shownItem)
                continue;
            const QTableWidgetItem *first = table()->item(row, 0);
            if (first && first->data(Qt::UserRole).toInt() == ExpandableTableWidget::LayerRow)
                layerSelected = true;
            else
                rows.insert(row);
        }
    }
    if (rows == QSet<int>{0})
        rows.clear();
    const bool enable = !rows.isEmpty() || layerSelected;
    m_deleteLayerBtn->setEnabled(enable);
    m_modifyLayerNameBtn->setEnabled(enable);

    GraphicsItemBase *found = nullptr;
    for (int row : qAsConst(rows)) {
        const QTableWidgetItem *item = table()->item(row, 1);
        if (!item || !item->data(Qt::UserRole).isValid())
            continue;
        if (GraphicsItemBase *shape = byId.value(item->data(Qt::UserRole).toInt())) {
            shape->setSelectedHighlight(true);
            found = shape;
        }
    }
    if (found)
        m_view->update();
    emit itemPropertyClicked(found && !found->isMarker() ? found : nullptr);
}

// ---- show last only ----

void ResultTableController::applyShowLastOnly(ExpandableTableWidget *table)
{
    if (!m_showLastOnly || !table || !scene())
        return;
    const QList<GraphicsItemBase *> &shapes = scene()->shapeList();
    if (shapes.isEmpty())
        return;
    const int lastRow = findTableRowByItemId(shapes.last());
    if (lastRow < 0)
        return;
    const QString layer = table->parentLayerName(lastRow);
    if (!layer.isEmpty())
        table->setLayerVisible(layer, true);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->hasRowBox(row))
            continue;
        const bool last = row == lastRow;
        {
            // The shape is shown or hidden here; the box's own handler
            // would also clear the table's selection.
            const QSignalBlocker blocker(table);
            table->setRowBoxChecked(row, last);
        }
        const QTableWidgetItem *item = table->item(row, 1);
        const int id = item ? item->data(Qt::UserRole).toInt() : -1;
        if (id >= 0)
            scene()->setItemPointsVisibleById(id, last);
    }
}

void ResultTableController::onShowLastClicked(bool checked)
{
    m_showLastOnly = checked;
    if (!checked) {
        // Unfolded through the layers, so that their fold arrows and folded
        // rows stay right.
        for (int row = 1; row < table()->rowCount(); ++row) {
            if (table()->isLayerRow(row) && !table()->isLayerExpanded(row))
                table()->onCellClicked(row, 0);
        }
        for (int row = 0; row < table()->rowCount(); ++row) {
            table()->setRowHidden(row, false);
            if (!table()->isRowBoxEnabled(row))
                continue;
            table()->setRowBoxChecked(row, true);
            const QTableWidgetItem *item = table()->item(row, 1);
            scene()->setItemPointsVisibleById(item ? item->data(Qt::UserRole).toInt() : -1, true);
        }
    } else {
        applyShowLastOnly(table());
    }
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetShowLastOnly, checked);
}

void ResultTableController::onShowLastOnlyState(bool value)
{
    if (value == m_showLastOnly)
        return;
    m_showLastOnly = value;
    if (value)
        applyShowLastOnly(table());
    qDebug() << "onShowLastOnlyState = " << value;
}

// ---- result-sheet dialog, columns and statistics ----

void ResultTableController::onDataDisplayRequested()
{
    DataDisplayDialog &dialog = *dataDisplayDialog();
    dialog.setLayerChoiceEnabled(m_dataDisplayVisible);
    dialog.setSheetProperties(m_sheetProperties);
    dialog.setLayerStatistics(StatisticsInfo::fromSelection(table()->layerStatistics()));
    dialog.setLayerChoices(table()->layerNames());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<int, QVariant> sheet = dialog.sheetProperties();
    const QMap<QString, QMap<int, bool>> statistics = dialog.layerStatistics();
    SettingIni::instance()->setMeasurementSheetProperties(sheet);
    SettingIni::instance()->setStatisticsProperties(statistics);
    QTabWidget *tabs = nullptr;
    for (QWidget *ancestor = m_view->parentWidget(); ancestor && !tabs; ancestor = ancestor->parentWidget())
        tabs = qobject_cast<QTabWidget *>(ancestor);
    if (!tabs) {
        applyDataDisplaySettings(sheet, statistics);
        return;
    }
    for (int i = 0; i < tabs->count(); ++i) {
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(i)))
            view->applyDataDisplaySettings(sheet, statistics);
    }
}

void ResultTableController::applyDataDisplaySettings(const QMap<int, QVariant> &sheet,
                                           const QMap<QString, QMap<int, bool>> &statistics)
{
    if (m_sheetProperties != sheet)
        m_sheetProperties = sheet;
    m_statistics = statistics;
    if (!m_table) // a table made later starts with both
        return;
    applyColumnVisibility();
    m_table->setLayerStatistics(StatisticsInfo::toSelection(statistics));
    m_table->refreshStatisticsList(m_table->layerNames(), m_unitText, decimals());
    // The whole table's rows follow a changed "All Item" choice at once too.
    m_table->refreshStatistics(m_unitText, decimals(), QStringLiteral("AllItem"), true);
}

void ResultTableController::applyColumnVisibility()
{
    if (!m_table) // applied when the table is made
        return;
    for (int column = 2; column < m_table->columnCount(); ++column)
        m_table->setColumnHidden(column, false);
    for (auto it = m_sheetProperties.cbegin(); it != m_sheetProperties.cend(); ++it) {
        if (it.key() >= 2 && it.key() < m_table->columnCount() && !it.value().toBool())
            m_table->setColumnHidden(it.key(), true);
    }
}

#include "moc_ResultTableController.cpp"
