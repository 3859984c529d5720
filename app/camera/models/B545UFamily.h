// The B545 USB family: B545UCamera and its children B548UCamera and
// B542UCamera, which differ only in data. Almost every feature of these
// cameras depends on the firmware version. B54xUCamera holds the metering
// region, scene and contrast-enhancement slots that the T545 USB models share.
#pragma once

#include "camera/UvcCamera.h"
#include "camera/models/SeriesTables.h"

class B54xUCamera : public UvcCamera
{
    Q_OBJECT

public:
    // The B545 USB exposure and white-balance rectangles.
    static void readMeteringRegions(CameraHandle *handle, CameraInfo &info);
    // The gamma mode and, in curve mode, its curve (the straight curve when
    // the camera gives fewer than two points).
    static void readGammaMode(CameraHandle *handle, CameraInfo &info);
    // The control readings every model of the family shares: exposure,
    // white balance, image values, flip, mirror and power-line frequency.
    void readCommonControls(CameraInfo &info) const;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetGammaBezierCurve(const QVector<QPointF> &points) override;
    void onGetGammaBezierCurve() override;

protected:
    // The rectangles travel with their switch from this family on.
    void writeRegion(RegionKind kind, const CameraControlRegion &region) override;
    bool readRegion(RegionKind kind, int &x, int &y, int &width, int &height) override;
    // Log text of the contrast-enhancement slot.
    virtual const char *contrastEnhancementLog() const { return "onSetContrastEnhancementValue"; }
};

class B545UCamera : public B54xUCamera
{
    Q_OBJECT

public:
    B545UCamera();

    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetFocusOnce() override;
    void onSetMotorCenter() override;
    void onSetFocusRegionV2(const CameraControlRegion &region) override;
    void onSetFocusRegionStatus(bool enable) override;
    void onSetFocusRegion(bool display, int mode, int x, int y) override;
    void onGetFocusRegion() override;
    void onGetFocusRegionV2() override;
    void onGetFocusState() override;

protected:
    // Constructor steps after the base: row, table, key (gates by the caller).
    void applyModelData(const models::SeriesModel &model);
    // The model's default stream, its picture size and white-balance defaults.
    void applyModelDefaults(const models::SeriesModel &model);

    // By firmware: the second protocol's commands, or the first one's cell
    // alone.
    void writeGridFocusRegion() override;
    void readGridFocusRegion(int &enable, int &mode, int &x, int &y) override;

private:
    void readFocus(CameraInfo &info);
};

class B548UCamera : public B545UCamera
{
    Q_OBJECT

public:
    B548UCamera();
    void initModelCapabilities() override;
};

class B542UCamera : public B545UCamera
{
    Q_OBJECT

public:
    B542UCamera();
    void initModelCapabilities() override;
};
