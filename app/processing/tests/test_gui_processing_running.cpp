// The processing page in the running program: the real main window opens
// a simulated camera that looks at a generated specimen, and the page
// reaches each tab with its live panels enabled by the camera.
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

#include <climits>

#include <opencv2/imgproc.hpp>

namespace {

constexpr int kTimeoutMs = 60000;



} // namespace

class LivePanoramaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void tabsInTheRunningProgram();

private:
    std::unique_ptr<MainWindow2> openWindow(const char *scene);
    QTemporaryDir m_dir;
};

void LivePanoramaTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void LivePanoramaTest::cleanup() { qunsetenv("KTCAM_SIMULATED_CAMERAS"); }

std::unique_ptr<MainWindow2> LivePanoramaTest::openWindow(const char *scene) { return openSceneCameraWindow(m_dir, scene); }

void LivePanoramaTest::tabsInTheRunningProgram()
{
    auto window = openWindow(R"({"width": 1280, "height": 720})");
    QVERIFY(window);
    Ui::MainWindow2 *ui = window->form();
    ui->capture_tBtn->click();
    CapturePage *page = ui->capturePage_widget;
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

QTEST_MAIN(LivePanoramaTest)
#include "test_gui_processing_running.moc"
