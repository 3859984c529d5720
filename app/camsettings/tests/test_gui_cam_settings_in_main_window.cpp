// The camera settings panel in the running main window, with simulated USB
// cameras: it is the device page with both tabs; one camera opens by itself
// and is wired once; of two, the chosen one opens; the language switch
// reaches the panel's texts; folding survives a restart of the window; and
// closing the window with a camera streaming ends the panel's threads
// without thread warnings.
#include "mainwindow/MainWindow2.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "frame/I420BufferInterface.h"
#include "frame/VideoFrame.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/EventWait.h"
#include "testsupport/FoldingRecord.h"
#include "testsupport/FurtherSearch.h"
#include "testsupport/LanguageFiles.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/WarningLog.h"
#include "video/CameraPlayThread.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

const char *const kOneCamera = R"({"cameras": [
  {"name": "solo", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

const char *const kTwoCameras = R"({"cameras": [
  {"name": "left", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]},
  {"name": "right", "vid": "3e51", "pid": "2203", "port": "1-3", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// Mean luma of the lower half of the live
// pictures (the top carries the frame counter), over every frame seen.
struct PictureMeter : QObject
{
    int frames = 0;
    double luma = 0.0;
    int width = 0;

    void measure(const VideoFrame &frame)
    {
        auto buffer = frame.videoFrameBuffer();
        if (!buffer)
            return;
        std::shared_ptr<I420BufferInterface> i420 = buffer->ToI420();
        if (!i420)
            return;
        double y = 0.0;
        int ny = 0;
        for (int row = i420->height() / 2; row < i420->height(); row += 4)
            for (int col = 0; col < i420->width(); col += 4, ++ny)
                y += i420->DataY()[row * i420->StrideY() + col];
        luma = y / qMax(1, ny);
        width = i420->width();
        ++frames;
    }
};

} // namespace

class CamSettingsInMainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void panelIsTheDevicePage();
    void oneCameraOpensAndClosingIsClean();
    void ofTwoCamerasTheChosenOneOpens();
    void controlsChangeTheLivePicture();
    void liveResolutionReachesTheStream();

private:
    bool useCameras(const char *json);
    std::unique_ptr<MainWindow2> makeWindow();
    // Shows the window with every control offered and waits until its
    // camera's frames reach meter; false when they do not.
    bool startStreaming(std::unique_ptr<MainWindow2> &window, PictureMeter &meter);
    QTemporaryDir m_dir;
};

void CamSettingsInMainWindowTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    WarningLog::install();
}

void CamSettingsInMainWindowTest::cleanup() { qunsetenv("KTCAM_SIMULATED_CAMERAS"); }

bool CamSettingsInMainWindowTest::useCameras(const char *json)
{
    return useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(json))), json);
}

std::unique_ptr<MainWindow2> CamSettingsInMainWindowTest::makeWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

bool CamSettingsInMainWindowTest::startStreaming(std::unique_ptr<MainWindow2> &window, PictureMeter &meter)
{
    offerEveryDisplayOption();
    window = makeWindow();
    if (!QTest::qWaitFor([&] { return window->cameraPlayThread() && window->cameraPlayThread()->isRunning(); },
                         kOpenTimeoutMs)) {
        qWarning("the camera's capture thread did not start");
        return false;
    }
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &meter,
            [&meter](VideoFrame frame, int) { meter.measure(frame); });
    if (!QTest::qWaitFor([&] { return meter.frames > 3; }, kOpenTimeoutMs)) {
        qWarning("no frames reached the test");
        return false;
    }
    return true;
}

void CamSettingsInMainWindowTest::panelIsTheDevicePage()
{
    QVERIFY(useCameras(R"({"cameras": []})"));
    SettingIni::instance()->setControlInterfaceStateProperty(ControlInterfaceStateProperty::ShowZoomWidget, true);
    {
        auto window = makeWindow();
        CamSettings *panel = window->form()->devicePage_widget;
        QCOMPARE(window->form()->stackedWidget->indexOf(panel) >= 0, true);
        QCOMPARE(panel->count(), 2);
        for (const char *name : {"camera_comboBox", "cameraOpen_btn", "focusSettings_widget", "gamma_widget",
                                 "lockAdvSettings_btn", "histogram_customPlot", "objectiveBtn7"})
            QVERIFY2(panel->form()->widget(QLatin1String(name)), name);

        // The language switch of the window reaches the panel.
        auto *exposure = panel->findChild<QPushButton *>(QStringLiteral("exp_btn"));
        QCOMPARE(exposure->text(), QStringLiteral("Exposure"));
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_zh_CN.xml")));
        window->slotLanguageChange(0);
        QCOMPARE(exposure->text(), languageFileText(QStringLiteral("zh_CN"), QStringLiteral("id_exposure")));
        QVERIFY(exposure->text() != QStringLiteral("Exposure"));
        QCOMPARE(panel->tabText(1), languageFileText(QStringLiteral("zh_CN"), QStringLiteral("id_advanced_settings")));
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        window->slotLanguageChange(0);
        QCOMPARE(exposure->text(), QStringLiteral("Exposure"));

        // Folded by the user; the window closes.
        panel->applyCameraInfo(recordWithSections());
        QVERIFY(!panel->findChild<QWidget *>(QStringLiteral("zoomSettings_widget"))->isHidden());
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("zoom_btn")), Qt::LeftButton);
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("zoomSettings_widget"))->isHidden());
    }
    auto window = makeWindow();
    CamSettings *panel = window->form()->devicePage_widget;
    panel->applyCameraInfo(recordWithSections());
    QVERIFY(panel->findChild<QWidget *>(QStringLiteral("zoomSettings_widget"))->isHidden());
}

void CamSettingsInMainWindowTest::oneCameraOpensAndClosingIsClean()
{
    QVERIFY(useCameras(kOneCamera));
    auto window = makeWindow();
    CamSettings *panel = window->form()->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QVERIFY(panel->camera());
    QVERIFY(panel->camera()->thread() != panel->thread());
    const int wired = panel->cameraConnectionCount();
    QVERIFY(wired > 0);
    QCOMPARE(panel->cameraComboBox()->count(), 1);
    QVERIFY(panel->searchThread()->isRunning());
    QVERIFY(!panel->cameraControlsHidden());

    // Closed on request and reopened from the list: wired exactly once again.
    panel->closeAllCameras();
    QCOMPARE(panel->cameraConnectionCount(), 0);
    panel->cameraOpenButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QCOMPARE(panel->cameraConnectionCount(), wired);

    QSignalSpy parametersDone(panel->parameterThread(), &QThread::finished);
    QSignalSpy searchDone(panel->searchThread(), &QThread::finished);
    WarningLog::clear();
    window.reset();
    QCOMPARE(parametersDone.count(), 1);
    QCOMPARE(searchDone.count(), 1);
    for (const QString &w : WarningLog::messages())
        QVERIFY2(!w.contains(QLatin1String("thread"), Qt::CaseInsensitive), qPrintable(w));
}

void CamSettingsInMainWindowTest::ofTwoCamerasTheChosenOneOpens()
{
    QVERIFY(useCameras(kTwoCameras));
    auto window = makeWindow();
    CamSettings *panel = window->form()->devicePage_widget;
    QComboBox *list = panel->cameraComboBox();
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, kOpenTimeoutMs);
    QSignalSpy opens(panel, &CamSettings::openCam);
    QSignalSpy pending(panel, &CamSettings::automaticOpeningPending);
    // Further searches: two cameras open nothing by themselves.
    QVERIFY2(waitForFurtherSearches(panel), "no further camera search reached the device page");
    QCOMPARE(pending.count(), 0);
    QCOMPARE(opens.count(), 0);
    QVERIFY(!window->cameraPlayThread());

    int chosen = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).value<CameraSearcher::SearchInfo>().uniqueName.contains(QLatin1String("2203")))
            chosen = i;
    QVERIFY(chosen >= 0);
    list->setCurrentIndex(chosen);
    panel->cameraOpenButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QCOMPARE(opens.count(), 1);
    const auto info = opens.at(0).at(0).value<CameraSearcher::SearchInfo>();
    QCOMPARE(info.uniqueName, list->itemData(chosen).value<CameraSearcher::SearchInfo>().uniqueName);
    QCOMPARE(panel->openedCameras().keys(), QStringList{info.uniqueName});
}

void CamSettingsInMainWindowTest::controlsChangeTheLivePicture()
{
    QVERIFY(useCameras(kOneCamera));
    std::unique_ptr<MainWindow2> window;
    PictureMeter meter;
    QVERIFY(startStreaming(window, meter));
    CamSettings *panel = window->form()->devicePage_widget;
    const double luma = meter.luma;
    // The panel agrees with the stream on the size.
    QCOMPARE(panel->previewResolution().width, 1280);
    QCOMPARE(panel->previewResolution().height, 720);

    const auto get = [panel](const char *name) { return panel->form()->widget(QLatin1String(name)); };
    QVERIFY(!get("exp_btn")->isHidden());
    qobject_cast<QRadioButton *>(get("expManual_rBtn"))->setChecked(true);
    auto *gain = qobject_cast<QSlider *>(get("gain_horizontalSlider"));
    // A record restored from an earlier session may already hold a target
    // value, so each control first moves to the other end.
    gain->setValue(gain->minimum());
    gain->setValue(gain->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.luma > luma * 1.5, kEventWaitMs);

    gain->setValue(gain->minimum());
    auto *shutter = qobject_cast<QDoubleSpinBox *>(get("shutter_doubleSpinBox"));
    shutter->setValue(shutter->maximum() / 2);
    shutter->setValue(shutter->minimum());
    QTRY_VERIFY_WITH_TIMEOUT(meter.luma < luma * 0.5, kEventWaitMs);

    // Pause stops the picture, a second press resumes it.
    panel->pauseButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread()->isPaused(), kEventWaitMs);
    // A frame handed off as the pause came has left once the thread's lock
    // is free (openParams() takes it); its queued delivery is taken in here.
    window->cameraPlayThread()->openParams();
    QCoreApplication::sendPostedEvents();
    const int pausedAt = meter.frames;
    // Two rate reports while paused: the camera went on delivering frames
    // for a whole report, and none was passed on.
    int rates = 0;
    connect(window->cameraPlayThread().data(), &CameraPlayThread::sendFps, &meter, [&rates] { ++rates; });
    QTRY_VERIFY2_WITH_TIMEOUT(rates >= 2, "the paused camera sent no frames", kEventWaitMs);
    QCOMPARE(meter.frames, pausedAt);
    panel->pauseButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(meter.frames > pausedAt + 3, kEventWaitMs);
}

void CamSettingsInMainWindowTest::liveResolutionReachesTheStream()
{
    QVERIFY(useCameras(R"({"cameras": [
  {"name": "two-sizes", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]},
                    {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}]}]})"));
    std::unique_ptr<MainWindow2> window;
    PictureMeter meter;
    QVERIFY(startStreaming(window, meter));
    CamSettings *panel = window->form()->devicePage_widget;
    const auto get = [panel](const char *name) { return panel->form()->widget(QLatin1String(name)); };

    // Another live resolution reaches the capture thread's stream, and back.
    auto *sizes = qobject_cast<QComboBox *>(get("previewRes_comboBox"));
    QCOMPARE(sizes->count(), 2);
    QCOMPARE(meter.width, panel->previewResolution().width);
    for (const int width : {meter.width == 1280 ? 1920 : 1280, meter.width}) {
        const int index = sizes->findText(width == 1280 ? QStringLiteral("1280x720") : QStringLiteral("1920x1080"));
        QVERIFY(index >= 0);
        sizes->setCurrentIndex(index);
        QTRY_COMPARE_WITH_TIMEOUT(meter.width, width, 15000);
        QCOMPARE(panel->previewResolution().width, width);
    }
}

QTEST_MAIN(CamSettingsInMainWindowTest)
#include "test_gui_cam_settings_in_main_window.moc"
