// Parameter schemes as JSON: the scheme of a camera record (one key group
// per feature the record offers) and a scheme's values brought into the
// ranges of the camera it is applied to.
#pragma once

#include <QJsonObject>

#include "camera/CameraInfo.h"

// The scheme object of a record: exactly the keys of the features it has.
QJsonObject schemeFromCameraInfo(const CameraInfo &info);

// A copy of scheme whose ranged values lie inside info's ranges: a scheme
// may come from another computer or a hand-edited file, and the camera
// must never be sent what it did not declare. Keys of features info lacks
// stay as they are (their controls ignore them).
QJsonObject clampSchemeToCamera(const QJsonObject &scheme, const CameraInfo &info);
