// Raw access to a camera's vendor extension unit, one selector at a time:
// read bytes, write bytes, read the selector's range and default. Everything
// typed is built on these three (XuProtocol and the control families).
#pragma once

#include <cstdint>

#include "DeviceControls.h"

namespace kt {

class ExtensionUnit
{
public:
    // controls must outlive this object.
    explicit ExtensionUnit(DeviceControls *controls);

    // 0 on success, KTCAM_FAILED otherwise; each logs its outcome.
    int get(int selector, void *data, int length);
    int set(int selector, const void *data, int length);
    // Outputs in the order minimum, maximum, step, default; a value the
    // device did not give leaves its output as it was.
    int getRange(int selector, int *min, int *max, int *step, int *def);

private:
    DeviceControls *m_controls;
};

} // namespace kt
