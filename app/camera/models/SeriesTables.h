// The model data of the T, C and V series cameras: one record per model,
// kept as rows of ModelTables.def.
#pragma once

#include <vector>

#include "camera/models/ModelFrame.h"

namespace models {

struct SeriesModel
{
    const char *modelKey;
    ModelRow row; // the default camera-table row
    std::vector<CapabilityRow> capabilities;
    CapabilityRow defaultStream;
    // White-balance defaults (red, green, blue).
    int wbRed, wbGreen, wbBlue;
};

// USB models.
extern const SeriesModel kT481U, kC976U, kT871U, kT544U, kC074WU;
extern const SeriesModel kV848U, kV488U, kV482U, kV878U, kV448U, kV442U;
// Network models.
extern const SeriesModel kC674WNet, kC074WNet;
extern const SeriesModel kT871Net, kT544Net, kT441NewNet, kT545NewNet, kT542NewNet;
extern const SeriesModel kV848Net, kV488Net, kV482Net;
extern const SeriesModel kV878Net, kV448Net, kV442Net;
extern const SeriesModel kT545Net, kT542Net, kT441Net;

// The V848 zoom scale: ten positions per step of ratio up to position 130
// (ratio 14), one per step above, to the optical maximum.
void applyV848ZoomScale(CameraInfo &info);
// One open segment from ratio 1.0, ten positions per step (V488 models).
void applyOpenZoomSegment(CameraInfo &info);
// The digital zoom on the panel's 0..20 scale; the scaled values stay as
// they are while the digital maximum is 0.
void mapDigitalZoomUi(CameraInfo &info);

} // namespace models
