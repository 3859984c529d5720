// The zoom description of a model ("zoom_config" of
// "CameraZoomConfiguration.json"), shared by the generic USB and network
// cameras: zoom borrowed from the digital range, ratio segments over the
// optical travel, the zoom value offset and the digital zoom's UI scale.
#pragma once

#include <QJsonObject>
#include <QString>

#include "camera/CameraInfo.h"

// Applies config to info's zoom ranges and segments (appended to
// info.zoomSegments). Segments with a factor of 0 or less are skipped with a
// log line naming cameraName.
void applyZoomDescription(CameraInfo &info, const QJsonObject &config, const QString &cameraName);
