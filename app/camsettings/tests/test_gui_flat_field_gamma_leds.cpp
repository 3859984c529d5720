// The flat-field, gamma-curve and LED sections of the camera settings panel
// in the running main window, on simulated USB cameras: a flat field
// captured with progress takes the lens shading of a shaded camera out of
// the live picture when switched on, goes to a ".ffc" file and comes back
// (a file of another size or no frame is refused); a curve edited in the
// tone-curve editor reaches the camera (its library trace and its picture)
// and the curve file, and a curve file comes back into editor and camera;
// the LED ring, link box and slider switch and dim the camera's segments,
// which the picture of an LED-lit camera shows.
#include "mainwindow/MainWindow2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QMutex>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "dialogs/RoundButton.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/AccessCodes.h"
#include "dialogs/SColorCurveChartView.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "frame/I420BufferInterface.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"
#include "mainwindow/MainWindow2Ui.h"
#include "testsupport/EventWait.h"
#include "ktcam.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/ProgramTestState.h"
#include "testsupport/SchemeRoundTrip.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"
#include "view/VideoWidget.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;
constexpr int kWaitMs = 15000;

// A camera with lens shading looking at an empty, evenly lit field.
const char *const kShadedCamera = R"({"cameras": [
  {"name": "shaded", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "vignetting": 0.6, "plainField": true,
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// A camera with LEDs that light its field, a gamma value and a tone curve.
const char *const kLitCamera = R"({"cameras": [
  {"name": "lit", "vid": "3e51", "pid": "2202", "port": "1-3", "mjpegSubsampling": "420",
   "plainField": true, "ledLighting": true, "support": [255, 15, 131, 0, 130],
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})";

// The library's trace of what went to the camera.
QMutex g_traceMutex;
QStringList g_trace;
void keepTrace(int, const char *text)
{
    QMutexLocker lock(&g_traceMutex);
    g_trace << QString::fromUtf8(text);
}
QStringList traced(const QString &containing)
{
    QMutexLocker lock(&g_traceMutex);
    QStringList found;
    for (const QString &line : qAsConst(g_trace))
        if (line.contains(containing))
            found << line;
    return found;
}

// Mean luma of a block of a picture (fractions of its size).
double blockLuma(const VideoFrame &frame, double x0, double y0, double x1, double y1)
{
    auto buffer = frame.videoFrameBuffer();
    if (!buffer)
        return -1;
    std::shared_ptr<I420BufferInterface> yuv = buffer->ToI420();
    if (!yuv)
        return -1;
    const int w = yuv->width(), h = yuv->height();
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * h); y < int(y1 * h); y += 2)
        for (int x = int(x0 * w); x < int(x1 * w); x += 2, ++n)
            sum += yuv->DataY()[y * yuv->StrideY() + x];
    return n ? sum / n : -1;
}

// Bottom corners against the centre (the counter band is at the top).
double shading(const VideoFrame &frame)
{
    const double centre = blockLuma(frame, 0.4, 0.4, 0.6, 0.6);
    const double corners = (blockLuma(frame, 0.0, 0.85, 0.15, 1.0) + blockLuma(frame, 0.85, 0.85, 1.0, 1.0)) / 2;
    return centre > 0 ? corners / centre : -1;
}

// One frame as the live view shows it, after its corrections.
VideoFrame renderedFrame(MainWindow2 &window)
{
    OpenGLVideoWidget *gl = window.liveView()->openGLVideoWidget();
    QSignalSpy spy(gl, &OpenGLVideoWidget::sendRenderedFrame);
    Q_EMIT gl->getRenderedFrame();
    if (!spy.wait(5000) && spy.isEmpty())
        return VideoFrame();
    return spy.last().at(0).value<VideoFrame>();
}

// The latest camera frame as the capture thread hands it on.
struct FrameTap : QObject
{
    VideoFrame latest;
    int frames = 0;
};

std::function<void(QWidget *)> chooseFileThen(const QString &path, const QString &thenText)
{
    return [path, thenText](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        typeFileName(dialog, path);
        if (!thenText.isEmpty())
            answerModal(thenText, ModalAnswers::press(translated("id_ok")));
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

} // namespace

class FlatFieldGammaLedsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void flatFieldTakesTheShadingOut();
    void gammaCurveReachesCameraAndFile();
    void ledControlsDriveTheCamera();
    void schemeLedSectorOffReachesTheDevice();
    // The panel alone, against records and replies.
    void ffcProgressFollowsTheWantedCount();
    void gammaModeReportsSetTheSection_data();
    void gammaModeReportsSetTheSection();
    void ledRecordFillsTheRing_data();
    void ledRecordFillsTheRing();

private:
    std::unique_ptr<MainWindow2> openWindow(const char *json);
    // The advanced tab, opened as the operator does: its tab clicked and
    // the administrator password typed.
    bool openAdvancedTab();
    // A folded section opened by its header.
    void unfold(const char *header, const char *body)
    {
        if (w(body)->isHidden())
            QTest::mouseClick(get<QPushButton>(header), Qt::LeftButton);
    }
    QWidget *w(const char *name) const { return m_panel->form()->widget(QLatin1String(name)); }
    template <class T>
    T *get(const char *name) const
    {
        return m_panel->form()->get<T>(name);
    }
    QTemporaryDir m_dir;
    CamSettings *m_panel = nullptr;
};

void FlatFieldGammaLedsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(useEnglishTextsAndDataFolder());
    offerEveryDisplayOption();
}

void FlatFieldGammaLedsTest::cleanup()
{
    m_panel = nullptr;
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

std::unique_ptr<MainWindow2> FlatFieldGammaLedsTest::openWindow(const char *json)
{
    if (!useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(json))), json))
        return nullptr;
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    m_panel = window->form()->devicePage_widget;
    return window;
}

bool FlatFieldGammaLedsTest::openAdvancedTab()
{
    AccessCodes(SettingIni::instance()).setAdminPassword(QStringLiteral("panel-admin-7"));
    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
    if (!m_panel->advancedUnlocked())
        answerModal(&UnlockAdvancedSettings::staticMetaObject, [](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(QStringLiteral("panel-admin-7"));
            dialog->findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
        });
    QTabBar *tabs = m_panel->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    return m_panel->currentIndex() == 1;
}

void FlatFieldGammaLedsTest::flatFieldTakesTheShadingOut()
{
    auto window = openWindow(kShadedCamera);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->cameraInfo().ffcSupported && !w("ffc_btn")->isHidden(), kOpenTimeoutMs);
    QVERIFY(openAdvancedTab());
    unfold("ffc_btn", "ffc_widget");
    QVERIFY(get<QPushButton>("captureForFFC_btn")->isVisible());
    auto *enable = get<QCheckBox>("ffcEnable_cBox");
    QVERIFY(!enable->isEnabled() && !w("exportFFCData_btn")->isEnabled());

    // The live picture: corners well below the centre.
    VideoFrame before;
    QTRY_VERIFY_WITH_TIMEOUT(!(before = renderedFrame(*window)).isEmpty(), kWaitMs);
    QVERIFY2(shading(before) < 0.7, qPrintable(QString::number(shading(before))));

    // Capture of three frames, with progress.
    QSignalSpy progress(m_panel->camera().data(), &BaseCamera::sendFFCCurrentCaptureNum);
    get<QSpinBox>("ffcNum_spinbox")->setValue(3);
    QTest::mouseClick(get<QPushButton>("captureForFFC_btn"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w("exportFFCData_btn")->isEnabled(), kWaitMs);
    QCOMPARE(progress.count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
    QCOMPARE(get<QLabel>("ffcCurrentNum_lab")->text(), QStringLiteral("3/3"));
    QVERIFY(get<QLabel>("ffcCurrentNum_lab")->isHidden());
    QVariant stored;
    QVERIFY(SettingIni::instance()->getFFCProperty(FFCProperty::FFCNum, stored));
    QCOMPARE(stored.toInt(), 3);
    const VideoFrame average = m_panel->ffcAverageFrame();
    QCOMPARE(average.width(), 1280);
    QCOMPARE(average.height(), 720);

    // Switched on: the shading is gone from the live picture.
    QVERIFY(enable->isEnabled());
    QTest::mouseClick(enable, Qt::LeftButton, Qt::NoModifier, QPoint(8, enable->height() / 2));
    QVERIFY(enable->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(shading(renderedFrame(*window)) - 1.0) < 0.1, kWaitMs);

    // Export to a name without suffix writes name.ffc whole.
    const QString flat = m_dir.filePath(QStringLiteral("flat"));
    {
        ModalAnswers answers;
        answers.add(translated("id_export_ffc_data"), ModalAnswers::chooseFile(flat));
        answers.add(translated("id_export_ffc_success"), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("exportFFCData_btn"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
    }
    QFile file(flat + QStringLiteral(".ffc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 20 + 1280 * 3 * 720);
    QCOMPARE(QByteArray(bytes.constData() + 8, 4), QByteArray("\x00\x05\x00\x00", 4)); // width 1280
    file.close();

    // A frame of another size than the live picture, and a file with no
    // frame, are refused; the captured frame stays.
    const QString small = m_dir.filePath(QStringLiteral("small.ffc"));
    auto tiny = RGB24Buffer::Create(320, 240);
    QVERIFY(SettingIni::instance()->writeFFCAverageFrameToFile(VideoFrame(tiny, 0), small));
    const QString junk = m_dir.filePath(QStringLiteral("junk.ffc"));
    QFile bad(junk);
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a flat field") > 0);
    bad.close();
    QSignalSpy handed(m_panel, &CamSettings::setFFCAverageFrame);
    for (const auto &[path, warning] : {std::make_pair(small, "id_ffc_size_mismatch"),
                                        std::make_pair(junk, "id_import_ffc_data_failed")}) {
        ModalAnswers answers;
        answers.add(translated("id_import_ffc_data"), ModalAnswers::chooseFile(path));
        answers.add(translated(warning), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("importFFCData_btn"), Qt::LeftButton);
        QVERIFY2(answers.pending() == 0 && answers.unexpected() == 0, warning);
    }
    QCOMPARE(handed.count(), 0);
    QCOMPARE(m_panel->ffcAverageFrame().width(), 1280);
    // The exported file comes back.
    {
        ModalAnswers answers;
        answers.add(translated("id_import_ffc_data"), ModalAnswers::chooseFile(flat + QStringLiteral(".ffc")));
        answers.add(translated("id_import_ffc_success"), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("importFFCData_btn"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(handed.count(), 1);
    QVERIFY(SettingIni::instance()->getFFCProperty(FFCProperty::SavePath, stored));
    QCOMPARE(QDir(stored.toString()), QDir(m_dir.path()));

    // The camera switching the correction off: box unchecked and disabled,
    // export disabled, off confirmed; the picture is shaded again.
    QSignalSpy status(m_panel, &CamSettings::setFFCStatus);
    const QSharedPointer<BaseCamera> camera = m_panel->camera();
    QMetaObject::invokeMethod(camera.data(), [camera] { Q_EMIT camera->sendFFCStatus(false); });
    QTRY_VERIFY_WITH_TIMEOUT(!enable->isEnabled(), kWaitMs);
    QVERIFY(!enable->isChecked() && !w("exportFFCData_btn")->isEnabled());
    QVERIFY(!status.isEmpty() && !status.last().at(0).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(shading(renderedFrame(*window)) < 0.7, kWaitMs);
}

void FlatFieldGammaLedsTest::gammaCurveReachesCameraAndFile()
{
    auto window = openWindow(kLitCamera);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->cameraInfo().gammaModeSupported && !w("gamma_btn")->isHidden(), kOpenTimeoutMs);
    ktcam_log_set_level(0);
    ktcam_log_set_callback(keepTrace);
    FrameTap tap;
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &tap, [&tap](VideoFrame f, int) {
        tap.latest = f;
        ++tap.frames;
    });
    QTRY_VERIFY_WITH_TIMEOUT(tap.frames > 2, kWaitMs);
    const double lumaBefore = blockLuma(tap.latest, 0.4, 0.4, 0.6, 0.6);

    QVERIFY(openAdvancedTab());
    auto *curveBox = get<QCheckBox>("gammaCurveEnable_cBox");
    QVERIFY(curveBox->isEnabled() && !curveBox->isChecked());
    QVERIFY(w("gamma_horizontalSlider")->isEnabled() && !w("gamma_graphicsView")->isEnabled());
    QTest::mouseClick(curveBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, curveBox->height() / 2));
    QVERIFY(!w("gamma_horizontalSlider")->isEnabled() && w("gamma_graphicsView")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!traced(QStringLiteral("ktcam_set_gamma_mode_win, mode=1")).isEmpty(), kWaitMs);
    // The camera answers with its own curve, which the editor shows.
    SColorCurveChartView *editor = m_panel->gammaCurveView();
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().gammaCurve.size() >= 2
                                 && editor->curvePoints() == m_panel->camera()->getCameraInfo().gammaCurve,
                             kWaitMs);

    // One click in the editor pulls the middle of the curve down.
    unfold("gamma_btn", "gamma_widget");
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), kEventWaitMs);
    const QString curveWrite = QStringLiteral("ktcam_set_gamma_bezier_curve_win, size=3");
    const int writesBefore = traced(curveWrite).size();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, editor->mapFromScene(QPointF(128, 255 - 30)));
    QCOMPARE(editor->curvePoints().size(), 3);
    QVERIFY(qAbs(editor->curvePoints()[1].y() - 30) <= 1.5);
    QTRY_VERIFY_WITH_TIMEOUT(traced(curveWrite).size() > writesBefore, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().gammaCurve, editor->curvePoints(), kWaitMs);
    // The camera's picture follows its curve: mid grey comes out dark.
    QTRY_VERIFY_WITH_TIMEOUT(blockLuma(tap.latest, 0.4, 0.4, 0.6, 0.6) < lumaBefore * 0.7, kWaitMs);

    // The camera's curve goes to the file.
    const QString curveFile = m_dir.filePath(QStringLiteral("curve.json"));
    {
        ModalAnswers answers;
        answers.add(translated("id_export_gamma_curve"), ModalAnswers::chooseFile(curveFile));
        answers.add(translated("id_export_gamma_curve_success"), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("gammaCurveExport_btn"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
    }
    QFile file(curveFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray points = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("gamma")]
                                  .toObject()[QStringLiteral("points")]
                                  .toArray();
    file.close();
    QCOMPARE(points.size(), 3);
    QCOMPARE(points[0].toObject(), (QJsonObject{{"x", 0}, {"y", 0}}));
    QVERIFY(qAbs(points[1].toObject()[QStringLiteral("x")].toDouble() - 128) <= 1.5);
    QVERIFY(qAbs(points[1].toObject()[QStringLiteral("y")].toDouble() - 30) <= 1.5);

    // A curve file comes back: editor and camera take it (points outside
    // the chart dropped).
    QFile in(m_dir.filePath(QStringLiteral("in.json")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(R"({"gamma": {"points": [{"x": 0, "y": 10}, {"x": 300, "y": 5}, {"x": 90, "y": 200}, {"x": 255, "y": 255}]}})");
    in.close();
    {
        ModalAnswers answers;
        answers.add(translated("id_import_gamma_curve"), ModalAnswers::chooseFile(in.fileName()));
        answers.add(translated("id_import_gamma_curve_success"), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("gammaCurveImport_btn"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
    }
    const QVector<QPointF> imported{{0, 10}, {90, 200}, {255, 255}};
    QCOMPARE(editor->curvePoints(), imported);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->camera()->getCameraInfo().gammaCurve, imported, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(blockLuma(tap.latest, 0.4, 0.4, 0.6, 0.6) > lumaBefore * 1.3, kWaitMs);

    // A file whose root is an array holds no curve.
    QFile wrong(m_dir.filePath(QStringLiteral("wrong.json")));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    wrong.write("[1, 2]");
    wrong.close();
    {
        ModalAnswers answers;
        answers.add(translated("id_import_gamma_curve"), ModalAnswers::chooseFile(wrong.fileName()));
        answers.add(translated("id_invalid_gamma_curve_file"), ModalAnswers::press(translated("id_ok")));
        QTest::mouseClick(get<QPushButton>("gammaCurveImport_btn"), Qt::LeftButton);
        QCOMPARE(answers.pending(), 0);
    }
    QCOMPARE(editor->curvePoints(), imported);

    // Back to the gamma value: the curve controls are off, and a reset
    // only redraws.
    QTest::mouseClick(curveBox, Qt::LeftButton, Qt::NoModifier, QPoint(8, curveBox->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(!traced(QStringLiteral("ktcam_set_gamma_mode_win, mode=0")).isEmpty(), kWaitMs);
    QSignalSpy sent(m_panel, &CamSettings::setCameraGammaBezierCurve);
    m_panel->on_gammaReset_btn_clicked();
    QCOMPARE(sent.count(), 0);
    ktcam_log_set_callback(nullptr);
}

void FlatFieldGammaLedsTest::ledControlsDriveTheCamera()
{
    auto window = openWindow(kLitCamera);
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->cameraInfo().led.supported && !w("ledControls_btn")->isHidden(), kOpenTimeoutMs);
    FrameTap tap;
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &tap, [&tap](VideoFrame f, int) {
        tap.latest = f;
        ++tap.frames;
    });
    QTRY_VERIFY_WITH_TIMEOUT(tap.frames > 2, kWaitMs);
    const auto luma = [&tap] { return blockLuma(tap.latest, 0.3, 0.5, 0.7, 0.9); };
    const auto parts = [this] { return m_panel->camera()->getCameraInfo().led.parts; };

    QVERIFY(openAdvancedTab());
    // The camera's four segments are lit: the ring shows them, linked.
    RoundButton *ring = m_panel->ledRoundButton();
    auto *link = get<QCheckBox>("ledSelectAll_checkBox");
    auto *slider = get<QSlider>("led_horizontalSlider");
    QCOMPARE(ring->sectorEnabledMap(), (QMap<int, bool>{{0, true}, {1, true}, {2, true}, {3, true}}));
    QVERIFY(link->isChecked() && slider->isEnabled());
    const double lit = luma();

    // Link off: every segment off, the picture dark.
    QSignalSpy all(m_panel, &CamSettings::setCameraAllLed);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(8, link->height() / 2));
    QCOMPARE(all.count(), 1);
    QCOMPARE(all.last(), (QVariantList{-1, -1, -1, -1}));
    QVERIFY(!slider->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(luma() < lit * 0.5, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(parts().size() == 4 && parts()[0].checked == 0 && parts()[3].checked == 0, kWaitMs);

    // The top segment pressed on the ring, then dimmed up by the slider.
    unfold("ledControls_btn", "led_widget");
    QTRY_VERIFY_WITH_TIMEOUT(ring->isVisible(), kEventWaitMs);
    QTest::mouseClick(ring, Qt::LeftButton, Qt::NoModifier, QPoint(ring->width() / 2, ring->height() / 2 - 30));
    QCOMPARE(ring->currentSector(), 0);
    QVERIFY(slider->isEnabled() && !link->isChecked());
    QCOMPARE(all.last().at(1).toInt(), -1);
    QVERIFY(all.last().at(0).toInt() >= 0);
    slider->setValue(slider->maximum());
    QCOMPARE(all.last(), (QVariantList{slider->maximum(), -1, -1, -1}));
    QCOMPARE(ring->sectorValues().value(0), slider->maximum());
    QTRY_VERIFY_WITH_TIMEOUT(parts()[0].checked == 1 && parts()[0].level == slider->maximum() && parts()[1].checked == 0,
                             kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(luma() > lit * 0.8, kWaitMs);

    // A second segment through the ring: up and bottom at the slider's level.
    QTest::mouseClick(ring, Qt::LeftButton, Qt::NoModifier, QPoint(ring->width() / 2, ring->height() / 2 + 30));
    slider->setValue(70);
    QCOMPARE(all.last(), (QVariantList{70, -1, -1, 70}));
    QTRY_VERIFY_WITH_TIMEOUT(parts()[3].checked == 1 && parts()[3].level == 70, kWaitMs);

    // The wheel on the ring raises both lit segments; the slider follows.
    QTest::qWait(110);
    const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
    QWheelEvent up(centre, ring->mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ring, &up);
    QCOMPARE(all.last(), (QVariantList{80, -1, -1, 80}));
    QCOMPARE(slider->value(), 80);
    QTRY_VERIFY_WITH_TIMEOUT(parts()[0].level == 80 && parts()[3].level == 80
                                 && m_panel->camera()->getCameraInfo().led.lastLevel == 80,
                             kWaitMs);

    // The camera's LED report: its levels first as reported (a part without
    // entry at 0), then every segment linked on at the first entry's level.
    LedInfo report;
    report.parts = {{0, 50, 1}, {1, 30, 0}, {3, 80, 1}};
    all.clear();
    m_panel->onRecvCameraLedInfo(report);
    QVERIFY(all.count() >= 2);
    QCOMPARE(all.first(), (QVariantList{50, -1, 0, 80}));
    QCOMPARE(all.last(), (QVariantList{50, 50, 50, 50}));
    QVERIFY(link->isChecked());
    QCOMPARE(ring->sectorEnabledMap(), (QMap<int, bool>{{0, true}, {1, true}, {2, true}, {3, true}}));
}

void FlatFieldGammaLedsTest::schemeLedSectorOffReachesTheDevice()
{
    // A scheme with the right sector off and the others at one level, in the
    // running window (the camera on its own thread): the device's segments,
    // read through a handle of the test's own, hold it, in this run and
    // after a restart; the off sector keeps its level for when it is lit.
    for (const int level : {60, 90}) {
        auto window = openWindow(kLitCamera);
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->cameraInfo().led.supported, kOpenTimeoutMs);
        BaseCamera *cam = m_panel->camera().data();
        CameraHandle *device = nullptr;
        QCOMPARE(ktcam_open(cam->getUniqueName().toUtf8().constData(), &device), KTCAM_OK);
        // The level of each segment, -1 for one that is off.
        const auto segments = [device] {
            QList<int> s;
            for (int i = 0; i < 4; ++i) {
                int on = 0, value = -2;
                s << (ktcam_get_e5xx_led(device, i, &on, &value) != KTCAM_OK ? -2 : on ? value : -1);
            }
            return s;
        };
        QJsonObject scheme = schemeFromCameraInfo(cam->getCameraInfo());
        for (int n = 1; n <= 4; ++n) {
            scheme.insert(QStringLiteral("LEDPart%1").arg(n), level);
            scheme.insert(QStringLiteral("LED%1Checked").arg(n), n == 3 ? 0 : 1);
        }
        scheme.insert(QStringLiteral("LastLedLevel"), level);
        schemetest::apply(m_panel, QStringLiteral("Ring %1").arg(level), scheme);
        QTRY_COMPARE_WITH_TIMEOUT(segments(), (QList<int>{level, level, -1, level}), kWaitMs);
        // The camera's record follows on its own thread.
        const auto saved = [cam](const char *key) {
            return schemeFromCameraInfo(cam->getCameraInfo()).value(QLatin1String(key)).toInt();
        };
        QTRY_COMPARE_WITH_TIMEOUT(saved("LEDPart3"), level, kWaitMs);
        QCOMPARE(saved("LED3Checked"), 0);
        ktcam_close(device);
    }
}

void FlatFieldGammaLedsTest::ffcProgressFollowsTheWantedCount()
{
    CamSettings panel;
    m_panel = &panel;
    auto *count = get<QSpinBox>("ffcNum_spinbox");
    auto *progress = get<QLabel>("ffcCurrentNum_lab");
    count->setValue(5);
    for (int i = 1; i <= 4; ++i) {
        panel.onRecvFFCCurrentCaptureNum(i);
        QCOMPARE(progress->text(), QStringLiteral("%1/5").arg(i));
        QVERIFY(!progress->isHidden());
    }
    panel.onRecvFFCCurrentCaptureNum(5);
    QCOMPARE(progress->text(), QStringLiteral("5/5"));
    QVERIFY(progress->isHidden());
    // The count changed during a capture: the new one counts.
    count->setValue(3);
    panel.onRecvFFCCurrentCaptureNum(2);
    QCOMPARE(progress->text(), QStringLiteral("2/3"));
    QVERIFY(!progress->isHidden());
    panel.onRecvFFCCurrentCaptureNum(3);
    QVERIFY(progress->isHidden());
    // The capture button asks the camera for that many frames.
    QSignalSpy start(&panel, &CamSettings::startFFCCapture);
    panel.on_captureForFFC_btn_clicked();
    QCOMPARE(start.count(), 1);
    QCOMPARE(start.at(0).at(0).toInt(), 3);
}

void FlatFieldGammaLedsTest::gammaModeReportsSetTheSection_data()
{
    QTest::addColumn<bool>("highDynamic");
    QTest::addColumn<int>("curveBefore");
    QTest::addColumn<int>("reported");
    QTest::addColumn<bool>("valueEnabled");
    QTest::addColumn<bool>("curveEnabled");
    QTest::addColumn<bool>("boxEnabled");
    QTest::addColumn<bool>("boxChecked");
    QTest::addColumn<int>("modeSent"); // -1: nothing sent back
    QTest::newRow("curve reported") << false << 0 << 1 << false << true << true << true << 1;
    QTest::newRow("value reported") << false << 1 << 0 << true << false << true << false << 0;
    QTest::newRow("curve reported again") << false << 1 << 1 << false << true << true << true << -1;
    QTest::newRow("high dynamic, unchanged") << true << 1 << 1 << false << false << false << true << -1;
    // A changed check state re-enables what belongs to it.
    QTest::newRow("high dynamic, changed") << true << 0 << 1 << false << true << false << true << 1;
}

void FlatFieldGammaLedsTest::gammaModeReportsSetTheSection()
{
    QFETCH(bool, highDynamic);
    QFETCH(int, curveBefore);
    QFETCH(int, reported);
    QFETCH(bool, valueEnabled);
    QFETCH(bool, curveEnabled);
    QFETCH(bool, boxEnabled);
    QFETCH(bool, boxChecked);
    QFETCH(int, modeSent);
    CamSettings panel;
    m_panel = &panel;
    CameraInfo info;
    info.gamma.supported = true;
    info.gamma.min = 0;
    info.gamma.max = 500;
    info.gammaModeSupported = true;
    info.gammaMode = curveBefore;
    info.gammaCurve = {{0, 0}, {100, 60}, {255, 255}};
    info.sceneSupported = true;
    info.sceneModeAvailable = {true, true, true, true, true, true};
    info.sceneMode = highDynamic ? DisplayModeHighDynamic : DisplayModeBiology;
    panel.applyCameraInfo(info);
    // A record in curve mode puts its curve into the editor.
    if (curveBefore == 1)
        QCOMPARE(panel.gammaCurveView()->curvePoints(), info.gammaCurve);
    if (highDynamic) {
        // The operator picks the high-dynamic scene.
        auto *scenes = get<QComboBox>("scene_comboBox");
        scenes->addItem(QStringLiteral("high dynamic"), int(DisplayModeHighDynamic));
        scenes->setCurrentIndex(scenes->count() - 1);
    }
    QSignalSpy mode(&panel, &CamSettings::setGammaMode);
    panel.onRecvCameraGammaMode(GammaMode(reported));
    QCOMPARE(w("gamma_horizontalSlider")->isEnabled(), valueEnabled);
    QCOMPARE(w("gamma_spinBox")->isEnabled(), valueEnabled);
    for (const char *name : {"gamma_graphicsView", "gammaReset_btn", "gammaCurveImport_btn", "gammaCurveExport_btn"})
        QVERIFY2(w(name)->isEnabled() == curveEnabled, name);
    QCOMPARE(w("gammaCurveEnable_cBox")->isEnabled(), boxEnabled);
    QCOMPARE(get<QCheckBox>("gammaCurveEnable_cBox")->isChecked(), boxChecked);
    QCOMPARE(mode.count(), modeSent < 0 ? 0 : 1);
    if (modeSent >= 0) {
        QCOMPARE(mode.at(0).at(0).toInt(), modeSent);
        QCOMPARE(mode.at(0).at(1).toBool(), true);
    }
}

void FlatFieldGammaLedsTest::ledRecordFillsTheRing_data()
{
    QTest::addColumn<int>("lit");
    QTest::addColumn<bool>("linked");
    QTest::newRow("none lit") << 0 << false;
    QTest::newRow("three lit") << 3 << false;
    QTest::newRow("four lit") << 4 << true;
    QTest::newRow("five lit") << 5 << false;
}

void FlatFieldGammaLedsTest::ledRecordFillsTheRing()
{
    QFETCH(int, lit);
    QFETCH(bool, linked);
    CamSettings panel;
    m_panel = &panel;
    CameraInfo info;
    info.led.supported = true;
    info.led.level.min = 0;
    info.led.level.max = 150;
    info.led.lastLevel = 40;
    for (int i = 0; i < 5; ++i)
        info.led.parts.push_back(LedPart{i, 20 * (i + 1), i < lit ? 1 : 0});
    panel.applyCameraInfo(info);
    RoundButton *ring = panel.ledRoundButton();
    QCOMPARE(get<QCheckBox>("ledSelectAll_checkBox")->isChecked(), linked);
    QCOMPARE(get<QSlider>("led_horizontalSlider")->maximum(), 150);
    QCOMPARE(get<QSlider>("led_horizontalSlider")->value(), 40);
    QCOMPARE(get<QSlider>("led_horizontalSlider")->isEnabled(), lit > 0);
    QCOMPARE(ring->sectorValues(), (QMap<int, int>{{0, 20}, {1, 40}, {2, 60}, {3, 80}}));
    QCOMPARE(ring->sectorEnabledMap().value(1), lit > 1);
    // The lit segment at the last level becomes current.
    QCOMPARE(ring->currentSector(), lit > 1 ? 1 : 3);
    // Without a camera the ring's own signals reach no camera.
    QSignalSpy all(&panel, &CamSettings::setCameraAllLed);
    panel.slotLedPress();
    panel.slotLedControls();
    QCOMPARE(all.count(), 0);
}

QTEST_MAIN(FlatFieldGammaLedsTest)
#include "test_gui_flat_field_gamma_leds.moc"
