// The logged-in user's interface permissions: which page buttons, function
// tabs, layer buttons, full-screen tools and advanced photo options the
// main window offers. Keys are display-option numbers; while nobody is
// logged in the display-option settings decide instead.
#include "mainwindow/MainWindow2.h"

#include "IPlugin.h"
#include "camsettings/CamSettings.h"
#include "PluginMessageNames.h"
#include "files/PhotoSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "processing/CapturePage.h"
#include "view/VideoWidget.h"

#include <QTabWidget>
#include <QToolButton>
#include <QtDebug>

namespace {
bool allowed(const QMap<int, QVariant> &permissions, DisplayOptionProperty key, bool missing)
{
    return permissions.value(int(key), missing).toBool();
}
} // namespace

void MainWindow2::applyUiPermissions(const QVariantMap &permissions)
{
    QMap<int, QVariant> converted;
    for (auto it = permissions.cbegin(); it != permissions.cend(); ++it) {
        bool ok = false;
        const int key = it.key().toInt(&ok, 10);
        if (!ok) {
            qDebug().noquote() << "无法解析权限key:" << it.key();
            continue;
        }
        converted.insert(key, it.value());
    }
    m_userPermissions = converted;

    ui->devicePage_widget->applyControlVisibility(m_userPermissions, m_camInfo);
    // A page built later applies them when it is built.
    if (auto *capture = static_cast<CapturePage *>(m_capturePageHolder->builtPage()))
        capture->applyFunctionTabOptions(m_userPermissions);

    using P = DisplayOptionProperty;
    const bool layers = allowed(m_userPermissions, P::EnableOptionLayerOperation, true);
    const bool fullScreenTools = allowed(m_userPermissions, P::EnableShowMeasurementToolsInFullScreen, true);
    QList<VideoWidget *> views = videoWidgetTabs();
    if (m_liveView && !views.contains(m_liveView))
        views << m_liveView;
    for (VideoWidget *view : views) {
        view->setDataDisplayVisible(layers);
        view->setDataColumnsFlag(fullScreenTools);
    }

    m_photoAdvancedVisible = allowed(m_userPermissions, P::EnableOptionPhotoAdvancedSettings, true);
    if (m_photoSettings)
        m_photoSettings->setLiveOptionsVisible(m_photoAdvancedVisible);

    const bool anyFunction = allowed(m_userPermissions, P::EnableOptionStitching, false)
                             || allowed(m_userPermissions, P::EnableOptionExtendedDepthOfField, false)
                             || allowed(m_userPermissions, P::EnableOptionColorComposite, false)
                             || allowed(m_userPermissions, P::EnableOptionCount, false);
    ui->capture_tBtn->setVisible(allowed(m_userPermissions, P::EnableOptionAcquisitionModule, false) && anyFunction);
    ui->mesure_tBtn->setVisible(allowed(m_userPermissions, P::EnableOptionMeasureModule, false));
    ui->label_tBtn->setVisible(allowed(m_userPermissions, P::EnableOptionAnnotateModule, false));
    ui->report_tBtn->setVisible(allowed(m_userPermissions, P::EnableOptionReportModule, false));
    ui->file_tBtn->setVisible(allowed(m_userPermissions, P::EnableOptionFoldersModule, false));
    for (QToolButton *b : {ui->capture_tBtn, ui->mesure_tBtn, ui->label_tBtn, ui->report_tBtn, ui->file_tBtn}) {
        // isHidden: the window itself may not be shown yet.
        if (b->isHidden() && b->isChecked()) {
            ui->device_tBtn->click();
            break;
        }
    }
}

void MainWindow2::refreshUiPermissions()
{
    if (!m_loggedIn || !m_auditPlugin || !m_userPermissions.isEmpty())
        return;
    const QVariantMap permissions =
        m_auditPlugin->handleMessage(PluginMessageNames::getUiPermissions, QVariant()).toMap();
    if (!permissions.isEmpty())
        applyUiPermissions(permissions);
}
