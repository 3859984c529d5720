// The V878 family's network cameras (first protocol generation):
// V878NetCamera and its children V448NetCamera and V442NetCamera. One
// "set_image" request carries the image values, focus mode and step and the
// one zoom value covering optical and digital zoom; the capture table comes
// from the camera's stream description.
#pragma once

#include "camera/NetCamera.h"
#include "camera/models/SeriesTables.h"

class V878NetCamera : public NetCamera
{
    Q_OBJECT

public:
    V878NetCamera();

    void initModelCapabilities() override;
    void getCameraVideoCapabilities() override;
    void getNetCameraInfo(CameraInfo &info) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetFocusAdd() override;
    void onSetFocusSub() override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;

protected:
    void applyModelData(const models::SeriesModel &model);
    void applyNetDefaults(const models::SeriesModel &model);

private:
    // The one image request with the stored values; a once-focus mode is
    // sent as manual at step 0 and stored as manual.
    void sendImage();
    void setImageWithFocus(int netMode, int step);
    // The record member of hue, saturation, contrast or sharpness, which
    // travel in the image request; null for another control.
    int *imageValue(CameraControl id);
};

class V448NetCamera : public V878NetCamera
{
    Q_OBJECT

public:
    V448NetCamera();
    void initModelCapabilities() override;
};

class V442NetCamera : public V878NetCamera
{
    Q_OBJECT

public:
    V442NetCamera();
    void initModelCapabilities() override;
    void initFpsLists() override;
    void getNetCameraInfo(CameraInfo &info) override;
};
