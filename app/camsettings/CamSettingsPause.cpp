// CamSettings: pausing the live video and the one-shot focus run, the two
// panel operations the main window's hot keys reach, and the lock of the
// stream controls while a recording runs.
#include "camsettings/CamSettings.h"

#include "foundation/ShellText.h"
#include "foundation/Theme.h"
#include "video/CameraPlayThread.h"

#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

using ShellText::translated;

namespace {
QString resolutionText(const CameraResolution &r) { return QStringLiteral("%1x%2").arg(r.width).arg(r.height); }
} // namespace

void CamSettings::buildPauseControls(QLayout *streamLayout, QLayout *focusLayout)
{
    m_pauseBtn = new QPushButton(this);
    m_pauseBtn->setObjectName(QStringLiteral("pause_btn"));
    m_pauseBtn->setCheckable(true);
    m_pauseBtn->setMaximumSize(32, 32);
    m_pauseBtn->setIcon(QIcon(QStringLiteral(":/qss/blackIcon/pause.svg")));
    m_pauseBtn->setIconSize(QSize(26, 26));
    m_pauseBtn->setToolTip(translated("id_pause"));
    m_pauseBtn->setProperty("themeID", QStringLiteral("iconButton"));
    streamLayout->addWidget(m_pauseBtn);
    connect(m_pauseBtn, &QPushButton::toggled, this, &CamSettings::on_pause_btn_toggled);

    m_focusOnceBtn = new QPushButton(translated("id_once"), m_cameraControls);
    m_focusOnceBtn->setObjectName(QStringLiteral("focusOnce_btn"));
    m_focusOnceBtn->setProperty("flag", QStringLiteral("LinearGradient"));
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
    // Paused, the button offers to play again.
    m_pauseBtn->setIcon(QIcon(ThemeIconPath + (checked ? QStringLiteral("play.svg") : QStringLiteral("pause.svg"))));
    m_pauseBtn->setToolTip(translated(checked ? "id_play" : "id_pause"));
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
    if (!m_focusOnceBtn->isVisibleTo(this))
        return;
    if (m_focusOnce->isChecked())
        m_focusOnceBtn->click();
    else
        m_focusOnce->setChecked(true);
}
