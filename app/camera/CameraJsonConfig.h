// CameraJsonConfig: turns a camera's state record into the object kept for
// it in "CameraConfiguration.json" and back. The file itself belongs to the
// settings store; this class only builds and reads the camera's object,
// taking every section the file lacks from the model's default record.
#pragma once

#include <QJsonObject>
#include <QString>

#include "camera/CameraInfo.h"

class CameraJsonConfig
{
public:
    explicit CameraJsonConfig(const QString &name = QString());

    // The key of this camera's object in the file; set by the camera class.
    void setName(const QString &name);
    QString name() const { return m_name; }
    void setDefaultCameraInfo(const CameraInfo &info);

    // Fills info from the stored object; missing sections come from the
    // defaults. False only when the name is empty (info untouched).
    bool getCameraConfig(CameraInfo &info);
    // Stores the object built from info as this camera's whole object.
    void saveCameraConfig(const CameraInfo &info);

    // The settings object ("default" member) for info, and its reverse; the
    // file work stays in the two operations above.
    static QJsonObject toJson(const CameraInfo &info);
    void fromJson(const QJsonObject &settings, CameraInfo &info) const;

private:
    QString m_name;
    CameraInfo m_defaults;
};
