// NosepieceInfo: the objective or zoom state of the current camera that the
// main window hands to the measurement page (and on to the scale-bar
// dialog), and the automatic calibration made from it while no stored
// calibration is selected.
#pragma once

#include <QList>

struct CalibrateData;

struct NosepieceInfo
{
    // One magnification per zoom or objective position; empty when the
    // camera has no such table.
    QList<qreal> magnifications;
    int currentIndex = 0;
    // Additional (digital zoom) magnification factor.
    qreal magnification = 0.0;
    // Width in pixels of the camera's current video resolution.
    int pixelValue = 0;

    void setCurrentIndex(int index) { currentIndex = index; }
    void setMagnification(qreal value) { magnification = value; }
    void setPixelValue(int value) { pixelValue = value; }
};

// Fills the automatic calibration's name, magnification, length, unit,
// pixel and real from the state; the other fields of the record stay.
void makeNosepieceCalibration(const NosepieceInfo &info, CalibrateData &record);
