// CamSettings: construction (members, form, threads, timers, dialogs, the
// fixed connections), teardown, and the focus, exposure and white-balance
// mode switches the main window uses.
#include "camsettings/CamSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camera/CameraSearchRunner.h"
#include "camera/CameraSearcher.h"
#include "camsettings/BalanceSection.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/RotationSection.h"
#include "camsettings/ZoomScale.h"
#include "camsettings/CameraListSection.h"
#include "camsettings/FirmwareUpgradeSection.h"
#include "camsettings/NosepieceSection.h"
#include "camsettings/FlatFieldSection.h"
#include "camsettings/GammaCurveSection.h"
#include "camsettings/PhotoResolutionSection.h"
#include "camsettings/ExposureSection.h"
#include "camsettings/FocusSection.h"
#include "camsettings/HistogramSection.h"
#include "camsettings/RegionsSection.h"
#include "camsettings/LedSection.h"
#include "camsettings/SchemeApplySection.h"
#include "camsettings/SchemesSection.h"
#include "camsettings/StreamSection.h"
#include "camsettings/ZoomSection.h"
#include "foundation/ECustomPlot.h"
#include "camsettings/CameraGetParameter.h"
#include "camsettings/CameraSetParameter.h"
#include "camsettings/ControlBinder.h"
#include "dialogs/ProduceTestDialog.h"
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"
#include "dialogs/UnlockAdvancedSettings.h"
#include "foundation/FirstExpose.h"
#include "foundation/SettingIni.h"

// Builds the camera settings panel, runs its parameter thread and takes both apart again. The
// constructor makes most section objects first, then the form's controls, then the camera list,
// the upgrade section, the two parameter workers and the connections between them. Bodies whose
// controls are made later pass through onSectionBuilt, which repeats the control set-up on that
// body alone; showEvent starts this chain and buildNextSection keeps it going. The parameter
// workers talk to the panel only through queued signals, apart from the direct calls that stop and
// release them in the destructor. The other methods forward to a section or hand out a control of
// the form.
CamSettings::CamSettings(QWidget *parent)
    : QTabWidget(parent)
    , ui(std::make_unique<CamSettingsForm>())
    , m_paramGetter(std::make_unique<CameraGetParameter>())
{
    // The sections that keep state of their own, before any control can
    // reach them.
    const PanelState state{m_camera, m_camInfo, m_previewResolution, m_flags.sendValue,
                           [this](const std::function<void(CameraInfo &)> &edit) { editCameraRecord(edit); }};
    // Comes first because the focus, exposure and balance sections are handed this pointer in
    // their constructors; made after them, it would reach them as null.
    m_regions = new RegionsSection(this, ui.get(), state);
    m_histogram = new HistogramSection(this, ui.get());
    m_focus = new FocusSection(this, ui.get(), state, m_regions);
    m_exposure = new ExposureSection(this, ui.get(), m_regions);
    m_balance = new BalanceSection(this, ui.get(), state, m_regions);
    m_zoom = new ZoomSection(this, ui.get());
    m_rotation = new RotationSection(this, ui.get());
    m_flatField = new FlatFieldSection(this, ui.get(), m_previewResolution);
    m_gamma = new GammaCurveSection(this, ui.get(), state);
    m_photo = new PhotoResolutionSection(this, ui.get(), state);
    // The camera key and the nosepiece slot are passed as functions, so they are read when asked
    // for. The nosepiece section does not exist yet at this point: it is made below and needs this
    // section as an argument.
    m_schemes = new SchemesSection(
        this, ui.get(), state, [this] { return schemeCameraKey(); }, [this] { return nosepieceSlot(); });
    m_leds = new LedSection(this, ui.get(), state);
    // The lock, production-test and nosepiece dialogs are built on first
    // use, after the window is on the screen.
    m_nosepiece = new NosepieceSection(this, ui.get(), state, m_schemes, m_cameraConnections);
    // Takes the six sections as they stand here, so each of them has to be made above this line.
    m_schemeApply = new SchemeApplySection(
        this, ui.get(), state, m_flags.sendValue,
        SchemeApplySection::Sections{m_rotation, m_exposure, m_regions, m_leds, m_histogram, m_nosepiece},
        [this] { return currentCameraKey(); });
    m_stream = new StreamSection(this, ui.get(), state, m_captureThread, m_photo);
    // Can reach only the sections made above. The camera list and the firmware upgrade section are
    // still null here, which is why their signals are connected one by one further down.
    connectSections();

    // The folded sections' controls are made when first needed; each then
    // goes through the same set-up steps as the controls made here.
    auto *binder = new ControlBinder(this, ui.get());
    // Installed ahead of setupUi, so that no body made from then on misses its set-up steps.
    ui->setSectionBuiltHandler([this](QWidget *body) { onSectionBuilt(body); });
    ui->setupUi(this);
    binder->bindBuilt();
    m_cameraList = new CameraListSection(this, ui.get(), m_camera);
    connect(m_cameraList, &CameraListSection::openCam, this, &CamSettings::openCam);
    connect(m_cameraList, &CameraListSection::automaticOpeningPending, this, &CamSettings::automaticOpeningPending);
    connect(m_cameraList, &CameraListSection::closeCameraForReason, this, &CamSettings::closeCameraForReason);
    connect(m_cameraList, &CameraListSection::closeAllCameras, this, &CamSettings::closeAllCameras);
    // Signals between objects of the GUI thread are delivered directly, so when the list emits
    // this one there, the camera is wired by the time the emit returns. A queued connection would
    // lose that order.
    connect(m_cameraList, &CameraListSection::connectCameraSignals, this, &CamSettings::connectCameraSignals);
    connect(m_cameraList, &CameraListSection::disconnectCameraConnections, this, &CamSettings::disconnectCameraConnections);
    connect(m_cameraList, &CameraListSection::fillSchemeList, this, &CamSettings::fillSchemeList);
    // This step, initPanelUi, pairSlidersWithSpinBoxes and connectSectionControls also run in
    // onSectionBuilt with the body as scope. A new set-up step for controls has to be added in
    // both places, or controls made later will miss it.
    setupObjectiveButtons(this);
    initPanelUi(this);

    // Has to follow the camera list, which it is given as a pointer.
    m_upgrade = new FirmwareUpgradeSection(this, ui.get(), state, m_cameraList);
    connect(m_upgrade, &FirmwareUpgradeSection::upgradeCamera, this, &CamSettings::upgradeCamera);
    connect(m_upgrade, &FirmwareUpgradeSection::getCameraUpgradeStatus, this, &CamSettings::getCameraUpgradeStatus);
    // Fires on a press on the tab bar, also on the tab already shown, and with index -1 when no
    // tab is under the cursor, so the slot must not read it as a change of tab.
    connect(tabBar(), &QTabBar::tabBarClicked, this, &CamSettings::onTabWidgetClicked);

    pairSlidersWithSpinBoxes(this);


    // Queued connections copy their arguments by meta type, so the type is registered before the
    // connections below carry it.
    qRegisterMetaType<CameraParameterType>("CameraParameterType");
    // Has no parent, because an object with a parent cannot be moved to another thread. The
    // destructor therefore deletes it by hand.
    m_paramSetter = new CameraSetParameter();
    m_paramGetter->moveToThread(&m_paramThread);
    m_paramSetter->moveToThread(&m_paramThread);
    // The emit returns at once and the reading runs on the parameter thread. The answer is queued
    // back the same way, so the reply slot runs on the GUI thread, where controls may be touched.
    connect(this, &CamSettings::signalGetParameter, m_paramGetter.get(), &CameraGetParameter::slotGetParameter,
            Qt::QueuedConnection);
    connect(m_paramGetter.get(), &CameraGetParameter::signalCameraGetParameter, this,
            &CamSettings::slotCameraGetParameter, Qt::QueuedConnection);
    connect(this, &CamSettings::signalSetParameter, m_paramSetter, &CameraSetParameter::slotSetParameter,
            Qt::QueuedConnection);
    // The writer only announces a zoom step; the step itself is carried out by the panel on the
    // GUI thread.
    connect(m_paramSetter, &CameraSetParameter::signalZoomStep, this, &CamSettings::onIncreaseOrDecreaseZoom,
            Qt::QueuedConnection);
    m_paramThread.setObjectName(QStringLiteral("CamSettingsParameters"));
    m_paramThread.start(QThread::InheritPriority);


    SettingIni *settings = SettingIni::instance();
    QVariant value;
    // Without a stored value the button keeps the state the set-up gave it.
    if (settings->getSnapProperty(SnapProperty::SuperResolutionEnabled, value)) {
        auto *superResolution = ui->superResolution_btn();
        // Restoring the stored state must not be announced as a change; signals come back at the
        // end of this block.
        const QSignalBlocker block(superResolution);
        superResolution->setChecked(value.toBool());
    }

    // Picks the overload that carries the button. The group reports clicks, not setChecked, so an
    // angle shown by code does not come back through this slot.
    connect(ui->buttonGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &CamSettings::onRotateButtonClicked);

    connectSectionControls(this);

    retranslateTexts();
}

// Skips a control for which the lookup in scope gives null or another type. A control must pass
// through here only once: the connections are not unique, so a second pass would make its slot run
// twice for one change.
void CamSettings::connectSectionControls(QWidget *scope)
{
    m_rotation->takeButtons(scope);
    if (auto *tof = qobject_cast<QProgressBar *>(ui->scoped(Ctl::tof_progressBar, scope))) {
        tof->setFixedHeight(10);
        setQuickFocusBarColor(QColor(237, 69, 68));
    }
    if (auto *ring = qobject_cast<RoundButton *>(ui->scoped(Ctl::ledControls_roundBtn, scope))) {
        connect(ring, &RoundButton::signalValueChange, this, &CamSettings::slotLedControls);
        connect(ring, &RoundButton::signalBtnPress, this, &CamSettings::slotLedPress);
    }
    if (auto *curve = qobject_cast<SColorCurveChartView *>(ui->scoped(Ctl::gamma_graphicsView, scope)))
        connect(curve, &SColorCurveChartView::onPointsChanged, this, &CamSettings::onGammaCurvePointsChanged);
    if (auto *histogram = qobject_cast<ECustomPlot *>(ui->scoped(Ctl::histogram_customPlot, scope))) {
        connect(histogram, &ECustomPlot::cursorChanged, this, &CamSettings::onHistogramCursorChanged);
        connect(histogram, &ECustomPlot::hiddenStatusChanged, this, &CamSettings::onHistogramHiddenStatusChanged);
    }
}

void CamSettings::onSectionBuilt(QWidget *body)
{
    // The set-up runs as at construction, when nothing outside listened to
    // the panel yet and no capture thread was set: its own signals stay
    // quiet and the capture thread is out of reach (a radio checked by the
    // reset must not reach an open camera or restart its stream).
    const QSignalBlocker quiet(this);
    // The local pointer keeps the thread object alive while the member is null.
    QSharedPointer<CameraPlayThread> captureThread;
    captureThread.swap(m_captureThread);
    if (ControlBinder *binder = ControlBinder::of(this))
        binder->bindBuilt();
    setupObjectiveButtons(body);
    initPanelUi(body);
    pairSlidersWithSpinBoxes(body);
    connectSectionControls(body);
    retranslateControls(body);
    // Comes after the set-up steps, so that they cannot override a visibility that was asked for
    // before the controls existed.
    ui->applyPendingVisibility(body);
    // A page brings section headers, whose arrows show their bodies' state.
    if (CamSettingsForm::isLazyPage(body))
        updateSectionArrows();
    // Must be reached on every path from the first swap. An early return in between would leave
    // the panel without its capture thread, and a thread set meanwhile would be replaced here by
    // the old one.
    m_captureThread.swap(captureThread);
}

void CamSettings::showEvent(QShowEvent *event)
{
    QTabWidget::showEvent(event);
    if (m_sectionsScheduled || ui->allSectionsBuilt())
        return;
    // Set before the timer is started, so hiding and showing the panel again does not begin a
    // second chain.
    m_sectionsScheduled = true;
    // The sections the first picture does not show are made once the window
    // is painted, one per event-loop pass, long before the camera search
    // can open a camera.
    QTimer::singleShot(0, this, [this] {
        QWidget *top = window();
        const QWindow *handle = top->windowHandle();
        // A top-level widget without a native window has a null handle; that case waits for the
        // first expose as well.
        if (handle && handle->isExposed()) {
            buildNextSection();
        } else {
            // The callback is not tied to the panel's lifetime, so it holds a guarded pointer,
            // which turns null if the panel is destroyed before the window is exposed.
            const QPointer<CamSettings> panel(this);
            runAfterFirstExpose(top, [panel] {
                if (panel)
                    panel->buildNextSection();
            });
        }
    });
}

// Schedules itself again while the form answers true. The zero timer returns to the event loop
// between two sections, so input and painting are handled in between, and a pending call lapses
// with the panel.
void CamSettings::buildNextSection()
{
    if (ui->buildNextSection())
        QTimer::singleShot(0, this, &CamSettings::buildNextSection);
}

void CamSettings::setControlVisible(Ctl id, bool visible) { ui->setControlVisible(id, visible); }

bool CamSettings::controlChecked(Ctl id, bool unmade) const { return ui->isChecked(id, unmade); }

QList<SObjectiveButton *> CamSettings::objectiveButtons() const { return m_nosepiece->buttons(); }

// The workers must be stopped and their thread ended before anything they use goes away. Sections
// are children of the panel and are deleted by the base class, after members such as the form, so
// a section's destructor must not use the form.
CamSettings::~CamSettings()
{
    // A worker loop still running ends at its next wait.
    m_paramGetter->setRunning(false);
    m_paramSetter->stop();
    // No search result may arrive at a panel that is being taken apart.
    stopCameraSearch();
    // Quitting takes effect only when the running slot has returned to the thread's event loop, so
    // the stop calls above have to come first; otherwise the wait could block for good.
    m_paramThread.quit();
    m_paramThread.wait();
    // Deleted once its thread has ended: a deferred delete could run inside
    // the writer's own waiting loop and free it under its feet.
    delete m_paramSetter;
    m_paramSetter = nullptr;
    disconnectCameraConnections();
    // The thread has ended, so the reader can be called from here without meeting its own slot.
    // The object itself is freed with the members, after this body.
    m_paramGetter->releaseCamera();
}

// Null while the camera list has no search runner, as with cameraSearcher below; callers have to
// check.
QThread *CamSettings::searchThread()
{
    CameraSearchRunner *runner = m_cameraList->searchRunner();
    return runner ? runner->searchThread() : nullptr;
}

CameraSearcher *CamSettings::cameraSearcher() const
{
    CameraSearchRunner *runner = m_cameraList->searchRunner();
    return runner ? runner->searcher() : nullptr;
}

QComboBox *CamSettings::cameraComboBox() const { return ui->camera_comboBox(); }
QPushButton *CamSettings::cameraOpenButton() const { return ui->cameraOpen_btn(); }
QRadioButton *CamSettings::focusAutoButton() const { return ui->focusAuto_rBtn(); }
QRadioButton *CamSettings::focusManualButton() const { return ui->focusManual_rBtn(); }
QRadioButton *CamSettings::focusOnceButton() const { return ui->focusOnce_rBtn(); }
QCheckBox *CamSettings::highPerformanceCheckBox() const { return ui->highPerformance_checkBox(); }
QPushButton *CamSettings::pauseButton() const { return ui->pause_btn(); }
QPushButton *CamSettings::focusOnceTriggerButton() const { return ui->focusOnce_btn(); }

// The buttons are switched with their signals on, so the toggle handlers still run; the lowered
// flag marks the change as one being shown, not requested. It is set to true at the end, not
// restored, so a caller that had lowered it itself must lower it again.
void CamSettings::selectFocusMode(int mode)
{
    m_flags.sendValue = false;
    switch (mode) {
    case FocusModeAuto:
        focusAutoButton()->setChecked(true);
        break;
    case FocusModeManual:
        focusManualButton()->setChecked(true);
        break;
    case FocusModeOnce:
        focusOnceButton()->setChecked(true);
        break;
    default:
        break;
    }
    m_flags.sendValue = true;
}

void CamSettings::selectExposureMode(int mode) { m_exposure->selectMode(mode); }

void CamSettings::selectWhiteBalanceMode(int mode) { m_balance->selectMode(mode); }

// Dropped unless manual focus is selected. The slider clamps the value: with a range of 0 to 100,
// 120 becomes 100. A changed position is reported like a move by the user, while an equal one is
// not reported.
void CamSettings::setManualFocusValue(int value)
{
    if (focusManualButton()->isChecked())
        ui->focusValue_horizontalSlider()->setValue(value);
}

void CamSettings::switchToManualFocus() { m_focus->switchToManual(); }
void CamSettings::restoreFocusMode() { m_focus->restoreMode(); }
bool CamSettings::focusStatePolling() const { return m_focus->statePolling(); }
bool CamSettings::focusOncePending() const { return m_focus->oncePending(); }
std::vector<ZoomSegment> CamSettings::zoomSegments() const { return m_zoom->segments(); }
QList<int> CamSettings::exposureTimes() const { return m_exposure->times(); }
int CamSettings::rotateAngle() const { return m_rotation->angle(); }

#include "moc_CamSettings.cpp"
