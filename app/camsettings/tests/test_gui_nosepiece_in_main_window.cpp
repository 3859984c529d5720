// The nosepiece in the running program: with the nosepiece option on, the
// main window opens the simulated camera, the panel connects the objective
// nosepiece (a manual model on a pseudo-terminal) by itself, and turning
// the nosepiece selects the objective's button, its calibration in the
// camera tab, its parameter scheme and its focus offset.
#include "mainwindow/MainWindow2.h"

#include <QComboBox>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "calibration/SObjectiveButton.h"
#include "calibration/TurntableProtocol.h"
#include "calibration/tests/NosepieceDialogSupport.h"
#include "calibration/tests/SimulatedNosepiece.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/CalibrationRecords.h"
#include "testsupport/EventWait.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

using namespace NosepieceTest;

namespace {

constexpr int kOpenTimeoutMs = 30000;
// The nosepiece protocol's timers, ten times as long: the position poll
// then comes every 5 s, well inside kOpenTimeoutMs.
constexpr double kProtocolTimerScale = 10.0;

const char *const kFocusCamera = R"({"cameras": [
  {"name": "focus", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

} // namespace

class NosepieceInMainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void turningTheNosepieceSelectsTheObjective();

private:
    QTemporaryDir m_dir;
};

void NosepieceInMainWindowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    // The simulated nosepiece answers on this thread, the window's: while
    // the window opens its camera on a loaded machine, the thread may not
    // come back to the device for seconds, and the protocol's watchdog
    // (3 s without an answer) would take the silence for a lost device.
    TurntableProtocol::setTimerScale(kProtocolTimerScale);
}

void NosepieceInMainWindowTest::turningTheNosepieceSelectsTheObjective()
{
    QVERIFY(useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras.json")), kFocusCamera));
    SettingIni *store = SettingIni::instance();
    for (int key = 2; key <= 42; ++key)
        store->setDisplayOptionProperty(DisplayOptionProperty(key), true);

    // A manual nosepiece of five positions, turned to the first.
    SimulatedNosepiece device(SimulatedNosepiece::KT1774J);
    QVERIFY(device.isValid());
    device.setPosition(1);
    resetNosepiece(5, 0, QStringLiteral("KT1774J"));
    storeSlots({{0, 10.0}, {1, 20.0}});
    usePortTable({port(device.portName(), 0x0403, 0x6001)});
    QVERIFY(store->addCalibration(objectiveCalibration(0, "10X", 300, 0)));
    QVERIFY(store->addCalibration(objectiveCalibration(1, "20X", 420, 120)));

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CamSettings *panel = window->form()->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(panel->camera()->getCameraInfo().hue.supported, kOpenTimeoutMs);

    // The 20X objective's scheme: another hue than the camera's.
    const CameraInfo record = panel->camera()->getCameraInfo();
    const int hue = record.hue.value == record.hue.max ? record.hue.value - 1 : record.hue.value + 1;
    store->saveConfigurationScheme(panel->schemeCameraKey(), "2th Slot_20X", QJsonObject{{"Hue", hue}});
    panel->refreshSchemeList();

    // Connected without the user, and the first position is reported.
    QTRY_VERIFY_WITH_TIMEOUT(panel->curIsNosepiece(), kOpenTimeoutMs);
    QVERIFY(!panel->form()->widget("presetConfig_comboBox")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(panel->nosepieceSlot(), 0, kOpenTimeoutMs);
    QVERIFY(panel->objectiveButtons().at(0)->isChecked());
    auto *focus = panel->form()->get<QSlider>("focusValue_horizontalSlider");
    QVERIFY(focus->maximum() - focus->minimum() >= 200);
    const int start = focus->minimum() + 50;
    focus->setValue(start);
    QTRY_COMPARE_WITH_TIMEOUT(panel->camera()->getCameraInfo().focus.value.value, start, kEventWaitMs);

    const QList<VideoWidget *> views = window->findChildren<VideoWidget *>();
    QVERIFY(!views.isEmpty());
    device.setPosition(2);
    QTRY_COMPARE_WITH_TIMEOUT(panel->nosepieceSlot(), 1, kOpenTimeoutMs);
    QVERIFY(panel->objectiveButtons().at(1)->isChecked());
    auto *schemes = panel->form()->get<QComboBox>("presetConfig_comboBox");
    QCOMPARE(schemes->currentText(), QStringLiteral("2th Slot_20X"));
    QTRY_COMPARE_WITH_TIMEOUT(panel->camera()->getCameraInfo().hue.value, hue, kEventWaitMs);
    QCOMPARE(focus->value(), start + 120);
    QTRY_COMPARE_WITH_TIMEOUT(panel->camera()->getCameraInfo().focus.value.value, start + 120, kEventWaitMs);
    bool calibrated = false;
    for (VideoWidget *view : views)
        calibrated = calibrated
                     || (view->calibration().name == QStringLiteral("2th Slot")
                         && view->calibration().magnification == QStringLiteral("20X"));
    QVERIFY(calibrated);

    // Back to the first objective: the focus returns by the difference.
    device.setPosition(1);
    QTRY_COMPARE_WITH_TIMEOUT(panel->nosepieceSlot(), 0, kOpenTimeoutMs);
    QCOMPARE(focus->value(), start);
    QCOMPARE(schemes->currentText(), QStringLiteral("1th Slot_10X"));
}

QTEST_MAIN(NosepieceInMainWindowTest)
#include "test_gui_nosepiece_in_main_window.moc"
