// MeasureWidget: the property panel of the chosen drawing tool. Choosing a
// tool shows its panel below the measuring tools; every edit on the panel
// is stored at once under the tool's keys of the drawing group and
// announced, so the tabs restyle that tool's shapes and draw new ones with
// it.
#include "measure/MeasureWidget.h"

#include "dialogs/DrawSetWidget.h"
#include "dialogs/ToolDrawSetWidgets.h"
#include "foundation/SettingIni.h"
#include "measure/MeasureWidgetUi.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>

void MeasureWidget::initToolPanels()
{
    m_toolPanelArea = new QScrollArea(ui->measureTool_wid->parentWidget());
    m_toolPanelArea->setObjectName(QStringLiteral("toolProperty_scrollArea"));
    m_toolPanelArea->setWidgetResizable(true);
    m_toolPanelArea->setMinimumHeight(420);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("toolProperty_widget"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolPanelArea->setWidget(content);
    m_toolPanelArea->hide();
    if (auto *column = qobject_cast<QBoxLayout *>(ui->measureTool_wid->parentWidget()->layout()))
        column->insertWidget(column->indexOf(ui->measureTool_wid) + 1, m_toolPanelArea);
}

void MeasureWidget::showToolPanel(DrawType mode)
{
    if (!ui) {
        // The last tool chosen shows its panel when the form is built.
        m_toolPanelPending = true;
        m_pendingToolPanel = int(mode);
        return;
    }
    DrawSetWidget *panel = m_toolPanels.value(int(mode));
    if (!panel) {
        panel = createToolPanel(int(mode));
        if (!panel) {
            // Selection, calibration and the other modes without a panel.
            m_toolPanelArea->hide();
            return;
        }
        m_toolPanelArea->widget()->layout()->addWidget(panel);
        panel->retranslateTexts();
        m_toolPanels.insert(int(mode), panel);
        connect(panel, &DrawSetWidget::signalDrawPropertyChange, this, [this, panel] { storeToolPanel(panel); });
    } else {
        // Settings may have changed elsewhere since it was last shown; a
        // re-read stores nothing.
        const QSignalBlocker block(panel);
        panel->setupPanel();
    }
    for (DrawSetWidget *other : qAsConst(m_toolPanels))
        other->setVisible(other == panel);
    m_toolPanel = panel;
    m_toolPanelArea->show();
    // The sample follows the preview's size only when recomputed: once the
    // shown panel is laid out, draw it again (nothing to store).
    QTimer::singleShot(0, panel, [panel] {
        const QSignalBlocker block(panel);
        panel->refreshPreview();
    });
}

void MeasureWidget::storeToolPanel(DrawSetWidget *panel)
{
    SettingIni::instance()->setDrawProperties(panel->drawProperties());
    panel->acceptChanges();
    emitStoredDrawProperties();
}
