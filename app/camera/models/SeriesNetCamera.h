// SeriesNetCamera: what the second-generation network models of the T and V
// series share: their model data from SeriesTables and the slot bodies
// several of them use (CAC switch, DRC, contrast enhancement, CAC level and
// colour temperature, each sent with its whole group). A model overrides
// the slots it has and calls these bodies.
#pragma once

#include "camera/NewNetCamera.h"
#include "camera/models/SeriesTables.h"

class SeriesNetCamera : public NewNetCamera
{
    Q_OBJECT

protected:
    // Constructor steps: default row, capture table and model key.
    void applyModelData(const models::SeriesModel &model);
    // The defaults the T-series network models share, then the model's
    // stream, brightness and white-balance defaults.
    void applyTSeriesDefaults(const models::SeriesModel &model, int brightness);

    void setCacStatus(bool enable);
    void setDrc(int value);
    void setContrastEnhancement(int value);
    void setCacLevel(int level);
    void setWbTemperature(int value);
    void getWbTemperature();
};
