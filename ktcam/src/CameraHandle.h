// The record behind the interface's opaque CameraHandle: the open camera's
// control device, its capture object once streaming, and the exposure cache
// that drives frame pacing of the paced models.
#pragma once

#include <cstdint>

#include "ktcam.h"

namespace kt {
class VideoCaptureDS;
class VideoRecorder;
class ControlDevice;
} // namespace kt

struct CameraHandle
{
    kt::VideoCaptureDS *capture;
    kt::VideoRecorder *recorder;
    kt::ControlDevice *control;
    int32_t exposureMode;
    float pacingFactor;
    int32_t exposureTime;
    int32_t exposureMin, exposureMax, exposureDefault, exposureStep;
    int32_t longExposureTime;
    int32_t longExposureMin, longExposureMax, longExposureDefault, longExposureStep;
};
