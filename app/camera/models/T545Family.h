// The first-generation network cameras of the T545 and T441 models:
// T545NetCamera, its child T542NetCamera, and T441NetCamera with its scene
// presets and its capture table kept to the model's own. Newer firmware of
// these models is driven by the second-generation classes of TNetFamily.
#pragma once

#include "camera/NetCamera.h"
#include "camera/models/SeriesTables.h"

class T545NetCamera : public NetCamera
{
    Q_OBJECT

public:
    T545NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
};

class T542NetCamera : public T545NetCamera
{
    Q_OBJECT

public:
    T542NetCamera();
    void initModelCapabilities() override;
};

class T441NetCamera : public NetCamera
{
    Q_OBJECT

public:
    T441NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
    void initNetCaptureCapabilities(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};
