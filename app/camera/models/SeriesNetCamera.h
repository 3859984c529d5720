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
    // The defaults the T-series network models share, then the model's
    // stream, brightness and white-balance defaults.
    void applyTSeriesDefaults(const models::SeriesModel &model, int brightness);

    void setWbTemperature(int value);
    void getWbTemperature();
    // These and the generation's shared image bodies as rows, for the models
    // that send these ids this way.
    static const models::SharedSetter<SeriesNetCamera> kSetCac, kSetDrc, kSetContrastEnhancement, kSetCacLevel,
        kSetWbTemperature;
};
