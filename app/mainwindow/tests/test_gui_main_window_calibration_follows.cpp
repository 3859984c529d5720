// The live view's lengths in the running window, with the simulated camera
// on its own thread: an uncalibrated pixel count says "pix" whatever the
// unit; a calibration made at one resolution measures at another through
// the ratio of the widths; a zoom camera's automatic calibration follows
// its zoom. Every expectation is worked out by hand in its comment.
#include "mainwindow/MainWindow2.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "foundation/CalibrateData.h"
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/MainWindow2Ui.h"
#include "measure/MeasureWidget.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/MeasureTextFormatter.h"
#include "testsupport/SimulatedCameras.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

namespace {

constexpr int kOpenTimeoutMs = 30000;

// A line of the given length in picture pixels on the live view.
GraphicsItemBase *drawLine(VideoWidget *view, double length)
{
    GraphicsItemBase *line = createGraphicsItem(4, view->scene());
    line->addPoint(QPointF(50, 60), 0.0);
    line->setPointPos(line->pointCount(), QPointF(50 + length, 60));
    if (!line->isComplete())
        line->addPoint(QPointF(50 + length, 60), 0.0);
    line->updateGeometry();
    line->setDrawingFinished(true);
    view->scene()->addShape(line, false);
    return line;
}

// The live view lays its scene out for the camera's picture once the first
// frames arrive: shapes drawn before that are clipped to an empty view.
// (The cameras here are 16:9.)
bool waitForPicture(VideoWidget *view, int width)
{
    const bool laidOut = QTest::qWaitFor([view, width] {
        return view->imageWidth() == width && view->scene()->sceneRect() == QRectF(0, 0, width, width * 9 / 16);
    }, kOpenTimeoutMs);
    if (!laidOut)
        qWarning() << "picture" << view->imageWidth() << view->scene()->sceneRect();
    return laidOut;
}

QString lengthLine(GraphicsItemBase *shape)
{
    // The English line without its number prefix ("[1] ").
    shape->remeasure();
    QString text = shape->measurementText().section(QLatin1Char('\n'), 0, 0);
    return text.remove(QRegularExpression(QStringLiteral("^\\[\\d+\\] ")));
}

} // namespace

class MainWindowCalibrationFollowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void zoomCameraCalibratesItsZoom();
    void calibrationFollowsTheResolution();

private:
    bool useCameras(const char *json);
    std::unique_ptr<MainWindow2> openWindow();
    QTemporaryDir m_dir;
};

void MainWindowCalibrationFollowsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Every camera control on the panel, the resolution box among them.
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), true);
}

void MainWindowCalibrationFollowsTest::cleanup()
{
    for (const CalibrateData &stored : SettingIni::instance()->getCalibrations(false))
        SettingIni::instance()->removeCalibration(calibrateDisplayText(stored));
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

bool MainWindowCalibrationFollowsTest::useCameras(const char *json)
{
    return useSimulatedCameras(m_dir.filePath(QStringLiteral("cameras-%1.json").arg(qHash(json))), json);
}

std::unique_ptr<MainWindow2> MainWindowCalibrationFollowsTest::openWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

void MainWindowCalibrationFollowsTest::zoomCameraCalibratesItsZoom()
{
    // The E544's zoom table holds the field width in mm at each position:
    // 13.940103 / (0.7 + z / 20) up to z = 26. The automatic calibration is
    // that width over the picture's 1280 pixels, divided by the digital
    // zoom factor (1 below the optical end).
    QVERIFY(useCameras(R"({"cameras": [
  {"name": "E544 Microscope Camera", "vid": "3e51", "pid": "e544", "port": "2-1.4", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]}]}]})"));
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1280x720"), kOpenTimeoutMs);
    QVERIFY(!window->cameraInfo().zoomScaleTable.isEmpty());
    window->slotUnitChange(QStringLiteral("mm"));
    VideoWidget *live = window->liveView();
    QVERIFY(waitForPicture(live, 1280));
    GraphicsItemBase *line = drawLine(live, 400);

    CamSettings *panel = ui->devicePage_widget;
    auto *zoom = qobject_cast<QSlider *>(panel->form()->widget(QStringLiteral("zoom_horizontalSlider")));
    QVERIFY(zoom);
    QVERIFY(zoom->maximum() > 15);
    // 400 px x the field width at z over 1280 px; the digital zoom is off
    // below the optical end (factor 1).
    const auto expected = [](int z) {
        return QStringLiteral("Len = %1mm").arg(400 * 13.940103 / (0.7 + z / 20.0) / 1280, 0, 'f', 2);
    };
    // z 10: 11.616753 mm wide, 3.63 mm; z 15: 9.613864 mm, 3.00 mm; back to
    // z 5: 14.673793 mm, 4.59 mm; all below the optical end.
    QVERIFY(window->cameraInfo().zoom.max > 15);
    QCOMPARE(expected(10), QStringLiteral("Len = 3.63mm"));
    for (int position : {10, 15, 5}) {
        zoom->setValue(position);
        QTRY_COMPARE_WITH_TIMEOUT(lengthLine(line), expected(position), kOpenTimeoutMs);
        QCOMPARE(live->calibration().unit, QStringLiteral("mm"));
    }
}

void MainWindowCalibrationFollowsTest::calibrationFollowsTheResolution()
{
    QVERIFY(useCameras(R"({"cameras": [
  {"name": "two-sizes", "vid": "3e51", "pid": "2202", "port": "1-2", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 1280, "height": 720, "fps": [30]},
                    {"format": "mjpeg", "width": 1920, "height": 1080, "fps": [30]}]}]})"));
    auto window = openWindow();
    Ui::MainWindow2 *ui = window->form();
    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1280x720"), kOpenTimeoutMs);
    VideoWidget *live = window->liveView();
    window->slotUnitChange(QStringLiteral("mm"));
    QVERIFY(waitForPicture(live, 1280));

    // No calibration yet: 441 pixels stay pixels, and say so.
    GraphicsItemBase *first = drawLine(live, 441);
    QCOMPARE(lengthLine(first), QStringLiteral("Len = 441.00pix"));

    // 6 mm = 589.016 px at 1280x720: 441 px x 6000 / 589.016 um = 4.492 mm.
    CalibrateData calibration;
    calibration.name = QStringLiteral("C");
    calibration.magnification = QStringLiteral("10X");
    calibration.length = 6.0;
    calibration.unit = QStringLiteral("mm");
    calibration.pixel = 589.016;
    calibration.real = 6000.0 / 589.016;
    calibration.resolution = QStringLiteral("1280x720");
    ui->mesurePage_widget->addCalibration(calibration, true);
    window->slotUnitChange(QStringLiteral("mm"));
    QCOMPARE(lengthLine(first), QStringLiteral("Len = 4.49mm"));

    // At 1920x1080 a picture pixel is 1280 / 1920 of the calibrated one:
    // 441 px x 10.18648 um / 1.5 = 2.995 mm.
    auto *sizes = qobject_cast<QComboBox *>(ui->devicePage_widget->form()->widget(QStringLiteral("previewRes_comboBox")));
    QVERIFY(sizes);
    const int index = sizes->findText(QStringLiteral("1920x1080"));
    QVERIFY(index >= 0);
    sizes->setCurrentIndex(index);
    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1920x1080"), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(live->scaleRatio(), 1.5, kOpenTimeoutMs);
    QVERIFY(waitForPicture(live, 1920));
    GraphicsItemBase *second = drawLine(live, 441);
    QCOMPARE(lengthLine(second), QStringLiteral("Len = 2.99mm"));

    // Back at 1280x720 the ratio is 1 again: 4.49 mm.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("1280x720")));
    QTRY_COMPARE_WITH_TIMEOUT(ui->resolution_label->text(), QStringLiteral("1280x720"), kOpenTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(live->scaleRatio(), 1.0, kOpenTimeoutMs);
    QVERIFY(waitForPicture(live, 1280));
    GraphicsItemBase *third = drawLine(live, 441);
    QCOMPARE(lengthLine(third), QStringLiteral("Len = 4.49mm"));
}

QTEST_MAIN(MainWindowCalibrationFollowsTest)
#include "test_gui_main_window_calibration_follows.moc"
