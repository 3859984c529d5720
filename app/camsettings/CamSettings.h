// CamSettings: the device page of the main window (object name
// "devicePage_widget"), the camera search and per-camera control panel.
// This is the panel's interface the main window wires; the search, the
// opening of cameras and the control groups arrive with the panel itself.
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include <vector>

#include "calibration/CalibrateData.h"
#include "camera/CameraInfo.h"
#include "camera/CameraResolution.h"
#include "camera/CameraSearcher.h"
#include "camera/CameraTypes.h"
#include "foundation/ZoomState.h"
#include "shapes/DrawType.h"
#include "video/HistogramInfo.h"
#include "video/VideoFrame.h"

class CamSettings : public QWidget
{
    Q_OBJECT

public:
    explicit CamSettings(QWidget *parent = nullptr);

    // Hides and disables every camera-dependent control group.
    void hideCameraControls();
    // Starts searching for cameras; the main window calls it once both
    // camera libraries are up.
    void startCameraSearch();
    // Closes every opened camera with reason 4 (closed by the panel).
    void closeAllCameras();
    void refreshControlVisibility(const CameraInfo &info);
    void retranslateTexts();

    bool cameraControlsHidden() const { return m_controlsHidden; }
    bool cameraSearchStarted() const { return m_searchStarted; }

Q_SIGNALS:
    void openCam(CameraSearcher::SearchInfo info);
    void closeCam(QString uniqueName, CameraCloseReason reason);
    void signalCalibrateData(QString text, CalibrateData calibration);
    void signalVideoRotate(int angle);
    void setFFCStatus(bool enable);
    void pauseStatusChanged(bool paused);
    void exposureTimeChanged(double ms);
    void cursorModeChanged(bool visible, bool autoFocus);
    void signalZoomValueChange(int value, double magnification);
    void magnificationChanged(QString text);
    void sendCameraAllInfo(CameraInfo info);
    void clickAFBtn();
    void signalSetDrawMode(DrawType mode);
    void signalNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable, bool visible);
    void advWdigetUnlockStateChanged(bool isUnlock);
    void sendCameraFocusValue(int value);
    void setBlackBalanceRedValue(int value, int max);
    void setBlackBalanceGreenValue(int value, int max);
    void setBlackBalanceBlueValue(int value, int max);
    void setNegativeStatus(bool enable);
    void setFFCAverageFrame(VideoFrame frame);
    void setHistogramStatus(bool enable);
    void setHistogramBoundaries(std::vector<HistogramBoundaryInfo> boundaries, int max);
    void setDye(bool enable, int red, int green, int blue, int alpha);
    void previewResChanged(QString text);
    void setFocusRegionFollowCursorPos(bool enable);
    void getCameraAllInfo();

public Q_SLOTS:
    void onResolutionChange(CameraResolution resolution);
    void closeCameraForReason(QString uniqueName, CameraCloseReason reason);
    void onIncreaseOrDecreaseFoucs(bool increase);
    void onIncreaseOrDecreaseZoomRelative(ZoomState state);
    void onIncreaseOrDecreaseZoom(bool increase);
    void onTriggerFocusOnceForFusion();
    void onSetDye(bool enable, int red, int green, int blue, int alpha);
    void setManualFocusValue(int value);
    void selectFocusMode(int mode);
    void slotaddNosepieceCalibration(double length, int index);
    void openNosepieceSettings();
    void selectNosepieceSlot(int index);

private:
    bool m_controlsHidden = false;
    bool m_searchStarted = false;
};
