// The processing page's frame: construction, the engines and their thread,
// the tab set, the live previews, dropped image files, and the reactions to
// camera changes. Each tab's own controls are in CapturePage<Tab>.cpp.
#include "processing/CapturePage.h"

#include "Smart/CCImageModel.h"
#include "Smart/CvMatMetaType.h"
#include "foundation/CheckBoxHeader.h"
#include "foundation/DragDropTableView.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"
#include "frame/MatConversions.h"
#include "processing/CapturePageForm.h"
#include "processing/CountBusyDialog.h"
#include "processing/CustomListView.h"
#include "video/CameraPlayThread.h"
#include "video/OpenGLVideoWidget.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringListModel>
#include <QTabBar>
#include <QTimer>
#include <QtConcurrent>
#include <QtDebug>

namespace {

// Signals between the page and the engines cross threads once setWorkThread has moved the engines.
// Qt then copies the arguments into a queued event and looks their types up by name, so a type
// missing here makes the queued call fail at run time, not at compile time. A new signal argument
// type needs a line here, spelled as in the signal's declaration.
void registerPageTypes()
{
    // The initializer of a static local runs once, so further pages skip the registration.
    static const bool registered = [] {
        qRegisterMetaType<QItemSelection>("QItemSelection");
        qRegisterMetaType<CapturePage::CountColorSize>("CapturePage::CountColorSize");
        qRegisterMetaType<AutomaticCounter::CountMode>("AutomaticCounter::CountMode");
        qRegisterMetaType<AutomaticCounter::Method>("AutomaticCounter::Method");
        qRegisterMetaType<PictureStitch::StaticMode>("PictureStitch::StaticMode");
        qRegisterMetaType<PictureStitch::StitchMode>("PictureStitch::StitchMode");
        qRegisterMetaType<PictureStitch::Status>("PictureStitch::Status");
        qRegisterMetaType<PictureStitch::StitchResult>("PictureStitch::StitchResult");
        qRegisterMetaType<PicAnalyse::Status>("PicAnalyse::Status");
        qRegisterMetaType<PicAnalyse::FusionResult>("PicAnalyse::FusionResult");
        qRegisterMetaType<AutomaticCounter::FilterInfo>("AutomaticCounter::FilterInfo");
        qRegisterMetaType<AutomaticCounter::ColorBlockingInfo>("AutomaticCounter::ColorBlockingInfo");
        qRegisterMetaType<std::vector<AutomaticCounter::ContourInfo>>("std::vector<AutomaticCounter::ContourInfo>");
        qRegisterMetaType<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>");
        qRegisterMetaType<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>");
        qRegisterMetaType<std::shared_ptr<CCProcessInfo>>("std::shared_ptr<CCProcessInfo>");
        qRegisterMetaType<cv::Mat>("cv::Mat");
        qRegisterMetaType<VideoFrame>("VideoFrame");
        return true;
    }();
    Q_UNUSED(registered);
}

// An engine living in a thread that still runs may be inside one of its
// slots right now (a stop queued just before the page went): it is deleted
// by that thread, after the slot, or when the thread ends.
template<typename Engine>
void releaseEngine(std::unique_ptr<Engine> &engine)
{
    // release() takes ownership away from the member, so the unique_ptr does not delete the engine
    // a second time when the page's members go.
    Engine *e = engine.release();
    if (!e)
        return;
    // An engine in the current thread, or in one that has stopped, is deleted at once: a stopped
    // thread has no event loop left to carry out a deleteLater.
    QThread *home = e->thread();
    if (home && home != QThread::currentThread() && home->isRunning())
        e->deleteLater();
    else
        delete e;
}

} // namespace

QString CapturePage::text(const char *id) { return translated(id); }

// The engines are created without a parent, because QObject refuses to move an object with a
// parent to another thread. The models and progress dialogs have the page as parent and stay in
// its thread. The engines start out in this thread too, until setWorkThread and onCountModelLoaded
// move them.
CapturePage::CapturePage(QWidget *parent)
    : QTabWidget(parent)
    , ui(new CapturePageForm)
    , m_pictureStitch(std::make_unique<PictureStitch>())
    , m_picAnalyse(std::make_unique<PicAnalyse>())
    , m_ccImageModel(new CCImageModel(this))
    , m_ssAvailableModel(new QStringListModel(this))
    , m_ssSelectedModel(new QStringListModel(this))
    , m_sfAvailableModel(new QStringListModel(this))
    , m_sfSelectedModel(new QStringListModel(this))
    , m_colorCompositor(std::make_unique<ColorCompositor>())
    , m_ccSelectColorDialog(std::make_unique<CCSelectColorDialog>())
    , m_ccImageManager(std::make_unique<CCImageManager>())
    , m_stitchProgress(new QProgressDialog(this, Qt::Dialog | Qt::WindowCloseButtonHint))
    , m_fusionProgress(new QProgressDialog(this, Qt::Dialog | Qt::WindowCloseButtonHint))
    , m_automaticCounter(std::make_unique<AutomaticCounter>())
{
    registerPageTypes();
    m_colorBlocking.add = true;
    // The form's widgets must exist before the steps that follow: makeConnections reads them
    // through ui, and connectSlotsByName finds them by object name to wire the
    // on_<widget>_<signal> slots. The initial values come after the wiring, so setting them
    // already runs the connected slots.
    ui->setupUi(this);
    initPage();
    makeConnections();
    QMetaObject::connectSlotsByName(this);

    // Both stitching option sets start at their reset values while the mode
    // shows scan.
    ui->ssSpeed_hSlider->setValue(14);
    // findData looks an entry up by its stored value, so the order of the entries can change
    // without touching these defaults. It gives -1 for a value that is not there, which leaves the
    // box without a selection.
    ui->ssExposureCompensation_comboBox->setCurrentIndex(ui->ssExposureCompensation_comboBox->findData(1));
    ui->ssFeatureDetectionMethod_comboBox->setCurrentIndex(ui->ssFeatureDetectionMethod_comboBox->findData(2));
    ui->ssPanoramaStraighten_comboBox->setCurrentIndex(ui->ssPanoramaStraighten_comboBox->findData(0));
    ui->ssProjectionType_comboBox->setCurrentIndex(ui->ssProjectionType_comboBox->findData(2));
    ui->ssSeamFinder_comboBox->setCurrentIndex(ui->ssSeamFinder_comboBox->findData(2));
    ui->ssBundleAdjust_comboBox->setCurrentIndex(ui->ssBundleAdjust_comboBox->findData(1));
    ui->ssMatchConfidence_hSlider->setValue(65);
    ui->ssPanoramaConfidence_hSlider->setValue(100);
    ui->ssBlendStrength_hSlider->setValue(5);
    // Called by hand because setCurrentIndex emits nothing when the index stays the same; the
    // controls that depend on the mode are brought in line either way. The fusion method below
    // gets the same treatment.
    on_ssMode_comboBox_currentIndexChanged(ui->ssMode_comboBox->currentIndex());

    ui->sfMethod_comboBox->setCurrentIndex(ui->sfMethod_comboBox->findData(0));
    on_sfMethod_comboBox_currentIndexChanged(ui->sfMethod_comboBox->currentIndex());
    ui->sfGFFDetailClarity_hSlider->setValue(3);
    ui->sfMSDetailClarity_hSlider->setValue(107);
    ui->sfMSTotalBrightness_hSlider->setValue(125);
    ui->sfMSBackgroundBrightness_hSlider->setValue(93);
    ui->sfAlignNone_rBtn->setChecked(true);

    // Live modes wait for a camera.
    setLiveModesEnabled(false, false, false);

    on_countReset_btn_clicked();
    updateFunctionTabs();
    ui->countPreviewColor_tBtn->hide();
    ui->countPreview_checkBox->hide();
}

CapturePage::~CapturePage()
{
    // The model load runs in a pool thread with a bare pointer to the counter, so it has to end
    // before the counter is released below.
    m_countModelWatcher.waitForFinished();
    // The main window stops the work thread before its pages go, but an
    // owner that lets the page go first must not have the engines deleted
    // under a slot that the thread is running.
    releaseEngine(m_automaticCounter);
    releaseEngine(m_colorCompositor);
    releaseEngine(m_picAnalyse);
    releaseEngine(m_pictureStitch);
    delete ui;
    // on_CapturePage_currentChanged tests ui for null before it reads the form.
    ui = nullptr;
    delete m_busyDialog;
    m_busyDialog = nullptr;
}

// Runs once, from the constructor, while the engines still live in the page's thread. The
// connections are of Qt's automatic kind, which compares threads at each emit: a call is direct
// now and becomes queued once the engine has moved, so nothing has to be connected again after
// setWorkThread.
void CapturePage::makeConnections()
{
    // Slider and spin box drive each other without looping, because setValue emits nothing for an
    // unchanged value: the slider goes to 7, the spin box follows and emits 7, the slider is
    // already there and the chain ends.
    connect(ui->stitchSpeed_horizontalSlider, &QSlider::valueChanged, ui->stitchSpeed_spinBox, &QSpinBox::setValue);
    connect(ui->stitchSpeed_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), ui->stitchSpeed_horizontalSlider,
            &QSlider::setValue);
    connect(ui->fusionStartPos_horizontalSlider, &QSlider::valueChanged, ui->fusionStartPos_spinBox,
            &QSpinBox::setValue);
    connect(ui->fusionStartPos_spinBox, QOverload<int>::of(&QSpinBox::valueChanged),
            ui->fusionStartPos_horizontalSlider, &QSlider::setValue);
    connect(ui->fusionEndPos_horizontalSlider, &QSlider::valueChanged, ui->fusionEndPos_spinBox, &QSpinBox::setValue);
    connect(ui->fusionEndPos_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), ui->fusionEndPos_horizontalSlider,
            &QSlider::setValue);

    // The bare pointers serve as connection ends; the unique_ptr members keep ownership. Requests
    // to the engines go out as signals of the page, so an engine's slot runs in the engine's own
    // thread.
    PictureStitch *stitch = m_pictureStitch.get();
    PicAnalyse *fusion = m_picAnalyse.get();
    ColorCompositor *compositor = m_colorCompositor.get();
    AutomaticCounter *counter = m_automaticCounter.get();
    connect(this, &CapturePage::startStitch, stitch, &PictureStitch::onStart);
    connect(this, &CapturePage::stopStitch, stitch, &PictureStitch::onStop);
    connect(this, &CapturePage::startFusion, fusion, &PicAnalyse::onStart);
    connect(this, &CapturePage::stopFusion, fusion, &PicAnalyse::onStop);
    connect(this, &CapturePage::recvedVideoFrame, fusion, &PicAnalyse::onRecvVideoFrame);
    connect(this, &CapturePage::recvedVideoFrame, stitch, &PictureStitch::onRecvVideoFrame);
    connect(this, &CapturePage::ccUpdateResultImg, compositor, &ColorCompositor::onShouldUpdateResultImg);
    connect(this, &CapturePage::addCCImage, compositor, &ColorCompositor::onAddImage);
    connect(this, &CapturePage::removeCCImage, compositor, &ColorCompositor::onRemoveImage);
    connect(this, &CapturePage::updateCCImage, compositor, &ColorCompositor::onUpdateImage);
    connect(this, &CapturePage::removeCCAllImages, compositor, &ColorCompositor::onRemoveAllImages);
    connect(this, &CapturePage::startCount, counter, &AutomaticCounter::onStart);
    connect(this, &CapturePage::stopCount, counter, &AutomaticCounter::onStop);
    connect(this, &CapturePage::getCountContourInfos, counter, &AutomaticCounter::onGetContourInfos);
    connect(this, &CapturePage::sendCountImage, counter, &AutomaticCounter::onSetOriginImage);
    connect(this, &CapturePage::countMethodChanged, counter, &AutomaticCounter::onSetMethod);
    connect(this, &CapturePage::countPreviewOptionChanged, counter, &AutomaticCounter::onSetShownImgType);
    connect(this, &CapturePage::countOptionsChanged, counter, &AutomaticCounter::onSetCountProcessParams);
    connect(this, &CapturePage::countRGBHistogramSettingsChanged, counter, &AutomaticCounter::onSetRGBHistParams);
    connect(this, &CapturePage::countHSVHistogramSettingsChanged, counter, &AutomaticCounter::onSetHSVHistParams);
    connect(this, &CapturePage::countGrayHistogramSettingsChanged, counter, &AutomaticCounter::onSetGrayHistParams);
    connect(this, &CapturePage::countColorBlockingSettingsChanged, counter,
            &AutomaticCounter::onSetColorBlockingParams);

    // The way back: an engine emits from the work thread, and the slots run in the page's thread,
    // where widgets may be touched.
    connect(stitch, &PictureStitch::stitchFailed, this, &CapturePage::onStitchFailed);
    connect(stitch, &PictureStitch::showDstImg, this, &CapturePage::onShowStitchDstImg);
    connect(stitch, &PictureStitch::stitchEnd, this, &CapturePage::stitchEnd);
    connect(stitch, &PictureStitch::showRefRect, this, &CapturePage::showStitchRefRect);
    connect(stitch, &PictureStitch::showCurRect, this, &CapturePage::showStitchCurRect);
    connect(stitch, &PictureStitch::getNextVideoFrame, this, &CapturePage::onGetNextVideoFrameForStitch);
    connect(stitch, &PictureStitch::sendStaticStitchStatus, this, &CapturePage::onRecvStaticStitchStatus);
    connect(stitch, &PictureStitch::staticStitchImagesJoined, this, &CapturePage::onStaticStitchImagesJoined);
    connect(fusion, &PicAnalyse::showDstPix, this, &CapturePage::onShowFusionDstPix);
    connect(fusion, &PicAnalyse::getNextVideoFrame, this, &CapturePage::onGetNextVideoFrameForFusion);
    connect(fusion, &PicAnalyse::fusionEnd, this, &CapturePage::onFusionEnd);
    connect(fusion, &PicAnalyse::sendStaticFusionStatus, this, &CapturePage::onRecvStaticFusionStatus);
    connect(compositor, &ColorCompositor::showDstPix, this, &CapturePage::onShowColorCompositeDstPix);
    // Passing this as context makes the lambda run in the page's thread, which a message box
    // needs, and drops the connection when the page is destroyed.
    connect(compositor, &ColorCompositor::composeFailed, this, [] {
        QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_failed_color_composite"));
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
    });
    connect(counter, &AutomaticCounter::signalStopCountDetecte, this, &CapturePage::onStopCountDetect);
    connect(counter, &AutomaticCounter::signalCountFailed, this, &CapturePage::onCountFailed);
    connect(counter, &AutomaticCounter::sendContourInfos, this, &CapturePage::onRecvCountContourInfos);
    connect(counter, &AutomaticCounter::sendHistogramInfo, this, &CapturePage::onRecvHistogramInfo);
    connect(counter, &AutomaticCounter::showDstPix, this, &CapturePage::onShowCountDstPix);

    connect(m_ccSelectColorDialog.get(), &CCSelectColorDialog::sendColor, this, &CapturePage::onRecvCCColor);
    connect(ui->ccImages_tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CapturePage::onCCImagesTableViewCurrentRowChanged);
    connect(m_ccImageManager.get(), &CCImageManager::sendShouldAddImageNames, this,
            &CapturePage::onRecvCCShouldAddImageNames);
    connect(m_ccCheckBoxHeader, &CheckBoxHeader::checkStateChanged, this, &CapturePage::onCCSetAllImagesChecked);
    // The header's check state sums up the rows, so it is worked out again after a changed cell, a
    // reset, and added or removed rows.
    connect(m_ccImageModel, &QAbstractItemModel::dataChanged, this, &CapturePage::onCCRefreshCheckBoxHeaderState);
    connect(m_ccImageModel, &QAbstractItemModel::modelReset, this, &CapturePage::onCCRefreshCheckBoxHeaderState);
    connect(m_ccImageModel, &QAbstractItemModel::rowsInserted, this, &CapturePage::onCCRefreshCheckBoxHeaderState);
    connect(m_ccImageModel, &QAbstractItemModel::rowsRemoved, this, &CapturePage::onCCRefreshCheckBoxHeaderState);
    connect(ui->ccImages_tableView, &DragDropTableView::imagePathsDropped, this, &CapturePage::onCCDropImages);

    connect(ui->ssAvailableImages_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CapturePage::onSSAvailableImagesListViewSelectionChanged);
    connect(ui->ssSelectedImages_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CapturePage::onSSSelectedImagesListViewSelectionChanged);
    connect(ui->sfAvailableImages_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CapturePage::onSFAvailableImagesListViewSelectionChanged);
    connect(ui->sfSelectedImages_listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CapturePage::onSFSelectedImagesListViewSelectionChanged);
    // Both lists of the stitching tab report to one slot, as moving an image between them changes
    // two models. The fusion lists below follow the same pattern.
    for (QStringListModel *model : {m_ssAvailableModel, m_ssSelectedModel}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &CapturePage::onSSImageModelsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CapturePage::onSSImageModelsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &CapturePage::onSSImageModelsChanged);
    }
    for (QStringListModel *model : {m_sfAvailableModel, m_sfSelectedModel}) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &CapturePage::onSFImageModelsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &CapturePage::onSFImageModelsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &CapturePage::onSFImageModelsChanged);
    }
    connect(ui->ssAvailableImages_listView, &CustomListView::imagePathsDropped, this,
            &CapturePage::onImagePathsDropped);
    connect(ui->sfAvailableImages_listView, &CustomListView::imagePathsDropped, this,
            &CapturePage::onImagePathsDropped);
    connect(ui->countHistogram_customPlot, &ECustomPlot::cursorChanged, this,
            &CapturePage::onCountHistogramCustomPlotCursorChanged);
    for (QGroupBox *box : {ui->coArea_groupBox, ui->coPerimeter_groupBox})
        connect(box, &QGroupBox::toggled, this, &CapturePage::onCountOptionsEdited);
    for (QLineEdit *edit : {ui->coAreaMinumum_lineEdit, ui->coAreaMaximum_lineEdit, ui->coPerimeterMaximum_lineEdit})
        connect(edit, &QLineEdit::textChanged, this, &CapturePage::onCountOptionsEdited);
    // textEdited fires for typing alone, while the textChanged used for the other three fields
    // also fires when code sets the text. A setText on this field therefore does not reach
    // onCountOptionsEdited.
    connect(ui->coPerimeterMinimum_lineEdit, &QLineEdit::textEdited, this, &CapturePage::onCountOptionsEdited);
    connect(this, &QTabWidget::currentChanged, this, &CapturePage::on_CapturePage_currentChanged);
}

// Moves stitching, fusion and compositing to the thread at once. The counter follows later, after
// its model has loaded, because moveToThread has to be called from the thread the object lives in
// and must not happen while loadModel is using it. A null thread changes nothing.
void CapturePage::setWorkThread(QSharedPointer<QThread> thread)
{
    if (!thread) {
        qDebug("CapturePage set work thread failed!");
        return;
    }
    m_workThread = thread;
    m_pictureStitch->moveToThread(thread.data());
    m_picAnalyse->moveToThread(thread.data());
    m_colorCompositor->moveToThread(thread.data());
    // The model load is started once per page; a later call ends here. If the load is still
    // running then, onCountModelLoaded uses the thread stored last.
    if (m_countModelPrepared)
        return;
    m_countModelPrepared = true;
    // Below version 10 no model is loaded, so there is nothing to wait for: the counter moves
    // right away and the speed box does not gain its high quality entry.
    if (getWindowsVersion() < 10) {
        m_automaticCounter->moveToThread(thread.data());
        qWarning("Count does not have high quality mode");
        return;
    }
    // The watcher belongs to the page, so finished arrives in the page's thread, although the load
    // itself runs in the pool.
    connect(&m_countModelWatcher, &QFutureWatcher<bool>::finished, this, &CapturePage::onCountModelLoaded,
            Qt::UniqueConnection);
    // The lambda captures the engine and not the page, so it touches no widget from the pool
    // thread. The wait in the destructor keeps the pointer valid.
    AutomaticCounter *counter = m_automaticCounter.get();
    m_countModelWatcher.setFuture(QtConcurrent::run([counter] { return counter->loadModel(); }));
}

// Runs when the load has ended, well or not. The high quality entry is added on success, but the
// counter moves to the work thread in both cases, since its other functions do not depend on that
// entry being there.
void CapturePage::onCountModelLoaded()
{
    if (m_countModelWatcher.result()) {
        QComboBox *speed = ui->countSpeed_comboBox;
        // With signals blocked, adding the entry and choosing the index does not run the speed
        // slot halfway. The slot is called once by hand afterwards, with m_restoringCountMode set
        // so that it can tell a restored choice from one made by the user.
        speed->blockSignals(true);
        speed->addItem(text("id_high_quality"), int(AutomaticCounter::HighQuality));
        // A stored setting of 1 selects index 1; other values fall back to index 0.
        speed->setCurrentIndex(m_countSpeedSetting == 1 ? 1 : 0);
        speed->blockSignals(false);
        m_restoringCountMode = true;
        on_countSpeed_comboBox_currentIndexChanged(speed->currentIndex());
        m_restoringCountMode = false;
    } else {
        qWarning("Count does not have high quality mode");
    }
    if (m_workThread)
        m_automaticCounter->moveToThread(m_workThread.data());
}

void CapturePage::updateFunctionTabs() { applyFunctionTabs(SettingIni::instance()->getDisplayOptionProperties()); }

// Uses the options handed in, without reading or writing the settings, whereas updateFunctionTabs
// takes the stored ones.
void CapturePage::applyFunctionTabOptions(const QMap<int, QVariant> &options) { applyFunctionTabs(options); }

// Rebuilds the tab set from scratch, because inserting and removing single tabs would have to keep
// their order in mind. An empty map leaves the tabs as they are, while an option missing from a
// filled map counts as off.
void CapturePage::applyFunctionTabs(const QMap<int, QVariant> &options)
{
    if (options.isEmpty())
        return;
    // Remembered before clear(), which empties the tab set but does not delete the pages, so this
    // pointer and those in the rows stay valid.
    QWidget *current = currentWidget();
    // Blocked so that on_CapturePage_currentChanged does not react to the tabs that become current
    // for a moment during the rebuild.
    blockSignals(true);
    clear();
    struct TabRow
    {
        int option;
        QWidget *tab;
        const char *id;
    };
    // Inserted at the front in reverse order: stitching, EDF, composite, count.
    const TabRow rows[] = {{28, ui->count_tab, "id_count"},
                           {27, ui->colorComposite_tab, "id_composite"},
                           {26, ui->fusion_tab, "id_edf"},
                           {25, ui->stitch_tab, "id_stitching"}};
    // Inserting at index 0 pushes earlier tabs to the right. With options 28 and 25 on, count goes
    // in first and stitching then lands before it, giving stitching, count.
    for (const TabRow &row : rows)
        if (options.value(row.option).toBool())
            insertTab(0, row.tab, text(row.id));
    blockSignals(false);
    // The user stays on the same tab if it is still there; otherwise the first one is shown. With
    // every option off there is no tab to select.
    if (current && indexOf(current) >= 0)
        setCurrentWidget(current);
    else if (count() > 0)
        setCurrentIndex(0);
}

// Asks for images when the composite tab comes up without any. As long as the list stays empty,
// the request is repeated at each visit.
void CapturePage::on_CapturePage_currentChanged(int)
{
    if (ui && currentWidget() == ui->colorComposite_tab && m_ccImages.isEmpty())
        emit getColorCompositeImages();
}

// Keeps one camera feed at a time: the old connections are cut before the new one is made, or
// frames of two threads would mix in the previews. A null thread returns early and leaves the
// present feed connected.
void CapturePage::connectToPlayThread(QSharedPointer<CameraPlayThread> thread)
{
    qDebug() << "connectToPlayThread:" << thread.data();
    if (!thread)
        return;
    for (const QMetaObject::Connection &c : qAsConst(m_playThreadConnections))
        disconnect(c);
    m_playThreadConnections.clear();
    // The queued connection delivers frames in the page's thread, even though the camera thread
    // emits them; the handle is stored so that just this connection can be cut later.
    m_playThreadConnections << connect(thread.data(), &CameraPlayThread::putVideoFrame, this,
                                       &CapturePage::onRecvPrevFrame, Qt::QueuedConnection);
}

void CapturePage::onRecvPrevFrame(VideoFrame frame, int)
{
    if (frame.isEmpty())
        return;
    ui->fusionPrev_widget->onFrame(frame);
    ui->stitchPrev_widget->onFrame(frame);
    // The layout is touched when the frame size changes, not for each frame. The size is stored by
    // fitPreviews once a preview is visible, so until then the fit is tried again with the next
    // frame.
    if (frame.width() == m_prevFrameWidth && frame.height() == m_prevFrameHeight)
        return;
    fitPreviews(frame.width(), frame.height(), true);
}

// Gives both previews the height that fits the frame's proportions at the visible preview's width:
// a 1920 x 1080 frame in a 320 pixel wide preview gives 180. A hidden widget may not have its
// final width, so with neither visible nothing is set or stored.
void CapturePage::fitPreviews(int width, int height, bool store)
{
    QWidget *reference = ui->fusionPrev_widget->isVisible()   ? static_cast<QWidget *>(ui->fusionPrev_widget)
                         : ui->stitchPrev_widget->isVisible() ? static_cast<QWidget *>(ui->stitchPrev_widget)
                                                              : nullptr;
    if (!reference || width <= 0)
        return;
    const int h = int(float(height) / float(width) * float(reference->width()));
    ui->fusionPrev_widget->setMinimumHeight(h);
    ui->stitchPrev_widget->setMinimumHeight(h);
    if (store) {
        m_prevFrameWidth = width;
        m_prevFrameHeight = height;
    }
}

void CapturePage::resizeEvent(QResizeEvent *event)
{
    tabBar()->setMinimumWidth(width());
    QTabWidget::resizeEvent(event);
    // The height depends on the width, so a resize needs a new fit. The frame size is already
    // known, hence store is false; before the first fitted frame both sizes are 0 and the step is
    // skipped.
    if (m_prevFrameWidth && m_prevFrameHeight)
        fitPreviews(m_prevFrameWidth, m_prevFrameHeight, false);
}

void CapturePage::onSetPrevVideoNegative(bool negative)
{
    ui->fusionPrev_widget->onSetNegative(negative);
    ui->stitchPrev_widget->onSetNegative(negative);
}

void CapturePage::onSetPrevVideoBlackBalanceR(int red, int max)
{
    // The preview takes a share of the full scale: 64 of 255 gives about 0.25. A max of 0 gives 0
    // and avoids the division. Green and blue work the same way.
    const float v = max ? float(red) / float(max) : 0.f;
    ui->fusionPrev_widget->onSetBlackBalanceR(v);
    ui->stitchPrev_widget->onSetBlackBalanceR(v);
}

void CapturePage::onSetPrevVideoBlackBalanceG(int green, int max)
{
    const float v = max ? float(green) / float(max) : 0.f;
    ui->fusionPrev_widget->onSetBlackBalanceG(v);
    ui->stitchPrev_widget->onSetBlackBalanceG(v);
}

void CapturePage::onSetPrevVideoBlackBalanceB(int blue, int max)
{
    const float v = max ? float(blue) / float(max) : 0.f;
    ui->fusionPrev_widget->onSetBlackBalanceB(v);
    ui->stitchPrev_widget->onSetBlackBalanceB(v);
}

void CapturePage::onSetPrevVideoFFCStatus(bool enable)
{
    ui->fusionPrev_widget->onSetFFCStatus(enable);
    ui->stitchPrev_widget->onSetFFCStatus(enable);
}

void CapturePage::onSetPrevVideoFFCAverageFrame(VideoFrame frame)
{
    ui->fusionPrev_widget->onSetFFCAverageFrame(frame);
    ui->stitchPrev_widget->onSetFFCAverageFrame(frame);
}

void CapturePage::onSetPrevVideoHistogramStatus(bool enable)
{
    ui->fusionPrev_widget->onSetHistogramStatus(enable);
    ui->stitchPrev_widget->onSetHistogramStatus(enable);
}

void CapturePage::setPrevVideoHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max)
{
    ui->fusionPrev_widget->onSetHistogramBoundaries(infos, max);
    ui->stitchPrev_widget->onSetHistogramBoundaries(infos, max);
}

void CapturePage::onSetPrevVideoDye(bool enable, int red, int green, int blue, int max)
{
    // A max of 0 divides by 1, so the channel values pass through unscaled; otherwise 255 of 255
    // becomes 1.0.
    const float m = max ? float(max) : 1.f;
    ui->fusionPrev_widget->onSetDye(enable, float(red) / m, float(green) / m, float(blue) / m);
    ui->stitchPrev_widget->onSetDye(enable, float(red) / m, float(green) / m, float(blue) / m);
}

// Serves two consumers. While a live composite runs, the frame becomes or updates a composite
// source and the next frame is requested; in every case the frame is then passed on to the
// stitching and fusion engines through recvedVideoFrame.
void CapturePage::onRecvVideoFrame(VideoFrame frame)
{
    if (m_ccVideoMode && m_ccVideoStarted && !frame.isEmpty()) {
        cv::Mat mat = videoFrameToMat(frame);
        // The first frame of a live source creates its row and name; later frames find the name
        // set and replace that image. The counter is static, so the number in the name goes up
        // with each new source, also across pages.
        if (!m_ccVideoFrameName.isEmpty()) {
            emit updateCCImage(mat, m_ccVideoFrameName);
        } else {
            static int liveSourceCounter = 1;
            m_ccVideoFrameName = QStringLiteral("OrvantTmpColorCompositeFrame%1").arg(liveSourceCounter++);
            auto info = std::make_shared<CCProcessInfo>(true, m_ccColorIsBackground, m_ccColor.red(),
                                                        m_ccColor.green(), m_ccColor.blue(), true, 50, 50, 50, 0,
                                                        0, m_ccVideoFrameName, true);
            applyCCAddRule();
            addCCSourceRow(m_ccVideoFrameName, info, mat, true);
        }
        // The 100 ms pause caps the live composite at about ten frames a second. Both flags are
        // checked again because the mode may have ended during the pause, and with this as context
        // the timer call is dropped if the page goes.
        QTimer::singleShot(100, this, [this] {
            if (m_ccVideoMode && m_ccVideoStarted)
                emit getVideoFrame();
        });
    }
    emit recvedVideoFrame(frame);
}

// One slot for the lists of both tabs; sender() tells which one received the drop, so this works
// as a connected slot and not as a plain call. Entries that are not existing files are skipped
// without a report.
void CapturePage::onImagePathsDropped(QStringList paths)
{
    QStringList sizeMismatch;
    QStringList alreadyOpen;
    for (const QString &path : qAsConst(paths)) {
        const QFileInfo file(path);
        if (!file.exists() || !file.isFile())
            continue;
        const QString name = file.fileName();
        QMap<QString, QPixmap> *images = nullptr;
        QStringListModel *model = nullptr;
        if (sender() == ui->ssAvailableImages_listView) {
            images = &m_ssImages;
            model = m_ssAvailableModel;
        } else if (sender() == ui->sfAvailableImages_listView) {
            images = &m_sfImages;
            model = m_sfAvailableModel;
        } else {
            continue;
        }
        // Images are keyed by file name without the folder, so two files called a.png from
        // different folders count as the same image and the second is reported as already open.
        if (images->contains(name)) {
            alreadyOpen << name;
            continue;
        }
        const QPixmap pixmap(path);
        // Images in one list must share one size. Any image already there can serve as the
        // measure: with 1920 x 1080 in the list, a 1280 x 720 file is turned down.
        if (!images->isEmpty() && pixmap.size() != images->first().size()) {
            sizeMismatch << name;
            continue;
        }
        // The map gets the image before the row appears, because insertRows emits rowsInserted at
        // once. At that moment the row's text is still empty; setData fills it in.
        images->insert(name, pixmap);
        const int row = model->rowCount();
        model->insertRows(row, 1);
        model->setData(model->index(row), name);
    }
    // Called after the loop, so one drop leads to at most one message box, however many files
    // failed.
    showAddImagesFailures(sizeMismatch, alreadyOpen);
}

// Builds one text from up to two parts, with a line break between them if both are present. With
// both lists empty no box appears, so callers need not check first.
void CapturePage::showAddImagesFailures(const QStringList &sizeMismatch, const QStringList &alreadyOpen)
{
    if (sizeMismatch.isEmpty() && alreadyOpen.isEmpty())
        return;
    QString message;
    if (!sizeMismatch.isEmpty())
        message += translated("id_add_failed_size_inconsistent").arg(sizeMismatch.join(QStringLiteral(", ")));
    if (!alreadyOpen.isEmpty()) {
        if (!message.isEmpty())
            message += QLatin1Char('\n');
        message += translated("id_add_failed_already_opened").arg(alreadyOpen.join(QStringLiteral(", ")));
    }
    QMessageBox box(QMessageBox::Warning, translated("id_warning"), message);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

void CapturePage::onResolutionChanged(CameraResolution resolution)
{
    // The first size a stream reports is no change: a live mode started
    // between the camera opening and its first frame keeps running.
    const bool first = m_liveResolution.width <= 0 || m_liveResolution.height <= 0;
    // Compared before the new value is stored in the next line. Storing comes ahead of the early
    // return, so the first size becomes the one that later reports are measured against.
    const bool same = resolution == m_liveResolution;
    m_liveResolution = resolution;
    if (first || same)
        return;
    // The running modes work on frames of the old size, so a real change, say from 1920 x 1080 to
    // 1280 x 720, is passed to each of them that is active.
    if (m_fusing)
        on_startFusion_btn_clicked();
    if (m_stitching) {
        m_stitching = false;
        applyLiveStitchIdle(true);
        emit stopStitch();
    }
    if (m_ccVideoMode)
        on_ccRestart_btn_clicked();
}

// Adapts the fusion tab to the focus abilities of the current camera. The motor controls need a
// supported position with a real range: a min equal to max counts as no motor.
void CapturePage::setFocusInfo(const FocusInfo &focus)
{
    // A camera whose focus position can be driven has a focus motor.
    m_hasFocusMotor = focus.manualSupported && focus.value.supported && focus.value.max > focus.value.min;
    ui->fousFusionSettings_widget->setVisible(m_hasFocusMotor);
    ui->fusionRest_btn->setVisible(m_hasFocusMotor);
    // The casts give both sliders one common type, which the braced list needs.
    for (QAbstractSlider *s : {static_cast<QAbstractSlider *>(ui->fusionStartPos_horizontalSlider),
                               static_cast<QAbstractSlider *>(ui->fusionEndPos_horizontalSlider)})
        s->setRange(focus.value.min, focus.value.max);
    // The spin boxes need the same range as the sliders they are wired to. With a narrower one, a
    // spin box would clamp the value and push the clamped one back into its slider.
    ui->fusionStartPos_spinBox->setRange(focus.value.min, focus.value.max);
    ui->fusionEndPos_spinBox->setRange(focus.value.min, focus.value.max);
    const bool region = focus.regionVersion == 2 && focus.regionV2.enable;
    ui->fusionSelectStartRegion_btn->setVisible(region);
    ui->fusionSelectEndRegion_btn->setVisible(region);
}

void CapturePage::setLiveModesEnabled(bool stitch, bool fusion, bool compositeVideo)
{
    // A camera opened, closed or paused: its stream reports its size anew.
    m_liveResolution = CameraResolution();
    ui->stitchDynamic_btn->setEnabled(stitch);
    ui->stitchDynamic_widget->setVisible(stitch);
    ui->fusionDynamic_btn->setEnabled(fusion);
    ui->fusionDynamic_widget->setVisible(fusion);
    // Switches back to the image source before the video button is disabled, so the page does not
    // stay on a choice that the user can no longer change.
    if (!compositeVideo)
        ui->ccImage_rBtn->setChecked(true);
    ui->ccVideo_rBtn->setEnabled(compositeVideo);
}

// Takes over a measured diameter. The fraction is cut off, not rounded: 41.8 is shown, stored and
// sent on as 41.
void CapturePage::setCellLength(double length)
{
    ui->getCountDiameter_btn->setChecked(false);
    const QString value = QString::number(qint64(length));
    ui->countDiameter_ledt->setText(value);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgDiameterLength, value);
    // Has to follow setText, because sendCountBaseInfo reads the diameter back from the field.
    sendCountBaseInfo();
}

// Collects the values from the widgets at each call, so it must run in the page's thread. The mode
// comes from the entry's stored data and not from its position, and a diameter text that is not a
// number is sent as 0.
void CapturePage::sendCountBaseInfo()
{
    AutomaticCounter::CountBaseInfo info;
    info.mode = AutomaticCounter::CountMode(ui->countSpeed_comboBox->currentData().toInt());
    info.diameter = ui->countDiameter_ledt->text().toDouble();
    info.specifyDiameter = ui->countSpecifyDiameter_checkBox->isChecked();
    // The engine copies the record under its own lock.
    m_automaticCounter->setCountBaseInfo(info);
}

// A down arrow marks a section that is open, a right arrow one that is folded; the caller shows or
// hides the section itself.
void CapturePage::setSectionIcon(QPushButton *button, bool shown)
{
    button->setIcon(QIcon(ThemeIconPath + (shown ? QStringLiteral("cc_arrow_down.svg")
                                                 : QStringLiteral("cc_arrow_right.svg"))));
}

#include "moc_CapturePage.cpp"
