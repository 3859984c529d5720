// CamSettings: the camera wiring. Every connection between the panel and
// the open camera object is made here and kept as a handle, so that it can
// be cut as a whole before another camera is wired and when the camera
// closes: no request reaches a camera that is no longer the current one and
// no late reply of such a camera reaches the panel.
#include "camsettings/CamSettings.h"

#include <QThread>
#include <QtDebug>

#include "calibration/TurntableProtocol.h"
#include "calibration/objectiveTurretSettingsDialog.h"
#include "camsettings/ControlBinder.h"
#include "camsettings/NosepieceSection.h"
#include "dialogs/ProduceTestDialog.h"

namespace {

// An answer of the camera delivered to the panel through the wiring's own
// receiver. A queued call posted before a disconnect would still be
// delivered (a camera on its own thread answers while it is being closed or
// switched from); deleting the receiver drops those calls with it.
template <typename... Args, typename Slot>
QMetaObject::Connection connectReply(BaseCamera *camera, void (BaseCamera::*signal)(Args...), QObject *receiver,
                                     CamSettings *panel, Slot slot)
{
    return QObject::connect(camera, signal, receiver, [panel, slot](Args... args) { (panel->*slot)(args...); });
}

} // namespace

void CamSettings::connectCameraSignals()
{
    if (!m_camera)
        return;
    BaseCamera *cam = m_camera.data();
    auto &c = m_cameraConnections;
    delete m_cameraReplies;
    m_cameraReplies = new QObject(this);
    const auto request = [&](auto signal, auto slot) { c << connect(this, signal, cam, slot); };
    const auto reply = [&](auto signal, auto slot) { c << connectReply(cam, signal, m_cameraReplies, this, slot); };

    // The plain image controls go through the binder, by control id; what
    // follows is the wiring of everything else.
    if (ControlBinder *binder = ControlBinder::of(this))
        binder->setCamera(cam, &c);

    // Requests.
    request(&CamSettings::setCameraFocusMode, &BaseCamera::onSetFocusMode);
    request(&CamSettings::setCameraFocusValue, &BaseCamera::onSetFocusValue);
    request(&CamSettings::setCameraFocusAdd, &BaseCamera::onSetFocusAdd);
    request(&CamSettings::setCameraFocusSub, &BaseCamera::onSetFocusSub);
    request(&CamSettings::setCameraFocusOnce, &BaseCamera::onSetFocusOnce);
    request(&CamSettings::setCameraMotorCenter, &BaseCamera::onSetMotorCenter);
    request(&CamSettings::setCameraFocusRegionStatus, &BaseCamera::onSetFocusRegionStatus);
    request(&CamSettings::setCameraFocusRegion, &BaseCamera::onSetFocusRegion);
    request(&CamSettings::setCameraFocusRegionV2, &BaseCamera::onSetFocusRegionV2);
    request(&CamSettings::resetCameraFocus, &BaseCamera::onResetFocus);
    request(&CamSettings::setCameraZoomValue, &BaseCamera::onSetZoomValue);
    request(&CamSettings::setCameraDZoomValue, &BaseCamera::onSetDZoomValue);
    request(&CamSettings::setCameraZoomRelativeValue, &BaseCamera::onSetZoomRelativeValue);
    request(&CamSettings::setCameraZoomSpeed, &BaseCamera::onSetZoomSpeed);
    request(&CamSettings::setCameraExpMode, &BaseCamera::onSetExpMode);
    request(&CamSettings::setCameraExpGainUnit, &BaseCamera::onSetExpGainUnit);
    request(&CamSettings::setCameraExpTime, &BaseCamera::onSetExpTime);
    request(&CamSettings::setCameraLongExpTime, &BaseCamera::onSetLongExpTime);
    request(&CamSettings::setCameraExpRegion, &BaseCamera::onSetExpRegion);
    request(&CamSettings::setCameraFlickStatus, &BaseCamera::onSetFilckStatus);
    request(&CamSettings::resetCameraExp, &BaseCamera::onResetExp);
    request(&CamSettings::setCameraIp, &BaseCamera::onSetIp);
    request(&CamSettings::upgradeCamera, &BaseCamera::onUpgrade);
    request(&CamSettings::saveCameraConfig, &BaseCamera::onSaveCameraConfig);
    request(&CamSettings::resetCamera, &BaseCamera::onReset);
    request(&CamSettings::resetCameraBasicSettings, &BaseCamera::onResetBasicSettings);
    request(&CamSettings::resetCameraAdvancedSettings, &BaseCamera::onResetAdvancedSettings);
    request(&CamSettings::setCameraWbMode, &BaseCamera::onSetWbMode);
    request(&CamSettings::setCameraWbRedValue, &BaseCamera::onSetWbRedValue);
    request(&CamSettings::setCameraWbGreenValue, &BaseCamera::onSetWbGreenValue);
    request(&CamSettings::setCameraWbBlueValue, &BaseCamera::onSetWbBlueValue);
    request(&CamSettings::setCameraWhiteBalanceOnce, &BaseCamera::onSetWhiteBalanceOnce);
    request(&CamSettings::setCameraWBRegion, &BaseCamera::onSetWBRegion);
    request(&CamSettings::resetCameraWB, &BaseCamera::onResetWB);
    request(&CamSettings::setCameraSaturationValue, &BaseCamera::onSetSaturationValue);
    request(&CamSettings::setCameraMonoChromeStatus, &BaseCamera::onSetMonoChromeStatus);
    request(&CamSettings::setCameraMirrorStatus, &BaseCamera::onSetMirrorStatus);
    request(&CamSettings::setCameraFlipStatus, &BaseCamera::onSetFlipStatus);
    request(&CamSettings::setCameraSceneMode, &BaseCamera::onSetSceneMode);
    request(&CamSettings::setNegativeStatus, &BaseCamera::onSetNegativeStatus);
    request(&CamSettings::resetCameraFunc, &BaseCamera::onResetFunc);
    request(&CamSettings::setCameraLed, &BaseCamera::onSetLed);
    request(&CamSettings::resetCameraLed, &BaseCamera::onResetLed);
    request(&CamSettings::setBlackBalanceRegion, &BaseCamera::onSetBlackBalanceRegion);
    request(&CamSettings::setBlackBalanceOnce, &BaseCamera::onSetBlackBalanceOnce);
    request(&CamSettings::setBlackBalanceRedValue, &BaseCamera::onSetBlackBalanceRedValue);
    request(&CamSettings::setBlackBalanceGreenValue, &BaseCamera::onSetBlackBalanceGreenValue);
    request(&CamSettings::setBlackBalanceBlueValue, &BaseCamera::onSetBlackBalanceBlueValue);
    request(&CamSettings::resetBlackBalance, &BaseCamera::onResetBlackBalance);
    request(&CamSettings::setCameraRoiRegion, &BaseCamera::onSetRoiRegion);
    request(&CamSettings::setGammaMode, &BaseCamera::onSetGammaMode);
    request(&CamSettings::setCameraGammaBezierCurve, &BaseCamera::onSetGammaBezierCurve);
    request(&CamSettings::signalVideoRotate, &BaseCamera::onSetVideoRotate);
    request(&CamSettings::setCameraHighPerformanceMode, &BaseCamera::onSetHighPerformanceMode);
    request(&CamSettings::setPictureResolution, &BaseCamera::onSetPictureResolution);
    request(&CamSettings::setCameraFocusSpeed, &BaseCamera::onSetFocusSpeed);
    // All four LED parts at once: the panel waits until the camera has them.
    // Waiting on a camera of the GUI thread, or on a thread that has stopped,
    // would never end, so the call is made directly or dropped then.
    c << connect(
        this, &CamSettings::setCameraAllLed, cam,
        [cam](int up, int left, int right, int down) {
            QThread *camThread = cam->thread();
            if (camThread == QThread::currentThread()) {
                cam->onSetAllLed(up, left, right, down);
            } else if (camThread && camThread->isRunning()) {
                QMetaObject::invokeMethod(
                    cam, [=] { cam->onSetAllLed(up, left, right, down); }, Qt::BlockingQueuedConnection);
            } else {
                qWarning() << "setCameraAllLed: the camera's thread is not running; the LED levels are not sent";
            }
        },
        Qt::DirectConnection);

    // Queries, the never-asked ones too: asking one still reads the camera.
    request(&CamSettings::getCameraFocusMode, &BaseCamera::onGetFocusMode);
    request(&CamSettings::getCameraFocusValue, &BaseCamera::onGetFocusValue);
    request(&CamSettings::getCameraFocusRegion, &BaseCamera::onGetFocusRegion);
    request(&CamSettings::getCameraFocusRegionV2, &BaseCamera::onGetFocusRegionV2);
    request(&CamSettings::getCameraFocusState, &BaseCamera::onGetFocusState);
    request(&CamSettings::getCameraFocusSpeed, &BaseCamera::onGetFocusSpeed);
    request(&CamSettings::getCameraTofDistance, &BaseCamera::onGetTofDistance);
    request(&CamSettings::getCameraZoomValue, &BaseCamera::onGetZoomValue);
    request(&CamSettings::getCameraDZoomValue, &BaseCamera::onGetDZoomValue);
    request(&CamSettings::getCameraZoomSpeed, &BaseCamera::onGetZoomSpeed);
    request(&CamSettings::getCameraExpMode, &BaseCamera::onGetExpMode);
    request(&CamSettings::getCameraExpCompValue, &BaseCamera::onGetExpCompValue);
    request(&CamSettings::getCameraExpGainValue, &BaseCamera::onGetExpGainValue);
    request(&CamSettings::getCameraExpGainUnit, &BaseCamera::onGetExpGainUnit);
    request(&CamSettings::getCameraExpTime, &BaseCamera::onGetExpTime);
    request(&CamSettings::getCameraLongExpTime, &BaseCamera::onGetLongExpTime);
    request(&CamSettings::getCameraExpRegion, &BaseCamera::onGetExpRegion);
    request(&CamSettings::getCameraFlickStatus, &BaseCamera::onGetFlickStatus);
    request(&CamSettings::getCameraWbMode, &BaseCamera::onGetWbMode);
    request(&CamSettings::getCameraWbRedValue, &BaseCamera::onGetWbRedValue);
    request(&CamSettings::getCameraWbGreenValue, &BaseCamera::onGetWbGreenValue);
    request(&CamSettings::getCameraWbBlueValue, &BaseCamera::onGetWbBlueValue);
    request(&CamSettings::getCameraWBTemperature, &BaseCamera::onGetWBTemperatureValue);
    request(&CamSettings::getCameraWBRegion, &BaseCamera::onGetWBRegion);
    request(&CamSettings::getCameraHueValue, &BaseCamera::onGetHueValue);
    request(&CamSettings::getCameraSaturationValue, &BaseCamera::onGetSaturationValue);
    request(&CamSettings::getCameraContrastValue, &BaseCamera::onGetContrastValue);
    request(&CamSettings::getCameraSharpnessValue, &BaseCamera::onGetSharpnessValue);
    request(&CamSettings::getCameraGammaValue, &BaseCamera::onGetGammaValue);
    request(&CamSettings::getCameraDRCValue, &BaseCamera::onGetDRCValue);
    request(&CamSettings::getCameraDefogStatus, &BaseCamera::onGetDefogStatus);
    request(&CamSettings::getCameraMonoChromeStatus, &BaseCamera::onGetMonoChromeStatus);
    request(&CamSettings::getCameraMirrorStatus, &BaseCamera::onGetMirrorStatus);
    request(&CamSettings::getCameraFlipStatus, &BaseCamera::onGetFlipStatus);
    request(&CamSettings::getCameraCACStatus, &BaseCamera::onGetCACStatus);
    request(&CamSettings::getCameraCACLevel, &BaseCamera::onGetCACLevel);
    request(&CamSettings::getCameraLDCIStatus, &BaseCamera::onGetLDCIStatus);
    request(&CamSettings::getSharpnessEnhancementStatus, &BaseCamera::onGetSharpnessEnhancementStatus);
    request(&CamSettings::getCameraContrastEnhancementValue, &BaseCamera::onGetContrastEnhancementValue);
    request(&CamSettings::getCameraHighPerformanceMode, &BaseCamera::onGetHighPerformanceMode);
    request(&CamSettings::getCameraSceneMode, &BaseCamera::onGetSceneMode);
    request(&CamSettings::getGammaMode, &BaseCamera::onGetGammaMode);
    request(&CamSettings::getCameraGammaBezierCurve, &BaseCamera::onGetGammaBezierCurve);
    request(&CamSettings::getCameraLedInfo, &BaseCamera::onGetLedInfo);
    request(&CamSettings::getCameraIpInfo, &BaseCamera::onGetIpInfo);
    request(&CamSettings::getCameraUpgradeStatus, &BaseCamera::onGetUpgradeStatus);
    request(&CamSettings::getCameraAllInfo, &BaseCamera::onGetAllInfo);

    // Flat field, histogram and dye.
    request(&CamSettings::setFFCStatus, &BaseCamera::onSetFFCStatus);
    request(&CamSettings::startFFCCapture, &BaseCamera::onSetFFCCaptureNum);
    request(&CamSettings::setFFCAverageFrame, &BaseCamera::onSetFFCAverageFrame);
    request(&CamSettings::setHistogramStatus, &BaseCamera::onSetHistogramStatus);
    request(&CamSettings::setHistogramBoundaries, &BaseCamera::onSetHistogramBoundaries);
    request(&CamSettings::setHistogramCalcBoundariesOnce, &BaseCamera::onCalcHistogramBoundariesOnce);
    request(&CamSettings::calcHistogramInfos, &BaseCamera::onCalcHistogramInfos);
    request(&CamSettings::setDye, &BaseCamera::onSetDye);

    // Replies.
    reply(&BaseCamera::sendFocusMode, &CamSettings::onRecvCameraFocusMode);
    reply(&BaseCamera::sendFocusValue, &CamSettings::onRecvCameraFocusValue);
    reply(&BaseCamera::sendFocusState, &CamSettings::onRecvCameraFocusState);
    reply(&BaseCamera::sendFocusSpeed, &CamSettings::onRecvCameraFocusSpeed);
    reply(&BaseCamera::sendFocusRegionStatus, &CamSettings::onRecvCameraFocusRegionStatus);
    reply(&BaseCamera::sendFocusRegion, &CamSettings::onRecvCameraFocusRegion);
    reply(&BaseCamera::sendFocusRegionV2, &CamSettings::onRecvCameraFocusRegionV2);
    reply(&BaseCamera::sendTofDistance, &CamSettings::onRecvCameraTofDistance);
    reply(&BaseCamera::sendZoomValue, &CamSettings::onRecvCameraZoomValue);
    reply(&BaseCamera::sendDZoomValue, &CamSettings::onRecvCameraDZoomValue);
    reply(&BaseCamera::sendZoomSpeed, &CamSettings::onRecvCameraZoomSpeed);
    reply(&BaseCamera::sendExpMode, &CamSettings::onRecvCameraExpMode);
    reply(&BaseCamera::sendExpGainUnit, &CamSettings::onRecvCameraExpGainUnit);
    reply(&BaseCamera::sendExpTime, &CamSettings::onRecvCameraExpTime);
    reply(&BaseCamera::sendLongExpTime, &CamSettings::onRecvCameraLongExpTime);
    reply(&BaseCamera::sendExpRegion, &CamSettings::onRecvCameraExpRegion);
    reply(&BaseCamera::sendFlickStatus, &CamSettings::onRecvCameraFlickStatus);
    reply(&BaseCamera::sendWbMode, &CamSettings::onRecvCameraWbMode);
    reply(&BaseCamera::sendWbRedValue, &CamSettings::onRecvCameraWbRedValue);
    reply(&BaseCamera::sendWbGreenValue, &CamSettings::onRecvCameraWbGreenValue);
    reply(&BaseCamera::sendWbBlueValue, &CamSettings::onRecvCameraWbBlueValue);
    reply(&BaseCamera::sendWBRegion, &CamSettings::onRecvCameraWBRegion);
    reply(&BaseCamera::sendBlackBalanceRegion, &CamSettings::onRecvBlackBalanceRegion);
    reply(&BaseCamera::sendBlackBalanceRedValue, &CamSettings::onRecvBlackBalanceRedValue);
    reply(&BaseCamera::sendBlackBalanceGreenValue, &CamSettings::onRecvBlackBalanceGreenValue);
    reply(&BaseCamera::sendBlackBalanceBlueValue, &CamSettings::onRecvBlackBalanceBlueValue);
    reply(&BaseCamera::sendSaturationValue, &CamSettings::onRecvCameraSaturationValue);
    reply(&BaseCamera::sendMonoChromeStatus, &CamSettings::onRecvCameraMonoChromeStatus);
    reply(&BaseCamera::sendMirrorStatus, &CamSettings::onRecvCameraMirrorStatus);
    reply(&BaseCamera::sendFlipStatus, &CamSettings::onRecvCameraFlipStatus);
    reply(&BaseCamera::sendHighPerformanceMode, &CamSettings::onRecvHighPerformanceMode);
    reply(&BaseCamera::sendSceneModeValue, &CamSettings::onRecvCameraSceneMode);
    reply(&BaseCamera::sendNegativeStatus, &CamSettings::onRecvNegativeStatus);
    reply(&BaseCamera::sendGammaMode, &CamSettings::onRecvCameraGammaMode);
    reply(&BaseCamera::sendGammaBezierCurve, &CamSettings::onRecvCameraGammaBezierCurve);
    reply(&BaseCamera::sendLedInfo, &CamSettings::onRecvCameraLedInfo);
    reply(&BaseCamera::sendFFCStatus, &CamSettings::onChangeFFCStatus);
    reply(&BaseCamera::sendFFCCurrentCaptureNum, &CamSettings::onRecvFFCCurrentCaptureNum);
    reply(&BaseCamera::sendFFCAverageFrame, &CamSettings::onRecvFFCAverageFrame);
    reply(&BaseCamera::sendHistogramStatus, &CamSettings::onRecvHistogramStatus);
    reply(&BaseCamera::sendHistogramBoundaries, &CamSettings::onRecvHistogramBoundaries);
    reply(&BaseCamera::sendHistogramInfos, &CamSettings::onRecvHistogramInfos);
    reply(&BaseCamera::sendRoiSettingResult, &CamSettings::onRecvRoiSettingResult);
    reply(&BaseCamera::previewReslutionChanged, &CamSettings::onRecvPreviewResChanged);
    reply(&BaseCamera::sendIpInfo, &CamSettings::onRecvCameraIpInfo);
    reply(&BaseCamera::sendUpgradeStatus, &CamSettings::onRecvCameraUpgradeStatus);
    reply(&BaseCamera::sendAllInfo, &CamSettings::onRecvCameraAllInfo);

    // The nosepiece and production-test dialogs, while a camera is open;
    // one built later in the session is connected then.
    if (m_nosepiece->dialogBuilt())
        m_nosepiece->connectDialog(c);
    if (m_produceTestDialog)
        connectProduceTestDialog(c);
}

void CamSettings::disconnectCameraConnections()
{
    for (const QMetaObject::Connection &connection : qAsConst(m_cameraConnections))
        disconnect(connection);
    m_cameraConnections.clear();
    delete m_cameraReplies;
    m_cameraReplies = nullptr;
    if (ControlBinder *binder = ControlBinder::of(this))
        binder->setCamera(nullptr, nullptr);
}
