// Test helper: a camera record offering every section of the panel that
// folds, for the tests of the panel's folding and its sections.
#pragma once

#include "camera/CameraInfo.h"

inline CameraInfo recordWithSections()
{
    CameraInfo info;
    info.focus.value.supported = true;
    info.exposure.supported = true;
    info.whiteBalance.supported = true;
    info.blackBalance.supported = true;
    info.zoom.supported = true;
    info.rotateSupported = true;
    info.led.supported = true;
    info.ffcSupported = true;
    info.histogramSupported = true;
    info.nosepieceSupported = true;
    info.gamma.supported = true;
    info.gammaModeSupported = true;
    info.hue.supported = true;
    return info;
}
