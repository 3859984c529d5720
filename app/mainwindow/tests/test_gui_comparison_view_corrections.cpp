// A comparison view opened from the main window's toolbar starts with the
// live-image corrections in force (black balance, negative, flat field,
// histogram stretch, dye), though the panel shows its basic tab and the
// black-balance section is folded, and follows later changes; corrections
// the camera does not offer stay at the view's own defaults.
#include "mainwindow/MainWindow2.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <memory>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"
#include "files/ContrastViewForm.h"
#include "foundation/SettingIni.h"
#include "frame/RGB24Buffer.h"
#include "mainwindow/MainWindow2Ui.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {

// Offers the four corrections the tests drive and leaves the other fields as CameraInfo() makes
// them, which is the state the second test later uses for a camera without corrections.
CameraInfo correctingCamera()
{
    CameraInfo info;
    info.blackBalance.supported = true;
    // Pointers, so that the loop writes into info itself; a loop over the ranges by value would
    // fill copies. The maximum of 255 covers the largest slider value used below, 204.
    for (ControlRange *r : {&info.blackBalance.red, &info.blackBalance.green, &info.blackBalance.blue}) {
        r->supported = true;
        r->max = 255;
    }
    info.negativeSupported = true;
    info.ffcSupported = true;
    info.histogramSupported = true;
    return info;
}

VideoFrame greyFrame()
{
    auto buffer = RGB24Buffer::Create(8, 8);
    // One stride for each of the 8 rows: the factor must stay equal to the height given to Create.
    std::fill(buffer->MutableData(), buffer->MutableData() + buffer->Stride() * 8, std::uint8_t(128));
    return VideoFrame(buffer, 0);
}

std::unique_ptr<MainWindow2> shownWindow()
{
    auto window = std::make_unique<MainWindow2>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("main window not exposed");
    return window;
}

// The click runs the button's handlers before it returns, so the view is looked for as the current
// tab at once. The cast gives null when another kind of page is in front, hence the check in each
// caller before the pointer is used.
ContrastViewForm *openComparison(MainWindow2 *window)
{
    window->form()->contrastView_btn->click();
    return qobject_cast<ContrastViewForm *>(window->videoTabWidget()->currentWidget());
}

} // namespace

class ComparisonViewCorrectionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newViewStartsWithTheCorrectionsInForce();
    void correctionsNotOfferedStayAtTheDefaults();
};

void ComparisonViewCorrectionsTest::initTestCase()
{
    // Runs once, ahead of the test functions, so both build their windows with options 2 to 42
    // inclusive already on.
    for (int key = 2; key <= 42; ++key)
        SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty(key), true);
}

// The corrections are set before the view exists, so the first round of checks passes only if the
// view gets the present values as it opens. The changes made afterwards test the updates to an
// open view.
void ComparisonViewCorrectionsTest::newViewStartsWithTheCorrectionsInForce()
{
    auto window = shownWindow();
    CamSettings *panel = window->form()->devicePage_widget;
    panel->applyCameraInfo(correctingCamera());
    CamSettingsForm *ui = panel->form();

    // The user's corrections, through the panel's own controls.
    ui->get<QSlider>("bBRed_horizontalSlider")->setValue(51);
    // A different value for each channel shows up a mix-up: 51, 102 and 204 of 255 must arrive as
    // 0.2, 0.4 and 0.8.
    ui->get<QSlider>("bBGreen_horizontalSlider")->setValue(102);
    ui->get<QSlider>("bBBlue_horizontalSlider")->setValue(204);
    ui->get<QRadioButton>("activeNegative_rBtn")->click();
    // A click on a disabled button does nothing, so this makes sure the choice was really made
    // before the view is judged by it.
    QVERIFY(ui->get<QRadioButton>("activeNegative_rBtn")->isChecked());
    panel->onRecvFFCAverageFrame(greyFrame());
    ui->get<QCheckBox>("ffcEnable_cBox")->setChecked(true);
    ui->get<QCheckBox>("histogramEnable_checkBox")->setChecked(true);
    panel->onRecvHistogramBoundaries({{0, 10, 200}, {1, 20, 210}, {2, 30, 220}});
    panel->onSetDye(true, 255, 128, 0, 255);

    // The basic tab on screen, the black-balance section folded.
    panel->setCurrentIndex(0);
    // The section is folded by a click only while it is open; clicking without the test could
    // unfold it.
    if (!ui->get<QWidget>("bBSettings_widget")->isHidden())
        ui->get<QPushButton>("bB_btn")->click();
    QVERIFY(ui->get<QWidget>("bBSettings_widget")->isHidden());
    // isHidden() looks at the widget's own state and not at its parents', so it tells a correction
    // that is offered on another tab from one taken away. isVisible() counts the parents too.
    QVERIFY(!ui->get<QWidget>("bB_btn")->isHidden());
    QVERIFY(!ui->get<QWidget>("bBSettings_widget")->isVisible());

    ContrastViewForm *view = openComparison(window.get());
    QVERIFY(view);
    for (int i = 0; i < 2; ++i) {
        const Renderer *r = view->pane(i).liveView->renderer();
        QVERIFY(r);
        QCOMPARE(r->blackBalance(0), 51.f / 255);
        QCOMPARE(r->blackBalance(1), 102.f / 255);
        QCOMPARE(r->blackBalance(2), 204.f / 255);
        QVERIFY(r->negative());
        QVERIFY(r->flatFieldEnabled());
        QVERIFY(r->histogramEnabled());
        // A failed comparison leaves the function, so entry 2 is read only when there are three.
        QCOMPARE(int(r->histogramBoundaries().size()), 3);
        QCOMPARE(r->histogramBoundaries()[2].upper, 220);
        QVERIFY(r->dyeEnabled());
        QCOMPARE(r->dye(0), 1.f);
        QCOMPARE(r->dye(1), 128.f / 255);
        QCOMPARE(r->dye(2), 0.f);
    }

    // Later changes follow.
    panel->onRecvNegativeStatus(false);
    ui->get<QSlider>("bBRed_horizontalSlider")->setValue(0);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!view->pane(i).liveView->renderer()->negative());
        QCOMPARE(view->pane(i).liveView->renderer()->blackBalance(0), 0.f);
    }
}

void ComparisonViewCorrectionsTest::correctionsNotOfferedStayAtTheDefaults()
{
    auto window = shownWindow();
    CamSettings *panel = window->form()->devicePage_widget;
    // A camera with the corrections, then one without: what the first left
    // in the hidden controls is not in force.
    panel->applyCameraInfo(correctingCamera());
    CamSettingsForm *ui = panel->form();
    ui->get<QSlider>("bBRed_horizontalSlider")->setValue(90);
    ui->get<QRadioButton>("activeNegative_rBtn")->click();
    ui->get<QCheckBox>("histogramEnable_checkBox")->setChecked(true);
    panel->applyCameraInfo(CameraInfo());
    for (const char *name : {"bB_btn", "histogram_btn", "ffc_btn", "activeNegative_rBtn"})
        QVERIFY2(ui->get<QWidget>(name)->isHidden(), name);

    ContrastViewForm *view = openComparison(window.get());
    QVERIFY(view);
    const Renderer *r = view->pane(0).liveView->renderer();
    QCOMPARE(r->blackBalance(0), 0.f);
    QVERIFY(!r->negative());
    QVERIFY(!r->histogramEnabled());
    QVERIFY(!r->flatFieldEnabled());
    QVERIFY(!r->dyeEnabled());
    // No dye was set in this function, so the second component must be the view's own 1, not the
    // 128 / 255 of the function above.
    QCOMPARE(r->dye(1), 1.f);
}

QTEST_MAIN(ComparisonViewCorrectionsTest)
#include "test_gui_comparison_view_corrections.moc"
