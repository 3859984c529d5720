// The Y571 family (Y571 and its children Y572, Y579, Y576) and the Y279
// family (Y279 and Y271): Y471 cameras that open on every system, have a
// high-performance mode and their own scene-2 defaults. The Y571 family also
// holds back the region write that follows a flip or mirror change, since
// the picture's coordinates change with it.
#pragma once

#include "camera/models/Y471Family.h"

class Y571Camera : public Y471Camera
{
    Q_OBJECT

public:
    Y571Camera();

    bool isSystemSupported() override;
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
    void onSetExpRegion(bool enable, bool display, int x, int y, int width, int height) override;
    void onSetWBRegion(bool enable, bool display, int x, int y, int width, int height) override;

protected:
    void writeRegion(RegionKind kind, const CameraControlRegion &region) override;

private:
    void armRegionSkip();
    // A skip armed longer ago than one region period has no write to skip.
    void dropStaleSkip(bool &skip);
    qint64 now() const;

    bool m_skipExpRegionWrite = false;
    bool m_skipWbRegionWrite = false;
    qint64 m_skipArmedAt = 0;
};

class Y572Camera : public Y571Camera
{
    Q_OBJECT

public:
    Y572Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class Y579Camera : public Y571Camera
{
    Q_OBJECT

public:
    Y579Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class Y576Camera : public Y571Camera
{
    Q_OBJECT

public:
    Y576Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
};

class Y279Camera : public Y471Camera
{
    Q_OBJECT

public:
    Y279Camera();

    bool isSystemSupported() override;
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void queryControl(CameraControl id) override;
};

class Y271Camera : public Y279Camera
{
    Q_OBJECT

public:
    Y271Camera();
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;
    void applySceneMode(CameraInfo &info, DisplayMode mode) override;
};
