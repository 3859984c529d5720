// VideoWidget: the result table's context menu, the show/hide button and
// the widget's translated texts.
#include "view/VideoWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"

namespace {

struct MenuEntry
{
    const char *textId;
    void (*run)(VideoWidget *); // the layer or delete operation
};

const MenuEntry kMenuEntries[] = {
    {"id_new_layer_lower", [](VideoWidget *w) { w->on_newLayer_btn_clicked(); }},
    {"id_modify_layer_name_lower", [](VideoWidget *w) { w->on_modifyLayerName_btn_clicked(); }},
    {"id_delete_graphics", [](VideoWidget *w) { w->delItem(); }},
    {"id_delete_layer_lower", [](VideoWidget *w) { w->on_deleteLayer_btn_clicked(); }},
    {"id_delete_all_graphics_layer", [](VideoWidget *w) { w->onDelGraphicsFromLayer(); }},
    {"id_delete_all_graphics", [](VideoWidget *w) { w->on_delAll_btn_clicked(); }},
    {"id_delete_all_layers", [](VideoWidget *w) { w->confirmClearLayers(); }},
};

struct TextEntry
{
    const char *object;
    bool toolTip;
    const char *textId;
};

const TextEntry kTexts[] = {
    {"ShowHide_Btn", true, "id_show_data"},   {"label", false, "id_measurement_result"},
    {"dataDisplay_btn", true, "id_data_display"}, {"delItem_btn", true, "id_del"},
    {"delAll_btn", true, "id_delete_all"},    {"showLast_cBox", false, "id_show_last"},
    {"undo_btn", false, "id_undo"},           {"redo_btn", false, "id_redo"},
    {"newLayer_btn", false, "id_new_layer"},  {"deleteLayer_btn", false, "id_delete_layer"},
    {"modifyLayerName_btn", false, "id_modify_layer_name"},
};

} // namespace

void VideoWidget::createTableMenu()
{
    m_tableMenu = new QMenu(this);
    for (const MenuEntry &entry : kMenuEntries) {
        QAction *action = new QAction(m_tableMenu);
        const auto run = entry.run;
        connect(action, &QAction::triggered, this, [this, run] { run(this); });
        m_tableMenu->addAction(action);
    }
    m_tableWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tableWidget, &QWidget::customContextMenuRequested, this, &VideoWidget::menuRequest);
}

void VideoWidget::menuRequest(QPoint p)
{
    const int row = m_tableWidget->rowAt(p.y());
    if (row < 0 || m_tableWidget->selectedItems().isEmpty())
        return;
    const bool layer = m_tableWidget->isLayerRow(row);
    if (!layer && !m_tableWidget->isItemRow(row))
        return;
    m_tableMenu->actions().at(2)->setEnabled(!layer);
    m_tableMenu->popup(m_tableWidget->viewport()->mapToGlobal(p));
}

void VideoWidget::on_ShowHide_Btn_clicked()
{
    const bool show = m_tableWidget->isHidden();
    m_tableWidget->setVisible(show);
    m_measurementResultWidget->setVisible(show);
    if (show) {
        m_showHideBtn->setToolTip(translated("id_hide_data"));
        m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowDown.svg")));
        placeZoomButtons(m_tableWidget->height());
    } else {
        m_showHideBtn->setToolTip(translated("id_show_data"));
        m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowUp.svg")));
        placeZoomButtons(m_measurementResultWidget->height() + 30);
    }
    if (m_videoMode)
        m_forceRelayout.exchange(true);
    else
        updateDisplayScale();
}

void VideoWidget::retranslateContextMenu()
{
    const QList<QAction *> actions = m_tableMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions.at(i)->setText(translated(kMenuEntries[i].textId));
    for (const TextEntry &entry : kTexts) {
        QWidget *child = findChild<QWidget *>(QString::fromLatin1(entry.object));
        if (!child)
            continue;
        if (entry.toolTip) {
            child->setToolTip(translated(entry.textId));
        } else if (auto *button = qobject_cast<QAbstractButton *>(child)) {
            button->setText(translated(entry.textId));
        } else if (auto *label = qobject_cast<QLabel *>(child)) {
            label->setText(translated(entry.textId));
        }
    }
    m_tableWidget->setHorizontalHeaderLabels(measurementColumnTitles());
    m_scene->translateRegionCaptions();
}
