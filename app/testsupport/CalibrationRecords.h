// Calibration records of the tests: a length in millimetres over a number
// of pixels, at 10X, and a nosepiece objective's record. Shared by the
// scene, measurement-page, view, main-window and panel tests.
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

// The record of the objective in a nosepiece slot (0 based, named as the
// nosepiece dialog names it), 1 mm over 100 pixels, with the focus position
// af at calibration and its offset delta from the reference objective.
inline CalibrateData objectiveCalibration(int slot, const QString &magnification, int af, int delta)
{
    CalibrateData c;
    c.name = QStringLiteral("%1th Slot").arg(slot + 1);
    c.magnification = magnification;
    c.length = 1;
    c.unit = QStringLiteral("mm");
    c.pixel = 100;
    c.real = 10;
    c.nosepieceSlot = slot;
    c.af = af;
    c.delta = delta;
    c.isNosepiece = true;
    return c;
}
