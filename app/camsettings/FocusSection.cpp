#include "camsettings/FocusSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QtDebug>

#include "camsettings/CamSettings.h"
#include "camsettings/CamSettingsForm.h"

namespace {
constexpr int kPollMs = 200;
const QColor kOutOfBand(237, 69, 68);
const QColor kInBand(34, 197, 94);
} // namespace

FocusSection::FocusSection(CamSettings *panel, CamSettingsForm *form)
    : QObject(panel)
    , m_panel(panel)
    , m_form(form)
{
    setObjectName(QStringLiteral("focusSection"));
    // Single shot, started again after each answer.
    m_stateTimer = new QTimer(this);
    m_stateTimer->setInterval(kPollMs);
    m_stateTimer->setSingleShot(true);
    connect(m_stateTimer, &QTimer::timeout, panel, &CamSettings::getCameraFocusState);
    m_distanceTimer = new QTimer(this);
    m_distanceTimer->setInterval(kPollMs);
    m_distanceTimer->setSingleShot(true);
    connect(m_distanceTimer, &QTimer::timeout, panel, &CamSettings::getCameraTofDistance);
}

void FocusSection::switchToManual()
{
    if (m_manualForced)
        return;
    m_manualForced = true;
    m_manualWasSelected = m_panel->focusManualButton()->isChecked();
    m_panel->focusManualButton()->setChecked(true);
}

void FocusSection::restoreMode()
{
    if (!m_manualForced)
        return;
    m_manualForced = false;
    if (!m_manualWasSelected) {
        // The main window asked for automatic focus itself: no echo back.
        m_restoring = true;
        m_panel->focusAutoButton()->setChecked(true);
        m_restoring = false;
    }
}

void FocusSection::triggerOnce()
{
    qInfo() << "onTriggerFocusOnceForFusion";
    Q_EMIT m_panel->setCameraFocusMode(FocusModeOnce, true);
    Q_EMIT m_panel->setCameraFocusOnce();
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
        auto *once = m_panel->focusOnceButton();
        {
            const QSignalBlocker block(once);
            once->setChecked(true);
        }
        m_panel->applyFocusModeToControls(FocusModeOnce);
        Q_EMIT m_panel->getCameraFocusValue();
    }
    if (m_statePolling)
        m_stateTimer->start();
    Q_EMIT m_panel->sendCameraFocusState(focusing);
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
    const QSharedPointer<BaseCamera> camera = m_panel->camera();
    if (!camera)
        return;
    const CameraInfo info = camera->getCameraInfo();
    const bool auxiliary = m_form->auxiliaryObjectiveLens_checkBox()->isChecked();
    const int low = auxiliary ? info.tofAuxiliaryLow : info.tofInFocusLow;
    const int high = auxiliary ? info.tofAuxiliaryHigh : info.tofInFocusHigh;
    m_form->tof_progressBar()->setValue(distance);
    m_panel->setQuickFocusBarColor(distance <= low || distance > high ? kOutOfBand : kInBand);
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
        m_panel->hideControls({"tof_lab", "tof_progressBar", "tofValue_lab", "auxiliaryObjectiveLens_checkBox"});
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
