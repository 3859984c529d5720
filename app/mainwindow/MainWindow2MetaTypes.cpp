// The record types that travel through queued connections between the
// camera, capture, work and GUI threads, registered once under the names
// their signals use ("&" twins for signatures that name references).
#include "mainwindow/MainWindow2.h"

#include "Smart/CCProcessInfo.h"
#include "Smart/CvMatMetaType.h"
#include "Smart/PicAnalyse.h"
#include "Smart/PictureStitch.h"
#include "Smart/automaticcounter/AutomaticCounter.h"
#include "camera/CameraMetaTypes.h"
#include "constants/MediaFormats.h"
#include "dialogs/UnsavedFilesDialog.h"
#include "foundation/SettingMetaTypes.h"
#include "scene/SceneMetaTypes.h"
#include "video/VideoMetaTypes.h"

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

    // The frame layer registers frames and histogram records when the library
    // loads ("VideoFrame" and its twin among them); every other subsystem
    // registers its own types through its function below, called where its
    // first type falls in the list.
    reg<std::vector<UnsavedFilesDialog::UnsavedFileInfo>>("std::vector<UnsavedFilesDialog::UnsavedFileInfo>");
    registerCameraMetaTypes();
    reg<MainWindow2::KeyFunction>("KeyFunction");
    reg<ImgFormat>("ImgFormat");
    reg<FileFormat>("FileFormat");
    registerVideoMetaTypes();
    registerSettingMetaTypes();
    reg<PictureStitch::Status>("PictureStitch::Status");
    reg<PicAnalyse::Status>("PicAnalyse::Status");
    reg<AutomaticCounter::Method>("AutomaticCounter::Method");
    reg<AutomaticCounter::CountMode>("AutomaticCounter::CountMode");
    reg<AutomaticCounter::FilterInfo>("AutomaticCounter::FilterInfo", true);
    reg<AutomaticCounter::ColorBlockingInfo>("AutomaticCounter::ColorBlockingInfo", true);
    reg<AutomaticCounter::ContourInfo>("AutomaticCounter::ContourInfo", true);
    reg<std::vector<AutomaticCounter::ContourInfo>>("std::vector<AutomaticCounter::ContourInfo>", true);
    reg<AutomaticCounter::CountBaseInfo>("AutomaticCounter::CountBaseInfo", true);
    reg<std::vector<AutomaticCounter::CountBaseInfo>>("std::vector<AutomaticCounter::CountBaseInfo>", true);
    reg<PictureStitch::StitchResult>("PictureStitch::StitchResult");
    reg<std::vector<float>>("std::vector<float>", true);
    registerSceneMetaTypes();
    reg<PicAnalyse::FusionResult>("PicAnalyse::FusionResult");
    reg<std::shared_ptr<CCProcessInfo>>("std::shared_ptr<CCProcessInfo>", true);
    reg<cv::Mat>("cv::Mat", true);
}
