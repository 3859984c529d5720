#include "camera/models/SeriesDefaults.h"

#include "camera/CameraJsonConfig.h"

namespace models {

void applyModelTables(const SeriesModel &model, QString &rowSql, CaptureCapabilityMap &table,
                      CameraJsonConfig &config, const char *modelKey)
{
    rowSql = defaultRowStatement(model.rowValues);
    table = buildCapabilityTable(model.capabilities);
    config.setName(QLatin1String(modelKey ? modelKey : model.modelKey));
}

void applyStandardControls(CameraInfo &d, const SeriesModel &model, int brightness, int gamma)
{
    d.exposure.supported = true;
    d.exposure.mode = ExposureModeAuto;
    d.exposure.brightness.defaultValue = brightness;
    d.exposure.time.defaultValue = 150;
    d.exposure.gain.defaultValue = 0;
    d.whiteBalance.supported = true;
    d.whiteBalance.mode = WbModeManual;
    d.whiteBalance.red.defaultValue = model.wbRed;
    d.whiteBalance.green.defaultValue = model.wbGreen;
    d.whiteBalance.blue.defaultValue = model.wbBlue;
    const struct
    {
        ControlRange *range;
        int value;
    } image[] = {{&d.hue, 50}, {&d.saturation, 128}, {&d.contrast, 50}, {&d.sharpness, 8}, {&d.gamma, gamma}};
    for (const auto &v : image) {
        v.range->supported = true;
        v.range->defaultValue = v.value;
    }
    d.flipMirrorSupported = true;
    d.powerlineFrequencySupported = true;
}

} // namespace models
