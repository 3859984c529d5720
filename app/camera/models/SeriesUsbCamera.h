// SeriesUsbCamera: what the USB models of the T, C and V series share: their
// model data from SeriesTables, the suffix and version text, the device's
// capture table taken over as it is, and the slot bodies several of them
// use (scene, DRC, CAC level, CAC switch, contrast enhancement, colour
// temperature). A model overrides the slots it has and calls these bodies.
#pragma once

#include "camera/UvcCamera.h"
#include "camera/models/SeriesTables.h"
#include "camera/models/SharedControlRows.h"

class SeriesUsbCamera : public UvcCamera
{
    Q_OBJECT

public:
protected:
    // Constructor steps: default row, capture table and model key.
    void applyModelData(const models::SeriesModel &model);
    // The default stream of the model and its picture size.
    void applyDefaultStream(const models::SeriesModel &model);
    // Reads the suffix (from the suffix gate on) and builds the version
    // text; logs logText with the suffix when it is given.
    void readVersionText(CameraInfo &info, const char *logText, bool withSuffix = true);
    // The device's capture table: MJPEG and NV12 entries with their rates
    // sorted, the highest current; other formats and entries without a rate
    // are left out.
    void takeDeviceCapabilities();

    // Shared slot bodies.
    void getCacLevel();
    void setCacLevel(int level);
    void getDrc();
    void setDrc(int value);
    void getScene();
    void setScene(DisplayMode mode, bool sendValue);
    void getCacStatus();
    void setCacStatus(bool enable);
    void getContrastEnhancement();
    void setContrastEnhancement(int value);
    void getWbTemperature();
    void setWbTemperature(int value);
    // The same bodies as rows, for the models that send these ids this way.
    static const models::SharedSetter<SeriesUsbCamera> kSetCacLevel, kSetDrc, kSetScene, kSetCac,
        kSetContrastEnhancement, kSetWbTemperature;
    static const models::SharedGetter<SeriesUsbCamera> kGetCacLevel, kGetDrc, kGetScene, kGetCac,
        kGetContrastEnhancement, kGetWbTemperature;

    // The V series' defog, focus-step and curve bodies; each needs an open
    // camera. The zoom bodies are UvcCamera's (the E5xx share them).
    void setDefog(bool enable);
    void getDefog();
    void stepFocus(bool nearer);
    void setFocusSpeed(int speed);
    void getFocusSpeed();
    // A new rectangle focus region, sent once per 300 ms with the newest.
    void setFocusRegionRect(const CameraControlRegion &region);
    void getTofDistance();
    void calibrateCurve();
    void validateCurve();
    // The zoom, defog and focus-speed bodies as rows, for the V series.
    static const models::SharedSetter<SeriesUsbCamera> kSetZoom, kSetDigitalZoom, kSetDefog, kSetFocusSpeed;
    static const models::SharedGetter<SeriesUsbCamera> kGetZoom, kGetDigitalZoom, kGetDefog, kGetFocusSpeed;
};

// Equal in every flag, the rectangle and the colour.
bool sameRegion(const CameraControlRegion &a, const CameraControlRegion &b);

// The reports after a scene change: every value the scene sets, at its
// default, so the panel follows the camera.
void announceSceneDefaults(BaseCamera &camera, const CameraInfo &info);
