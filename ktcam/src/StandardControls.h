// The standard image controls of an open camera: focus, zoom, exposure,
// gain, gamma, colour and white balance. Most go through the camera's
// standard properties (values carried as signed 16-bit numbers); a few go
// through the extension unit. Each operation logs under its own name and
// returns 0 or KTCAM_FAILED.
#pragma once

#include "ControlDevice.h"

namespace kt {

class StandardControls
{
public:
    // A property set manually and read back as one value: the rows of
    // PropertyControls.h with plain exports.
    static int setValue(ControlDevice *d, Property p, int value);
    static int getValue(ControlDevice *d, Property p, int *value);
    static int getRange(ControlDevice *d, Property p, int *min, int *max, int *def, int *step);

    static int setFocusMode(ControlDevice *d, int mode);
    static int getFocusMode(ControlDevice *d, int *mode);
    static int increaseFocus(ControlDevice *d);
    static int decreaseFocus(ControlDevice *d);
    static int getFocusState(ControlDevice *d, int *state);
    static int getFocusRegionV1(ControlDevice *d, int *x, int *y);
    static int getFocusRegionRange(ControlDevice *d, int *xMin, int *yMin, int *xMax, int *yMax, int *xDef,
                                   int *yDef, int *xStep, int *yStep);
    static int getFocusRegionV2(ControlDevice *d, int *enable, int *mode, int *x, int *y);
    static int setFocusRegionV3(ControlDevice *d, int enable, int x, int y, int width, int height);
    static int getFocusRegionV3(ControlDevice *d, int *enable, int *x, int *y, int *width, int *height);
    static int getFocusSpeed(ControlDevice *d, int *speed);
    static int getFocusSpeedRange(ControlDevice *d, int *min, int *max, int *def, int *step);
    static int getAutoFocusRange(ControlDevice *d, int *min, int *max);

    static int getOpticalZoomRange(ControlDevice *d, int *min, int *max, int *def, int *step);
    static int getDigitalZoomRange(ControlDevice *d, int *min, int *max, int *def, int *step);
    static int setZoomRelative(ControlDevice *d, int direction, int digitalZoom, int speed);
    static int getZoomRelative(ControlDevice *d, char *direction, char *digitalZoom, char *speed);
    static int getZoomSpeed(ControlDevice *d, int *speed);

    static int setExposureMode(ControlDevice *d, int mode);
    static int getExposureMode(ControlDevice *d, int *mode);
    static int setExposureTime(ControlDevice *d, int value);
    static int getExposureTime(ControlDevice *d, int *value);
    static int getGainUnit(ControlDevice *d, int *unit);

    static int setWhiteBalanceMode(ControlDevice *d, int mode);
    static int getWhiteBalanceMode(ControlDevice *d, int *mode);
};

} // namespace kt
