// VideoWidget: the layer and delete operations of the result table (new,
// rename and delete layer, delete selected or all shapes or the shapes of
// layers, show or hide a layer, clear all layers), undo and redo, and the
// connections of the scene, table and undo stack with the layer bar.
#include "view/VideoWidget.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "view/AddLayerCommand.h"
#include "scene/MainScene.h"
#include "view/RemoveLayerCommand.h"
#include "view/RemoveShapeCommand.h"
#include "view/RenameLayerCommand.h"
#include "shapes/GraphicsItemBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>


// The scene, the table and the undo stack must exist, and the table must already sit in its
// parent's layout, as the bar is placed relative to it.
void VideoWidget::initMeasureParts()
{
    connect(m_scene, &MainScene::itemAdded, this, &VideoWidget::onItemAdded);
    connect(m_scene, &MainScene::itemMoved, this, &VideoWidget::onItemMoved);
    connect(m_scene, &MainScene::itemInsert, this, &VideoWidget::onItemInserted);
    connect(m_scene, &MainScene::itemsRemoved, this, &VideoWidget::onItemsRemoved);
    connect(m_tableWidget, &ExpandableTableWidget::signalSetCurLayer, this, &VideoWidget::onSetCurLayer);
    connect(m_tableWidget, &ExpandableTableWidget::signalSetLayerVisible, this, &VideoWidget::onSetLayerVisible);
    connect(m_tableWidget, &ExpandableTableWidget::signalMeasureCellEdited, this, &VideoWidget::updateStatistics);

    // The layer bar above the table; its buttons reach their slots by name.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("layerBar_widget"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Holds the addresses of the member pointers, so the loop can fill the members themselves. The
    // order here is the order on the bar.
    const std::pair<QPushButton **, const char *> buttons[] = {
        {&m_newLayerBtn, "newLayer_btn"},   {&m_modifyLayerNameBtn, "modifyLayerName_btn"},
        {&m_deleteLayerBtn, "deleteLayer_btn"}, {&m_delItemBtn, "delItem_btn"},
        {&m_delAllBtn, "delAll_btn"},       {&m_undoBtn, "undo_btn"},
        {&m_redoBtn, "redo_btn"},
    };
    for (const auto &entry : buttons) {
        *entry.first = new QPushButton(bar);
        (*entry.first)->setObjectName(QString::fromLatin1(entry.second));
        layout->addWidget(*entry.first);
    }
    layout->addStretch(1);
    if (auto *box = qobject_cast<QBoxLayout *>(m_tableWidget->parentWidget()->layout()))
        box->insertWidget(box->indexOf(m_tableWidget), bar);
    // The stack reports only changes, so nothing would grey these buttons while it is still empty
    // from the start.
    m_undoBtn->setEnabled(false);
    m_redoBtn->setEnabled(false);
    m_deleteLayerBtn->setEnabled(false);
    m_modifyLayerNameBtn->setEnabled(false);
    connect(m_undoStack, &QUndoStack::canUndoChanged, m_undoBtn, &QPushButton::setEnabled);
    connect(m_undoStack, &QUndoStack::canRedoChanged, m_redoBtn, &QPushButton::setEnabled);
}

// ---- confirmations ----

bool VideoWidget::confirm(const QString &textId, const QString &argument)
{
    QString text = translated(textId);
    // A null string means no argument was given; an empty one is still filled in.
    if (!argument.isNull())
        text = text.arg(argument);
    QMessageBox box(QMessageBox::Question, translated(QStringLiteral("id_notice_title")), text, QMessageBox::NoButton);
    QPushButton *yes = box.addButton(translated(QStringLiteral("id_yes")), QMessageBox::YesRole);
    box.addButton(translated(QStringLiteral("id_no")), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Closing the box in another way than with Yes counts as no.
    return box.clickedButton() == yes;
}

void VideoWidget::notice(const QString &textId)
{
    QMessageBox box(QMessageBox::Information, translated(QStringLiteral("id_info")), translated(textId), QMessageBox::NoButton);
    box.addButton(translated(QStringLiteral("id_ok")), QMessageBox::AcceptRole);
    box.exec();
}

// Without a stored setting the answer is true, so questions are asked until the user turns them
// off. It governs deleting selected or all shapes; the layer operations ask regardless.
bool VideoWidget::displayPopup()
{
    return SettingIni::instance()
        ->getDrawProperties()
        .value(int(DrawProperty::OtherSetDisplayPopup), true)
        .toBool();
}

// Turns the selection into header rows: a selected shape stands for its layer. The selection has
// an entry for each cell, so a set is used: with a layer in row 4, selecting the shapes in rows 5
// and 6 gives just 4.
QSet<int> VideoWidget::selectedLayerRows(bool skipBackground) const
{
    QSet<int> layerRows;
    for (const QModelIndex &index : m_tableWidget->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        if (row == 0 && skipBackground)
            continue;
        if (m_tableWidget->isLayerRow(row)) {
            layerRows.insert(row);
            continue;
        }
        const QString layer = m_tableWidget->parentLayerName(row);
        if (!layer.isEmpty())
            layerRows.insert(m_tableWidget->findLayerRow(layer));
    }
    return layerRows;
}

// ---- layers ----

void VideoWidget::on_newLayer_btn_clicked()
{
    const QString name = m_tableWidget->promptNewLayer();
    // push() runs the command's redo() at once, so the layer is added there and must not be added
    // here as well. The same holds for the other commands pushed in this file.
    if (!name.isEmpty())
        m_undoStack->push(new AddLayerCommand(name, this));
}

void VideoWidget::on_modifyLayerName_btn_clicked()
{
    int row = m_tableWidget->currentRow();
    if (row < 0)
        return;
    if (row == 0) {
        notice(QStringLiteral("id_layer_rename_disabled"));
        return;
    }
    // With a shape selected, the layer it belongs to is renamed.
    if (!m_tableWidget->isLayerRow(row))
        row = m_tableWidget->findLayerRow(m_tableWidget->parentLayerName(row));
    const QTableWidgetItem *header = m_tableWidget->item(row, 0);
    // item() gives null for a row that does not exist, such as a failed layer lookup.
    if (!header)
        return;
    const QString oldName = header->text();
    QInputDialog dialog(nullptr);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowTitle(translated(QStringLiteral("id_layer_name")));
    dialog.setLabelText(translated(QStringLiteral("id_enter_layer_name")));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(oldName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString newName = dialog.textValue();
    // Has to come before the duplicate test, which would find the layer's own name and report it
    // as taken.
    if (newName == oldName)
        return;
    // Trimming serves only this test; spaces around an otherwise valid name are kept.
    if (newName.trimmed().isEmpty()) {
        notice(QStringLiteral("id_input_name_blank"));
        return;
    }
    if (m_tableWidget->layerNames().contains(newName)) {
        notice(QStringLiteral("id_layer_exists"));
        return;
    }
    m_undoStack->push(new RenameLayerCommand(oldName, newName, m_scene, this));
}

void VideoWidget::on_deleteLayer_btn_clicked()
{
    const QSet<int> layerRows = selectedLayerRows(true);
    // The empty test comes first so that no question appears for nothing, and because the minimum
    // below needs at least one row. A QSet has no fixed order, so its first entry would not do.
    if (layerRows.isEmpty() || !confirm(QStringLiteral("id_delete_layer_confirm")))
        return;
    // One layer per click: the topmost one the selection touches.
    const int row = *std::min_element(layerRows.cbegin(), layerRows.cend());
    m_undoStack->push(new RemoveLayerCommand({row}, m_scene, this));
}

// A shape shows only if its layer is visible and its own box is ticked. Hiding a layer disables
// the boxes but leaves their ticks, so showing it again brings back just the shapes that were
// ticked before.
void VideoWidget::onSetLayerVisible(QString layerName, bool visible)
{
    QList<int> ids;
    m_scene->layerShapeIds(layerName, ids);
    m_tableWidget->setLayerVisible(layerName, visible);
    for (int id : qAsConst(ids)) {
        const int row = itemRowById(id);
        QCheckBox *box = row >= 0 ? ExpandableTableWidget::singleCheckBox(m_tableWidget->cellWidget(row, 0)) : nullptr;
        // Shapes without a row or a check box are passed over.
        if (!box)
            continue;
        m_scene->setItemPointsVisibleById(id, visible && box->isChecked());
        box->setEnabled(visible);
    }
    m_scene->setLayerVisibility(layerName, visible);
}

// Asks, then empties the tab. False means the user declined and nothing was changed, so a caller
// such as the layer import must stop there.
bool VideoWidget::confirmClearLayers()
{
    if (!confirm(QStringLiteral("id_delete_all_layers_confirm")))
        return false;
    // The shapes are removed first, then the layers they belong to. delAllItem asks nothing
    // itself, so the user sees one question.
    delAllItem();
    m_tableWidget->clearLayers();
    // The deletion just pushed goes too: it cannot be undone. Clearing the
    // stack frees the shapes it held.
    m_undoStack->clear();
    return true;
}

// ---- shapes ----

void VideoWidget::on_delItem_btn_clicked()
{
    delItem();
}

void VideoWidget::delItem()
{
    if (!m_scene || !m_tableWidget->selectionModel()->hasSelection())
        return;
    QList<int> rows;
    QList<int> ids;
    for (const QModelIndex &index : m_tableWidget->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        // A selected row comes up once for each of its selected cells; without this test its shape
        // would be listed several times.
        if (rows.contains(row))
            continue;
        const QTableWidgetItem *item = m_tableWidget->item(row, 1);
        // The shape's id is kept in the second column under Qt::UserRole. A row without that item
        // or without an id gives 0 and is skipped.
        const int id = item ? item->data(Qt::UserRole).toInt() : 0;
        if (id <= 0)
            continue;
        rows << row;
        ids << id;
    }
    if (ids.isEmpty())
        return;
    // With questions turned off, the && stops before confirm() and the deletion goes ahead.
    if (displayPopup() && !confirm(QStringLiteral("id_delete_selected_confirm"), translated(QStringLiteral("id_graphics"))))
        return;
    // One command takes all the ids, so the deletion is a single undo step.
    m_undoStack->push(new RemoveShapeCommand(m_scene, ids));
}

void VideoWidget::on_delAll_btn_clicked()
{
    // Pushing a command discards what could be redone, so an empty table returns before that
    // happens.
    if (m_tableWidget->itemRowCount() == 0)
        return;
    if (displayPopup() && !confirm(QStringLiteral("id_confirm_delete_all_graphics")))
        return;
    delAllItem();
}

// Takes the ids from the scene and not from the table, so shapes without a row are included.
void VideoWidget::delAllItem()
{
    QList<int> ids;
    for (GraphicsItemBase *shape : m_scene->shapeList())
        ids << shape->graphicsId();
    m_undoStack->push(new RemoveShapeCommand(m_scene, ids));
}

// Empties the selected layers but keeps them, as only a shape command is pushed. The background
// row counts here, unlike when layers are deleted.
void VideoWidget::onDelGraphicsFromLayer()
{
    const QSet<int> layerRows = selectedLayerRows(false);
    if (layerRows.isEmpty() || !confirm(QStringLiteral("id_delete_all_graphics_under_layer")))
        return;
    QList<int> ids;
    for (int row : m_tableWidget->itemRowsOfLayers(layerRows)) {
        const QTableWidgetItem *item = m_tableWidget->item(row, 1);
        const int id = item ? item->data(Qt::UserRole).toInt() : -1;
        // An id is taken only if the scene still has a shape with it; the break stops at the first
        // match, so it is added once per row.
        for (GraphicsItemBase *shape : m_scene->shapeList()) {
            if (shape->graphicsId() == id) {
                ids << id;
                break;
            }
        }
    }
    m_undoStack->push(new RemoveShapeCommand(m_scene, ids));
}

// ---- undo and redo ----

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
