// Which of the table's controls a camera offers, and within what bounds,
// read from its record: the record's ControlRange members and support
// flags stay the storage, this is the one question asked of them.
#pragma once

#include <map>

#include "camera/CameraInfo.h"
#include "camera/control/CameraControls.h"

struct ControlSupport
{
    bool supported = false;
    // Filled for the controls whose bounds are a ControlRange; the others
    // (modes, switches) carry the default-constructed range.
    bool hasRange = false;
    ControlRange range;
};

ControlSupport controlSupport(const CameraInfo &info, CameraControl id);
// Every supported control of the record, by id.
std::map<CameraControl, ControlSupport> supportedControls(const CameraInfo &info);

// A saturation value stored in the record: no saturation is the monochrome
// picture, and the last colour saturation is kept for switching back.
void recordSaturation(CameraInfo &info, int value);
