// The first-generation network cameras of the B545 family: B545NetCamera
// and its children B548NetCamera and B542NetCamera. Focus mode and
// position travel inside the image command, and positions on the wire are
// 25 below the ones the program shows; the camera state keeps the shown
// position, the unit of the camera table and the panel.
#pragma once

#include "camera/NetCamera.h"
#include "camera/models/SeriesTables.h"

class B545NetCamera : public NetCamera
{
    Q_OBJECT

public:
    B545NetCamera();

    void initModelCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

    // Shown focus positions are this much above the camera's own.
    static constexpr int kFocusOffset = 25;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetMotorCenter() override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onGetFocusRegion() override;
    void onGetFocusRegionStatus() override;

protected:
    void applyModelData(const models::SeriesModel &model);
    void applyModelDefaults(const models::SeriesModel &model);

private:
    // The image command with the camera's current image values and the
    // protocol focus mode and position given.
    bool sendFocus(int netMode, int netPosition);
};

class B548NetCamera : public B545NetCamera
{
    Q_OBJECT

public:
    B548NetCamera();
    void initModelCapabilities() override;
};

class B542NetCamera : public B545NetCamera
{
    Q_OBJECT

public:
    B542NetCamera();
    void initModelCapabilities() override;
};
