// The model data of the B545 family, USB and first-generation network:
// default rows, capture tables and default streams, kept as rows of
// ModelTables.def. The T545 and T542 USB models use the B545 and B542 rows.
#pragma once

#include "camera/models/SeriesTables.h"

namespace models {

extern const SeriesModel kB545U, kB548U, kB542U;
extern const SeriesModel kB545Net, kB548Net, kB542Net;

} // namespace models
