// The pages the main window does not show at start (Acquire, Annotate,
// Report, Folders and the form's folder page) do not exist when the window is on the
// screen; their button builds each in its place in the page stack, once, and
// the built page is wired: the states the device panel sent to the
// acquisition page before it existed reach it when it is built, the annotate
// page's tools reach the views, and the acquisition page has its work thread.
// The device page's lock, production-test and nosepiece dialogs are built on
// first use too. The tray icon comes once the window is on the screen, or
// with the first close request, whichever is first. The measurement page is
// there from the start with its state and signals, its form only from its
// first showing. The live view's result table is made by its first need.
#include "mainwindow/MainWindow2.h"

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/DataDisplayDialog.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "dialogs/MeasureFlowPanel.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "files/FileManager.h"
#include "calibration/ComboBox.h"
#include "calibration/UnitConverter.h"
#include "dialogs/DrawSetWidget.h"
#include "foundation/SettingIni.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "mainwindow/TitleBar.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "processing/CapturePageForm.h"
#include "reports/ReportWidget.h"
#include "scene/MainScene.h"
#include "testsupport/CalibrationRecords.h"
#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

#include "MainWindowTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Instances of the class named in the whole program, shown or not.
int instancesOf(const char *className)
{
    int count = 0;
    for (QWidget *w : QApplication::allWidgets())
        count += w->inherits(className) ? 1 : 0;
    return count;
}

void showAllModules()
{
    using P = DisplayOptionProperty;
    for (P key : {P::EnableOptionAcquisitionModule, P::EnableOptionStitching, P::EnableOptionMeasureModule,
                  P::EnableOptionAnnotateModule, P::EnableOptionReportModule, P::EnableOptionFoldersModule})
        SettingIni::instance()->setDisplayOptionProperty(key, true);
}

} // namespace

class LazyPagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pagesAreBuiltInTheirPlaceWhenFirstShown_data();
    void pagesAreBuiltInTheirPlaceWhenFirstShown();
    void formFolderPageIsBuiltOnlyWhenAskedFor();
    void panelStateWaitsForTheAcquisitionPage();
    void annotatePageToolsReachTheViews();
    void devicePageDialogsAreBuiltOnFirstUse();
    void trayIconComesOnceTheWindowIsShown();
    void closeRequestBeforeTheFirstShowFindsTheTrayIcon();
    void closePromptIsBuiltByTheFirstShow();
    void edgeDialogIsBuiltOnceTheWindowRuns();
    void resultSheetDialogIsBuiltOnFirstUse();
    void liveViewResultTableIsBuiltOnFirstNeed();
    void fullScreenToolPanelIsBuiltWhenFirstShown();
    void measurePageFormIsBuiltWhenFirstShown();
};

void LazyPagesTest::initTestCase()
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    showAllModules();
}

void LazyPagesTest::pagesAreBuiltInTheirPlaceWhenFirstShown_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<int>("index");
    QTest::newRow("acquire") << "capture_tBtn" << "CapturePage" << "capturePage_widget" << 1;
    QTest::newRow("annotate") << "label_tBtn" << "LabelWidget" << "labelPage_widget" << 3;
    QTest::newRow("report") << "report_tBtn" << "ReportWidget" << "reportPage_widget" << 4;
    QTest::newRow("folders") << "file_tBtn" << "FileManager" << "" << 6;
}

void LazyPagesTest::pagesAreBuiltInTheirPlaceWhenFirstShown()
{
    QFETCH(QString, button);
    QFETCH(QString, className);
    QFETCH(QString, pageName);
    QFETCH(int, index);
    auto window = makeShownWindow();
    QStackedWidget *stack = window->form()->stackedWidget;
    const QByteArray cls = className.toLatin1();

    // On the screen without the page; its place keeps the index and the name.
    QCOMPARE(instancesOf(cls), 0);
    QCOMPARE(stack->count(), 7);
    QCOMPARE(stack->widget(index)->objectName(), pageName);
    QVERIFY(!stack->widget(index)->inherits(cls));

    // The button builds it there and shows it.
    auto *pageButton = window->findChild<QToolButton *>(button);
    pageButton->click();
    QCOMPARE(instancesOf(cls), 1);
    QCOMPARE(stack->count(), 7);
    QWidget *page = stack->widget(index);
    QVERIFY(page->inherits(cls));
    QCOMPARE(page->objectName(), pageName);
    QCOMPARE(stack->currentWidget(), page);
    QVERIFY(page->isVisible());

    // Away and back: the same page, not a second one.
    window->form()->device_tBtn->click();
    QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(window->form()->devicePage_widget));
    pageButton->click();
    QCOMPARE(stack->currentWidget(), page);
    QCOMPARE(instancesOf(cls), 1);
}

void LazyPagesTest::formFolderPageIsBuiltOnlyWhenAskedFor()
{
    auto window = makeShownWindow();
    QStackedWidget *stack = window->form()->stackedWidget;
    // The Folders button shows the page at index 6, never the form's.
    window->form()->file_tBtn->click();
    QCOMPARE(stack->indexOf(stack->currentWidget()), 6);
    QCOMPARE(instancesOf("FileManager"), 1);
    FileManager *form = window->formFolderPage();
    QCOMPARE(instancesOf("FileManager"), 2);
    QCOMPARE(stack->indexOf(form), 5);
    QCOMPARE(form->objectName(), QStringLiteral("fileManager_widget"));
    QCOMPARE(window->formFolderPage(), form);
    QCOMPARE(stack->count(), 7);
}

// The device panel's states for the acquisition page, sent before the page
// exists, wait for it (the last one counts) without building it; the page
// built by its button has them, the work thread, and its requests reach
// the main window.
void LazyPagesTest::panelStateWaitsForTheAcquisitionPage()
{
    auto window = makeShownWindow();
    CamSettings *device = window->form()->devicePage_widget;
    Q_EMIT device->sendCameraFocusValue(37);
    Q_EMIT device->sendCameraFocusValue(41);
    QCOMPARE(instancesOf("CapturePage"), 0);

    window->form()->capture_tBtn->click();
    QCOMPARE(instancesOf("CapturePage"), 1);
    CapturePage *page = window->capturePage();
    QCOMPARE(page->form()->fusionStartPos_spinBox->value(), 41);
    QCOMPARE(page->workThread(), window->workThread());
    // Once built, a state goes straight to it.
    Q_EMIT device->sendCameraFocusValue(12);
    QCOMPARE(page->form()->fusionStartPos_spinBox->value(), 12);
    // Its requests reach the main window: the cell-length tool starts.
    Q_EMIT page->signalGetCellLength(true);
    QCOMPARE(int(window->currentDrawMode()), 52);
    QCOMPARE(int(window->liveView()->scene()->drawType()), 52);
}

// The annotate page built by its button relays its tools to the views.
void LazyPagesTest::annotatePageToolsReachTheViews()
{
    auto window = makeShownWindow();
    window->form()->label_tBtn->click();
    LabelWidget *label = window->labelPage();
    // 21: an annotation tool.
    QVERIFY(int(window->liveView()->scene()->drawType()) != 21);
    Q_EMIT label->signalSetDrawMode(static_cast<DrawType>(21));
    QCOMPARE(int(window->currentDrawMode()), 21);
    QCOMPARE(int(window->liveView()->scene()->drawType()), 21);
}

// Not there at start; the measurement page's nosepiece settings request
// builds the panel's dialog once and shows it each time; a click on the
// locked advanced tab builds the lock dialog, which asks, and a refusal
// leaves the tab closed.
void LazyPagesTest::devicePageDialogsAreBuiltOnFirstUse()
{
    auto window = makeShownWindow();
    for (const char *cls : {"objectiveTurretSettingsDialog", "UnlockAdvancedSettings", "ProduceTestDialog"})
        QVERIFY2(instancesOf(cls) == 0, cls);
    CamSettings *device = window->form()->devicePage_widget;
    for (int i = 0; i < 2; ++i) {
        ModalAnswers answers;
        QPointer<QWidget> shown;
        answers.add(&objectiveTurretSettingsDialog::staticMetaObject, [&shown](QWidget *w) {
            shown = w;
            qobject_cast<QDialog *>(w)->reject();
        });
        Q_EMIT window->form()->mesurePage_widget->signalNosepieceSettingsClicked();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(instancesOf("objectiveTurretSettingsDialog"), 1);
        QCOMPARE(shown.data(), static_cast<QWidget *>(device->nosepieceSettingsDialog()));
    }

    QWidget *advanced = device->form()->widget(QStringLiteral("advancedSettings_tab"));
    QVERIFY(!device->advancedUnlocked());
    ModalAnswers answers;
    QPointer<QWidget> asked;
    answers.add(QStringLiteral("UnlockAdvancedSettings"), [&asked](QWidget *w) {
        asked = w;
        qobject_cast<QDialog *>(w)->reject();
    });
    Q_EMIT device->tabBar()->tabBarClicked(device->indexOf(advanced));
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(instancesOf("UnlockAdvancedSettings"), 1);
    QCOMPARE(asked.data(), static_cast<QWidget *>(device->unlockDialog()));
    QVERIFY(device->currentWidget() != advanced);
    QCOMPARE(instancesOf("ProduceTestDialog"), 0);
}

void LazyPagesTest::trayIconComesOnceTheWindowIsShown()
{
    MainWindow2 window;
    QSystemTrayIcon *tray = window.closeAppDialog().trayIcon();
    // Built with its menu, without its picture, not shown.
    QCOMPARE(tray->contextMenu(), window.closeAppDialog().trayMenu());
    QVERIFY(tray->icon().isNull());
    QVERIFY(!tray->isVisible());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(tray->isVisible(), kEventWaitMs);
    QVERIFY(!tray->icon().isNull());
    QCOMPARE(tray->toolTip(), QCoreApplication::applicationName());
}

// A close asked for before the window was painted: the prompt's answer
// "minimise" needs the tray icon, which is there at once.
void LazyPagesTest::closeRequestBeforeTheFirstShowFindsTheTrayIcon()
{
    SettingIni::instance()->setBaseProperty(BaseProperty::RememberExitBehavior, false);
    MainWindow2 window;
    QSystemTrayIcon *tray = window.closeAppDialog().trayIcon();
    QVERIFY(!tray->isVisible());
    ModalAnswers answers;
    answers.add(QStringLiteral("CloseAppDialog"), [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    Q_EMIT window.form()->titleBar->signalCloseWindow();
    QCOMPARE(answers.pending(), 0);
    QVERIFY(tray->isVisible());
    QVERIFY(!tray->icon().isNull());
}

// The close prompt is not built with the window but by its first show (the
// tray icon), and the tray menu made then still reaches the window.
void LazyPagesTest::closePromptIsBuiltByTheFirstShow()
{
    MainWindow2 window;
    QCOMPARE(instancesOf("CloseAppDialog"), 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(instancesOf("CloseAppDialog"), 1, kEventWaitMs);
    window.hide();
    const QList<QAction *> entries = window.closeAppDialog().trayMenu()->actions();
    QVERIFY(!entries.isEmpty());
    entries.first()->trigger(); // "show main interface"
    QVERIFY(window.isVisible());
    QCOMPARE(instancesOf("CloseAppDialog"), 1);
}

// The edge-snapping dialog is built once the window's event loop runs, not
// with the window: a stored mode it cannot read is still stored normalised
// although the measurement page was never opened.
void LazyPagesTest::edgeDialogIsBuiltOnceTheWindowRuns()
{
    SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Mode, QStringLiteral("x"));
    MainWindow2 window;
    QCOMPARE(instancesOf("EdgeDetectSettingsDialog"), 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(instancesOf("EdgeDetectSettingsDialog"), 1, kEventWaitMs);
    const QVariant mode = SettingIni::instance()->getEdgeDetectProperties().value(int(EdgeDetectProperty::Mode));
    QCOMPARE(mode.toInt(), EdgeDetectSettingsDialog::firstMode());
    QVERIFY(!window.form()->mesurePage_widget->isFormBuilt());
}

// The live view's result-sheet dialog: not there at start; its button
// builds it once and shows it each time.
void LazyPagesTest::resultSheetDialogIsBuiltOnFirstUse()
{
    auto window = makeShownWindow();
    QCOMPARE(instancesOf("DataDisplayDialog"), 0);
    auto *button = window->liveView()->findChild<QPushButton *>(QStringLiteral("dataDisplay_btn"));
    QVERIFY(button);
    for (int i = 0; i < 2; ++i) {
        ModalAnswers answers;
        QPointer<QWidget> shown;
        answers.add(QStringLiteral("DataDisplayDialog"), [&shown](QWidget *w) {
            shown = w;
            qobject_cast<QDialog *>(w)->reject();
        });
        button->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(instancesOf("DataDisplayDialog"), 1);
        QCOMPARE(shown.data(), static_cast<QWidget *>(window->liveView()->dataDisplayDialog()));
    }
}

// The live view's result table: not there with the window on the screen;
// the show button makes it, under the live view's bar, with the unit and
// columns the window gave the view.
void LazyPagesTest::liveViewResultTableIsBuiltOnFirstNeed()
{
    auto window = makeShownWindow();
    QCOMPARE(instancesOf("ExpandableTableWidget"), 0);
    VideoWidget *view = window->liveView();
    QVERIFY(!view->resultTable()->builtTable());
    const QString unit = view->unitText();
    QVERIFY(!unit.isEmpty());
    view->findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"))->click();
    QCOMPARE(instancesOf("ExpandableTableWidget"), 1);
    ExpandableTableWidget *table = view->resultTable()->builtTable();
    QVERIFY(table && table->isVisible());
    QCOMPARE(table->rowCount(), 1); // the background layer
    QCOMPARE(table->columnCount(), ResultTableController::measurementColumnTitles().size());
    QVERIFY(table->parentWidget()->isAncestorOf(view->findChild<QWidget *>(QStringLiteral("layerBar_widget"))));
    QCOMPARE(view->unitText(), unit);
}

// The live view's full-screen tool panel: not there at start; the pointer
// entering the view in full-screen mode builds and shows it, and its tools
// reach the scene.
void LazyPagesTest::fullScreenToolPanelIsBuiltWhenFirstShown()
{
    auto window = makeShownWindow();
    QCOMPARE(instancesOf("MeasureFlowPanel"), 0);
    VideoWidget *view = window->liveView();
    view->setFlowEnable(true);
    view->setDataColumnsFlag(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(view, &enter);
    QCOMPARE(instancesOf("MeasureFlowPanel"), 1);
    QVERIFY(view->flowPanel()->isVisible());
    view->flowPanel()->findChild<QPushButton *>(QStringLiteral("drawRect_btn"))->click();
    QCOMPARE(int(view->scene()->drawType()), 17);
    QCOMPARE(instancesOf("MeasureFlowPanel"), 1);
}

// The measurement page: no form at start, yet the stored unit and
// calibration reach the live view; a tab change, a changed calibration list
// and a tool chosen elsewhere before the page is first shown are all in the
// form its button builds, and its tools reach the views.
void LazyPagesTest::measurePageFormIsBuiltWhenFirstShown()
{
    SettingIni *settings = SettingIni::instance();
    settings->clearCalibrations();
    const CalibrateData a = millimetreCalibration(QStringLiteral("A"), 1.0, 500.0);
    const CalibrateData b = millimetreCalibration(QStringLiteral("B"), 1.0, 250.0);
    settings->addCalibration(a);
    settings->addCalibration(b);
    settings->setCalibrateProperty(CalibrateProperty::Index, 1);
    settings->setCalibrateProperty(CalibrateProperty::Unit, 3); // "nm"
    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    MeasureWidget *page = ui->mesurePage_widget;
    QVERIFY(!page->isFormBuilt());
    QVERIFY(page->findChildren<QWidget *>().isEmpty());
    VideoWidget *live = window->liveView();
    QCOMPARE(live->unitText(), QStringLiteral("nm"));
    QCOMPARE(live->calibration().name, QStringLiteral("B"));
    QCOMPARE(live->calibration().real, 4.0);

    // A tool chosen on the live view's floating panel, an image tab with
    // its own unit and calibration made current, one more calibration.
    live->setFlowEnable(true);
    live->setDataColumnsFlag(true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(live, &enter);
    live->flowPanel()->findChild<QPushButton *>(QStringLiteral("drawCircle_btn"))->click();
    QCOMPARE(int(live->scene()->drawType()), 20);
    auto *image = new VideoWidget(window->videoTabWidget(), false);
    QVERIFY(window->addViewTab(image, QStringLiteral("a.png"), MainWindow2::ImageTabKind));
    image->setCalibration(a, true);
    image->setUnit(UnitConverter::instance()->unitId(QStringLiteral("cm")));
    window->videoTabWidget()->setCurrentIndex(0);
    window->videoTabWidget()->setCurrentWidget(image);
    const CalibrateData c = millimetreCalibration(QStringLiteral("C"), 2.0, 100.0);
    settings->addCalibration(c);
    Q_EMIT settings->calibrateDataPropertyChanged();
    QVERIFY(!page->isFormBuilt());

    ui->mesure_tBtn->click();
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(page));
    QVERIFY(page->isFormBuilt());
    QVERIFY(page->isVisible());
    // Built in its place, at the place's size.
    QCOMPARE(page->size(), ui->stackedWidget->size());
    auto *units = page->findChild<QComboBox *>(QStringLiteral("unit_comboBox"));
    QVERIFY(units && units->isVisible());
    QCOMPARE(units->currentData().toString(), QStringLiteral("cm"));
    auto *box = page->findChild<ComboBox *>(QStringLiteral("calibrate_comboBox"));
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentText(), calibrateDisplayText(a));
    QCOMPARE(box->itemText(2), calibrateDisplayText(c));
    QVERIFY(page->toolPanel());
    QCOMPARE(QString::fromLatin1(page->toolPanel()->metaObject()->className()), QStringLiteral("CircleDrawSetWidget"));
    QVERIFY(page->toolPanel()->isVisible());

    // Its tools act on the views; its unit box on the current tab.
    page->findChild<QPushButton *>(QStringLiteral("drawRect_btn"))->click();
    QCOMPARE(int(window->currentDrawMode()), 17);
    QCOMPARE(int(image->scene()->drawType()), 17);
    units->setCurrentIndex(units->findData(QStringLiteral("mm")));
    QCOMPARE(image->unitText(), QStringLiteral("mm"));
    QCOMPARE(QString::fromLatin1(page->toolPanel()->metaObject()->className()), QStringLiteral("RectDrawSetWidget"));
    settings->clearCalibrations();
}

QTEST_MAIN(LazyPagesTest)
#include "test_gui_main_window_lazy_pages.moc"
