// Y276Camera: model data, reduced features, device name and the
// extension-unit firmware upgrade.
#include "camera/models/Y276Camera.h"

#include "camera/models/ModelClasses.h"

#include <QDebug>

using namespace models;

namespace {

// Firmware files by product id: the model name a file must carry.
struct FirmwareName
{
    int productId;
    const char *modelName;
};
constexpr FirmwareName kFirmwareNames[] = {{0x1276, "y276"}};

} // namespace

Y276Camera::Y276Camera()
{
    APPLY_MODEL_GATES(Y276Camera);
    applyModelData(kY276);
    Y276Camera::initModelCapabilities();
}

bool Y276Camera::fillCameraInfo(CameraInfo &info)
{
    Y471Camera::fillCameraInfo(info);
    finishFill(info);
    // No gain unit nor long exposure; one rate per record: the camera never
    // offers a frame-rate choice.
    APPLY_MODEL_FLAGS(info, Y276Camera, Fill);
    return true;
}

void Y276Camera::initModelCapabilities()
{
    Y471Camera::initModelCapabilities();
    applyModelDefaults(kY276);
}

bool Y276Camera::checkUpgradeFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".img"), Qt::CaseInsensitive) ||
        !fileName.contains(QLatin1String("update"), Qt::CaseInsensitive)) {
        qDebug() << "Invalid upgrade file name!";
        return false;
    }
    const int pid = getCameraInfo().pid;
    const FirmwareName *row = nullptr;
    for (const FirmwareName &name : kFirmwareNames)
        if (name.productId == pid)
            row = &name;
    if (!row) {
        qDebug() << "Current camera is not support upgrade!";
        return false;
    }
    if (!fileName.contains(QLatin1String(row->modelName), Qt::CaseInsensitive)) {
        qDebug() << "The upgrade file is not for current camera!";
        return false;
    }
    return true;
}

void Y276Camera::onSetDeviceName(const QString &name)
{
    if (!m_handle || name.isEmpty())
        return;
    qDebug().noquote() << "onSetDeviceName:" << name;
    const QByteArray bytes = name.toLocal8Bit();
    ktcam_set_device_name(m_handle, bytes.constData());
}

void Y276Camera::onUpgrade(const QString &filePath)
{
    if (!m_handle || filePath.isEmpty())
        return;
    // Frames come from the last picture while the camera is busy.
    m_isUpgrading.store(true);
    // The capture context goes to the camera once more before the upgrade.
    ktcam_set_capture_context(m_handle, &m_captureContext);
    const QByteArray path = filePath.toLocal8Bit();
    // A progress of 100 is the camera's progress byte, not its verdict (it
    // may still report a checksum error): success is the library's return
    // after the camera's final state without a failure report.
    struct Run
    {
        Y276Camera *camera;
        bool failed;
    } run{this, false};
    const auto progress = [](int value, void *user) {
        auto *r = static_cast<Run *>(user);
        r->failed = r->failed || value < 0;
        emit r->camera->sendUpgradeStatus(value < 0 ? UpgradeFailed : UpgradeInProgress, value);
    };
    if (ktcam_upgrade(m_handle, path.constData(), progress, &run) != KTCAM_OK)
        emit sendUpgradeStatus(UpgradeFailed, -1);
    else if (!run.failed)
        emit sendUpgradeStatus(UpgradeFinished, 100);
    m_isUpgrading.store(false);
}

#include "moc_Y276Camera.cpp"
