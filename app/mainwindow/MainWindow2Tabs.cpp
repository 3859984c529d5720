// The main window's tab model: adding a view tab (memory check, title,
// kind, wiring, calibration hand-over), the "*" marker, the resync when the
// current tab changes, the tab context menu and the low-memory warning.
#include "mainwindow/MainWindow2.h"

#include "mainwindow/CameraTabConnections.h"
#include <QMetaMethod>

#include "calibration/UnitConverter.h"
#include "camera/UvcCamera.h"
#include "camsettings/CamSettings.h"
#include "files/ContrastViewForm.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/PageHolder.h"
#include "foundation/ShellText.h"
#include "foundation/UnlaidPage.h"
#include "foundation/Utilities.h"
#include "measure/MeasureTabState.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportWidget.h"
#include "shapes/GraphicsItemBase.h"
#include "video/CameraPlayThread.h"
#include "view/VideoPlayWidget.h"
#include "view/VideoWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using ShellText::translated;

namespace {

// Process-wide: untitled tabs keep counting up over every window.
int g_untitledTabCounter = 0;

// The foundation's reader: /proc files report size 0, which it allows for.
qint64 readMemAvailable()
{
    // An unreadable figure becomes -1, which logMemoryStatus turns back into an empty optional.
    const std::optional<quint64> available = availablePhysicalMemory();
    return available ? qint64(*available) : -1;
}

// Returns a reference to the one probe the process uses, so setMemoryProbe can assign through it.
// The static is set up on first use with the real reader.
MainWindow2::MemoryProbe &memoryProbe()
{
    static MainWindow2::MemoryProbe probe = readMemAvailable;
    return probe;
}

// The kind is the property that addViewTab stores on the page. A null page gives -1, but a page
// without the property gives 0, because an invalid variant converts to 0; callers therefore also
// check the page's class.
int tabKind(const QWidget *page)
{
    return page ? page->property("OpenVideoWidgetType").toInt() : -1;
}

} // namespace

void MainWindow2::setMemoryProbe(MemoryProbe probe)
{
    // An empty probe puts the real memory reader back.
    memoryProbe() = probe ? std::move(probe) : MemoryProbe(readMemAvailable);
}

bool MainWindow2::logMemoryStatus()
{
    const qint64 available = memoryProbe()();
    // The leading :: is needed: without it the name would find this member instead of the free
    // function that judges the value.
    return ::logMemoryStatus(available < 0 ? std::nullopt : std::optional<quint64>(quint64(available)));
}

int MainWindow2::untitledTabCounter() { return g_untitledTabCounter; }

bool MainWindow2::isVideoFilePath(const QString &path)
{
    // Only the ending counts, in either case: "A.MP4" is a video, and the file need not exist.
    return path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive);
}

bool MainWindow2::samePath(const QString &a, const QString &b)
{
    // Both separators count alike on every system (paths may come from
    // Windows-style native forms).
    const auto slashes = [](QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    // Nothing but the separators is evened out. "C:\a\b.png" equals "C:/a/b.png", while a
    // different letter case or a ".." part makes two paths differ.
    return slashes(a) == slashes(b);
}

QWidget *MainWindow2::tabPageStack() const
{
    // QTabWidget keeps its pages in a stacked widget of this name.
    if (auto *stack = ui->video_tabWidget->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                                      Qt::FindDirectChildrenOnly))
        return stack;
    return ui->video_tabWidget;
}

// Adds the view as a tab and brings it in line with the window: wiring, scale, drawing settings,
// calibration and rights. On false the view has not been inserted and is still the caller's to
// delete, as showImageInNewTab does.
bool MainWindow2::addViewTab(VideoWidget *view, const QString &title, int kind)
{
    if (!view)
        return false;
    // The camera tab is added however little memory is left; the other kinds need the check to
    // pass.
    if (kind != CameraTabKind && !logMemoryStatus())
        return false;

    QString tabTitle = title;
    // An untitled view is named from the counter, so the first is "Tab0*" and the next "Tab1*".
    // The star is already in the title, and connectViewTab runs later, so a modified signal sent
    // here cannot add another.
    if (tabTitle.isEmpty()) {
        tabTitle = QStringLiteral("Tab%1*").arg(g_untitledTabCounter++);
        view->setModified(true);
    }
    // This tests the title passed in, because tabTitle is no longer empty at this point. Both
    // properties are set before the insertion, since the slot for a changed current tab reads the
    // kind.
    view->setProperty("tempFile", title.isEmpty());
    view->setProperty("OpenVideoWidgetType", kind);

    // Has to be read before the insertion: afterwards the current page may be the new view, which
    // has no calibration to hand on yet.
    VideoWidget *source = calibrationSourceView();

    QTabWidget *tabs = ui->video_tabWidget;
    const int index = selectPageUnlaidOut(tabs, view, &tabTitle);
    view->setObjectName(tabTitle);

    if (kind == CameraTabKind)
    {
        // The first call replaces the list of failed rows. The capture page's rows are added only
        // if that page has been built, as they would otherwise all be reported as failed.
        m_cameraTabUnconnected = connectCameraTab(view, false);
        if (m_capturePageHolder->builtPage())
            m_cameraTabUnconnected << connectCameraTab(view, true);
    }
    view->setCameraFamilyFlag(UvcCamera::isYSeriesPid(m_camInfo.pid));

    auto *cameraView = qobject_cast<VideoWidget *>(tabs->widget(0));
    // Tab 0 is the reference for scale. Only still-picture views take its ratio, and the test
    // against view covers the case where the new view is itself tab 0.
    if (cameraView && !view->isVideoMode() && cameraView != view) {
        view->setScaleRatio(cameraView->scaleRatio());
        view->setCalibrationSyncFlag(m_photoResSameAsPreview);
    }

    // The window keeps its drawing settings under int keys, while the view wants the enum, so the
    // map is rebuilt with cast keys.
    QMap<DrawProperty, QVariant> drawSettings;
    for (auto it = m_drawProperties.cbegin(); it != m_drawProperties.cend(); ++it)
        drawSettings.insert(static_cast<DrawProperty>(it.key()), it.value());
    view->setDrawSettings(drawSettings);
    view->setMouseMode(m_mouseMode);

    connectViewTab(view);

    // With a source, the window's calibration members are refreshed first. Without one, for
    // example when a player tab was current, the new view gets the values the members still hold.
    if (source)
        takeCalibrationFrom(source);
    giveCalibrationTo(view);
    // Runs after the hand-over, so that the measure page is given the state of a view that already
    // has its calibration and unit.
    syncMeasurePageToTab(view);

    // The logged-in user's rights when someone is logged in, as for the
    // tabs already open.
    applyViewRights(view, currentRights());
    return true;
}

// Returns the current view only if it is a camera or image tab; for other kinds, other page
// classes or no tab at all it returns null, and callers must expect that.
VideoWidget *MainWindow2::calibrationSourceView() const
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    auto *view = qobject_cast<VideoWidget *>(page);
    const int kind = tabKind(page);
    return view && (kind == CameraTabKind || kind == ImageTabKind) ? view : nullptr;
}

void MainWindow2::takeCalibrationFrom(VideoWidget *source)
{
    m_currentCalibration = source->calibration();
    // The ratio and the unit are derived from the source together with the calibration.
    // giveCalibrationTo writes all three, so they must be changed as a set.
    m_calibrationRatio = m_currentCalibration.real;
    m_currentUnit = UnitConverter::instance()->unitId(source->unitText());
}

void MainWindow2::giveCalibrationTo(VideoWidget *view)
{
    view->refreshItems(m_calibrationRatio);
    view->setUnit(m_currentUnit);
    view->setCalibration(m_currentCalibration, false);
}

// Walks the connection table and joins sender and receiver by method name at run time. The return
// value lists the rows that could not be connected, as "signal -> method" texts, and is empty when
// all went well.
QStringList MainWindow2::connectCameraTab(VideoWidget *view, bool capturePageRows)
{
    using namespace CameraTabConnections;
    // The rows' sender and receiver values index this array, so its order must match the party
    // constants of CameraTabConnections. The last entry is null when the capture page's rows are
    // not asked for.
    QObject *const parties[] = {ui->devicePage_widget, view, this,
                                capturePageRows ? m_capturePageHolder->builtPage() : nullptr};
    // The first method of the name: the rows name members, not overloads.
    const auto methodNamed = [](const QObject *object, const char *name, bool signalOnly) {
        const QMetaObject *meta = object->metaObject();
        // Counting from 0 includes inherited methods, base classes first, so a base class method
        // wins over one of the same name further down.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.name() == name && (!signalOnly || method.methodType() == QMetaMethod::Signal))
                return method;
        }
        return QMetaMethod();
    };
    QStringList failed;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Row &row = kRows[i];
        // Each pass takes only its own rows: those that touch the capture page, or those that do
        // not. The two passes together thus connect a row once, not twice.
        if ((row.sender == Capture || row.receiver == Capture) != capturePageRows)
            continue;
        QObject *sender = parties[row.sender];
        QObject *receiver = parties[row.receiver];
        const QString text = QStringLiteral("%1 -> %2").arg(QLatin1String(row.signal), QLatin1String(row.method));
        // A missing party is reported to the caller without a warning in the log, unlike a
        // connection that fails below.
        if (!sender || !receiver) {
            failed << text;
            continue;
        }
        const QMetaMethod signal = methodNamed(sender, row.signal, true);
        const QMetaMethod method = methodNamed(receiver, row.method, false);
        // The validity checks come first, so connect is tried only with two methods that were
        // found; it can still fail if their parameters do not match.
        if (!signal.isValid() || !method.isValid() || !connect(sender, signal, receiver, method)) {
            qWarning().noquote() << "Camera tab connection not made:" << text;
            failed << text;
        }
    }
    return failed;
}

void MainWindow2::connectViewTab(VideoWidget *view)
{
    MeasureWidget *measure = ui->mesurePage_widget;
    connect(view, &VideoWidget::modified, this, &MainWindow2::modified);
    connect(view, &VideoWidget::signalItemPropertyClick, this, [this](GraphicsItemBase *item) {
        // Through the rights: a hidden Measure button is no way in.
        if (item)
            showPage(ui->mesure_tBtn);
    });
    connect(view, &VideoWidget::signalDrawChange, measure, &MeasureWidget::signalDrawChange);
    connect(view, &VideoWidget::signalItemPropertyMove, this, &MainWindow2::slotItemPropertyMove);
    connect(view, &VideoWidget::signalSendCropRect, this, &MainWindow2::slotRecvCropRect);
    connectZoomRelay(view);
    connectViewRelay(view); // measurement relay: the view's requests and the page's state
}

void MainWindow2::modified(VideoWidget *view)
{
    QTabWidget *tabs = ui->video_tabWidget;
    const int index = tabs->indexOf(view);
    // A view that is in no tab gives index -1 and is passed over.
    if (index >= 0)
        tabs->setTabText(index, tabs->tabText(index) + QLatin1Char('*'));
}

// The item is ignored: the current tab is the one marked, and only if it holds an image, so moving
// an item over live video or a player leaves nothing to save.
void MainWindow2::slotItemPropertyMove(GraphicsItemBase *)
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    auto *view = qobject_cast<VideoWidget *>(page);
    if (view && tabKind(page) == ImageTabKind)
        view->setModified(true);
}

bool MainWindow2::isVideoPlayerTabCurrent() const
{
    QWidget *page = ui->video_tabWidget->currentWidget();
    return qobject_cast<VideoWidget *>(page) && tabKind(page) == VideoPlayerTabKind;
}

bool MainWindow2::findImageTabByPath(const QString &path, int &index) const
{
    // Views without a file path yield an empty string, which an empty search path would match.
    if (path.isEmpty())
        return false;
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        // index is written only when a tab is found; otherwise the caller's value stays as it was.
        if (view && samePath(view->property("filePath").toString(), path)) {
            index = i;
            return true;
        }
    }
    return false;
}

// The path plays no part: the first player tab is returned, whatever it shows.
bool MainWindow2::findVideoPlayerTab(const QString &, int &index) const
{
    QTabWidget *tabs = ui->video_tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (qobject_cast<VideoPlayWidget *>(page) && tabKind(page) == VideoPlayerTabKind) {
            index = i;
            return true;
        }
    }
    return false;
}

void MainWindow2::setCaptureButtonsEnabled(bool enabled)
{
    ui->photo_btn->setEnabled(enabled);
    ui->cPhotos_btn->setEnabled(enabled);
    ui->record_btn->setEnabled(enabled);
    // Enabling does not bring the focus button back; onAFStatusChanged is what shows it.
    if (!enabled)
        ui->AF_btn->hide();
}

// Connected by its name through connectSlotsByName, so renaming this method or the tab widget
// silently cuts the link. It refits buttons, unit converter, measure page and report page to the
// new tab.
void MainWindow2::on_video_tabWidget_currentChanged(int index)
{
    // The browse widget outlives the form: removing it at the end changes
    // the current tab once more.
    if (!ui)
        return;
    // The index is -1 once the last tab has gone.
    QWidget *page = index < 0 ? nullptr : ui->video_tabWidget->widget(index);
    if (!page)
        return;
    // A report editor has no picture to save or fuse, so it returns before the view steps and
    // leaves the capture buttons as they were.
    if (auto *editor = qobject_cast<ReportEditorTab *>(page)) {
        ui->savePic_btn->hide();
        ui->quickSave_btn->hide();
        ui->fusionGraphics_btn->hide();
        editor->focusEditor();
        return;
    }
    ui->savePic_btn->setVisible(index != 0);
    ui->quickSave_btn->setVisible(index != 0);
    auto *view = qobject_cast<VideoWidget *>(page);
    if (!view)
        return;
    UnitConverter::instance()->setCurrentView(view);
    syncMeasurePageToTab(view);
    // A player tab allows photos even without a running camera, but no recording. It also hides
    // the save buttons that were shown a few steps earlier for tabs other than 0.
    if (tabKind(page) == VideoPlayerTabKind) {
        ui->photo_btn->setEnabled(true);
        ui->cPhotos_btn->setEnabled(true);
        ui->record_btn->setEnabled(false);
        ui->savePic_btn->hide();
        ui->quickSave_btn->hide();
    } else {
        // For other views the capture buttons follow the camera: they are enabled only while a
        // play thread object exists.
        setCaptureButtonsEnabled(!m_cameraPlayThread.isNull());
    }
    // The report page is built on demand, so until then there is nothing to refresh.
    if (auto *report = static_cast<ReportWidget *>(m_reportPageHolder->builtPage())) {
        report->setCurrentTabName(ui->video_tabWidget->tabText(index));
        report->on_refresh_btn_clicked();
    }
    view->announceScale();
    ui->fusionGraphics_btn->setVisible(view->hasTableData());
}

// Reads texts such as "10X" as 10 and " 0.7X " as 0.7. Only the capital X is removed, so "10x",
// like an empty text, fails to convert and gives -1.
double MainWindow2::parseMagnificationText(const QString &text)
{
    QString number = text.trimmed();
    number.remove(QLatin1Char('X'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : -1.0;
}

void MainWindow2::syncMeasurePageToTab(VideoWidget *view)
{
    if (!view)
        return;
    MeasureTabState state;
    view->saveCalibrationState(state);
    ui->mesurePage_widget->setMeasureTabState(state);
    // The mismatch mark concerns live views only; the measure page has been updated for any view
    // by now.
    if (!view->isVideoMode())
        return;
    bool mismatch = false;
    const CalibrateData calibration = view->calibration();
    if (m_zoomMagnification && !calibration.magnification.isEmpty()) {
        const double zoom = parseMagnificationText(m_cameraMagnificationText);
        const double calibrated = parseMagnificationText(calibration.magnification);
        // Both numbers must be readable, and the tolerance absorbs rounding: "10X" against "10.0X"
        // is no mismatch, while "0.7X" against "0.75X" differs by 0.05 and is one. The result is
        // passed on even when false, which clears an earlier mark.
        mismatch = zoom > 0 && calibrated > 0 && qAbs(zoom - calibrated) > 0.0005;
    }
    view->setCalibrationMismatch(mismatch);
}

// exec runs its own event loop, so the same warning can be asked for again while the box is open.
// A visible box with the same title and text makes the new call return at once.
void MainWindow2::showWarningOnce(QWidget *parent, const QString &title, const QString &text)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->windowTitle() == title && box->text() == text)
            return;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

void MainWindow2::showImageInNewTab(const QPixmap &pixmap)
{
    // Taken before addViewTab, which may make the new tab the current one.
    VideoWidget *source = calibrationSourceView();
    auto *view = new VideoWidget(ui->video_tabWidget, false);
    view->setModified(true);
    VideoWidget::setFormatWarningShown(true);
    if (!addViewTab(view, QString(), ImageTabKind)) {
        // A refused view was given the tab widget as parent and would live on unseen as its child,
        // so it is deleted here.
        delete view;
        showLowMemoryWarning(this);
        return;
    }
    view->setImage(pixmap, true);
    if (source) {
        view->setScaleRatio(source->scaleRatio());
        view->setCalibrationSyncFlag(true);
        view->setCalibration(source->calibration(), false);
        view->loadImageMetadata();
        // If the scale bar is not already fused into the picture, the source's bar is copied with
        // its style and position. A setting that was never stored counts as not fused.
        if (!m_drawProperties.value(static_cast<int>(DrawProperty::MeasureScaleFuseToPic), false).toBool()) {
            view->setMeasureScaleStyle(source->measureScaleProperties());
            view->moveMeasureScale(source->measureScalePoints());
        }
    } else {
        view->loadImageMetadata();
    }
    // addViewTab has synced once already, but before the image, metadata and source calibration
    // were in place.
    syncMeasurePageToTab(view);
}

void MainWindow2::showLowMemoryWarning(QWidget *parent)
{
    showWarningOnce(parent, translated("id_warning"), translated("id_warning_insufficient_memory_close"));
}

void MainWindow2::createTabMenu()
{
    QTabWidget *tabs = ui->video_tabWidget;
    // Without this policy the tab widget would not send customContextMenuRequested, and the menu
    // would not open.
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tabMenu = new QMenu(tabs);
    m_quickSaveTabAction = m_tabMenu->addAction(QString());
    m_quickSaveAllAction = m_tabMenu->addAction(QString());
    m_saveTabAction = m_tabMenu->addAction(QString());
    m_saveAllAction = m_tabMenu->addAction(QString());
    m_tabMenu->addSeparator();
    m_closeTabAction = m_tabMenu->addAction(QString());
    m_closeOtherAction = m_tabMenu->addAction(QString());
    m_closeAllAction = m_tabMenu->addAction(QString());
    // The actions are created without text. This call fills them in, and it uses all seven
    // pointers, so it must come after the last addAction.
    retranslateTabs();
    connect(m_quickSaveTabAction, &QAction::triggered, this, &MainWindow2::onQuickSaveCurrentTab);
    connect(m_quickSaveAllAction, &QAction::triggered, this, &MainWindow2::onQuickSaveAllTab);
    connect(m_saveTabAction, &QAction::triggered, this, &MainWindow2::onSaveCurrentTab);
    connect(m_saveAllAction, &QAction::triggered, this, &MainWindow2::onSaveAllTabs);
    connect(m_closeTabAction, &QAction::triggered, this, &MainWindow2::onCloseCurrentTab);
    connect(m_closeOtherAction, &QAction::triggered, this, &MainWindow2::onCloseOtherTabs);
    connect(m_closeAllAction, &QAction::triggered, this, &MainWindow2::onCloseAllTabs);
    connect(tabs, &QWidget::customContextMenuRequested, this, &MainWindow2::onShowVideoTabWidgetCustomMenu);
}

void MainWindow2::retranslateTabs()
{
    QTabWidget *tabs = ui->video_tabWidget;
    // The live view can exist outside the tabs, where the loop below would miss it.
    if (m_liveView && tabs->indexOf(m_liveView) < 0)
        m_liveView->retranslateContextMenu();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget *page = tabs->widget(i);
        if (auto *view = qobject_cast<VideoWidget *>(page); view && tabKind(page) != ContrastTabKind)
            view->retranslateContextMenu();
    }
    // The word after the last space is kept and the rest is replaced by the translation, so a
    // title ending in " 2" still ends in " 2". Contrast titles must therefore keep a space before
    // their last part.
    for (int i = 0; i < tabs->count(); ++i)
        if (qobject_cast<ContrastViewForm *>(tabs->widget(i)))
            tabs->setTabText(i, translated("id_main_contrast_view") + QLatin1Char(' ')
                                    + tabs->tabText(i).section(QLatin1Char(' '), -1));

    m_quickSaveTabAction->setText(translated("id_main_quick_save"));
    m_quickSaveAllAction->setText(translated("id_quick_save_all"));
    m_saveTabAction->setText(translated("id_save"));
    m_saveAllAction->setText(translated("id_save_all"));
    m_closeTabAction->setText(translated("id_close"));
    m_closeOtherAction->setText(translated("id_close_other"));
    m_closeAllAction->setText(translated("id_close_all"));
    if (m_unsavedFilesDialog)
        m_unsavedFilesDialog->retranslateTexts();
}

void MainWindow2::onShowVideoTabWidgetCustomMenu(const QPoint &pos)
{
    QTabWidget *tabs = ui->video_tabWidget;
    QTabBar *bar = tabs->tabBar();
    // The position arrives in the tab widget's coordinates, but tabAt expects the bar's. A click
    // beside the tabs gives -1 and opens no menu.
    const int index = bar->tabAt(bar->mapFrom(tabs, pos));
    if (index < 0)
        return;
    // Remembers the clicked tab, which need not be the current one.
    m_menuTabIndex = index;
    bool anyModified = false;
    for (int i = 0; i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        anyModified = anyModified || (view && view->isModified());
    }
    auto *clicked = qobject_cast<VideoWidget *>(tabs->widget(index));
    const bool clickedModified = clicked && clicked->isModified();
    const int n = tabs->count();
    m_quickSaveTabAction->setEnabled(clickedModified);
    m_saveTabAction->setEnabled(clickedModified);
    m_quickSaveAllAction->setEnabled(anyModified);
    m_saveAllAction->setEnabled(anyModified);
    m_closeTabAction->setEnabled(index != 0);
    // Tab 0 cannot be closed from this menu. With two tabs, closing the others makes sense only
    // from tab 0; from tab 1 the only other one is tab 0. With three or more there is always
    // another tab to close.
    m_closeOtherAction->setEnabled((n == 2 && index == 0) || n >= 3);
    m_closeAllAction->setEnabled(n > 1);
    // popup returns at once, so the enabled states must be set before it.
    m_tabMenu->popup(QCursor::pos());
}
