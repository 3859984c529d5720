// Reads of one USB control value that the USB model classes share.
#pragma once

#include "camera/ControlRange.h"
#include "ktcam.h"

namespace models {

using UsbGetter = int (*)(CameraHandle *, int *);

// A control read: its supported flag from the call, its value only when
// the call succeeded (a failed read keeps the previous value).
inline bool readRange(CameraHandle *handle, UsbGetter getter, ControlRange &range)
{
    int value = 0;
    range.supported = getter(handle, &value) == KTCAM_OK;
    if (range.supported)
        range.value = value;
    return range.supported;
}

// A switch read as on only when the camera says exactly 1; kept when the
// read fails. True when it succeeded.
inline bool readOnSwitch(CameraHandle *handle, UsbGetter getter, bool &on)
{
    int value = 0;
    const bool ok = getter(handle, &value) == KTCAM_OK;
    if (ok)
        on = value == 1;
    return ok;
}

} // namespace models
