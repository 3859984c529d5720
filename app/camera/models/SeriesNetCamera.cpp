// The shared pieces of the T and V series network models.
#include "camera/models/SeriesNetCamera.h"

#include "camera/models/ModelClasses.h"
#include "camera/models/SeriesDefaults.h"

#include <QDebug>
#include <QMutexLocker>

// Fills the three table-driven members only; the default record in m_modelDefaults is filled
// separately by applyTSeriesDefaults.
void SeriesNetCamera::applyModelData(const models::SeriesModel &model)
{
    models::applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
}

void SeriesNetCamera::applyTSeriesDefaults(const models::SeriesModel &model)
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, model.defaultStream);
    // The gain default stays 0.
    models::applyClassControls(d, *this, model);
}

// Each row calls the body of the same name for the camera it is given.
const models::SharedSetter<SeriesNetCamera> SeriesNetCamera::kSetCac{
    CameraControl::Cac, [](SeriesNetCamera &c, const QVariant &v) { c.setCacStatus(v.toBool()); }};
// The lambdas capture nothing, so they convert to the plain function pointers a row holds. As
// initialisers of static members they may also call this class's protected bodies.
const models::SharedSetter<SeriesNetCamera> SeriesNetCamera::kSetDrc{
    CameraControl::Drc, [](SeriesNetCamera &c, const QVariant &v) { c.setDrc(v.toInt()); }};
const models::SharedSetter<SeriesNetCamera> SeriesNetCamera::kSetContrastEnhancement{
    CameraControl::ContrastEnhancement,
    [](SeriesNetCamera &c, const QVariant &v) { c.setContrastEnhancement(v.toInt()); }};
const models::SharedSetter<SeriesNetCamera> SeriesNetCamera::kSetCacLevel{
    CameraControl::CacLevel, [](SeriesNetCamera &c, const QVariant &v) { c.setCacLevel(v.toInt()); }};
const models::SharedSetter<SeriesNetCamera> SeriesNetCamera::kSetWbTemperature{
    CameraControl::WhiteBalanceTemperature,
    [](SeriesNetCamera &c, const QVariant &v) { c.setWbTemperature(v.toInt()); }};

// A temperature is accepted only in manual white balance and only when it differs from the stored
// one; otherwise nothing is stored or sent.
void SeriesNetCamera::setWbTemperature(int value)
{
    if (m_camInfo.whiteBalance.mode != WbModeManual || value == m_camInfo.whiteBalance.temperature.value)
        return;
    qDebug() << "onSetWBTemperatureValue:" << value;
    {
        // The lock covers the store alone, so the request to the camera and the gain reads that
        // follow run without holding it.
        QMutexLocker lock(&m_mutex);
        m_camInfo.whiteBalance.temperature.value = value;
    }
    // This must come before the gain reads below, which would otherwise fetch the gains of the
    // previous temperature.
    setWhiteBalanceTemperature(value);
    // The camera derives the gains from the temperature; the panel shows them.
    onGetWbRedValue();
    onGetWbGreenValue();
    onGetWbBlueValue();
}

// The value is stored before it is announced, so a slot that passes it straight back to
// setWbTemperature finds it equal and sends nothing. The signal goes out with the mutex released.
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
