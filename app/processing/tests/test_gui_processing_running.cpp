// The processing page in the running program: the real main window opens
// a simulated camera that looks at a generated specimen, and the page
// reaches each tab with its live panels enabled by the camera, and stitches
// a live panorama while the view pans across the specimen, the panorama
// coming up as an image tab.
#include "mainwindow/MainWindow2.h"
#include "mainwindow/MainWindow2Ui.h"

#include "../../Smart/tests/StitchPictures.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePage.h"
#include "Smart/CCImageManager.h"
#include "processing/CapturePageForm.h"
#include "testsupport/ModalAnswers.h"
#include "SceneCameraWindow.h"
#include "testsupport/SimulatedCameras.h"
#include "view/VideoWidget.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QStandardItemModel>
#include <QDialogButtonBox>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <climits>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kTimeoutMs = 60000;

// Mean absolute grey difference of a frame and the panorama at its place,
// after a blur that forgives the pixel or so a live placement may be off.
double placedDifference(const cv::Mat &panorama, const cv::Mat &frame, cv::Point at)
{
    const cv::Rect r(at, frame.size());
    if ((r & cv::Rect(0, 0, panorama.cols, panorama.rows)) != r)
        return 255;
    cv::Mat a, b, d;
    cv::cvtColor(panorama(r), a, cv::COLOR_BGR2GRAY);
    cv::cvtColor(frame, b, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(a, a, cv::Size(9, 9), 2.0);
    cv::GaussianBlur(b, b, cv::Size(9, 9), 2.0);
    cv::absdiff(a, b, d);
    return cv::mean(d)[0];
}

} // namespace

class LivePanoramaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void tabsInTheRunningProgram();
    void livePanoramaOfAPannedView();
    void countOfAnImageTabComesBackAsAResultTab();
    void compositeOfTheImageTabsComesBackAsAResultTab();
    void staticFusionOfTheImageTabsComesBackAsAResultTab();
    void staticStitchOfTheImageTabsComesBackAsAResultTab();

private:
    std::unique_ptr<MainWindow2> openWindow(const char *scene, int width = 1280, int height = 720);
    QTemporaryDir m_dir;
};

void LivePanoramaTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void LivePanoramaTest::cleanup() { qunsetenv("KTCAM_SIMULATED_CAMERAS"); }

std::unique_ptr<MainWindow2> LivePanoramaTest::openWindow(const char *scene, int width, int height)
{
    return openSceneCameraWindow(m_dir, scene, width, height);
}

void LivePanoramaTest::tabsInTheRunningProgram()
{
    auto window = openWindow(R"({"width": 1280, "height": 720})");
    QVERIFY(window);
    Ui::MainWindow2 *ui = window->form();
    ui->capture_tBtn->click();
    CapturePage *page = window->capturePage();
    QCOMPARE(ui->stackedWidget->currentWidget(), static_cast<QWidget *>(page));
    page->applyFunctionTabOptions({{25, true}, {26, true}, {27, true}, {28, true}});
    const CapturePageForm *f = page->form();
    const QWidget *tabs[] = {f->stitch_tab, f->fusion_tab, f->colorComposite_tab, f->count_tab};
    for (const QWidget *tab : tabs) {
        page->setCurrentWidget(const_cast<QWidget *>(tab));
        QVERIFY(tab->isVisible());
    }
    // The live panels come with the camera.
    QTRY_VERIFY_WITH_TIMEOUT(f->stitchDynamic_btn->isEnabled() && f->ccVideo_rBtn->isEnabled(), kTimeoutMs);
    QVERIFY(window->cameraPlayThread());
    // The counting engine ends up on the work thread, the model missing here.
    QTRY_VERIFY_WITH_TIMEOUT(page->automaticCounter()->thread() == page->workThread().data(), kTimeoutMs);
    QCOMPARE(f->countSpeed_comboBox->count(), 1);
}

void LivePanoramaTest::livePanoramaOfAPannedView()
{
    // 640 x 360 views of a 1280 x 360 specimen, 20 pixels a frame for 8
    // frames, then 60 frames of rest: the stage rests long enough to be
    // seen resting however slowly the view is drawn, and reaches the far
    // edge after 640 pixels. Small views keep the run short on a loaded
    // machine's software renderer.
    auto window = openWindow(R"({"width": 1280, "height": 360, "seed": 11, "panX": 20, "moveFrames": 8,
                                 "restFrames": 60})",
                             640, 360);
    QVERIFY(window);
    Ui::MainWindow2 *ui = window->form();
    ui->capture_tBtn->click();
    CapturePage *page = window->capturePage();
    const CapturePageForm *f = page->form();
    QTRY_VERIFY_WITH_TIMEOUT(f->startStitching_btn->isEnabled() && !f->stitchDynamic_widget->isHidden(),
                             kTimeoutMs);
    page->setCurrentWidget(const_cast<QWidget *>(f->stitch_tab));
    QSignalSpy frames(page, &CapturePage::recvedVideoFrame);
    QSignalSpy results(page, &CapturePage::showStitchDstImg);
    QSignalSpy ends(page, &CapturePage::stitchEnd);
    ModalAnswers answers;
    answers.add(QStringLiteral("exposure mode has been switched to manual"), ModalAnswers::press(QStringLiteral("OK")));
    const int tabsBefore = ui->video_tabWidget->count();
    f->startStitching_btn->click();
    QTRY_VERIFY2_WITH_TIMEOUT(page->isStitching() && frames.count() > 0,
                              qPrintable(QStringLiteral("stitching %1, frames %2, boxes %3")
                                             .arg(page->isStitching())
                                             .arg(frames.count())
                                             .arg(answers.texts().join(QLatin1Char('|')))),
                              kTimeoutMs);
    const cv::Mat first = videoFrameToMat(frames.first().at(0).value<VideoFrame>());
    // Until the view has reached the far edge of the specimen: the engine's
    // placement of the current view stands still while the page receives
    // more frames than a whole move-and-rest cycle (68 frames). Counted in
    // frames, not time: the simulated view moves by frames, and a loaded
    // machine makes fewer of them a second.
    QSignalSpy placed(page, &CapturePage::showStitchCurRect);
    int placedX = INT_MIN;
    int placedAtFrame = 0;
    const auto stoppedForGood = [&] {
        if (placed.isEmpty() || frames.isEmpty())
            return false;
        const int x = placed.last().at(0).toRect().x();
        if (x != placedX) {
            placedX = x;
            placedAtFrame = int(frames.count());
        }
        return frames.count() - placedAtFrame > 100;
    };
    QTRY_VERIFY_WITH_TIMEOUT(stoppedForGood(), 3 * kTimeoutMs);
    const int firstX = placed.first().at(0).toRect().x();
    const cv::Mat last = videoFrameToMat(frames.last().at(0).value<VideoFrame>());
    f->stopStitching_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, kTimeoutMs);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(!results.isEmpty());
    QVERIFY(results.first().at(3).toBool());
    QCOMPARE(ui->video_tabWidget->count(), tabsBefore + 1);
    // The result tab shows the panorama: the first view at the left, the
    // last one at the far edge, both within the engine's tolerance.
    VideoWidget *view = window->stitchResultView();
    QVERIFY(view);
    const cv::Mat panorama = QImageToMat(view->grabImage().toImage().convertToFormat(QImage::Format_RGB888));
    // The view started to pan when the camera opened, so the panorama holds
    // the specimen from the first view on: the travel the engine registered
    // and the travel found in its picture agree.
    const cv::Point firstAt = StitchPictures::locate(panorama, first);
    const cv::Point lastAt = StitchPictures::locate(panorama, last);
    const int travel = lastAt.x - firstAt.x;
    QVERIFY2(travel >= 320 && std::abs(travel - (placedX - firstX)) <= 6 && std::abs(lastAt.y - firstAt.y) <= 6,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4, registered %5")
                            .arg(firstAt.x).arg(firstAt.y).arg(lastAt.x).arg(lastAt.y).arg(placedX - firstX)));
    QVERIFY(panorama.cols >= first.cols + travel && panorama.rows >= first.rows);
    const double firstDiff = placedDifference(panorama, first, firstAt);
    // The last view's left half: painted by then whatever the seam.
    const double lastDiff = placedDifference(panorama, last(cv::Rect(0, 0, last.cols / 2, last.rows)).clone(), lastAt);
    QVERIFY2(firstDiff < 8 && lastDiff < 8, qPrintable(QStringLiteral("%1 %2").arg(firstDiff).arg(lastDiff)));
}

QTEST_MAIN(LivePanoramaTest)

// The count hand-offs in the program: the page's reload fetches the image
// tabs from the window, its start counts the chosen one on the work thread,
// and the counted picture opens one result tab that shows the marked objects.
void LivePanoramaTest::countOfAnImageTabComesBackAsAResultTab()
{
    auto window = openWindow(R"({"width": 640, "height": 480})");
    QVERIFY(window);
    CapturePage *page = window->capturePage();
    page->applyFunctionTabOptions({{25, true}, {26, true}, {27, true}, {28, true}});
    QTRY_VERIFY_WITH_TIMEOUT(page->automaticCounter()->thread() == page->workThread().data(), kTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isCountModelLoading(), kTimeoutMs);

    QImage discs(320, 240, QImage::Format_RGB888);
    discs.fill(Qt::white);
    {
        QPainter p(&discs);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 7; ++i)
            p.drawEllipse(QPointF(30 + 40 * i, 60 + (i % 2) * 100), 12, 12);
    }
    QTabWidget *tabs = window->videoTabWidget();
    auto *source = new VideoWidget(tabs, false);
    QVERIFY(window->addViewTab(source, QStringLiteral("discs.png"), MainWindow2::ImageTabKind));
    source->setImage(QPixmap::fromImage(discs), true);
    source->loadImageMetadata();

    const CapturePageForm *f = page->form();
    QVERIFY(!window->countResultView());
    f->countReloadImages_btn->click();
    QCOMPARE(f->countImages_comboBox->findText(QStringLiteral("discs.png")) >= 0, true);
    f->countImages_comboBox->setCurrentIndex(f->countImages_comboBox->findText(QStringLiteral("discs.png")));
    const int tabsBefore = tabs->count();
    QTimer::singleShot(0, page, [f] { f->countStart_btn->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(window->countResultView() && !page->isCountDetecting(), kTimeoutMs);
    VideoWidget *result = window->countResultView();
    QCOMPARE(tabs->count(), tabsBefore + 1);
    QVERIFY(result != source);
    QCOMPARE(result->imageWidth(), discs.width());
    QCOMPARE(result->imageHeight(), discs.height());
    // The counted picture, not the source: the engine marks what it found.
    const QImage shown = result->grabImage().toImage().convertToFormat(QImage::Format_RGB888);
    QVERIFY(shown != discs);
}

// The composite hand-offs in the program: opening the composite tab fetches
// the window's image tabs, adding them all composites them on the work
// thread, and the composite opens one result tab that later results refresh.
void LivePanoramaTest::compositeOfTheImageTabsComesBackAsAResultTab()
{
    auto window = openWindow(R"({"width": 640, "height": 480})");
    QVERIFY(window);
    CapturePage *page = window->capturePage();
    page->applyFunctionTabOptions({{25, true}, {26, true}, {27, true}, {28, true}});
    QTRY_VERIFY_WITH_TIMEOUT(page->workThread(), kTimeoutMs);
    QTabWidget *tabs = window->videoTabWidget();
    for (int i = 0; i < 2; ++i) {
        QImage grey(40, 30, QImage::Format_RGB888);
        grey.fill(Qt::black);
        for (int y = 0; y < 30; ++y)
            for (int x = 20 * i; x < 20 * i + 20; ++x)
                grey.setPixel(x, y, qRgb(200, 200, 200));
        auto *view = new VideoWidget(tabs, false);
        QVERIFY(window->addViewTab(view, QStringLiteral("c%1.png").arg(i), MainWindow2::ImageTabKind));
        view->setImage(QPixmap::fromImage(grey), true);
        view->loadImageMetadata();
    }
    const int tabsBefore = tabs->count();
    const CapturePageForm *f = page->form();
    QVERIFY(!window->colorCompositeResultView());
    page->setCurrentWidget(f->stitch_tab);
    page->setCurrentWidget(f->colorComposite_tab);
    QTRY_COMPARE(f->ccSourceImages_comboBox->count(), 2);

    ModalAnswers answers;
    answers.add(&CCImageManager::staticMetaObject, [](QWidget *w) {
        auto *manager = qobject_cast<CCImageManager *>(w);
        QVERIFY(manager);
        for (QAbstractButton *b : manager->buttonBox()->buttons())
            if (manager->buttonBox()->buttonRole(b) == QDialogButtonBox::AcceptRole)
                b->click();
    });
    f->ccOneClickAddImage_btn->click();
    QTRY_COMPARE(answers.pending(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->colorCompositeResultView(), kTimeoutMs);
    VideoWidget *result = window->colorCompositeResultView();
    QCOMPARE(result->imageWidth(), 40);
    QCOMPARE(result->imageHeight(), 30);
    QCOMPARE(tabs->count(), tabsBefore + 1);
    // Both sources are in the picture: each half is lit.
    QTRY_VERIFY_WITH_TIMEOUT(qGray(result->grabImage().toImage().pixel(5, 15)) > 50
                                 && qGray(result->grabImage().toImage().pixel(35, 15)) > 50,
                             kTimeoutMs);
    QCOMPARE(tabs->count(), tabsBefore + 1);
}

// The static fusion hand-offs in the program: reloading fetches the window's
// image tabs, and fusing two of them on the work thread opens a result tab
// that takes the sharp half of each.
void LivePanoramaTest::staticFusionOfTheImageTabsComesBackAsAResultTab()
{
    auto window = openWindow(R"({"width": 640, "height": 480})");
    QVERIFY(window);
    CapturePage *page = window->capturePage();
    page->applyFunctionTabOptions({{25, true}, {26, true}, {27, true}, {28, true}});
    QTRY_VERIFY_WITH_TIMEOUT(page->workThread(), kTimeoutMs);
    // A fine chequer, sharp on the left in one picture and on the right in
    // the other; the blurred half of each is flat grey.
    const int w = 96, h = 64;
    QTabWidget *tabs = window->videoTabWidget();
    for (int i = 0; i < 2; ++i) {
        QImage picture(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool sharp = (x < w / 2) == (i == 0);
                const int v = sharp ? (((x / 2 + y / 2) % 2) ? 230 : 25) : 128;
                picture.setPixel(x, y, qRgb(v, v, v));
            }
        auto *view = new VideoWidget(tabs, false);
        QVERIFY(window->addViewTab(view, QStringLiteral("f%1.png").arg(i), MainWindow2::ImageTabKind));
        view->setImage(QPixmap::fromImage(picture), true);
        view->loadImageMetadata();
    }
    const int tabsBefore = tabs->count();
    const CapturePageForm *f = page->form();
    QVERIFY(!window->fusionResultView());
    page->setCurrentWidget(f->fusion_tab);
    f->sfReloadImg_btn->click();
    QTRY_COMPARE(page->sfAvailableModel()->rowCount(), 2);
    f->sfAddAllImgs_btn->click();
    QTRY_VERIFY(f->sfStart_btn->isEnabled());
    f->sfStart_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->fusionResultView() && !page->isFusing(), kTimeoutMs);
    VideoWidget *result = window->fusionResultView();
    QCOMPARE(tabs->count(), tabsBefore + 1);
    QCOMPARE(result->imageWidth(), w);
    QCOMPARE(result->imageHeight(), h);
    // Both halves keep their chequer: the spread of grey values is wide on
    // each side, not the flat grey of a blurred half.
    const QImage fused = result->grabImage().toImage().convertToFormat(QImage::Format_RGB888);
    for (int side = 0; side < 2; ++side) {
        int lo = 255, hi = 0;
        for (int y = 8; y < h - 8; ++y)
            for (int x = side * w / 2 + 8; x < (side + 1) * w / 2 - 8; ++x) {
                lo = std::min(lo, qGray(fused.pixel(x, y)));
                hi = std::max(hi, qGray(fused.pixel(x, y)));
            }
        QVERIFY2(hi - lo > 120, qPrintable(QStringLiteral("side %1: %2..%3").arg(side).arg(lo).arg(hi)));
    }
}

// The static stitching hand-offs in the program: reloading fetches the
// window's image tabs of one size, and stitching three overlapping cuts of
// a specimen on the work thread opens a result tab with the whole width.
void LivePanoramaTest::staticStitchOfTheImageTabsComesBackAsAResultTab()
{
    auto window = openWindow(R"({"width": 640, "height": 480})");
    QVERIFY(window);
    CapturePage *page = window->capturePage();
    page->applyFunctionTabOptions({{25, true}, {26, true}, {27, true}, {28, true}});
    QTRY_VERIFY_WITH_TIMEOUT(page->workThread(), kTimeoutMs);
    const cv::Mat specimen = StitchPictures::specimen(900, 500);
    QTabWidget *tabs = window->videoTabWidget();
    for (int i = 0; i < 3; ++i) {
        auto *view = new VideoWidget(tabs, false);
        QVERIFY(window->addViewTab(view, QStringLiteral("s%1.png").arg(i), MainWindow2::ImageTabKind));
        view->setImage(QPixmap::fromImage(matToQImage(specimen(cv::Rect(240 * i, 0, 420, 500)).clone())), true);
        view->loadImageMetadata();
    }
    const int tabsBefore = tabs->count();
    const CapturePageForm *f = page->form();
    QVERIFY(!window->stitchResultView());
    page->setCurrentWidget(f->stitch_tab);
    f->ssReloadImg_btn->click();
    QTRY_COMPARE(page->ssAvailableModel()->rowCount(), 3);
    f->ssAddAllImgs_btn->click();
    f->ssMode_comboBox->setCurrentIndex(f->ssMode_comboBox->findData(1));
    QTRY_VERIFY(f->ssStart_btn->isEnabled());
    ModalAnswers answers;
    answers.add(&QProgressDialog::staticMetaObject, [](QWidget *w) { QVERIFY(qobject_cast<QProgressDialog *>(w)); });
    f->ssStart_btn->click();
    QTRY_VERIFY_WITH_TIMEOUT(window->stitchResultView() && !page->isStitching(), kTimeoutMs);
    QCOMPARE(answers.unexpected(), 0);
    VideoWidget *result = window->stitchResultView();
    QCOMPARE(tabs->count(), tabsBefore + 1);
    QVERIFY2(qAbs(result->imageWidth() - 900) < 60 && qAbs(result->imageHeight() - 500) < 40,
             qPrintable(QStringLiteral("%1x%2").arg(result->imageWidth()).arg(result->imageHeight())));
}

#include "test_gui_processing_running.moc"
