#include "camsettings/FocusSection.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtDebug>

#include "camera/BaseCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/RegionsSection.h"

namespace {
constexpr int kPollMs = 200;
const QColor kOutOfBand(237, 69, 68);
const QColor kInBand(34, 197, 94);
} // namespace

FocusSection::FocusSection(QObject *parent, CamSettingsForm *form, const PanelState &state, RegionsSection *regions)
    : QObject(parent)
    , m_form(form)
    , m_state(state)
    , m_regions(regions)
{
    setObjectName(QStringLiteral("focusSection"));
    // Single shot, started again after each answer.
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(kPollMs);
    m_stateTimer->setSingleShot(true);
    connect(m_stateTimer, &QTimer::timeout, this, &FocusSection::getCameraFocusState);
    m_distanceTimer = new QTimer(this);
    m_distanceTimer->setInterval(kPollMs);
    m_distanceTimer->setSingleShot(true);
    connect(m_distanceTimer, &QTimer::timeout, this, &FocusSection::getCameraTofDistance);
}

void FocusSection::switchToManual()
{
    if (m_manualForced)
        return;
    m_manualForced = true;
    m_manualWasSelected = m_form->focusManual_rBtn()->isChecked();
    m_form->focusManual_rBtn()->setChecked(true);
}

void FocusSection::restoreMode()
{
    if (!m_manualForced)
        return;
    m_manualForced = false;
    if (!m_manualWasSelected) {
        // The main window asked for automatic focus itself: no echo back.
        m_restoring = true;
        m_form->focusAuto_rBtn()->setChecked(true);
        m_restoring = false;
    }
}

void FocusSection::triggerOnce()
{
    qInfo() << "onTriggerFocusOnceForFusion";
    Q_EMIT setCameraFocusMode(FocusModeOnce, true);
    Q_EMIT setCameraFocusOnce();
    m_statePolling = true;
    m_stateTimer->start();
    m_oncePending = true;
}

void FocusSection::stateReceived(bool focusing)
{
    if (m_oncePending && !focusing) {
        // The one-shot run has ended: show that mode and fetch where it went.
        m_oncePending = false;
        m_statePolling = false;
        auto *once = m_form->focusOnce_rBtn();
        {
            const QSignalBlocker block(once);
            once->setChecked(true);
        }
        showMode(FocusModeOnce);
        Q_EMIT getCameraFocusValue();
    }
    if (m_statePolling)
        m_stateTimer->start();
    Q_EMIT sendCameraFocusState(focusing);
}

void FocusSection::setStatePolling(bool polling)
{
    m_statePolling = polling;
    if (polling)
        m_stateTimer->start();
    else
        m_stateTimer->stop();
}

void FocusSection::setDistanceShown(int speed)
{
    if (speed == 0) {
        m_distanceTimer->stop();
        m_form->tof_progressBar()->setValue(0);
        m_form->tofValue_lab()->setText(QStringLiteral("0"));
    } else if (!m_distanceTimer->isActive()) {
        m_distanceTimer->start();
    }
    for (QWidget *control : QWidgetList{m_form->tof_lab(), m_form->tof_progressBar(), m_form->tofValue_lab()})
        control->setEnabled(speed != 0);
}

void FocusSection::distanceReceived(int distance)
{
    const QSharedPointer<BaseCamera> camera = m_state.camera;
    if (!camera)
        return;
    const CameraInfo info = camera->getCameraInfo();
    const bool auxiliary = m_form->auxiliaryObjectiveLens_checkBox()->isChecked();
    const int low = auxiliary ? info.tofAuxiliaryLow : info.tofInFocusLow;
    const int high = auxiliary ? info.tofAuxiliaryHigh : info.tofInFocusHigh;
    m_form->tof_progressBar()->setValue(distance);
    Q_EMIT setQuickFocusBarColor(distance <= low || distance > high ? kOutOfBand : kInBand);
    auto *label = m_form->tofValue_lab();
    if (distance >= info.tofInfinityDistance)
        label->setText(QStringLiteral(
            "<html><body><p style='font-size: 15px; font-weight: bold;'>+\u221E</p></body></html>"));
    else
        label->setText(QString::number(distance / 10));
    if (m_form->focusSpeed_comboBox()->currentData().toInt() != 0)
        m_distanceTimer->start();
    else
        setDistanceShown(0);
}

void FocusSection::applyDistanceRecord(const CameraInfo &info)
{
    if (!info.tofSupported) {
        m_form->hideControls({Ctl::tof_lab, Ctl::tof_progressBar, Ctl::tofValue_lab,
                               Ctl::auxiliaryObjectiveLens_checkBox});
        m_distanceTimer->stop();
        return;
    }
    m_distanceTimer->start();
    auto *auxiliary = m_form->auxiliaryObjectiveLens_checkBox();
    auxiliary->setChecked(info.tofAuxiliaryObjectiveLensChecked);
    m_form->tof_progressBar()->setRange(info.tofMinDistance, info.tofMaxDistance);
    auxiliary->setVisible(info.tofAuxiliaryObjectiveLensSupported);
    if (info.focus.speed.supported)
        setDistanceShown(info.focus.speed.value);
}

bool FocusSection::areaIsLarge() const
{
    return m_form->focusRegionArea_comboBox()->currentData().toInt() == 1;
}

void FocusSection::showMode(int mode)
{
    RegionsSection &regions = *m_regions;
    if (mode == FocusModeManual) {
        auto *manual = m_form->focusManual_rBtn();
        const QSignalBlocker block(manual);
        manual->setChecked(true);
    }
    for (QWidget *control : QWidgetList{m_form->focusValue_horizontalSlider(), m_form->focusValue_spinBox(),
                                        m_form->focusAdd_btn(), m_form->focusSub_btn()})
        control->setEnabled(mode == FocusModeManual);
    m_form->focusOnce_btn()->setEnabled(mode == FocusModeOnce);
    m_form->enableGlobalFocus_rBtn()->setEnabled(mode == FocusModeAuto);
    m_form->enableLocalFocus_rBtn()->setEnabled(mode == FocusModeAuto);

    const bool local = m_form->enableLocalFocus_rBtn()->isChecked();
    const bool active = local && mode == FocusModeAuto;
    if (regions.focusRegionVersion() == 1 && regions.focusGrid().enable) {
        for (QWidget *control : QWidgetList{m_form->focusRegionArea_comboBox(), m_form->displayFocusRegion_checkBox(),
                                            m_form->displayFocusRegion_label(), m_form->localFocusColor_tBtn()})
            control->setEnabled(active);
        const bool shown = regions.focusGrid().displayRegion && active;
        Q_EMIT focusRegionChanged(shown && !regions.focusGrid().legacy, areaIsLarge(), shown);
    } else if (regions.focusRegionVersion() == 2 && regions.focusRegionV2().enable) {
        for (QWidget *control : QWidgetList{m_form->displayFocusRegion_checkBox(), m_form->displayFocusRegion_label(),
                                            m_form->localFocusColor_tBtn(), m_form->regionSizeEditable_label(),
                                            m_form->regionSizeEditable_checkBox()})
            control->setEnabled(active);
        // Leaving automatic focus keeps the local choice for the way back.
        if (mode != FocusModeAuto) {
            regions.focusRegionV2().prevCheckStatus = regions.focusRegionV2().check;
            m_form->enableGlobalFocus_rBtn()->setChecked(true);
        } else {
            const bool local = regions.focusRegionV2().prevCheckStatus;
            (local ? m_form->enableLocalFocus_rBtn() : m_form->enableGlobalFocus_rBtn())->setChecked(true);
        }
        CameraControlRegion shown = regions.focusRegionV2();
        shown.displayRegion = regions.focusRegionV2().displayRegion &&
                              m_form->enableLocalFocus_rBtn()->isChecked() && mode == FocusModeAuto;
        Q_EMIT focusRegionV2StatusChanged(shown);
    }
    cancelOnce();
    Q_EMIT setFocusRegionFollowCursorPos(false);
}

void FocusSection::applyRecord(const CameraInfo &info)
{
    RegionsSection &regions = *m_regions;
    const FocusInfo &focus = info.focus;
    if (!focus.value.supported) {
        m_form->hideControls({Ctl::focus_btn, Ctl::focusSettings_widget, Ctl::focus_line});
        return;
    }
    m_form->fillRange(Ctl::focusValue_horizontalSlider, Ctl::focusValue_spinBox, focus.value, false);
    const Ctl positionControls[] = {Ctl::focusValue_horizontalSlider, Ctl::focusValue_spinBox, Ctl::focusAdd_btn,
                                    Ctl::focusSub_btn};
    if (focus.mode == FocusModeAuto || focus.mode == FocusModeOnce) {
        (focus.mode == FocusModeAuto ? m_form->focusAuto_rBtn() : m_form->focusOnce_rBtn())->setChecked(true);
        for (Ctl name : positionControls)
            m_form->control(name)->setEnabled(false);
    } else if (focus.mode == FocusModeManual) {
        m_form->focusManual_rBtn()->setChecked(true);
        for (Ctl name : positionControls)
            m_form->control(name)->setEnabled(true);
    }
    m_form->focusValue_horizontalSlider()
        ->setValue(qBound(focus.value.min, focus.value.value, qMax(focus.value.min, focus.value.max)));

    if (focus.speed.supported) {
        auto *speeds = m_form->focusSpeed_comboBox();
        {
            const bool was = speeds->blockSignals(focus.speed.value != focus.speed.min);
            speeds->clear();
            for (int s = focus.speed.min; s <= focus.speed.max; ++s)
                speeds->addItem(QString::number(s + 1), s);
            speeds->blockSignals(was);
        }
        speeds->setCurrentIndex(speeds->findData(focus.speed.value));
    } else {
        m_form->hideControls({Ctl::focusSpeed_label, Ctl::focusSpeed_comboBox});
    }
    if (focus.absolute)
        m_form->hideControls({Ctl::focusAdd_btn, Ctl::focusSub_btn});
    else
        m_form->hideControls({Ctl::focusValue_horizontalSlider, Ctl::focusValue_spinBox});

    for (const auto &[slider, spin, range] :
         {std::make_tuple(Ctl::focusRegionX_horizontalSlider, Ctl::focusRegionX_spinBox, focus.region.x),
          std::make_tuple(Ctl::focusRegionY_horizontalSlider, Ctl::focusRegionY_spinBox, focus.region.y)}) {
        auto *s = m_form->control<QAbstractSlider>(slider);
        auto *b = m_form->control<QSpinBox>(spin);
        s->setRange(range.min, qMax(range.min, range.max));
        b->setRange(range.min, qMax(range.min, range.max));
        s->setEnabled(false);
        b->setEnabled(false);
    }

    regions.focusRegionVersion() = focus.regionVersion;
    const bool v2 = regions.focusRegionVersion() == 2 && focus.regionV2.enable;
    const bool v1 = regions.focusRegionVersion() == 1 && focus.region.enable;
    if (v1 || v2) {
        for (QWidget *control : QWidgetList{m_form->enableLocalFocus_rBtn(), m_form->enableGlobalFocus_rBtn()}) {
            control->setVisible(focus.areaSelectable);
            control->setEnabled(focus.mode == FocusModeAuto);
        }
    }
    if (v2) {
        regions.focusRegionV2() = focus.regionV2;
        regions.focusRegionV2().color = info.focus.regionV2.color;
        m_form->hideControls({Ctl::focusRegionArea_comboBox, Ctl::focusRegionX_label,
                               Ctl::focusRegionX_horizontalSlider, Ctl::focusRegionX_spinBox, Ctl::focusRegionY_label,
                               Ctl::focusRegionY_horizontalSlider, Ctl::focusRegionY_spinBox});
        {
            auto *editable = m_form->regionSizeEditable_checkBox();
            const QSignalBlocker block(editable);
            editable->setChecked(regions.focusRegionV2().sizeEditable);
        }
        Q_EMIT localRegionChosen(regions.focusRegionV2().check);
        (regions.focusRegionV2().check ? m_form->enableLocalFocus_rBtn() : m_form->enableGlobalFocus_rBtn())
            ->setChecked(true);
    } else if (v1) {
        m_form->hideControls({Ctl::regionSizeEditable_label, Ctl::regionSizeEditable_checkBox});
        regions.focusGrid() = focus.region;
        const FocusGridRegion &grid = regions.focusGrid();
        qDebug().nospace() << "initCameraInfo, focus region enable=" << grid.check << ", display=" << grid.displayRegion
                           << ", showMode=" << grid.modeSelectable << ", mode=" << grid.mode;
        auto *areas = m_form->focusRegionArea_comboBox();
        if (regions.focusGrid().modeSelectable) {
            const QSignalBlocker block(areas);
            areas->setCurrentIndex(areas->findData(regions.focusGrid().mode));
        } else {
            areas->hide();
        }
        Q_EMIT localRegionChosen(regions.focusGrid().check);
        (regions.focusGrid().check ? m_form->enableLocalFocus_rBtn() : m_form->enableGlobalFocus_rBtn())
            ->setChecked(true);
        auto *xSlider = m_form->focusRegionX_horizontalSlider();
        auto *ySlider = m_form->focusRegionY_horizontalSlider();
        xSlider->setValue(grid.legacy ? grid.x.defaultValue : grid.x.value);
        ySlider->setValue(grid.legacy ? grid.y.defaultValue : grid.y.value);
        const int area = areas->currentData().toInt();
        regions.focusCellX() = xSlider->value();
        regions.focusCellY() = ySlider->value();
        Q_EMIT setFocusRegionUI(area, regions.focusCellX(), regions.focusCellY());
        Q_EMIT setCameraFocusRegion(grid.displayRegion, area, regions.focusCellX(), regions.focusCellY());
    } else {
        m_form->hideControls({Ctl::focusRegion_widget});
    }
    if (!focus.onceSupported)
        m_form->hideControls({Ctl::focusOnce_widget});
}
