// The one place that registers the camera records with Qt's meta-type system.
// Frames and histogram records are the frame layer's, registered when the
// library loads.
#include "camera/CameraMetaTypes.h"

#include "camera/CameraInfo.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraSearcher.h"
#include "camera/IpInfo.h"
#include "camera/control/CameraControls.h"

#include <QMutex>

void registerCameraMetaTypes()
{
    static QBasicMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    done = true;

    qRegisterMetaType<CameraInfo>("CameraInfo");
    qRegisterMetaType<CameraInfo>("CameraInfo&");
    qRegisterMetaType<CameraResolution>("CameraResolution");
    qRegisterMetaType<CameraResolution>("CameraResolution&");
    qRegisterMetaType<CameraControlRegion>("CameraControlRegion");
    qRegisterMetaType<CameraControlRegion>("CameraControlRegion&");
    qRegisterMetaType<IpInfo>("IpInfo");
    qRegisterMetaType<IpInfo>("IpInfo&");
    qRegisterMetaType<LedInfo>("LedInfo");
    qRegisterMetaType<LedInfo>("LedInfo&");
    qRegisterMetaType<FocusMode>("FocusMode");
    qRegisterMetaType<ExposureMode>("ExposureMode");
    qRegisterMetaType<WbMode>("WbMode");
    qRegisterMetaType<ExposureGainUnit>("ExposureGainUnit");
    qRegisterMetaType<GammaMode>("GammaMode");
    qRegisterMetaType<DisplayMode>("DisplayMode");
    qRegisterMetaType<CameraControl>("CameraControl");
    qRegisterMetaType<UpgradeStatus>("UpgradeStatus");
    qRegisterMetaType<CameraType>("CameraType");
    qRegisterMetaType<CameraCloseReason>("CameraCloseReason");
    qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>");
    qRegisterMetaType<CameraOpenParams>("CameraOpenParams");
    qRegisterMetaType<CameraSearcher::SearchInfo>("CameraSearcher::SearchInfo");
    qRegisterMetaType<CameraSearcher::SearchInfo>("CameraSearcher::SearchInfo&");
    qRegisterMetaType<QMap<QString, CameraSearcher::SearchInfo>>("QMap<QString, CameraSearcher::SearchInfo>");
    qRegisterMetaType<QMap<QString, CameraSearcher::SearchInfo>>("QMap<QString, CameraSearcher::SearchInfo>&");
}
