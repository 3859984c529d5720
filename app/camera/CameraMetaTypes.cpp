// The one place that registers the camera records with Qt's meta-type system.
#include "camera/CameraMetaTypes.h"

#include "camera/CameraInfo.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraSearcher.h"
#include "camera/IpInfo.h"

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
    qRegisterMetaType<UpgradeStatus>("UpgradeStatus");
    qRegisterMetaType<CameraType>("CameraType");
    qRegisterMetaType<CameraCloseReason>("CameraCloseReason");
    qRegisterMetaType<HistogramChannel>("HistogramChannel");
    qRegisterMetaType<HistogramDisplayMode>("HistogramDisplayMode");
    qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>");
    qRegisterMetaType<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>");
    qRegisterMetaType<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>&");
    qRegisterMetaType<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>");
    qRegisterMetaType<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>&");
    qRegisterMetaType<VideoFrame>("VideoFrame");
    qRegisterMetaType<CameraOpenParams>("CameraOpenParams");
    qRegisterMetaType<CameraSearcher::SearchInfo>("CameraSearcher::SearchInfo");
    qRegisterMetaType<QMap<QString, CameraSearcher::SearchInfo>>("QMap<QString, CameraSearcher::SearchInfo>");
}
