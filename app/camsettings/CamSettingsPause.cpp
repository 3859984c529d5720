// CamSettings: pausing the live video and the one-shot focus run, the two
// panel operations the main window's hot keys reach, and the lock of the
// stream controls while a recording runs.
#include "camsettings/CamSettings.h"

#include <QPushButton>
#include <QRadioButton>

#include "camsettings/CamSettingsForm.h"
#include "video/CameraPlayThread.h"

void CamSettings::setStreamControlsEnabled(bool enabled)
{
    m_streamControlsEnabled = enabled;
    for (const char *name : {"format_comboBox", "previewRes_comboBox", "fps_comboBox", "pause_btn"})
        ui->widget(QLatin1String(name))->setEnabled(enabled);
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
    Q_EMIT pauseStatusChanged(checked);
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
