// The model data of the Y camera families (Y471 and its children, Y571,
// Y279, Y276, H572): one record per model, kept as rows of
// ModelTables.def.
#pragma once

#include "camera/models/SeriesTables.h"

namespace models {

// A series record (white-balance gains of 0 keep the base's) with the
// model's scene 2 defaults.
struct YModel : SeriesModel
{
    // Scene 2 defaults of saturation and sharpness; 0: the base table's.
    int scene2Saturation, scene2Sharpness;
};

extern const YModel kY471, kY476, kY448, kY487, kY879, kY878, kY876, kH572;
extern const YModel kY571, kY572, kY579, kY576, kY279, kY271, kY276;

} // namespace models
