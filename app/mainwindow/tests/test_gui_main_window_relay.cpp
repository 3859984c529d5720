// MainWindow2's measurement relay under Xvfb with a fresh home: each request
// of the measurement and annotation pages, the camera panel, the capture
// page and the tab views reaches the current tab or every tab, and the tabs'
// state flows back to the page and to the window's drawing-settings copy.
#include "mainwindow/MainWindow2.h"

#include "calibration/CalibrationWidget.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/UnitConverter.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camsettings/CamSettings.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/LabelWidget.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/MeasureWidget.h"
#include "processing/CapturePage.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/EventWait.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/CalibrationRecords.h"

#include <memory>

namespace {

// A 200 x 100 rectangle put into the view's scene (it gets its result row).
GraphicsItemBase *drawRect(VideoWidget *view)
{
    // Kind 17 is the same number that the draw mode tests below send as a tool.
    GraphicsItemBase *shape = createGraphicsItem(17, view->scene());
    shape->addPoint(QPointF(100, 100), 0.0);
    shape->setPointPos(shape->pointCount(), QPointF(300, 200));
    // The second corner is added only if setting its position has not already completed the shape,
    // so it does not go in twice.
    if (!shape->isComplete())
        shape->addPoint(QPointF(300, 200), 0.0);
    shape->updateGeometry();
    // Geometry and the finished flag are set first, so the scene receives a complete shape and not
    // one still being drawn.
    shape->setDrawingFinished(true);
    view->scene()->addShape(shape, false);
    return shape;
}

// Clicks the button with the text in the box that says (or is titled)
// boxSays; its text is kept.
void answerBox(const QString &boxSays, const QString &buttonText, QString *boxText)
{
    // The button text is copied into the handler, but boxText is a plain pointer: the caller's
    // string must live until the box has been answered. If another kind of window comes, it is
    // closed and the string stays as it was, which the callers notice as an empty text.
    answerModal(boxSays, [buttonText, boxText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        *boxText = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == buttonText) {
                // Returns straight after the click, since the box is done and must not be rejected
                // as well.
                button->click();
                return;
            }
        // No button has this text: the box is still dismissed, so the test goes on to its checks
        // instead of hanging in the modal loop.
        box->reject();
    });
}

} // namespace

class MainWindowRelayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this before each test function and also before each data row, so rows do not
    // inherit one another's image tabs.
    void init();
    void drawModeRequests_data();
    void drawModeRequests();
    void calibrationRequests_data();
    void calibrationRequests();
    void unitAndShowLastOnlyReachTheTabs();
    void scaleBarAndDrawingSettings();
    void scaleBarResetTakesTheStoredStyle();
    void finishedCalibrationLine();
    void exportAndImportThroughThePage();
    void exportsGetTheirFilterSuffix_data();
    void exportsGetTheirFilterSuffix();
    void drawingSettingsMirror();

private:
    // Gives null when the window refuses the tab; the tests check the tabs they depend on.
    VideoWidget *addImageTab(const QString &title);
    // Built anew on each call, in tab order, so it includes tabs added since the last call.
    QList<VideoWidget *> views() const;

    // One window serves all tests, so its draw mode, calibration and settings carry over, and a
    // test must set the state it starts from. Members are destroyed in reverse order, which would
    // remove m_dir before the window; cleanupTestCase therefore resets the window earlier.
    std::unique_ptr<MainWindow2> m_window;
    QTemporaryDir m_dir;
};

void MainWindowRelayTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // A fixed figure, 4096 x 1048576 = 4294967296, keeps whatever the window derives from it the
    // same on each machine. The cast to qint64 comes before the shift because the result does not
    // fit in 32 bits.
    MainWindow2::setMemoryProbe([] { return qint64(4096) << 20; });
    SettingIni *settings = SettingIni::instance();
    // The stored list is cut down to the single calibration A before the window is built, so the
    // window does not start with leftovers.
    settings->clearCalibrations();
    settings->addCalibration(millimetreCalibration(QStringLiteral("A"), 1.0, 500.0));
    m_window = std::make_unique<MainWindow2>();
    m_window->show();
    // Later tests ask whether buttons are visible, which needs a window that is really shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowRelayTest::cleanupTestCase() { m_window.reset(); }

void MainWindowRelayTest::init()
{
    // Tabs of earlier tests go; the camera tab stays.
    QTabWidget *tabs = m_window->videoTabWidget();
    while (tabs->count() > 1) {
        // The page is fetched before removeTab, because afterwards the index no longer leads to
        // it. removeTab does not delete the widget, so that is done by hand.
        QWidget *page = tabs->widget(tabs->count() - 1);
        tabs->removeTab(tabs->count() - 1);
        delete page;
    }
    // An empty function drops the handler of exportAndImportThroughThePage, which refers to local
    // variables of that test. It also brings back the real file dialog, which
    // exportsGetTheirFilterSuffix needs.
    m_window->setMeasureFileDialog({});
}

// Several tests rely on the newest tab being the current one: with a.png and then b.png added, b
// takes what goes to the current tab.
VideoWidget *MainWindowRelayTest::addImageTab(const QString &title)
{
    auto *view = new VideoWidget(m_window->videoTabWidget(), false);
    // A refused view is not in any tab, so it is deleted here instead of staying behind as a child
    // of the tab widget.
    if (!m_window->addViewTab(view, title, MainWindow2::ImageTabKind)) {
        delete view;
        return nullptr;
    }
    // The width of 800 enters the expected line length in finishedCalibrationLine; change both
    // together.
    QPixmap picture(800, 600);
    picture.fill(Qt::darkGray);
    view->setImage(picture, true);
    view->loadImageMetadata();
    return view;
}

QList<VideoWidget *> MainWindowRelayTest::views() const
{
    QList<VideoWidget *> list;
    QTabWidget *tabs = m_window->videoTabWidget();
    // The cast skips pages that are not views, so the list can be shorter than the tab count.
    for (int i = 0; i < tabs->count(); ++i)
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(i)))
            list << view;
    return list;
}

// Each row's buttons, focus mode and nosepiece flag start opposite to what
// the request must leave, so every expectation can fail.
void MainWindowRelayTest::drawModeRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("mode");
    // Buttons: 1 checked, 0 unchecked, -1 left as they were.
    QTest::addColumn<int>("hand");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("crop");
    QTest::addColumn<bool>("manualFocus");
    // How many times the window tells each page to drop its tool. A page that has just asked for
    // its own tool is not told, so its count is 0.
    QTest::addColumn<int>("measureClears");
    QTest::addColumn<int>("labelClears");
    QTest::addColumn<int>("nosepiece"); // -1: not concerned

    // The page that asks keeps its tool (0 clears) and the other page is cleared once. Flag 0 says
    // that the request did not come from the camera panel.
    QTest::newRow("measurement page tool") << "measure" << 17 << 0 << 0 << 0 << true << 0 << 1 << 0;
    // Differs from the row above only in the sender, and so in the flag, which decides where a
    // finished calibration line goes.
    QTest::newRow("camera panel tool") << "panel" << 17 << 0 << 0 << 0 << true << 0 << 1 << 1;
    // The annotation page releases the hand and track buttons but leaves the crop button alone,
    // hence -1.
    QTest::newRow("annotation page tool") << "label" << 21 << 0 << 0 << -1 << true << 1 << 0 << -1;
    // The one row that must leave manual focus; the test therefore switches to manual first.
    QTest::newRow("tab asks click focus") << "view focus" << 1 << -1 << -1 << -1 << false << 1 << 1 << -1;
    QTest::newRow("tab asks a tool") << "view tool" << 17 << -1 << -1 << -1 << true << 1 << 1 << -1;
    QTest::newRow("camera tab asks track") << "camera tab" << 2 << -1 << -1 << -1 << true << 1 << 1 << -1;
    QTest::newRow("hand button") << "hand" << 3 << 1 << 0 << 0 << true << 1 << 1 << -1;
    QTest::newRow("track button") << "track" << 2 << 0 << 1 << 0 << true << 1 << 1 << -1;
    // Crop and cell length clear the annotation page twice and the measurement page once. The
    // counts are exact, so a changed route through the window shows up here.
    QTest::newRow("crop checked") << "crop" << 47 << 0 << 0 << 1 << true << 1 << 2 << 0;
    // Giving up a tool ends in mode 3 with the hand button checked, as it also does in the rows
    // for cell length off, the finished cell line and the dropped tool.
    QTest::newRow("crop unchecked") << "crop" << 3 << 1 << 0 << 0 << true << 1 << 1 << -1;
    QTest::newRow("cell length on") << "cell on" << 52 << 0 << 0 << 0 << true << 1 << 2 << 0;
    QTest::newRow("cell length off") << "cell off" << 3 << 1 << 0 << 0 << true << 1 << 1 << -1;
    QTest::newRow("cell line finished") << "line length" << 3 << 1 << 0 << 0 << true << 1 << 1 << -1;
    QTest::newRow("tab drops its tool") << "view clear" << 3 << 1 << 0 << 0 << true << 1 << 1 << -1;
}

void MainWindowRelayTest::drawModeRequests()
{
    QFETCH(QString, request);
    QFETCH(int, mode);
    QFETCH(int, hand);
    QFETCH(int, track);
    QFETCH(int, crop);
    QFETCH(bool, manualFocus);
    QFETCH(int, measureClears);
    QFETCH(int, labelClears);
    QFETCH(int, nosepiece);

    Ui::MainWindow2 *ui = m_window->form();
    VideoWidget *image = addImageTab(QStringLiteral("a.png"));
    addImageTab(QStringLiteral("b.png"));
    QVERIFY(image);

    // Start: another mode, buttons and focus opposite to the expectation.
    m_window->slotSetLabelDrawMode(static_cast<DrawType>(5));
    // Sets the flag to the opposite of what is expected: a row that wants 0 first sends a tool
    // from the camera panel, a row that wants 1 first sends one from the measurement page. Rows
    // with -1 leave it alone.
    if (nosepiece == 0)
        emit ui->devicePage_widget->signalSetDrawMode(static_cast<DrawType>(5));
    else if (nosepiece == 1)
        emit ui->mesurePage_widget->signalSetDrawMode(static_cast<DrawType>(5));
    // Untouched buttons start checked and must stay so.
    ui->hand_btn->setChecked(hand != 1);
    // For example crop = 1 starts unchecked and crop = 0 starts checked, so the click in the two
    // crop rows toggles towards the expected state. setChecked does not send clicked(), unlike the
    // click() used for the request.
    ui->track_btn->setChecked(track != 1);
    ui->cropImage_btn->setChecked(crop != 1);
    CamSettings *device = ui->devicePage_widget;
    if (manualFocus)
        device->restoreFocusMode();
    else
        device->switchToManualFocus();
    // Confirms that the focus mode really starts on the wrong side, or the check at the end would
    // prove nothing.
    QCOMPARE(device->focusManualButton()->isChecked(), !manualFocus);
    // The spies are created after the preparation, so the clears caused by the starting requests
    // are not counted.
    QSignalSpy measureSpy(m_window.get(), &MainWindow2::signalClearMeasureDrawType);
    QSignalSpy labelSpy(m_window.get(), &MainWindow2::signalClearLabelDrawType);

    // The pages' signals are emitted directly, as if the user had picked the tool there; the
    // window's own buttons are clicked. Two of the "view" rows share one signal, while "view
    // clear" has its own and is left to a later branch. A misspelt request ends in QFAIL.
    const auto tool = static_cast<DrawType>(mode);
    if (request == QLatin1String("measure"))
        emit ui->mesurePage_widget->signalSetDrawMode(tool);
    else if (request == QLatin1String("panel"))
        emit device->signalSetDrawMode(tool);
    else if (request == QLatin1String("label"))
        emit m_window->labelPage()->signalSetDrawMode(tool);
    else if (request.startsWith(QLatin1String("view ")) && request != QLatin1String("view clear"))
        emit image->signalSetDrawMode(tool);
    else if (request == QLatin1String("camera tab"))
        emit m_window->liveView()->signalSetDrawMode(tool);
    else if (request == QLatin1String("hand"))
        ui->hand_btn->click();
    else if (request == QLatin1String("track"))
        ui->track_btn->click();
    else if (request == QLatin1String("crop"))
        ui->cropImage_btn->click();
    else if (request.startsWith(QLatin1String("cell ")))
        emit m_window->capturePage()->signalGetCellLength(request == QLatin1String("cell on"));
    else if (request == QLatin1String("line length"))
        emit image->signalGetLineLength(12.5);
    else if (request == QLatin1String("view clear"))
        emit image->clearDrawType();
    else
        QFAIL("unknown request");

    QCOMPARE(int(m_window->currentDrawMode()), mode);
    const QList<VideoWidget *> all = views();
    // Camera, a.png and b.png. The requests of a view come from a.png, which is in the background,
    // and still have to reach all three.
    QCOMPARE(all.size(), 3);
    for (VideoWidget *view : all)
        QCOMPARE(view->scene()->drawType(), mode);
    // Both 1 and -1 expect a checked button: -1 rows started checked and must not have been
    // touched.
    QCOMPARE(ui->hand_btn->isChecked(), hand != 0);
    QCOMPARE(ui->track_btn->isChecked(), track != 0);
    QCOMPARE(ui->cropImage_btn->isChecked(), crop != 0);
    QVERIFY(!ui->AF_btn->isChecked());
    QCOMPARE(device->focusManualButton()->isChecked(), manualFocus);
    QCOMPARE(measureSpy.count(), measureClears);
    QCOMPARE(labelSpy.count(), labelClears);
    if (nosepiece >= 0)
        QCOMPARE(m_window->nosepieceCalibrationRequested(), nosepiece == 1);

    // A tab added afterwards draws in the same mode.
    VideoWidget *later = addImageTab(QStringLiteral("c.png"));
    QCOMPARE(later->scene()->drawType(), mode);
}

// Tabs: camera, a (X), b (Y, current), c (X). Z is announced.
void MainWindowRelayTest::calibrationRequests_data()
{
    // The key is the display text sent along with Z. Whether it names Z itself or another
    // calibration decides which tabs change.
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("firstAdded");
    QTest::addColumn<bool>("nosepiece");
    QTest::addColumn<QString>("expected"); // calibration names of a, b, c after
    QTest::addColumn<QString>("modified"); // which of a, b, c were marked

    // Key and calibration agree, so this is a plain choice: b, the current tab, takes Z and the
    // others keep X.
    QTest::newRow("chosen on the page") << "page" << "Z" << false << false << "X Z X" << "b";
    // The key names X while the data is Z, so X has been edited into Z. The tabs that held X
    // follow, a and c, and b keeps Y although it is current.
    QTest::newRow("edited on the page") << "page" << "X" << false << false << "Z Y Z" << "ac";
    // The key equals the page's first added key, so all three tabs take Z whatever they held.
    QTest::newRow("first added on the page") << "page" << "Z" << true << false << "Z Z Z" << "abc";
    // The same key and data as in the edit row, but sent by the camera panel: here the key does
    // not select tabs, and the current tab alone takes Z.
    QTest::newRow("camera panel, other key") << "panel" << "X" << false << false << "X Z X" << "b";
    // An image tab does not take an objective's calibration, so b keeps Y, yet it is marked as
    // modified.
    QTest::newRow("objective calibration, image tab") << "panel" << "Z" << false << true << "X Y X" << "b";
}

void MainWindowRelayTest::calibrationRequests()
{
    QFETCH(QString, sender);
    QFETCH(QString, key);
    QFETCH(bool, firstAdded);
    QFETCH(bool, nosepiece);
    QFETCH(QString, expected);
    QFETCH(QString, modified);

    QMap<QString, CalibrateData> records;
    // Three different lengths over the same 400 pixels, so a tab's "real" value tells which record
    // it holds even if the name were wrong.
    for (const auto &[name, lengthMm] : {std::pair{"X", 1.0}, {"Y", 2.0}, {"Z", 5.0}})
        records.insert(QLatin1String(name), millimetreCalibration(QLatin1String(name), lengthMm, 400.0));
    VideoWidget *a = addImageTab(QStringLiteral("a.png"));
    VideoWidget *b = addImageTab(QStringLiteral("b.png"));
    VideoWidget *c = addImageTab(QStringLiteral("c.png"));
    QVERIFY(a && b && c);
    // X sits on two background tabs and Y on the current one, which separates the rule "tabs with
    // this calibration" from the rule "current tab".
    a->setCalibration(records[QStringLiteral("X")], true);
    b->setCalibration(records[QStringLiteral("Y")], true);
    c->setCalibration(records[QStringLiteral("X")], true);
    m_window->videoTabWidget()->setCurrentWidget(b);
    // Cleared after the preparation, so a mark found later comes from the request.
    for (VideoWidget *v : {a, b, c})
        v->setModified(false);

    CalibrateData z = records[QStringLiteral("Z")];
    // z is a copy, so the flag does not get into the records used for comparison below.
    z.isNosepiece = nosepiece;
    const QString keyText = calibrateDisplayText(records[key]);
    MeasureWidget *page = m_window->form()->mesurePage_widget;
    // Stands in for the page's own bookkeeping of a first calibration; an empty text means that
    // there is none.
    page->setProperty("firstAddedCalibrateKey", firstAdded ? calibrateDisplayText(z) : QString());
    if (sender == QLatin1String("page"))
        emit page->signalCalibrateData(keyText, z);
    else
        emit m_window->form()->devicePage_widget->signalCalibrateData(keyText, z);
    // An invalid QVariant removes the dynamic property again, so the next row does not inherit it.
    page->setProperty("firstAddedCalibrateKey", QVariant());

    const QStringList names = expected.split(QLatin1Char(' '));
    const QList<VideoWidget *> tabs = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(tabs[i]->calibration().name, names[i]);
        QCOMPARE(tabs[i]->calibration().real, records[names[i]].real);
        // The index turns into a letter, 0 to "a" and 2 to "c", so with "ac" the check also
        // requires b to be unmarked.
        QCOMPARE(tabs[i]->isModified(), modified.contains(QLatin1Char('a' + i)));
    }
    // The window keeps the announced calibration for the tabs to come.
    QCOMPARE(m_window->currentCalibration().name, QStringLiteral("Z"));
    // This holds in the objective row too, where none of the three tabs took Z.
    QCOMPARE(m_window->currentCalibrationRatio(), z.real);
}

void MainWindowRelayTest::unitAndShowLastOnlyReachTheTabs()
{
    VideoWidget *a = addImageTab(QStringLiteral("a.png"));
    VideoWidget *b = addImageTab(QStringLiteral("b.png"));
    QVERIFY(a && b);
    b->setModified(false);
    const QString aUnit = a->unitText();

    // The page's unit box changes the current tab only; a new tab follows.
    m_window->form()->mesurePage_widget->ensureForm();
    auto *units = m_window->form()->mesurePage_widget->findChild<QComboBox *>(QStringLiteral("unit_comboBox"));
    QVERIFY(units);
    // Chosen to differ from the present unit: a combo box set to the index it already has sends no
    // change signal, and the test would wait on nothing.
    const QString wanted = aUnit == QLatin1String("nm") ? QStringLiteral("cm") : QStringLiteral("nm");
    // Searched by the stored unit rather than by the displayed text.
    const int index = units->findData(wanted, Qt::UserRole);
    QVERIFY(index >= 0);
    units->setCurrentIndex(index);
    QCOMPARE(b->unitText(), wanted);
    QVERIFY(b->isModified());
    QCOMPARE(a->unitText(), aUnit);
    // The window remembers the unit as an id, while the views report it as text.
    QCOMPARE(m_window->currentCalibrationUnit(), UnitConverter::instance()->unitId(wanted));
    VideoWidget *c = addImageTab(QStringLiteral("c.png"));
    QCOMPARE(c->unitText(), wanted);

    // One tab's "show last" box reaches every other tab, new ones too.
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetShowLastOnly, false);
    VideoWidget *d = addImageTab(QStringLiteral("d.png"));
    auto *box = a->findChild<QCheckBox *>(QStringLiteral("showLast_cBox"));
    QVERIFY(box);
    QVERIFY(!b->showLastOnly() && !d->showLastOnly());
    // a is a background tab by now, so the flag has to travel from any view, not just from the
    // current one.
    box->click();
    for (VideoWidget *view : {a, b, c, d})
        QVERIFY(view->showLastOnly());
    box->click(); // off again: the others take the flag
    for (VideoWidget *view : {a, b, c, d})
        QVERIFY(!view->showLastOnly());
}

void MainWindowRelayTest::scaleBarAndDrawingSettings()
{
    SettingIni *settings = SettingIni::instance();
    // Set before the tabs are created, so both begin with the bar hidden and the store holds a
    // known false.
    settings->setDrawProperty(DrawProperty::MeasureScaleShow, false);
    VideoWidget *a = addImageTab(QStringLiteral("a.png"));
    VideoWidget *b = addImageTab(QStringLiteral("b.png"));
    QVERIFY(a && b);
    MeasureWidget *page = m_window->form()->mesurePage_widget;

    // Scale bar shown on the current tab only; image tabs store nothing.
    page->ensureForm();
    auto *showScale = page->findChild<QCheckBox *>(QStringLiteral("showScale_checkBox"));
    QVERIFY(showScale);
    // The box may start in either state; unchecking it first makes the click end in checked and
    // sends clicked() as a user would.
    showScale->setChecked(false);
    showScale->click();
    // b was added last and is current, so it alone shows the bar, and the stored value below is
    // still false.
    QVERIFY(b->drawSettings().value(DrawProperty::MeasureScaleShow).toBool());
    QVERIFY(!a->drawSettings().value(DrawProperty::MeasureScaleShow).toBool());
    QVariant stored;
    QVERIFY(settings->getDrawProperty(DrawProperty::MeasureScaleShow, stored));
    QVERIFY(!stored.toBool());
    // "All interfaces": every tab, and stored.
    emit page->signalSetAllInterfacesMeasureScaleInfo();
    for (VideoWidget *view : views())
        QVERIFY(view->drawSettings().value(DrawProperty::MeasureScaleShow).toBool());
    // The value is read again from the store: the same setting that the click left at false has to
    // be true now.
    QVERIFY(settings->getDrawProperty(DrawProperty::MeasureScaleShow, stored));
    QVERIFY(stored.toBool());

    // A drawing change reaches the copy and every tab.
    const QColor colour(12, 34, 56);
    emit page->signalDrawChange({{DrawProperty::LineColor, colour}});
    // The window's copy is checked as well as the tabs, since the two are updated separately and
    // could drift apart.
    QCOMPARE(m_window->drawPropertiesCopy().value(int(DrawProperty::LineColor)).value<QColor>(), colour);
    for (VideoWidget *view : views())
        QCOMPARE(view->drawSettings().value(DrawProperty::LineColor).value<QColor>(), colour);

    // A scale-bar style change reaches the tabs calibrated alike.
    const CalibrateData x = millimetreCalibration(QStringLiteral("X"), 1.0, 400.0);
    a->setCalibration(x, true);
    b->setCalibration(millimetreCalibration(QStringLiteral("Y"), 2.0, 400.0), true);
    // The copy still has X's name and length and differs in line width alone, so it matches a,
    // calibrated with X, and not b, calibrated with Y.
    CalibrateData restyled = x;
    restyled.scaleLineWidth = 7;
    // The signal carries the change twice: as a property, which lands in the window's copy, and as
    // a whole calibration, which goes to the matching tabs.
    emit page->signalMeasureScaleChange({{DrawProperty::MeasureScaleLineWidth, 7}}, restyled);
    QCOMPARE(m_window->drawPropertiesCopy().value(int(DrawProperty::MeasureScaleLineWidth)).toInt(), 7);
    QCOMPARE(a->appliedCalibration().scaleLineWidth, 7);
    QVERIFY(b->appliedCalibration().scaleLineWidth != 7);

    // Grid lines and cross marker from the annotation page, every tab.
    LabelWidget *label = m_window->labelPage();
    // Kind 38 shows in gridVisible() and kind 37 in gridLinesEnabled(); each is switched on
    // separately, so neither can pass for the other.
    emit label->signalEnableGridlines(static_cast<DrawType>(38), 3, 4, true);
    for (VideoWidget *view : views())
        QVERIFY(view->scene()->gridVisible());
    emit label->signalEnableGridlines(static_cast<DrawType>(37), 0, 0, true);
    for (VideoWidget *view : views())
        QVERIFY(view->scene()->gridLinesEnabled());
    // Sent with "off" on purpose: if an unrelated kind were let through, one of the two marks
    // switched on above would disappear.
    emit label->signalEnableGridlines(static_cast<DrawType>(5), 0, 0, false); // other kinds: nothing
    for (VideoWidget *view : views())
        QVERIFY(view->scene()->gridVisible() && view->scene()->gridLinesEnabled());
}

// The page's reset button restyles the current tab's scale bar from the
// stored drawing settings; the other tab keeps its own.
void MainWindowRelayTest::scaleBarResetTakesTheStoredStyle()
{
    SettingIni *settings = SettingIni::instance();
    VideoWidget *a = addImageTab(QStringLiteral("a.png"));
    VideoWidget *b = addImageTab(QStringLiteral("b.png"));
    QVERIFY(a && b);
    // Both tabs get the same calibration. If the reset went by calibration, as the style change
    // does, both bars would change and the last check would fail.
    a->setCalibration(millimetreCalibration(QStringLiteral("A"), 1.0, 500.0), true);
    b->setCalibration(millimetreCalibration(QStringLiteral("A"), 1.0, 500.0), true);
    GraphicsMeasureScaleItem *barA = a->scene()->measureScaleItem();
    GraphicsMeasureScaleItem *barB = b->scene()->measureScaleItem();
    QVERIFY(barA && barB);
    const QColor before = barB->textColor();
    // Picks a colour the bars do not have yet: if they already were (201, 13, 77), the other one
    // is taken. Otherwise the test could pass without a reset.
    const QColor stored = before == QColor(201, 13, 77) ? QColor(14, 150, 60) : QColor(201, 13, 77);
    settings->setDrawProperty(DrawProperty::MeasureScaleColor, stored);
    // The reset goes to the current tab, so the test first makes sure which one that is.
    QCOMPARE(m_window->videoTabWidget()->currentWidget(), b);

    MeasureWidget *page = m_window->form()->mesurePage_widget;
    page->ensureForm();
    auto *reset = page->findChild<QPushButton *>(QStringLiteral("measureScaleReset_btn"));
    QVERIFY(reset);
    reset->click();
    QCOMPARE(barB->textColor(), stored);
    // Also shows that storing the colour does not by itself restyle an open tab.
    QCOMPARE(barA->textColor(), before);
}

void MainWindowRelayTest::finishedCalibrationLine()
{
    VideoWidget *view = addImageTab(QStringLiteral("a.png"));
    QVERIFY(view);
    Ui::MainWindow2 *ui = m_window->form();
    MeasureWidget *page = ui->mesurePage_widget;
    // Counts the lines handed over to the camera panel; it must reach 1 and stay there when the
    // page is the sender.
    QSignalSpy toPanel(page, &MeasureWidget::signaladdNosepieceCalibration);

    // Chosen on the camera panel: the line goes to the panel, not to the
    // page's dialog; the panel asks for the objective's calibration itself
    // and shows its nosepiece dialog again (both closed here).
    emit ui->devicePage_widget->signalSetDrawMode(static_cast<DrawType>(5));
    // Converts the line from scene units to picture pixels. If the scene were 400 wide, a line of
    // 120 would be 800 * 120 / 400 = 240 pixels of the 800 pixel picture.
    const double expected = 800 * 120.0 / view->sceneWidth();
    {
        // Lives in its own block, so this handler is gone before the page's dialog is answered
        // further down.
        ModalAnswers panelDialogs;
        const auto close = [](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); };
        // Matched by class instead of title, which tells apart the two dialogs that follow one
        // another here.
        panelDialogs.add(&CalibrationWidget::staticMetaObject, close);
        panelDialogs.add(&objectiveTurretSettingsDialog::staticMetaObject, close);
        emit view->caliOver(120.0);
        // Checked without waiting: both dialogs have to open and close while caliOver is being
        // delivered.
        QCOMPARE(panelDialogs.pending(), 0);
        QCOMPARE(panelDialogs.unexpected(), 0);
    }
    QCOMPARE(toPanel.count(), 1);
    // The first argument is the length in picture pixels, the second the draw type that was chosen
    // on the panel.
    QCOMPARE(toPanel.at(0).at(0).toDouble(), expected);
    QCOMPARE(toPanel.at(0).at(1).toInt(), 5);

    // Chosen on the page: the calibration dialog opens.
    emit page->signalSetDrawMode(static_cast<DrawType>(5));
    QString dialogClass;
    answerModal(translated("id_calibrate"), [&dialogClass](QWidget *modal) {
        dialogClass = QLatin1String(modal->metaObject()->className());
        modal->close();
    });
    emit view->caliOver(120.0);
    QTRY_VERIFY_WITH_TIMEOUT(!dialogClass.isEmpty(), kEventWaitMs);
    QCOMPARE(dialogClass, QStringLiteral("CalibrationWidget"));
    // Still 1, so the second line was not also sent to the panel.
    QCOMPARE(toPanel.count(), 1);
}

void MainWindowRelayTest::exportAndImportThroughThePage()
{
    Ui::MainWindow2 *ui = m_window->form();
    MeasureWidget *page = ui->mesurePage_widget;
    VideoWidget *target = addImageTab(QStringLiteral("a.png"));
    VideoWidget *source = addImageTab(QStringLiteral("b.png"));
    QVERIFY(target && source);
    SettingIni::instance()->setBaseProperty(BaseProperty::exportFilePath, m_dir.path());
    // One record for each request the page makes for a file name, so the tests can check what the
    // user would have been shown.
    struct Asked
    {
        bool save;
        QString caption, folder, filter;
    };
    QList<Asked> asked;
    QString answer;
    // Takes the place of the file dialog and returns whatever answer holds at that moment; an
    // empty string stands for a cancelled dialog. It refers to asked and answer by reference, so
    // it must not be called after this test; init() removes it.
    m_window->setMeasureFileDialog([&](bool save, const QString &caption, const QString &folder,
                                       const QString &filter) {
        asked.append({save, caption, folder, filter});
        return answer;
    });
    page->ensureForm();
    // Does not check for null, so the names passed in must exist on the page, which ensureForm()
    // has prepared.
    auto click = [page](const char *name) { page->findChild<QPushButton *>(QLatin1String(name))->click(); };

    // Nothing drawn: the notice, no dialog.
    QString notice;
    // Queued before the click, because the box opens during it.
    answerBox(translated("id_no_primitive"), translated("id_ok"), &notice);
    click("exportCSV_btn");
    QCOMPARE(notice, translated("id_no_primitive"));
    QVERIFY(asked.isEmpty());

    // Drawn into b.png, which was added last and is therefore the tab that gets exported.
    GraphicsItemBase *shape = drawRect(source);
    QTRY_VERIFY_WITH_TIMEOUT(ui->fusionGraphics_btn->isVisible(), kEventWaitMs); // the first shape announced
    QVERIFY(source->hasTableData());

    // Cancelled dialog: nothing written, folder kept.
    answer.clear();
    click("exportCSV_btn");
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].save, true);
    QCOMPARE(asked[0].caption, translated("id_save"));
    QCOMPARE(asked[0].folder, m_dir.path());
    QCOMPARE(asked[0].filter, translated("id_csv_file"));

    const QString sub = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(sub));
    // The path the dialog will return. Its folder part, "out", must then be stored as the new
    // export folder and be offered by the next dialog.
    answer = sub + QStringLiteral("/results.csv");
    click("exportCSV_btn");
    QVERIFY(QFile::exists(answer));
    QVariant folder;
    SettingIni::instance()->getBaseProperty(BaseProperty::exportFilePath, folder);
    QCOMPARE(folder.toString(), sub);

    answer = sub + QStringLiteral("/shapes.tmp");
    click("exportTemplate_btn");
    QCOMPARE(asked.last().filter, translated("id_template_file"));
    QCOMPARE(asked.last().folder, sub);
    QVERIFY(QFile::exists(answer));

    // Import into the other tab, then select mode; the folder stays.
    m_window->videoTabWidget()->setCurrentWidget(target);
    // Set back to the parent folder while answer still points to shapes.tmp in "out". The two
    // differ, so the last folder check would notice an import that stored its own folder.
    SettingIni::instance()->setBaseProperty(BaseProperty::exportFilePath, m_dir.path());
    // The button is released and a drawing tool chosen, so that the return to select mode after
    // the import can be seen.
    ui->hand_btn->setChecked(false);
    emit page->signalSetDrawMode(static_cast<DrawType>(17));
    QString question;
    answerBox(translated("id_notice_title"), translated("id_yes"), &question); // the tab's own question before loading
    click("importTemplate_btn");
    QVERIFY(!question.isEmpty());
    QCOMPARE(asked.last().save, false);
    QCOMPARE(asked.last().caption, translated("id_open"));
    QCOMPARE(asked.last().filter, translated("id_template_file"));
    // One shape of the same kind as the exported one: the template was loaded once and not
    // doubled.
    QCOMPARE(target->scene()->shapeList().size(), 1);
    QCOMPARE(target->scene()->shapeList().first()->typeId(), shape->typeId());
    QVERIFY(ui->hand_btn->isChecked());
    QCOMPARE(int(m_window->currentDrawMode()), int(DrawSelect));
    SettingIni::instance()->getBaseProperty(BaseProperty::exportFilePath, folder);
    QCOMPARE(folder.toString(), m_dir.path());

    // The page's delete-all empties the current tab; the button follows.
    question.clear();
    answerBox(translated("id_notice_title"), translated("id_yes"), &question);
    click("graphicsDelAll_btn");
    QTRY_VERIFY_WITH_TIMEOUT(target->scene()->shapeList().isEmpty(), kEventWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!ui->fusionGraphics_btn->isVisible(), kEventWaitMs);
    // The shape in b.png remains, so the deletion did not spread to the other tab.
    QCOMPARE(source->scene()->shapeList().size(), 1);
}

void MainWindowRelayTest::exportsGetTheirFilterSuffix_data()
{
    QTest::addColumn<QString>("button");
    // The name as entered in the dialog; the next column is the file expected on disk.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // "results" with the CSV filter must become results.csv, while in the next row table.csv must
    // not become table.csv.csv.
    QTest::newRow("csv, bare name") << "exportCSV_btn" << "results" << "results.csv";
    QTest::newRow("csv, own suffix") << "exportCSV_btn" << "table.csv" << "table.csv";
    QTest::newRow("template, bare name") << "exportTemplate_btn" << "shapes" << "shapes.tmp";
    QTest::newRow("template, own suffix") << "exportTemplate_btn" << "kept.tmp" << "kept.tmp";
}

void MainWindowRelayTest::exportsGetTheirFilterSuffix()
{
    // The real save dialog: a name typed without suffix gets the filter's,
    // so the import dialog ("*.tmp") lists the exported template.
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    VideoWidget *view = addImageTab(QStringLiteral("a.png"));
    QVERIFY(view);
    // Without a result the page shows its notice instead of the file dialog, so a shape comes
    // first.
    drawRect(view);
    QVERIFY(view->hasTableData());
    // A fresh folder for each row, so the listing at the end shows just what this export wrote.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    SettingIni::instance()->setBaseProperty(BaseProperty::exportFilePath, folder.path());
    bool asked = false;
    // Matched by class, so the title does not matter. The handler uses local variables by
    // reference, which works because the dialog is answered while click() is still running, as the
    // check after it requires.
    answerModal(&QFileDialog::staticMetaObject, [&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        asked = true;
        // chooseFile returns a handler, which is called on the dialog at once.
        ModalAnswers::chooseFile(folder.filePath(typed))(dialog);
    });
    m_window->form()->mesurePage_widget->ensureForm();
    m_window->form()->mesurePage_widget->findChild<QPushButton *>(button)->click();
    QVERIFY(asked);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(written)), kEventWaitMs);
    // The full listing is compared, so a second file under the bare name would fail the test too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{written});
}

void MainWindowRelayTest::drawingSettingsMirror()
{
    SettingIni *settings = SettingIni::instance();
    // Falls back to 1 when the copy has no save type yet, so there is a value to switch away from.
    const int saveType = m_window->drawPropertiesCopy().value(int(DrawProperty::SaveType), 1).toInt();
    m_window->setScanCode(QStringLiteral("LOT-7"));
    // An ordinary setting must reach the window's copy and leave the scan code alone.
    settings->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("relay_"));
    QCOMPARE(m_window->drawPropertiesCopy().value(int(DrawProperty::PrefixData)).toString(),
             QStringLiteral("relay_"));
    QCOMPARE(m_window->scanCode(), QStringLiteral("LOT-7"));
    // Switches to a value that differs for certain: 2 becomes 1, anything else becomes 2. This
    // change, unlike that of the prefix, must also empty the scan code.
    settings->setDrawProperty(DrawProperty::SaveType, saveType == 2 ? 1 : 2);
    QCOMPARE(m_window->drawPropertiesCopy().value(int(DrawProperty::SaveType)).toInt(), saveType == 2 ? 1 : 2);
    QVERIFY(m_window->scanCode().isEmpty());
}

// Supplies main() with a QApplication, and the .moc include that follows holds the meta-object
// code of the test class, which is declared in this source file.
QTEST_MAIN(MainWindowRelayTest)
#include "test_gui_main_window_relay.moc"
