// The panel's focus, zoom, region, ROI, rotation and histogram controls:
// zoom segments between motor positions and magnifications, digital zoom
// and its remapping, ROI presets under rotation, grid cells and rectangles
// mirrored under rotation, local regions shown only while in use, the
// one-shot focus of the fusion workflow, and the histogram bounds.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <cfloat>
#include <climits>

#include "camera/CameraMetaTypes.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/RegionGeometry.h"
#include "camsettings/ZoomScale.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/EventWait.h"

namespace {

// Builds a supported control range whose default equals its current value, so a record made with
// it starts at its defaults. No check is made that value lies between min and max; the caller has
// to pass a consistent triple.
ControlRange range(int min, int max, int value)
{
    ControlRange r;
    r.min = min;
    r.max = max;
    r.value = value;
    r.defaultValue = value;
    r.supported = true;
    return r;
}

// Looks a widget up by its object name in the panel's form. T defaults to QWidget, which is enough
// for enabled-state checks; reading a value needs the concrete type.
template <class T = QWidget>
T *control(CamSettings &panel, const char *name)
{
    T *widget = panel.form()->get<T>(name);
    // qFatal ends the whole run, so a renamed control stops here with its name printed instead of
    // crashing later on a null pointer.
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Fields in order: first and last motor position, first and last magnification, then motor
// positions per 1x of magnification. In the second segment 100 positions cover 2.0x, hence 50. The
// inverse of that last number is the spin box step the tests expect: 1/100 = 0.01 and 1/50 = 0.02.
const std::vector<ZoomSegment> kTwoSegments = {{0, 100, 1.0, 2.0, 100}, {100, 200, 2.0, 4.0, 50}};

// A record with a 1920x1080 stream, zoom over the two segments and digital
// zoom, focus with speeds and a rectangular focus region, the three local
// regions, ROI and histogram.
CameraInfo lensRecord()
{
    CameraInfo info;
    info.pid = 0x4321;
    const CaptureCapability full(StreamFormatMjpeg, CameraResolution(1920, 1080), {30}, 30, {}, 0);
    info.captureCapabilities[StreamFormatMjpeg] = {full};
    info.captureCapability = full;
    // Position 150 lies in the second segment and corresponds to 3.0x, below the optical maximum
    // of 200. Tests that need digital zoom from the start overwrite this value with 200.
    info.zoom = range(0, 200, 150);
    info.zoomSegments = kTwoSegments;
    info.zoomSpeed = range(0, 2, 1);
    info.dzoom = range(0, 50, 0);
    info.focus.value = range(0, 1000, 300);
    info.focus.mode = FocusModeAuto;
    info.focus.onceSupported = true;
    info.focus.areaSelectable = true;
    info.focus.speed = range(0, 3, 2);
    // Version 2 goes with the rectangular region in regionV2. The grid test sets version 1 and
    // fills focus.region instead.
    info.focus.regionVersion = 2;
    info.focus.regionV2.enable = true;
    info.focus.regionV2.width = 200;
    info.focus.regionV2.height = 100;
    info.exposure.supported = true;
    info.exposure.mode = ExposureModeAuto;
    info.exposure.time = range(1, 1000, 100);
    info.exposure.gain = range(0, 100, 10);
    info.exposure.brightness = range(-10, 10, 0);
    // Replaces the whole region before filling it in. The rectangle is deliberately off centre in
    // the 1920x1080 stream, so a horizontal and a vertical flip give different, recognisable
    // positions.
    info.exposure.region = CameraControlRegion();
    info.exposure.region.enable = true;
    info.exposure.region.x = 100;
    info.exposure.region.y = 50;
    info.exposure.region.width = 200;
    info.exposure.region.height = 100;
    info.whiteBalance.supported = true;
    info.whiteBalance.region.enable = true;
    info.blackBalance.supported = true;
    info.blackBalance.region.enable = true;
    info.roiRegion.enable = true;
    info.rotateSupported = true;
    info.flipMirrorSupported = true;
    info.histogramSupported = true;
    // One entry per channel 0, 1 and 2, with its lower and upper bound at the full 0 to 255 span.
    info.histogramBoundaries = {{0, 0, 255}, {1, 0, 255}, {2, 0, 255}};
    return info;
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each test from the slot of the
// same name ending in _data, if there is one. The GUI tests build their own panel and record, so
// panel state does not carry over, but SettingIni and TranslationManager are singletons shared by
// the whole run.
class LensAndRegionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void zoomPositionToMagnification_data();
    void zoomPositionToMagnification();
    void magnificationToPosition_data();
    void magnificationToPosition();
    void zoomControlsFollowEachOther();
    void digitalZoomRemapping();
    void singleZoomSteps();
    void roiPresets_data();
    void roiPresets();
    void roiPresetSentInSensorSteps();
    void focusCellMirror_data();
    void focusCellMirror();
    void flipMirrorsTheLocalExposureRegion();
    void localRegionShownOnlyWhileInUse();
    void rotationSwapsTheRoiSize();
    void focusSpeedZeroStopsTheDistance();
    void oneShotFocusForFusionEnds();
    void histogramBounds();
    void gridFocusCellUnderRotation();
    void localFocusRegionKeptAcrossModes();
};

// Runs before the other slots. QSignalSpy can only record arguments of types known to the
// meta-type system, so the camera types must be registered before a spy on a panel signal is made.
// If the language file fails to load, Qt Test skips the remaining tests.
void LensAndRegionsTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void LensAndRegionsTest::zoomPositionToMagnification_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("magnification");
    QTest::addColumn<double>("step");
    QTest::newRow("start") << 0 << 1.0 << 0.01;
    QTest::newRow("first segment") << 50 << 1.5 << 0.01;
    // Position 100 belongs to both segments. Both give 2.0x, but the expected step of 0.01 shows
    // that the first segment wins.
    QTest::newRow("segment border") << 100 << 2.0 << 0.01;
    // 2.0 + (150 - 100) / 50 = 3.0.
    QTest::newRow("second segment") << 150 << 3.0 << 0.02;
    QTest::newRow("end") << 200 << 4.0 << 0.02;
    // A position no segment covers yields magnification 0.0 and the fallback step 0.1, not the
    // nearest segment's end.
    QTest::newRow("beyond every segment") << 201 << 0.0 << 0.1;
}

void LensAndRegionsTest::zoomPositionToMagnification()
{
    QFETCH(int, position);
    QFETCH(double, magnification);
    QFETCH(double, step);
    // Starts at a value no row expects, so a step left unwritten by the function fails the
    // comparison.
    double singleStep = -1;
    QCOMPARE(camsettings::zoomMagnification(kTwoSegments, position, &singleStep), magnification);
    QCOMPARE(singleStep, step);
}

void LensAndRegionsTest::magnificationToPosition_data()
{
    QTest::addColumn<double>("magnification");
    QTest::addColumn<int>("position");
    QTest::newRow("start") << 1.0 << 0;
    // 0 + (1.25 - 1.0) * 100 = 25.
    QTest::newRow("first segment") << 1.25 << 25;
    QTest::newRow("second segment") << 3.0 << 150;
    // 100 + (3.011 - 2.0) * 50 = 150.55, and the whole position expected is 151.
    QTest::newRow("rounded up") << 3.011 << 151;
    // The unrounded result would be 150.02; the 0.0004 must not push the position on to 151.
    QTest::newRow("three decimals only") << 3.0004 << 150;
    // Out of range gives 0, which is also the valid position of 1.0x, so a caller cannot tell the
    // two apart from the result alone.
    QTest::newRow("beyond every segment") << 5.0 << 0;
}

void LensAndRegionsTest::magnificationToPosition()
{
    QFETCH(double, magnification);
    QFETCH(int, position);
    QCOMPARE(camsettings::zoomPosition(kTwoSegments, magnification), position);
}

// Walks the optical slider, its spin box, the digital zoom pair and the magnification text through
// one session. The steps build on each other, so their order matters.
void LensAndRegionsTest::zoomControlsFollowEachOther()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    auto *slider = control<QSlider>(panel, "zoom_horizontalSlider");
    auto *box = control<QDoubleSpinBox>(panel, "zoom_spinBox");
    QCOMPARE(slider->value(), 150);
    QCOMPARE(box->value(), 3.0);
    QCOMPARE(box->singleStep(), 0.02);
    // The record stands at 150, short of the optical maximum of 200, so digital zoom is still
    // locked.
    QVERIFY(!control(panel, "digitalZoom_horizontalSlider")->isEnabled());

    QSignalSpy sent(&panel, &CamSettings::setCameraZoomValue);
    QSignalSpy texts(&panel, &CamSettings::magnificationChanged);
    box->setValue(1.5);
    QCOMPARE(slider->value(), 50);
    // The box moves the slider and the slider updates the box; one user change must still reach
    // the camera as a single command, without an echo.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toInt(), 50);
    QCOMPARE(texts.last().at(0).toString(), QStringLiteral("1.50X"));

    // Digital zoom only at the optical maximum; leaving it resets it.
    slider->setValue(200);
    QVERIFY(control(panel, "digitalZoom_horizontalSlider")->isEnabled());
    QSignalSpy digital(&panel, &CamSettings::setCameraDZoomValue);
    control<QSlider>(panel, "digitalZoom_horizontalSlider")->setValue(5);
    // Ten slider steps make 1x: 1 + 5 / 10 = 1.5.
    QCOMPARE(control<QDoubleSpinBox>(panel, "digitalZoom_spinBox")->value(), 1.5);
    QCOMPARE(digital.last().at(0).toInt(), 5);
    // The text shows the product of both zooms: 4.0 optical times 1.5 digital.
    QCOMPARE(texts.last().at(0).toString(), QStringLiteral("6.00X"));
    slider->setValue(199);
    QVERIFY(!control(panel, "digitalZoom_horizontalSlider")->isEnabled());
    QCOMPARE(control<QSlider>(panel, "digitalZoom_horizontalSlider")->value(), 0);
    // The reset also goes out to the camera; otherwise the device would keep its digital factor
    // while the slider shows 0.
    QCOMPARE(digital.last().at(0).toInt(), 0);

    // 1.25 lies halfway between two slider steps, (1.25 - 1) * 10 = 2.5, and the lower one is
    // expected. 1.5 maps exactly to 5, the inverse of the check above.
    QCOMPARE(camsettings::digitalSliderFromFactor(1.25), 2);
    QCOMPARE(camsettings::digitalSliderFromFactor(1.5), 5);
}

void LensAndRegionsTest::digitalZoomRemapping()
{
    CamSettings panel;
    CameraInfo info = lensRecord();
    // Puts the optical zoom at its maximum, where digital zoom is enabled.
    info.zoom.value = 200;
    info.dzoom = range(0, 56, 0);
    // With uiMapped set, the slider runs over uiMin to uiMax while the camera keeps its own range,
    // here 0 to 30 against 0 to 56.
    info.dzoom.uiMapped = true;
    info.dzoom.uiMin = 0;
    info.dzoom.uiMax = 30;
    panel.applyCameraInfo(info);
    QSignalSpy digital(&panel, &CamSettings::setCameraDZoomValue);
    QSignalSpy texts(&panel, &CamSettings::magnificationChanged);
    // The received value is taken in slider units and scaled on the way out: 15 / 30 * 56 = 28.
    panel.onRecvCameraDZoomValue(15);
    QCOMPARE(digital.count(), 1);
    QCOMPARE(digital.at(0).at(0).toInt(), 28);
    // The same slider value again sends nothing at all.
    panel.form()->get<QSlider>("digitalZoom_horizontalSlider")->valueChanged(15);
    QCOMPARE(digital.count(), 1);
    QCOMPARE(texts.count(), 1);
}

void LensAndRegionsTest::singleZoomSteps()
{
    CamSettings panel;
    CameraInfo info = lensRecord();
    // At the optical maximum digital zoom is unlocked, so the first steps below act on the digital
    // slider.
    info.zoom.value = 200;
    panel.applyCameraInfo(info);
    auto *optical = control<QSlider>(panel, "zoom_horizontalSlider");
    auto *digital = control<QSlider>(panel, "digitalZoom_horizontalSlider");
    // A state for which neither slider may move.
    panel.onIncreaseOrDecreaseZoomSingleStep(ZoomState(3));
    QCOMPARE(optical->value(), 200);
    QCOMPARE(digital->value(), 0);
    panel.onIncreaseOrDecreaseZoomSingleStep(ZoomIn); // digital enabled: it steps
    QCOMPARE(digital->value(), 1);
    panel.onIncreaseOrDecreaseZoomSingleStep(ZoomOut);
    QCOMPARE(digital->value(), 0);
    panel.onIncreaseOrDecreaseZoomSingleStep(ZoomOut); // digital at its minimum: optical
    QCOMPARE(optical->value(), 199);
}

// Preset n divides width and height by 2 to the power n and centres the result in the frame;
// indexes outside 0 to 4 give an empty rectangle.
void LensAndRegionsTest::roiPresets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("whole frame") << 0 << 0 << QRect(0, 0, 1920, 1080);
    QTest::newRow("half") << 1 << 0 << QRect(480, 270, 960, 540);
    QTest::newRow("quarter") << 2 << 0 << QRect(720, 405, 480, 270);
    // Integer division shows here: 1080 / 16 = 67.5 becomes 67, and the top edge (1080 - 67) / 2 =
    // 506.5 becomes 506.
    QTest::newRow("sixteenth") << 4 << 0 << QRect(900, 506, 120, 67);
    QTest::newRow("unknown index") << 5 << 0 << QRect(0, 0, 0, 0);
    QTest::newRow("negative index") << -1 << 0 << QRect(0, 0, 0, 0);
    QTest::newRow("whole frame, half turn") << 0 << 180 << QRect(0, 0, 1920, 1080);
    // The upright top edge would be (1080 - 135) / 2 = 472.5, cut to 472. Seen from the other side
    // after a half turn it is 1080 - 472 - 135 = 473, so the lost half pixel changes sides.
    QTest::newRow("eighth, half turn") << 3 << 180 << QRect(840, 473, 240, 135);
    // A quarter turn does not swap width and height in the result; the rectangle stays in the
    // frame's 1920x1080 coordinates.
    QTest::newRow("whole frame, quarter turn") << 0 << 90 << QRect(0, 0, 1920, 1080);
    QTest::newRow("quarter, three quarter turn") << 2 << 270 << QRect(720, 405, 480, 270);
}

void LensAndRegionsTest::roiPresets()
{
    QFETCH(int, index);
    QFETCH(int, rotation);
    QFETCH(QRect, rect);
    QCOMPARE(camsettings::roiPreset(index, 1920, 1080, rotation), rect);
}

// Follows a stored preset from the settings to the spin boxes, the view and the camera. The index
// set here stays in the shared settings object after this test.
void LensAndRegionsTest::roiPresetSentInSensorSteps()
{
    SettingIni::instance()->setRoiRegionProperty(RoiRegionProperty::RoiRegionIndex, 2);
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    panel.onResolutionChange(CameraResolution(1920, 1080));
    QSignalSpy view(&panel, &CamSettings::roiRegionStatusChanged);
    // The first toggle after a record restores the stored preset.
    control<QCheckBox>(panel, "chooseRoi_checkBox")->setChecked(true);
    QCOMPARE(control<QComboBox>(panel, "roiRegion_ComboBox")->currentIndex(), 2);
    QCOMPARE(control<QSpinBox>(panel, "roiWidth_spinBox")->value(), 480);
    // The spin boxes keep the exact preset, while the region signalled below is rounded down.
    QCOMPARE(control<QSpinBox>(panel, "roiY_spinBox")->value(), 405);
    QCOMPARE(view.count(), 1);
    const auto region = view.at(0).at(0).value<CameraControlRegion>();
    // Y goes from 405 to 404 and the height from 270 to 264; 720 and 480 already fit and pass
    // unchanged.
    QCOMPARE(QRect(region.x, region.y, region.width, region.height), QRect(720, 404, 480, 264));
    QVERIFY(region.check);

    QSignalSpy camera(&panel, &CamSettings::setCameraRoiRegion);
    // An empty region must never be sent: with width 0 the crop button has no effect on the
    // camera, and with 480 restored the same click sends one region.
    control<QSpinBox>(panel, "roiWidth_spinBox")->setValue(0);
    panel.form()->get<QPushButton>("crop_btn")->click();
    QCOMPARE(camera.count(), 0);
    control<QSpinBox>(panel, "roiWidth_spinBox")->setValue(480);
    panel.form()->get<QPushButton>("crop_btn")->click();
    QCOMPARE(camera.count(), 1);
}

// The grid maximum is 4, so cell coordinates run from 0 to 4 and mirroring replaces c by 4 - c: 1
// becomes 3, 3 becomes 1 and 2 stays.
void LensAndRegionsTest::focusCellMirror_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QPoint>("mirrored");
    // Large cells, 4 x 4 grid.
    QTest::newRow("upright, across") << QPoint(1, 3) << 0 << true << QPoint(3, 3);
    QTest::newRow("upright, up and down") << QPoint(1, 3) << 0 << false << QPoint(1, 1);
    QTest::newRow("half turn, across") << QPoint(1, 3) << 180 << true << QPoint(3, 3);
    // After a quarter turn the screen's horizontal runs along the grid's vertical, so an across
    // flip changes y (3 to 1) and leaves x alone. At 0 and 180 degrees it changes x.
    QTest::newRow("quarter turn, across") << QPoint(1, 3) << 90 << true << QPoint(1, 1);
    QTest::newRow("quarter turn, up and down") << QPoint(1, 3) << 90 << false << QPoint(3, 3);
    QTest::newRow("three quarters, across") << QPoint(0, 1) << 270 << true << QPoint(0, 3);
}

void LensAndRegionsTest::focusCellMirror()
{
    QFETCH(QPoint, cell);
    QFETCH(int, rotation);
    QFETCH(bool, horizontal);
    QFETCH(QPoint, mirrored);
    QCOMPARE(camsettings::mirrorFocusCell(cell.x(), cell.y(), 4, 4, rotation, horizontal), mirrored);
}

void LensAndRegionsTest::flipMirrorsTheLocalExposureRegion()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    // Local exposure has to be on before the flip, because the region moves only while in use. The
    // spy comes afterwards so that it counts the flips alone.
    control<QRadioButton>(panel, "enableLocalExp_rBtn")->setChecked(true);
    QSignalSpy view(&panel, &CamSettings::expRegionStatusChanged);
    control<QRadioButton>(panel, "horizontalFlip_rBtn")->setChecked(true);
    QCOMPARE(view.count(), 1);
    auto region = view.at(0).at(0).value<CameraControlRegion>();
    // The left edge becomes 1920 - 100 - 200 = 1620; y and the size stay.
    QCOMPARE(QRect(region.x, region.y, region.width, region.height), QRect(1620, 50, 200, 100));
    control<QRadioButton>(panel, "verticalFlip_rBtn")->setChecked(true);
    region = view.at(1).at(0).value<CameraControlRegion>();
    // The flips add up: y becomes 1080 - 50 - 100 = 930 while x keeps its mirrored 1620.
    QCOMPARE(QRect(region.x, region.y, region.width, region.height), QRect(1620, 930, 200, 100));

    // A region not in use stays where it is.
    control<QRadioButton>(panel, "enableGlobalExp_rBtn")->setChecked(true);
    const int before = view.count();
    control<QRadioButton>(panel, "horizontalFlip_rBtn")->setChecked(false);
    QCOMPARE(view.count(), before);
}

// Display needs both the local mode and the ticked box. Switching to global hides the region but
// leaves the tick in place, so that returning to local shows it again without a further click.
void LensAndRegionsTest::localRegionShownOnlyWhileInUse()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    QSignalSpy view(&panel, &CamSettings::expRegionStatusChanged);
    auto *show = control<QCheckBox>(panel, "displayExpRegion_checkBox");
    control<QRadioButton>(panel, "enableLocalExp_rBtn")->setChecked(true);
    show->setChecked(true);
    QVERIFY(view.last().at(0).value<CameraControlRegion>().displayRegion);
    control<QRadioButton>(panel, "enableGlobalExp_rBtn")->setChecked(true);
    QVERIFY(!view.last().at(0).value<CameraControlRegion>().displayRegion);
    QVERIFY(!show->isEnabled());
    QVERIFY(show->isChecked());
    control<QRadioButton>(panel, "enableLocalExp_rBtn")->setChecked(true);
    const auto region = view.last().at(0).value<CameraControlRegion>();
    QVERIFY(region.displayRegion);
    QVERIFY(region.check);

    // A camera reply switches the region and reports it to the view.
    const int before = view.count();
    panel.onRecvCameraExpRegion(false, 0, 0, 0, 0);
    QVERIFY(control<QRadioButton>(panel, "enableGlobalExp_rBtn")->isChecked());
    // One reply leads to exactly one report, although it also changes the radio buttons.
    QCOMPARE(view.count(), before + 1);
    QVERIFY(!view.last().at(0).value<CameraControlRegion>().check);
}

void LensAndRegionsTest::rotationSwapsTheRoiSize()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    auto *width = control<QSpinBox>(panel, "roiWidth_spinBox");
    auto *height = control<QSpinBox>(panel, "roiHeight_spinBox");
    QCOMPARE(width->value(), 1920);
    panel.onRecvVideoRotate(90);
    QCOMPARE(width->value(), 1080);
    QCOMPARE(height->value(), 1920);
    // The maximum must follow the rotation too: QSpinBox clamps to its range, so a height limited
    // to 1080 could not take 1920.
    QCOMPARE(height->maximum(), 1920);
    // From 90 to 270 degrees the frame stays on its side, so the sizes must not be swapped a
    // second time.
    panel.onRecvVideoRotate(270);
    QCOMPARE(width->value(), 1080);
    QCOMPARE(height->value(), 1920);
    QCOMPARE(panel.rotateAngle(), 270);
}

void LensAndRegionsTest::focusSpeedZeroStopsTheDistance()
{
    CamSettings panel;
    CameraInfo info = lensRecord();
    // Distance support makes the panel ask for distances by itself; the wait below runs the event
    // loop until the first request arrives.
    info.tofSupported = true;
    panel.applyCameraInfo(info);
    QSignalSpy distance(&panel, &CamSettings::getCameraTofDistance);
    QSignalSpy speeds(&panel, &CamSettings::setCameraFocusSpeed);
    auto *speed = control<QComboBox>(panel, "focusSpeed_comboBox");
    QCOMPARE(speed->count(), 4);
    // The item text counts from 1 while the value sent counts from 0, so item "1" stands for speed
    // 0.
    QCOMPARE(speed->itemText(0), QStringLiteral("1"));
    QCOMPARE(speed->currentData().toInt(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(distance.count() > 0, kEventWaitMs);
    // A non-zero reading first, so that the return to 0 after choosing speed 0 is visible.
    control<QProgressBar>(panel, "tof_progressBar")->setValue(40);
    speed->setCurrentIndex(0);
    QCOMPARE(speeds.last().at(0).toInt(), 0);
    QCOMPARE(control<QLabel>(panel, "tofValue_lab")->text(), QStringLiteral("0"));
    QCOMPARE(control<QProgressBar>(panel, "tof_progressBar")->value(), 0);
    QVERIFY(!control(panel, "tof_progressBar")->isEnabled());
    // A speed the list lacks leaves no item current.
    panel.onRecvCameraFocusSpeed(9);
    QCOMPARE(speed->currentIndex(), -1);
}

// Plays the camera's part by calling the receive slots directly. The one-shot run stays pending
// until a state of false arrives; then polling stops, the focus value is requested once and the
// controls settle in one-shot mode.
void LensAndRegionsTest::oneShotFocusForFusionEnds()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    QSignalSpy modes(&panel, &CamSettings::setCameraFocusMode);
    QSignalSpy value(&panel, &CamSettings::getCameraFocusValue);
    panel.onTriggerFocusOnceForFusion();
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).value<FocusMode>(), FocusModeOnce);
    QVERIFY(panel.focusOncePending());
    panel.onRecvCameraFocusState(true); // still running
    QVERIFY(panel.focusOncePending());
    QCOMPARE(value.count(), 0);
    panel.onRecvCameraFocusState(false);
    QVERIFY(!panel.focusOncePending());
    QVERIFY(!panel.focusStatePolling());
    QVERIFY(panel.focusOnceButton()->isChecked());
    QCOMPARE(modes.count(), 1); // shown, not asked for again
    QCOMPARE(value.count(), 1);
    QVERIFY(panel.focusOnceTriggerButton()->isEnabled());
    // The manual focus slider stays locked, since the panel remains in one-shot mode after the
    // run.
    QVERIFY(!control(panel, "focusValue_horizontalSlider")->isEnabled());
}

void LensAndRegionsTest::histogramBounds()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    auto *left = control<QSpinBox>(panel, "histogramLeft_spinBox");
    auto *right = control<QSpinBox>(panel, "histogramRight_spinBox");
    QSignalSpy sent(&panel, &CamSettings::setHistogramBoundaries);

    // "RGB" is current after a record: typed bounds go to all three.
    left->setValue(200);
    right->setValue(100);
    // Emitted by hand because setValue from code does not raise editingFinished. Only then are the
    // crossed bounds 200 and 100 put in order, and the single signal counted below covers both
    // entries.
    left->editingFinished();
    QCOMPARE(left->value(), 100);
    QCOMPARE(right->value(), 200);
    for (const HistogramBoundaryInfo &entry : panel.histogramBoundaries())
        QCOMPARE(qMakePair(entry.lower, entry.upper), qMakePair(100, 200));
    QCOMPARE(sent.count(), 1);

    // One channel: only its entry; a cursor beyond its partner is stored as
    // it is.
    auto *channels = control<QComboBox>(panel, "histogramChannel_comboBox");
    channels->setCurrentIndex(channels->findData(1));
    // The position 230.4 is stored as 230, above the upper bound of 200; unlike typed bounds, a
    // dragged pair is not put in order.
    panel.onHistogramCursorChanged(0, true, 230.4);
    const auto bounds = panel.histogramBoundaries();
    QCOMPARE(qMakePair(bounds[1].lower, bounds[1].upper), qMakePair(230, 200));
    QCOMPARE(qMakePair(bounds[0].lower, bounds[0].upper), qMakePair(100, 200));
    // Moving the other cursor leaves the lower bound at 230.
    panel.onHistogramCursorChanged(1, true, 10);
    QCOMPARE(panel.histogramBoundaries()[1].lower, 230);

    // The value axis follows the largest count, once.
    auto *plot = control<ECustomPlot>(panel, "histogram_customPlot");
    HistogramChannelInfo red;
    red.channel = 0;
    red.histogram = {{10, 100}, {20, 5000}};
    panel.onRecvHistogramInfos({red});
    QCOMPARE(plot->valueUpper(), 5000.0);
    QCOMPARE(plot->graphDataCount(0), 2);
    // Channel 1 is selected, so the graph of channel 0 holds its two points but stays hidden.
    QVERIFY(!plot->graphVisible(0));
    QVERIFY(plot->graphVisible(1));
}

// Cells are given in the rotated view and sent in the camera's own grid. The area choice decides
// the grid: up to 16 by 14 from the record, or up to 4 by 4 for large cells.
void LensAndRegionsTest::gridFocusCellUnderRotation()
{
    CamSettings panel;
    CameraInfo info = lensRecord();
    info.focus.regionVersion = 1;
    info.focus.region.enable = true;
    info.focus.region.modeSelectable = true;
    info.focus.region.mode = 0;
    info.focus.region.x = range(0, 16, 8);
    info.focus.region.y = range(0, 14, 7);
    panel.applyCameraInfo(info);
    auto *areas = control<QComboBox>(panel, "focusRegionArea_comboBox");
    QCOMPARE(areas->currentData().toInt(), 0);

    // Large cells: a 4 x 4 grid centred.
    areas->setCurrentIndex(areas->findData(1));
    QCOMPARE(control<QSlider>(panel, "focusRegionX_horizontalSlider")->maximum(), 4);
    QCOMPARE(control<QSlider>(panel, "focusRegionY_horizontalSlider")->value(), 2);

    QSignalSpy sent(&panel, &CamSettings::setCameraFocusRegion);
    panel.onRecvVideoRotate(90);
    panel.onSetFocusRegion(1, 2, 3);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(1).toInt(), 1);
    // At 90 degrees the axes trade places: the view's (2, 3) goes out as (3, 2).
    QCOMPARE(sent.at(0).at(2).toInt(), 3);
    QCOMPARE(sent.at(0).at(3).toInt(), 2);
    panel.onRecvVideoRotate(180);
    panel.onSetFocusRegion(0, 5, 4);
    // At 180 degrees both axes are mirrored against the fine grid: 16 - 5 = 11 and 14 - 4 = 10.
    QCOMPARE(sent.at(1).at(2).toInt(), 11);
    QCOMPARE(sent.at(1).at(3).toInt(), 10);
}

void LensAndRegionsTest::localFocusRegionKeptAcrossModes()
{
    CamSettings panel;
    panel.applyCameraInfo(lensRecord());
    auto *local = control<QRadioButton>(panel, "enableLocalFocus_rBtn");
    QVERIFY(local->isEnabled());
    local->setChecked(true);
    QVERIFY(panel.focusStatePolling()); // the camera reports the end of its run
    QSignalSpy view(&panel, &CamSettings::focusRegionV2StatusChanged);
    panel.focusManualButton()->setChecked(true);
    // Manual focus has no use for a region: the panel falls back to global, locks the local button
    // and hides the rectangle, yet remembers the local choice for the way back.
    QVERIFY(control<QRadioButton>(panel, "enableGlobalFocus_rBtn")->isChecked());
    QVERIFY(!local->isEnabled());
    QVERIFY(!view.last().at(0).value<CameraControlRegion>().displayRegion);
    // Back to automatic focus: the local region is in use again.
    panel.focusAutoButton()->setChecked(true);
    QVERIFY(local->isChecked());
    QVERIFY(view.last().at(0).value<CameraControlRegion>().check);
}

// Supplies main with an application object, which widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(LensAndRegionsTest)
#include "test_gui_lens_and_regions.moc"
