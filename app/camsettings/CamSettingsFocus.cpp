// CamSettings: the focus controls (mode, position, steps, speed, lens
// centring) and applying a record's focus; the one-shot focus, its state
// poll and the time-of-flight distance display are FocusSection's.
#include "camsettings/CamSettings.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtDebug>

#include "camsettings/CamSettingsForm.h"
#include "camsettings/FocusSection.h"
#include "camsettings/RegionsSection.h"

void CamSettings::editCameraRecord(const std::function<void(CameraInfo &)> &edit)
{
    if (!m_camera)
        return;
    // Read, change and write the record on the camera's own thread, so that
    // no change the camera makes meanwhile is lost or torn.
    QSharedPointer<BaseCamera> camera = m_camera;
    QMetaObject::invokeMethod(
        camera.data(),
        [camera, edit] {
            CameraInfo info = camera->getCameraInfo();
            edit(info);
            camera->setCameraInfo(info);
        },
        Qt::QueuedConnection);
}

void CamSettings::on_focusAuto_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraFocusMode(FocusModeAuto, m_sendValue);
    applyFocusModeToControls(FocusModeAuto);
    if (!m_focus->restoring())
        Q_EMIT clickAFBtn();
}

void CamSettings::on_focusManual_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraFocusMode(FocusModeManual, m_sendValue);
    applyFocusModeToControls(FocusModeManual);
}

void CamSettings::on_focusOnce_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraFocusMode(FocusModeOnce, m_sendValue);
    applyFocusModeToControls(FocusModeOnce);
}

void CamSettings::on_focusOnce_btn_clicked() { Q_EMIT setCameraFocusOnce(); }
void CamSettings::on_focusValue_horizontalSlider_valueChanged(int value) { Q_EMIT setCameraFocusValue(value); }
void CamSettings::on_focusAdd_btn_clicked() { Q_EMIT setCameraFocusAdd(); }
void CamSettings::on_focusSub_btn_clicked() { Q_EMIT setCameraFocusSub(); }
void CamSettings::on_focusReset_btn_clicked() { Q_EMIT resetCameraFocus(); }

void CamSettings::on_focusSpeed_comboBox_currentIndexChanged(int index)
{
    const int speed = ui->focusSpeed_comboBox()->itemData(index).toInt();
    m_focus->setDistanceShown(speed);
    Q_EMIT setCameraFocusSpeed(speed);
}

void CamSettings::on_montorCenter_btn_clicked()
{
    Q_EMIT setCameraMotorCenter();
    // The lens now stands where the user put it: show manual focus
    // without asking the camera for that mode.
    applyFocusModeToControls(FocusModeManual);
}

void CamSettings::on_auxiliaryObjectiveLens_checkBox_clicked(bool checked)
{
    if (!m_camera)
        return;
    m_camInfo.tofAuxiliaryObjectiveLensChecked = checked;
    editCameraRecord([checked](CameraInfo &info) { info.tofAuxiliaryObjectiveLensChecked = checked; });
}

void CamSettings::applyFocusModeToControls(int mode)
{
    if (mode == FocusModeManual) {
        auto *manual = focusManualButton();
        const QSignalBlocker block(manual);
        manual->setChecked(true);
    }
    for (QWidget *control : QWidgetList{ui->focusValue_horizontalSlider(), ui->focusValue_spinBox(), ui->focusAdd_btn(),
                                        ui->focusSub_btn()})
        control->setEnabled(mode == FocusModeManual);
    ui->focusOnce_btn()->setEnabled(mode == FocusModeOnce);
    ui->enableGlobalFocus_rBtn()->setEnabled(mode == FocusModeAuto);
    ui->enableLocalFocus_rBtn()->setEnabled(mode == FocusModeAuto);

    const bool local = ui->enableLocalFocus_rBtn()->isChecked();
    const bool active = local && mode == FocusModeAuto;
    if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().enable) {
        for (QWidget *control : QWidgetList{ui->focusRegionArea_comboBox(), ui->displayFocusRegion_checkBox(),
                                            ui->displayFocusRegion_label(), ui->localFocusColor_tBtn()})
            control->setEnabled(active);
        const bool shown = m_regions->focusGrid().displayRegion && active;
        Q_EMIT focusRegionChanged(shown && !m_regions->focusGrid().legacy, focusAreaIsLarge(), shown);
    } else if (m_regions->focusRegionVersion() == 2 && m_regions->focusRegionV2().enable) {
        for (QWidget *control : QWidgetList{ui->displayFocusRegion_checkBox(), ui->displayFocusRegion_label(),
                                            ui->localFocusColor_tBtn(), ui->regionSizeEditable_label(),
                                            ui->regionSizeEditable_checkBox()})
            control->setEnabled(active);
        // Leaving automatic focus keeps the local choice for the way back.
        if (mode != FocusModeAuto) {
            m_regions->focusRegionV2().prevCheckStatus = m_regions->focusRegionV2().check;
            ui->enableGlobalFocus_rBtn()->setChecked(true);
        } else {
            const bool local = m_regions->focusRegionV2().prevCheckStatus;
            (local ? ui->enableLocalFocus_rBtn() : ui->enableGlobalFocus_rBtn())->setChecked(true);
        }
        CameraControlRegion shown = m_regions->focusRegionV2();
        shown.displayRegion = m_regions->focusRegionV2().displayRegion &&
                              ui->enableLocalFocus_rBtn()->isChecked() && mode == FocusModeAuto;
        Q_EMIT focusRegionV2StatusChanged(shown);
    }
    m_focus->cancelOnce();
    Q_EMIT setFocusRegionFollowCursorPos(false);
}

void CamSettings::onTriggerFocusOnceForFusion() { m_focus->triggerOnce(); }

void CamSettings::onIncreaseOrDecreaseFoucs(bool increase)
{
    if (!focusManualButton()->isChecked())
        return;
    if (m_regions->focusRegionVersion() == 1 && m_regions->focusGrid().legacy) {
        if (increase)
            Q_EMIT setCameraFocusAdd();
        else
            Q_EMIT setCameraFocusSub();
        return;
    }
    ui->focusValue_horizontalSlider()
        ->triggerAction(increase ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void CamSettings::onRecvCameraFocusState(bool state) { m_focus->stateReceived(state); }

void CamSettings::onRecvCameraFocusSpeed(int speed)
{
    // No matching item leaves none current; the slot then sends speed 0.
    auto *speeds = ui->focusSpeed_comboBox();
    speeds->setCurrentIndex(speeds->findData(speed));
}

void CamSettings::onRecvCameraTofDistance(int distance) { m_focus->distanceReceived(distance); }

void CamSettings::applyFocusRecord(const CameraInfo &info)
{
    const FocusInfo &focus = info.focus;
    if (!focus.value.supported) {
        hideControls({"focus_btn", "focusSettings_widget", "focus_line"});
        return;
    }
    fillRange("focusValue_horizontalSlider", "focusValue_spinBox", focus.value, false);
    const char *positionControls[] = {"focusValue_horizontalSlider", "focusValue_spinBox", "focusAdd_btn",
                                      "focusSub_btn"};
    if (focus.mode == FocusModeAuto || focus.mode == FocusModeOnce) {
        (focus.mode == FocusModeAuto ? ui->focusAuto_rBtn() : ui->focusOnce_rBtn())->setChecked(true);
        for (const char *name : positionControls)
            w(name)->setEnabled(false);
    } else if (focus.mode == FocusModeManual) {
        focusManualButton()->setChecked(true);
        for (const char *name : positionControls)
            w(name)->setEnabled(true);
    }
    ui->focusValue_horizontalSlider()
        ->setValue(qBound(focus.value.min, focus.value.value, qMax(focus.value.min, focus.value.max)));

    if (focus.speed.supported) {
        auto *speeds = ui->focusSpeed_comboBox();
        {
            const bool was = speeds->blockSignals(focus.speed.value != focus.speed.min);
            speeds->clear();
            for (int s = focus.speed.min; s <= focus.speed.max; ++s)
                speeds->addItem(QString::number(s + 1), s);
            speeds->blockSignals(was);
        }
        speeds->setCurrentIndex(speeds->findData(focus.speed.value));
    } else {
        hideControls({"focusSpeed_label", "focusSpeed_comboBox"});
    }
    if (focus.absolute)
        hideControls({"focusAdd_btn", "focusSub_btn"});
    else
        hideControls({"focusValue_horizontalSlider", "focusValue_spinBox"});

    for (const auto &[slider, spin, range] :
         {std::make_tuple("focusRegionX_horizontalSlider", "focusRegionX_spinBox", focus.region.x),
          std::make_tuple("focusRegionY_horizontalSlider", "focusRegionY_spinBox", focus.region.y)}) {
        auto *s = ui->get<QAbstractSlider>(slider);
        auto *b = ui->get<QSpinBox>(spin);
        s->setRange(range.min, qMax(range.min, range.max));
        b->setRange(range.min, qMax(range.min, range.max));
        s->setEnabled(false);
        b->setEnabled(false);
    }

    m_regions->focusRegionVersion() = focus.regionVersion;
    const bool v2 = m_regions->focusRegionVersion() == 2 && focus.regionV2.enable;
    const bool v1 = m_regions->focusRegionVersion() == 1 && focus.region.enable;
    if (v1 || v2) {
        for (QWidget *control : QWidgetList{ui->enableLocalFocus_rBtn(), ui->enableGlobalFocus_rBtn()}) {
            control->setVisible(focus.areaSelectable);
            control->setEnabled(focus.mode == FocusModeAuto);
        }
    }
    if (v2) {
        m_regions->focusRegionV2() = focus.regionV2;
        m_regions->focusRegionV2().color = info.focus.regionV2.color;
        hideControls({"focusRegionArea_comboBox", "focusRegionX_label", "focusRegionX_horizontalSlider",
                      "focusRegionX_spinBox", "focusRegionY_label", "focusRegionY_horizontalSlider",
                      "focusRegionY_spinBox"});
        {
            auto *editable = ui->regionSizeEditable_checkBox();
            const QSignalBlocker block(editable);
            editable->setChecked(m_regions->focusRegionV2().sizeEditable);
        }
        on_enableLocalFocus_rBtn_toggled(m_regions->focusRegionV2().check);
        (m_regions->focusRegionV2().check ? ui->enableLocalFocus_rBtn() : ui->enableGlobalFocus_rBtn())
            ->setChecked(true);
    } else if (v1) {
        hideControls({"regionSizeEditable_label", "regionSizeEditable_checkBox"});
        m_regions->focusGrid() = focus.region;
        const FocusGridRegion &grid = m_regions->focusGrid();
        qDebug().nospace() << "initCameraInfo, focus region enable=" << grid.check << ", display=" << grid.displayRegion
                           << ", showMode=" << grid.modeSelectable << ", mode=" << grid.mode;
        auto *areas = ui->focusRegionArea_comboBox();
        if (m_regions->focusGrid().modeSelectable) {
            const QSignalBlocker block(areas);
            areas->setCurrentIndex(areas->findData(m_regions->focusGrid().mode));
        } else {
            areas->hide();
        }
        on_enableLocalFocus_rBtn_toggled(m_regions->focusGrid().check);
        (m_regions->focusGrid().check ? ui->enableLocalFocus_rBtn() : ui->enableGlobalFocus_rBtn())->setChecked(true);
        auto *xSlider = ui->focusRegionX_horizontalSlider();
        auto *ySlider = ui->focusRegionY_horizontalSlider();
        xSlider->setValue(grid.legacy ? grid.x.defaultValue : grid.x.value);
        ySlider->setValue(grid.legacy ? grid.y.defaultValue : grid.y.value);
        const int area = areas->currentData().toInt();
        m_regions->focusCellX() = xSlider->value();
        m_regions->focusCellY() = ySlider->value();
        Q_EMIT setFocusRegionUI(area, m_regions->focusCellX(), m_regions->focusCellY());
        Q_EMIT setCameraFocusRegion(grid.displayRegion, area, m_regions->focusCellX(), m_regions->focusCellY());
    } else {
        hideControls({"focusRegion_widget"});
    }
    if (!focus.onceSupported)
        hideControls({"focusOnce_widget"});
}
