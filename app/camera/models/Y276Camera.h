// Y276Camera: a Y471 camera with fewer image functions, a USB device name
// that can be written, and firmware upgrade through the camera's extension
// unit from ".img" files.
#pragma once

#include "camera/models/Y471Family.h"

class Y276Camera : public Y471Camera
{
    Q_OBJECT

public:
    Y276Camera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    bool checkUpgradeFileName(const QString &fileName) override;

public slots:
    void onUpgrade(const QString &filePath) override;
    void onSetDeviceName(const QString &name) override;
};
