/*
 * Copies a model's table record into the parts a camera object owns. A model class first takes its
 * default row, capture table and key through applyModelTables, then fills its default record with
 * the stream and either plain gain defaults or the class's full control set.
 */
#include "camera/models/SeriesDefaults.h"

#include "camera/CameraJsonConfig.h"
#include "camera/models/ModelClasses.h"

namespace models {

void applyModelTables(const SeriesModel &model, QString &rowSql, CaptureCapabilityMap &table,
                      CameraJsonConfig &config, const char *modelKey)
{
    rowSql = defaultRowStatement(model.row);
    table = buildCapabilityTable(model.capabilities);
    config.setName(QLatin1String(modelKey ? modelKey : model.modelKey));
}

void setDefaultStream(CameraInfo &d, const CapabilityRow &row)
{
    d.captureCapability = makeCapability(row);
    d.snapResolution = d.captureCapability.resolution;
}

void applyStreamAndGains(CameraInfo &d, const SeriesModel &model)
{
    setDefaultStream(d, model.defaultStream);
    setGainDefaults(d, model);
}

void applyV878Defaults(CameraInfo &d, const QObject &camera, const SeriesModel &model)
{
    setDefaultStream(d, model.defaultStream);
    applyClassControls(d, camera, model);
}

} // namespace models
