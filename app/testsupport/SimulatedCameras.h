// Test helper: the camera library's simulated USB cameras. A list of
// cameras (JSON, as the library reads it) is written to a file that the
// library is pointed at; the library reads it when its SDK starts.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include "camera/UvcCamera.h"
#include "ktcam.h"

// Writes json to path and declares it the simulated camera list; false when
// the file could not be written.
inline bool useSimulatedCameras(const QString &path, const QByteArray &json)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(json) < 0)
        return false;
    file.close();
    qputenv("KTCAM_SIMULATED_CAMERAS", path.toUtf8());
    return true;
}

// The device paths of the simulated cameras, by camera name; empty when the
// library cannot list them. The SDK must have started.
inline QMap<QString, QString> simulatedCameraPaths()
{
    QMap<QString, QString> paths;
    DeviceList list{};
    if (ktcam_enum_devices(&list) != KTCAM_OK)
        return paths;
    for (int i = 0; i < list.count; ++i)
        paths.insert(QString::fromUtf8(list.devices[i].name), QString::fromUtf8(list.devices[i].path));
    return paths;
}

// Declares a list of one simulated camera (MJPEG 640 x 480 at 30 fps),
// written into dir, starts the SDK and gives the camera's device path;
// empty when any step failed. The caller ends the SDK.
inline QString startSimulatedCamera(const QString &dir, const char *name, const char *pid, const char *port)
{
    const QByteArray json = QStringLiteral(R"({"cameras": [
      {"name": "%1", "vid": "3e51", "pid": "%2", "port": "%3", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})")
                                .arg(QLatin1String(name), QLatin1String(pid), QLatin1String(port))
                                .toUtf8();
    if (!useSimulatedCameras(QDir(dir).filePath(QStringLiteral("cameras.json")), json) || UvcCamera::initSdk() != 0)
        return QString();
    const QMap<QString, QString> paths = simulatedCameraPaths();
    return paths.size() == 1 ? paths.first() : QString();
}
