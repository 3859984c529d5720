// The record types that travel through queued connections between the
// camera, capture, work and GUI threads, registered once under the names
// their signals use ("&" twins for signatures that name references).
#include "mainwindow/MainWindow2.h"

#include "Smart/CCProcessInfo.h"
#include "Smart/CvMatMetaType.h"
#include "Smart/PicAnalyse.h"
#include "Smart/PictureStitch.h"
#include "Smart/automaticcounter/AutomaticCounter.h"
#include "camera/CameraControlRegion.h"
#include "camera/CameraSearcher.h"
#include "camera/IpInfo.h"
#include "camera/LedInfo.h"
#include "dialogs/UnsavedFilesDialog.h"
#include "foundation/BaseProperty.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingGroups.h"
#include "scene/EdgeDetectInfo.h"
#include "frame/HistogramInfo.h"
#include "video/VideoAntiAliasingMode.h"
#include "frame/VideoFrame.h"

#include <QMutex>
#include <QPointF>
#include <QVector>

#include <memory>
#include <vector>

namespace {
// Registers T under name and, when twin is set, under name + "&".
template <typename T>
void reg(const char *name, bool twin = false)
{
    qRegisterMetaType<T>(name);
    if (twin)
        qRegisterMetaType<T>((QByteArray(name) + '&').constData());
}
} // namespace

void MainWindow2::registerMetaTypes()
{
    static QBasicMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    done = true;

    reg<VideoFrame>("VideoFrame", true);
    reg<std::vector<UnsavedFilesDialog::UnsavedFileInfo>>("std::vector<UnsavedFilesDialog::UnsavedFileInfo>");
    reg<FocusMode>("FocusMode");
    reg<ExposureMode>("ExposureMode");
    reg<WbMode>("WbMode");
    reg<ExposureGainUnit>("ExposureGainUnit");
    reg<IpInfo>("IpInfo", true);
    reg<CameraCloseReason>("CameraCloseReason");
    reg<DisplayMode>("DisplayMode");
    reg<CameraType>("CameraType");
    reg<CameraControlRegion>("CameraControlRegion", true);
    reg<QMap<QString, CameraSearcher::SearchInfo>>("QMap<QString, CameraSearcher::SearchInfo>", true);
    reg<CameraSearcher::SearchInfo>("CameraSearcher::SearchInfo", true);
    reg<RenderTextInfo>("RenderTextInfo", true);
    reg<ShortcutProperty>("ShortcutProperty");
    reg<LedInfo>("LedInfo", true);
    reg<PictureStitch::Status>("PictureStitch::Status");
    reg<PicAnalyse::Status>("PicAnalyse::Status");
    reg<CameraInfo>("CameraInfo", true);
    reg<AutomaticCounter::Method>("AutomaticCounter::Method");
    reg<AutomaticCounter::CountMode>("AutomaticCounter::CountMode");
    reg<AutomaticCounter::FilterInfo>("AutomaticCounter::FilterInfo", true);
    reg<HistogramBoundaryInfo>("HistogramBoundaryInfo", true);
    reg<std::vector<HistogramBoundaryInfo>>("std::vector<HistogramBoundaryInfo>", true);
    reg<AutomaticCounter::ColorBlockingInfo>("AutomaticCounter::ColorBlockingInfo", true);
    reg<HistogramChannelInfo>("HistogramChannelInfo", true);
    reg<std::vector<HistogramChannelInfo>>("std::vector<HistogramChannelInfo>", true);
    reg<AutomaticCounter::ContourInfo>("AutomaticCounter::ContourInfo", true);
    reg<std::vector<AutomaticCounter::ContourInfo>>("std::vector<AutomaticCounter::ContourInfo>", true);
    reg<AutomaticCounter::CountBaseInfo>("AutomaticCounter::CountBaseInfo", true);
    reg<std::vector<AutomaticCounter::CountBaseInfo>>("std::vector<AutomaticCounter::CountBaseInfo>", true);
    reg<PictureStitch::StitchResult>("PictureStitch::StitchResult");
    reg<std::vector<float>>("std::vector<float>", true);
    reg<EdgeDetectInfo>("EdgeDetectInfo", true);
    reg<EdgeDetectMode>("EdgeDetectMode");
    reg<UpgradeStatus>("UpgradeStatus");
    reg<HistogramChannel>("HistogramChannel");
    reg<HistogramDisplayMode>("HistogramDisplayMode");
    reg<CameraResolution>("CameraResolution", true);
    reg<GammaMode>("GammaMode");
    reg<QVector<QPointF>>("QVector<QPointF>");
    reg<PicAnalyse::FusionResult>("PicAnalyse::FusionResult");
    reg<VideoAntiAliasingMode>("VideoAntiAliasingMode");
    reg<BaseProperty>("BaseProperty");
    reg<DrawProperty>("DrawProperty");
    reg<CameraProperty>("CameraProperty");
    reg<CalibrateProperty>("CalibrateProperty");
    reg<SnapProperty>("SnapProperty");
    reg<BurstModeProperty>("BurstModeProperty");
    reg<RecordProperty>("RecordProperty");
    reg<KeyBindProperty>("KeyBindProperty");
    reg<WatermarkProperty>("WatermarkProperty");
    reg<ImageProcessProperty>("ImageProcessProperty");
    reg<DisplayOptionProperty>("DisplayOptionProperty");
    reg<ControlInterfaceStateProperty>("ControlInterfaceStateProperty");
    reg<EdgeDetectProperty>("EdgeDetectProperty");
    reg<FFCProperty>("FFCProperty");
    reg<UserInfoProperty>("UserInfoProperty");
    reg<NosepieceProperty>("NosepieceProperty");
    reg<ScanRegionProperty>("ScanRegionProperty");
    reg<std::shared_ptr<CCProcessInfo>>("std::shared_ptr<CCProcessInfo>", true);
    reg<cv::Mat>("cv::Mat", true);
}
