// CamSettings: pausing the live video and the one-shot focus run, the two
// panel operations the main window's hot keys reach, and the lock of the
// stream controls while a recording runs.
#include "camsettings/CamSettings.h"

#include "video/CameraPlayThread.h"

#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

void CamSettings::buildPauseControls(QLayout *streamLayout, QLayout *focusLayout)
{
    m_pauseBtn = new QPushButton(this);
    m_pauseBtn->setObjectName(QStringLiteral("pause_btn"));
    m_pauseBtn->setCheckable(true);
    streamLayout->addWidget(m_pauseBtn);
    connect(m_pauseBtn, &QPushButton::toggled, this, &CamSettings::on_pause_btn_toggled);

    m_focusOnceBtn = new QPushButton(m_cameraControls);
    m_focusOnceBtn->setObjectName(QStringLiteral("focusOnce_btn"));
    focusLayout->addWidget(m_focusOnceBtn);
    connect(m_focusOnceBtn, &QPushButton::clicked, this, &CamSettings::setCameraFocusOnce);
}

void CamSettings::setStreamControlsEnabled(bool enabled)
{
    // The format, resolution and frame-rate boxes come with the stream
    // section of the panel; until then the flag stands for them.
    m_streamControlsEnabled = enabled;
    m_pauseBtn->setEnabled(enabled);
}

void CamSettings::onPauseBtnToggled()
{
    if (m_pauseBtn->isEnabled())
        m_pauseBtn->toggle();
}

void CamSettings::on_pause_btn_toggled(bool checked)
{
    if (m_captureThread)
        m_captureThread->onSetPauseStatus(checked);
    Q_EMIT pauseStatusChanged(checked);
}

void CamSettings::onFocusOnceBtn()
{
    if (!m_focusOnceBtn->isVisibleTo(this))
        return;
    if (m_focusOnce->isChecked())
        m_focusOnceBtn->click();
    else
        m_focusOnce->setChecked(true);
}
