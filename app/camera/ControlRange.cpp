// Mapping of a control onto the fixed scale some models display.
#include "camera/ControlRange.h"

#include <cmath>

void ControlRange::mapToUiScale(int scaleMax)
{
    uiMapped = true;
    uiMin = 0;
    uiMax = scaleMax;
    if (max == 0)
        return; // nothing to scale by
    const float ratio = static_cast<float>(scaleMax) / static_cast<float>(max);
    uiValue = static_cast<int>(std::lround(static_cast<float>(value) * ratio));
    uiStep = static_cast<int>(std::lround(static_cast<float>(step) * ratio));
    uiDefault = static_cast<int>(std::lround(static_cast<float>(defaultValue) * ratio));
}
