// The exposure times the panel's shutter slider steps through, as pure
// functions of the camera's exposure range.
#pragma once

#include <QList>

namespace camsettings {

// min to max by step, then about 10 % per position up to total (long
// exposures), total always last.
QList<int> buildExposureTimes(int min, int max, int step, bool longExposure, int longMin, int total);
// The slider position of raw: the first time not below it, else the last.
int exposureTimeIndex(const QList<int> &times, int raw);

} // namespace camsettings
