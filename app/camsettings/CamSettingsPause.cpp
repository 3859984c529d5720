// CamSettings: pausing the live video and the one-shot focus run, the two
// panel operations the main window's hot keys reach, and the lock of the
// stream controls while a recording runs.
#include "camsettings/CamSettings.h"

#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "camsettings/CamSettingsForm.h"
#include "foundation/ShellText.h"
#include "foundation/Theme.h"
#include "video/CameraPlayThread.h"

using ShellText::translated;

namespace {
QString resolutionText(const CameraResolution &r) { return QStringLiteral("%1x%2").arg(r.width).arg(r.height); }
} // namespace

void CamSettings::setupPauseButton()
{
    QPushButton *pause = pauseButton();
    pause->setCheckable(true);
    pause->setMaximumSize(32, 32);
    pause->setIcon(CamSettingsForm::icon(ThemeIconPath + QStringLiteral("pause.svg")));
    pause->setIconSize(QSize(26, 26));
    pause->setToolTip(translated("id_pause"));
}

void CamSettings::setStreamControlsEnabled(bool enabled)
{
    m_flags.streamControlsEnabled = enabled;
    for (QWidget *control : QWidgetList{ui->format_comboBox(), ui->previewRes_comboBox(), ui->fps_comboBox(),
                                        ui->pause_btn()})
        control->setEnabled(enabled);
}

void CamSettings::onPauseBtnToggled()
{
    if (pauseButton()->isEnabled())
        pauseButton()->toggle();
}

void CamSettings::on_pause_btn_toggled(bool checked)
{
    if (m_captureThread)
        m_captureThread->onSetPauseStatus(checked);
    // Paused, the button offers to play again.
    pauseButton()->setIcon(
        CamSettingsForm::icon(ThemeIconPath + (checked ? QStringLiteral("play.svg") : QStringLiteral("pause.svg"))));
    pauseButton()->setToolTip(translated(checked ? "id_play" : "id_pause"));
    Q_EMIT pauseStatusChanged(checked);
    // A snapshot of the paused picture is taken at the photo resolution.
    const CameraResolution photo = currentPhotoResolution();
    const CameraResolution live = previewResolution();
    if (checked && photo.width > 0 && live.width > 0 && resolutionText(photo) != resolutionText(live)) {
        QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_snap_res_mismatch"),
                        QMessageBox::NoButton, this);
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
    }
}

void CamSettings::onFocusOnceBtn()
{
    QPushButton *once = focusOnceTriggerButton();
    if (!once->isVisibleTo(this))
        return;
    if (focusOnceButton()->isChecked())
        once->click();
    else
        focusOnceButton()->setChecked(true);
}
