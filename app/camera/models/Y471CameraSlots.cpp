// Y471Camera's control slots: exposure gain unit and long exposure, scene
// presets, gamma mode and curve. Every set slot stores the value before it
// is sent, so a write the camera refuses still shows as the setting asked.
#include "camera/models/Y471Family.h"

#include <QDebug>
#include <QMutexLocker>

void Y471Camera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::ExposureGainUnit: {
        const ExposureGainUnit unit = static_cast<ExposureGainUnit>(value.toInt());
        if (!m_handle || unit == m_camInfo.exposure.gainUnit)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.gainUnit = unit;
        }
        qDebug() << "onSetExpGainUnit" << int(unit);
        ktcam_set_exposure_gain_unit(m_handle, toExposureGainUnit(unit));
        return;
    }
    case CameraControl::LongExposureTime: {
        const int time = value.toInt();
        if (!m_handle || m_camInfo.exposure.mode != ExposureModeManual || time == m_camInfo.exposure.longTime.value)
            return;
        qDebug() << "onSetLongExpTime:" << time;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.longTime.value = time;
        }
        ktcam_set_long_exposure_time(m_handle, time);
        return;
    }
    default:
        break;
    }
    if (!models::applyShared(*this, id, value, apply, {kSetScenePreset, kSetGammaMode}))
        UvcCamera::applyControl(id, value, apply);
}

void Y471Camera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::ExposureGainUnit: {
        if (!m_handle)
            return;
        int value = m_camInfo.exposure.gainUnit;
        ktcam_get_exposure_gain_unit(m_handle, &value);
        const ExposureGainUnit unit = toExposureGainUnit(value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.gainUnit = unit;
        }
        emit sendExpGainUnit(unit);
        return;
    }
    case CameraControl::LongExposureTime: {
        if (!m_handle)
            return;
        int value = m_camInfo.exposure.longTime.value;
        ktcam_get_long_exposure_time(m_handle, &value);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.longTime.value = value;
        }
        emit sendLongExpTime(value);
        return;
    }
    default:
        break;
    }
    if (!models::queryShared(*this, id, {kGetScenePreset, kGetGammaMode}))
        UvcCamera::queryControl(id);
}

void Y471Camera::onGetGammaBezierCurve()
{
    const QVector<QPointF> curve = readDeviceGammaCurve(m_handle);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = curve;
    }
    emit sendGammaBezierCurve(curve);
}

void Y471Camera::onSetGammaBezierCurve(const QVector<QPointF> &points)
{
    setGammaCurveLater(points);
}

void Y471Camera::setHighPerformance(bool enable)
{
    if (enable == m_camInfo.highPerformance)
        return;
    qDebug() << "Set High Performance Mode:" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.highPerformance = enable;
    }
    // Without a device the library refuses; only the stored flag changes.
    ktcam_set_high_performance_mode(m_handle, enable ? 1 : 0);
}

void Y471Camera::reportHighPerformance()
{
    int value = 0;
    ktcam_get_high_performance_mode(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.highPerformance = value != 0;
    }
    emit sendHighPerformanceMode(value != 0);
}

const models::SharedSetter<Y471Camera> Y471Camera::kSetHighPerformance{
    CameraControl::HighPerformance, [](Y471Camera &c, const QVariant &v) { c.setHighPerformance(v.toBool()); }};
const models::SharedGetter<Y471Camera> Y471Camera::kGetHighPerformance{
    CameraControl::HighPerformance, [](Y471Camera &c) { c.reportHighPerformance(); }};

void Y471Camera::onResetBasicSettings()
{
    onResetExp();
}
