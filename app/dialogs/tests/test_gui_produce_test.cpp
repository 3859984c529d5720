// The production-test window: zoom steps and their limits, length presets
// and the zoom ranges between them, Set Zoom, the aging and automatic zoom
// tests, the device name; and its only route, the factory code typed into
// the advanced-settings lock of the camera settings panel, which shows it
// in the open camera's layout and sends its requests to that camera.
#include "dialogs/ProduceTestDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "camera/CameraFactory.h"
#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettings.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/TranslationManager.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/StubCamera.h"

namespace {

// The name has to match a QPushButton below w: findChild returns null on a miss, and the callers
// click the result at once.
QPushButton *button(QWidget &w, const char *name)
{
    return w.findChild<QPushButton *>(QLatin1String(name));
}

// A camera of a given product id that notes the window's requests.
class FactoryCamera : public StubCamera
{
public:
    // The product id goes into the record that onGetAllInfo() sends back, so each test row decides
    // what the camera reports about itself.
    explicit FactoryCamera(int pid) { m_camInfo.pid = pid; }
    void onGetAllInfo() override { emit sendAllInfo(m_camInfo); }
    void onCalibrateCurve() override { calls << QStringLiteral("calibrate"); }
    void onValidateCurve() override { calls << QStringLiteral("validate"); }
    void onSetDeviceName(const QString &name) override { calls << QStringLiteral("name ") + name; }
    // Shared by the instances because the factory lambda creates the camera and the test keeps no
    // pointer to it. The list therefore outlives a row and is cleared at the start of the next.
    static QStringList calls;
};
QStringList FactoryCamera::calls;

} // namespace

class ProduceTestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void zoomStepsStopAtTheEnds();
    void presetsAndRanges();
    void agingAndAutomaticZoom();
    void deviceName();
    void reachedOnlyThroughTheLock_data();
    void reachedOnlyThroughTheLock();

private:
    // Holds the automatic zoom flag file; QTemporaryDir removes the directory when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

void ProduceTestTest::initTestCase()
{
    registerCameraMetaTypes();
    // A failed check in initTestCase() keeps Qt Test from running the test functions at all.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Points the flag at the temporary directory, so agingAndAutomaticZoom() creates and removes
    // its file there.
    ProduceTestDialog::setAutoZoomFlagPath(m_dir.filePath(QStringLiteral("flag")));
}

// Tries each button one step before its limit and on it. From 2199 a click gives 2200 and one
// signal; from 2200 the value stays and no signal follows. The lower end does the same with -99
// and -100.
void ProduceTestTest::zoomStepsStopAtTheEnds()
{
    ProduceTestDialog window;
    auto *slider = window.findChild<QSlider *>(QStringLiteral("Ezoom_Scroll"));
    QSignalSpy zoom(&window, &ProduceTestDialog::signalZoomValue);
    struct Step
    {
        int from;
        const char *button;
        int to;
    };
    for (const Step &s : {Step{2199, "ZoomAdd_btn", 2200}, Step{2200, "ZoomAdd_btn", 2200},
                          Step{-99, "ZoomSub_btn", -100}, Step{-100, "ZoomSub_btn", -100}}) {
        slider->setValue(s.from);
        // Cleared after setValue(), so a signal caused by positioning the slider is not counted as
        // one from the button.
        zoom.clear();
        button(window, s.button)->click();
        QCOMPARE(slider->value(), s.to);
        QCOMPARE(zoom.count(), s.from == s.to ? 0 : 1);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("label_5"))->text(), QString::number(s.to));
    }
    // Monitor sizes: the value only, the slider stays.
    zoom.clear();
    button(window, "Zoom_1905_Btn")->click();
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(zoom.at(0).at(0).toInt(), 1905);
    // The -100 is left over from the last row of the loop above; the monitor size must not have
    // moved it.
    QCOMPARE(slider->value(), -100);
}

// The steps build on each other: the values recorded by the first loop feed the ranges further
// down, so changing one preset value changes the expected midpoints.
void ProduceTestTest::presetsAndRanges()
{
    ProduceTestDialog window;
    auto *slider = window.findChild<QSlider *>(QStringLiteral("Ezoom_Scroll"));
    QSignalSpy presets(&window, &ProduceTestDialog::signalSetOptcRioValue);
    QSignalSpy zoom(&window, &ProduceTestDialog::signalZoomValue);
    QSignalSpy ranges(&window, &ProduceTestDialog::signalZoomRange);
    // Each row sets the slider, clicks a preset and expects the slider value as the second line of
    // the button text. The first line is the preset's own length.
    const std::tuple<const char *, int, const char *> clicks[] = {
        {"Lenth1780_btn01", 100, "18.94mm\n100"}, {"Lenth1390_btn02", 151, "15.30mm\n151"},
        {"Lenth310_btn09", -20, "3.40mm\n-20"},   {"Lenth267_btn10", -5, "2.92mm\n-5"}};
    for (const auto &[name, value, text] : clicks) {
        slider->setValue(value);
        button(window, name)->click();
        QCOMPARE(button(window, name)->text(), QLatin1String(text));
        QVERIFY(button(window, name)->styleSheet().contains(QLatin1String("#5a96fa")));
    }
    QCOMPARE(presets.count(), 4);
    // The signal carries a zero-based index, while the button names count from 01: the click on
    // btn02 reports 1 and the one on btn10 reports 9.
    QCOMPARE(presets.at(1), (QList<QVariant>{1, 151}));
    QCOMPARE(presets.at(3), (QList<QVariant>{9, -5}));
    // Clicked again (unchecking it): the new value is recorded, still marked.
    slider->setValue(120);
    // The first click in the loop left this button checked, so this one unchecks it. The value
    // must still go from 100 to 120.
    button(window, "Lenth1780_btn01")->click();
    QVERIFY(!button(window, "Lenth1780_btn01")->isChecked());
    QCOMPARE(window.presetValue(0), 120.0);

    // Zoom1 lies between presets 0 and 1, Zoom9 between 8 and 9 (truncated).
    const std::tuple<const char *, int, int> between[] = {{"Zoom1_Btn", 1, 135}, {"Zoom9_Btn", 9, -12}};
    // Zoom1 uses the preset just recorded again: (120 + 151) / 2 = 135.5 gives 135, where the
    // earlier 100 would have given 125. Zoom9 takes (-20 - 5) / 2 = -12.5 to -12, towards zero;
    // rounding down would give -13.
    for (const auto &[name, range, value] : between) {
        zoom.clear();
        ranges.clear();
        button(window, name)->click();
        QCOMPARE(slider->value(), value);
        // The button also moves the slider, yet the zoom value may go out just once.
        QCOMPARE(zoom.count(), 1);
        QCOMPARE(ranges.count(), 1);
        QCOMPARE(ranges.at(0).at(0).toInt(), range);
    }

    // Set Zoom takes the marks away, nothing else.
    QSignalSpy setZoom(&window, &ProduceTestDialog::signalSetZoom);
    button(window, "SetZoom_btn")->click();
    QCOMPARE(setZoom.count(), 1);
    QCOMPARE(button(window, "Lenth1390_btn02")->styleSheet(), QStringLiteral("background-color: white"));
    QCOMPARE(button(window, "Lenth1390_btn02")->text(), QStringLiteral("15.30mm\n151"));
    // The mark is the style sheet alone; the checked state and the recorded text are separate and
    // survive Set Zoom.
    QVERIFY(button(window, "Lenth1390_btn02")->isChecked());
}

void ProduceTestTest::agingAndAutomaticZoom()
{
    ProduceTestDialog window;
    // Both signals append to one list, because two separate spies would not show which came first.
    QStringList order;
    connect(&window, &ProduceTestDialog::signalChangeDutyRatio, this,
            [&](int index) { order << QStringLiteral("duty %1").arg(index); });
    connect(&window, &ProduceTestDialog::signalAgingTest, this,
            [&](bool on) { order << QStringLiteral("aging %1").arg(on); });
    window.findChild<QComboBox *>(QStringLiteral("DutyRatio_Combox"))->setCurrentIndex(10);
    button(window, "Test_Btn")->click();
    // The first "duty 10" comes from choosing the entry, the second from the Test button, which
    // sends the ratio again before it starts aging.
    QCOMPARE(order, (QStringList{"duty 10", "duty 10", "aging 1"}));

    QSignalSpy autoZoom(&window, &ProduceTestDialog::signalAutoZoom);
    const QString flag = ProduceTestDialog::autoZoomFlagPath();
    // The button toggles: one click creates the flag file, the next removes it. The two clicks
    // together send a single signal, carrying true, so switching off is not announced.
    button(window, "AutoSet_Btn")->click();
    QVERIFY(QFile::exists(flag));
    button(window, "AutoSet_Btn")->click();
    QVERIFY(!QFile::exists(flag));
    QCOMPARE(autoZoom.count(), 1);
    QCOMPARE(autoZoom.at(0).at(0).toBool(), true);

    QSignalSpy backlash(&window, &ProduceTestDialog::signalBacklash);
    button(window, "Backlash_btn")->click();
    QCOMPARE(backlash.count(), 1);
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("ZoomCompLeft_ledt"))->text(), QStringLiteral("0"));
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("ZoomCompRight_ledt"))->text(), QStringLiteral("0"));
}

void ProduceTestTest::deviceName()
{
    ProduceTestDialog window;
    window.setDeviceNameLayout();
    window.show();
    QSignalSpy named(&window, &ProduceTestDialog::signalNewDeviceName);
    QSignalSpy finished(&window, &QDialog::finished);
    auto *field = window.findChild<QLineEdit *>(QStringLiteral("deviceName_lineEdit"));
    // With the field still empty, the click sends no name and the window stays open.
    button(window, "changeDeviceName_btn")->click();
    QCOMPARE(named.count(), 0);
    QVERIFY(window.isVisible());
    field->setFocus();
    // Typed as key events because QLineEdit does not apply a validator to setText(). The space,
    // quotes and slash are dropped one by one while the letters and the digit stay.
    QTest::keyClicks(field, QStringLiteral("Bench \"Cam\"/7"));
    QCOMPARE(field->text(), QStringLiteral("BenchCam7"));
    QTest::keyClicks(field, QString(60, QLatin1Char('x')));
    // 9 characters are there already and 60 more are typed; of these 69 the field keeps 62.
    QCOMPARE(field->text().size(), 62);
    button(window, "changeDeviceName_btn")->click();
    QCOMPARE(named.count(), 1);
    QCOMPARE(named.at(0).at(0).toString(), field->text());
    QCOMPARE(finished.count(), 1);
    // A valid name both sends the signal and closes the window as accepted, which
    // reachedOnlyThroughTheLock() relies on to end the name layout.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
}

void ProduceTestTest::reachedOnlyThroughTheLock_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("layout"); // "curves", "name" or "" (no window)
    QTest::newRow("V448U: curves") << "V448UCamera" << 0x0448 << "curves";
    QTest::newRow("V848U: curves") << "V848UCamera" << 0x0848 << "curves";
    QTest::newRow("Y276: device name") << "Y276Camera" << 0x1276 << "name";
    // An empty class name makes the test borrow the V448U class and device path, while the camera
    // still reports 0x2202.
    QTest::newRow("another model: no window") << "" << 0x2202 << "";
}

void ProduceTestTest::reachedOnlyThroughTheLock()
{
    QFETCH(QString, className);
    QFETCH(int, pid);
    QFETCH(QString, layout);
    if (!className.isEmpty())
        registerCameraClass(className, [pid] { return new FactoryCamera(pid); });
    FactoryCamera::calls.clear();

    CamSettings panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    CameraOpenParams params;
    // The id is written as four hex digits with leading zeros, so 0x0448 becomes "0448" and 0x1276
    // becomes "1276".
    params.usb.uniqueName = QStringLiteral("\\\\?\\usb#vid_3e51&pid_%1&mi_00#7").arg(pid, 4, 16, QLatin1Char('0'));
    if (!className.isEmpty()) {
        QVERIFY(panel.openCamera(params));
    } else {
        // Any open camera of a model without a layout.
        registerCameraClass(QStringLiteral("V448UCamera"), [pid] { return new FactoryCamera(pid); });
        // The path now names 0448 and the camera reports 2202. Since this row expects no window,
        // the layout has to follow the reported id, not the path or the class name.
        params.usb.uniqueName = QStringLiteral("\\\\?\\usb#vid_3e51&pid_0448&mi_00#7");
        QVERIFY(panel.openCamera(params));
    }
    // The spy exists before the request goes out, so a prompt reply cannot be missed; the wait
    // below allows up to 20 seconds for a late one.
    QSignalSpy allInfo(&panel, &CamSettings::sendCameraAllInfo);
    Q_EMIT panel.getCameraAllInfo();
    QTRY_COMPARE_WITH_TIMEOUT(allInfo.count(), 1, 20000);
    // The main window applies the opened camera's record to the panel.
    panel.applyCameraInfo(allInfo.first().at(0).value<CameraInfo>());
    QCOMPARE(panel.cameraInfo().pid, pid);

    // The factory code typed into the lock of the advanced tab.
    ModalAnswers answers;
    // The answers are queued before the click on the tab that brings up the dialogs.
    answers.add(&UnlockAdvancedSettings::staticMetaObject, [](QWidget *w) {
        w->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(QStringLiteral("malvorinque"));
        w->findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
    });
    // Filled while the window is open, since isVisible() is false for a child once its window is
    // hidden. The list is compared after the dialogs are gone.
    QStringList shown;
    if (layout == QLatin1String("curves")) {
        answers.add(&ProduceTestDialog::staticMetaObject, [&shown](QWidget *w) {
            for (const char *name : {"groupBox", "groupBox_2", "validationCurve_Btn", "changeDeviceName_widget"})
                shown << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(w->findChild<QWidget *>(QLatin1String(name))->isVisible());
            w->findChild<QPushButton *>(QStringLiteral("CalibrationCurve_Btn"))->click();
            w->findChild<QPushButton *>(QStringLiteral("validationCurve_Btn"))->click();
            w->findChild<QPushButton *>(QStringLiteral("Close_btn"))->click();
        });
    } else if (layout == QLatin1String("name")) {
        answers.add(&ProduceTestDialog::staticMetaObject, [&shown](QWidget *w) {
            for (const char *name : {"groupBox", "groupBox_2", "changeDeviceName_widget"})
                shown << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(w->findChild<QWidget *>(QLatin1String(name))->isVisible());
            w->findChild<QLineEdit *>(QStringLiteral("deviceName_lineEdit"))->setText(QStringLiteral("Bench-Cam_2"));
            // No Close click is needed here: accepting the name closes the window.
            w->findChild<QPushButton *>(QStringLiteral("changeDeviceName_btn"))->click();
        });
    }
    // Clicks the middle of the tab itself, as a user would, instead of calling setCurrentIndex().
    QTest::mouseClick(panel.tabBar(), Qt::LeftButton, {}, panel.tabBar()->tabRect(1).center());
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
    // In the row without a layout only the lock is queued, so a production window opening there
    // would count as unexpected.
    QCOMPARE(answers.unexpected(), 0);
    // The lock stays closed.
    QCOMPARE(panel.currentIndex(), 0);
    QVERIFY(!panel.advancedUnlocked());
    if (layout == QLatin1String("curves")) {
        QCOMPARE(shown, (QStringList{"groupBox 0", "groupBox_2 1", "validationCurve_Btn 1", "changeDeviceName_widget 0"}));
        QCOMPARE(FactoryCamera::calls, (QStringList{"calibrate", "validate"}));
    } else if (layout == QLatin1String("name")) {
        QCOMPARE(shown, (QStringList{"groupBox 0", "groupBox_2 0", "changeDeviceName_widget 1"}));
        QCOMPARE(FactoryCamera::calls, QStringList{"name Bench-Cam_2"});
    } else {
        QVERIFY(!panel.produceTestDialog()->isVisible());
        QVERIFY(FactoryCamera::calls.isEmpty());
    }
    // The camera goes before its class is unregistered. The class has to go as well, since the
    // first and last rows both register V448UCamera with different ids.
    panel.closeAllCameras();
    unregisterCameraClass(className.isEmpty() ? QStringLiteral("V448UCamera") : className);
}

// Supplies main() with a QApplication. The class with Q_OBJECT sits in a .cpp file, so its moc
// output has to be included below.
QTEST_MAIN(ProduceTestTest)
#include "test_gui_produce_test.moc"
