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

void applyStreamAndGains(CameraInfo &d, const SeriesModel &model)
{
    d.captureCapability = makeCapability(model.defaultStream);
    d.snapResolution = d.captureCapability.resolution;
    setGainDefaults(d, model);
}

void applyV878Defaults(CameraInfo &d, const QObject &camera, const SeriesModel &model)
{
    d.captureCapability = makeCapability(model.defaultStream);
    d.snapResolution = d.captureCapability.resolution;
    applyClassControls(d, camera, model);
}

} // namespace models
