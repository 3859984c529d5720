// C674WNetCamera: a first-generation network camera that streams H.264 only,
// reads its image values through its own "image" command, has fixed control
// ranges, and reads and writes its wired and wireless settings together.
#pragma once

#include "camera/NetCamera.h"

class C674WNetCamera : public NetCamera
{
    Q_OBJECT

public:
    C674WNetCamera();

    void buildCaptureContext() override;
    // Every stored set of parameters names H.264, also the stream opening's.
    void setOpenParams(const CameraOpenParams &params) override;
    void initFpsLists() override;
    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
    void getRoiMode(CameraInfo &info) override;
    int getExpCompValue() override;
    Json getImageJson() override;

public slots:
    void onSetIp(const IpInfo &info) override;
    void onGetIpInfo() override;
};
