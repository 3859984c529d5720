// The main window's watermark: the "watermask" settings become the four
// overlay entries the camera tab's renderer holds (texts, colours, corners,
// one font size, the date-time format), the one-second timer brings changed
// entries to the view by itself, the capture resolution names entry 1, the
// current calibration names entry 2, and a picture taken with the watermark
// burnt in shows the text in its corner.
#include "mainwindow/MainWindow2.h"

#include "dialogs/BasicSettings.h"
#include "foundation/SettingIni.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"
#include "view/VideoWidget.h"

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowTestSupport.h"
#include "testsupport/EventWait.h"

namespace {

// Upper limit for the camera to open, for frames to be drawn and for a picture to reach the disk.
// The waits poll, so the full thirty seconds pass only when one of them fails.
constexpr int kOpenTimeoutMs = 30000;

// The camera offers a single mode, so the capture size is known beforehand. burntIntoThePicture
// relies on it: it checks for a 1280x720 picture and cuts that into quadrants of 640x360. Another
// size here means new rectangles there.
const char *const kOneCamera = R"({"cameras": [
  {"name": "one", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

using Settings = QMap<WatermarkProperty, QVariant>;

// The entry of a kind the camera tab's renderer holds; kind -1 when none.
RenderTextInfo rendererEntry(MainWindow2 *window, int kind)
{
    // Read from the renderer anew on each call, so a caller sees the state at that moment and has
    // to ask again after a change.
    Renderer *renderer = window->liveView()->openGLVideoWidget()->renderer();
    RenderTextInfo info;
    // textAt ends the loop by returning false after the last entry. The match is on the entry's id
    // and not on the index, so the tests do not depend on the order in which the renderer keeps
    // its entries.
    for (int i = 0; renderer->textAt(i, info); ++i) {
        if (info.id == kind)
            return info;
    }
    // The loop has left another entry's values in info. They are cleared so that a missing entry
    // cannot pass with a neighbour's text or enabled flag; the id -1 equals no kind from 0 to 3,
    // so a comparison of the id fails.
    info = RenderTextInfo();
    info.id = -1;
    return info;
}

// Writes just the given keys; the others keep their values, so a test can flip one switch and rely
// on the text and colour stored before. The window is not told here: each caller that has one open
// follows up with a signal or a direct call.
void storeWatermark(const Settings &settings)
{
    SettingIni *store = SettingIni::instance();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store->setWatermarkProperty(it.key(), it.value());
}

// Pixels of about the colour inside the rectangle.
int colourCount(const QImage &image, const QRect &area, const QColor &colour)
{
    // QRect's bottom and right are the last row and column inside the rectangle, hence the <= in
    // both loops: QRect(640, 360, 640, 360) covers x 640 to 1279 and y 360 to 719. The rectangle
    // has to lie inside the image.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 49, which lets in the blended pixels at the edge of
            // a letter. For pure green (40, 210, 45) counts, while (60, 255, 0) does not because
            // of its red.
            if (qAbs(c.red() - colour.red()) < 50 && qAbs(c.green() - colour.green()) < 50
                && qAbs(c.blue() - colour.blue()) < 50)
                ++count;
        }
    }
    return count;
}

} // namespace

// Qt Test runs the slots in the order declared, with init before each function and each data row.
// The settings store is shared by them all, and burntIntoThePicture stands last because it
// replaces the empty camera list and changes the saving settings without putting them back.
class MainWindowWatermarkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void entriesFromTheStore_data();
    void entriesFromTheStore();
    void timerAndResolution();
    void magnificationFromTheCalibration();
    void burntIntoThePicture();

private:
    // Holds the camera descriptions and the pictures taken; the folder is deleted together with
    // the test object.
    QTemporaryDir m_dir;
};

void MainWindowWatermarkTest::initTestCase()
{
    // The later file paths are built on this folder, so it is checked first; a failure in
    // initTestCase keeps the tests from running.
    QVERIFY(m_dir.isValid());
    installTestLog();
    // writableLocation gives a path without creating it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // With no camera listed, the tests before burntIntoThePicture run without video and hand the
    // window a resolution or a calibration themselves.
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("no-cameras.json")), R"({"cameras": []})"));
}

// Each test starts from the values a fresh store writes.
void MainWindowWatermarkTest::init()
{
    const QColor red(255, 0, 0);
    // The store outlives a test, so each key that some row changes is written back here, before
    // the test builds its window. Each kind gets a corner of its own, 0 to 3. The red is also what
    // entriesFromTheStore expects wherever a row sets no colour.
    storeWatermark({{WatermarkProperty::EnableDate, false},
                    {WatermarkProperty::EnableTime, false},
                    {WatermarkProperty::TextColor, red},
                    {WatermarkProperty::FontSize, 32},
                    {WatermarkProperty::Position, 0},
                    {WatermarkProperty::FuseToPic, false},
                    {WatermarkProperty::EnableResolution, false},
                    {WatermarkProperty::ResolutionColor, red},
                    {WatermarkProperty::ResolutionPosition, 1},
                    {WatermarkProperty::EnableMagnification, false},
                    {WatermarkProperty::MagnificationColor, red},
                    {WatermarkProperty::MagnificationPosition, 2},
                    {WatermarkProperty::EnableCustomText, false},
                    {WatermarkProperty::CustomText, QString()},
                    {WatermarkProperty::CustomTextColor, red},
                    {WatermarkProperty::CustomTextPosition, 3}});
}

void MainWindowWatermarkTest::entriesFromTheStore_data()
{
    QTest::addColumn<Settings>("settings");
    QTest::addColumn<QString>("dateTimePattern"); // entry 0's text; empty: none
    QTest::addColumn<QList<bool>>("enabled");      // by kind
    // Indexed by kind like the flags. {3, 1, 2, 3} is entry 0 moved to corner 3, which it then
    // shares with entry 3: two entries may have the same corner.
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("customText");

    // Differs from the red written by init, so a colour that did not get through shows up.
    const QColor blue(0, 0, 255);
    QTest::newRow("defaults: four corners, nothing drawn")
        << Settings{} << QString() << QList<bool>{false, false, false, false} << QList<int>{0, 1, 2, 3} << 32
        << QString();
    // The date and the time each bring their own trailing space, which the pattern asks for. The
    // anchors at both ends make a missing or additional part fail.
    QTest::newRow("date only") << Settings{{WatermarkProperty::EnableDate, true}} << R"(^\d{4}/\d{2}/\d{2} $)"
                               << QList<bool>{true, false, false, false} << QList<int>{0, 1, 2, 3} << 32 << QString();
    QTest::newRow("time only") << Settings{{WatermarkProperty::EnableTime, true}} << R"(^\d{2}:\d{2}:\d{2} $)"
                               << QList<bool>{true, false, false, false} << QList<int>{0, 1, 2, 3} << 32 << QString();
    // The size is stored once but compared for every entry, so 48 has to reach the three that are
    // switched off as well.
    QTest::newRow("date and time, moved, larger")
        << Settings{{WatermarkProperty::EnableDate, true},
                    {WatermarkProperty::EnableTime, true},
                    {WatermarkProperty::Position, 3},
                    {WatermarkProperty::FontSize, 48},
                    {WatermarkProperty::TextColor, blue}}
        << R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} $)" << QList<bool>{true, false, false, false}
        << QList<int>{3, 1, 2, 3} << 48 << QString();
    // Entry 3 is expected to be enabled although its text is empty: the flag follows the switch
    // and not the text.
    QTest::newRow("resolution, magnification and an empty own text")
        << Settings{{WatermarkProperty::EnableResolution, true},
                    {WatermarkProperty::ResolutionPosition, 0},
                    {WatermarkProperty::EnableMagnification, true},
                    {WatermarkProperty::MagnificationPosition, 1},
                    {WatermarkProperty::EnableCustomText, true},
                    {WatermarkProperty::CustomTextPosition, 2}}
        << QString() << QList<bool>{false, true, true, true} << QList<int>{0, 0, 1, 2} << 32 << QString();
    // Changes the colour of entry 3 alone; the other entries must stay red.
    QTest::newRow("own text") << Settings{{WatermarkProperty::EnableCustomText, true},
                                          {WatermarkProperty::CustomText, QStringLiteral("Sample 7 / lot A")},
                                          {WatermarkProperty::CustomTextColor, blue}}
                              << QString() << QList<bool>{false, false, false, true} << QList<int>{0, 1, 2, 3} << 32
                              << QStringLiteral("Sample 7 / lot A");
}

void MainWindowWatermarkTest::entriesFromTheStore()
{
    // The alias is needed here: QFETCH is a macro, and the comma in QMap<WatermarkProperty,
    // QVariant> would split its arguments.
    QFETCH(Settings, settings);
    QFETCH(QString, dateTimePattern);
    QFETCH(QList<bool>, enabled);
    QFETCH(QList<int>, positions);
    QFETCH(int, fontSize);
    QFETCH(QString, customText);

    // The window is built before the row's settings are stored, so it starts from init's values
    // and has to pick up the change through the dialog's signal.
    auto window = makeShownWindow();
    storeWatermark(settings);
    // The preferences dialog reports a changed watermark page.
    Q_EMIT window->basicSettingsDialog()->watermarkSettingsChanged();

    const QColor red(255, 0, 0);
    const QMap<int, WatermarkProperty> colourKeys = {{0, WatermarkProperty::TextColor},
                                                     {1, WatermarkProperty::ResolutionColor},
                                                     {2, WatermarkProperty::MagnificationColor},
                                                     {3, WatermarkProperty::CustomTextColor}};
    // The lists of a row have one element per kind, so a further entry kind needs a further
    // element in each of them.
    for (int kind = 0; kind < MainWindow2::WatermarkEntryCount; ++kind) {
        const RenderTextInfo entry = rendererEntry(window.get(), kind);
        QCOMPARE(entry.id, kind);
        QCOMPARE(entry.enabled, enabled[kind]);
        QCOMPARE(entry.position, positions[kind]);
        QCOMPARE(entry.fontSize, fontSize);
        // A key the row leaves out falls back to init's red. In the "own text" row that gives blue
        // for kind 3 and red for kinds 0 to 2.
        QCOMPARE(entry.color, settings.value(colourKeys[kind], red).value<QColor>());
    }
    const QString dateTime = rendererEntry(window.get(), 0).text;
    if (dateTimePattern.isEmpty()) {
        QCOMPARE(dateTime, QString());
    } else {
        // The pattern checks the format itself. The comparison below could not, since it formats
        // the present time with the window's own format and would accept a wrong one.
        QVERIFY2(QRegularExpression(dateTimePattern).match(dateTime).hasMatch(), qPrintable(dateTime));
        // The text is now's: the same as a fresh rendering, give or take the
        // second that may have turned.
        const QString format = window->watermarkDateTimeFormat();
        const QDateTime now = QDateTime::currentDateTime();
        // With an entry made at 10:59:59 and compared at 11:00:00 the first comparison fails and
        // the second holds. A delay of two seconds would fail both when the time is shown.
        QVERIFY2(dateTime == now.toString(format) || dateTime == now.addSecs(-1).toString(format), qPrintable(dateTime));
    }
    // Without a zoom camera or a calibrated magnification: the default objective.
    QCOMPARE(rendererEntry(window.get(), 2).text, QStringLiteral("4X"));
    // This text and the magnification are compared in each row, enabled or not, so an entry
    // carries its text even while it is switched off.
    QCOMPARE(rendererEntry(window.get(), 3).text, customText);
}

void MainWindowWatermarkTest::timerAndResolution()
{
    auto window = makeShownWindow();
    // Asks the window's own copy of the entry, where the checks further down ask the renderer's.
    QCOMPARE(window->watermarkInfo(3).enabled, false);
    // Entries changed without any emission reach the view by the timer.
    storeWatermark({{WatermarkProperty::EnableCustomText, true},
                    {WatermarkProperty::CustomText, QStringLiteral("by the clock")},
                    {WatermarkProperty::EnableResolution, true}});
    // Brings the stored settings into the window's entries without handing them to the view. The
    // next check sees the old text for certain, because no events are processed in between and the
    // timer cannot fire.
    window->initWatermarkInfos();
    QCOMPARE(rendererEntry(window.get(), 3).text, QString());
    // There is no camera to report a size, so the test emits the signal itself.
    Q_EMIT window->signalResolutionUpdated(CameraResolution(1280, 720));
    // Waiting runs the event loop, and that lets the timer fire. Entry 1 gets no wait of its own
    // below: its text and flag must have arrived by the time entry 3 has.
    QTRY_COMPARE_WITH_TIMEOUT(rendererEntry(window.get(), 3).text, QStringLiteral("by the clock"), kEventWaitMs);
    QVERIFY(rendererEntry(window.get(), 3).enabled);
    QCOMPARE(rendererEntry(window.get(), 1).text, QStringLiteral("1280x720"));
    QVERIFY(rendererEntry(window.get(), 1).enabled);
    // Switched off again: the renderer's entry is replaced, not kept.
    storeWatermark({{WatermarkProperty::EnableCustomText, false}});
    // Called directly, so the renderer has the new entry when the call returns and no timer is
    // needed.
    window->onWatermarkSettingsChanged();
    QVERIFY(!rendererEntry(window.get(), 3).enabled);
    QCOMPARE(window->form()->video_tabWidget->count(), 1);
}

void MainWindowWatermarkTest::magnificationFromTheCalibration()
{
    auto window = makeShownWindow();
    // Of these values the magnification text is the one compared below; the rest complete the
    // calibration.
    CalibrateData calibration;
    calibration.name = QStringLiteral("objective 10");
    calibration.magnification = QStringLiteral("10X");
    calibration.length = 100;
    calibration.real = 0.5;
    calibration.pixel = 200;
    // Has to be set before the picture tab opens, as the window takes the calibration over at that
    // moment.
    window->liveView()->setCalibration(calibration, true);
    QPixmap picture(64, 48);
    picture.fill(Qt::gray);
    window->showImageInNewTab(picture); // the window takes over the camera view's calibration
    QCOMPARE(window->currentCalibration().magnification, QStringLiteral("10X"));

    // Created after the tab was opened, so emissions from that step are not counted and the
    // refresh alone must account for the one signal.
    QSignalSpy sent(window.get(), &MainWindow2::updateWatermarkInfo);
    window->refreshWatermarkMagnification();
    QCOMPARE(sent.count(), 1);
    const RenderTextInfo info = sent.first().first().value<RenderTextInfo>();
    QCOMPARE(info.id, 2);
    QCOMPARE(info.text, QStringLiteral("10X"));
    // Checked without a wait: the signal reaches the renderer within the call.
    QCOMPARE(rendererEntry(window.get(), 2).text, QStringLiteral("10X"));

    // A calibration applied through the measurement relay renews it at once.
    calibration.magnification = QStringLiteral("20X");
    // No refresh is called for here; the slot has to pass the new text on by itself.
    window->onCalibrateData(QString(), calibration);
    QCOMPARE(rendererEntry(window.get(), 2).text, QStringLiteral("20X"));
}

void MainWindowWatermarkTest::burntIntoThePicture()
{
    // Must come before the window is made, so that the camera is there when the window opens.
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("one-camera.json")), kOneCamera));

    const QString pictures = m_dir.filePath(QStringLiteral("pictures"));
    SettingIni *s = SettingIni::instance();
    s->setDrawProperty(DrawProperty::QuickSavePath, pictures);
    s->setDrawProperty(DrawProperty::AutoSaveImage, true);
    s->setDrawProperty(DrawProperty::SaveType, 4);
    s->setDrawProperty(DrawProperty::PrefixData, QStringLiteral("w"));
    s->setDrawProperty(DrawProperty::PhotoFormat, 3); // png: colours kept
    // The listings below do not look into subfolders, so the pictures have to land in the folder
    // itself.
    s->setSnapProperty(SnapProperty::SubFolder, QString());
    s->setSnapProperty(SnapProperty::EnableTiming, false);
    // The simulated picture is coloured by position (magenta to the bottom
    // right, blue to the top right) but holds no pure green.
    const QColor green(0, 255, 0);
    // The own text is still off from init; snap switches it. The other overlays stay off too, so
    // the green can come from this text alone. The large font gives enough pixels for the count at
    // the end.
    storeWatermark({{WatermarkProperty::FuseToPic, true},
                    {WatermarkProperty::CustomText, QStringLiteral("WMWMWM")},
                    {WatermarkProperty::CustomTextColor, green},
                    {WatermarkProperty::CustomTextPosition, 3},
                    {WatermarkProperty::FontSize, 120}});

    auto window = makeShownWindow();
    Ui::MainWindow2 *ui = window->form();
    QSignalSpy rendered(window->liveView(), &VideoWidget::renderDone);
    QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kOpenTimeoutMs);
    // The first picture waits until the button is enabled and three frames have been drawn.
    QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= 3, kOpenTimeoutMs);

    // One picture with the own text switched off, one with it on.
    const auto snap = [&](bool textOn, QImage &image) {
        // Flips the switch and nothing else, so the two pictures differ in the overlay and share
        // the rest of the settings.
        storeWatermark({{WatermarkProperty::EnableCustomText, textOn}});
        window->onWatermarkSettingsChanged();
        // Counted after the settings were applied. A frame may already be under way with the old
        // entries, so two more are awaited: from 5 the wait goes on to 7.
        const int framesBefore = rendered.count();
        QTRY_VERIFY_WITH_TIMEOUT(rendered.count() >= framesBefore + 2, kOpenTimeoutMs); // drawn with the text
        // The new picture is found by comparing the folder before and after the click, so the test
        // need not know how files are named.
        const QStringList before = QDir(pictures).entryList(QDir::Files);
        ui->photo_btn->click();
        QTRY_COMPARE_WITH_TIMEOUT(QDir(pictures).entryList(QDir::Files).size(), before.size() + 1, kOpenTimeoutMs);
        // A file is listed as soon as it is created, which can be before it is complete, so the
        // button has to be enabled again before the picture is read.
        QTRY_VERIFY_WITH_TIMEOUT(ui->photo_btn->isEnabled(), kOpenTimeoutMs);
        QStringList added = QDir(pictures).entryList(QDir::Files);
        for (const QString &name : before)
            added.removeOne(name);
        QCOMPARE(added.size(), 1);
        // The check macros expand to a plain return, so the lambda returns nothing and hands the
        // picture back through its reference parameter.
        QVERIFY(image.load(QDir(pictures).filePath(added.first())));
        QCOMPARE(image.size(), QSize(1280, 720));
    };
    QImage plain, marked;
    snap(false, plain);
    snap(true, marked);

    // The quadrant where corner 3 places the text, and the one above it, where the text would turn
    // up if it were flipped vertically.
    const QRect bottomRight(640, 360, 640, 360);
    const QRect topRight(640, 0, 640, 360);
    const int text = colourCount(marked, bottomRight, green);
    // The floor gives the two ratios below a meaning: at 300 green pixels a tenth is 30, so up to
    // 29 stray ones are tolerated elsewhere.
    QVERIFY2(text >= 300, qPrintable(QString::number(text)));
    QVERIFY(colourCount(marked, topRight, green) < text / 10); // not upside down
    // The same quadrant without the text has to be nearly free of green, which ties the count to
    // the overlay and not to the camera's picture.
    QVERIFY(colourCount(plain, bottomRight, green) < text / 10);
}

QTEST_MAIN(MainWindowWatermarkTest)
#include "test_gui_main_window_watermark.moc"
