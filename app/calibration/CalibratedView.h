// CalibratedView: what the unit conversion and the calibration dialogs need
// of the view the user works in: the width of its picture, the calibration
// it measures with and whether it shows live video. The tab view implements
// it; calibration code never includes the view.
#pragma once

#include "foundation/CalibrateData.h"

class CalibratedView
{
public:
    virtual ~CalibratedView() = default;

    virtual bool isVideoMode() const = 0;
    virtual int imageWidth() const = 0;
    virtual CalibrateData calibration() const = 0;
};
