// Qe971NetCamera: the Qe971 network camera, first protocol generation. It
// has no focus drive and no gamma control but DRC, contrast enhancement and
// a CAC level, and numbers its scene modes its own way in "img_mode".
#pragma once

#include "camera/NetCamera.h"

class Qe971NetCamera : public NetCamera
{
    Q_OBJECT

public:
    Qe971NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;
    // The program's scene mode: the camera's 2 and 3 as they are, any other
    // value (0 included) the previous default, 4.
    int getSceneMode() override;
    bool setImgMode(int mode) override;

    // The camera's "mode" for a program scene mode, and back.
    static int toCameraSceneMode(int mode);
    static int fromCameraSceneMode(int mode);

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};
