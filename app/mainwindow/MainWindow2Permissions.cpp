// The logged-in user's interface permissions: which page buttons, function
// tabs, layer buttons, full-screen tools and advanced photo options the
// main window offers. Keys are display-option numbers; while nobody is
// logged in the display-option settings decide instead.
#include "mainwindow/MainWindow2.h"

#include "IPlugin.h"
#include "camsettings/CamSettings.h"
#include "PluginMessageNames.h"
#include "files/FileManager.h"
#include "files/PhotoSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "view/VideoWidget.h"

#include <QTabWidget>
#include <QToolButton>
#include <QtDebug>

namespace {
// Turns a set of rights, either the logged-in user's permissions or the display options, into what
// the window offers. applyUiPermissions stores the user's set and passes it to the parts that
// exist, while currentRights picks the set in force when a page is asked for. pageAllowedBy serves
// both the visibility of the buttons and the check in showPage, so the two follow one rule. A
// missing key takes the caller's default: page modules count it as refused, while layer buttons,
// full-screen tools and advanced photo options count it as granted.
bool allowed(const QMap<int, QVariant> &permissions, DisplayOptionProperty key, bool missing)
{
    return permissions.value(int(key), missing).toBool();
}
} // namespace

// Replaces the previous permissions as a whole; keys absent from the new map do not survive from
// the old one.
void MainWindow2::applyUiPermissions(const QVariantMap &permissions)
{
    QMap<int, QVariant> converted;
    for (auto it = permissions.cbegin(); it != permissions.cend(); ++it) {
        bool ok = false;
        // Keys arrive as text: "12" becomes 12. A failed conversion returns 0, so without the test
        // below an unreadable key would be stored as permission 0.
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

    QList<VideoWidget *> views = videoWidgetTabs();
    if (m_liveView && !views.contains(m_liveView))
        views << m_liveView;
    for (VideoWidget *view : views)
        applyViewRights(view, m_userPermissions);

    m_photoAdvancedVisible = allowed(m_userPermissions, DisplayOptionProperty::EnableOptionPhotoAdvancedSettings, true);
    if (m_photoSettings)
        m_photoSettings->setLiveOptionsVisible(m_photoAdvancedVisible);

    applyPageRights(m_userPermissions);
}

// Asks the plug-in for the permissions only while a logged-in user has none stored, so a set that
// came with a message is not fetched again. An answer that is not a map converts to an empty one
// and changes nothing.
void MainWindow2::refreshUiPermissions()
{
    if (!m_loggedIn || !m_auditPlugin || !m_userPermissions.isEmpty())
        return;
    const QVariantMap permissions =
        m_auditPlugin->handleMessage(PluginMessageNames::getUiPermissions, QVariant()).toMap();
    if (!permissions.isEmpty())
        applyUiPermissions(permissions);
}

QMap<int, QVariant> MainWindow2::currentRights() const
{
    // A logged-in user's set counts even when it is empty, which refuses every page but the device
    // page. A set that arrives before the log-in message is used as well; logging out clears it.
    if (m_loggedIn || !m_userPermissions.isEmpty())
        return m_userPermissions;
    return SettingIni::instance()->getDisplayOptionProperties();
}

bool MainWindow2::pageAllowedBy(const QMap<int, QVariant> &rights, const QToolButton *button) const
{
    using P = DisplayOptionProperty;
    // The capture page needs its module and at least one of the four functions: acquisition with
    // count alone is enough, acquisition with none of them is not.
    if (button == ui->capture_tBtn)
        return allowed(rights, P::EnableOptionAcquisitionModule, false)
               && (allowed(rights, P::EnableOptionStitching, false)
                   || allowed(rights, P::EnableOptionExtendedDepthOfField, false)
                   || allowed(rights, P::EnableOptionColorComposite, false) || allowed(rights, P::EnableOptionCount, false));
    if (button == ui->mesure_tBtn)
        return allowed(rights, P::EnableOptionMeasureModule, false);
    if (button == ui->label_tBtn)
        return allowed(rights, P::EnableOptionAnnotateModule, false);
    if (button == ui->report_tBtn)
        return allowed(rights, P::EnableOptionReportModule, false);
    if (button == ui->file_tBtn)
        return allowed(rights, P::EnableOptionFoldersModule, false);
    // The device page needs no right, so there is always a page to go back to. A null or unknown
    // button is refused.
    return button == ui->device_tBtn;
}

bool MainWindow2::pageAllowed(const QToolButton *button) const
{
    const QMap<int, QVariant> rights = currentRights();
    // Logged out with no display options stored: no limits, as the buttons show.
    if (rights.isEmpty() && !m_loggedIn)
        return button != nullptr;
    return pageAllowedBy(rights, button);
}

// Sets the buttons first and then looks for a checked one among those now hidden. The device
// button is in neither list, since it is never hidden here.
void MainWindow2::applyPageRights(const QMap<int, QVariant> &rights)
{
    for (QToolButton *b : {ui->capture_tBtn, ui->mesure_tBtn, ui->label_tBtn, ui->report_tBtn, ui->file_tBtn})
        b->setVisible(pageAllowedBy(rights, b));
    for (QToolButton *b : {ui->capture_tBtn, ui->mesure_tBtn, ui->label_tBtn, ui->report_tBtn, ui->file_tBtn}) {
        // isHidden: the window itself may not be shown yet.
        if (b->isHidden() && b->isChecked()) {
            // A click, not just setChecked, so that the button's slot runs and showPage changes
            // the page too.
            ui->device_tBtn->click();
            break;
        }
    }
}

void MainWindow2::applyViewRights(VideoWidget *view, const QMap<int, QVariant> &rights)
{
    view->setDataDisplayVisible(allowed(rights, DisplayOptionProperty::EnableOptionLayerOperation, true));
    view->setDataColumnsFlag(allowed(rights, DisplayOptionProperty::EnableShowMeasurementToolsInFullScreen, true));
}

// The page buttons' slots all end here. On refusal the stacked widget is left as it is and the
// result is false.
bool MainWindow2::showPage(QToolButton *button)
{
    if (!button || !pageAllowed(button)) {
        qDebug().noquote() << "Page not allowed by the current rights:" << (button ? button->objectName() : QString());
        // A click has already checked the button: the shown page's comes back.
        (m_shownPageButton ? m_shownPageButton : ui->device_tBtn)->setChecked(true);
        return false;
    }
    // The device page is the starting value and stays for the device button. The other pages are
    // fetched only in the branch that needs them.
    QWidget *page = ui->devicePage_widget;
    if (button == ui->capture_tBtn)
        page = capturePage();
    else if (button == ui->mesure_tBtn)
        page = ui->mesurePage_widget;
    else if (button == ui->label_tBtn)
        page = labelPage();
    else if (button == ui->report_tBtn)
        page = reportPage();
    else if (button == ui->file_tBtn)
        page = fileManager(); // the form's page stays unshown
    button->setChecked(true);
    // Stored only after the page was allowed, because the refusal path above checks this button
    // again.
    m_shownPageButton = button;
    ui->stackedWidget->setCurrentWidget(page);
    return true;
}
