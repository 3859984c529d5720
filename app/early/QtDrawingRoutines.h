// The start-up hook linked into each executable of ours that draws: Qt's
// raster painter without its AVX2 routines on a processor that penalises
// them (see QtDrawingRoutines.cpp).
#pragma once

#include <QtGlobal>

namespace QtDrawingRoutines {

// The extra cycles (of the time-stamp counter) one SSE instruction took,
// measured at start-up, after a 256-bit instruction that left the vector
// registers' upper halves in use; -1 when not measured (no AVX2, or the
// user's own QT_NO_CPU_FEATURE).
long long mixingPenalty();
// Whether Qt was started without its AVX2 routines for that penalty.
bool avx2LeftOut();
// Has Qt read the processor's features under an environment of `setting`
// alone (none when null), as it reads them when it starts; Qt keeps them.
quint64 readQtFeatures(char *setting);

} // namespace QtDrawingRoutines
