// VideoWidget: the result rows that follow the scene's shapes (inserted,
// changed and removed rows, the value cells cut from the measurement text,
// the show-data boxes, row look-ups), the selection mirrored between table
// and scene, "show last only", the result-sheet dialog, the first layer,
// the undo steps of drawn and moved shapes, and the modified flag.
#include "view/VideoWidget.h"

#include "foundation/DisplayNames.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "foundation/ZoomWidget.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/StatisticsInfo.h"
#include "view/AddLayerCommand.h"
#include "view/AddShapeCommand.h"
#include "scene/MainScene.h"
#include "scene/MoveShapeCommand.h"
#include "shapes/GraphicsItemBase.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegExp>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace {

// Keeps the result table in step with the scene's shapes. A shape and its row are tied by the
// graphics ID, stored as Qt::UserRole data in column 1, while column 0 carries the show-data box;
// row numbers shift and are looked up anew. Inserted and updated shapes have their measurement
// text split into lines, which setItemData sorts into value columns by key. Selection runs both
// ways between scene and table, with signals blocked where one side would answer the other.
// Layers, statistics and column choices are reapplied after the rows or settings change.
const char *const ShowDataStyle =
    "QCheckBox::indicator {                            width: 24px;                            height: 24px;"
    "                            background-color: %1;                            border: none;            "
    "                 margin: 0px;                            padding: 3px;                            }       "
    "                     QCheckBox::indicator:unchecked {                                 image: "
    "url(:/qss/blackIcon/hideData.svg);                             }                             "
    "QCheckBox::indicator:checked {                                 image: url(:/qss/blackIcon/showData.svg);  "
    "                           }";

} // namespace

void VideoWidget::onItemAdded(GraphicsItemBase *item)
{
    if (!item)
        return;
    auto *scene = dynamic_cast<MainScene *>(item->scene());
    // push() runs the command's redo() at once and the stack owns the command. The scene falls
    // back to the tab's own when the shape is not in a MainScene.
    m_undoStack->push(new AddShapeCommand(item, scene ? scene : m_scene));
}

void VideoWidget::onItemMoved(GraphicsItemBase *item, QPointF delta, QPointF textdelta, int selectedGraphicsTextIndex,
                              QMap<GraphicsItemBase *, QPointF> deltaList)
{
    // With a null item the move is that of a group, described by deltaList alone.
    if (item)
        m_undoStack->push(new MoveShapeCommand(m_scene, item, delta, textdelta, selectedGraphicsTextIndex));
    else
        m_undoStack->push(new MoveShapeCommand(m_scene, deltaList));
}

// The tab's own draw settings win over the scene's, and 2 is used when neither has a value or
// there is no scene.
int VideoWidget::decimals() const
{
    if (m_drawSettings.contains(DrawProperty::OtherSetFloatNum))
        return m_drawSettings.value(DrawProperty::OtherSetFloatNum).toInt();
    return m_scene ? m_scene->drawProperties().value(DrawProperty::OtherSetFloatNum, 2).toInt() : 2;
}

// Call once, with the scene in place: Qt would add a second pair of connections on another call,
// and the slots would run twice per signal.
void VideoWidget::connectResultTable()
{
    connect(m_scene, &MainScene::itemUpdate, this, &VideoWidget::onItemUpdated);
    connect(m_scene, &MainScene::itemSelected, this, &VideoWidget::onItemSelectedChanged);
}

void VideoWidget::onItemInserted(GraphicsItemBase *b, int index)
{
    if (!b)
        return;
    // The first shape opens the result area, which changes the room for the picture. A camera tab
    // asks for a re-layout with its next frame; a still picture has no next frame and updates its
    // scale now.
    if (m_firstInsertionPending) {
        if (m_videoMode)
            m_forceRelayout.exchange(true);
        else
            updateDisplayScale();
        m_tableWidget->show();
        m_measurementResultWidget->show();
        m_showHideBtn->setToolTip(TranslationManager::instance()->translate(QStringLiteral("id_hide_data")));
        m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowDown.svg")));
        placeZoomButtons(m_tableWidget->height() + m_measurementResultWidget->height());
        // Cleared from the event loop and not here, so shapes inserted in the same pass still take
        // this branch.
        QTimer::singleShot(0, this, [this] { m_firstInsertionPending = false; });
    }
    // The tab's first layer comes with its first shape, as one undo step.
    if (m_tableWidget->rowCount() == 1)
        m_undoStack->push(
            new AddLayerCommand(TranslationManager::instance()->translate(QStringLiteral("id_layer01")), this));
    QString layerName;
    int layerRow = -1;
    // Must follow the push above: the stack runs the command at once, so a new first layer can
    // already be found here. With one row the table holds only its fixed row 0.
    m_tableWidget->insertionLayer(layerName, layerRow);

    const QString text = b->measurementText();
    QString number;
    // The number between the first brackets labels the box: "[12] Len = 5" gives "12". Without
    // both brackets the box has no text.
    const int open = text.indexOf(QLatin1Char('['));
    const int close = text.indexOf(QLatin1Char(']'));
    if (open >= 0 && close >= 0)
        number = text.mid(open + 1, close - open - 1);
    // Only the copy in name is translated. The lines keep the raw type name, which setItemData may
    // use as a column key.
    const QStringList lines = (b->typeName() + QLatin1Char('\n') + text).split(QLatin1Char('\n'));
    QString name = lines.first();
    translateDisplayName(name);

    // A new row goes below its layer's last one: a layer in row 3 with 2 items gives row 6. A
    // positive index overrides this; 0 or less means append, as row 0 does not hold a shape.
    int row = layerRow + 1 + m_tableWidget->layerItemCount(layerRow);
    if (index > 0)
        row = index;
    m_tableWidget->insertItemRow(row, b->graphicsId(), name);
    if (QTableWidgetItem *nameItem = m_tableWidget->item(row, 1))
        nameItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Done before setRowShowCell, which asks for the row's layer and should find the new row
    // counted.
    m_tableWidget->rebuildLayerIndex();
    setRowShowCell(m_tableWidget, row, 0, number, Qt::Checked);
    setItemData(DrawType(b->typeId()), row, lines);

    emit signalInsertFirstOrDelAllGraphics(true);
    // Shapes read in while loading do not count as an edit, and a camera tab has no modified
    // state.
    if (!m_loading && !m_modified && !m_videoMode) {
        m_modified = true;
        emit modified(this);
    }
    m_tableWidget->refreshStatistics(m_unitText, decimals(), QString(), true);
    if (QTableWidgetItem *nameItem = m_tableWidget->item(row, 1))
        m_tableWidget->scrollToItem(nameItem, QAbstractItemView::PositionAtBottom);
    else
        m_tableWidget->verticalScrollBar()->setValue(m_tableWidget->verticalScrollBar()->maximum());
}

void VideoWidget::onItemsRemoved(QList<int> removedItemIDs)
{
    m_tableWidget->setUpdatesEnabled(false);
    QList<int> rows;
    for (int id : qAsConst(removedItemIDs)) {
        // IDs without a row are skipped and a repeated ID is taken once; a row listed twice would
        // otherwise remove its neighbour as well.
        const int row = findTableRowByItemId(id);
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    // From the bottom up, so that a removal does not shift the next.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows))
        m_tableWidget->removeRow(row);
    m_tableWidget->setUpdatesEnabled(true);
    // Removal shifts the rows below, so the layer index is rebuilt before statistics and "show
    // last only" use it.
    m_tableWidget->rebuildLayerIndex();
    m_tableWidget->refreshStatistics(m_unitText, decimals(), QString(), true);
    applyShowLastOnly(m_tableWidget);
    // The last shape went: the main window hides its fused-graphics button.
    if (!rows.isEmpty() && m_tableWidget->itemRowCount() == 0)
        emit signalInsertFirstOrDelAllGraphics(false);
}

// Builds the cell for column 0: a check box inside a plain widget, which is why other methods
// reach the box through singleCheckBox and not through item().
void VideoWidget::setRowShowCell(ExpandableTableWidget *table, int row, int column, const QString &text, int state)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(cell);
    const bool white = CurrentThemeIndex == 1;
    box->setStyleSheet(QString::fromLatin1(ShowDataStyle)
                           .arg(white ? QStringLiteral("rgb(195, 200, 205)") : QStringLiteral("rgb(39, 39, 39)")));
    box->setText(text);
    box->setCheckState(Qt::CheckState(state));
    box->setFixedHeight(30);
    layout->addWidget(box, 0, Qt::AlignLeft);
    cell->setStyleSheet(QStringLiteral("QWidget{background-color: transparent;font-size:10pt}"));
    // The table takes ownership of the cell, and the box goes with it.
    table->setCellWidget(row, column, cell);
    const QString layer = table->parentLayerName(row);
    // Under a hidden layer the box is disabled. on_showLast_cBox_clicked relies on this to leave
    // such rows alone.
    box->setEnabled(table->isLayerVisible(layer));
    if (m_showLastOnly)
        applyShowLastOnly(table);
    // Connected last, so that setting the first state above does not call the handler, which would
    // clear the table's selection.
    connect(box, &QCheckBox::stateChanged, this, &VideoWidget::onRowShowToggled);
}

void VideoWidget::onRowShowToggled(int state)
{
    // Works only when called through a box's signal; on a direct call there is no sender and
    // nothing happens.
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    int id = -1;
    // The box is searched for because its row may have moved since it was made. If no row has it,
    // the ID stays -1.
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        if (ExpandableTableWidget::singleCheckBox(m_tableWidget->cellWidget(row, 0)) != box)
            continue;
        if (QTableWidgetItem *item = m_tableWidget->item(row, 1))
            id = item->data(Qt::UserRole).toInt();
        break;
    }
    m_scene->setItemPointsVisibleById(id, state != Qt::Unchecked);
    m_tableWidget->clearSelection();
}

int VideoWidget::findTableRowByItemId(GraphicsItemBase *shape) const
{
    // An ID of 0 counts as not assigned.
    if (!shape || shape->graphicsId() == 0)
        return -1;
    return findTableRowByItemId(shape->graphicsId());
}

int VideoWidget::findTableRowByItemId(int graphicsId) const
{
    return itemRowById(graphicsId);
}

int VideoWidget::itemRowById(int graphicsId) const
{
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        const QTableWidgetItem *item = m_tableWidget->item(row, 1);
        // The isValid test matters: an empty QVariant converts to 0 and would pass for a shape
        // with ID 0.
        if (item && item->data(Qt::UserRole).isValid() && item->data(Qt::UserRole).toInt() == graphicsId)
            return row;
    }
    return -1;
}

void VideoWidget::addLayerRow(const QString &name, int row)
{
    // Row and scene layer are added together under the same name, which links the two from then
    // on.
    m_tableWidget->insertLayerRow(name, true, row, ExpandableTableWidget::LayerRow);
    m_scene->addLayer(name);
}

void VideoWidget::onSetCurLayer(QString layerName)
{
    m_scene->setCurrentLayer(layerName);
}

void VideoWidget::updateStatistics(QString layerName)
{
    m_tableWidget->updateStatisticsValues(m_unitText, decimals(), layerName);
}

void VideoWidget::setModified(bool modified)
{
    // The flag is not used for a camera tab, and an unchanged value sends no signal.
    if (m_videoMode || modified == m_modified)
        return;
    m_modified = modified;
    if (modified)
        emit this->modified(this);
}

// ---- changed shapes and value cells ----

namespace {

// The measurement lines of a shape: its type name, then its measurement
// text line by line (empty lines kept).
QStringList measurementLines(GraphicsItemBase *shape)
{
    // An empty measurement text still gives two entries, the type name and an empty line.
    return (shape->typeName() + QLatin1Char('\n') + shape->measurementText()).split(QLatin1Char('\n'));
}

// The shapes whose measurement lines are lists of values, and the shapes
// whose one value is their second line.
bool isListFamily(int type)
{
    return type == 11 || type == 14 || type == 49 || type == 50 || type == 51;
}

bool isSingleLineFamily(int type)
{
    return type == 35 || type == 36;
}

// Capture 1 of the pattern in the text, or a null string.
QString firstCapture(const QString &pattern, const QString &text)
{
    // A null string means no match at all, which callers test with isNull.
    QRegExp rx(pattern);
    return rx.indexIn(text) >= 0 ? rx.cap(1) : QString();
}

// On "[1] Len1 = 3.20um" the first pattern gives "Len", because it stops at the digit, and the
// second gives "Len1". The third takes the number with its unit, "3.20um", and the last takes the
// rest of the line.
const QString KeyPattern = QStringLiteral("\\] ([A-Za-z]+)");
const QString WordPattern = QStringLiteral("\\] (\\w+)\\s*=");
const QString NumberPattern = QStringLiteral("=\\s*(\\d+(\\.\\d+)?\\w*)");
const QString RestPattern = QStringLiteral("=\\s*([^\\n]+)");

} // namespace

void VideoWidget::onItemUpdated(GraphicsItemBase *b)
{
    if (!b || b->graphicsId() == 0)
        return;
    const int row = findTableRowByItemId(b->graphicsId());
    // Covers both a shape without a row (-1) and row 0, which holds no shape.
    if (row < 1)
        return;
    const QStringList lines = measurementLines(b);
    QString name = lines.first();
    translateDisplayName(name);
    if (QTableWidgetItem *nameItem = m_tableWidget->item(row, 1))
        nameItem->setText(name);
    setItemData(DrawType(b->typeId()), row, lines);
    // Only the layer of this row is recalculated, as the other layers' values did not change.
    m_tableWidget->updateStatisticsValues(m_unitText, decimals(), m_tableWidget->parentLayerName(row));
}

// Cuts the measurement lines into cells of row index. dataList starts with the type name, so
// reading begins at entry 1, and a list without a second entry leaves the row as it is.
void VideoWidget::setItemData(DrawType type, int index, QStringList dataList)
{
    if (dataList.size() < 2)
        return;
    const auto write = [this, index](const QString &key, const QString &value) {
        // A key without a column is dropped silently, so a new kind of value needs an entry in
        // m_columnKeys to show up.
        const auto column = m_columnKeys.constFind(key);
        if (column != m_columnKeys.cend())
            m_tableWidget->setCellData(index, column.value(), value);
    };
    QString key;
    QString value;
    const auto keyOf = [&key](const QString &line) {
        // A line without a key keeps the previous line's.
        const QString found = firstCapture(KeyPattern, line);
        if (!found.isNull())
            key = found;
        return !found.isNull();
    };

    if (isListFamily(type)) {
        for (int i = 1; i < dataList.size(); ++i) {
            const QString &line = dataList.at(i);
            // A line with a comma holds several numbers, so all that follows " = " is taken: "[1]
            // P = 10, 20" gives "10, 20". Lines of the same key write to the same cell, and the
            // last one stays.
            if (!line.contains(QLatin1Char(',')))
                value = firstCapture(NumberPattern, line);
            else
                value = line.split(QStringLiteral(" = ")).value(1);
            keyOf(line);
            write(key, value);
        }
        return;
    }
    if (isSingleLineFamily(type)) {
        // Here the type name itself is the column key and the second line goes in whole.
        write(dataList.at(0), dataList.at(1));
        return;
    }
    QSet<QString> handled;
    for (int i = 1; i < dataList.size(); ++i) {
        const QString &line = dataList.at(i);
        const QString word = firstCapture(WordPattern, line);
        // A word ending in a digit marks a numbered value. The empty test must come first, since
        // back() needs a character.
        if (word.isEmpty() || !word.back().isDigit()) {
            keyOf(line);
            if (key == QLatin1String("Center")) {
                const int equals = line.indexOf(QLatin1Char('='));
                value = equals >= 0 ? line.mid(equals + 1).trimmed() : QString();
            } else {
                value = firstCapture(RestPattern, line).trimmed();
            }
            write(key, value);
            continue;
        }
        // Numbered values (Len1, Len2, ...) of one key go into one cell.
        if (!keyOf(line)) {
            // Reached by a word without leading letters, such as "12": there is no new key, so the
            // previous key and value are written again.
            write(key, value);
            continue;
        }
        // The first numbered line of a key collects the values of all its lines, so the later ones
        // are skipped.
        if (handled.contains(key))
            continue;
        // The numbers need a decimal point to match. "Len1 = 3.20um" and "Len2 = 4.10um" become
        // "3.20um,4.10um" under the key "Len".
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

void VideoWidget::onItemSelectedChanged(QList<int> selectedItemIds)
{
    if (selectedItemIds.isEmpty()) {
        m_tableWidget->clearSelection();
        return;
    }
    if (selectedItemIds.size() == 1) {
        QSet<int> rows;
        // selectedItems() lists cells, so the set brings a fully selected row down to one entry.
        // Layer rows are left out.
        for (const QTableWidgetItem *item : m_tableWidget->selectedItems()) {
            if (!m_tableWidget->isLayerRow(item->row()))
                rows.insert(item->row());
        }
        // Already the one selected row: the table and its signals stay as they are.
        if (rows.size() == 1 && *rows.cbegin() == itemRowById(selectedItemIds.first()))
            return;
    }
    {
        // Selecting row by row would send the table's signal again and again. The block ends with
        // this scope, so the single signal after it gets through.
        const QSignalBlocker blocker(m_tableWidget);
        QItemSelectionModel *selection = m_tableWidget->selectionModel();
        const int lastColumn = m_tableWidget->columnCount() - 1;
        for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
            QTableWidgetItem *item = m_tableWidget->item(row, 1);
            const QVariant id = item ? item->data(Qt::UserRole) : QVariant();
            // Rows without a shape's ID keep whatever selection they have.
            if (!id.isValid() || id.toInt() == -1)
                continue;
            const bool selected = selectedItemIds.contains(id.toInt());
            if (selected) {
                // A hidden row is unfolded through its layer first; scrolling to it would
                // otherwise show nothing.
                if (m_tableWidget->isRowHidden(row))
                    m_tableWidget->toggleLayerOfItemRow(row);
                m_tableWidget->scrollToItem(item, QAbstractItemView::PositionAtCenter);
            }
            const QItemSelection range(m_tableWidget->model()->index(row, 0),
                                       m_tableWidget->model()->index(row, lastColumn));
            // Select and Deselect touch only this row, so several shapes can stay selected
            // together.
            selection->select(range, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        }
    }
    emit m_tableWidget->itemSelectionChanged();
}

void VideoWidget::on_TableWidget_tWid_itemSelectionChanged()
{
    // Highlights are cleared on all shapes first, so the loop below only has to set those still
    // selected.
    for (GraphicsItemBase *shape : m_scene->shapeList())
        shape->setSelectedHighlight(false);
    QSet<int> rows;
    bool layerSelected = false;
    for (const QTableWidgetItem *item : m_tableWidget->selectedItems()) {
        const int row = item->row();
        const QTableWidgetItem *first = m_tableWidget->item(row, 0);
        // A layer row is known by the data in column 0. Shape rows have a cell widget there, and a
        // missing item counts as no layer.
        if (first && first->data(Qt::UserRole).toInt() == ExpandableTableWidget::LayerRow)
            layerSelected = true;
        else
            rows.insert(row);
    }
    // Row 0 alone is treated as no selection, so the layer buttons stay disabled for it.
    if (rows == QSet<int>{0})
        rows.clear();
    const bool enable = !rows.isEmpty() || layerSelected;
    m_deleteLayerBtn->setEnabled(enable);
    m_modifyLayerNameBtn->setEnabled(enable);

    GraphicsItemBase *found = nullptr;
    for (int row : qAsConst(rows)) {
        const QTableWidgetItem *item = m_tableWidget->item(row, 1);
        if (!item || !item->data(Qt::UserRole).isValid())
            continue;
        const int id = item->data(Qt::UserRole).toInt();
        for (GraphicsItemBase *shape : m_scene->shapeList()) {
            if (shape->graphicsId() == id) {
                shape->setSelectedHighlight(true);
                update();
                found = shape;
                break;
            }
        }
    }
    // Null tells the receiver that there is no shape whose properties can be shown: nothing
    // selected, or a marker. With several rows, found is the last one visited, and QSet has no
    // fixed order.
    emit signalItemPropertyClick(found && !found->isMarker() ? found : nullptr);
}

// ---- show last only ----

void VideoWidget::applyShowLastOnly(ExpandableTableWidget *table)
{
    if (!m_showLastOnly || !table || !m_scene)
        return;
    const QList<GraphicsItemBase *> &shapes = m_scene->shapeList();
    if (shapes.isEmpty())
        return;
    const int lastRow = findTableRowByItemId(shapes.last());
    if (lastRow < 0)
        return;
    const QString layer = table->parentLayerName(lastRow);
    // The layer is shown first, so that the one remaining shape does not sit in a hidden layer.
    if (!layer.isEmpty())
        table->setLayerVisible(layer, true);
    for (int row = 0; row < table->rowCount(); ++row) {
        // Rows without a box, such as those that stand for no shape, are passed over.
        QCheckBox *box = ExpandableTableWidget::singleCheckBox(table->cellWidget(row, 0));
        if (!box)
            continue;
        const bool last = row == lastRow;
        {
            // The shape is shown or hidden here; the box's own handler
            // would also clear the table's selection.
            const QSignalBlocker blocker(box);
            box->setChecked(last);
        }
        const QTableWidgetItem *item = table->item(row, 1);
        const int id = item ? item->data(Qt::UserRole).toInt() : -1;
        if (id >= 0)
            m_scene->setItemPointsVisibleById(id, last);
    }
}

void VideoWidget::on_showLast_cBox_clicked(bool checked)
{
    m_showLastOnly = checked;
    if (!checked) {
        // Unfolded through the layers, so that their fold arrows and folded
        // rows stay right.
        for (int row = 1; row < m_tableWidget->rowCount(); ++row) {
            // Uses the table's own click handler on folded layers only; on an open one the same
            // call would fold it.
            if (m_tableWidget->isLayerRow(row) && !m_tableWidget->isLayerExpanded(row))
                m_tableWidget->onCellClicked(row, 0);
        }
        for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
            m_tableWidget->setRowHidden(row, false);
            QCheckBox *box = ExpandableTableWidget::singleCheckBox(m_tableWidget->cellWidget(row, 0));
            // A disabled box belongs to a hidden layer, whose shapes stay hidden.
            if (!box || !box->isEnabled())
                continue;
            box->setChecked(true);
            const QTableWidgetItem *item = m_tableWidget->item(row, 1);
            // setChecked sends no signal when the box was already checked, so the shape is shown
            // explicitly as well.
            m_scene->setItemPointsVisibleById(item ? item->data(Qt::UserRole).toInt() : -1, true);
        }
    } else {
        applyShowLastOnly(m_tableWidget);
    }
    // The choice is stored only on a click; onShowLastOnlyState changes the tab without writing
    // the setting.
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetShowLastOnly, checked);
}

void VideoWidget::onShowLastOnlyState(bool value)
{
    if (value == m_showLastOnly)
        return;
    m_showLastOnly = value;
    // Switching on is applied at once. Switching off only drops the flag here and leaves the boxes
    // as they are.
    if (value)
        applyShowLastOnly(m_tableWidget);
    qDebug() << "onShowLastOnlyState = " << value;
}

// ---- result-sheet dialog, columns and statistics ----

void VideoWidget::on_dataDisplay_btn_clicked()
{
    // The dialog is a member and is used again, so it is filled from the present state before it
    // opens. A cancelled dialog changes nothing.
    DataDisplayDialog &dialog = m_dataDisplayDialog;
    dialog.setLayerChoiceEnabled(m_dataDisplayVisible);
    dialog.setSheetProperties(m_sheetProperties);
    dialog.setLayerStatistics(StatisticsInfo::fromSelection(m_tableWidget->layerStatistics()));
    dialog.setLayerChoices(m_tableWidget->layerNames());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<int, QVariant> sheet = dialog.sheetProperties();
    const QMap<QString, QMap<int, bool>> statistics = dialog.layerStatistics();
    SettingIni::instance()->setMeasurementSheetProperties(sheet);
    SettingIni::instance()->setStatisticsProperties(statistics);
    QTabWidget *tabs = nullptr;
    // QTabWidget keeps its pages in an inner stacked widget, so the direct parent is not the tab
    // widget and the search climbs up.
    for (QWidget *ancestor = parentWidget(); ancestor && !tabs; ancestor = ancestor->parentWidget())
        tabs = qobject_cast<QTabWidget *>(ancestor);
    // Outside a tab widget the view applies the choice to itself; inside one, the loop below
    // includes this view along with the others.
    if (!tabs) {
        applyDataDisplaySettings(sheet, statistics);
        return;
    }
    for (int i = 0; i < tabs->count(); ++i) {
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(i)))
            view->applyDataDisplaySettings(sheet, statistics);
    }
}

void VideoWidget::applyDataDisplaySettings(const QMap<int, QVariant> &sheet,
                                           const QMap<QString, QMap<int, bool>> &statistics)
{
    if (m_sheetProperties != sheet)
        m_sheetProperties = sheet;
    // Reads m_sheetProperties, so it has to come after the assignment above.
    applyColumnVisibility();
    // The selection must be set before the two refreshes, which rebuild the statistics from it.
    m_tableWidget->setLayerStatistics(StatisticsInfo::toSelection(statistics));
    m_tableWidget->refreshStatisticsList(m_tableWidget->layerNames(), m_unitText, decimals());
    // The whole table's rows follow a changed "All Item" choice at once too.
    m_tableWidget->refreshStatistics(m_unitText, decimals(), QStringLiteral("AllItem"), true);
}

void VideoWidget::applyColumnVisibility()
{
    // Shows all value columns first, so one switched on again comes back. Columns 0 and 1, box and
    // name, are not touched.
    for (int column = 2; column < m_tableWidget->columnCount(); ++column)
        m_tableWidget->setColumnHidden(column, false);
    for (auto it = m_sheetProperties.cbegin(); it != m_sheetProperties.cend(); ++it) {
        // Keys outside the table are ignored and a column without a key stays visible: {1: false,
        // 3: false, 5: true} hides column 3 only.
        if (it.key() >= 2 && it.key() < m_tableWidget->columnCount() && !it.value().toBool())
            m_tableWidget->setColumnHidden(it.key(), true);
    }
}
