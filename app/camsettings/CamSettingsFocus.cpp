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
    Q_EMIT setCameraFocusMode(FocusModeAuto, m_flags.sendValue);
    m_focus->showMode(FocusModeAuto);
    if (!m_focus->restoring())
        Q_EMIT clickAFBtn();
}

void CamSettings::on_focusManual_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraFocusMode(FocusModeManual, m_flags.sendValue);
    m_focus->showMode(FocusModeManual);
}

void CamSettings::on_focusOnce_rBtn_toggled(bool checked)
{
    if (!checked)
        return;
    Q_EMIT setCameraFocusMode(FocusModeOnce, m_flags.sendValue);
    m_focus->showMode(FocusModeOnce);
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
    m_focus->showMode(FocusModeManual);
}

void CamSettings::on_auxiliaryObjectiveLens_checkBox_clicked(bool checked)
{
    if (!m_camera)
        return;
    m_camInfo.tofAuxiliaryObjectiveLensChecked = checked;
    editCameraRecord([checked](CameraInfo &info) { info.tofAuxiliaryObjectiveLensChecked = checked; });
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

