// The shared pieces of the T, C and V series USB models.
#include "camera/models/SeriesUsbCamera.h"

#include "camera/models/B547UFamily.h"
#include "camera/models/SeriesDefaults.h"
#include "camera/models/UsbReads.h"

#include <QDebug>
#include <QMutexLocker>

#include <algorithm>
#include <cstring>
#include <iterator>

void SeriesUsbCamera::applyModelData(const models::SeriesModel &model)
{
    models::applyModelTables(model, m_defaultRowSql, m_resolutionMap, m_jsonConfig);
}

void SeriesUsbCamera::applyDefaultStream(const models::SeriesModel &model)
{
    models::setDefaultStream(m_modelDefaults, model.defaultStream);
}

void SeriesUsbCamera::readVersionText(CameraInfo &info, const char *logText, bool withSuffix)
{
    // Without a suffix the gate is kNoVersionGate instead of the model's own suffix version.
    const int gate = withSuffix ? m_modelSuffixVersion : BaseCamera::kNoVersionGate;
    m_versionText = models::readVersionAndSuffix(m_handle, info, gate, models::SuffixForm::FirstLetter, logText);
}

// Without an open camera the table from applyModelData stays. With one it is replaced completely,
// not merged, so models that call this offer what the device lists.
void SeriesUsbCamera::takeDeviceCapabilities()
{
    if (!m_handle)
        return;
    m_resolutionMap.clear();
    SdkCaptureCapabilityTable table;
    // Zeroing first makes a table the call leaves untouched read as having no entries; the map
    // then stays empty.
    std::memset(&table, 0, sizeof table);
    ktcam_get_capture_capabilities(m_handle, &table);
    // The camera's counts never reach past the table's own arrays, and a
    // size without a usable rate is not offered.
    const int count = std::clamp<int>(table.count, 0, KTCAM_MAX_CAPABILITIES);
    for (int i = 0; i < count; ++i) {
        const SdkCaptureCapability &entry = table.capabilities[i];
        const int format = toStreamFormat(entry.format);
        if (format != StreamFormatMjpeg && format != StreamFormatNv12)
            continue;
        // The count comes from the device and bounds the pointer range copied below. A negative
        // count becomes 0, which gives an empty list and skips the entry.
        const int rates = std::clamp<int>(entry.frameRateCount, 0, KTCAM_MAX_FRAME_RATES);
        std::vector<int> fps;
        // Rates of 0 or less are dropped. For example, 30, 0, 60, 15 leaves 30, 60, 15, which
        // sorts to 15, 30, 60 and makes 60 the current rate.
        std::copy_if(entry.frameRates, entry.frameRates + rates, std::back_inserter(fps), [](int r) { return r > 0; });
        if (fps.empty()) {
            qWarning() << "capture capability without a frame rate skipped:" << entry.width << "x" << entry.height;
            continue;
        }
        // The sort has to come before back() is read, since the highest rate is taken as the last
        // element.
        std::sort(fps.begin(), fps.end());
        const int highest = fps.back();
        // Indexing creates the list for a format on its first accepted entry, so a format with no
        // usable entry has no key. Within a format the device's order is kept.
        m_resolutionMap[static_cast<StreamFormat>(format)].push_back(
            CaptureCapability(format, CameraResolution(entry.width, entry.height), fps, highest, {86000}, 86000));
    }
}

// ---- Shared slot bodies -----------------------------------------------------------------
// They do not test the handle: without a camera the library call fails and
// the stored value stays as set.

// Each row calls the body of the same name above for the camera it is given.
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetCacLevel{
    CameraControl::CacLevel, [](SeriesUsbCamera &c, const QVariant &v) { c.setCacLevel(v.toInt()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetDrc{
    CameraControl::Drc, [](SeriesUsbCamera &c, const QVariant &v) { c.setDrc(v.toInt()); }};
// The third parameter selects the row's mode form, which also receives the way to apply the value.
// Only Send makes setScene announce the defaults; any other way still calls writeScene but leaves
// the panel untold.
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetScene{
    CameraControl::SceneMode, [](SeriesUsbCamera &c, const QVariant &v, ControlApply apply) {
        c.setScene(static_cast<DisplayMode>(v.toInt()), apply == ControlApply::Send);
    }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetCac{
    CameraControl::Cac, [](SeriesUsbCamera &c, const QVariant &v) { c.setCacStatus(v.toBool()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetContrastEnhancement{
    CameraControl::ContrastEnhancement,
    [](SeriesUsbCamera &c, const QVariant &v) { c.setContrastEnhancement(v.toInt()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetWbTemperature{
    CameraControl::WhiteBalanceTemperature,
    [](SeriesUsbCamera &c, const QVariant &v) { c.setWbTemperature(v.toInt()); }};

// Getter rows return nothing to the caller: each body delivers its value through a signal.
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetCacLevel{
    CameraControl::CacLevel, [](SeriesUsbCamera &c) { c.getCacLevel(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetDrc{CameraControl::Drc,
                                                                    [](SeriesUsbCamera &c) { c.getDrc(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetScene{
    CameraControl::SceneMode, [](SeriesUsbCamera &c) { c.getScene(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetCac{CameraControl::Cac,
                                                                    [](SeriesUsbCamera &c) { c.getCacStatus(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetContrastEnhancement{
    CameraControl::ContrastEnhancement, [](SeriesUsbCamera &c) { c.getContrastEnhancement(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetWbTemperature{
    CameraControl::WhiteBalanceTemperature, [](SeriesUsbCamera &c) { c.getWbTemperature(); }};

// These rows lead to bodies that do nothing without an open camera or are inherited from
// UvcCamera.
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetZoom{
    CameraControl::Zoom, [](SeriesUsbCamera &c, const QVariant &v) { c.setZoom(v.toInt()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetDigitalZoom{
    CameraControl::DigitalZoom, [](SeriesUsbCamera &c, const QVariant &v) { c.setDigitalZoom(v.toInt()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetDefog{
    CameraControl::Defog, [](SeriesUsbCamera &c, const QVariant &v) { c.setDefog(v.toBool()); }};
const models::SharedSetter<SeriesUsbCamera> SeriesUsbCamera::kSetFocusSpeed{
    CameraControl::FocusSpeed, [](SeriesUsbCamera &c, const QVariant &v) { c.setFocusSpeed(v.toInt()); }};

const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetZoom{CameraControl::Zoom,
                                                                     [](SeriesUsbCamera &c) { c.getZoom(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetDigitalZoom{
    CameraControl::DigitalZoom, [](SeriesUsbCamera &c) { c.getDigitalZoom(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetDefog{CameraControl::Defog,
                                                                      [](SeriesUsbCamera &c) { c.getDefog(); }};
const models::SharedGetter<SeriesUsbCamera> SeriesUsbCamera::kGetFocusSpeed{
    CameraControl::FocusSpeed, [](SeriesUsbCamera &c) { c.getFocusSpeed(); }};

// The local starts from the stored level, so if the call writes nothing, that level is kept and
// announced again. The getters for DRC, contrast enhancement and temperature work the same way.
void SeriesUsbCamera::getCacLevel()
{
    int value = m_camInfo.cacLevel.value;
    ktcam_get_cac_level(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cacLevel.value = value;
    }
    emit sendCACLevel(value);
}

// An unchanged level returns early, which also stops the echo when the panel reacts to
// sendCACLevel by setting the same level again. That relies on getCacLevel storing before it
// emits.
void SeriesUsbCamera::setCacLevel(int level)
{
    if (level == m_camInfo.cacLevel.value)
        return;
    qDebug() << "onSetCACLevel:" << level;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cacLevel.value = level;
    }
    // The library call runs after the lock is released, so a slow transfer does not block other
    // users of the record.
    ktcam_set_cac_level(m_handle, level);
}

void SeriesUsbCamera::getDrc()
{
    int value = m_camInfo.drc.value;
    ktcam_get_drc(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.drc.value = value;
    }
    emit sendDRCValue(value);
}

// The comparison is with the stored value, not with the device: with 50 stored, a request for 50
// is dropped, while 60 is stored and then sent.
void SeriesUsbCamera::setDrc(int value)
{
    if (value == m_camInfo.drc.value)
        return;
    qDebug() << "onSetDRCValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.drc.value = value;
    }
    ktcam_set_drc(m_handle, value);
}

void SeriesUsbCamera::getScene()
{
    int value = 0;
    // Unlike the value getters, a failed read does not keep the old scene: 0 is stored and
    // announced.
    if (ktcam_get_scene(m_handle, &value) != KTCAM_OK)
        value = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.sceneMode = value;
    }
    emit sendSceneModeValue(static_cast<DisplayMode>(value));
}

// The mode already stored is ignored, so choosing it again neither rewrites it nor resets the
// panel's values.
void SeriesUsbCamera::setScene(DisplayMode mode, bool sendValue)
{
    if (mode == m_camInfo.sceneMode)
        return;
    // The scene is written first, because the announcement tells the panel about defaults that
    // apply once the new scene is in place.
    writeScene(mode);
    if (sendValue)
        announceSceneDefaults(*this, m_camInfo);
}

void SeriesUsbCamera::getCacStatus()
{
    // The switch starts as off and only an answer of exactly 1 turns it on, so an unanswered read
    // is stored and announced as off.
    int value = 0;
    ktcam_get_cac(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cac = value == 1;
    }
    emit sendCACStatus(value == 1);
}

// Switches travel to the library as 1 or 0, the form getCacStatus compares against.
void SeriesUsbCamera::setCacStatus(bool enable)
{
    if (enable == m_camInfo.cac)
        return;
    qDebug() << "onSetCACStatus:" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.cac = enable;
    }
    ktcam_set_cac(m_handle, enable ? 1 : 0);
}

void SeriesUsbCamera::getContrastEnhancement()
{
    int value = m_camInfo.contrastEnhancement.value;
    ktcam_get_contrast_enhancement(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.contrastEnhancement.value = value;
    }
    emit sendContrastEnhancementValue(value);
}

// The record takes the new value before the camera does, and the result of the library call is not
// consulted.
void SeriesUsbCamera::setContrastEnhancement(int value)
{
    if (value == m_camInfo.contrastEnhancement.value)
        return;
    qDebug() << "onSetContrastEnhancementValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.contrastEnhancement.value = value;
    }
    ktcam_set_contrast_enhancement(m_handle, value);
}

void SeriesUsbCamera::getWbTemperature()
{
    int value = m_camInfo.whiteBalance.temperature.value;
    ktcam_get_white_balance_temperature(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.whiteBalance.temperature.value = value;
    }
    emit sendWBTemperatureValue(value);
}

// Outside manual white balance the request is dropped completely: it is not remembered for a later
// switch to manual.
void SeriesUsbCamera::setWbTemperature(int value)
{
    if (m_camInfo.whiteBalance.mode != WbModeManual || value == m_camInfo.whiteBalance.temperature.value)
        return;
    qDebug() << "onSetWBTemperatureValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.whiteBalance.temperature.value = value;
    }
    // The temperature has to reach the camera before the three gain reads, or they would return
    // the gains of the old one.
    ktcam_set_white_balance_temperature(m_handle, value);
    // The camera derives the gains from the temperature; the panel shows them.
    onGetWbRedValue();
    onGetWbGreenValue();
    onGetWbBlueValue();
}

// ---- V series ------------------------------------------------------------------------------

void SeriesUsbCamera::setDefog(bool enable)
{
    // From here on the bodies test the handle, so without a camera the record keeps its old value
    // and a later request is not mistaken for a repeat.
    if (!m_handle || enable == m_camInfo.defog)
        return;
    qDebug() << "onSetDefogStatus:" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.defog = enable;
    }
    ktcam_set_defog(m_handle, enable ? 1 : 0);
}

void SeriesUsbCamera::getDefog()
{
    if (!m_handle)
        return;
    int value = 0;
    ktcam_get_defog(m_handle, &value);
    emit sendDefogStatus(value == 1);
}

// Each call is one relative step. No position is stored, so there is no check for repeats and
// every call in manual focus reaches the camera.
void SeriesUsbCamera::stepFocus(bool nearer)
{
    if (!m_handle || m_camInfo.focus.mode != FocusModeManual)
        return;
    qDebug() << (nearer ? "onSetFocusAdd" : "onSetFocusSub");
    if (nearer)
        ktcam_increase_focus(m_handle);
    else
        ktcam_decrease_focus(m_handle);
}

// The speed is stored whatever the focus mode; only the stepping itself is tied to manual focus.
void SeriesUsbCamera::setFocusSpeed(int speed)
{
    if (!m_handle || speed == m_camInfo.focus.speed.value)
        return;
    qDebug() << "onSetFocusSpeed:" << speed;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.speed.value = speed;
    }
    ktcam_set_focus_speed(m_handle, speed);
}

void SeriesUsbCamera::getFocusSpeed()
{
    if (!m_handle)
        return;
    // Starting from the stored speed keeps it when the call writes nothing.
    int value = m_camInfo.focus.speed.value;
    ktcam_get_focus_speed(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.speed.value = value;
    }
    emit sendFocusSpeed(value);
}

// setFocusRegionRect uses this to drop repeats. A field added to CameraControlRegion must be
// compared here too, or a change in that field alone would be ignored.
bool sameRegion(const CameraControlRegion &a, const CameraControlRegion &b)
{
    return a.enable == b.enable && a.check == b.check && a.prevCheckStatus == b.prevCheckStatus &&
           a.displayRegion == b.displayRegion && a.sizeEditable == b.sizeEditable && a.x == b.x && a.y == b.y &&
           a.width == b.width && a.height == b.height && a.color == b.color;
}

// This only records the region and arms the timer; applyPendingFocusRegion does the sending later.
void SeriesUsbCamera::setFocusRegionRect(const CameraControlRegion &region)
{
    if (!m_handle || sameRegion(region, m_camInfo.focus.regionV2))
        return;
    {
        // The region has to be in the record before the timer is touched. The callback is given
        // only the camera, not the region, so during a drag each new rectangle replaces the one
        // waiting here.
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.regionV2 = region;
    }
    regionDebounce(m_focusRegionTimer, B547UCamera::kRegionDelayMs,
                   [this] { B547UCamera::applyPendingFocusRegion(*this); })
        ->touch();
}

// The distance is read only, with no matching setter. It is kept in the record so that the next
// read has a value to start from.
void SeriesUsbCamera::getTofDistance()
{
    if (!m_handle)
        return;
    int value = m_camInfo.tofDistance;
    ktcam_get_distance(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.tofDistance = value;
    }
    emit sendTofDistance(value);
}

// The camera runs the calibration and the check itself; nothing comes back.
void SeriesUsbCamera::calibrateCurve()
{
    if (!m_handle)
        return;
    qDebug() << "onCalibrateCurve";
    ktcam_focus_cure_test(m_handle);
}

void SeriesUsbCamera::validateCurve()
{
    if (!m_handle)
        return;
    qDebug() << "onValidateCurve";
    ktcam_focus_cure_check(m_handle);
}

// Uses the defaultValue fields of info, not the current values, and reports the CAC switch as off.
// The emits only inform listeners; this function itself writes nothing to info.
void announceSceneDefaults(BaseCamera &camera, const CameraInfo &info)
{
    camera.reportUsbScenePresetDefaults();
    camera.onResetWB();
    emit camera.sendCACStatus(false);
    emit camera.sendCACLevel(info.cacLevel.defaultValue);
    emit camera.sendContrastEnhancementValue(info.contrastEnhancement.defaultValue);
}

#include "moc_SeriesUsbCamera.cpp"
