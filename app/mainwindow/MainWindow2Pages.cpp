// Pages, left menu, side panels, full screen, preferences, the restart
// prompt, closing to the tray and the application-wide close-dialogs key.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "dialogs/BasicSettings.h"
#include "files/BurstModeSettings.h"
#include "files/FileManager.h"
#include "files/PhotoSettings.h"
#include "files/RecordSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/FramelessHelper.h"
#include "mainwindow/LabelWidget.h"
#include "foundation/SvgIcon.h"
#include "mainwindow/PluginManager.h"
#include "PluginMessageNames.h"
#include "IPlugin.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "foundation/ShellText.h"
#include "mainwindow/TitleBar.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "reports/ReportWidget.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QBitmap>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

using ShellText::translated;

namespace {
// Switches the main window between its pages, places the page buttons and side panels, applies the
// display options and decides what each way of closing the window does. Display options come as a
// map from number to QVariant, and an absent one takes the default the caller passes. The side
// panels get their sizes from applySplitterSizes, which works from two remembered widths that
// dragging a splitter handle updates. Closing runs through closeEvent, where askToQuit and
// closeTabs give the verdict; m_closeApproved carries a verdict already given, so the user is not
// asked twice.
bool option(const QMap<int, QVariant> &options, DisplayOptionProperty key, bool missing)
{
    return options.value(int(key), missing).toBool();
}

// Key 1: 0 left column, 1 bottom row, 2 top row; anything else the top row.
int pageButtonPosition(const QMap<int, QVariant> &options)
{
    const QVariant value = options.value(int(DisplayOptionProperty::EnableLabelPagePos), 2);
    // A failed toInt returns 0, which would pass for the left column, so ok must be checked as
    // well. A stored "1" gives 1, while "abc" or 7 gives 2.
    bool ok = false;
    const int position = value.toInt(&ok);
    return (ok && position >= 0 && position <= 2) ? position : 2;
}
} // namespace

void MainWindow2::on_device_tBtn_clicked() { showPage(ui->device_tBtn); }
void MainWindow2::on_capture_tBtn_clicked() { showPage(ui->capture_tBtn); }
void MainWindow2::on_mesure_tBtn_clicked() { showPage(ui->mesure_tBtn); }
void MainWindow2::on_label_tBtn_clicked() { showPage(ui->label_tBtn); }
void MainWindow2::on_report_tBtn_clicked() { showPage(ui->report_tBtn); }
void MainWindow2::on_file_tBtn_clicked() { showPage(ui->file_tBtn); }

// Collected afresh on each call, in tab order. Tabs holding another kind of widget are dropped by
// the cast, and the list may be empty. A live view that sits in no tab is missing here, so the
// methods that set view rights append m_liveView themselves.
QList<VideoWidget *> MainWindow2::videoWidgetTabs() const
{
    QList<VideoWidget *> views;
    for (int i = 0; i < ui->video_tabWidget->count(); ++i)
        if (auto *view = qobject_cast<VideoWidget *>(ui->video_tabWidget->widget(i)))
            views.append(view);
    return views;
}

// The callers pass true while the left menu is hidden or narrower than 20 pixels.
void MainWindow2::setFlowEnableOnViews(bool enable)
{
    for (VideoWidget *view : videoWidgetTabs())
        view->setFlowEnable(enable);
}

// Does for the display options what applyUiPermissions does for a user's permissions: views,
// advanced photo options and page buttons. The audit button in the title bar is decided here as
// well.
void MainWindow2::applyModuleVisibility()
{
    const QMap<int, QVariant> options = SettingIni::instance()->getDisplayOptionProperties();
    // An empty map must not reach applyPageRights: the page modules count a missing key as
    // refused, so five of the six page buttons would disappear.
    if (options.isEmpty())
        return;
    using P = DisplayOptionProperty;
    ui->titleBar->setAuditButtonVisible(option(options, P::EnableOptionAuditModule, true));

    QList<VideoWidget *> views = videoWidgetTabs();
    // The live view may or may not be one of the tabs; the contains test keeps it from being
    // listed twice.
    if (m_liveView && !views.contains(m_liveView))
        views.append(m_liveView);
    for (VideoWidget *view : views)
        applyViewRights(view, options);

    // The member keeps the decision even when no photo settings dialog exists yet to be told.
    m_photoAdvancedVisible = option(options, P::EnableOptionPhotoAdvancedSettings, true);
    if (m_photoSettings)
        m_photoSettings->setLiveOptionsVisible(m_photoAdvancedVisible);

    applyPageRights(options);
}

// Moves the six page buttons into one of three layouts and shows just the container that belongs
// to it. A position outside 0 to 2 changes nothing. Repeated calls do no harm, because Qt takes a
// widget out of its old place when it is inserted into a layout again.
void MainWindow2::setPageButtonPosition(int position)
{
    QBoxLayout *layout = nullptr;
    QWidget *shown = nullptr;
    switch (position) {
    case 0:
        layout = ui->verticalLayout;
        shown = ui->leftButton_wid;
        break;
    case 1:
        layout = ui->horizontalLayout_11;
        shown = ui->bottomMenu_wid;
        break;
    case 2:
        layout = ui->horizontalLayout_12;
        shown = ui->topPageMenu_wid;
        break;
    default:
        return;
    }
    for (QWidget *container : {ui->leftButton_wid, ui->bottomMenu_wid, ui->topPageMenu_wid})
        container->setVisible(container == shown);
    // The rows get a null bitmap, which leads to clearMask below; otherwise buttons coming from
    // the left column would keep its cut-out shape.
    const QBitmap mask = position == 0 ? QPixmap(ThemeIconPath + QStringLiteral("leftMenuMask2.png")).mask() : QBitmap();
    // The list runs backwards because each button is inserted at index 0 and pushes the earlier
    // ones along. The device button comes last here and so ends up first in the layout, followed
    // by capture, mesure, label, report and file.
    for (QToolButton *b : {ui->file_tBtn, ui->report_tBtn, ui->label_tBtn, ui->mesure_tBtn, ui->capture_tBtn,
                           ui->device_tBtn}) {
        // In the rows (at most 45 pixels high) the text goes beside the
        // icon, and a button is never narrower than its text.
        b->setToolButtonStyle(position == 0 ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        if (position == 0) {
            b->setFixedSize(80, 80);
        } else {
            // setFixedSize in the left column sets both minimum and maximum to 80 by 80, so both
            // have to be loosened again for a row. In the top row a button whose size hint is 93
            // wide gets a minimum of 93, and one with a hint of 50 stays at 70.
            b->setMinimumSize(position == 2 ? QSize(70, 45) : QSize(0, 0));
            b->setMaximumSize(1000, 1000);
            b->setMinimumWidth(std::max(b->minimumWidth(), b->sizeHint().width()));
        }
        layout->insertWidget(0, b);
        b->adjustSize();
        if (mask.isNull())
            b->clearMask();
        else
            b->setMask(mask);
    }
    setFlowEnableOnViews(ui->leftMenu_wid->width() < 20);
}

// Gives the left and right panels their remembered widths and the middle the rest. Any widening
// happens on local copies, so the width the user chose stays in the members and returns once the
// texts need less room.
void MainWindow2::applySplitterSizes()
{
    // The panel with the capture row is never narrower than the row's
    // buttons need for their texts (in any language), unless it is folded
    // away.
    int left = m_leftPanelWidth;
    int right = m_rightPanelWidth;
    // A reference to whichever local belongs to the left menu: after a swap the menu is the
    // right-hand panel, and the widening below must then change right.
    int &panel = ui->splitter->indexOf(ui->leftMenu_wid) == 0 ? left : right;
    const QMargins margins = ui->leftMenu_wid->layout() ? ui->leftMenu_wid->layout()->contentsMargins() : QMargins();
    // The page buttons' row above or below the pages counts too.
    int row = ui->bottomLeftMenu_wid->minimumSizeHint().width();
    // A hidden left column means that the page buttons are in one of the rows. isHidden is used
    // since it gives the right answer even before the window itself is shown.
    const bool pageRowShown = ui->leftButton_wid->isHidden();
    for (QWidget *pageRow : {ui->topPageMenu_wid, ui->bottomMenu_wid})
        if (pageRowShown && !pageRow->isHidden())
            row = std::max(row, pageRow->minimumSizeHint().width());
    const int needed = row + margins.left() + margins.right();
    // With needed at 260, a remembered 200 becomes 260 and 300 stays. A width from 0 to 19 counts
    // as folded and is left alone.
    if (panel >= 20 && panel < needed)
        panel = needed;
    // The splitter scales sizes that do not add up to its own width and
    // would take the row's texts' room again: with the page buttons in a
    // row a minimum keeps it, as far as the window leaves room beside the
    // other panels (it never widens the window).
    int others = 0;
    // Sums the least width the other shown panels can take, with one handle for each. Hidden
    // panels take no room.
    for (int i = 0; i < ui->splitter->count(); ++i) {
        QWidget *w = ui->splitter->widget(i);
        if (w != ui->leftMenu_wid && !w->isHidden())
            others += w->minimumSizeHint().width() + ui->splitter->handleWidth();
    }
    // With a splitter 1000 wide and needed at 260, others of 700 leave 300 and the minimum is 260;
    // others of 800 leave 200, which becomes the minimum; others of 1100 give 0 rather than a
    // negative width. In the left column layout the minimum goes back to 0, so the panel can be
    // folded by dragging.
    ui->leftMenu_wid->setMinimumWidth(pageRowShown ? std::max(0, std::min(needed, ui->splitter->width() - others)) : 0);
    // In a window 1600 wide with panels of 300 and 250 the middle gets 1050.
    ui->splitter->setSizes({left, width() - right - left, right});
}

// With initial set the widths are read from the settings; later calls reuse the widths in the
// members, which may have been dragged since. Without display options nothing is touched, not even
// the widths.
void MainWindow2::applyMainInterfaceLayout(bool initial)
{
    const QMap<int, QVariant> options = SettingIni::instance()->getDisplayOptionProperties();
    if (options.isEmpty())
        return;
    if (initial) {
        // The defaults go in first, so they stand unless getBaseProperty overwrites them.
        QVariant left = m_defaultLeftWidth;
        QVariant right = m_defaultRightWidth;
        SettingIni::instance()->getBaseProperty(BaseProperty::MainInterfaceLeftPos, left);
        SettingIni::instance()->getBaseProperty(BaseProperty::MainInterfaceRightPos, right);
        m_leftPanelWidth = left.toInt();
        m_rightPanelWidth = right.toInt();
    }
    setPageButtonPosition(pageButtonPosition(options));
    const bool swap = option(options, DisplayOptionProperty::EnableSwapMainInterfaceControls, false);
    // The present order is read from the splitter itself, so no separate flag can disagree with
    // it.
    const bool swapped = ui->splitter->widget(0) == ui->thumbnailSidebar_widget;
    if (swapped == swap)
        return;
    // The widths belong to positions, not to panels. When the panels change sides later on, 300
    // left and 200 right become 200 left and 300 right, so each panel keeps its width. Freshly
    // read settings are taken as they are.
    if (!initial)
        std::swap(m_leftPanelWidth, m_rightPanelWidth);
    // Inserting a widget the splitter already holds moves it. From menu, middle, thumbnails the
    // first call gives middle, thumbnails, menu and the second gives thumbnails, middle, menu. The
    // other branch undoes this in the same manner.
    if (swap) {
        ui->splitter->insertWidget(2, ui->leftMenu_wid);
        ui->splitter->insertWidget(0, ui->thumbnailSidebar_widget);
    } else {
        ui->splitter->insertWidget(0, ui->leftMenu_wid);
        ui->splitter->insertWidget(2, ui->thumbnailSidebar_widget);
    }
    applySplitterSizes();
}

void MainWindow2::onPageEditSettingsChanged()
{
    const QMap<int, QVariant> options = SettingIni::instance()->getDisplayOptionProperties();
    // While a user is logged in the new options are not applied here. A log-out message clears
    // m_loggedIn first and then calls this method again, which takes the path below with the
    // options stored by then.
    if (m_loggedIn) {
        // The plug-in's permissions decide while a user is logged in; with
        // the audit module switched off the user is logged out.
        if (!option(options, DisplayOptionProperty::EnableOptionAuditModule, true) && m_auditPlugin)
            m_auditPlugin->handleMessage(PluginMessageNames::logout, QVariant());
        return;
    }
    applyModuleVisibility();
    applyMainInterfaceLayout(false);
    ui->devicePage_widget->refreshControlVisibility(m_camInfo);
    if (auto *capture = static_cast<CapturePage *>(m_capturePageHolder->builtPage()))
        capture->updateFunctionTabs();
    setPageButtonPosition(pageButtonPosition(options));
    if (m_basicSettings)
        m_basicSettings->loadPageEditSettings();
}

// Builds the dialog at the first request and keeps it, with the main window as its parent and
// owner. What happened before it existed, such as a change of the page-edit right or the arrival
// of camera information, is kept in members and handed over here.
BasicSettings *MainWindow2::basicSettingsDialog()
{
    if (m_basicSettings)
        return m_basicSettings;
    m_basicSettings = new BasicSettings(this);
    connect(m_basicSettings, &BasicSettings::appearanceSettingsChanged, this, &MainWindow2::onApperanceSettingsChanged);
    connect(m_basicSettings, &BasicSettings::pageEditSettingsChanged, this, &MainWindow2::onPageEditSettingsChanged);
    connect(m_basicSettings, &BasicSettings::hotkeySettingsChanged, this, &MainWindow2::onHotkeySettingsChanged);
    connect(m_basicSettings, &BasicSettings::watermarkSettingsChanged, this, &MainWindow2::onWatermarkSettingsChanged);
    // Queued, because the restart prompt runs its own event loop: it opens after the code that
    // emitted the signal has returned, not in the middle of it.
    connect(m_basicSettings, &BasicSettings::needRestartToTakeEffect, this, &MainWindow2::onShowRestartDialog,
            Qt::QueuedConnection);
    if (m_pageEditAllowed)
        m_basicSettings->showPageEditOptions();
    else
        m_basicSettings->hidePageEditOptions();
    if (m_cameraInfoReceived)
        m_basicSettings->onRecvCameraAllInfo(m_camInfo);
    return m_basicSettings;
}

void MainWindow2::onShowBasicSettings()
{
    BasicSettings *dialog = basicSettingsDialog();
    // The dialog object survives between showings, so the watermark settings are loaded again each
    // time it is opened this way.
    dialog->loadWatermarkSettings();
    dialog->exec();
}

void MainWindow2::onShowWatermarkSettings()
{
    BasicSettings *dialog = basicSettingsDialog();
    dialog->showWatermarkPage();
    dialog->exec();
}

void MainWindow2::onHideBasicPageEdit()
{
    m_pageEditAllowed = false;
    if (m_basicSettings)
        m_basicSettings->hidePageEditOptions();
}

void MainWindow2::onApperanceSettingsChanged() {}

// Each arrow points the way its panel will move at the next click: outwards while the panel is
// shown, inwards while it is hidden.
void MainWindow2::setSideButtonIcons(bool leftHidden, bool rightHidden)
{
    ui->leftHide_btn->setIcon(
        SvgIcon::fromFile(ThemeIconPath + (leftHidden ? QStringLiteral("cc_arrow_right.svg") : QStringLiteral("cc_arrow_left.svg"))));
    ui->rightHide_btn->setIcon(
        SvgIcon::fromFile(ThemeIconPath + (rightHidden ? QStringLiteral("cc_arrow_left.svg") : QStringLiteral("cc_arrow_right.svg"))));
}

void MainWindow2::on_leftHide_btn_clicked()
{
    // Index 0 is whatever stands on the left now, the menu or, after a swap, the thumbnails. The
    // flow setting at the end therefore asks the menu itself and not this panel.
    QWidget *panel = ui->splitter->widget(0);
    panel->setVisible(panel->isHidden());
    const bool hidden = panel->isHidden();
    ui->leftHide_btn->setIcon(
        SvgIcon::fromFile(ThemeIconPath + (hidden ? QStringLiteral("cc_arrow_right.svg") : QStringLiteral("cc_arrow_left.svg"))));
    if (!hidden)
        applySplitterSizes();
    setFlowEnableOnViews(ui->leftMenu_wid->isHidden());
}

void MainWindow2::on_rightHide_btn_clicked()
{
    // The mirror image of the left button: index 2 is the right-hand panel, whichever one that is.
    QWidget *panel = ui->splitter->widget(2);
    panel->setVisible(panel->isHidden());
    const bool hidden = panel->isHidden();
    ui->rightHide_btn->setIcon(
        SvgIcon::fromFile(ThemeIconPath + (hidden ? QStringLiteral("cc_arrow_left.svg") : QStringLiteral("cc_arrow_right.svg"))));
    if (!hidden)
        applySplitterSizes();
    setFlowEnableOnViews(ui->leftMenu_wid->isHidden());
}

void MainWindow2::on_splitter_splitterMoved(int pos, int index)
{
    // Handle 1 lies between the left panel and the middle, so its position is the left width.
    // Handle 2 starts the right panel: at 1350 in a window 1600 wide the right width becomes 250.
    // Without storing these, the next resize would undo the drag.
    if (index == 1)
        m_leftPanelWidth = pos;
    else if (index == 2)
        m_rightPanelWidth = width() - pos;
    setFlowEnableOnViews(ui->leftMenu_wid->width() < 20);
}

void MainWindow2::resizeEvent(QResizeEvent *event)
{
    // The remembered widths are applied again at each resize, so the middle absorbs the change:
    // with panels of 300 and 250, going from 1600 to 1400 takes it from 1050 to 850. The test
    // skips this while there is no ui object.
    if (ui)
        applySplitterSizes();
    QMainWindow::resizeEvent(event);
}

void MainWindow2::on_fullScreen_btn_toggled(bool checked)
{
    auto *view = qobject_cast<VideoWidget *>(ui->video_tabWidget->currentWidget());
    if (!view)
        return;
    FramelessHelper::instance()->setMovable(!checked);
    FramelessHelper::instance()->setResizable(!checked);
    view->setFullScreenMode(checked);
    if (checked) {
        // Must be read before setGeometry replaces it; leaving full screen restores the window
        // from this value.
        m_normalGeometry = geometry();
        const QScreen *s = screen();
        if (s)
            setGeometry(s->geometry().adjusted(0, 0, 1, 1));
    } else {
        applySplitterSizes();
        // The loop below shows both side panels again, even one that was folded before full
        // screen, so both arrows return to the state for shown panels.
        setSideButtonIcons(false, false);
        setGeometry(m_normalGeometry);
    }
    for (QWidget *w : {static_cast<QWidget *>(ui->titleBar), ui->leftMenu_wid, ui->topMenu_wid,
                       ui->bottomLeftMenu_wid, static_cast<QWidget *>(ui->video_tabWidget->tabBar()), ui->widget_3,
                       static_cast<QWidget *>(ui->stackedWidget), ui->thumbnailSidebar_widget,
                       static_cast<QWidget *>(ui->leftHide_btn), static_cast<QWidget *>(ui->rightHide_btn)})
        w->setVisible(!checked);
}

void MainWindow2::onShowRestartDialog()
{
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_resart_to_take_effect"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::NoButton);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    // Otherwise Qt could end the application with exit code 0 when the last window closes, and the
    // restart code set at the end would be lost.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt delivers these closes as the window system's own.
    m_closingForRestart = true;
    QApplication::closeAllWindows();
    m_closingForRestart = false;
    // closeEvent has already run inside closeAllWindows. If it ignored the event the window is
    // still visible, which is how a refusal is noticed here.
    if (isVisible()) {
        // The unsaved-files prompt kept the window: no restart.
        QApplication::setQuitOnLastWindowClosed(true);
        return;
    }
    QCoreApplication::exit(RestartExitCode);
}

void MainWindow2::onTitleBarCloseRequested()
{
    if (askToQuit())
        closeApproved();
}

// close() calls closeEvent before it returns, so the flag covers exactly this one close. It is
// cleared afterwards so that a later close asks again.
void MainWindow2::closeApproved()
{
    m_closeApproved = true;
    close();
    m_closeApproved = false;
}

void MainWindow2::closeEvent(QCloseEvent *event)
{
    // The window system's close is the title bar's close button; the
    // program's own closes (restart, tray quit, log-out) skip the
    // minimise question but never the unsaved files.
    bool quit = m_closeApproved;
    // An approved close passes straight through. One from the window system goes to askToQuit; any
    // other, including those during a restart, just closes the tabs. A closeTabs result other than
    // 1 keeps the window open.
    if (!quit && event->spontaneous() && !m_closingForRestart) {
        quit = askToQuit();
    } else if (!quit) {
        m_closeOthersMode = false;
        quit = closeTabs() == 1;
    }
    if (quit)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

// Returns true when the session may end and false when closing the tabs was not completed.
bool MainWindow2::closeForSessionEnd(bool interactionAllowed)
{
    if (!interactionAllowed) {
        // Nothing can be asked: the log-out goes on, the loss is logged.
        qWarning("Session ends without interaction; unsaved pictures cannot be asked about");
        return true;
    }
    m_closeOthersMode = false;
    if (closeTabs() != 1)
        return false;
    // The tabs are dealt with already; a plain close() would make closeEvent run closeTabs a
    // second time.
    closeApproved();
    return true;
}

// True means that the window is to close now. False covers a cancelled prompt, tabs that were not
// all closed, and the choice to minimise, which is carried out here and leaves the program
// running.
bool MainWindow2::askToQuit()
{
    // A close asked for in the first moments finds the tray icon there too.
    CloseAppDialog &prompt = closeAppDialog();
    prompt.showTrayIcon();
    bool minimize = false;
    // A remembered choice skips the prompt. If no value is stored the variant stays invalid,
    // toBool gives false and the quit path is taken.
    if (prompt.isRememberChoiceChecked()) {
        QVariant stored;
        SettingIni::instance()->getBaseProperty(BaseProperty::MinimizeTray, stored);
        minimize = stored.toBool();
    } else {
        prompt.selectStoredChoice();
        if (prompt.exec() == 0)
            return false;
        minimize = prompt.isMinimizeToTraySelected();
    }
    if (minimize) {
        // Without a tray there is no way back from a hidden window.
        if (prompt.isTrayAvailable()) {
            prompt.showTrayMessage(translated("id_minimize_to_tray_dialog"));
            hide();
        } else {
            qWarning("No system tray: the main window is minimised instead of hidden");
            showMinimized();
        }
        return false;
    }
    m_closeOthersMode = false;
    return closeTabs() == 1;
}

void MainWindow2::onIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Reacts to a click or double click on the tray icon and ignores other activations. The tray
    // menu's entry for showing the window comes through here too, passed on as Trigger.
    if (reason != QSystemTrayIcon::DoubleClick && reason != QSystemTrayIcon::Trigger)
        return;
    if (isHidden())
        show();
    else if (isMinimized())
        showNormal();
}

void MainWindow2::onMenuTriggered(MenuTriggeredState state)
{
    if (state == ShowMainInterface)
        onIconActivated(QSystemTrayIcon::Trigger);
    else if (state == QuitApplication)
        close();
}

void MainWindow2::slotLanguageChange(int language)
{
    retranslateUi();
    applyTranslatedTexts();
    ui->devicePage_widget->retranslateTexts();
    ui->mesurePage_widget->updateTranslations();
    // A page built later takes the texts of its time.
    if (auto *capture = static_cast<CapturePage *>(m_capturePageHolder->builtPage()))
        capture->updateTranslations();
    if (auto *label = static_cast<LabelWidget *>(m_labelPageHolder->builtPage()))
        label->updateTranslations();
    if (auto *report = static_cast<ReportWidget *>(m_reportPageHolder->builtPage()))
        report->updateTranslations();
    if (m_burstModeSettings)
        m_burstModeSettings->retranslateTexts();
    if (m_photoSettings)
        m_photoSettings->retranslateTexts();
    if (m_recordSettings)
        m_recordSettings->retranslateTexts();
    if (m_basicSettings)
        m_basicSettings->retranslateTexts();
    retranslateTabs();
    // The plug-in gets both the language number and the code derived from it.
    if (m_pluginManager)
        m_pluginManager->sendMessageToPlugin(
            QStringLiteral("Tracebook"), PluginMessageNames::languageChanged,
            QVariantMap{{QStringLiteral("language"), language},
                        {QStringLiteral("languageString"), languageCodeFromIndex(language)}});
    if (m_closeAppDialog)
        m_closeAppDialog->retranslateTexts();
}

void MainWindow2::closeModalWindows()
{
    // Visible modal windows are asked to close; modeless ones and the main window stay. Afterwards
    // the first tab becomes the current one.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->windowModality() != Qt::NonModal && w->isVisible())
            w->close();
    ui->video_tabWidget->setCurrentIndex(0);
}

bool MainWindow2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QVariant value;
        // Read at each key press, so a changed shortcut works at once without any signal.
        SettingIni::instance()->getShortcutProperty(ShortcutProperty(6), value);
        const QString text = value.isValid() ? value.toString()
                                             : SettingIni::defaultShortcut(ShortcutProperty(6));
        const QKeySequence sequence(text);
        // Modifiers and key are joined into one code: Ctrl with W is 0x04000000 | 0x57, or
        // 0x04000057, the same as QKeySequence("Ctrl+W"). A shortcut of several strokes never
        // matches exactly, as one press is compared at a time, and an empty shortcut switches the
        // function off.
        const QKeySequence pressed(int(key->modifiers()) | key->key());
        if (!sequence.isEmpty() && sequence.matches(pressed) == QKeySequence::ExactMatch) {
            closeModalWindows();
            // Returning true consumes the key press, so the focused widget does not see it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
