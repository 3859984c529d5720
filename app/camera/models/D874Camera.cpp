// D874Camera: model data, camera information, frame suppression after a
// mirror or flip change, and the model's own slots.
#include "camera/models/D874Camera.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include "camera/models/ModelClasses.h"
#include "camera/models/ModelFrame.h"
#include "camera/models/SeriesDefaults.h"

namespace {

const std::vector<models::CapabilityRow> &capabilityRows()
{
    static const std::vector<models::CapabilityRow> rows = {
        models::usbRow(StreamFormatYuy2, 1536, 1024, 90),
        models::usbRow(StreamFormatYuy2, 1920, 1080, 90),
        models::usbRow(StreamFormatYuy2, 3072, 2048, 30),
    };
    return rows;
}

// The camera settles this long after a setting before the next one.
constexpr int kSettleMs = 200;
constexpr int kMirrorWaitMs = 100;

} // namespace

D874Camera::D874Camera()
{
    APPLY_MODEL_GATES(D874Camera);
    m_defaultRowSql = models::defaultRowStatement(models::ModelRow::D874);
    m_resolutionMap = models::buildCapabilityTable(capabilityRows());
    m_jsonConfig.setName(QStringLiteral("d874"));
    D874Camera::initModelCapabilities();
}

void D874Camera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    models::setDefaultStream(d, capabilityRows().back());
    models::applyClassControls(d, *this);
}

bool D874Camera::fillCameraInfo(CameraInfo &info)
{
    models::beginUsbFill(*this, info);
    APPLY_MODEL_FLAGS(info, D874Camera, Fill);
    info.whiteBalance.settingsHidden = true;

    // Only the low 16 bits of this camera's version count.
    info.firmwareVersion &= 0xFFFF;
    m_versionText = models::firmwareVersionText(info.firmwareVersion, QString());
    info.versionText = m_versionText;

    // The capture filter's exposure exponent.
    models::applyOwnRanges(info, *this);

    initBasicCameraInfo(info);
    return true;
}

// ---- frame suppression --------------------------------------------------------------------

void D874Camera::setFrameClock(Clock now)
{
    m_clock = std::move(now);
}

qint64 D874Camera::now() const
{
    if (m_clock)
        return m_clock();
    static QElapsedTimer steady;
    static const bool started = (steady.start(), true);
    Q_UNUSED(started);
    return steady.elapsed();
}

void D874Camera::startSuppression()
{
    m_suppressedFrameCount.exchange(0);
    m_suppressStartMs.exchange(now());
    m_suppressFrames.exchange(true);
    // A snap waiting now must get a frame of after the change, not the last
    // one of before it.
    QMutexLocker lock(&m_mutex);
    m_lastFrame = VideoFrame();
}

VideoFrame D874Camera::readFrame()
{
    if (!m_suppressFrames.load())
        return UvcCamera::readFrame();
    if (now() - m_suppressStartMs.load() >= kSuppressMaxMs) {
        // The limit is reached: the camera's frame is passed on at once.
        m_suppressFrames.exchange(false);
        m_suppressedFrameCount.exchange(0);
        return UvcCamera::readFrame();
    }
    if (++m_suppressedFrameCount >= kSuppressedReads) {
        m_suppressFrames.exchange(false);
        m_suppressedFrameCount.exchange(0);
    }
    return VideoFrame();
}

// ---- slots ----------------------------------------------------------------------------------

void D874Camera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        const ExposureMode mode = static_cast<ExposureMode>(value.toInt());
        if (!m_handle || mode == m_camInfo.exposure.mode)
            return;
        qDebug() << "onSetExpMode:" << int(mode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.mode = mode;
        }
        if (mode == ExposureModeAuto) {
            ktcam_set_exposure_mode(m_handle, 1);
            waitMs(kSettleMs);
            if (m_handle)
                ktcam_set_exposure_compensation(m_handle, m_camInfo.exposure.brightness.value);
        } else if (mode == ExposureModeManual) {
            ktcam_set_exposure_mode(m_handle, 0);
            waitMs(kSettleMs);
            if (m_handle)
                ktcam_set_exposure_gain(m_handle, m_camInfo.exposure.gain.value);
            waitMs(kSettleMs);
            if (m_handle)
                ktcam_set_exposure_time(m_handle, m_camInfo.exposure.time.value);
        }
        return;
    }
    case CameraControl::Mirror: {
        const bool on = value.toBool();
        waitMs(kMirrorWaitMs);
        startSuppression();
        UvcCamera::applyControl(CameraControl::Mirror, on, apply);
        return;
    }
    case CameraControl::Flip: {
        const bool on = value.toBool();
        waitMs(kMirrorWaitMs);
        startSuppression();
        UvcCamera::applyControl(CameraControl::Flip, on, apply);
        return;
    }
    case CameraControl::Gamma: {
        const int number = value.toInt();
        if (!m_handle || number == m_camInfo.gamma.value)
            return;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.gamma.value = number;
        }
        ktcam_set_gamma(m_handle, number);
        return;
    }
    default:
        break;
    }
    UvcCamera::applyControl(id, value, apply);
}

void D874Camera::onSetWhiteBalanceOnce()
{
    // The camera balances once when switched to automatic and back.
    emit sendWbMode(WbModeAuto);
    emit sendWbMode(WbModeManual);
}

void D874Camera::onResetWB()
{
    // The white balance has no settings of its own to reset on this camera.
}

#include "moc_D874Camera.cpp"
