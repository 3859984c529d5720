// The pages the main window does not show at start (Acquire, Annotate,
// Report and the form's folder page) do not exist when the window is on the
// screen; their button builds each in its place in the page stack, once, and
// the built page is wired: a state the device panel sends to a page not yet
// built reaches it, the annotate page's tools reach the views, and the
// acquisition page has its work thread.
#include "mainwindow/MainWindow2.h"

#include "camsettings/CamSettings.h"
#include "files/FileManager.h"
#include "foundation/SettingIni.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "processing/CapturePage.h"
#include "processing/CapturePageForm.h"
#include "reports/ReportWidget.h"
#include "scene/MainScene.h"
#include "view/VideoWidget.h"

#include "MainWindowTestSupport.h"

#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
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
    void panelStateBuildsTheAcquisitionPage();
    void annotatePageToolsReachTheViews();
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
    // Only the Folders page (index 6) exists at start; the Folders button shows it.
    QCOMPARE(instancesOf("FileManager"), 1);
    window->form()->file_tBtn->click();
    QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(window->fileManager()));
    QCOMPARE(instancesOf("FileManager"), 1);
    FileManager *form = window->formFolderPage();
    QCOMPARE(instancesOf("FileManager"), 2);
    QCOMPARE(stack->indexOf(form), 5);
    QCOMPARE(form->objectName(), QStringLiteral("fileManager_widget"));
    QCOMPARE(window->formFolderPage(), form);
}

// The device panel's state for the acquisition page, sent before the page
// exists, builds it and arrives; the page is given the work thread.
void LazyPagesTest::panelStateBuildsTheAcquisitionPage()
{
    auto window = makeShownWindow();
    QCOMPARE(instancesOf("CapturePage"), 0);
    Q_EMIT window->form()->devicePage_widget->sendCameraFocusValue(37);
    QCOMPARE(instancesOf("CapturePage"), 1);
    CapturePage *page = window->capturePage();
    QCOMPARE(page->form()->fusionStartPos_spinBox->value(), 37);
    QCOMPARE(page->workThread(), window->workThread());
    // Not shown by that: the device page stays.
    QCOMPARE(window->form()->stackedWidget->currentWidget(),
             static_cast<QWidget *>(window->form()->devicePage_widget));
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

QTEST_MAIN(LazyPagesTest)
#include "test_gui_main_window_lazy_pages.moc"
