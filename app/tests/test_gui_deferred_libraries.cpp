// The program starts without the libraries it needs only on demand: the
// vision library with OpenCV's contrib modules, zxing and what they pull in
// (image codecs, GDAL, dnn, protobuf), the panorama library with OpenCV's
// stitching, calib3d, features2d and flann, FFmpeg's codecs, containers and
// scalers with what they pull in, its device inputs with its filters, the
// segmentation library with ONNX Runtime, the sound library with Qt
// Multimedia and the PulseAudio client, OpenSSL's libcrypto. They are not
// mapped when the real program's window is on the screen, nor in a process
// that shows the main window; the vision library is opened by the first
// edge snap, which then finds its shape, the panorama library by the first
// stitch, which then gives its panorama, libcrypto by the first access code
// typed, which is then checked, FFmpeg by the first camera picture, which
// then shows, the sound library by the first video with sound, which
// then plays, and the plot library with QCustomPlot by the first histogram
// shown, which then draws what it was given before, and the print library
// with Qt Print Support by the first report exported, which then is a PDF. OpenCV's core and image processing, the OpenMP runtime and the
// other libraries the core library reaches through trampolines are not
// mapped when the real program's window shows either.
#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "foundation/AccessCodes.h"
#include "foundation/ECustomPlot.h"
#include "foundation/LibraryOnDemand.h"
#include "foundation/PlotLibrary.h"
#include "foundation/PrintLibrary.h"
#include "foundation/SettingIni.h"
#include "foundation/VisionExtras.h"
#include "Smart/PanoramaFunctions.h"
#include "Smart/PictureStitch.h"
#include "Smart/tests/StitchPictures.h"
#include "mainwindow/MainWindow2Ui.h"
#include "frame/VideoFrame.h"
#include "video/AudioPlayer.h"
#include "video/CameraPlayThread.h"
#include "video/SoundOutputs.h"
#include "video/VideoPlayWork.h"
#include "view/VideoPlayWidget.h"
#include "mainwindow/MainWindow2.h"
#include "reports/ReportEditor.h"
#include "scene/EdgeDetector.h"

#include "testsupport/MediaTestSupport.h"
#include "testsupport/ModalAnswers.h"
#include "testsupport/ProgramHome.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/WarningLog.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <iterator>

#include <opencv2/imgproc.hpp>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// Shared libraries loaded only when first used: none of them may be mapped
// at start.
const char *const kDeferred[] = {"liborvant_vision.so", "libopencv_ximgproc.so", "libopencv_imgcodecs.so",
                                 "libopencv_wechat_qrcode.so", "libopencv_dnn.so", "libZXing.so", "libgdal.so",
                                 "libprotobuf.so", "libavdevice.so", "libavfilter.so", "libSDL2",
                                 "libsegmora.so", "libonnxruntime.so", "libavcodec.so", "libavformat.so",
                                 "libswscale.so", "libswresample.so", "libavutil.so", "libjxl", "libhwy", "librsvg",
                                 "libgnutls", "libsrt", "liborvant_audio.so", "libQt5Multimedia.so",
                                 "libpulse", "libsndfile", "liborvant_plot.so", "libQCustomPlot.so",
                                 "liborvant_print.so", "libQt5PrintSupport.so"};

// Opened by the core library on their first call (lazy-libraries/), so not
// mapped by the real program's window; this test program links them itself,
// so they are checked in the program only: OpenCV's core and image
// processing with LAPACK, BLAS, the Fortran runtime and TBB behind them, the
// OpenMP runtime, sonic, libusb, QuaZip with libbz2, Qt Network with the
// Kerberos libraries, libyuv (the camera library's too; its libjpeg is also
// Qt's picture plug-in's, which the window reads with) and Qt's serial ports
// with libudev.
const char *const kDeferredByProgram[] = {"libopencv_core.so", "libopencv_imgproc.so", "liblapack.so", "libblas.so",
                                          "libgfortran.so", "libquadmath.so", "libtbb.so", "libgomp.so",
                                          "libsonic.so", "libusb-1.0.so", "libquazip1-qt5.so", "libbz2.so",
                                          "libQt5Network.so", "libgssapi_krb5.so", "libkrb5.so", "libk5crypto.so",
                                          "libyuv.so", "libQt5SerialPort.so", "libudev.so"};

// The panorama library and the OpenCV modules only it needs, apart: the
// vision library's edge drawing maps calib3d too, so these are checked
// before the first snap.
const char *const kDeferredPanorama[] = {"liborvant_panorama.so", "libopencv_stitching.so", "libopencv_calib3d.so",
                                         "libopencv_features2d.so", "libopencv_flann.so"};

// The files of the shared libraries mapped into process pid ("self" for this one).
QStringList mappedLibraries(const QString &pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.indexOf(".so", slash) >= 0) {
            const QString file = QString::fromLocal8Bit(line.mid(slash)).section(QLatin1Char('/'), -1);
            if (!files.contains(file))
                files << file;
        }
    }
    return files;
}

template <std::size_t N>
QStringList among(const QStringList &files, const char *const (&names)[N])
{
    QStringList found;
    for (const QString &file : files)
        for (const char *name : names)
            if (file.startsWith(QLatin1String(name)))
                found << file;
    return found;
}

QStringList deferredAmong(const QStringList &files)
{
    return among(files, kDeferred);
}

QStringList panoramaAmong(const QStringList &files)
{
    return among(files, kDeferredPanorama);
}

// The sanitizer run (AddressSanitizer with UBSan) binds these libraries at
// start by construction: UBSan's type checks (-fsanitize=vptr) refer to
// their type data from the core library, and the sanitizers' link options
// keep the program's needed list whole.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kProgramDefersItsLibraries = false;
#else
constexpr bool kProgramDefersItsLibraries = true;
#endif

QStringList deferredByProgramAmong(const QStringList &files)
{
    return kProgramDefersItsLibraries ? among(files, kDeferredByProgram) : QStringList();
}

bool anyStartsWith(const QStringList &files, const char *name)
{
    return std::any_of(files.begin(), files.end(), [name](const QString &f) { return f.startsWith(QLatin1String(name)); });
}

} // namespace

class DeferredLibrariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programWindowWithoutThem();
    void mainWindowOpensThePanoramaLibraryForTheFirstStitch();
    // Before the snap: the vision library's GDAL maps libcrypto.
    void mainWindowOpensLibcryptoForTheFirstAccessCode();
    void mainWindowWithoutThemUntilFirstSnap();
    void mainWindowOpensFfmpegForTheFirstPicture();
    void mainWindowOpensTheSoundLibraryForTheFirstSound();
    void mainWindowOpensThePrintLibraryForTheFirstPdf();
    void mainWindowOpensThePlotLibraryForTheFirstHistogram();
    void plotWithoutItsLibraryStaysEmpty();
};

// The real program, on a simulated camera it opens by itself: nothing
// deferred is mapped once its window has been exposed (the diagnostics are
// logged after that) nor once the camera's picture is live.
void DeferredLibrariesTest::programWindowWithoutThem()
{
    QTemporaryDir home;
    const QString logFile = home.path() + "/data/orvant/log/orvant.log";
    QProcess program;
    QProcessEnvironment env = homeEnvironment(home.path());
    env.insert("KTCAM_SIMULATED_CAMERAS", "default");
    program.setProcessEnvironment(env);
    program.start(QString::fromUtf8(ORVANT_BIN), QStringList());
    QVERIFY(program.waitForStarted());
    const QString pid = QString::number(program.processId());

    QTRY_VERIFY2_WITH_TIMEOUT(readFile(logFile).contains("Diagnostic information:"), readFile(logFile).constData(),
                              60000);
    QStringList mapped = mappedLibraries(pid);
    // The maps were read: the toolkit and the core library are there.
    QVERIFY2(anyStartsWith(mapped, "libQt5Widgets.so") && anyStartsWith(mapped, "liborvant_core.so"),
             qPrintable(mapped.join(' ')));
    QVERIFY2(deferredAmong(mapped).isEmpty(), qPrintable(deferredAmong(mapped).join(' ')));
    QVERIFY2(panoramaAmong(mapped).isEmpty(), qPrintable(panoramaAmong(mapped).join(' ')));
    QVERIFY2(deferredByProgramAmong(mapped).isEmpty(), qPrintable(deferredByProgramAmong(mapped).join(' ')));
    // Nor after the camera search has run and reported.
    QTRY_VERIFY_WITH_TIMEOUT(readFile(logFile).contains("Detect new cameras"), 60000);
    mapped = mappedLibraries(pid);
    QVERIFY2(deferredAmong(mapped).isEmpty(), qPrintable(deferredAmong(mapped).join(' ')));
    QVERIFY2(panoramaAmong(mapped).isEmpty(), qPrintable(panoramaAmong(mapped).join(' ')));

    program.terminate();
    QVERIFY(program.waitForFinished(20000));
}

// In one process, before any snap: the shown main window maps none of the
// panorama libraries; the first static stitch of two overlapping stills
// opens them and gives a panorama of both.
void DeferredLibrariesTest::mainWindowOpensThePanoramaLibraryForTheFirstStitch()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY(anyStartsWith(mapped, "liborvant_core.so"));
    QVERIFY2(panoramaAmong(mapped).isEmpty(), qPrintable(panoramaAmong(mapped).join(' ')));

    const cv::Mat specimen = StitchPictures::specimen(1400, 900);
    const std::vector<cv::Mat> stills = {StitchPictures::tile(specimen, 300, 300, 640, 480),
                                         StitchPictures::tile(specimen, 652, 300, 640, 480)};
    PictureStitch engine(1);
    engine.setEstimatorType(0);
    engine.setBundleAdjust(0);
    engine.setPanoramaStraighten(-1);
    engine.setProjectionType(1);
    QImage panorama;
    int lastStatus = -1, lastPercentage = -1;
    connect(&engine, &PictureStitch::showDstImg, this, [&panorama](QImage image, QRect, bool) { panorama = image; });
    connect(&engine, &PictureStitch::sendStaticStitchStatus, this, [&](PictureStitch::Status status, int percentage) {
        lastStatus = status;
        lastPercentage = percentage;
    });
    QCOMPARE(engine.checkStaticInputs(stills), 0);
    engine.onStart();
    QCOMPARE(lastStatus, int(PictureStitch::STITCHING));
    QCOMPARE(lastPercentage, 100);
    // The two stills side by side, 352 px apart.
    QVERIFY2(std::abs(panorama.width() - (352 + 640)) < 40 && std::abs(panorama.height() - 480) < 40,
             qPrintable(QStringLiteral("%1x%2").arg(panorama.width()).arg(panorama.height())));

    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(panoramaAmong(mapped).size() == int(std::size(kDeferredPanorama)),
             qPrintable(panoramaAmong(mapped).join(' ')));
    QVERIFY(panoramaFunctions() != nullptr);
    const QString beside = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(
        QStringLiteral("../lib/liborvant_panorama.so"));
    QCOMPARE(QFileInfo(panoramaLibraryPath()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
}

// In one process: the shown main window maps nothing deferred; the first
// edge snap opens the vision library and finds the circle it is shown.
void DeferredLibrariesTest::mainWindowWithoutThemUntilFirstSnap()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY(anyStartsWith(mapped, "liborvant_core.so"));
    QVERIFY2(deferredAmong(mapped).isEmpty(), qPrintable(deferredAmong(mapped).join(' ')));

    cv::Mat grey(200, 220, CV_8U, cv::Scalar(60));
    cv::circle(grey, cv::Point(110, 95), 45, cv::Scalar(190), cv::FILLED, cv::LINE_AA);
    std::vector<cv::RotatedRect> found;
    EdgeDetector::findEllipse(grey, found);
    QCOMPARE(int(found.size()), 1);
    QVERIFY(std::abs(found[0].center.x - 110) < 2 && std::abs(found[0].center.y - 95) < 2);
    QVERIFY(std::abs(found[0].size.width - 90) < 4);

    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY(anyStartsWith(mapped, "liborvant_vision.so"));
    QVERIFY(anyStartsWith(mapped, "libopencv_ximgproc.so"));
    QVERIFY(visionExtras() != nullptr);
    const QString beside = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(
        QStringLiteral("../lib/liborvant_vision.so"));
    QCOMPARE(QFileInfo(visionLibraryPath()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
}

// The locked advanced tab of the device page asks for the administrator
// password: libcrypto is not mapped while the window is shown (the program
// started as a returning user's; a first start hashes the default account of
// the audit plug-in), a wrong password typed is refused after it is mapped,
// and a password then set is accepted and opens the tab.
void DeferredLibrariesTest::mainWindowOpensLibcryptoForTheFirstAccessCode()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(!anyStartsWith(mapped, "libcrypto.so"), qPrintable(mapped.join(' ')));

    CamSettings *device = window->form()->devicePage_widget;
    QWidget *advanced = device->form()->widget(QStringLiteral("advancedSettings_tab"));
    QVERIFY(!device->advancedUnlocked());
    bool refused = false;
    bool mappedOnRefusal = false;
    ModalAnswers answers;
    answers.add(QStringLiteral("UnlockAdvancedSettings"), [&](QWidget *dialog) {
        auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("password_lineEdit"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("ok_btn"));
        password->setText(QStringLiteral("not the password"));
        ok->click(); // refused: the warning below, the dialog stays
        mappedOnRefusal = anyStartsWith(mappedLibraries(QStringLiteral("self")), "libcrypto.so");
        AccessCodes(SettingIni::instance()).setAdminPassword(QStringLiteral("first use 42"));
        password->setText(QStringLiteral("first use 42"));
        ok->click();
    });
    answers.add(&QMessageBox::staticMetaObject, [&refused](QWidget *box) {
        refused = true;
        qobject_cast<QMessageBox *>(box)->accept();
    });
    Q_EMIT device->tabBar()->tabBarClicked(device->indexOf(advanced));
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 30000);
    QVERIFY(refused);
    QVERIFY(mappedOnRefusal);
    QVERIFY(device->advancedUnlocked());
    QCOMPARE(device->currentWidget(), advanced);
    AccessCodes(SettingIni::instance()).setAdminPassword(QString());
}

// A one-camera set, which the main window opens by itself: FFmpeg is not
// mapped while the window is built, and is mapped once the camera's MJPEG
// pictures arrive decoded at their size.
void DeferredLibrariesTest::mainWindowOpensFfmpegForTheFirstPicture()
{
    QTemporaryDir dir;
    QVERIFY(useSimulatedCameras(dir.filePath(QStringLiteral("cameras.json")), R"({"cameras": [
  {"name": "one", "vid": "3e51", "pid": "2231", "port": "7-1", "mjpegSubsampling": "420",
   "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})"));
    auto window = std::make_unique<MainWindow2>();
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(!anyStartsWith(mapped, "libavcodec.so"), qPrintable(mapped.join(' ')));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QTRY_VERIFY_WITH_TIMEOUT(window->cameraPlayThread() && window->cameraPlayThread()->isRunning(), 30000);
    int frames = 0;
    QSize size;
    QObject receiver; // ends the connection before the counters go
    connect(window->cameraPlayThread().data(), &CameraPlayThread::putVideoFrame, &receiver,
            [&](VideoFrame frame, int) {
                ++frames;
                size = QSize(frame.width(), frame.height());
            });
    QTRY_VERIFY_WITH_TIMEOUT(frames > 3, 30000);
    QCOMPARE(size, QSize(640, 480));
    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(anyStartsWith(mapped, "libavcodec.so") && anyStartsWith(mapped, "libavutil.so"),
             qPrintable(mapped.join(' ')));
    // The camera library's start-up, which ran before, silenced FFmpeg's
    // own log once it was opened.
    QCOMPARE(av_log_get_level(), AV_LOG_QUIET);
    window.reset();
    qunsetenv("KTCAM_SIMULATED_CAMERAS");
}

// A video with sound selected in the real main window plays in a player
// tab: the sound library and Qt Multimedia are not mapped before it, are
// once it plays, and the sound reaches a private PulseAudio sink through
// them.
void DeferredLibrariesTest::mainWindowOpensTheSoundLibraryForTheFirstSound()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sound.mp4"));
    QString error;
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=3", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=3", "-ac", "2", "-c:v", "libx264", "-pix_fmt",
                        "yuv420p", "-c:a", "aac", "-shortest", file},
                       &error),
             qPrintable(error));
    QDir().mkpath(dir.filePath(QStringLiteral("pulse")));
    PulseNullSink pulse(dir.filePath(QStringLiteral("pulse")));
    QVERIFY2(pulse.isRunning(), qPrintable(pulse.output()));

    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(!anyStartsWith(mapped, "liborvant_audio.so") && !anyStartsWith(mapped, "libQt5Multimedia.so"),
             qPrintable(mapped.join(' ')));

    window->onImageSelected(file);
    auto *player = qobject_cast<VideoPlayWidget *>(window->videoTabWidget()->currentWidget());
    QVERIFY(player && player->worker() && player->worker()->audioPlayer());
    std::atomic<int> played{0};
    QObject receiver; // ends the connection before the counter goes
    connect(player->worker()->audioPlayer(), &AudioPlayer::audioWritten, &receiver,
            [&played](const QByteArray &data) { played += data.size(); }, Qt::DirectConnection);
    // A tenth of a second of 48 kHz stereo 16-bit sound written to the output.
    QTRY_VERIFY_WITH_TIMEOUT(played.load() > 19200, 30000);
    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(anyStartsWith(mapped, "liborvant_audio.so") && anyStartsWith(mapped, "libQt5Multimedia.so"),
             qPrintable(mapped.join(' ')));
    QVERIFY(soundOutputs() != nullptr);
    const QString beside = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(
        QStringLiteral("../lib/liborvant_audio.so"));
    QCOMPARE(QFileInfo(soundLibraryPath()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
    window.reset();
}

namespace {
// Pixels of a widget's picture that the test takes.
template <typename Test>
int pixelsWhere(QWidget *widget, Test test)
{
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += test(QColor(picture.pixel(x, y)));
    return n;
}

// A thin antialiased red line on white blends towards pink.
bool reddish(const QColor &c)
{
    return c.red() > 200 && c.green() < 180 && std::abs(c.green() - c.blue()) < 25;
}

// A red histogram rising over the levels.
HistogramChannelInfo redRamp()
{
    HistogramChannelInfo red;
    red.channel = 0;
    for (int level = 0; level < 256; ++level)
        red.histogram.emplace_back(level, level * 10);
    return red;
}
} // namespace

// A report exported from the shown main window, which maps neither the
// print library nor Qt Print Support before: the export opens them and
// writes a whole PDF file.
void DeferredLibrariesTest::mainWindowOpensThePrintLibraryForTheFirstPdf()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY(anyStartsWith(mapped, "liborvant_core.so"));
    QVERIFY2(!anyStartsWith(mapped, "liborvant_print.so") && !anyStartsWith(mapped, "libQt5PrintSupport.so"),
             qPrintable(mapped.join(' ')));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ReportEditor editor;
    editor.buildSimpleTemplate();
    QVERIFY(editor.exportPdf(pdf));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-") && bytes.endsWith("%%EOF\n"));
    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(anyStartsWith(mapped, "liborvant_print.so") && anyStartsWith(mapped, "libQt5PrintSupport.so"),
             qPrintable(mapped.join(' ')));
    QVERIFY(printLibrary() != nullptr);
    const QString beside = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(
        QStringLiteral("../lib/liborvant_print.so"));
    QCOMPARE(QFileInfo(printLibraryPath()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
    window.reset();
}

// The device panel's histogram: the main window shows with every section
// of the panel made and neither the plot library nor QCustomPlot mapped; a
// histogram received then is kept. The first show of the histogram opens
// them and draws that histogram in red with its orange stretch cursors.
void DeferredLibrariesTest::mainWindowOpensThePlotLibraryForTheFirstHistogram()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    CamSettings *device = window->form()->devicePage_widget;
    QTRY_VERIFY_WITH_TIMEOUT(device->form()->allSectionsBuilt(), 30000);
    auto *plot = device->findChild<ECustomPlot *>(QStringLiteral("histogram_customPlot"));
    QVERIFY(plot);
    QVERIFY(!plot->isVisible());
    QVERIFY(!plot->canvas());
    QStringList mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY(anyStartsWith(mapped, "liborvant_core.so"));
    QVERIFY2(!anyStartsWith(mapped, "liborvant_plot.so") && !anyStartsWith(mapped, "libQCustomPlot.so"),
             qPrintable(mapped.join(' ')));
    device->onRecvHistogramInfos({redRamp()});
    QCOMPARE(plot->graphDataCount(0), 256);

    // Shown as the user unfolds it.
    QWidget *section = device->form()->widget(QStringLiteral("histogram_widget"));
    QWidget *header = device->form()->widget(QStringLiteral("histogram_btn"));
    for (QWidget *w = section; w && w != window.get(); w = w->parentWidget())
        w->show();
    header->show();
    QTRY_VERIFY_WITH_TIMEOUT(plot->isVisible(), 10000);
    QWidget *canvas = plot->canvas();
    QVERIFY(canvas);
    QCOMPARE(canvas->parentWidget(), plot);
    QVERIFY(canvas->isVisible());
    mapped = mappedLibraries(QStringLiteral("self"));
    QVERIFY2(anyStartsWith(mapped, "liborvant_plot.so") && anyStartsWith(mapped, "libQCustomPlot.so"),
             qPrintable(mapped.join(' ')));
    QTRY_VERIFY_WITH_TIMEOUT(canvas->width() > 50 && canvas->height() > 50, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pixelsWhere(canvas, reddish) > 100, 10000);
    QVERIFY(pixelsWhere(canvas, [](const QColor &c) { return c == QColor(255, 110, 40); }) > 50);
    // Made once: hidden and shown again, the same canvas.
    plot->hide();
    plot->show();
    QCOMPARE(plot->canvas(), canvas);
    QVERIFY(plotLibrary() != nullptr);
    const QString beside = QFileInfo(QStringLiteral(ORVANT_BIN)).dir().absoluteFilePath(
        QStringLiteral("../lib/liborvant_plot.so"));
    QCOMPARE(QFileInfo(plotLibraryPath()).canonicalFilePath(), QFileInfo(beside).canonicalFilePath());
    window.reset();
}

// A plot whose library cannot be opened: logged, left empty when shown, and
// it still keeps what it is given.
void DeferredLibrariesTest::plotWithoutItsLibraryStaysEmpty()
{
    WarningLog::install();
    WarningLog::clear();
    ECustomPlot plot(nullptr, [] {
        return openLibraryInstance<PlotLibrary>(QStringLiteral("liborvant_plot_missing.so"), "orvantPlotLibrary",
                                                QStringLiteral("Plot library"));
    });
    plot.setObjectName(QStringLiteral("histogram_customPlot"));
    plot.setHistogramLook();
    plot.addGraph();
    plot.setGraphPen(0, QPen(Qt::red));
    plot.setGraphData(0, {1, 2, 3}, {10, 20, 30});
    plot.addCursorPair(0, 128, QColor(255, 110, 40));
    plot.resize(400, 300);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    QVERIFY(!plot.canvas());
    QVERIFY(plot.findChildren<QWidget *>().isEmpty());
    const QString log = WarningLog::messages().join('\n');
    QVERIFY2(log.contains("Plot library unavailable:") && log.contains("liborvant_plot_missing.so"), qPrintable(log));
    QVERIFY2(log.contains("Plot histogram_customPlot left empty: the plot library is missing"), qPrintable(log));
    plot.setCursorKey(0, false, 200);
    plot.setCursorKey(0, true, 250); // past its partner: ignored
    QCOMPARE(plot.cursorKey(0, false), 200.0);
    QCOMPARE(plot.cursorKey(0, true), 0.0);
    plot.setGraphVisible(0, false);
    QVERIFY(!plot.graphVisible(0));
    plot.replot();
    QCoreApplication::processEvents();
    QCOMPARE(pixelsWhere(&plot, reddish), 0);
}

QTEST_MAIN(DeferredLibrariesTest)
#include "test_gui_deferred_libraries.moc"
