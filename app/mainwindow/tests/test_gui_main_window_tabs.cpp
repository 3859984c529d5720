// MainWindow2's tabs under Xvfb with a fresh home: adding view tabs
// (untitled numbering, memory refusal with one warning box at a time,
// calibration handed on), the "*" marker, the resync on a tab change, the
// context menu, and closing tabs one at a time and in bulk through the
// unsaved-files dialog, and the result table's texts after a language change.
#include "mainwindow/MainWindow2.h"

#include "dialogs/UnsavedFilesDialog.h"
#include "files/ImageThumbnailPreview.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureWidget.h"
#include "reports/ReportEditorTab.h"
#include "view/VideoWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/EventWait.h"
#include "testsupport/LogCapture.h"
#include "testsupport/ModalAnswers.h"

#include <memory>

namespace {

// Clicks the button of the message box that says (or is titled) boxSays.
void clickInBox(const QString &boxSays, const QString &buttonText, QString *boxText = nullptr)
{
    // The answer is only registered here: clickInBox returns before the box opens, and the lambda
    // runs once it is up. It therefore copies buttonText, while boxText stays a plain pointer
    // whose string must outlive the box. Call this before the code that opens the box, as that
    // code does not return until the box is closed.
    answerModal(boxSays, [buttonText, boxText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        if (boxText)
            *boxText = box->text();
        // Buttons are matched by their visible text, so buttonText has to be in the language
        // loaded at that moment, not an id.
        for (QAbstractButton *button : box->buttons())
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        // Without a matching button the box is still closed, so a wrong text shows up as a failed
        // check in the test rather than as a run stuck in a modal box.
        box->reject();
    });
}

// A new QPixmap has undefined contents, so it is filled at once. Tests that compare files on disk
// rely on the plain colour to tell the new image from the old one.
QPixmap picture(int width, int height, QColor color = Qt::darkGreen)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

// The 64-bit type matters: 4096 * MiB in init() is 4294967296, which would overflow a 32-bit int.
constexpr qint64 MiB = 1 << 20;

} // namespace

// Tests that need a window build their own, but three things outlive it: the memory probe, the
// untitled tab counter and the loaded language. init() resets only the probe, so tests read the
// counter before relying on it, and those that check literal English texts load that language
// first.
class MainWindowTabsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void untitledTabsAreNumberedAndMarked();
    // QtTest pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must be changed together.
    void memoryLimitRefusesTabs_data();
    void memoryLimitRefusesTabs();
    void lowMemoryWarningShowsOneBoxAtATime();
    void defaultProbeReadsTheSystemMemory();
    void modifiedMarkerAndTabChangeResync();
    void contextMenuActions_data();
    void contextMenuActions();
    void formButtonsHaveTheirIcons();
    void comparisonTabsAreNumbered();
    void inputsAreTheNamedImageTabs();
    void browseAndReportEditorTabs();
    void renamedFileFollowsInItsTab();
    void magnificationTexts_data();
    void magnificationTexts();
    void calibrationIsHandedToNewTabs();
    void closingOneModifiedTab_data();
    void closingOneModifiedTab();
    void closeAllWithoutChangesClosesEverythingButTheCamera();
    void unsavedFilesDialogButtons_data();
    void unsavedFilesDialogButtons();
    void closingAResultTabStopsItsEngine();
    void textsFollowTheLoadedLanguage();
    void resultTableFollowsALanguageChange();
    void captureRowHasRoomForItsTexts_data();
    void captureRowHasRoomForItsTexts();

private:
    // The helpers stay out of the slots section because QtTest runs private slots as test
    // functions.
    std::unique_ptr<MainWindow2> makeWindow();
    VideoWidget *addImageTab(MainWindow2 *window, const QString &title, const QPixmap &pixmap = QPixmap());
    // One directory serves the whole run and is removed with the test object. Tests that write
    // into it need distinct file names, hence the row tags used in some of them.
    QTemporaryDir m_dir;
};

void MainWindowTabsTest::initTestCase() { QVERIFY(m_dir.isValid()); }

// QtTest calls this before each test function and again for each data row, so a probe set to 10
// MiB by one test cannot make the next one's tabs fail. 4096 MiB is far above the 100 MiB limit.
void MainWindowTabsTest::init()
{
    MainWindow2::setMemoryProbe([] { return qint64(4096) * MiB; });
}

std::unique_ptr<MainWindow2> MainWindowTabsTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    // A warning instead of QVERIFY: that macro leaves the function with a bare return, which does
    // not compile in one that returns a value.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// An empty title asks for an untitled, numbered tab. The result is null when the window refuses
// the tab, and otherwise belongs to the window, so callers must not delete it.
VideoWidget *MainWindowTabsTest::addImageTab(MainWindow2 *window, const QString &title, const QPixmap &pixmap)
{
    auto *view = new VideoWidget(window->videoTabWidget(), false);
    if (!window->addViewTab(view, title, MainWindow2::ImageTabKind)) {
        // A refused view is not taken over by addViewTab, so the caller still has to delete it.
        // Otherwise it would linger as a child of the tab widget without being a tab.
        delete view;
        return nullptr;
    }
    if (!pixmap.isNull())
        view->setImage(pixmap, true);
    return view;
}

void MainWindowTabsTest::untitledTabsAreNumberedAndMarked()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    // Index 0 is the camera tab, which a new window already has. This is why the first added tab
    // is at index 1 throughout these tests.
    QCOMPARE(tabs->widget(0)->property("OpenVideoWidgetType").toInt(), 0);
    QCOMPARE(tabs->widget(0)->property("tempFile").toBool(), false);

    // The counter is static and runs on across windows, so its start depends on the tests run
    // before. With first = 5 the two tabs read Tab5* and Tab6*, and the one added after closing
    // both reads Tab7*.
    const int first = MainWindow2::untitledTabCounter();
    VideoWidget *a = addImageTab(window.get(), QString());
    VideoWidget *b = addImageTab(window.get(), QString());
    QCOMPARE(tabs->tabText(1), QStringLiteral("Tab%1*").arg(first));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Tab%1*").arg(first + 1));
    QCOMPARE(b->objectName(), tabs->tabText(2));
    QVERIFY(a->isModified() && b->isModified());
    QVERIFY(a->property("tempFile").toBool());
    QCOMPARE(a->property("OpenVideoWidgetType").toInt(), 1);
    // Adding a tab also makes it the current one. Other tests depend on this when they act on the
    // current tab right after addImageTab.
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(b));

    // Closed untitled tabs never give their numbers back.
    window->closeTab(2, true, false);
    // The higher index is closed first, so that the other tab is still at index 1 here.
    window->closeTab(1, true, false);
    addImageTab(window.get(), QString());
    QCOMPARE(tabs->tabText(1), QStringLiteral("Tab%1*").arg(first + 2));

    // A titled tab is neither temporary nor modified.
    VideoWidget *named = addImageTab(window.get(), QStringLiteral("a.png"));
    QVERIFY(!named->isModified());
    QVERIFY(!named->property("tempFile").toBool());
    QCOMPARE(tabs->tabText(tabs->indexOf(named)), QStringLiteral("a.png"));
}

void MainWindowTabsTest::memoryLimitRefusesTabs_data()
{
    QTest::addColumn<qint64>("available");
    QTest::addColumn<bool>("added");
    QTest::newRow("99 MiB") << 99 * MiB << false;
    // This row and the next pin the limit to the byte: 104857599 bytes are refused and 104857600
    // are enough.
    QTest::newRow("just under 100 MiB") << 100 * MiB - 1 << false;
    QTest::newRow("100 MiB") << 100 * MiB << true;
    // A negative amount means the memory could not be read, and that must not block the user from
    // opening a tab.
    QTest::newRow("unreadable") << qint64(-1) << true;
}

void MainWindowTabsTest::memoryLimitRefusesTabs()
{
    QFETCH(qint64, available);
    QFETCH(bool, added);
    auto window = makeWindow();
    // The probe is lowered only after the window is built, so the window itself starts with plenty
    // of memory and just the tabs added below meet the limit.
    MainWindow2::setMemoryProbe([available] { return available; });
    const int counter = MainWindow2::untitledTabCounter();
    auto *view = new VideoWidget(window->videoTabWidget(), false);
    QCOMPARE(window->addViewTab(view, QStringLiteral("x.png"), MainWindow2::ImageTabKind), added);
    QCOMPARE(window->videoTabWidget()->count(), added ? 2 : 1);
    // A titled tab takes no number, whether it is accepted or refused.
    QCOMPARE(MainWindow2::untitledTabCounter(), counter);
    if (!added)
        delete view;
    // The camera tab is never refused.
    auto *camera = new VideoWidget(window->videoTabWidget(), true);
    QVERIFY(window->addViewTab(camera, QStringLiteral("Camera"), MainWindow2::CameraTabKind));
}

void MainWindowTabsTest::defaultProbeReadsTheSystemMemory()
{
    // /proc/meminfo reports size 0: the default reader must still find
    // MemAvailable, so the check never logs a failed read.
    MainWindow2::setMemoryProbe({});
    // The capture has to exist before logMemoryStatus() runs, since the check reads the lines
    // logged in between.
    LogCapture log;
    MainWindow2::logMemoryStatus();
    const QStringList lines = log.lines();
    QVERIFY2(!lines.filter(QStringLiteral("Failed to retrieve memory status")).size(), qPrintable(lines.join('\n')));
    // The pattern wants a first digit from 1 to 9, so a percentage of 0, as a failed read might
    // give, does not pass. The size is used as the condition: no matching line means 0 and fails.
    QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^trace\\|Available Memory in use \\(%\\): [1-9]"))).size(),
             qPrintable(lines.join('\n')));
}

void MainWindowTabsTest::lowMemoryWarningShowsOneBoxAtATime()
{
    auto window = makeWindow();
    MainWindow2::setMemoryProbe([] { return 10 * MiB; });
    // Starts at -1 so that the check at the end also fails when no box was opened and the answer
    // never ran.
    int boxesWhileOpen = -1;
    QString boxText;
    // Follows the path of a caller whose tab is refused: delete the view, then warn. It is used
    // twice, once to open the box and once from inside the answer while that box is still up.
    const auto refuse = [&window] {
        auto *view = new VideoWidget(window->videoTabWidget(), false);
        if (!window->addViewTab(view, QString(), MainWindow2::ImageTabKind)) {
            delete view;
            MainWindow2::showLowMemoryWarning(window.get());
        }
    };
    // Order of events: the outer refuse() opens the box, this answer runs inside it and calls
    // refuse() again, and that inner call has to come back without a box of its own. Only then are
    // the visible boxes counted and the first one closed, which lets the outer call return.
    answerModal(translated("id_warning_insufficient_memory_close"), [&](QWidget *modal) {
        // A second failure while the first box is open adds no box.
        refuse();
        boxesWhileOpen = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
                ++boxesWhileOpen;
        boxText = qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QMessageBox *>(modal)->buttons().first()->click();
    });
    refuse();
    QCOMPARE(boxesWhileOpen, 1);
    QCOMPARE(boxText, translated("id_warning_insufficient_memory_close"));
    // Only the camera tab is left, so neither refused view got in.
    QCOMPARE(window->videoTabWidget()->count(), 1);
}

void MainWindowTabsTest::modifiedMarkerAndTabChangeResync()
{
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QTabWidget *tabs = window->videoTabWidget();
    VideoWidget *view = addImageTab(window.get(), QStringLiteral("a.png"), picture(30, 20));
    QVERIFY(!ui->savePic_btn->isHidden());
    QVERIFY(!ui->quickSave_btn->isHidden());

    view->setModified(true);
    QCOMPARE(tabs->tabText(1), QStringLiteral("a.png*"));
    view->setModified(true); // no second marker while it stays modified
    QCOMPARE(tabs->tabText(1), QStringLiteral("a.png*"));

    // The measurement page follows the current tab's unit.
    view->setUnit(3);
    // Leaving the tab and coming back is what triggers the resync. The camera tab in between also
    // shows that the save buttons are hidden there.
    tabs->setCurrentIndex(0);
    QVERIFY(ui->savePic_btn->isHidden());
    QVERIFY(ui->quickSave_btn->isHidden());
    QVERIFY(!ui->photo_btn->isEnabled()); // no camera open
    tabs->setCurrentIndex(1);
    MeasureTabState state;
    // The expected unit is read from the view itself, so the check does not depend on which key
    // belongs to unit 3.
    view->saveCalibrationState(state);
    QCOMPARE(ui->mesurePage_widget->measureTabState().unitKey, state.unitKey);
    QCOMPARE(window->currentVideoWidget(), view);
    QVERIFY(!window->isVideoPlayerTabCurrent());

    // A shape moved from the property panel marks the current image tab.
    VideoWidget *other = addImageTab(window.get(), QStringLiteral("b.png"), picture(30, 20));
    QVERIFY(!other->isModified());
    // The call marks the current tab even with a null item, so no shape has to be drawn first. The
    // current tab is b.png, the one added last.
    window->slotItemPropertyMove(nullptr);
    QVERIFY(other->isModified());
    QCOMPARE(tabs->tabText(2), QStringLiteral("b.png*"));
}

void MainWindowTabsTest::contextMenuActions_data()
{
    // Tabs: the camera, then image tabs (m = modified); the clicked index;
    // enabled: quick save, quick save all, save, save all, close, close
    // other, close all.
    QTest::addColumn<QString>("images");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("camera only") << QString() << 0 << QStringLiteral("0000000");
    QTest::newRow("two tabs, camera") << QStringLiteral("m") << 0 << QStringLiteral("0101011");
    // Close other is off because only the camera remains besides the clicked tab, and the camera
    // is not closed by it.
    QTest::newRow("two tabs, image") << QStringLiteral("m") << 1 << QStringLiteral("1111101");
    // The clicked tab is unmodified, so its own quick save and save are off, yet both save-all
    // entries stay on because the other image tab is modified. The row below shows them going off
    // once no tab is.
    QTest::newRow("three tabs, unmodified") << QStringLiteral("mu") << 2 << QStringLiteral("0101111");
    QTest::newRow("three tabs, none modified") << QStringLiteral("uu") << 1 << QStringLiteral("0000111");
}

void MainWindowTabsTest::contextMenuActions()
{
    QFETCH(QString, images);
    QFETCH(int, clicked);
    QFETCH(QString, enabled);
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    for (int i = 0; i < images.size(); ++i) {
        VideoWidget *view = addImageTab(window.get(), QStringLiteral("%1.png").arg(i), picture(8, 8));
        // Character i describes tab i + 1, as the camera holds index 0. For "mu", 0.png at tab 1
        // is modified and 1.png at tab 2 is not.
        view->setModified(images.at(i) == QLatin1Char('m'));
    }
    // The slot expects a position relative to the tab widget, whereas tabRect() is relative to the
    // tab bar, hence the mapping.
    const QPoint at = tabs->tabBar()->mapTo(tabs, tabs->tabBar()->tabRect(clicked).center());
    window->onShowVideoTabWidgetCustomMenu(at);
    QMenu *menu = window->tabMenu();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kEventWaitMs);
    QCOMPARE(window->menuTabIndex(), clicked);
    // Builds one digit per action in menu order and leaves separators out, so the string lines up
    // with the columns of the data rows. Adding or moving a menu entry changes what the digits
    // mean.
    QString got;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            got += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(got, enabled);
    menu->hide();

    // A right click beside the tabs opens nothing.
    const QRect last = tabs->tabBar()->tabRect(tabs->count() - 1);
    window->onShowVideoTabWidgetCustomMenu(tabs->tabBar()->mapTo(tabs, QPoint(last.right() + 40, last.center().y())));
    QVERIFY(!menu->isVisible());
    // The index from the earlier click is kept, not reset, when a click hits no tab.
    QCOMPARE(window->menuTabIndex(), clicked);
}

void MainWindowTabsTest::formButtonsHaveTheirIcons()
{
    auto window = makeWindow();
    for (const char *name : {"openPic_btn", "savePic_btn", "quickSave_btn", "leftHide_btn", "rightHide_btn",
                             "close_btn", "del_btn", "device_tBtn", "file_tBtn", "photo_btn", "zoomAdd_btn",
                             "fullScreen_btn", "hand_btn", "AF_btn", "contrastView_btn", "cropImage_btn"}) {
        auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
        // An icon whose image cannot be found yields a null pixmap, so this catches a missing
        // resource as well as an unset icon. The button name is the failure message.
        QVERIFY2(button && !button->icon().pixmap(16, 16).isNull(), name);
    }
}

void MainWindowTabsTest::comparisonTabsAreNumbered()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    for (int i = 0; i < 3; ++i)
        window->on_contrastView_btn_clicked();
    const QString base = translated("id_main_contrast_view") + QLatin1Char(' ');
    QCOMPARE(tabs->tabText(3), base + QStringLiteral("3"));
    QCOMPARE(tabs->widget(3)->property("OpenVideoWidgetType").toInt(), 2);
    QVERIFY(!window->currentVideoWidget());
    // Tabs 1 to 3 hold numbers 1 to 3, so this leaves two comparison tabs. Numbering by how many
    // are open would give 3 again and clash with the tab still there. The next one has to be 4.
    delete tabs->widget(2); // number 2 goes
    window->on_contrastView_btn_clicked();
    QCOMPARE(tabs->tabText(tabs->count() - 1), base + QStringLiteral("4"));
}

void MainWindowTabsTest::inputsAreTheNamedImageTabs()
{
    auto window = makeWindow();
    for (const QString &title : {QStringLiteral("b.png"), QString(), QStringLiteral("Table1.png"),
                                 QStringLiteral("a.png")})
        addImageTab(window.get(), title);
    using Images = QMap<QString, QPixmap>;
    // QSignalSpy can record an argument only if its type is known to the meta-object system. The
    // alias also keeps the comma of the map type out of the QCOMPARE calls below, where the
    // preprocessor would take it for a separator.
    qRegisterMetaType<Images>();
    QSignalSpy fused(window.get(), &MainWindow2::sendStaticFusionImages);
    QSignalSpy counted(window.get(), &MainWindow2::sendCountImages);
    window->onGetStaticFusionImages();
    window->onGetCountImages();
    // The order is that of the map's sorted keys, not of the tabs, where b.png comes first. The
    // untitled tab is left out, and so is Table1.png, whose title starts with the same three
    // letters as untitled ones.
    const QStringList named{QStringLiteral("a.png"), QStringLiteral("b.png")};
    QCOMPARE(fused.at(0).at(0).value<Images>().keys(), named);
    QCOMPARE(counted.at(0).at(0).value<Images>().keys(), named);

    window->onShowCountImage(QStringLiteral("b.png"));
    QCOMPARE(window->videoTabWidget()->tabText(window->videoTabWidget()->currentIndex()), QStringLiteral("b.png"));
}

void MainWindowTabsTest::browseAndReportEditorTabs()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->onFolderSelected(QString());
    window->onFolderSelected(QString());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), translated("id_browse"));
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(window->thumbnailPreview()));
    QVERIFY(!window->form()->savePic_btn->isHidden());

    const QString file = m_dir.path() + QStringLiteral("/report.template.krt");
    window->openReportEditorTab(file);
    // Opening the same path again must reuse its tab, which the count of 3 confirms: camera,
    // browse tab and one editor.
    window->openReportEditorTab(file);
    QCOMPARE(tabs->count(), 3);
    auto *editor = qobject_cast<ReportEditorTab *>(tabs->widget(2));
    QCOMPARE(editor->property("kt_template_path").toString(), file);
    // Only the last suffix is dropped from the tab text: report.template.krt becomes
    // report.template, not report.
    QCOMPARE(tabs->tabText(2), QStringLiteral("report.template"));
    QVERIFY(window->form()->savePic_btn->isHidden());
    QVERIFY(window->form()->quickSave_btn->isHidden());
    editor->setModified(true);
    editor->setModified(true);
    QCOMPARE(tabs->tabText(2), QStringLiteral("report.template*"));
    editor->setModified(false);
    QCOMPARE(tabs->tabText(2), QStringLiteral("report.template"));
    window->closeReportEditorTab(file);
    QCOMPARE(tabs->count(), 2);
}

void MainWindowTabsTest::renamedFileFollowsInItsTab()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    VideoWidget *first = addImageTab(window.get(), QStringLiteral("old.png"));
    VideoWidget *second = addImageTab(window.get(), QStringLiteral("old.png"));
    const QString oldPath = m_dir.path() + QStringLiteral("/old.png");
    first->setProperty("filePath", oldPath);
    second->setProperty("filePath", oldPath);
    window->onImageRenamed(oldPath, m_dir.path() + QStringLiteral("/new.png"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("new.png"));
    QCOMPARE(first->property("filePath").toString(), m_dir.path() + QStringLiteral("/new.png"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("old.png")); // only the first
    int index = -1;
    // The path is looked up with backslashes although the tab stores it with slashes, so the
    // search must treat both separators alike. index starts at -1, which no tab has.
    QVERIFY(window->findImageTabByPath(QString(m_dir.path() + QStringLiteral("/new.png")).replace('/', '\\'), index));
    QCOMPARE(index, 1);
}

void MainWindowTabsTest::magnificationTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("with X") << QStringLiteral("10X") << 10.0;
    QTest::newRow("spaces and fraction") << QStringLiteral(" 4.5X ") << 4.5;
    // The X is dropped wherever it stands and the rest is read as one number, so 2X5 becomes 25.
    QTest::newRow("X inside") << QStringLiteral("2X5") << 25.0;
    // The lower-case letter stays in the text, which is then no number. Such texts give -1, as the
    // empty one does.
    QTest::newRow("lower-case x is no X") << QStringLiteral("10x") << -1.0;
    QTest::newRow("empty") << QString() << -1.0;
}

void MainWindowTabsTest::magnificationTexts()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(MainWindow2::parseMagnificationText(text), value);
}

void MainWindowTabsTest::calibrationIsHandedToNewTabs()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    VideoWidget *source = addImageTab(window.get(), QStringLiteral("a.png"), picture(30, 20));
    CalibrateData calibration;
    calibration.name = QStringLiteral("ten times");
    calibration.magnification = QStringLiteral("10X");
    calibration.length = 1;
    calibration.unit = QStringLiteral("mm");
    calibration.real = 2.5;
    calibration.pixel = 400;
    // The calibration has to be set before the next tab is added, because a new tab receives it at
    // that moment from the tab that was current.
    source->setCalibration(calibration, true);

    VideoWidget *next = addImageTab(window.get(), QStringLiteral("b.png"));
    QCOMPARE(window->currentCalibration(), calibration);
    // The ratio equals the real field, 2.5, and not a value worked out from pixel and length.
    QCOMPARE(window->currentCalibrationRatio(), 2.5);
    QCOMPARE(next->calibration(), calibration);

    // From a page that is no view, the last calibration kept is handed on.
    window->onFolderSelected(QString());
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(window->thumbnailPreview()));
    VideoWidget *third = addImageTab(window.get(), QStringLiteral("c.png"));
    QCOMPARE(third->calibration(), calibration);
}

void MainWindowTabsTest::closingOneModifiedTab_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // Rows carry text ids, not words. The test body translates them, so they match the buttons in
    // whichever language is loaded by then.
    QTest::newRow("cancel keeps") << QStringLiteral("id_cancel") << false << false;
    QTest::newRow("don't save drops") << QStringLiteral("id_dont_save") << true << false;
    QTest::newRow("save writes, then closes") << QStringLiteral("id_save") << true << true;
}

void MainWindowTabsTest::closingOneModifiedTab()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    const QString path = m_dir.path() + QStringLiteral("/close_%1.png").arg(QTest::currentDataTag()).replace(' ', '_');
    // The file starts red and the view shows blue later, so one pixel read back from disk tells
    // whether the tab was written. PNG is lossless, which makes the exact colour comparison valid.
    QImage original(12, 10, QImage::Format_RGB32);
    original.fill(Qt::red);
    QVERIFY(original.save(path));

    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    window->openImageFile(path);
    QCOMPARE(tabs->count(), 2);
    auto *view = qobject_cast<VideoWidget *>(tabs->widget(1));
    view->setImage(picture(12, 10, Qt::blue), true);
    view->setModified(true);

    QString question;
    // Has to be set up before the close request, which waits in the question box until it is
    // answered.
    clickInBox(translated("id_exit_without_saving"), translated(answer), &question);
    window->on_video_tabWidget_tabCloseRequested(1);
    QCOMPARE(question, translated("id_exit_without_saving"));
    QCOMPARE(tabs->count(), closed ? 1 : 2);
    QCOMPARE(QImage(path).pixelColor(0, 0) == QColor(Qt::blue), written);

    // The camera tab ignores its close button.
    window->on_video_tabWidget_tabCloseRequested(0);
    QCOMPARE(tabs->widget(0), static_cast<QWidget *>(window->liveView()));
}

void MainWindowTabsTest::closeAllWithoutChangesClosesEverythingButTheCamera()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    addImageTab(window.get(), QStringLiteral("a.png"), picture(8, 8));
    window->onFolderSelected(QString());
    window->on_contrastView_btn_clicked();
    addImageTab(window.get(), QStringLiteral("b.png"), picture(8, 8));
    // The order is camera, a.png, browse, comparison, b.png, which puts the browse tab at index 2
    // for the right click below.
    QCOMPARE(tabs->count(), 5);

    // Close other on the browse tab keeps it and the camera tab.
    window->onShowVideoTabWidgetCustomMenu(tabs->tabBar()->mapTo(tabs, tabs->tabBar()->tabRect(2).center()));
    // The menu was opened only to record the clicked tab. Close other works from that index, not
    // from the current tab, which is still b.png.
    window->tabMenu()->hide();
    window->onCloseOtherTabs();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(1), static_cast<QWidget *>(window->thumbnailPreview()));

    // No tab is modified, so no unsaved-files dialog may appear. None is answered here.
    window->onCloseAllTabs();
    QCOMPARE(tabs->count(), 1);
    // The browse widget survives and comes back.
    window->onFolderSelected(QString());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(window->thumbnailPreview()));
}

void MainWindowTabsTest::unsavedFilesDialogButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tabsLeft");
    QTest::addColumn<bool>("firstWritten");
    QTest::newRow("save, second unchecked") << QStringLiteral("save_btn") << 1 << true;
    QTest::newRow("don't save") << QStringLiteral("discard_btn") << 1 << false;
    // Four tabs remain: the camera, the two modified files and clean.png. Cancel stops the whole
    // operation, so even the unmodified tab stays.
    QTest::newRow("cancel") << QStringLiteral("cancel_btn") << 4 << false;
}

void MainWindowTabsTest::unsavedFilesDialogButtons()
{
    QFETCH(QString, button);
    QFETCH(int, tabsLeft);
    QFETCH(bool, firstWritten);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        // The row's tag is part of the name because the rows share the directory. The row for
        // cancel writes bulk_cancel_0.png and bulk_cancel_1.png.
        paths << m_dir.path() + QStringLiteral("/bulk_%1_%2.png").arg(tag).arg(i);
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(paths.last()));
    }
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    for (const QString &path : paths) {
        window->openImageFile(path);
        auto *view = qobject_cast<VideoWidget *>(tabs->currentWidget());
        view->setImage(picture(10, 10, Qt::blue), true);
        view->setModified(true);
    }
    // This tab is unmodified and must not be listed by the dialog, yet it is closed along with the
    // others.
    addImageTab(window.get(), QStringLiteral("clean.png"), picture(8, 8));

    QStringList listed;
    answerModal(translated("id_unsaved_files"), [&](QWidget *modal) {
        auto *dialog = qobject_cast<UnsavedFilesDialog *>(modal);
        if (!dialog)
            return;
        QStandardItemModel *model = dialog->model();
        // The rows are copied out before the click, since the dialog and its model need not
        // outlive it. Column 0 holds the check box, 1 the file name and 2 the full path.
        for (int row = 0; row < model->rowCount(); ++row)
            listed << model->item(row, 1)->text() + QLatin1Char('|') + model->item(row, 2)->text();
        // The second file is unchecked in every row but matters only for save: its tab is closed
        // too, and its changes are dropped.
        model->item(1, 0)->setCheckState(Qt::Unchecked);
        dialog->findChild<QPushButton *>(button)->click();
    });
    window->onCloseAllTabs();
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(listed, (QStringList{QFileInfo(paths[0]).fileName() + QLatin1Char('|') + paths[0],
                                  QFileInfo(paths[1]).fileName() + QLatin1Char('|') + paths[1]}));
    QCOMPARE(tabs->count(), tabsLeft);
    QCOMPARE(QImage(paths[0]).pixelColor(0, 0) == QColor(Qt::blue), firstWritten);
    QCOMPARE(QImage(paths[1]).pixelColor(0, 0), QColor(Qt::red)); // unchecked or discarded: never written
}

void MainWindowTabsTest::closingAResultTabStopsItsEngine()
{
    auto window = makeWindow();
    QTabWidget *tabs = window->videoTabWidget();
    QSignalSpy stops(window.get(), &MainWindow2::stopFusion);
    window->onShowFusionDstPix(picture(20, 20), true);
    VideoWidget *first = window->fusionResultView();
    QVERIFY(first);
    // A second result opens a tab of its own, and from then on fusionResultView() returns the
    // newer view.
    window->onShowFusionDstPix(picture(20, 20, Qt::yellow), true);
    VideoWidget *second = window->fusionResultView();
    QVERIFY(second && second != first);
    QCOMPARE(tabs->count(), 3); // the first result stays as an ordinary tab
    // The older result is no longer tied to the engine, so closing it must not send stopFusion.
    // Positions are looked up afresh each time because this close moves the second result from
    // index 2 to 1.
    window->closeTab(tabs->indexOf(first), true, false);
    QCOMPARE(stops.count(), 0);
    window->closeTab(tabs->indexOf(second), true, false);
    QCOMPARE(stops.count(), 1);
    // The window must also forget the closed view, or it would keep a pointer to a widget that is
    // gone.
    QVERIFY(!window->fusionResultView());
}

void MainWindowTabsTest::textsFollowTheLoadedLanguage()
{
    // Texts come from the loaded language, not the ids (a file-local helper
    // named like QObject::tr would be hidden inside the window's members).
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // The window is built after the language is loaded, so its texts are already English when they
    // are read below.
    auto window = makeWindow();
    Ui::MainWindow2 *ui = window->form();
    QCOMPARE(ui->device_tBtn->text(), QStringLiteral("Device"));
    QCOMPARE(ui->close_btn->toolTip(),
             QStringLiteral("Close the selected images, hold down the [Ctrl] multiple selection"));
    QStringList menu;
    for (QAction *action : window->tabMenu()->actions())
        if (!action->isSeparator())
            menu << action->text();
    QVERIFY2(menu.contains(QStringLiteral("Close All")), qPrintable(menu.join(QLatin1Char(','))));

    // The closing question of a modified tab.
    VideoWidget *view = addImageTab(window.get(), QStringLiteral("t.png"), picture(8, 8));
    view->setModified(true);
    QString question;
    // Literal English is used here on purpose of the check: comparing with translated() would also
    // pass if both sides showed the bare id.
    clickInBox(QStringLiteral("Do you want to exit without saving?"), QStringLiteral("Cancel"), &question);
    window->on_video_tabWidget_tabCloseRequested(1);
    QCOMPARE(question, QStringLiteral("Do you want to exit without saving?"));
    QCOMPARE(window->videoTabWidget()->count(), 2);
}

void MainWindowTabsTest::resultTableFollowsALanguageChange()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    auto window = makeWindow();
    VideoWidget *view = addImageTab(window.get(), QStringLiteral("t.png"), picture(8, 8));
    QVERIFY(view);
    // Showing the empty table puts the background layer row in.
    auto *showHide = view->findChild<QAbstractButton *>(QStringLiteral("ShowHide_Btn"));
    QVERIFY(showHide);
    showHide->click();
    ExpandableTableWidget *table = view->tableWidget();
    QVERIFY(table && table->rowCount() > 0);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Background"));
    // The check box may be the cell widget itself or sit inside a container, so both are tried. An
    // empty string is returned if there is none, which fails the comparison instead of using a
    // null pointer.
    auto boxText = [table](int column) {
        QWidget *cell = table->cellWidget(0, column);
        QCheckBox *box = cell ? cell->findChild<QCheckBox *>() : nullptr;
        if (!box)
            box = qobject_cast<QCheckBox *>(cell);
        return box ? box->text() : QString();
    };
    QCOMPARE(boxText(1), QStringLiteral("Current"));
    QCOMPARE(boxText(2), QStringLiteral("Show"));

    // The window's language change reaches the rows already in the table.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_ja.xml")));
    // Loading the file only changes the texts to look up. This slot is what brings them to a
    // window that is already open.
    window->slotLanguageChange(3);
    QCOMPARE(table->item(0, 0)->text(), translated("id_background"));
    // The line above would also hold if the Japanese file had changed nothing, so this makes sure
    // the text really differs from the English one.
    QVERIFY(table->item(0, 0)->text() != QStringLiteral("Background"));
    QCOMPARE(boxText(1), translated("id_cur"));
    QCOMPARE(boxText(2), translated("id_show"));
    QVERIFY(boxText(1) != QStringLiteral("Current"));
    // The translation manager is shared by the whole run, so the language is put back for the
    // tests that follow.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void MainWindowTabsTest::captureRowHasRoomForItsTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("windowWidth");
    QTest::newRow("English, wide window") << "" << 1615;
    QTest::newRow("English, narrow window") << "" << 1000;
    // A language with longer words than English.
    QTest::newRow("long words") << R"(<translations>
  <item id="id_snap" tr="Einzelbildaufnahme" />
  <item id="id_time_lapse" tr="Zeitrafferaufnahme" />
  <item id="id_record" tr="Videoaufzeichnung" />
</translations>)" << 1615;
}

void MainWindowTabsTest::captureRowHasRoomForItsTexts()
{
    QFETCH(QString, language);
    QFETCH(int, windowWidth);
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // An empty language column means the row stays with the English texts loaded above.
    if (!language.isEmpty()) {
        const QString file = m_dir.filePath(QStringLiteral("long.xml"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(language.toUtf8());
        // Closing flushes the buffered text to disk. loadXml opens the file by its path and could
        // otherwise find it empty or cut short.
        out.close();
        QVERIFY(TranslationManager::instance()->loadXml(file));
    }
    auto window = makeWindow();
    window->resize(windowWidth, window->height());
    // A window cannot get narrower than its minimum size hint, so the larger of the two is
    // expected: if the hint were 1200, the 1000 row would end at 1200. The width is polled because
    // the window system may apply a resize later.
    QTRY_COMPARE_WITH_TIMEOUT(window->width(), std::max(windowWidth, window->minimumSizeHint().width()), kEventWaitMs);
    Ui::MainWindow2 *ui = window->form();
    // Layouts settle through the event loop, so each width is polled too. The message names the
    // button's text with its actual and needed width.
    for (QPushButton *button : {ui->photo_btn, ui->cPhotos_btn, ui->record_btn}) {
        // The text, the icon and the button's margins all fit.
        QTRY_VERIFY2_WITH_TIMEOUT(button->width() >= button->sizeHint().width(),
                                  qPrintable(QStringLiteral("%1: %2 < %3")
                                                 .arg(button->text())
                                                 .arg(button->width())
                                                 .arg(button->sizeHint().width())),
                                  kEventWaitMs);
    }
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(MainWindowTabsTest)
#include "test_gui_main_window_tabs.moc"
