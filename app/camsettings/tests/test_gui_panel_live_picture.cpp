// The camera settings panel against the live picture of the running
// program, on simulated USB cameras: a camera whose pictures are all below
// the program's minimum opens on a fresh record; the white-balance controls
// tint the picture (manual gains, automatic and one-shot balance); flip,
// mirror and rotation turn it; and a recording started after the panel
// changed the resolution holds pictures of the new size.
#include "mainwindow/MainWindow2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "frame/I420BufferInterface.h"
#include "frame/VideoFrame.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/PictureMeter.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kChangeTimeoutMs = 15000;

} // namespace

class PanelLivePictureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void smallPicturesOpenOnAFreshRecord();
    void whiteBalanceTintsThePicture();
    void flipMirrorAndRotationTurnThePicture();
    void recordingAfterAResolutionChange();

private:
    // The main window on the cameras of json, with the camera open and its
    // pictures measured.
    std::unique_ptr<MainWindow2> openWindow(const QByteArray &json);
    QWidget *control(const char *name) const
    {
        return m_window->form()->devicePage_widget->form()->widget(QLatin1String(name));
    }
    // The section is offered (its fold button shown) and is unfolded.
    bool unfold(const char *button, const char *section) const
    {
        if (control(button)->isHidden())
            return false;
        if (control(section)->isHidden())
            qobject_cast<QAbstractButton *>(control(button))->click();
        return !control(section)->isHidden();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow2> m_window;
    PictureMeter m_meter;
};

void PanelLivePictureTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    // Every control of the panel shown.
    offerEveryDisplayOption();
}

void PanelLivePictureTest::cleanup()
{
    m_window.reset();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

std::unique_ptr<MainWindow2> PanelLivePictureTest::openWindow(const QByteArray &json)
{
    if (!useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(json))), json))
        return nullptr;
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    const QDeadlineTimer deadline(kOpenTimeoutMs);
    while (!(window->cameraPlayThread() && window->cameraPlayThread()->isRunning()) && !deadline.hasExpired())
        QTest::qWait(50);
    if (!window->cameraPlayThread())
        return window;
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &m_meter,
            [this](VideoFrame frame, int) { m_meter.measure(frame); });
    return window;
}

void PanelLivePictureTest::smallPicturesOpenOnAFreshRecord()
{
    // A port of its own makes the camera's record a fresh one on every run:
    // the default record's 1920x1080 is not offered, nor is anything at or
    // above the program's minimum size.
    const QByteArray port = QByteArray::number(QDateTime::currentMSecsSinceEpoch() % 100000);
    m_window = openWindow(R"({"cameras": [
  {"name": "small", "vid": "3e51", "pid": "2231", "port": "8-)" + port + R"(", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})");
    QVERIFY(m_window && m_window->cameraPlayThread());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > 3, kOpenTimeoutMs);
    QCOMPARE(m_meter.last().width, 640);
    QCOMPARE(m_meter.last().height, 480);
    CamSettings *panel = m_window->form()->devicePage_widget;
    QCOMPARE(panel->previewResolution().width, 640);
    QCOMPARE(panel->previewResolution().height, 480);
    QCOMPARE(m_window->form()->resolution_label->text(), QStringLiteral("640x480"));
}

void PanelLivePictureTest::whiteBalanceTintsThePicture()
{
    // The support list adds white balance (fourth byte, bit 0) to the
    // simulated camera's own features.
    m_window = openWindow(R"({"cameras": [
  {"name": "colour", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "support": [255, 15, 3, 1],
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})");
    QVERIFY(m_window && m_window->cameraPlayThread());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > 3, kOpenTimeoutMs);
    QVERIFY(unfold("wB_btn", "wBSettings_widget"));
    QVERIFY(unfold("generalWB_btn", "generalWBSettings_widget"));
    auto *automatic = qobject_cast<QRadioButton *>(control("wBAuto_rBtn"));
    auto *manual = qobject_cast<QRadioButton *>(control("wBManual_rBtn"));
    auto *red = qobject_cast<QSlider *>(control("wBRed_horizontalSlider"));
    auto *green = qobject_cast<QSlider *>(control("wBGreen_horizontalSlider"));
    auto *blue = qobject_cast<QSlider *>(control("wBBlue_horizontalSlider"));

    // Automatic first: a neutral picture to compare with.
    automatic->setChecked(true);
    QVERIFY(!red->isEnabled());
    const int mark = m_meter.frames();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > mark + 5, kChangeTimeoutMs);
    const Picture neutral = m_meter.last();

    // The camera answers a switch to manual with its gains, the blue one
    // last; a slider moved before that answer would be set back.
    // Counted in this thread, after the panel (connected earlier) took it.
    int gainsAnswered = 0;
    connect(m_window->form()->devicePage_widget->camera().data(), &BaseCamera::sendWbBlueValue, this,
            [&gainsAnswered](int) { ++gainsAnswered; });
    manual->setChecked(true);
    QVERIFY(red->isEnabled() && blue->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(gainsAnswered == 1, kChangeTimeoutMs);
    // The camera's balanced gains come back to the sliders.
    QTRY_VERIFY_WITH_TIMEOUT(red->value() == green->value() && blue->value() == green->value(), kChangeTimeoutMs);
    const int balanced = green->value();
    QVERIFY(red->maximum() > balanced + 400 && blue->minimum() < balanced - 200);

    // More red, then less blue: each difference signal follows its gain.
    red->setValue(red->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return p.v() > neutral.v() + 40; }), kChangeTimeoutMs);
    QVERIFY(std::abs(m_meter.last().u() - neutral.u()) < 10);
    blue->setValue(blue->minimum());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return p.u() < neutral.u() - 40; }), kChangeTimeoutMs);

    // Automatic balance takes the tint away.
    automatic->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) {
                                 return std::abs(p.v() - neutral.v()) < 10 && std::abs(p.u() - neutral.u()) < 10;
                             }),
                             kChangeTimeoutMs);

    // Tinted by hand again, then one balance on request: manual mode stays,
    // the picture is neutral and the sliders show the measured gains.
    manual->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(gainsAnswered == 2, kChangeTimeoutMs);
    red->setValue(red->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return p.v() > neutral.v() + 40; }), kChangeTimeoutMs);
    qobject_cast<QAbstractButton *>(control("wBOnce_btn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(red->value() == balanced && manual->isChecked(), kChangeTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return std::abs(p.v() - neutral.v()) < 10; }),
                             kChangeTimeoutMs);
    QVERIFY(manual->isChecked() && red->isEnabled());
}

void PanelLivePictureTest::flipMirrorAndRotationTurnThePicture()
{
    m_window = openWindow(R"({"cameras": [
  {"name": "turn", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})");
    QVERIFY(m_window && m_window->cameraPlayThread());
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > 3, kOpenTimeoutMs);
    auto *mirror = qobject_cast<QAbstractButton *>(control("horizontalFlip_rBtn"));
    auto *flip = qobject_cast<QAbstractButton *>(control("verticalFlip_rBtn"));
    QVERIFY(!mirror->isHidden() && !flip->isHidden());
    // A record from an earlier run may have left either switched on.
    mirror->setChecked(false);
    flip->setChecked(false);
    const auto upright = [](const Picture &p) { return p.uLeft < p.uRight - 20 && p.vTop < p.vBottom - 20; };
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now(upright), kChangeTimeoutMs);

    mirror->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([](const Picture &p) {
                                 return p.uLeft > p.uRight + 20 && p.vTop < p.vBottom - 20;
                             }),
                             kChangeTimeoutMs);
    flip->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([](const Picture &p) {
                                 return p.uLeft > p.uRight + 20 && p.vTop > p.vBottom + 20;
                             }),
                             kChangeTimeoutMs);
    mirror->setChecked(false);
    flip->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now(upright), kChangeTimeoutMs);

    // A quarter turn: the picture stands upright, its left-to-right colour
    // ramp now runs from top to bottom; the half turn reverses both ramps.
    CamSettings *panel = m_window->form()->devicePage_widget;
    QVERIFY(unfold("rotate_btn", "rotate_widget"));
    qobject_cast<QAbstractButton *>(control("rotate2_rbtn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([](const Picture &p) {
                                 return p.width == 720 && p.height == 1280 && std::abs(p.uLeft - p.uRight) < 10;
                             }),
                             kChangeTimeoutMs);
    qobject_cast<QAbstractButton *>(control("rotate3_rbtn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([](const Picture &p) {
                                 return p.width == 1280 && p.uLeft > p.uRight + 20 && p.vTop > p.vBottom + 20;
                             }),
                             kChangeTimeoutMs);
    qobject_cast<QAbstractButton *>(control("rotate1_rbtn"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now(upright), kChangeTimeoutMs);
    QCOMPARE(panel->previewResolution().width, 1280);
}

void PanelLivePictureTest::recordingAfterAResolutionChange()
{
    const QString videos = m_dir.filePath(QStringLiteral("videos"));
    SettingIni *s = SettingIni::instance();
    s->setRecordProperty(RecordProperty::SavePath, videos);
    s->setRecordProperty(RecordProperty::QuickSaveVideo, true);
    s->setRecordProperty(RecordProperty::EnableTiming, false);
    s->setRecordProperty(RecordProperty::FileFormat, 0);
    s->setRecordProperty(RecordProperty::SaveTypeVideo, 4);
    s->setRecordProperty(RecordProperty::PrefixDataVideo, QStringLiteral("sized"));
    s->setRecordProperty(RecordProperty::AutoNumberingDigits, 4);
    QDir(videos).removeRecursively();

    m_window = openWindow(R"({"cameras": [
  {"name": "two-sizes", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]},
                    {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}]}]})");
    QVERIFY(m_window && m_window->cameraPlayThread());
    Ui::MainWindow2 *ui = m_window->form();
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.frames() > 3 && ui->record_btn->isEnabled(), kOpenTimeoutMs);

    // The panel moves the live picture to the size it is not at now.
    auto *sizes = qobject_cast<QComboBox *>(control("previewRes_comboBox"));
    const bool large = m_meter.last().width == 1920;
    const QString target = large ? QStringLiteral("1280x720") : QStringLiteral("1920x1080");
    const int width = large ? 1280 : 1920, height = large ? 720 : 1080;
    CamSettings *panel = ui->devicePage_widget;
    QSignalSpy told(panel, &CamSettings::signalCurResolution);
    sizes->setCurrentIndex(sizes->findText(target));
    // The choice itself sets the panel's preview size and tells the view,
    // before the camera's picture comes at that size: the regions and the
    // overlays are placed on the new size at once.
    QCOMPARE(panel->previewResolution(), CameraResolution(width, height));
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first().first().value<CameraResolution>(), CameraResolution(width, height));
    QTRY_VERIFY_WITH_TIMEOUT(m_meter.now([&](const Picture &p) { return p.width == width; }), kChangeTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(ui->record_btn->isEnabled(), kChangeTimeoutMs);

    QSignalSpy rendered(m_window->liveView(), &VideoWidget::renderDone);
    QSignalSpy recording(m_window->liveView()->recorder(), &VideoRecorder::recordingStarted);
    ui->record_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(recording.count(), 1, kOpenTimeoutMs);
    const int before = rendered.count();
    while (rendered.count() < before + 20)
        QVERIFY(rendered.wait(kOpenTimeoutMs));
    ui->record_btn->click();
    QVERIFY(!m_window->isRecording());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            box->close();
    QMetaObject::invokeMethod(m_window->liveView()->recorder(), [] {}, Qt::BlockingQueuedConnection);

    const QString movie = videos + QStringLiteral("/sized0001.mp4");
    QVERIFY2(QFile::exists(movie), qPrintable(movie));
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=width,height"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), movie});
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput()).trimmed(), QStringLiteral("%1,%2").arg(width).arg(height));
}

QTEST_MAIN(PanelLivePictureTest)
#include "test_gui_panel_live_picture.moc"
