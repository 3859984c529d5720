// The processing page in the running program: the real main window opens
// a simulated camera whose focus sweeps across a generated specimen; live
// fusion of the sweep comes up as an image tab sharper than every frame.
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"

#include "../../Smart/tests/StitchPictures.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePage.h"
#include "processing/CapturePageForm.h"
#include "testsupport/ModalAnswers.h"
#include "SceneCameraWindow.h"
#include "testsupport/SimulatedCameras.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <opencv2/imgproc.hpp>

namespace {

// Upper limit for each wait: the QTRY macros poll and go on as soon as their condition holds, so a
// fast run does not take this long.
constexpr int kTimeoutMs = 120000;

// Variance of the Laplacian: strong edges spread its values widely, while a flat picture gives 0.
// The input needs three or four channels, or cvtColor throws.
double sharpness(const cv::Mat &bgr)
{
    cv::Mat grey, lap;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    // The Laplacian is negative on one side of an edge; an 8-bit result would clip those values to
    // 0, so it is kept in doubles.
    cv::Laplacian(grey, lap, CV_64F);
    cv::Scalar mean, stddev;
    cv::meanStdDev(lap, mean, stddev);
    // meanStdDev yields the standard deviation, squared here to the variance: 3 becomes 9.
    return stddev[0] * stddev[0];
}


} // namespace

class LiveFusionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void liveFusionOfAFocusSweep();

private:
    std::unique_ptr<MainWindow2> openWindow(const char *scene);
    // Removed with the test object, so it outlasts the window that a test function holds locally.
    QTemporaryDir m_dir;
};

void LiveFusionTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// Qt Test runs this after each test function, failed ones too; the variable belongs to the process
// and would otherwise stay set.
void LiveFusionTest::cleanup() { qunsetenv("KTCAM_SIMULATED_CAMERAS"); }

std::unique_ptr<MainWindow2> LiveFusionTest::openWindow(const char *scene) { return openSceneCameraWindow(m_dir, scene); }

void LiveFusionTest::liveFusionOfAFocusSweep()
{
    // A still view whose sharp band sweeps across it once a second.
    auto window = openWindow(R"({"width": 1280, "height": 720, "seed": 5, "blurLevels": 5, "sweepFrames": 30})");
    QVERIFY(window);
    Ui::MainWindow2 *ui = window->form();
    ui->capture_tBtn->click();
    CapturePage *page = window->capturePage();
    const CapturePageForm *f = page->form();
    QTRY_VERIFY_WITH_TIMEOUT(f->fusionDynamic_btn->isEnabled(), kTimeoutMs);
    page->setFocusInfo(FocusInfo()); // turned by hand: no focus motor
    page->setCurrentWidget(const_cast<QWidget *>(f->fusion_tab));
    // The spies are connected before the start click, so no frame or result of the run is missed.
    QSignalSpy frames(page, &CapturePage::recvedVideoFrame);
    QSignalSpy results(page, &CapturePage::showFusionDstPix);
    QSignalSpy ends(page, &CapturePage::fusionEnd);
    ModalAnswers answers;
    answers.add(QStringLiteral("Fusion success!"), ModalAnswers::press(QStringLiteral("OK")));
    f->startFusion_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->isFusing(), kTimeoutMs);
    ui->device_tBtn->click(); // the page's previews are not needed meanwhile
    // At least 24 frames cover four fifths of the 30-frame sweep. Counting frames rather than time
    // holds on a slow machine too.
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 24 && results.count() >= 3, kTimeoutMs);
    // The same button now ends the run, which fusionEnd must report exactly once.
    f->startFusion_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(answers.texts(), QStringList{"Fusion success!"});
    QVERIFY(results.first().at(1).toBool());
    VideoWidget *view = window->fusionResultView();
    QVERIFY(view);
    const cv::Mat fused = QImageToMat(view->grabImage().toImage().convertToFormat(QImage::Format_RGB888));
    // Full scene width: a scaled picture would have a different Laplacian and could not be
    // compared with the frames.
    QCOMPARE(fused.cols, 1280);
    // A variance is never negative, so 0 is a valid start for the maximum.
    double best = 0;
    for (const QList<QVariant> &args : qAsConst(frames))
        best = std::max(best, sharpness(videoFrameToMat(args.at(0).value<VideoFrame>())));
    QVERIFY2(sharpness(fused) > best,
             qPrintable(QStringLiteral("fused %1, best input %2").arg(sharpness(fused)).arg(best)));
}

QTEST_MAIN(LiveFusionTest)
#include "test_gui_live_fusion.moc"
