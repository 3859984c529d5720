// SeriesNetCamera: what the second-generation network models of the T and V
// series share: their model data from SeriesTables and the slot bodies
// several of them use (colour temperature; the CAC switch, DRC, contrast
// enhancement and CAC level are NewNetCamera's). A model overrides the slots
// it has and calls these bodies.
#pragma once

#include "camera/NewNetCamera.h"
#include "camera/models/SeriesTables.h"
#include "camera/models/SharedControlRows.h"

class SeriesNetCamera : public NewNetCamera
{
    Q_OBJECT

protected:
    // Constructor steps: default row, capture table and model key.
    void applyModelData(const models::SeriesModel &model);
    // The model's stream and the class's control record with the model's
    // white-balance gains.
    void applyTSeriesDefaults(const models::SeriesModel &model);
    // The first steps of a T-series model's information: the image (and,
    // withMotor, the motor) abilities, the image values, switches, exposure
    // and white balance, and what every T-series model offers.
    void readTSeriesInfo(CameraInfo &info, bool withMotor);

    void setWbTemperature(int value);
    void getWbTemperature();
    // These and the generation's shared image bodies as rows, for the models
    // that send these ids this way.
    static const models::SharedSetter<SeriesNetCamera> kSetCac, kSetDrc, kSetContrastEnhancement, kSetCacLevel,
        kSetWbTemperature;
};
