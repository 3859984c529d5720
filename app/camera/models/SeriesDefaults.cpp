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

void applyGridFocusDefaults(CameraInfo &d, bool cellIsDefault)
{
    d.focus.value.supported = true;
    d.focus.mode = FocusModeAuto;
    d.focus.value.defaultValue = 1;
    FocusGridRegion &g = d.focus.region;
    g.enable = g.check = g.displayRegion = g.modeSelectable = true;
    g.mode = 0;
    g.x.value = 8;
    g.y.value = 7;
    if (cellIsDefault) {
        g.x.defaultValue = g.x.value;
        g.y.defaultValue = g.y.value;
    }
}

void applyV878Defaults(CameraInfo &d, const QObject &camera, const SeriesModel &model)
{
    d.captureCapability = makeCapability(model.defaultStream);
    d.snapResolution = d.captureCapability.resolution;
    d.focus.value.supported = true;
    d.focus.mode = FocusModeAuto;
    d.focus.value.defaultValue = 1;
    d.focus.region.enable = true;
    d.focus.region.check = true;
    d.focus.region.displayRegion = true;
    d.focus.region.x.value = 8;
    d.focus.region.y.value = 7;
    applyClassControls(d, camera, model);
    d.defogSupported = true;
    d.zoom.supported = true;
    d.zoom.defaultValue = 0;
    d.dzoom.supported = true;
    d.dzoom.defaultValue = 0;
}

} // namespace models
