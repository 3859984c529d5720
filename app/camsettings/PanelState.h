// PanelState: what a section of the camera settings panel reads of the
// panel that owns it, as references to the panel's own members: the open
// camera (null when none), the panel's copy of its record, the preview size
// in force, and whether a mode change asks the camera for the values it
// affects (false while a record or scheme is applied). A section is the
// panel's child and works only while the panel does, so the references
// stay good for all its work.
#pragma once

#include <QSharedPointer>
#include <QVector>

#include <functional>

class BaseCamera;
struct CameraInfo;
struct CameraResolution;

struct PanelState
{
    const QSharedPointer<BaseCamera> &camera;
    CameraInfo &record;
    const CameraResolution &preview;
    const bool &sendValue;
    // Changes the camera object's own record on the camera's thread.
    std::function<void(const std::function<void(CameraInfo &)> &)> editCameraRecord;
};

// The panel-wide flags and the dye settings, which the panel owns and its
// sections read through PanelState.
struct PanelFlags
{
    // Whether a mode change asks the camera for the values it affects.
    bool sendValue = true;
    // A high-performance mode change is under way: a frame loss meanwhile
    // closes the camera for that reason.
    bool highPerformanceSwitching = false;
    // The camera controls are hidden (no camera); controls made later stay so.
    bool controlsHidden = false;
    bool streamControlsEnabled = true;
    // The dye tool's last settings (red, green, blue, maximum), the values
    // only once it sent them.
    bool dyeEnabled = false;
    QVector<int> dyeValues;
};
