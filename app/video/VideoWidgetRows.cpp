// VideoWidget: the result rows that follow the scene's shapes (inserted and
// removed rows, the show-data boxes, row look-ups), the first layer, the
// undo steps of drawn and moved shapes, and the modified flag.
#include "video/VideoWidget.h"

#include "foundation/DisplayNames.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/AddLayerCommand.h"
#include "scene/AddShapeCommand.h"
#include "scene/MainScene.h"
#include "scene/MoveShapeCommand.h"
#include "shapes/GraphicsItemBase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>

namespace {

// Keeps the result table in step with the scene through the graphics id that column 1 of an item
// row stores under Qt::UserRole. Drawn and moved shapes enter as commands on the undo stack, while
// inserted and removed shapes change the rows directly and then refresh the layer index and the
// statistics. In the other direction, a toggled check box is traced back to its row, and the id
// found there selects the shape in the scene. Row numbers shift with every insertion and removal,
// so they are looked up when needed and not stored.
const char *const ShowDataStyle =
    "QCheckBox::indicator {                            width: 24px;                            height: 24px;"
    "                            background-color: %1;                            border: none;            "
    "                 margin: 0px;                            padding: 3px;                            }       "
    "                     QCheckBox::indicator:unchecked {                                 image: "
    "url(:/qss/blackIcon/hideData.svg);                             }                             "
    "QCheckBox::indicator:checked {                                 image: url(:/qss/blackIcon/showData.svg);  "
    "                           }";

} // namespace

// QUndoStack::push() takes ownership of the command and runs its redo() at once. A shape that is
// in no scene yet is given this tab's scene.
void VideoWidget::onItemAdded(GraphicsItemBase *item)
{
    if (!item)
        return;
    m_undoStack->push(new AddShapeCommand(item, item->scene() ? item->scene() : m_scene));
}

// A null item selects the group move: the offsets then come from deltaList, one per shape, and
// delta, textdelta and the text index are ignored.
void VideoWidget::onItemMoved(GraphicsItemBase *item, QPointF delta, QPointF textdelta, int selectedGraphicsTextIndex,
                              QMap<GraphicsItemBase *, QPointF> deltaList)
{
    if (item)
        m_undoStack->push(new MoveShapeCommand(m_scene, item, delta, textdelta, selectedGraphicsTextIndex));
    else
        m_undoStack->push(new MoveShapeCommand(m_scene, deltaList));
}

// Falls back to two decimals when there is no scene or the property is not set.
int VideoWidget::decimals() const
{
    return m_scene ? m_scene->drawProperties().value(DrawProperty::OtherSetFloatNum, 2).toInt() : 2;
}

void VideoWidget::onItemInserted(GraphicsItemBase *b, int index)
{
    if (!b)
        return;
    if (m_firstInsertionPending) {
        m_tableWidget->show();
        // The flag drops only when control returns to the event loop, so all shapes inserted in
        // one go still find it set.
        QTimer::singleShot(0, this, [this] { m_firstInsertionPending = false; });
    }
    // The tab's first layer comes with its first shape, as one undo step.
    if (m_tableWidget->rowCount() == 1)
        m_undoStack->push(
            new AddLayerCommand(TranslationManager::instance()->translate(QStringLiteral("id_layer01")), this));
    QString layerName;
    int layerRow = -1;
    // Asked after the push above, which has already run the layer command, so the first shape
    // finds its layer's row.
    m_tableWidget->insertionLayer(layerName, layerRow);

    const QString text = b->measurementText();
    QString number;
    // The text between the brackets becomes the check box label: for "[12] 3.5", open is 0 and
    // close is 3, so mid(1, 2) gives "12". Without brackets the label stays empty.
    const int open = text.indexOf(QLatin1Char('['));
    const int close = text.indexOf(QLatin1Char(']'));
    if (open >= 0 && close >= 0)
        number = text.mid(open + 1, close - open - 1);
    const QStringList lines = (b->typeName() + QLatin1Char('\n') + text).split(QLatin1Char('\n'));
    QString name = lines.first();
    translateDisplayName(name);

    // By default the row goes below the layer's last item: a header at row 3 with 2 items gives 3
    // + 1 + 2 = 6. A positive index overrides this; 0 means no fixed position, as row 0 holds the
    // background header.
    int row = layerRow + 1 + m_tableWidget->layerItemCount(layerRow);
    if (index > 0)
        row = index;
    m_tableWidget->insertItemRow(row, b->graphicsId(), name);
    if (QTableWidgetItem *nameItem = m_tableWidget->item(row, 1))
        nameItem->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_tableWidget->rebuildLayerIndex();
    setRowShowCell(m_tableWidget, row, 0, number, Qt::Checked);

    emit signalInsertFirstOrDelAllGraphics(true);
    // Rows that appear while loading do not count as edits, and a video view is never marked as
    // modified.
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
        const int row = findTableRowByItemId(id);
        // Ids without a row are skipped and repeated ids collapse to one row; otherwise a second
        // removeRow() would take out a neighbour.
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    // From the bottom up, so that a removal does not shift the next.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows))
        m_tableWidget->removeRow(row);
    m_tableWidget->setUpdatesEnabled(true);
    m_tableWidget->rebuildLayerIndex();
    m_tableWidget->refreshStatistics(m_unitText, decimals(), QString(), true);
}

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
    table->setCellWidget(row, column, cell);
    const QString layer = table->parentLayerName(row);
    box->setEnabled(table->isLayerVisible(layer));
    // Connected after setCheckState(), so the initial state does not reach onRowShowToggled as if
    // the user had clicked.
    connect(box, &QCheckBox::stateChanged, this, &VideoWidget::onRowShowToggled);
}

void VideoWidget::onRowShowToggled(int state)
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    int id = -1;
    // The row is found by comparing the box itself, since rows inserted or removed after its
    // creation may have moved it.
    for (int row = 0; row < m_tableWidget->rowCount(); ++row) {
        if (ExpandableTableWidget::singleCheckBox(m_tableWidget->cellWidget(row, 0)) != box)
            continue;
        if (QTableWidgetItem *item = m_tableWidget->item(row, 1))
            id = item->data(Qt::UserRole).toInt();
        break;
    }
    // Anything but unchecked counts as visible, a partially checked box included.
    m_scene->setItemPointsVisibleById(id, state != Qt::Unchecked);
    m_tableWidget->clearSelection();
}

int VideoWidget::findTableRowByItemId(GraphicsItemBase *shape) const
{
    // Id 0 marks a shape that has not been given an id, so it is not searched for.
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
        // The isValid() test matters for id 0: toInt() on an empty variant also gives 0, so a row
        // that carries no id would match.
        if (item && item->data(Qt::UserRole).isValid() && item->data(Qt::UserRole).toInt() == graphicsId)
            return row;
    }
    return -1;
}

void VideoWidget::addLayerRow(const QString &name, int row)
{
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
    // An unchanged value returns early, so the signal fires only on the change from unmodified to
    // modified; clearing the flag is silent.
    if (m_videoMode || modified == m_modified)
        return;
    m_modified = modified;
    if (modified)
        emit this->modified(this);
}
