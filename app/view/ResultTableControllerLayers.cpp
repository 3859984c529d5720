// ResultTableController: the layer bar and the context menu of the result
// table, and the layer and delete operations (new, rename and delete layer,
// delete selected or all shapes or the shapes of layers, show or hide a
// layer, clear all layers), each pushed onto the tab's undo stack.
#include "view/ResultTableController.h"

#include "foundation/SettingIni.h"
#include "foundation/SvgIcon.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "view/AddLayerCommand.h"
#include "view/FlowLayout.h"
#include "view/RemoveLayerCommand.h"
#include "view/RemoveShapeCommand.h"
#include "view/RenameLayerCommand.h"
#include "view/VideoWidget.h"

#include <QAction>
#include <QBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUndoStack>

#include <algorithm>

namespace {

// The position of an entry matters as much as its content, because menuRequest and retranslate
// address the actions by index.
struct MenuEntry
{
    const char *textId;
    void (*run)(ResultTableController *); // the layer or delete operation
};

// The indexes run from 0 (new layer) to 6 (clear all layers). menuRequest names 0, 1, 2, 3 and 6
// outright, so an entry added or moved here needs the same change there. The lambdas capture
// nothing, which lets them convert to plain function pointers.
const MenuEntry kMenuEntries[] = {
    {"id_new_layer_lower", [](ResultTableController *c) { c->newLayer(); }},
    {"id_modify_layer_name_lower", [](ResultTableController *c) { c->renameLayer(); }},
    {"id_delete_graphics", [](ResultTableController *c) { c->delItem(); }},
    {"id_delete_layer_lower", [](ResultTableController *c) { c->deleteLayer(); }},
    {"id_delete_all_graphics_layer", [](ResultTableController *c) { c->onDelGraphicsFromLayer(); }},
    {"id_delete_all_graphics", [](ResultTableController *c) { c->delAll(); }},
    {"id_delete_all_layers",
     [](ResultTableController *c) {
         // Closing or exporting may clear the layers; the menu only with the right.
         if (c->layerOperationsAllowed())
             c->confirmClearLayers();
     }},
};

} // namespace

// ---- context menu ----

void ResultTableController::createMenu()
{
    m_menu = new QMenu(m_view);
    for (const MenuEntry &entry : kMenuEntries) {
        // The actions get no text here: retranslate sets it, so it has to run after this and
        // before the menu is first shown.
        QAction *action = new QAction(m_menu);
        const auto run = entry.run;
        connect(action, &QAction::triggered, this, [this, run] { run(this); });
        m_menu->addAction(action);
    }
    // The table's own menu request is connected when the table is made.
}

// The menu opens only over a layer or item row and only while something is selected. The row under
// the cursor decides what is enabled, but the operations themselves go by the table's selection or
// current row.
void ResultTableController::menuRequest(QPoint p)
{
    const int row = table()->rowAt(p.y());
    if (row < 0 || table()->selectedItems().isEmpty())
        return;
    const bool layer = table()->isLayerRow(row);
    if (!layer && !table()->isItemRow(row))
        return;
    // Index 2 deletes selected shapes, so it is off over a layer row. Indexes 4 and 5 are not
    // touched here and stay enabled.
    m_menu->actions().at(2)->setEnabled(!layer);
    // New, rename, delete and clear layers need the layer right.
    for (int action : {0, 1, 3, 6})
        m_menu->actions().at(action)->setEnabled(m_dataDisplayVisible);
    m_menu->popup(table()->viewport()->mapToGlobal(p));
}

// Needs the menu from createMenu, since m_menu is used unchecked. Action i takes the text of
// kMenuEntries[i], so the menu may hold no further action, not even a separator.
void ResultTableController::retranslate()
{
    const QList<QAction *> actions = m_menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setText(translated(kMenuEntries[i].textId));
    // A table made later takes the titles of its time.
    if (m_table) {
        m_table->setHorizontalHeaderLabels(measurementColumnTitles());
        m_table->fitColumnsToHeaders();
        // The background row and the layers' Current/Show boxes.
        m_table->retranslateTexts();
    }
}

// ---- layer bar ----

void ResultTableController::initMeasureParts()
{
    connect(scene(), &MainScene::itemInsert, this, &ResultTableController::onItemInserted);
    connect(scene(), &MainScene::itemsRemoved, this, &ResultTableController::onItemsRemoved);

    // The layer bar above the table; its buttons reach their slots by name.
    auto *bar = new QWidget(m_view);
    bar->setObjectName(QStringLiteral("layerBar_widget"));
    // The buttons keep their whole texts: in a narrow view they go on in a
    // second row.
    auto *layout = new FlowLayout(bar);
    // These are pointers to the members, so that the loop can store each new button through them.
    // The second part becomes the object name, by which the slot is found.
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
    // The two delete buttons have only a tool tip: their icons say what
    // they do.
    const std::pair<QPushButton *, const char *> icons[] = {{m_delItemBtn, "del.svg"},
                                                            {m_delAllBtn, "dataDelAll.svg"}};
    // The icon list copies the button pointers, so it can be filled only after the loop above has
    // created the buttons.
    for (const auto &[button, icon] : icons) {
        button->setIcon(SvgIcon::fromFile(ThemeIconPath + QLatin1String(icon)));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(25, 25);
        button->setProperty("themeID", QStringLiteral("iconButton"));
    }
    // Above the table; one made later is added below it.
    if (auto *box = qobject_cast<QBoxLayout *>(m_container->layout()))
        box->insertWidget(m_table ? box->indexOf(m_table) : box->count(), bar);
    // The stack signals only changes of its state, so the buttons need a starting state here.
    m_undoBtn->setEnabled(false);
    m_redoBtn->setEnabled(false);
    m_deleteLayerBtn->setEnabled(false);
    m_modifyLayerNameBtn->setEnabled(false);
    connect(undoStack(), &QUndoStack::canUndoChanged, m_undoBtn, &QPushButton::setEnabled);
    connect(undoStack(), &QUndoStack::canRedoChanged, m_redoBtn, &QPushButton::setEnabled);
}

// ---- confirmations ----

bool ResultTableController::confirm(const QString &textId, const QString &argument)
{
    QString text = translated(textId);
    // A null argument stands for a text without a place marker; calling arg() on such a text would
    // make Qt print a warning.
    if (!argument.isNull())
        text = text.arg(argument);
    QMessageBox box(QMessageBox::Question, translated(QStringLiteral("id_notice_title")), text, QMessageBox::NoButton);
    QPushButton *yes = box.addButton(translated(QStringLiteral("id_yes")), QMessageBox::YesRole);
    box.addButton(translated(QStringLiteral("id_no")), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    // Closing the box or pressing Escape counts as No, since only a click on Yes compares equal.
    return box.clickedButton() == yes;
}

void ResultTableController::notice(const QString &textId)
{
    QMessageBox box(QMessageBox::Information, translated(QStringLiteral("id_info")), translated(textId), QMessageBox::NoButton);
    box.addButton(translated(QStringLiteral("id_ok")), QMessageBox::AcceptRole);
    box.exec();
}

// Tells whether delItem and delAll ask first; without a stored value they do. Deleting a layer,
// its shapes or all layers asks regardless of this setting.
bool ResultTableController::displayPopup()
{
    return SettingIni::instance()
        ->getDrawProperties()
        .value(int(DrawProperty::OtherSetDisplayPopup), true)
        .toBool();
}

// Maps each selected cell to the header row of its layer. The set makes several cells of one layer
// count once: with a layer at row 3 and its shape at row 5 both selected, the result is {3}.
QSet<int> ResultTableController::selectedLayerRows(bool skipBackground) const
{
    QSet<int> layerRows;
    for (const QModelIndex &index : table()->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        if (row == 0 && skipBackground)
            continue;
        if (table()->isLayerRow(row)) {
            layerRows.insert(row);
            continue;
        }
        const QString layer = table()->parentLayerName(row);
        if (!layer.isEmpty())
            layerRows.insert(table()->findLayerRow(layer));
    }
    return layerRows;
}

// ---- layers ----

void ResultTableController::newLayer()
{
    if (!m_dataDisplayVisible)
        return; // no layer right
    // An empty name leaves the undo stack as it is. Otherwise push() runs the command's redo at
    // once, so the layer comes into being through the command and not here.
    const QString name = table()->promptNewLayer();
    if (!name.isEmpty())
        undoStack()->push(new AddLayerCommand(name, this));
}

void ResultTableController::renameLayer()
{
    if (!m_dataDisplayVisible)
        return;
    // Renaming goes by the current row, not the selection. Row 0 is refused with a notice, and
    // from a shape's row the search goes to the layer it belongs to.
    int row = table()->currentRow();
    if (row < 0)
        return;
    if (row == 0) {
        notice(QStringLiteral("id_layer_rename_disabled"));
        return;
    }
    if (!table()->isLayerRow(row))
        row = table()->findLayerRow(table()->parentLayerName(row));
    const QTableWidgetItem *header = table()->item(row, 0);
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
    // This has to come before the duplicate test, which would find the layer's own name and report
    // that it exists.
    if (newName == oldName)
        return;
    if (newName.trimmed().isEmpty()) {
        notice(QStringLiteral("id_input_name_blank"));
        return;
    }
    if (table()->layerNames().contains(newName)) {
        notice(QStringLiteral("id_layer_exists"));
        return;
    }
    undoStack()->push(new RenameLayerCommand(oldName, newName, scene(), this));
}

void ResultTableController::deleteLayer()
{
    if (!m_dataDisplayVisible)
        return;
    const QSet<int> layerRows = selectedLayerRows(true);
    if (layerRows.isEmpty() || !confirm(QStringLiteral("id_delete_layer_confirm")))
        return;
    // One layer per click: the topmost one the selection touches.
    const int row = *std::min_element(layerRows.cbegin(), layerRows.cend());
    undoStack()->push(new RemoveLayerCommand({row}, scene(), this));
}

// A shape's points follow both the layer and the row's own box. Hiding the layer turns the points
// off and disables the box without changing its check mark here, so showing the layer again brings
// back the points only where the box is checked. Nothing is pushed onto the undo stack.
void ResultTableController::onSetLayerVisible(QString layerName, bool visible)
{
    QList<int> ids;
    scene()->layerShapeIds(layerName, ids);
    table()->setLayerVisible(layerName, visible);
    for (int id : qAsConst(ids)) {
        const int row = itemRowById(id);
        if (row < 0 || !table()->hasRowBox(row))
            continue;
        scene()->setItemPointsVisibleById(id, visible && table()->isRowBoxChecked(row));
        table()->setRowBoxEnabled(row, visible);
    }
    scene()->setLayerVisibility(layerName, visible);
}

// Does not test the layer right itself; that is left to the caller. False means that the user
// declined and nothing was changed.
bool ResultTableController::confirmClearLayers()
{
    if (!confirm(QStringLiteral("id_delete_all_layers_confirm")))
        return false;
    // delAllItem asks nothing, so the question above is the only one the user sees.
    delAllItem();
    table()->clearLayers();
    // The deletion just pushed goes too: it cannot be undone. Clearing the
    // stack frees the shapes it held.
    undoStack()->clear();
    return true;
}

// ---- shapes ----

void ResultTableController::delItem()
{
    if (!scene() || !table()->selectionModel()->hasSelection())
        return;
    QList<int> rows;
    QList<int> ids;
    // The selection lists cells, so a row selected across four columns turns up four times; the
    // row list keeps its id from being added again.
    for (const QModelIndex &index : table()->selectionModel()->selectedIndexes()) {
        const int row = index.row();
        if (rows.contains(row))
            continue;
        // Column 1 carries the shape's id. A missing item or missing data gives 0, so rows without
        // a shape are passed over.
        const QTableWidgetItem *item = table()->item(row, 1);
        const int id = item ? item->data(Qt::UserRole).toInt() : 0;
        if (id <= 0)
            continue;
        rows << row;
        ids << id;
    }
    if (ids.isEmpty())
        return;
    if (displayPopup() && !confirm(QStringLiteral("id_delete_selected_confirm"), translated(QStringLiteral("id_graphics"))))
        return;
    undoStack()->push(new RemoveShapeCommand(scene(), ids));
}

void ResultTableController::delAll()
{
    if (table()->itemRowCount() == 0)
        return;
    if (displayPopup() && !confirm(QStringLiteral("id_confirm_delete_all_graphics")))
        return;
    delAllItem();
}

// Takes the ids from the scene rather than from the table and does not ask; delAll and
// confirmClearLayers do that before they call it.
void ResultTableController::delAllItem()
{
    QList<int> ids;
    for (GraphicsItemBase *shape : scene()->shapeList())
        ids << shape->graphicsId();
    undoStack()->push(new RemoveShapeCommand(scene(), ids));
}

void ResultTableController::onDelGraphicsFromLayer()
{
    // Row 0 is not skipped here, unlike in deleteLayer, so the background's shapes can be deleted
    // this way too.
    const QSet<int> layerRows = selectedLayerRows(false);
    if (layerRows.isEmpty() || !confirm(QStringLiteral("id_delete_all_graphics_under_layer")))
        return;
    QList<int> ids;
    for (int row : table()->itemRowsOfLayers(layerRows)) {
        const QTableWidgetItem *item = table()->item(row, 1);
        const int id = item ? item->data(Qt::UserRole).toInt() : -1;
        // An id goes into the command only if a shape in the scene carries it.
        for (GraphicsItemBase *shape : scene()->shapeList()) {
            if (shape->graphicsId() == id) {
                ids << id;
                break;
            }
        }
    }
    undoStack()->push(new RemoveShapeCommand(scene(), ids));
}
