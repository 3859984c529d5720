// MeasureTabState: the measurement state of one tab as the measurement page
// keeps it between tab switches: unit, calibration and the scale bar's show
// flags.
#pragma once

#include <QString>

#include "calibration/CalibrateData.h"

struct MeasureTabState
{
    int unitIndex = -1;
    CalibrateData calibration;
    QString unitText = QStringLiteral("mm");
    bool scaleShown = false;
    bool magnificationShown = false;
};
