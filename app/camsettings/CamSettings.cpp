// The device page's interface towards the main window.
#include "camsettings/CamSettings.h"

CamSettings::CamSettings(QWidget *parent)
    : QWidget(parent)
{
}

void CamSettings::hideCameraControls() { m_controlsHidden = true; }

void CamSettings::startCameraSearch() { m_searchStarted = true; }

void CamSettings::closeAllCameras() {}

void CamSettings::refreshControlVisibility(const CameraInfo &) {}

void CamSettings::retranslateTexts() {}

void CamSettings::onResolutionChange(CameraResolution) {}

void CamSettings::closeCameraForReason(QString uniqueName, CameraCloseReason reason)
{
    Q_EMIT closeCam(uniqueName, reason);
}

void CamSettings::onIncreaseOrDecreaseFoucs(bool) {}
void CamSettings::onIncreaseOrDecreaseZoomRelative(ZoomState) {}
void CamSettings::onIncreaseOrDecreaseZoom(bool) {}
void CamSettings::onTriggerFocusOnceForFusion() {}
void CamSettings::onSetDye(bool, int, int, int, int) {}
void CamSettings::setManualFocusValue(int) {}
void CamSettings::selectFocusMode(int) {}
void CamSettings::slotaddNosepieceCalibration(double, int) {}
void CamSettings::openNosepieceSettings() {}
void CamSettings::selectNosepieceSlot(int) {}
