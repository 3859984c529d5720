// VideoWidget: the show/hide button of the result table and the widget's
// translated texts.
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "view/DataPanelSplitter.h"
#include "view/ResultTableController.h"

namespace {

// One row per child widget whose text follows the language: object is the Qt object name it is
// looked up by, toolTip chooses between its tooltip and its visible text, and textId is the
// translation key.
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

void VideoWidget::on_ShowHide_Btn_clicked()
{
    // isHidden() tells whether the table itself was hidden explicitly, so the toggle also works
    // while a parent widget is not on screen; isVisible() would be false there.
    const bool show = tableWidget()->isHidden();
    tableWidget()->setVisible(show);
    m_measurementResultWidget->setVisible(show);
    fitDataPanel(m_measurementDataWidget, show);
    if (show) {
        m_showHideBtn->setToolTip(translated("id_hide_data"));
        m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowDown.svg")));
        placeZoomButtons(tableWidget()->height());
    } else {
        m_showHideBtn->setToolTip(translated("id_show_data"));
        m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowUp.svg")));
        placeZoomButtons(m_measurementResultWidget->height() + 30);
    }
    // Video mode only raises the atomic flag, which forceRelayoutPending() reports, whereas image
    // mode recomputes the scale at once.
    if (m_videoMode)
        m_forceRelayout.exchange(true);
    else
        updateDisplayScale();
}

void VideoWidget::retranslateContextMenu()
{
    m_resultTable->retranslate();
    for (const TextEntry &entry : kTexts) {
        QWidget *child = findChild<QWidget *>(QString::fromLatin1(entry.object));
        // A name without a matching child is skipped, so the table may list widgets that this form
        // does not have.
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
    m_scene->translateRegionCaptions();
}
