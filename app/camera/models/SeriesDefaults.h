// Steps the T, C, V and B545 series model classes share when they build
// their model data: the default row, capture table and key, and the
// controls every one of them has with their defaults.
#pragma once

#include <QString>

#include "camera/models/SeriesTables.h"

class CameraJsonConfig;
class QObject;

namespace models {

// The model's default row, capture table and key (modelKey, when given,
// names the model instead of the table's key) into a model class's parts.
void applyModelTables(const SeriesModel &model, QString &rowSql, CaptureCapabilityMap &table,
                      CameraJsonConfig &config, const char *modelKey = nullptr);

// The default stream row as d's capture capability, with its picture size.
void setDefaultStream(CameraInfo &d, const CapabilityRow &row);

// The model's default stream with its picture size, and its white-balance
// gains.
void applyStreamAndGains(CameraInfo &d, const SeriesModel &model);

// The V878 line's defaults, USB and network: the model's stream and the
// class's control record.
void applyV878Defaults(CameraInfo &d, const QObject &camera, const SeriesModel &model);

} // namespace models
