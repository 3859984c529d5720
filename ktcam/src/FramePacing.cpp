// Frame interval from the exposure cache.
#include "FramePacing.h"

#include "CameraHandle.h"
#include "ControlDevice.h"
#include "VideoCaptureDS.h"
#include "ktcam.h"

namespace kt {

bool FramePacing::isPacedModel(uint16_t pid)
{
    return (pid & 0xF000) == 0x1000 && pid != 0x1276;
}

// Manual exposure: a quarter of the exposure value in ms (plus the long
// exposure once the exposure is at its maximum), from 63 ms upwards.
int FramePacing::update(CameraHandle *h)
{
    if (!h || !h->capture || !h->control || !isPacedModel(h->control->pid()))
        return KTCAM_FAILED;
    int interval = 0;
    if (h->exposureMode != 1) {
        const int a = static_cast<int>(static_cast<float>(h->exposureTime) * h->pacingFactor);
        const float b = h->exposureTime == h->exposureMax
                            ? static_cast<float>(h->longExposureTime) * h->pacingFactor
                            : 0.0f;
        const int total = static_cast<int>(static_cast<float>(a) + b);
        interval = total >= 63 ? total : 0;
    }
    return h->capture->setExposureTime(interval);
}

} // namespace kt
