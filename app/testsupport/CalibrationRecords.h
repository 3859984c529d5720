// Calibration records of the tests: a length in millimetres over a number
// of pixels, at 10X. Shared by the scene, measurement-page, view and
// main-window tests.
#pragma once

#include "foundation/CalibrateData.h"

inline CalibrateData millimetreCalibration(const QString &name, double lengthMm, double pixels)
{
    CalibrateData d;
    d.name = name;
    d.magnification = QStringLiteral("10X");
    d.length = lengthMm;
    d.unit = QStringLiteral("mm");
    d.pixel = pixels;
    d.real = lengthMm * 1000.0 / pixels; // micrometres per pixel
    return d;
}
