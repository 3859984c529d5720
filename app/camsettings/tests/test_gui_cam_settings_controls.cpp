// The panel's controls against camera records: the exposure-time list and
// the shutter's mapping between slider, shown time and camera units,
// applying a record (one value per control, values kept inside the
// control's range, missing functions hidden), and the exposure, white- and
// black-balance controls' requests.
#include "camsettings/CamSettings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QLineEdit>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/ExposureTimes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/EventWait.h"
#include "testsupport/ProgramTestState.h"

// QTest::addColumn and QFETCH pass values through QMetaType, and the expected column of the
// exposure-time test holds this list type. The macro has to stand at global scope, so it comes
// before the unnamed namespace.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Builds a control's range with the default equal to the given value. The value is not checked
// against min and max, which the tests use on purpose: range(0, 100, 250) gives a stored value
// above its range.
ControlRange range(int min, int max, int value, bool supported = true)
{
    ControlRange r;
    r.min = min;
    r.max = max;
    r.value = value;
    r.defaultValue = value;
    r.supported = supported;
    return r;
}

// A USB-like record: manual exposure 1..1000 us at factor 1, gain 0..100,
// white balance with temperature, black balance, image adjustments.
CameraInfo fullRecord()
{
    CameraInfo info;
    info.pid = 0x1234;
    const CaptureCapability small(StreamFormatMjpeg, CameraResolution(1280, 720), {30}, 30, {}, 0);
    const CaptureCapability large(StreamFormatMjpeg, CameraResolution(1920, 1080), {30}, 30, {}, 0);
    // The larger size is listed first while the smaller one is the selected capability. A panel
    // that just took the first entry would show 1920x1080, so a test can tell it from one that
    // follows the selection.
    info.captureCapabilities[StreamFormatMjpeg] = {large, small};
    info.captureCapability = small;
    info.resolutionSelectable = true;
    info.formatSelectable = true;
    ExposureInfo &exp = info.exposure;
    exp.supported = true;
    // Manual mode decides which exposure controls a test finds enabled: the gain slider is, the
    // brightness slider is not. Tests that need the opposite set ExposureModeAuto before applying
    // the record.
    exp.mode = ExposureModeManual;
    exp.time = range(1, 1000, 200);
    exp.timeUnit = 1;
    exp.gain = range(0, 100, 40);
    exp.brightness = range(-64, 64, 0);
    WhiteBalanceInfo &wb = info.whiteBalance;
    wb.supported = true;
    wb.modeSelectable = true;
    wb.mode = WbModeManual;
    wb.temperature = range(2800, 6500, 4600);
    wb.red = range(0, 1023, 300);
    wb.green = range(0, 1023, 256);
    wb.blue = range(0, 1023, 200);
    info.blackBalance.supported = true;
    info.blackBalance.red = range(0, 255, 10);
    info.blackBalance.green = range(0, 255, 20);
    info.blackBalance.blue = range(0, 255, 30);
    info.hue = range(-180, 180, 5);
    info.saturation = range(0, 128, 64);
    info.contrast = range(0, 100, 50);
    info.sharpness = range(0, 10, 3);
    // Gamma, DRC, CAC level, contrast enhancement and rotation are not filled in here. A test
    // whose rows name those controls has to add them to its own copy.
    info.flipMirrorSupported = true;
    return info;
}

// Finds a control of the panel's form by its object name and type. Callers use the result without
// a null check, because a name that is not found ends the whole run here with qFatal instead of
// failing one row.
template <class T>
T *control(CamSettings &panel, const char *name)
{
    T *widget = panel.form()->get<T>(name);
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

} // namespace

// Each test makes its own CamSettings, so no control state passes from one to the next. The
// SettingIni singleton is shared, though: initTestCase switches every display option on, and a
// test that switches options off has to put them back, or later tests would find controls hidden
// for no reason of their own.
class CamSettingsControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exposureTimeList_data();
    void exposureTimeList();
    void shutterTimeToCameraUnits_data();
    void shutterTimeToCameraUnits();
    void shutterTakesTypingAfterAClickAtTheEnd();
    void longExposureSplitsTheTime();
    void applyingARecordSendsEachValueOnceInsideItsRange();
    void missingFunctionsAreHidden_data();
    void missingFunctionsAreHidden();
    void profileAndCapabilitiesDecide_data();
    void profileAndCapabilitiesDecide();
    void functionsButtonFollowsItsRows_data();
    void functionsButtonFollowsItsRows();
    void previewFollowsTheSelectedCapability();
    void exposureModesSwitchTheControls();
    void resolutionTexts_data();
    void resolutionTexts();
    void superResolutionPhotoSizes();
    void roiResetsToTheWholePicture();
    void balanceControlsSendTheirValues();
};

void CamSettingsControlsTest::initTestCase()
{
    // Comes before any signal spy is made. QSignalSpy stores signal arguments as QVariant, so the
    // camera types have to be registered for value<CameraControlRegion>() and the like to return
    // what was sent.
    registerCameraMetaTypes();
    // A failed check in initTestCase makes QtTest skip the test functions, so a missing language
    // file shows up here once and not as many wrong texts later.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Every camera section enabled in the display options.
    offerEveryDisplayOption();
}

// Columns min, max and step describe the normal range. The long range counts only with
// longExposure set: longMin is where it may begin and total is the longest time in the list.
void CamSettingsControlsTest::exposureTimeList_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("longExposure");
    QTest::addColumn<int>("longMin");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("expected");

    // Starts at min and adds the step up to max: 1, 1 + 3, 4 + 3, 7 + 3 = 10.
    QTest::newRow("linear, step 3") << 1 << 10 << 3 << false << 0 << 10 << QList<int>{1, 4, 7, 10};
    QTest::newRow("long exposure ignored without flag") << 1 << 3 << 1 << false << 0 << 50 << QList<int>{1, 2, 3};
    // After the normal range the list goes on at 101 and grows by a tenth each time. The unrounded
    // value is carried on and only the listed one is cut to a whole number: 101 x 1.1^5 = 162.66
    // gives 162, while going on from the cut 147 would give 161. The step after 1094 would pass
    // 1100, so the total itself closes the list.
    QTest::newRow("long exposure, x1.1 steps")
        << 100 << 100 << 1 << true << 0 << 1100
        << QList<int>{100, 101, 111, 122, 134, 147, 162, 178, 196, 216, 238, 261, 288, 316,
                      348, 383, 421, 464, 510, 561, 617, 679, 747, 822, 904, 994, 1094, 1100};
    // The gap between 2 and 5 stays empty because the long range begins at its own minimum. From
    // there 5, 5.5, 6.05, 6.66 and 7.32 give 5, 6 and 7 once each, and the total 8 ends the list.
    QTest::newRow("long exposure from its own minimum")
        << 1 << 2 << 1 << true << 5 << 8 << QList<int>{1, 2, 5, 6, 7, 8};
    // With 50 as the start and 20 as the end the long range is empty, and the total is not
    // appended either, so just the normal times remain.
    QTest::newRow("long minimum above total") << 1 << 2 << 1 << true << 50 << 20 << QList<int>{1, 2};
    // A step of 0 would not get past the minimum, so the list has to advance by 1 instead.
    QTest::newRow("zero step taken as 1") << 1 << 3 << 0 << false << 0 << 3 << QList<int>{1, 2, 3};
    // Small values grow by less than 1 per step, so several steps cut to the same number, which is
    // listed once: 1, 1.1, 1.21 and so on stay 1 until 2.14. Further up whole numbers are skipped,
    // as 11.92 is followed by 13.11 and 12 is missing.
    QTest::newRow("small long range, no repeats")
        << 0 << 0 << 1 << true << 0 << 30
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 17, 19, 21, 23, 25, 28, 30};
}

void CamSettingsControlsTest::exposureTimeList()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, step);
    QFETCH(bool, longExposure);
    QFETCH(int, longMin);
    QFETCH(int, total);
    QFETCH(QList<int>, expected);
    QCOMPARE(camsettings::buildExposureTimes(min, max, step, longExposure, longMin, total), expected);
}

// The shown time divided by the factor and rounded to the nearest whole number is the raw time
// sent to the camera. The slider holds a position in the list of times, not a time.
void CamSettingsControlsTest::shutterTimeToCameraUnits_data()
{
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("sliderIndex");
    // Factor 0.25, times 1..100 by 1 (slider index = time - 1).
    QTest::newRow("2.5 ms") << 2.5 << 10 << 9;
    // 2.6 / 0.25 = 10.4 becomes 10 and shares slider index 9 with 2.5 ms. In the next row 2.63 /
    // 0.25 = 10.52 becomes 11, which is index 10.
    QTest::newRow("2.6 ms rounds down") << 2.6 << 10 << 9;
    QTest::newRow("2.63 ms rounds up") << 2.63 << 11 << 10;
    QTest::newRow("maximum") << 25.0 << 100 << 99;
}

void CamSettingsControlsTest::shutterTimeToCameraUnits()
{
    QFETCH(double, shown);
    QFETCH(int, raw);
    QFETCH(int, sliderIndex);
    CamSettings panel;
    CameraInfo info = fullRecord();
    // The record starts at raw time 1, shown as 0.25 ms. No row uses that value, so each setValue
    // below is a real change; a spin box set to the value it already has emits nothing.
    info.exposure.time = range(1, 100, 1);
    info.exposure.timeConvertRatio = 0.25;
    info.exposure.timeUnit = 2;
    panel.applyCameraInfo(info);
    auto *spin = control<QDoubleSpinBox>(panel, "shutter_doubleSpinBox");
    QCOMPARE(spin->suffix(), QStringLiteral(" ms"));
    // The list has 100 times, so the last slider index is 99.
    QCOMPARE(control<QSlider>(panel, "shutter_horizontalSlider")->maximum(), 99);

    // The spies are made after the record is applied, because applying it sends values too and
    // these would be counted.
    QSignalSpy time(&panel, &CamSettings::setCameraExpTime);
    QSignalSpy longTime(&panel, &CamSettings::setCameraLongExpTime);
    spin->setValue(shown);
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.at(0).at(0).toInt(), raw);
    // This camera has no long exposure: it is not asked to clear one (each
    // such request logged a warning of its own).
    QCOMPARE(longTime.count(), 0);
    // The slider has followed the spin box, yet the count above is still 1: moving the slider
    // along must not send the time a second time.
    QCOMPARE(control<QSlider>(panel, "shutter_horizontalSlider")->value(), sliderIndex);

    // The slider sends the list's time through the spin box.
    time.clear();
    // Index 49 is the list's time 50, shown as 50 x 0.25 = 12.5 ms. It lies away from the index of
    // each row, so the slider really moves.
    control<QSlider>(panel, "shutter_horizontalSlider")->setValue(49);
    QCOMPARE(time.count(), 1);
    QCOMPARE(time.at(0).at(0).toInt(), 50);
    QCOMPARE(spin->value(), 12.5);
}

// A click at the end of the box leaves the cursor after " ms": it is put
// before the unit, so Backspace and digits edit the number at once.
void CamSettingsControlsTest::shutterTakesTypingAfterAClickAtTheEnd()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    info.exposure.time = range(1, 1000, 200);
    info.exposure.timeConvertRatio = 1.0;
    info.exposure.timeUnit = 2;
    panel.applyCameraInfo(info);
    auto *spin = control<QDoubleSpinBox>(panel, "shutter_doubleSpinBox");
    auto *edit = spin->findChild<QLineEdit *>();
    QVERIFY(edit);
    // The text is read from the box, not written out here, so the test does not depend on how many
    // decimals are shown. The positions below are counted from its length.
    const QString shown = edit->text();
    QVERIFY2(shown.endsWith(QLatin1String(" ms")), qPrintable(shown));
    edit->deselect();
    edit->setCursorPosition(shown.size()); // where a click at the end puts it
    // The unit " ms" is three characters long, so the cursor belongs three before the end.
    QCOMPARE(edit->cursorPosition(), shown.size() - 3);

    QSignalSpy time(&panel, &CamSettings::setCameraExpTime);
    // One Backspace for each character of the number. With the cursor after the unit the same keys
    // would meet the suffix first.
    for (int i = 0; i < shown.size() - 3; ++i)
        QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, QStringLiteral("150"));
    QCOMPARE(edit->text(), QStringLiteral("150 ms"));
    QTest::keyClick(spin, Qt::Key_Return); // the box sends on Return, not per key
    QCOMPARE(spin->value(), 150.0);
    QVERIFY(!time.isEmpty());
    // The last request is looked at, not the number of requests. The typed 150 differs from the
    // record's 200, so the value does change, and at factor 1 it is sent as shown.
    QCOMPARE(time.last().at(0).toInt(), 150);
}

// A time above the normal maximum is sent in two parts: the normal time at its maximum and the
// rest as long exposure. Here the normal range ends at 100 and the long one at 1000, so the list
// ends at 1100.
void CamSettingsControlsTest::longExposureSplitsTheTime()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    info.exposure.time = range(1, 100, 50);
    info.exposure.longTime = range(0, 1000, 0);
    panel.applyCameraInfo(info);
    QCOMPARE(panel.exposureTimes().last(), 1100);
    auto *spin = control<QDoubleSpinBox>(panel, "shutter_doubleSpinBox");
    QCOMPARE(spin->maximum(), 1100.0);

    struct Case
    {
        const char *mode;
        double shown;
        int time, longTime;
        // The last value exposureTimeChanged carried: the whole time for a long exposure in manual
        // mode, and 0 in automatic mode or when the time fits the normal range.
        double reported;
    } cases[] = {
        {"expManual_rBtn", 700.0, 100, 600, 700.0},
        {"expAuto_rBtn", 800.0, 100, 700, 0.0},
        {"expManual_rBtn", 60.0, 60, 0, 0.0},
    };
    for (const Case &c : cases) {
        // The mode is chosen before the spies of this round exist, so requests caused by switching
        // the mode are not counted.
        control<QRadioButton>(panel, c.mode)->setChecked(true);
        QSignalSpy time(&panel, &CamSettings::setCameraExpTime);
        QSignalSpy longTime(&panel, &CamSettings::setCameraLongExpTime);
        QSignalSpy shownTime(&panel, &CamSettings::exposureTimeChanged);
        spin->setValue(c.shown);
        QCOMPARE(time.count(), 1);
        QCOMPARE(time.at(0).at(0).toInt(), c.time);
        QCOMPARE(longTime.at(0).at(0).toInt(), c.longTime);
        QCOMPARE(shownTime.last().at(0).toDouble(), c.reported);
    }
}

void CamSettingsControlsTest::applyingARecordSendsEachValueOnceInsideItsRange()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    info.exposure.gain = range(0, 100, 250); // a stored value above the range
    info.whiteBalance.red = range(0, 1023, -40); // and one below it
    // A slider whose range starts at 0 already stands at 0, and setting it to 0 emits no
    // valueChanged. The camera must be sent the value all the same, which the count of 1 for
    // saturation checks below.
    info.saturation = range(0, 128, 0); // equal to the minimum

    // Made before the record is applied, since the requests caused by applying it are what this
    // test counts.
    QSignalSpy gain(&panel, &CamSettings::setCameraExpGainValue);
    QSignalSpy red(&panel, &CamSettings::setCameraWbRedValue);
    QSignalSpy blue(&panel, &CamSettings::setCameraWbBlueValue);
    QSignalSpy saturation(&panel, &CamSettings::setCameraSaturationValue);
    QSignalSpy bbGreen(&panel, &CamSettings::setBlackBalanceGreenValue);
    QSignalSpy expMode(&panel, &CamSettings::setCameraExpMode);
    panel.applyCameraInfo(info);

    QCOMPARE(gain.count(), 1);
    // 250 is held at the upper end 100, and the red value -40 below at the lower end 0. The
    // clamped value is the one sent, and the gain spin box shows it too.
    QCOMPARE(gain.at(0).at(0).toInt(), 100);
    QCOMPARE(red.count(), 1);
    QCOMPARE(red.at(0).at(0).toInt(), 0);
    QCOMPARE(blue.count(), 1);
    QCOMPARE(blue.at(0).at(0).toInt(), 200);
    QCOMPARE(saturation.count(), 1);
    QCOMPARE(saturation.at(0).at(0).toInt(), 0);
    QCOMPARE(bbGreen.count(), 1);
    QCOMPARE(bbGreen.at(0).at(0).toInt(), 20);
    // A black-balance request carries the upper end of the control's range as its second argument,
    // here 255 from range(0, 255, 20).
    QCOMPARE(bbGreen.at(0).at(1).toInt(), 255);
    QCOMPARE(control<QSpinBox>(panel, "gain_spinBox")->value(), 100);
    QCOMPARE(control<QSlider>(panel, "hue_horizontalSlider")->value(), 5);
    // The mode signal carries "do not report back" while the record is applied.
    QCOMPARE(expMode.count(), 1);
    QCOMPARE(expMode.at(0).at(1).toBool(), false);
    // Sending is switched off only while the record is applied. If it stayed off, later changes by
    // the user would not be reported back.
    QVERIFY(panel.sendValue());
    QVERIFY(control<QSlider>(panel, "gain_horizontalSlider")->isEnabled());
    QVERIFY(!control<QSlider>(panel, "brightness_horizontalSlider")->isEnabled());
}

// The word in the first column picks the part of the full record that the test switches off. An
// empty word leaves the record complete.
void CamSettingsControlsTest::missingFunctionsAreHidden_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all present") << QString() << QStringList{}
                                 << QStringList{"exp_btn", "wB_btn", "bB_btn", "hue_horizontalSlider",
                                                "horizontalFlip_rBtn", "previewRes_comboBox"};
    QTest::newRow("exposure") << "exposure" << QStringList{"exp_btn", "expSettings_widget", "exp_line"}
                              << QStringList{"wB_btn", "bB_btn"};
    // Without white balance the general section's button goes as well. Without temperature alone,
    // in the next row, only that control's label and slider go and the colour sliders stay.
    QTest::newRow("white balance") << "wb"
                                   << QStringList{"wB_btn", "wBSettings_widget", "generalWB_btn", "wB_line"}
                                   << QStringList{"exp_btn", "bB_btn"};
    QTest::newRow("temperature") << "temperature"
                                 << QStringList{"wBTemperature_label", "wBTemperature_horizontalSlider"}
                                 << QStringList{"wBRed_horizontalSlider"};
    QTest::newRow("black balance") << "bb" << QStringList{"bB_btn", "bBSettings_widget", "bB_line"}
                                   << QStringList{"exp_btn"};
    QTest::newRow("hue") << "hue" << QStringList{"hue_label", "hue_horizontalSlider", "hue_spinBox"}
                         << QStringList{"saturation_horizontalSlider"};
    QTest::newRow("flip") << "flip" << QStringList{"flip_label", "horizontalFlip_rBtn", "verticalFlip_rBtn"}
                          << QStringList{"hue_horizontalSlider"};
    // The format list depends on formatSelectable, a flag of its own, so it stays when the sizes
    // cannot be chosen.
    QTest::newRow("resolution") << "resolution" << QStringList{"previewRes_comboBox", "photoRes_comboBox"}
                                << QStringList{"format_comboBox"};
}

void CamSettingsControlsTest::missingFunctionsAreHidden()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    CamSettings panel;
    // A first camera without anything must not leave the next one's
    // controls hidden.
    panel.applyCameraInfo(CameraInfo());
    CameraInfo info = fullRecord();
    if (missing == "exposure")
        info.exposure.supported = false;
    else if (missing == "wb")
        info.whiteBalance.supported = false;
    else if (missing == "temperature")
        info.whiteBalance.temperature.supported = false;
    else if (missing == "bb")
        info.blackBalance.supported = false;
    else if (missing == "hue")
        info.hue.supported = false;
    else if (missing == "flip")
        info.flipMirrorSupported = false;
    else if (missing == "resolution")
        info.resolutionSelectable = false;
    // Made after the empty record was applied, so that only the request from the second record
    // counts.
    QSignalSpy bbRed(&panel, &CamSettings::setBlackBalanceRedValue);
    panel.applyCameraInfo(info);
    // The panel is not shown on screen in this test, so isVisible would be false for every
    // control. isHidden tells whether a widget was hidden itself; a child of a hidden container
    // does not report it, which is why the rows name the containers too.
    for (const QString &name : hidden)
        QVERIFY2(panel.form()->widget(name)->isHidden(), qPrintable(name));
    for (const QString &name : shown)
        QVERIFY2(!panel.form()->widget(name)->isHidden(), qPrintable(name));
    if (missing == "bb") {
        // A camera without black balance is told black levels of 0.
        QCOMPARE(bbRed.count(), 1);
        QCOMPARE(bbRed.at(0).at(0).toInt(), 0);
    }
}

// A section appears only when the camera offers it and its display option is on. The rows take
// away one of the two at a time.
void CamSettingsControlsTest::profileAndCapabilitiesDecide_data()
{
    QTest::addColumn<int>("optionOff"); // display option switched off, -1 none
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");
    const QStringList bb{"bB_btn", "bBSettings_widget", "bB_line"};
    QTest::newRow("offered and enabled") << -1 << QString() << QStringList{} << bb;
    QTest::newRow("black balance switched off") << 6 << QString() << bb << QStringList{"exp_btn"};
    QTest::newRow("black balance missing") << -1 << "bb" << bb << QStringList{"exp_btn"};
    // Option 14 takes the curve's button and panel along with the slider, although the curve's own
    // option 42 is still on. It does not work the other way round: with 42 off, in the next row,
    // the slider stays.
    QTest::newRow("gamma off hides the curve") << 14 << QString()
                                               << QStringList{"gamma_horizontalSlider", "gamma_btn", "gamma_widget"}
                                               << QStringList{"hue_horizontalSlider"};
    QTest::newRow("curve switched off") << 42 << QString() << QStringList{"gamma_btn", "gamma_widget"}
                                        << QStringList{"gamma_horizontalSlider"};
    // Only the manual section goes. The general section stays, unlike in the test above, where
    // white balance as a whole is missing.
    QTest::newRow("manual white balance hidden")
        << -1 << "wbManual" << QStringList{"wB_btn", "wBSettings_widget", "wB_line"}
        << QStringList{"generalWB_btn", "generalWBSettings_widget"};
    QTest::newRow("rotation switched off") << 34 << QString() << QStringList{"rotate_btn", "rotate_widget"}
                                           << QStringList{"flip_label"};
    QTest::newRow("no function at all") << -1 << "functions" << QStringList{"func_btn", "funcReset_btn"}
                                        << QStringList{"exp_btn"};
    // The value controls' rows: label, slider and spin box go together.
    QTest::newRow("every value control offered")
        << -1 << QString() << QStringList{}
        << QStringList{"hue_label", "contrast_label", "sharpness_label", "gamma_label", "dRC_label",
                       "contrastEnhance_label", "cacLevel_label", "cacLevel_horizontalSlider", "cacLevel_spinBox"};
    QTest::newRow("contrast enhancement switched off")
        << 37 << QString()
        << QStringList{"contrastEnhance_label", "contrastEnhance_horizontalSlider", "contrastEnhance_spinBox"}
        << QStringList{"cacLevel_horizontalSlider", "dRC_horizontalSlider"};
    QTest::newRow("cac switched off") << 20 << QString()
                                      << QStringList{"cacLevel_label", "cacLevel_horizontalSlider", "cacLevel_spinBox"}
                                      << QStringList{"contrastEnhance_spinBox", "dRC_label"};
    QTest::newRow("drc missing") << -1 << "drc" << QStringList{"dRC_label", "dRC_horizontalSlider", "dRC_spinBox"}
                                 << QStringList{"gamma_label", "contrastEnhance_label", "cacLevel_spinBox"};
}

void CamSettingsControlsTest::profileAndCapabilitiesDecide()
{
    QFETCH(int, optionOff);
    QFETCH(QString, missing);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);
    SettingIni *settings = SettingIni::instance();
    // Some rows expect section bodies such as bBSettings_widget or generalWBSettings_widget to be
    // shown. These stored states are set before the panel is made, so the result does not hang on
    // what an earlier test or run left behind.
    for (const ControlInterfaceStateProperty key : {ControlInterfaceStateProperty::ShowBlackBalanceWidget,
                                                    ControlInterfaceStateProperty::ShowWhiteBalanceWidget,
                                                    ControlInterfaceStateProperty::ShowGeneralWhiteBalanceWidget,
                                                    ControlInterfaceStateProperty::ShowRotateWidget,
                                                    ControlInterfaceStateProperty::ShowGammaWidget})
        settings->setControlInterfaceStateProperty(key, true);
    if (optionOff >= 0)
        settings->setDisplayOptionProperty(DisplayOptionProperty(optionOff), false);
    CamSettings panel;
    CameraInfo info = fullRecord();
    // Functions the full record leaves out, added because rows name their controls both as shown
    // and as hidden.
    info.gamma = range(72, 500, 100);
    info.gammaModeSupported = true;
    info.rotateSupported = true;
    info.drc = range(0, 255, 128);
    info.cacLevel = range(1, 5, 2);
    info.contrastEnhancement = range(1, 10, 4);
    // The word "functions" replaces the record with an empty one that offers exposure alone, so
    // the gamma, DRC and other values set just above are gone as well.
    if (missing == "bb")
        info.blackBalance.supported = false;
    else if (missing == "drc")
        info.drc.supported = false;
    else if (missing == "wbManual")
        info.whiteBalance.settingsHidden = true;
    else if (missing == "functions")
        info = CameraInfo(), info.exposure.supported = true;
    panel.applyCameraInfo(info);
    // Put back before the checks: a failing QVERIFY2 returns from the function at once, and the
    // option would then stay off for the tests that follow.
    if (optionOff >= 0)
        settings->setDisplayOptionProperty(DisplayOptionProperty(optionOff), true);
    for (const QString &name : hidden)
        QVERIFY2(panel.form()->widget(name)->isHidden(), qPrintable(name));
    for (const QString &name : shown)
        QVERIFY2(!panel.form()->widget(name)->isHidden(), qPrintable(name));
}

// The button and its reset button appear when at least one row that counts is both enabled and
// offered by the camera.
void CamSettingsControlsTest::functionsButtonFollowsItsRows_data()
{
    // The number of the one option left on. With -1 no key of the loop matches, so they are all
    // off.
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("shown");

    // One display option on at a time, the camera offering every function.
    const std::pair<const char *, int> opening[] = {
        {"hue", 10},        {"saturation", 11}, {"contrast", 12}, {"sharpness", 13}, {"gamma", 14},
        {"drc", 15},        {"monochrome", 16}, {"flip", 17},     {"power line", 18}, {"defog", 19},
        {"cac", 20},        {"ldci", 21},       {"negative", 22}};
    // The thirteen options 10 to 22 each bring the button up alone.
    for (const auto &[name, option] : opening)
        QTest::newRow(name) << option << QString() << true;
    // These rows of the section leave the button as it is.
    QTest::newRow("scene") << 35 << QString() << false;
    QTest::newRow("sharpness enhancement") << 36 << QString() << false;
    QTest::newRow("contrast enhancement") << 37 << QString() << false;
    QTest::newRow("no option") << -1 << QString() << false;
    // The option alone is not enough.
    QTest::newRow("hue option, no hue") << 10 << "hue" << false;
    QTest::newRow("negative option, no negative") << 22 << "negative" << false;
    // The CAC option counts for the switch and for the level.
    QTest::newRow("cac level alone") << 20 << "cacSwitch" << true;
    QTest::newRow("cac switch alone") << 20 << "cacLevel" << true;
    QTest::newRow("cac option, no cac") << 20 << "cac" << false;
}

void CamSettingsControlsTest::functionsButtonFollowsItsRows()
{
    QFETCH(int, option);
    QFETCH(QString, missing);
    QFETCH(bool, shown);
    CameraInfo info = fullRecord();
    info.gamma = range(72, 500, 100);
    info.drc = range(0, 255, 128);
    // The words steer two flags: "cacSwitch" clears only the next line's flag, "cacLevel" only
    // this one, and "cac" clears both.
    info.cacLevel = range(1, 5, 2, missing != "cacLevel" && missing != "cac");
    info.cacSupported = missing != "cacSwitch" && missing != "cac";
    info.contrastEnhancement = range(1, 10, 4);
    info.monochromeSupported = true;
    info.powerlineFrequencySupported = true;
    info.defogSupported = true;
    info.ldciSupported = true;
    info.negativeSupported = missing != "negative";
    info.sharpnessEnhancementSupported = true;
    info.sceneSupported = true;
    if (missing == "hue")
        info.hue.supported = false;
    SettingIni *settings = SettingIni::instance();
    // Exactly one option is on afterwards, or none for -1. This has to happen before the panel is
    // made and the record applied.
    for (int key = 2; key <= 42; ++key)
        settings->setDisplayOptionProperty(DisplayOptionProperty(key), key == option);
    CamSettings panel;
    panel.applyCameraInfo(info);
    // Restored before the comparisons, as one that fails would leave the function with nearly
    // every option off.
    offerEveryDisplayOption();
    QCOMPARE(!panel.form()->func_btn()->isHidden(), shown);
    QCOMPARE(!panel.form()->funcReset_btn()->isHidden(), shown);
}

void CamSettingsControlsTest::previewFollowsTheSelectedCapability()
{
    CamSettings panel;
    QSignalSpy current(&panel, &CamSettings::signalCurResolution);
    CameraInfo info = fullRecord();
    panel.applyCameraInfo(info);
    // The stream opens with the selected capability; the list offers every size.
    QCOMPARE(control<QComboBox>(panel, "previewRes_comboBox")->currentText(), QStringLiteral("1280x720"));
    QCOMPARE(control<QComboBox>(panel, "previewRes_comboBox")->count(), 2);
    QCOMPARE(panel.previewResolution().width, 1280);
    QCOMPARE(current.last().at(0).value<CameraResolution>().height, 720);

    // A selected size the list lacks leaves the first listed one.
    info.captureCapability.resolution = CameraResolution(640, 480);
    panel.applyCameraInfo(info);
    // 640x480 is in neither capability, and the record lists 1920x1080 first, so that size takes
    // over from the 1280x720 shown before.
    QCOMPARE(panel.previewResolution().width, 1920);
}

void CamSettingsControlsTest::resolutionTexts_data()
{
    QTest::addColumn<QString>("text");
    // The scale is in thousandths: 1000 leaves the size as it is and 2000 doubles both sides.
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "1920x1080" << 1000 << "1920x1080";
    // Only a small x between exactly two numbers is taken. Other text gives 0x0, which scaling
    // leaves alone.
    QTest::newRow("capital X") << "1920X1080" << 1000 << "0x0";
    QTest::newRow("three parts") << "1920x1080x2" << 1000 << "0x0";
    QTest::newRow("empty") << "" << 1000 << "0x0";
    // A scale below 1000 does not shrink the picture: 999 would give 1918 x 1079, but the size
    // comes back unchanged.
    QTest::newRow("scale 1001 and up only") << "1920x1080" << 999 << "1920x1080";
    // Each side is rounded to the nearest whole number: 2592 x 1.414 = 3665.09 gives 3665 and 1944
    // x 1.414 = 2748.82 gives 2749.
    QTest::newRow("x1.414, halves up") << "2592x1944" << 1414 << "3665x2749";
    QTest::newRow("x2") << "1920x1080" << 2000 << "3840x2160";
}

void CamSettingsControlsTest::resolutionTexts()
{
    QFETCH(QString, text);
    QFETCH(int, scale);
    QFETCH(QString, expected);
    QCOMPARE(CamSettings::scaleResolution(CamSettings::parseResolutionText(text), scale).text, expected);
}

void CamSettingsControlsTest::superResolutionPhotoSizes()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    info.snapResolution = CameraResolution(3000, 2000); // not offered: the largest size is chosen
    panel.applyCameraInfo(info);
    auto *photos = control<QComboBox>(panel, "photoRes_comboBox");
    QCOMPARE(photos->currentText(), QStringLiteral("1920x1080"));
    QCOMPARE(panel.captureResolution().text, QStringLiteral("1920x1080"));
    QVERIFY(!panel.isPhotoResSameAsPreview()); // the live picture is 1280x720

    auto *super = control<QPushButton>(panel, "superResolution_btn");
    QSignalSpy sent(&panel, &CamSettings::setPictureResolution);
    super->click();
    // The offered sizes stay in front and two scaled from the largest follow: 1920 x 1.414 =
    // 2714.88 gives 2715, 1080 x 1.414 = 1527.12 gives 1527, and doubling gives 3840x2160.
    QCOMPARE(panel.photoResolutionTexts(),
             (QStringList{"1920x1080", "1280x720", "2715x1527", "3840x2160"}));
    photos->setCurrentText(QStringLiteral("2715x1527"));
    // The scale follows from the entry chosen in the list and is also written to the snap
    // settings, checked two lines below.
    QCOMPARE(panel.superResolutionScale(), 1414);
    QCOMPARE(sent.last().at(0).value<CameraResolution>().text, QStringLiteral("2715x1527"));
    QCOMPARE(SettingIni::instance()->getSnapProperties().value(int(SnapProperty::SuperResolutionScale)).toInt(), 1414);
    photos->setCurrentText(QStringLiteral("3840x2160"));
    QCOMPARE(panel.captureResolution().text, QStringLiteral("3840x2160"));

    // Switched off while an enlarged size is selected: the two added entries leave the list, the
    // scale returns to 1000 and the stored switch is cleared.
    super->click();
    QCOMPARE(panel.superResolutionScale(), 1000);
    QCOMPARE(photos->count(), 2);
    QCOMPARE(SettingIni::instance()->getSnapProperties().value(int(SnapProperty::SuperResolutionEnabled)).toBool(),
             false);
}

void CamSettingsControlsTest::roiResetsToTheWholePicture()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    // The largest capability is selected, so the whole picture is 1920 wide and 1080 high before
    // any turn.
    info.captureCapability = info.captureCapabilities[StreamFormatMjpeg].front(); // 1920x1080
    info.roiRegion.enable = true;
    info.rotateSupported = true;
    info.rotate = 90;
    QSignalSpy roi(&panel, &CamSettings::setCameraRoiRegion);
    QSignalSpy rotation(&panel, &CamSettings::signalCurVideoRotate);
    panel.applyCameraInfo(info);
    // The region request is put off until control is back in the event loop, so it cannot be there
    // yet. The check for 1 has to wait for it.
    QCOMPARE(roi.count(), 0); // sent once the current operation has returned
    QTRY_COMPARE_WITH_TIMEOUT(roi.count(), 1, kEventWaitMs);
    QCOMPARE(rotation.count(), 1);
    QCOMPARE(rotation.at(0).at(0).toInt(), 90);
    QCOMPARE(roi.at(0).at(0).value<CameraControlRegion>().width, 1920);

    // Under the quarter turn the region spans the turned picture.
    panel.applyCameraInfo(info);
    QTRY_COMPARE_WITH_TIMEOUT(roi.count(), 2, kEventWaitMs);
    const auto region = roi.at(1).at(0).value<CameraControlRegion>();
    QCOMPARE(region.x, 0);
    QCOMPARE(region.y, 0);
    // Width and height have changed places: the 1920 x 1080 picture stands upright after 90
    // degrees.
    QCOMPARE(region.width, 1080);
    QCOMPARE(region.height, 1920);
    QVERIFY(!region.check);
    QVERIFY(region.enable);
    QCOMPARE(region.displayRegion, false);
    QCOMPARE(roi.at(1).at(1).value<CameraControlRegion>().height, 1920);

    // A rotation the camera cannot have leaves the picture upright.
    info.rotate = 45;
    // Emptied so that the 90 from the records before is not counted for the one with 45.
    rotation.clear();
    panel.applyCameraInfo(info);
    QCOMPARE(rotation.count(), 0);
    // The panel stood at 90 before this record, so the checked button shows that the old angle was
    // given up and not just kept.
    QVERIFY(control<QRadioButton>(panel, "rotate1_rbtn")->isChecked());
}

void CamSettingsControlsTest::exposureModesSwitchTheControls()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    // Starts in automatic mode so that choosing manual below is a real change; checking a button
    // that is already checked emits nothing.
    info.exposure.mode = ExposureModeAuto;
    info.exposure.region.enable = true;
    panel.applyCameraInfo(info);
    auto *local = control<QRadioButton>(panel, "enableLocalExp_rBtn");
    auto *global = control<QRadioButton>(panel, "enableGlobalExp_rBtn");
    QVERIFY(!control<QSlider>(panel, "gain_horizontalSlider")->isEnabled());
    QVERIFY(control<QSlider>(panel, "brightness_horizontalSlider")->isEnabled());

    QSignalSpy mode(&panel, &CamSettings::setCameraExpMode);
    control<QRadioButton>(panel, "expManual_rBtn")->setChecked(true);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).value<ExposureMode>(), ExposureModeManual);
    // A switch at the control itself asks for a report back, while the same signal carries false
    // when a record is applied.
    QCOMPARE(mode.at(0).at(1).toBool(), true);
    // Local metering applies to automatic exposure only: manual mode goes back to global and locks
    // both buttons, and automatic mode frees them again.
    QVERIFY(global->isChecked());
    QVERIFY(!global->isEnabled() && !local->isEnabled());
    QVERIFY(control<QDoubleSpinBox>(panel, "shutter_doubleSpinBox")->isEnabled());

    control<QRadioButton>(panel, "expAuto_rBtn")->setChecked(true);
    QCOMPARE(mode.count(), 2);
    QVERIFY(global->isEnabled() && local->isEnabled());
    QVERIFY(!control<QSlider>(panel, "gain_horizontalSlider")->isEnabled());

    // A mode the camera does not know changes nothing.
    panel.onRecvCameraExpMode(ExposureMode(3));
    QVERIFY(control<QRadioButton>(panel, "expAuto_rBtn")->isChecked());
    QCOMPARE(mode.count(), 2);

    QSignalSpy gain(&panel, &CamSettings::setCameraExpGainValue);
    // The gain slider is disabled in automatic mode at this point, yet a gain received for the
    // panel still leads to one request with that value.
    panel.onRecvCameraExpGainValue(70);
    QCOMPARE(gain.count(), 1);
    QCOMPARE(gain.at(0).at(0).toInt(), 70);
}

void CamSettingsControlsTest::balanceControlsSendTheirValues()
{
    CamSettings panel;
    CameraInfo info = fullRecord();
    // Automatic mode disables the colour sliders, so the one-shot button has a mode to switch away
    // from.
    info.whiteBalance.mode = WbModeAuto;
    panel.applyCameraInfo(info);
    QVERIFY(!control<QSlider>(panel, "wBRed_horizontalSlider")->isEnabled());

    // One-shot white balance first switches to manual.
    QSignalSpy wbMode(&panel, &CamSettings::setCameraWbMode);
    QSignalSpy once(&panel, &CamSettings::setCameraWhiteBalanceOnce);
    control<QPushButton>(panel, "wBOnce_btn")->click();
    QCOMPARE(wbMode.count(), 1);
    QCOMPARE(wbMode.at(0).at(0).value<WbMode>(), WbModeManual);
    QCOMPARE(once.count(), 1);
    control<QPushButton>(panel, "wBOnce_btn")->click();
    // The panel is in manual mode since the first click, so the second one sends no mode, only
    // another one-shot request.
    QCOMPARE(wbMode.count(), 1);
    QCOMPARE(once.count(), 2);
    QVERIFY(control<QSlider>(panel, "wBRed_horizontalSlider")->isEnabled());

    // Each value differs from the record's 300, 256, 200 and 4600, because a slider set to its
    // present value sends nothing.
    const struct
    {
        const char *slider;
        int value;
    } moves[] = {{"wBRed_horizontalSlider", 512}, {"wBGreen_horizontalSlider", 100}, {"wBBlue_horizontalSlider", 900},
                 {"wBTemperature_horizontalSlider", 3000}};
    QSignalSpy red(&panel, &CamSettings::setCameraWbRedValue);
    QSignalSpy green(&panel, &CamSettings::setCameraWbGreenValue);
    QSignalSpy blue(&panel, &CamSettings::setCameraWbBlueValue);
    QSignalSpy temperature(&panel, &CamSettings::setCameraWBTemperature);
    // Same order as the moves above, since the loop pairs them by index. All four spies exist
    // before the first move, so a slider that also set off a later one's request would make that
    // count 2.
    QSignalSpy *spies[] = {&red, &green, &blue, &temperature};
    for (int i = 0; i < 4; ++i) {
        control<QSlider>(panel, moves[i].slider)->setValue(moves[i].value);
        QCOMPARE(spies[i]->count(), 1);
        QCOMPARE(spies[i]->at(0).at(0).toInt(), moves[i].value);
    }

    QSignalSpy bbGreen(&panel, &CamSettings::setBlackBalanceGreenValue);
    control<QSlider>(panel, "bBGreen_horizontalSlider")->setValue(30);
    QCOMPARE(bbGreen.count(), 1);
    QCOMPARE(bbGreen.at(0).at(0).toInt(), 30);
    QCOMPARE(bbGreen.at(0).at(1).toInt(), 255);

    // Local is chosen first, so that finding global checked after the reset proves the reset
    // changed it.
    control<QRadioButton>(panel, "enableLocalBB_rBtn")->setChecked(true);
    QSignalSpy bbReset(&panel, &CamSettings::resetBlackBalance);
    control<QPushButton>(panel, "bBReset_btn")->click();
    QCOMPARE(bbReset.count(), 1);
    QVERIFY(control<QRadioButton>(panel, "enableGlobalBB_rBtn")->isChecked());
}

// Creates the application object the widgets need and runs the test slots in the order they are
// declared. The moc file is included because the class with Q_OBJECT is defined in this source
// file.
QTEST_MAIN(CamSettingsControlsTest)
#include "test_gui_cam_settings_controls.moc"
