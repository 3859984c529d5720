// The shared pieces of the T and V series network models.
#include "camera/models/SeriesNetCamera.h"

#include <QDebug>
#include <QMutexLocker>

void SeriesNetCamera::applyModelData(const models::SeriesModel &model)
{
    m_defaultRowSql = models::defaultRowStatement(model.rowValues);
    m_resolutionMap = models::buildCapabilityTable(model.capabilities);
    m_jsonConfig.setName(QLatin1String(model.modelKey));
}

void SeriesNetCamera::applyTSeriesDefaults(const models::SeriesModel &model, int brightness)
{
    CameraInfo &d = m_modelDefaults;
    d.captureCapability = models::makeCapability(model.defaultStream);
    d.snapResolution = d.captureCapability.resolution;
    d.exposure.supported = true;
    d.exposure.mode = ExposureModeAuto;
    d.exposure.brightness.defaultValue = brightness;
    d.exposure.time.defaultValue = 150;
    d.whiteBalance.supported = true;
    d.whiteBalance.mode = WbModeManual;
    d.whiteBalance.red.defaultValue = model.wbRed;
    d.whiteBalance.green.defaultValue = model.wbGreen;
    d.whiteBalance.blue.defaultValue = model.wbBlue;
    const struct
    {
        ControlRange *range;
        int value;
    } image[] = {{&d.hue, 50}, {&d.saturation, 128}, {&d.contrast, 50}, {&d.sharpness, 8}, {&d.gamma, 1}};
    for (const auto &v : image) {
        v.range->supported = true;
        v.range->defaultValue = v.value;
    }
    d.flipMirrorSupported = true;
    d.powerlineFrequencySupported = true;
}

void SeriesNetCamera::setWbTemperature(int value)
{
    if (m_camInfo.whiteBalance.mode != WbModeManual || value == m_camInfo.whiteBalance.temperature.value)
        return;
    qDebug() << "onSetWBTemperatureValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.whiteBalance.temperature.value = value;
    }
    setWhiteBalanceTemperature(value);
    // The camera derives the gains from the temperature; the panel shows them.
    onGetWbRedValue();
    onGetWbGreenValue();
    onGetWbBlueValue();
}

void SeriesNetCamera::getWbTemperature()
{
    const int value = getWbTemperatureValue();
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.whiteBalance.temperature.value = value;
    }
    emit sendWBTemperatureValue(value);
}

#include "moc_SeriesNetCamera.cpp"
