// The processing page on its own: its initial state, tab set, texts, image
// lists, the controls of every tab and the values they hand the engines,
// and whole static runs of the engines on the work thread (stitching,
// fusion, colour composite, count with its table and CSV).
#include "processing/CapturePage.h"

#include "../../Smart/tests/FocusSeries.h"
#include "../../Smart/tests/StitchPictures.h"
#include "Smart/CCImageModel.h"
#include "Smart/CountResultDialog.h"
#include "foundation/CheckBoxHeader.h"
#include "foundation/DragDropTableView.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePageForm.h"
#include "processing/CountBusyDialog.h"
#include "processing/CustomListView.h"
#include "testsupport/MessageCatcher.h"
#include "testsupport/ModalAnswers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <memory>

using OptionMap = QMap<int, QVariant>;

namespace {

// The numbers are the keys under which the page looks up its tabs. The map always holds all four,
// so the tests of a missing key or an empty map build their own.
QMap<int, QVariant> allTabs(bool stitch, bool fusion, bool composite, bool count)
{
    return {{25, stitch}, {26, fusion}, {27, composite}, {28, count}};
}

// Reads the tabs in the order they have on the page, so a comparison checks texts, order and count
// together.
QStringList tabTexts(const QTabWidget &page)
{
    QStringList texts;
    for (int i = 0; i < page.count(); ++i)
        texts << page.tabText(i);
    return texts;
}

// A new QPixmap has undefined content, so it is filled before use.
QPixmap filled(int w, int h, QColor colour)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// The suffix of the name decides the file format. Tests choose width and height with care, because
// the lists refuse pictures of a different size.
QString writeImage(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    const QString path = dir.filePath(name);
    filled(w, h, Qt::gray).save(path);
    return path;
}

// Selects through the view's selection model, so the page gets the same change signals as from a
// user. The old selection is cleared first, and rows are added one by one in the order given.
void selectRows(QListView *view, const QList<int> &rows)
{
    view->selectionModel()->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select);
}

// The variance of the Laplacian: fine detail gives strong responses of both signs and so a large
// spread, while blur flattens them.
double sharpness(const cv::Mat &bgr)
{
    cv::Mat grey, lap;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    // The result is kept as 64-bit floats because the Laplacian also has negative values, which an
    // 8-bit picture would cut to 0.
    cv::Laplacian(grey, lap, CV_64F);
    cv::Scalar mean, stddev;
    cv::meanStdDev(lap, mean, stddev);
    return stddev[0] * stddev[0];
}

} // namespace

// Drives whole pages through their widgets, signals and engines. The tests create their own pages,
// so widget state does not pass from one to the next, but the settings store is shared, and a test
// that writes to it puts values back. An engine works in the test's own thread until
// setWorkThread() moves it. Message boxes block the click that opens them, which is why their
// answers are queued beforehand.
class CapturePageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void initialState();
    void storedSpeedPicksQuality();
    void tabSet_data();
    void tabSet();
    void translationsKeepRunningTexts();
    void staticListsAndButtons();
    void droppedFiles();
    void stitchStartStopAndNotice();
    void stitchFailures_data();
    void stitchFailures();
    void scanPresetReachesEngine_data();
    void scanPresetReachesEngine();
    void fusionShotCountAndFocus();
    void fusionMethodRows();
    void previewsFollowFrames();
    void compositeSourcesAndAdjust();
    void compositeDrop();
    void countMethodPanels_data();
    void countMethodPanels();
    void countHighQualityLayout();
    void histogramRanges();
    void colourPicks();
    void noCellModel();
    void staticStitchOnWorkThread();
    void staticStitchNamesPicturesLeftOut();
    void staticFusionOnWorkThread();
    void compositeOnWorkThread();
    void countDiscsOnWorkThread();
    void engineBusyWhenThePageGoes_data();
    void engineBusyWhenThePageGoes();

private:
    QSharedPointer<QThread> startedThread();
};

// The later tests compare English texts, so the language has to be loaded before the first page is
// built.
void CapturePageTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

// The pointer's deleter ends the event loop and waits before it deletes, because destroying a
// QThread that still runs aborts the program. A test can therefore leave at a failed check without
// cleaning up by hand.
QSharedPointer<QThread> CapturePageTest::startedThread()
{
    QSharedPointer<QThread> thread(new QThread, [](QThread *t) {
        t->quit();
        t->wait();
        delete t;
    });
    thread->start();
    return thread;
}

// Checks the controls of a page that is never shown. For that reason the checks ask isHidden(), a
// widget's own flag; isVisible() would be false for all of them.
void CapturePageTest::initialState()
{
    // The catcher must exist before the page: a slot whose name matches no control is reported by
    // Qt while the page is being built.
    MessageCatcher messages;
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // Every slot named after a control found its control.
    for (const QString &m : messages.messages())
        QVERIFY2(!m.contains(QLatin1String("connectSlotsByName")), qPrintable(m));

    QCOMPARE(page.currentWidget(), ui->stitch_tab);
    // Data 1 is the scan mode, which explains the hidden panorama controls checked further down.
    QCOMPARE(ui->ssMode_comboBox->currentData().toInt(), 1);
    QCOMPARE(ui->ssMode_comboBox->currentText(), QStringLiteral("Scan"));
    QCOMPARE(ui->ssFeatureDetectionMethod_comboBox->currentData().toInt(), 2);
    QCOMPARE(ui->ssProjectionType_comboBox->currentData().toInt(), 2);
    QCOMPARE(ui->ssSeamFinder_comboBox->currentData().toInt(), 2);
    QCOMPARE(ui->ssExposureCompensation_comboBox->currentData().toInt(), 1);
    QCOMPARE(ui->ssBundleAdjust_comboBox->currentData().toInt(), 1);
    QCOMPARE(ui->ssSpeed_hSlider->value(), 14);
    QCOMPARE(ui->ssMatchConfidence_hSlider->value(), 65);
    QCOMPARE(ui->ssMatchConfidenceValue_label->text(), QStringLiteral("65"));
    QCOMPARE(ui->ssPanoramaConfidence_hSlider->value(), 100);
    QCOMPARE(ui->ssBlendStrength_hSlider->value(), 5);
    QVERIFY(ui->ssSpeed_hSlider->isVisibleTo(&page) || ui->ssSpeed_hSlider->isHidden() == false);
    QVERIFY(ui->ssFeatureDetectionMethod_comboBox->isHidden()); // scan mode
    QVERIFY(!ui->ssExposureCompensation_comboBox->isHidden());
    QCOMPARE(ui->ssSpeed_hSlider->maximum(), 18);
    // Without tracking the slider reports its value on release and not at each step of a drag.
    QVERIFY(!ui->ssMatchConfidence_hSlider->hasTracking());
    QVERIFY(ui->label_5->isHidden() && ui->stitchSpeed_spinBox->isHidden());
    QCOMPARE(ui->stitchSpeed_horizontalSlider->value(), 20);
    // These buttons need pictures, a selection or a running job, and a fresh page has none of
    // them.
    for (QPushButton *b : {ui->ssAddImg_btn, ui->ssStart_btn, ui->sfClearImg_btn, ui->sfStart_btn,
                           ui->stopStitching_btn, ui->countStart_btn, ui->countResult_btn})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!ui->stitchDynamic_btn->isEnabled() && ui->stitchDynamic_widget->isHidden());
    QVERIFY(!ui->ccVideo_rBtn->isEnabled() && ui->ccImage_rBtn->isChecked());
    QCOMPARE(ui->sfMethod_comboBox->currentData().toInt(), 0);
    // The default is checked although the slider is hidden, as the method chosen at the start
    // shows the other group of sliders.
    QCOMPARE(ui->sfMSDetailClarity_hSlider->value(), 107);
    QVERIFY(ui->sfMSDetailClarity_hSlider->isHidden() && !ui->sfGFFDetailClarity_hSlider->isHidden());
    QVERIFY(ui->sfAlignNone_rBtn->isChecked());
    QCOMPARE(ui->waitInterval_spinBox->minimum(), 50);
    QCOMPARE(ui->waitInterval_spinBox->singleStep(), 50);
    QCOMPARE(ui->waitInterval_spinBox->value(), 100);
    QCOMPARE(ui->capInterval_spinBox->value(), 2);
    QCOMPARE(ui->capNum_lineEdit->text(), QStringLiteral("1"));
    QCOMPARE(ui->countSpeed_comboBox->count(), 1);
    QCOMPARE(ui->countSpeed_comboBox->currentText(), QStringLiteral("Fast"));
    QCOMPARE(ui->countColorSize_comboBox->currentText(), QStringLiteral("3x3"));
    QCOMPARE(ui->coAreaMaximum_lineEdit->text(), QStringLiteral("1000"));
    QVERIFY(!ui->coArea_groupBox->isChecked());
    QCOMPARE(ui->coOutlineColor_tBtn->styleSheet(), QStringLiteral("background-color: rgb(170,0,0)"));
    QVERIFY(ui->countPreview_checkBox->isHidden() && ui->countPreviewColor_tBtn->isHidden());
    QVERIFY(ui->countHistogram_widget->isHidden() && ui->countColor_widget->isHidden());
    QCOMPARE(ui->countHistogram_customPlot->graphCount(), 3);
    QCOMPARE(ui->countHistogram_customPlot->cursorPairCount(), 1);
    // Method 3 works on three channels, so it keeps three ranges, each with 128 as its first upper
    // bound.
    QCOMPARE(page.rangesOf(3).size(), std::size_t(3));
    QCOMPARE(page.rangesOf(3)[1].upper, 128);
    QCOMPARE(ui->ssAddAllImgs_btn->text(), QStringLiteral("Add All >>"));
    QCOMPARE(ui->ccResetRegistration_btn->text(), QStringLiteral("(0,0)"));
    QCOMPARE(ui->fusionImgAlign_label->toolTip(), QStringLiteral("Recommended to be turned on during image ghosting"));
}

// Runs the settings both ways: stored values must show up in a new page, and changes made on the
// page must reach the store.
void CapturePageTest::storedSpeedPicksQuality()
{
    // Written before the page exists, because the check is about what a new page picks up.
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgSpeed, 2);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgAlign, false);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgDiameterLength, QStringLiteral("44"));
    {
        CapturePage page;
        QCOMPARE(page.form()->fusionQuality_comboBox->currentIndex(), 2);
        QVERIFY(!page.form()->fusionImgAlign_checkBox->isChecked());
        QCOMPARE(page.form()->countDiameter_ledt->text(), QStringLiteral("44"));
        // The two edits below are made on the page only; the checks after the block look for them
        // in the store.
        page.form()->fusionQuality_comboBox->setCurrentIndex(0);
        // The fraction is cut, not rounded: 37.9 becomes "37".
        page.setCellLength(37.9);
        QCOMPARE(page.form()->countDiameter_ledt->text(), QStringLiteral("37"));
    }
    // Read after the page's block has ended, so the values have outlived the page.
    const QMap<int, QVariant> stored = SettingIni::instance()->getImageProcessProperties();
    QCOMPARE(stored.value(int(ImageProcessProperty::EDFImgSpeed)).toInt(), 0);
    QCOMPARE(stored.value(int(ImageProcessProperty::CounterImgDiameterLength)).toString(), QStringLiteral("37"));
    // Other tests build pages from the same store, so speed and alignment are set again to values
    // that do not depend on this test.
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgSpeed, 1);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgAlign, true);
}

// Each row starts from a page with all four tabs and EDF in front. The row gives the options
// applied next, the tab texts expected after that and the object name of the current tab, empty if
// none is left.
void CapturePageTest::tabSet_data()
{
    QTest::addColumn<OptionMap>("options");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("current");
    QTest::newRow("all") << allTabs(true, true, true, true)
                         << QStringList{"Stitching", "EDF", "Composite", "Count"} << "fusion_tab";
    QTest::newRow("none") << allTabs(false, false, false, false) << QStringList{} << "";
    // The tab in front is among those removed, so the page has to move to one that remains.
    QTest::newRow("current gone") << allTabs(true, false, true, false) << QStringList{"Stitching", "Composite"}
                                  << "stitch_tab";
    // An empty map means no change. The third tab therefore still has the longer text from
    // updateTranslations(), while a real set of options gives it the short one.
    QTest::newRow("empty map keeps the tabs") << QMap<int, QVariant>{}
                                              << QStringList{"Stitching", "EDF", "Color Composite", "Count"}
                                              << "fusion_tab";
    // A key missing from a map that is not empty counts as off. The tabs keep their own order
    // whatever order the map was written in.
    QTest::newRow("absent key is off") << QMap<int, QVariant>{{28, true}, {26, true}} << QStringList{"EDF", "Count"}
                                       << "fusion_tab";
}

void CapturePageTest::tabSet()
{
    QFETCH(OptionMap, options);
    QFETCH(QStringList, texts);
    QFETCH(QString, current);
    CapturePage page;
    // Every row begins from the full set, so what is tested is the change from there and not the
    // first setup.
    page.applyFunctionTabOptions(allTabs(true, true, true, true));
    page.updateTranslations();
    // form() hands out a const form, while setCurrentWidget() wants a plain pointer, hence the
    // cast.
    page.setCurrentWidget(const_cast<QWidget *>(page.form()->fusion_tab));
    // Created after the setup, so it counts only what the new options cause. Removing and adding
    // tabs must not look like a visit to the composite tab, which would ask for images.
    QSignalSpy composite(&page, &CapturePage::getColorCompositeImages);
    page.applyFunctionTabOptions(options);
    QCOMPARE(tabTexts(page), texts);
    // A page without tabs has no current widget, so the null case is turned into an empty name.
    QCOMPARE(page.currentWidget() ? page.currentWidget()->objectName() : QString(), current);
    QCOMPARE(composite.count(), 0);
}

// Checks two things: updateTranslations() gives the composite tab its longer text, and opening
// that tab asks for images only while there are none.
void CapturePageTest::translationsKeepRunningTexts()
{
    CapturePage page;
    page.applyFunctionTabOptions(allTabs(false, true, true, false));
    page.updateTranslations();
    QCOMPARE(tabTexts(page), (QStringList{"EDF", "Color Composite"}));
    // Selecting the composite tab with no images asks for them, once.
    QSignalSpy asked(&page, &CapturePage::getColorCompositeImages);
    page.setCurrentWidget(const_cast<QWidget *>(page.form()->colorComposite_tab));
    QCOMPARE(asked.count(), 1);
    page.onRecvColorCompositeImages({{QStringLiteral("a"), filled(4, 4, Qt::red)}});
    // Leaving the tab and returning is a second visit. The page has an image by now, so the count
    // of requests stays at one.
    page.setCurrentIndex(0);
    page.setCurrentWidget(const_cast<QWidget *>(page.form()->colorComposite_tab));
    QCOMPARE(asked.count(), 1);
}

// Follows the names through add, add all, remove and clear, and checks at each step which buttons
// the list contents allow.
void CapturePageTest::staticListsAndButtons()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    QSignalSpy reload(&page, &CapturePage::getStaticStitchImages);
    ui->ssReloadImg_btn->click();
    QCOMPARE(reload.count(), 1);
    // Given as c, a, b, but the map sorts its keys, so the list shows a, b, c and row 2 is "c".
    page.onRecvStaticStitchImages({{"c", filled(8, 8, Qt::red)}, {"a", filled(8, 8, Qt::red)},
                                   {"b", filled(8, 8, Qt::red)}});
    QCOMPARE(page.ssAvailableModel()->stringList(), (QStringList{"a", "b", "c"}));
    QVERIFY(ui->ssAddAllImgs_btn->isEnabled());
    selectRows(ui->ssAvailableImages_listView, {2});
    QVERIFY(ui->ssAddImg_btn->isEnabled());
    ui->ssAddImg_btn->click();
    QVERIFY(!ui->ssStart_btn->isEnabled()); // one name only
    // Rows 0 and 2 are "a" and "c". "c" was chosen already, so only "a" is added, after it.
    selectRows(ui->ssAvailableImages_listView, {0, 2});
    ui->ssAddImg_btn->click();
    QCOMPARE(page.ssSelectedModel()->stringList(), (QStringList{"c", "a"}));
    QVERIFY(ui->ssStart_btn->isEnabled());
    // Add all puts the available order in place of the earlier c, a.
    ui->ssAddAllImgs_btn->click();
    QCOMPARE(page.ssSelectedModel()->stringList(), (QStringList{"a", "b", "c"}));
    // The rows are given in descending and mixed order on purpose; removal must still hit "a" and
    // "c" and leave "b".
    selectRows(ui->ssSelectedImages_listView, {2, 0});
    ui->ssRemoveImg_btn->click();
    QCOMPARE(page.ssSelectedModel()->stringList(), QStringList{"b"});
    ui->ssClearImg_btn->click();
    QVERIFY(!ui->ssClearImg_btn->isEnabled());
    // Fusion lists: live fusion keeps the start off.
    page.onRecvStaticFusionImages({{"x", filled(8, 8, Qt::red)}, {"y", filled(8, 8, Qt::red)}});
    // Two pictures are enough for the fusion start button as long as no live fusion is running.
    ui->sfAddAllImgs_btn->click();
    QVERIFY(ui->sfStart_btn->isEnabled());
    page.onRecvStaticStitchImages({{"q", filled(8, 8, Qt::red)}});
    QCOMPARE(page.ssSelectedModel()->rowCount(), 0);
    QCOMPARE(page.ssAvailableModel()->stringList(), QStringList{"q"});
}

// Drops are simulated by emitting the view's signal, so the page's checks are tested without a
// real drag. A file can be refused for its size or for a name already open.
void CapturePageTest::droppedFiles()
{
    QTemporaryDir dir;
    // A second folder allows two files of the same name, which shows that the file name and not
    // the full path decides about duplicates.
    QTemporaryDir other;
    CapturePage page;
    const CapturePageForm *ui = page.form();
    const QString a = writeImage(dir, "a.png", 20, 10);
    const QString b = writeImage(dir, "b.png", 30, 10);
    const QString c = writeImage(dir, "c.png", 20, 10);
    const QString aAgain = writeImage(other, "a.png", 20, 10);
    ModalAnswers answers;
    answers.add(&QMessageBox::staticMetaObject, ModalAnswers::press(QStringLiteral("OK")));
    // The first picture sets the size for the list, 20 x 10. The path that does not exist is
    // passed over without a message.
    emit ui->ssAvailableImages_listView->imagePathsDropped({a, dir.filePath("missing.png")});
    QCOMPARE(answers.texts().size(), 0);
    // One drop with three outcomes: a name already open, a picture of 30 x 10 that does not fit,
    // and one that is accepted. Both refusals must come in a single box.
    emit ui->ssAvailableImages_listView->imagePathsDropped({aAgain, b, c});
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(page.ssAvailableModel()->stringList(), (QStringList{"a.png", "c.png"}));
    QCOMPARE(answers.texts(), QStringList{"Failed to add b.png, image width and height are inconsistent\n"
                                          "Failed to add a.png, the image is already open"});
    // The fusion list keeps its own images.
    emit ui->sfAvailableImages_listView->imagePathsDropped({b});
    // The 30 x 10 picture refused before is accepted here, because this list was empty and has no
    // size to match.
    QCOMPARE(page.sfAvailableModel()->stringList(), QStringList{"b.png"});
    QCOMPARE(answers.unexpected(), 0);
}

// Walks through a live run from start to stop with the engine's signals sent by hand, then starts
// again and ends that run by a change of resolution.
void CapturePageTest::stitchStartStopAndNotice()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // The live section stays disabled and folded until the page is told that live modes are
    // available.
    page.setLiveModesEnabled(true, true, true);
    QVERIFY(ui->stitchDynamic_btn->isEnabled() && !ui->stitchDynamic_widget->isHidden());
    QSignalSpy manual(&page, &CapturePage::setModeForStitch);
    QSignalSpy frames(&page, &CapturePage::getVideoFrame);
    QSignalSpy starts(&page, &CapturePage::startStitch);
    QSignalSpy stops(&page, &CapturePage::stopStitch);
    QSignalSpy results(&page, &CapturePage::showStitchDstImg);
    ModalAnswers answers;
    // Queued before the click, since the notice blocks inside the click until something closes it.
    answers.add(QStringLiteral("The exposure mode has been switched to manual"), ModalAnswers::press(QStringLiteral("OK")));
    ui->startStitching_btn->click();
    // The engine's start follows a second after the notice is closed, so it has to be waited for.
    QTRY_COMPARE(starts.count(), 1);
    QCOMPARE(answers.texts().size(), 1);
    QVERIFY(answers.texts().first().startsWith(QLatin1String("The exposure mode has been switched to manual")));
    QCOMPARE(manual.count(), 1);
    QCOMPARE(frames.count(), 1);
    QVERIFY(page.isStitching() && !ui->startStitching_btn->isEnabled() && ui->stopStitching_btn->isEnabled());
    // Called directly because the button is disabled by now and a click would not reach the slot.
    page.on_startStitching_btn_clicked(); // already running
    QCOMPARE(manual.count(), 1);
    // Pacing: the engine's request brings one frame after the interval.
    emit page.pictureStitch()->getNextVideoFrame();
    QTRY_COMPARE(frames.count(), 2);
    // Two results in one run: the first has to ask for a new window and the second must not.
    emit page.pictureStitch()->showDstImg(QImage(4, 4, QImage::Format_RGB888), QRect(), true);
    emit page.pictureStitch()->showDstImg(QImage(4, 4, QImage::Format_RGB888), QRect(), true);
    QCOMPARE(results.count(), 2);
    QCOMPARE(results.at(0).at(3).toBool(), true);
    QCOMPARE(results.at(1).at(3).toBool(), false);
    ui->stopStitching_btn->click();
    QCOMPARE(stops.count(), 1);
    // A stop without a run must send nothing, so the count stays at one.
    page.onStopStitch(); // idle: nothing
    QCOMPARE(stops.count(), 1);
    // The second start shows no notice.
    ui->startStitching_btn->click();
    // No answer is queued for this start. A second notice would be counted as unexpected at the
    // next line.
    QTRY_COMPARE(starts.count(), 2);
    QCOMPARE(answers.unexpected(), 0);
    // The stream's first size and a repeat of it change nothing; a new size
    // stops it once.
    page.onResolutionChanged(CameraResolution(1280, 720));
    page.onResolutionChanged(CameraResolution(1280, 720));
    QCOMPARE(stops.count(), 1);
    QVERIFY(page.isStitching());
    // A size unlike the remembered one ends the run, since frames of different sizes cannot go
    // into one picture.
    page.onResolutionChanged(CameraResolution(1920, 1080));
    QCOMPARE(stops.count(), 2);
    QVERIFY(!page.isStitching());
}

// The numbers are cast to PictureStitch::StitchResult in the test. 1 and 3 are the results that
// end a run; 2 and 4 must leave it going.
void CapturePageTest::stitchFailures_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("stops");
    QTest::newRow("resolution differs") << 1 << true;
    QTest::newRow("fine match") << 2 << false;
    QTest::newRow("canvas") << 3 << true;
    QTest::newRow("seam") << 4 << false;
}

void CapturePageTest::stitchFailures()
{
    QFETCH(int, result);
    QFETCH(bool, stops);
    CapturePage page;
    page.setLiveModesEnabled(true, true, true);
    ModalAnswers answers;
    answers.add(&QMessageBox::staticMetaObject, ModalAnswers::press(QStringLiteral("OK")));
    page.form()->startStitching_btn->click();
    // Waits until the exposure notice has been answered, so that the next answer cannot be used up
    // by it.
    QTRY_VERIFY(page.isStitching() && answers.pending() == 0);
    // Queued only if a message is due. An answer nobody takes would keep pending() above zero and
    // fail the test.
    if (stops)
        answers.add(&QMessageBox::staticMetaObject, ModalAnswers::press(QStringLiteral("OK")));
    page.onStitchFailed(PictureStitch::StitchResult(result));
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(page.isStitching(), !stops);
    // One text is the exposure notice; a result that stops the run adds the failure message as the
    // second.
    QCOMPARE(answers.texts().size(), stops ? 2 : 1);
    if (stops)
        QCOMPARE(answers.texts().last(), QStringLiteral("Failed to stitch!"));
    QCOMPARE(answers.unexpected(), 0);
}

// Speed 14 is the default scan and speed 9 uses a different feature type. In the panorama row the
// speed is set as well, but the expected values come from the panorama controls.
void CapturePageTest::scanPresetReachesEngine_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("feature");
    QTest::addColumn<int>("seam");
    QTest::addColumn<float>("confidence");
    QTest::addColumn<int>("estimator");
    QTest::newRow("scan 14") << 1 << 14 << 0 << 2 << 0.25f << 0;
    QTest::newRow("scan 9") << 1 << 9 << 1 << 0 << 0.65f << 0;
    // The confidence is the slider's default of 65 divided by its maximum, that is 0.65.
    QTest::newRow("panorama") << 0 << 14 << 2 << 2 << 0.65f << 1;
}

// Starts a static run without any picture. The engine refuses it, but by then it has received its
// settings, and those are what the test reads.
void CapturePageTest::scanPresetReachesEngine()
{
    QFETCH(int, mode);
    QFETCH(int, speed);
    QFETCH(int, feature);
    QFETCH(int, seam);
    QFETCH(float, confidence);
    QFETCH(int, estimator);
    CapturePage page;
    const CapturePageForm *ui = page.form();
    ui->ssMode_comboBox->setCurrentIndex(ui->ssMode_comboBox->findData(mode));
    QCOMPARE(ui->ssSpeed_hSlider->isHidden(), mode == 0);
    ui->ssSpeed_hSlider->setValue(speed);
    QSignalSpy starts(&page, &CapturePage::startStitch);
    ModalAnswers answers;
    // The box opens during the direct call below, so its answer must already be waiting.
    answers.add(&QMessageBox::staticMetaObject, ModalAnswers::press(QStringLiteral("OK"))); // too few images
    // The slot is called directly because the start button is disabled while the list is empty.
    page.on_ssStart_btn_clicked();
    QCOMPARE(starts.count(), 1);
    const PictureStitch::StaticParams p = page.pictureStitch()->staticParams();
    QCOMPARE(p.featureType, feature);
    QCOMPARE(p.seamFinderType, seam);
    QCOMPARE(p.matchConfidence, confidence);
    QCOMPARE(p.estimatorType, estimator);
    QCOMPARE(p.exposureType, 1);
    // A scan uses a fixed projection and blend strength. The panorama box still holds 2 for the
    // projection, so 1 shows that the scan preset was applied.
    if (mode == 1) {
        QCOMPARE(p.warperType, 1);
        QCOMPARE(p.blendStrength, 0.05f);
    }
    // Without a work thread the engine ran in the click: too few images.
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.texts(), QStringList{"There are too few similar images, please re-add them!"});
}

// Covers the focus side of live fusion: the shot count, positions picked from the picture, a
// complete motorised sweep and the messages at its end.
void CapturePageTest::fusionShotCountAndFocus()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // Describes a camera with manual focus from 1 to 100 and a focus region, which is what brings
    // the focus settings and the pick buttons on screen.
    FocusInfo focus;
    focus.manualSupported = true;
    focus.value.supported = true;
    focus.value.min = 1;
    focus.value.max = 100;
    focus.regionVersion = 2;
    focus.regionV2.enable = true;
    page.setFocusInfo(focus);
    page.setLiveModesEnabled(false, true, true);
    QVERIFY(!ui->fousFusionSettings_widget->isHidden() && !ui->fusionSelectEndRegion_btn->isHidden());
    QSignalSpy focusValues(&page, &CapturePage::changeFocusValue);
    QSignalSpy focusModes(&page, &CapturePage::changeFocusMode);
    ui->fusionStartPos_horizontalSlider->setValue(10);
    ui->fusionEndPos_spinBox->setValue(20);
    ui->capInterval_spinBox->setValue(3);
    // From 10 to 20 in steps of 3 the frames are at 10, 13, 16, 19 and one final step, so 5 shots.
    QCOMPARE(ui->capNum_lineEdit->text(), QStringLiteral("5"));
    // Moving the start and the end each sends the lens to the new position; the interval moves
    // nothing.
    QCOMPARE(focusValues.count(), 2);
    QCOMPARE(focusValues.last().at(0).toInt(), 20);
    QCOMPARE(focusModes.last().at(0).toInt(), 2);
    QSignalSpy pick(&page, &CapturePage::setFocusRegionAndGetValue);
    ui->fusionSelectEndRegion_btn->click();
    QCOMPARE(pick.count(), 1);
    // Emptied so that the check below sees only what the received value causes.
    focusValues.clear();
    // The pick button for the end was pressed last, so the reported focus goes there and the start
    // stays at 10.
    page.onRecvFocusValue(40);
    QCOMPARE(ui->fusionEndPos_horizontalSlider->value(), 40);
    QCOMPARE(ui->fusionStartPos_horizontalSlider->value(), 10);
    // The value comes from the camera. Sending it back would be a needless move of the lens.
    QCOMPARE(focusValues.count(), 0);
    // The sweep is now 10 to 40 by 3: 1 + (30 + 2) / 3 = 11 shots.
    QCOMPARE(ui->capNum_lineEdit->text(), QStringLiteral("11"));

    // A motorised sweep 40 -> 10 by 10: frames at 40, 30, 20, 10.
    page.onRecvFocusValue(40);
    // Sets the start to 40 through the pick button. The reported value must be applied to the
    // start this time.
    ui->fusionSelectStartRegion_btn->click();
    page.onRecvFocusValue(40);
    page.onRecvFocusValue(40);
    ui->fusionEndPos_spinBox->setValue(10);
    ui->capInterval_spinBox->setValue(10);
    // The shortest wait the box allows, to keep the sweep quick.
    ui->waitInterval_spinBox->setValue(50);
    QCOMPARE(ui->capNum_lineEdit->text(), QStringLiteral("4"));
    QSignalSpy frames(&page, &CapturePage::getVideoFrame);
    QSignalSpy starts(&page, &CapturePage::startFusion);
    QSignalSpy stops(&page, &CapturePage::stopFusion);
    focusValues.clear();
    ui->startFusion_btn->click();
    // The lens goes to the start position at once; the engine begins only after the wait.
    QCOMPARE(focusValues.count(), 1);
    QCOMPARE(focusValues.last().at(0).toInt(), 40);
    QTRY_COMPARE_WITH_TIMEOUT(starts.count(), 1, 5000);
    QCOMPARE(ui->startFusion_btn->text(), QStringLiteral("End"));
    QVERIFY(!ui->sfStart_btn->isEnabled() && !ui->capInterval_spinBox->isEnabled());
    // The first frame came with the start, so three more requests finish the four shots. Each is
    // awaited before the next is sent, because the lens moves and settles in between.
    for (int shot = 1; shot < 4; ++shot) {
        emit page.picAnalyse()->getNextVideoFrame();
        QTRY_COMPARE(frames.count(), shot + 1);
    }
    // The spy holds every position sent since the click, which shows the order of the sweep and
    // that no step was repeated.
    QList<int> positions;
    for (const QList<QVariant> &v : focusValues)
        positions << v.at(0).toInt();
    QCOMPARE(positions, (QList<int>{40, 30, 20, 10}));
    // The sweep is complete: the engine stops and reports its end.
    ModalAnswers answers;
    answers.add(&QMessageBox::staticMetaObject, ModalAnswers::press(QStringLiteral("OK")));
    QSignalSpy ended(&page, &CapturePage::fusionEnd);
    // The request after the fourth shot has no position left, so it must end the run instead of
    // asking for a frame.
    emit page.picAnalyse()->getNextVideoFrame();
    QCOMPARE(stops.count(), 1);
    QVERIFY(!page.isFusing());
    QCOMPARE(ui->startFusion_btn->text(), QStringLiteral("Start"));
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(answers.texts(), QStringList{"Fusion success!"});
    // A size change ends a run with the failure note.
    answers.add(QStringLiteral("Failed to fusion!"), ModalAnswers::press(QStringLiteral("OK")));
    // The end reason is handed in directly to reach the failure text; no fusion is running here.
    // The end is still announced, which makes it the second one.
    page.onFusionEnd(PicAnalyse::FrameSizeChanged);
    QCOMPARE(answers.texts().last(), QStringLiteral("Failed to fusion!"));
    QCOMPARE(ended.count(), 2);
    QCOMPARE(answers.unexpected(), 0);
}

// Checks that the rows follow the chosen method, and then a live run on a camera without focus
// control.
void CapturePageTest::fusionMethodRows()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // Method 3 has its own group of sliders, which takes the place of the group shown by default.
    ui->sfMethod_comboBox->setCurrentIndex(ui->sfMethod_comboBox->findData(3));
    QVERIFY(ui->sfGFFDetailClarity_hSlider->isHidden());
    QVERIFY(!ui->sfMSBackgroundBrightness_hSlider->isHidden());
    ui->sfMSDetailClarity_hSlider->setValue(150);
    QCOMPARE(ui->sfMSDetailClarity_label->text(), QStringLiteral("150"));
    // The reset also returns to the default method, so the default group is visible again and the
    // changed slider is back at 107.
    ui->sfReset_btn->click();
    QVERIFY(!ui->sfGFFDetailClarity_hSlider->isHidden());
    QCOMPARE(ui->sfMSDetailClarity_hSlider->value(), 107);
    // Without a focus motor the run goes on until the button ends it.
    page.setLiveModesEnabled(false, true, true);
    QSignalSpy frames(&page, &CapturePage::getVideoFrame);
    ui->startFusion_btn->click();
    QTRY_VERIFY(page.isFusing());
    // With no sweep there is no last position, and each request of the engine is answered by
    // another frame.
    emit page.picAnalyse()->getNextVideoFrame();
    QTRY_COMPARE(frames.count(), 2);
    ModalAnswers answers;
    answers.add(QStringLiteral("Fusion success!"), ModalAnswers::press(QStringLiteral("OK")));
    // The same button ends the run; it acts as a toggle.
    ui->startFusion_btn->click();
    QVERIFY(!page.isFusing());
    QTRY_COMPARE(answers.texts(), QStringList{"Fusion success!"});
}

// The previews take the shape of the incoming frame, and this needs real widths. For that reason
// the page is given a size and shown.
void CapturePageTest::previewsFollowFrames()
{
    CapturePage page;
    page.resize(420, 900);
    page.setLiveModesEnabled(true, true, true);
    page.setCurrentWidget(const_cast<QWidget *>(page.form()->fusion_tab));
    page.show();
    // Until the window is exposed the layout may not have run, and the width read below would not
    // be final.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *fusionPreview = reinterpret_cast<QWidget *>(page.form()->fusionPrev_widget);
    auto *stitchPreview = reinterpret_cast<QWidget *>(page.form()->stitchPrev_widget);
    QVERIFY(fusionPreview->isVisible());
    const int width = fusionPreview->width();
    // An empty frame has no size, so it must not touch the height.
    page.onRecvPrevFrame(VideoFrame(), 0); // empty: ignored
    page.onRecvPrevFrame(StitchPictures::toVideoFrame(cv::Mat(108, 192, CV_8UC3, cv::Scalar(1, 2, 3)),
                                                      StitchPictures::BufferKind::RGB24),
                         0);
    // The height keeps the frame's proportions: 108 / 192 is 0.5625, so a preview 400 wide would
    // be 225 high.
    const int expected = int(108.f / 192.f * float(width));
    QCOMPARE(fusionPreview->minimumHeight(), expected);
    QCOMPARE(stitchPreview->minimumHeight(), expected);
}

// Follows images from the source list into the table, through their adjustments and back again.
// The engine runs in the test's thread, so results appear while the calls are made.
void CapturePageTest::compositeSourcesAndAdjust()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    page.onRecvColorCompositeImages({{"blue", filled(6, 4, Qt::blue)},
                                     {"green", filled(6, 4, Qt::green)},
                                     {"red", filled(6, 4, Qt::red)}});
    QCOMPARE(ui->ccSourceImages_comboBox->count(), 3);
    QVERIFY(ui->ccAddImage_btn->isEnabled() && ui->ccOneClickAddImage_btn->isEnabled());
    QSignalSpy added(&page, &CapturePage::addCCImage);
    QSignalSpy results(&page, &CapturePage::showColorCompositeDstPix);
    // One-click add with "green" unticked.
    ModalAnswers answers;
    // The dialog blocks the click on the one-click button, so this function does the user's part:
    // it unticks a row and presses the accepting button.
    answers.add(&CCImageManager::staticMetaObject, [](QWidget *w) {
        auto *manager = qobject_cast<CCImageManager *>(w);
        QVERIFY(manager);
        // The names are sorted, so row 1 is "green".
        manager->model()->item(1, 0)->setCheckState(Qt::Unchecked);
        for (QAbstractButton *b : manager->buttonBox()->buttons())
            if (manager->buttonBox()->buttonRole(b) == QDialogButtonBox::AcceptRole)
                b->click();
    });
    ui->ccOneClickAddImage_btn->click();
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(added.count(), 2);
    CCImageModel *model = page.ccImageModel();
    QCOMPARE(model->rowCount(), 2);
    QStringList names;
    for (int r = 0; r < 2; ++r)
        names << model->index(r, 2).data().toString();
    QCOMPARE(names, (QStringList{"red", "blue"})); // each below the current row, which stays none
    // Only the image that was not added is still offered as a source.
    QCOMPARE(ui->ccSourceImages_comboBox->count(), 1);
    auto *swatch = ui->ccImages_tableView->indexWidget(model->index(0, 1))->findChild<QLabel *>();
    QCOMPARE(swatch->styleSheet(), QStringLiteral("QLabel {background-color:rgb(255, 255, 255);}"));

    // Nothing selected: the adjustment groups are off.
    QVERIFY(!ui->ccRegistration_groupBox->isEnabled());
    QCOMPARE(ui->ccXMovement_label->text(), QStringLiteral("X:"));
    // Selecting a row loads that image's adjustments; without a selection the groups have nothing
    // to act on and stay off.
    ui->ccImages_tableView->setCurrentIndex(model->index(0, 2));
    QVERIFY(ui->ccRegistration_groupBox->isEnabled() && ui->ccDeleteImage_btn->isEnabled());
    // Two steps up and one to the left give X -1 and Y 2, so upward counts as positive.
    ui->ccMoveUp_btn->click();
    ui->ccMoveUp_btn->click();
    ui->ccMoveLeft_btn->click();
    QCOMPARE(ui->ccXMovement_label->text(), QStringLiteral("X: -1"));
    QCOMPARE(ui->ccYMovement_label->text(), QStringLiteral("Y: 2"));
    int x = 0, y = 0;
    // The shift is stored with the image itself, so the label and the engine's data can be
    // compared.
    page.ccImageModel()->processInfo(model->index(0, 0))->getMove(x, y);
    QCOMPARE(QPoint(x, y), QPoint(-1, 2));
    // Only the brightness moves; the other two must stay at their middle value of 50.
    ui->ccBrightness_vSlider->setValue(70);
    int b = 0, g = 0, c = 0;
    model->processInfo(model->index(0, 0))->getBGC(b, g, c);
    QCOMPARE(QVector<int>({b, g, c}), QVector<int>({70, 50, 50}));
    // Translating writes the plain captions again, so the shift disappears from the label.
    page.updateTranslations();
    QCOMPARE(ui->ccXMovement_label->text(), QStringLiteral("X:"));

    // The header box: all on, then one off turns it off.
    auto *header = qobject_cast<CheckBoxHeader *>(ui->ccImages_tableView->horizontalHeader());
    QCOMPARE(header->checkState(), Qt::Checked);
    // One unticked row is enough to clear the header box, and a click on the header then ticks
    // every row.
    model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(header->checkState(), Qt::Unchecked);
    header->findChild<QCheckBox *>()->click();
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(header->checkState(), Qt::Checked);

    // Delete gives the name back; results with an empty table are dropped.
    QSignalSpy removed(&page, &CapturePage::removeCCImage);
    ui->ccImages_tableView->setCurrentIndex(model->index(0, 2));
    ui->ccDeleteImage_btn->click();
    QCOMPARE(removed.count(), 1);
    // The name of a deleted image is added at the end of the source list, so it can be chosen
    // again.
    QCOMPARE(ui->ccSourceImages_comboBox->itemText(ui->ccSourceImages_comboBox->count() - 1), QStringLiteral("red"));
    // The engine (in this thread here) showed its results: the first asked
    // for a new tab, later ones refresh it.
    QVERIFY(results.count() >= 2);
    QCOMPARE(results.first().at(1).toBool(), true);
    QCOMPARE(results.last().at(1).toBool(), false);
    ui->ccRestart_btn->click();
    QCOMPARE(model->rowCount(), 0);
    const int shown = results.count();
    // Stands for a result that arrives after the table was emptied. It must be dropped, or an old
    // picture would come back on screen.
    page.onShowColorCompositeDstPix(filled(2, 2, Qt::red));
    QCOMPARE(results.count(), shown);
    QCOMPARE(answers.unexpected(), 0);
}

// Drops four files with three kinds of outcome: already in the table, already offered as a source,
// and wrong size.
void CapturePageTest::compositeDrop()
{
    QTemporaryDir dir;
    CapturePage page;
    page.onRecvColorCompositeImages({{"a.png", filled(20, 10, Qt::red)}, {"b.png", filled(20, 10, Qt::red)}});
    // Moves "a.png" into the table, so the drop below meets it as open. "b.png" stays in the
    // source list.
    page.onRecvCCShouldAddImageNames({"a.png"});
    ModalAnswers answers;
    answers.add(QStringLiteral("Failed to add"), ModalAnswers::press(QStringLiteral("OK")));
    // "b.png" moves from the source list to the table, which gives two rows and leaves no source.
    // "c.png" and "d.png" differ in size from the 20 x 10 images and are named together.
    page.onCCDropImages({writeImage(dir, "a.png", 20, 10), writeImage(dir, "b.png", 20, 10),
                         writeImage(dir, "c.png", 5, 5), writeImage(dir, "d.png", 5, 6)});
    QTRY_COMPARE(answers.pending(), 0);
    QCOMPARE(answers.texts(), QStringList{"Failed to add c.png, d.png, image width and height are inconsistent\n"
                                          "Failed to add a.png, the image is already open"});
    QCOMPARE(page.ccImageModel()->rowCount(), 2);
    QCOMPARE(page.form()->ccSourceImages_comboBox->count(), 0);
}

// The columns say for each method whether the histogram or the colour panel shows, which channels
// the box offers and whether it can be used.
void CapturePageTest::countMethodPanels_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("histogram");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<bool>("channelEnabled");
    QTest::newRow("otsu dark") << 0 << false << false << QStringList{"Red", "Green", "Blue"} << true;
    // Grey has a single channel, so there is nothing to choose and the box is disabled.
    QTest::newRow("grey") << 2 << true << false << QStringList{"Gray"} << false;
    QTest::newRow("rgb") << 3 << true << false << QStringList{"Red", "Green", "Blue"} << true;
    QTest::newRow("hsv") << 4 << true << false << QStringList{"Hue", "Saturation", "Value"} << true;
    QTest::newRow("colour cube") << 5 << false << true << QStringList{"Red", "Green", "Blue"} << true;
}

void CapturePageTest::countMethodPanels()
{
    QFETCH(int, method);
    QFETCH(bool, histogram);
    QFETCH(bool, colour);
    QFETCH(QStringList, channels);
    QFETCH(bool, channelEnabled);
    CapturePage page;
    const CapturePageForm *ui = page.form();
    QSignalSpy methods(&page, &CapturePage::countMethodChanged);
    ui->countMethod_comboBox->setCurrentIndex(ui->countMethod_comboBox->findData(method));
    QCOMPARE(!ui->countHistogram_widget->isHidden(), histogram);
    QCOMPARE(!ui->countColor_widget->isHidden(), colour);
    QStringList items;
    for (int i = 0; i < ui->chSelectedChannel_comboBox->count(); ++i)
        items << ui->chSelectedChannel_comboBox->itemText(i);
    QCOMPARE(items, channels);
    QCOMPARE(ui->chSelectedChannel_comboBox->isEnabled(), channelEnabled);
    // Method 0 is selected from the start, so choosing it again changes nothing and no signal is
    // sent.
    QCOMPARE(methods.count(), method == 0 ? 0 : 1);
}

// The high quality choice swaps the method box for the length field in the same grid cell, and
// going back has to restore the cell.
void CapturePageTest::countHighQualityLayout()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // A page without a cell model offers only the fast speed, so the second item is added by hand.
    ui->countSpeed_comboBox->addItem(QStringLiteral("High Quality"), 1);
    int row = -1, column = -1, rs = 0, cs = 0;
    ui->gridLayout_15->getItemPosition(ui->gridLayout_15->indexOf(const_cast<QComboBox *>(ui->countMethod_comboBox)),
                                       &row, &column, &rs, &cs);
    // The point holds row and column instead of x and y, only to compare both in one step.
    const QPoint methodCell(row, column);
    ui->countSpeed_comboBox->setCurrentIndex(1);
    QVERIFY(ui->countMethod_comboBox->isHidden() && ui->coArea_groupBox->isHidden());
    QVERIFY(!ui->countLenght_widget->isHidden());
    ui->gridLayout_15->getItemPosition(ui->gridLayout_15->indexOf(const_cast<QWidget *>(ui->countLenght_widget)),
                                       &row, &column, &rs, &cs);
    QCOMPARE(QPoint(row, column), methodCell);
    QCOMPARE(SettingIni::instance()->getImageProcessProperties().value(2).toInt(), 1);
    ui->countSpeed_comboBox->setCurrentIndex(0);
    ui->gridLayout_15->getItemPosition(ui->gridLayout_15->indexOf(const_cast<QComboBox *>(ui->countMethod_comboBox)),
                                       &row, &column, &rs, &cs);
    QCOMPARE(QPoint(row, column), methodCell);
    // The speed is kept in the shared store, so it goes back to fast for later tests.
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgSpeed, 0);
}

// Takes the ranges through every way they can change: from a histogram, a dragged cursor, typed
// numbers, another channel and the reset. Only a real change may be sent on.
void CapturePageTest::histogramRanges()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    ui->countMethod_comboBox->setCurrentIndex(ui->countMethod_comboBox->findData(3));
    QSignalSpy ranges(&page, &CapturePage::countRGBHistogramSettingsChanged);
    // A histogram arrives: each channel gets its valley bound.
    std::vector<HistogramChannelInfo> infos(3);
    // Each channel has its main peak at 10, 11 or 12, a few counts at 60 and a second mass at 200.
    // The empty bin right after the peak is the first valley, so the bounds are 12, 13 and 14.
    for (int ch = 0; ch < 3; ++ch) {
        infos[ch].channel = ch;
        infos[ch].histogram = {{10.0 + ch, 500.0}, {60.0, 3.0}, {200.0, 300.0}};
    }
    page.onRecvHistogramInfo(infos);
    QCOMPARE(ranges.count(), 1);
    const auto sent = ranges.last().at(0).value<std::vector<HistogramBoundaryInfo>>();
    QCOMPARE(int(sent.size()), 3);
    QCOMPARE(sent[0].upper, 12); // one past the first empty bin after the peak at 10
    QCOMPARE(sent[2].upper, 14);
    QCOMPARE(ui->chUpper_spinBox->value(), 12);
    // Dragging the left cursor to 7.6 gives 8.
    page.onCountHistogramCustomPlotCursorChanged(0, true, 7.6);
    QCOMPARE(ui->chLower_spinBox->value(), 8);
    QCOMPARE(ranges.count(), 2);
    QCOMPARE(page.rangesOf(3)[0].lower, 8);
    // 8.2 rounds to the 8 already set, so nothing is sent.
    page.onCountHistogramCustomPlotCursorChanged(0, true, 8.2); // unchanged range
    QCOMPARE(ranges.count(), 2);
    // Entered the wrong way round: swapped.
    ui->chLower_spinBox->setValue(200);
    ui->chUpper_spinBox->setValue(50);
    // The swap waits until editing is finished; while a number is being typed the two may be the
    // wrong way round.
    page.on_chLower_spinBox_editingFinished();
    QCOMPARE(ui->chLower_spinBox->value(), 50);
    QCOMPARE(ui->chUpper_spinBox->value(), 200);
    QCOMPARE(page.rangesOf(3)[0].upper, 200);
    // Another channel brings its own range back.
    ui->chSelectedChannel_comboBox->setCurrentIndex(2);
    QCOMPARE(ui->chUpper_spinBox->value(), 14);
    QVERIFY(ui->countHistogram_customPlot->graphVisible(2));
    QVERIFY(!ui->countHistogram_customPlot->graphVisible(0));
    ui->chShowAll_checkBox->setChecked(true);
    QVERIFY(ui->countHistogram_customPlot->graphVisible(0));
    // The reset proposes 0..128 again without sending.
    const int sentBefore = ranges.count();
    ui->countReset_btn->click();
    QCOMPARE(ranges.count(), sentBefore);
    QCOMPARE(page.rangesOf(3)[2].upper, 128);
    // Otsu: a cursor move changes nothing.
    ui->countMethod_comboBox->setCurrentIndex(0);
    page.onCountHistogramCustomPlotCursorChanged(0, false, 90);
    QCOMPARE(ranges.count(), sentBefore);
}

// Picks colours from a small picture whose pixels are known, so the averages can be worked out by
// hand.
void CapturePageTest::colourPicks()
{
    CapturePage page;
    const CapturePageForm *ui = page.form();
    // Blue except for one red corner, which makes the mean at the corner show how many pixels were
    // counted.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    page.onRecvCountImages({{"pic", QPixmap::fromImage(picture)}});
    QVERIFY(ui->countStart_btn->isEnabled());
    ui->countMethod_comboBox->setCurrentIndex(ui->countMethod_comboBox->findData(5));
    // The largest window reaches two pixels to each side. At the corner only 3 x 3 of them lie
    // inside the picture, which is where the 9 in the expected colour comes from.
    ui->countColorSize_comboBox->setCurrentIndex(2);
    // Only green gets another tolerance, so a mix-up of the channels would show in the range.
    ui->countColorToleranceG_spinBox->setValue(7);
    QSignalSpy picks(&page, &CapturePage::countColorBlockingSettingsChanged);
    page.onRecvCountMousePressedPos(QPointF(0, 0)); // not counting yet
    QCOMPARE(picks.count(), 0);
    // The engine stays silent: the busy note is closed by hand.
    page.automaticCounter()->blockSignals(true);
    ModalAnswers answers;
    answers.add(&CountBusyDialog::staticMetaObject, [](QWidget *w) {
        QVERIFY(qobject_cast<CountBusyDialog *>(w));
        QCOMPARE(qobject_cast<CountBusyDialog *>(w)->text(), QStringLiteral("Detecting..."));
        qobject_cast<QDialog *>(w)->accept();
    });
    // The click returns only after the busy note has been closed by the queued answer.
    ui->countStart_btn->click();
    QCOMPARE(answers.pending(), 0);
    QVERIFY(page.isCounting());
    QCOMPARE(ui->countStart_btn->text(), QStringLiteral("Stop"));
    // The position is rounded to pixel 0, 0.
    page.onRecvCountMousePressedPos(QPointF(0.3, 0.2));
    QCOMPARE(picks.count(), 1);
    const auto info = picks.first().at(0).value<AutomaticCounter::ColorBlockingInfo>();
    QCOMPARE(info.color, QColor(28, 0, 226)); // (255 + 8 x 0) / 9 red, (8 x 255) / 9 blue
    QCOMPARE(info.range, QColor(10, 7, 10));
    QVERIFY(info.add);
    QCOMPARE(ui->countColorRGB_label->text(), QStringLiteral("RGB: 28, 0, 226"));
    // In remove mode the same press sends the colour with `add` off.
    ui->countColorRemove_btn->click();
    page.onRecvCountMousePressedPos(QPointF(5, 5));
    QVERIFY(!picks.last().at(0).value<AutomaticCounter::ColorBlockingInfo>().add);
    // HSV readout of pure red.
    ui->countMethod_comboBox->setEnabled(true);
    ui->countMethod_comboBox->setCurrentIndex(ui->countMethod_comboBox->findData(4));
    page.onRecvCountMouseMovePos(QPointF(0, 0));
    // Pure red has hue 0 and full saturation and value. The hue is scaled to 0..255 like the other
    // two.
    QCOMPARE(ui->chRGB_label->text(), QStringLiteral("HSV: 0, 255, 255"));
    page.onStopCount();
    QVERIFY(!page.isCounting());
    // After the stop the readout must not follow the mouse, so the text of the last position
    // stays.
    page.onRecvCountMouseMovePos(QPointF(1, 1));
    QCOMPARE(ui->chRGB_label->text(), QStringLiteral("HSV: 0, 255, 255"));
}

// Without a cell model the page offers only the fast speed and says so in the log. The test also
// shows where the engines live after setWorkThread().
void CapturePageTest::noCellModel()
{
    MessageCatcher messages;
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    // The counter may reach the work thread later than the others, so it is awaited; the others
    // are checked directly afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(page.automaticCounter()->thread() == thread.data(), 20000);
    QCOMPARE(page.pictureStitch()->thread(), thread.data());
    QCOMPARE(page.colorCompositor()->thread(), thread.data());
    QCOMPARE(page.form()->countSpeed_comboBox->count(), 1);
    QVERIFY(messages.messages().contains(QStringLiteral("Count does not have high quality mode")));
    // A null thread leaves the engines where they are.
    CapturePage other;
    // No thread given is reported in the log, and the engines go on working in the thread that
    // created them.
    other.setWorkThread({});
    QCOMPARE(other.pictureStitch()->thread(), QThread::currentThread());
    QVERIFY(messages.messages().contains(QStringLiteral("CapturePage set work thread failed!")));
}

// Cuts a known picture into overlapping tiles, lets the work thread stitch them and compares the
// size of the result with the original.
void CapturePageTest::staticStitchOnWorkThread()
{
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    const cv::Mat specimen = StitchPictures::specimen(900, 500);
    QMap<QString, QPixmap> tiles;
    const int xs[] = {0, 300, 600};
    // The tiles cover columns 0 to 420, 300 to 720 and 600 to 900, so neighbours share 120
    // columns. The clone gives each tile its own continuous pixels instead of a view into the
    // specimen.
    for (int i = 0; i < 3; ++i)
        tiles.insert(QStringLiteral("t%1").arg(i),
                     QPixmap::fromImage(matToQImage(specimen(cv::Rect(xs[i] / 1, 0, 300 + (i < 2 ? 120 : 0), 500))
                                                        .clone())));
    page.onRecvStaticStitchImages(tiles);
    page.form()->ssAddAllImgs_btn->click();
    const CapturePageForm *ui = page.form();
    ui->ssMode_comboBox->setCurrentIndex(ui->ssMode_comboBox->findData(1));
    QSignalSpy results(&page, &CapturePage::showStitchDstImg);
    QSignalSpy ends(&page, &CapturePage::stitchEnd);
    ModalAnswers answers;
    answers.add(&QProgressDialog::staticMetaObject, [](QWidget *w) { QVERIFY(qobject_cast<QProgressDialog *>(w)); }); // closes itself at 100
    ui->ssStart_btn->click();
    // The end is awaited with a long limit, because the whole stitching runs meanwhile on the
    // other thread.
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 120000);
    QCOMPARE(answers.unexpected(), 0);
    QCOMPARE(results.count(), 1);
    // The first and only result of the run has to ask for a new window.
    QVERIFY(results.first().at(3).toBool());
    const QImage panorama = results.first().at(0).value<QImage>();
    // Matching and warping move the edges a little, so the size is compared with a margin and not
    // exactly.
    QVERIFY2(qAbs(panorama.width() - 900) < 60 && qAbs(panorama.height() - 500) < 40,
             qPrintable(QStringLiteral("%1x%2").arg(panorama.width()).arg(panorama.height())));
    QVERIFY(page.stitchProgress()->isHidden());
}

// Each picture of the series is sharp in a different depth. The fused one has to beat the sharpest
// single picture, which a plain average or a copy of one input would not.
void CapturePageTest::staticFusionOnWorkThread()
{
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    const cv::Mat sharp = focusseries::sharpPicture(cv::Size(240, 180));
    const cv::Mat depth = focusseries::depthMap(cv::Size(240, 180));
    const std::vector<cv::Mat> series = focusseries::series(sharp, depth, 4);
    QMap<QString, QPixmap> images;
    double best = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        images.insert(QStringLiteral("f%1").arg(i), QPixmap::fromImage(matToQImage(series[i])));
        // Keeps the best value of all inputs as the mark to beat.
        best = std::max(best, sharpness(series[i]));
    }
    page.onRecvStaticFusionImages(images);
    page.form()->sfAddAllImgs_btn->click();
    QSignalSpy results(&page, &CapturePage::showFusionDstPix);
    page.form()->sfStart_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(results.count(), 1, 60000);
    QVERIFY(results.first().at(1).toBool());
    const cv::Mat fused = QImageToMat(results.first().at(0).value<QPixmap>().toImage());
    QCOMPARE(fused.cols, 240);
    QVERIFY2(sharpness(fused) > best, qPrintable(QString::number(sharpness(fused)) + " vs " + QString::number(best)));
}

// Gives three grey bars one dye each and reads a pixel from every bar, so a mix-up of image and
// dye would show as a wrong colour.
void CapturePageTest::compositeOnWorkThread()
{
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    // Three grey channels: a left, a middle and a right bar.
    QMap<QString, QPixmap> channels;
    for (int i = 0; i < 3; ++i) {
        QImage grey(30, 10, QImage::Format_Grayscale8);
        grey.fill(0);
        // Bar i covers columns 10 * i to 10 * i + 9, so the samples at 5, 15 and 25 lie in the
        // middle of the bars.
        for (int y = 0; y < 10; ++y)
            for (int x = 10 * i; x < 10 * i + 10; ++x)
                grey.setPixel(x, y, qRgb(200, 200, 200));
        channels.insert(QStringLiteral("c%1").arg(i), QPixmap::fromImage(grey));
    }
    page.onRecvColorCompositeImages(channels);
    page.onRecvCCShouldAddImageNames({"c0", "c1", "c2"});
    // Dyes: red, green, blue for c0, c1, c2.
    CCImageModel *model = page.ccImageModel();
    const QColor dyes[] = {Qt::red, Qt::green, Qt::blue};
    for (int r = 0; r < model->rowCount(); ++r) {
        // The table's row order need not follow the names, so the dye is chosen by the digit in
        // the name: "c1" gives 1, which is green.
        const int channel = model->index(r, 2).data().toString().mid(1).toInt();
        model->setData(model->index(r, 1), dyes[channel], Qt::EditRole);
    }
    QSignalSpy results(&page, &CapturePage::showColorCompositeDstPix);
    const auto pixels = [&results] {
        const QImage out = results.last().at(0).value<QPixmap>().toImage();
        return QList<QRgb>{out.pixel(5, 5), out.pixel(15, 5), out.pixel(25, 5)};
    };
    // Each bar is grey 200, so its dye appears with 200 in one channel and 0 in the others.
    const QList<QRgb> expected{qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    // Every change of a dye can bring another result, so the test waits for the last picture to
    // match. The check for an empty spy comes first, as `pixels` reads the last entry.
    QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty() && pixels() == expected, 20000);
    QVERIFY(results.first().at(1).toBool());
    QVERIFY(!results.last().at(1).toBool() || results.count() == 1);
}

// Counts seven drawn discs from the click to the result table and its CSV file, then changes a
// filter to start a second detection.
void CapturePageTest::countDiscsOnWorkThread()
{
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    // Counting has to wait until the page has finished looking for its model on the work thread.
    QTRY_VERIFY_WITH_TIMEOUT(!page.isCountModelLoading(), 20000);
    QImage picture(320, 240, QImage::Format_RGB888);
    picture.fill(Qt::white);
    {
        // The painter sits in its own block so that it has finished before the picture is
        // converted.
        QPainter p(&picture);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        // The centres are 40 apart in x and alternate between y 60 and 160. With a radius of 12
        // the discs neither touch each other nor the border.
        for (int i = 0; i < 7; ++i)
            p.drawEllipse(QPointF(30 + 40 * i, 60 + (i % 2) * 100), 12, 12);
    }
    page.onRecvCountImages({{"discs", QPixmap::fromImage(picture)}});
    QSignalSpy results(&page, &CapturePage::showCountDstPix);
    // The click opens the blocking busy note. Sent through a timer, it runs inside the wait below,
    // which keeps checking while the note is open.
    QTimer::singleShot(0, &page, [&page] { page.form()->countStart_btn->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(results.count() == 1 && !page.isCountDetecting(), 30000);
    QVERIFY(results.first().at(1).toBool());
    QVERIFY(page.busyDialog()->isHidden());
    QCOMPARE(page.form()->countStart_btn->text(), QStringLiteral("Start"));

    // The result list: a table of seven objects plus its CSV.
    QTemporaryDir dir;
    const QString csvPath = dir.filePath("count.csv");
    ModalAnswers answers;
    // -1 means that the dialog never opened, which differs from an empty table with 0 rows.
    int rows = -1;
    answers.add(&CountResultDialog::staticMetaObject, [&rows, csvPath](QWidget *w) {
        auto *dialog = qobject_cast<CountResultDialog *>(w);
        QVERIFY(dialog);
        rows = dialog->model()->rowCount();
        QVERIFY(dialog->writeCsv(csvPath));
        dialog->accept();
    });
    page.form()->countResult_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.pending(), 0, 20000);
    QTRY_VERIFY(rows >= 0);
    QCOMPARE(rows, 7 + 2); // the objects, their average and their total
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().trimmed().split('\n');
    // Seven objects and a heading are eight lines; more are allowed for the summary.
    QVERIFY2(lines.size() >= 8, lines.join('|').constData());

    // A filter change recounts under the busy note, which the engine closes.
    answers.add(&CountBusyDialog::staticMetaObject, [](QWidget *w) { QVERIFY(qobject_cast<CountBusyDialog *>(w)); });
    // Ticking the box changes the filter and starts the detection again.
    page.form()->coArea_groupBox->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!page.isCountDetecting(), 20000);
    page.onStopCount();
    QVERIFY(!page.isCounting());
    QCOMPARE(answers.unexpected(), 0);
}

// The number is the index into the list of engines in the test, so the row order must match that
// list.
void CapturePageTest::engineBusyWhenThePageGoes_data()
{
    QTest::addColumn<int>("engine");
    QTest::newRow("stitch") << 0;
    QTest::newRow("fusion") << 1;
    QTest::newRow("composite") << 2;
    QTest::newRow("count") << 3;
}

// A page that goes while its work thread still runs: an engine busy in a
// call on that thread must live until the call is over, then go there.
void CapturePageTest::engineBusyWhenThePageGoes()
{
    QFETCH(int, engine);
    // `entered` tells the test that the engine's thread is inside the call, and `leave` keeps it
    // there until the page is gone. This makes the overlap certain instead of a matter of timing.
    QSemaphore entered;
    QSemaphore leave;
    std::atomic<QThread *> destroyedBy{nullptr};
    QSharedPointer<QThread> thread = startedThread();
    auto page = std::make_unique<CapturePage>();
    // Declared after the page and the thread and therefore run before either is destroyed. If a
    // check fails early, the blocked call is let go and the thread's deleter does not wait for
    // ever.
    const auto release = qScopeGuard([&leave] { leave.release(); });
    page->setWorkThread(thread);
    QTRY_VERIFY_WITH_TIMEOUT(page->automaticCounter()->thread() == thread.data(), 20000);
    // The pointers are taken while the page lives; after its end only the notes of the destroyed
    // signal are used.
    QObject *const engines[] = {page->pictureStitch(), page->picAnalyse(), page->colorCompositor(),
                                page->automaticCounter()};
    QObject *busy = engines[engine];
    QCOMPARE(busy->thread(), thread.data());
    // Without a context object the function runs directly in the thread that destroys the engine,
    // so the stored thread is the one that did it.
    connect(busy, &QObject::destroyed, [&destroyedBy] { destroyedBy = QThread::currentThread(); });
    // Queued, so the call runs on the engine's thread and this thread goes on.
    QMetaObject::invokeMethod(
        busy,
        [&entered, &leave] {
            entered.release();
            leave.acquire();
        },
        Qt::QueuedConnection);
    // Only after this is the engine known to be busy, and the page may go.
    QVERIFY(entered.tryAcquire(1, 20000));
    page.reset();
    // Read before the call is released: any value here means that the engine was deleted too
    // early.
    QThread *const goneDuringTheCall = destroyedBy.load();
    leave.release();
    QVERIFY2(!goneDuringTheCall, "the engine was deleted while its thread ran a call of it");
    // The engine goes some time after the call has ended, and it has to go on its own thread.
    QTRY_VERIFY_WITH_TIMEOUT(destroyedBy.load() != nullptr, 20000);
    QCOMPARE(destroyedBy.load(), thread.data());
}

// Three overlapping tiles and a picture of something else: the panorama is
// made of the three, and a message names the one left out and says how many
// pictures were joined.
void CapturePageTest::staticStitchNamesPicturesLeftOut()
{
    CapturePage page;
    QSharedPointer<QThread> thread = startedThread();
    page.setWorkThread(thread);
    QMap<QString, QPixmap> pictures;
    // 1000 x 1200 tiles overlapping by 300 pixels.
    const cv::Mat wide = StitchPictures::specimen(2400, 1200);
    // Tile i begins at column 700 * i and is 1000 wide, so the last one ends at 2400, the full
    // width.
    for (int i = 0; i < 3; ++i)
        pictures.insert(QStringLiteral("tile%1.png").arg(i),
                        QPixmap::fromImage(matToQImage(wide(cv::Rect(i * 700, 0, 1000, 1200)).clone())));
    // Another seed gives a picture that shares nothing with the tiles. Its name sorts before
    // theirs, so it is index 0 of the run and the joined indexes do not start at 0.
    pictures.insert(QStringLiteral("other.png"),
                    QPixmap::fromImage(matToQImage(StitchPictures::specimen(1000, 1200, 12345))));
    page.onRecvStaticStitchImages(pictures);
    page.form()->ssAddAllImgs_btn->click();
    QCOMPARE(page.ssSelectedModel()->stringList().size(), 4);
    const CapturePageForm *ui = page.form();
    ui->ssMode_comboBox->setCurrentIndex(ui->ssMode_comboBox->findData(1));
    QSignalSpy results(&page, &CapturePage::showStitchDstImg);
    QSignalSpy ends(&page, &CapturePage::stitchEnd);
    QString told;
    // The box is found by its object name, because a progress dialog is open during the same run.
    // The text is copied before the box closes.
    answerModal(QStringLiteral("stitchLeftOut_box"), [&told](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            told = box->text();
        w->close();
    });
    ui->ssStart_btn->click();
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 120000);
    // The message and the end signal have no fixed order for the test, so each is awaited on its
    // own.
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty(), 30000);
    QCOMPARE(told, QStringLiteral("The panorama joins 3 of 4 pictures. These pictures share too little with the "
                                  "others and were left out:\nother.png"));
    QCOMPARE(results.count(), 1);
    const QImage panorama = results.first().at(0).value<QImage>();
    // Near 2400 the width shows that all three tiles are in the panorama; two of them would give
    // only about 1700.
    QVERIFY2(qAbs(panorama.width() - 2400) < 100, qPrintable(QString::number(panorama.width())));
}

// Supplies main() with an application object that can show widgets and runs the slots in the order
// of their declaration.
QTEST_MAIN(CapturePageTest)
#include "test_gui_capture_page.moc"
