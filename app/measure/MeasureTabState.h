// MeasureTabState: the measurement state kept per tab (unit, calibration,
// scale-bar flags), handed between the tab's view and the measurement page.
#pragma once

#include <QString>

#include "foundation/CalibrateData.h"

struct MeasureTabState
{
    // Index in the unit box when the state was last read; -1 before.
    int unitIndex = -1;
    CalibrateData calibration;
    QString unitKey = QStringLiteral("mm");
    bool scaleShown = false;
    bool magnificationShown = false;
};
