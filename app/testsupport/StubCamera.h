// Test helper: a camera with every operation of the interface answered in
// the simplest way (streams open, reads give nothing); test cameras derive
// from it and override only what they script.
#pragma once

#include "camera/BaseCamera.h"

class StubCamera : public BaseCamera
{
public:
    explicit StubCamera(const CameraOpenParams &params = CameraOpenParams())
        : m_params(params)
    {
    }

    CameraOpenParams getOpenParams() override { return m_params; }
    void setOpenParams(const CameraOpenParams &params) override { m_params = params; }
    bool isSystemSupported() override { return true; }
    bool isUpgradeSupported() override { return false; }
    bool checkUpgradeFileName(const QString &) override { return false; }
    QString getDeviceAddress() override { return QStringLiteral("fake-cam-7"); }
    bool connectCamera(const CameraOpenParams &) override { return true; }
    bool disconnectCamera() override { return true; }
    bool openStream(const CameraOpenParams &, int &) override { return true; }
    bool closeStream() override { return true; }
    bool changeStream(const CameraOpenParams &, int &) override { return true; }
    VideoFrame readFrame() override { return VideoFrame(); }
    bool fillCameraInfo(CameraInfo &) override { return true; }
    void buildCaptureContext() override {}
    void initModelCapabilities() override {}
    void getCameraVideoCapabilities() override {}
    void takePhoto() override {}

private:
    CameraOpenParams m_params;
};
