// UvcCamera's controls: the value and switch controls are rows of one
// table (the ktcam setter and getter, the mode that takes the value), taken
// by applyControl and queryControl; the mode, monochrome, region, one-shot
// white balance, reset and whole-state slots do more.
#include "camera/UvcCamera.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "camera/DeviceValues.h"
#include "camera/ScenePresets.h"
#include "camera/control/ControlSupport.h"
#include "foundation/GeometryHelpers.h"

namespace {

using IntSetter = int (*)(CameraHandle *, int);
using IntGetter = int (*)(CameraHandle *, int *);
using RangeGetter = int (*)(CameraHandle *, int *, int *, int *, int *);
using RegionSetter = int (*)(CameraHandle *, int, int, int, int);
using RegionGetter = int (*)(CameraHandle *, int *, int *, int *, int *);

constexpr int kRegionDelayMs = 300;
constexpr int kCurveDelayMs = 200;
constexpr int kMaxCurvePoints = 25;
constexpr int kWbOnceAutoMs = 1500;
constexpr int kWbOnceHoldMs = 1000;

// Library exposure and white-balance modes: 1 automatic, 0 manual.
int toLibraryMode(int mode)
{
    return mode == 1 ? 1 : 0;
}

} // namespace

// ---- The value and switch controls: one row a control ---------------------

namespace {

// When the device takes the value at all: compensation only under
// automatic exposure, gain and time only under manual, the white-balance
// values only under manual white balance.
enum class Guard { None, ExposureAuto, ExposureManual, WbManual };

// The member that holds the value, the set slot's name the log line
// starts with and the answering signal are the control table's.
struct UvcControl
{
    CameraControl id;
    IntSetter set;
    IntGetter get;
    RangeGetter range; // null: the device reports no bounds for it
    Guard guard;
    bool logged = true; // false: the set is not logged
};

const UvcControl kTableControls[] = {
    {CameraControl::ExposureCompensation, ktcam_set_exposure_compensation, ktcam_get_exposure_compensation,
     ktcam_get_exposure_compensation_range, Guard::ExposureAuto},
    {CameraControl::ExposureGain, ktcam_set_exposure_gain, ktcam_get_exposure_gain, ktcam_get_exposure_gain_range,
     Guard::ExposureManual},
    {CameraControl::ExposureTime, ktcam_set_exposure_time, ktcam_get_exposure_time, ktcam_get_exposure_time_range,
     Guard::ExposureManual},
    {CameraControl::WhiteBalanceRed, ktcam_set_white_balance_component_red, ktcam_get_white_balance_component_red,
     ktcam_get_white_balance_component_red_range, Guard::WbManual},
    {CameraControl::WhiteBalanceGreen, ktcam_set_white_balance_component_green,
     ktcam_get_white_balance_component_green, ktcam_get_white_balance_component_green_range, Guard::WbManual},
    {CameraControl::WhiteBalanceBlue, ktcam_set_white_balance_component_blue, ktcam_get_white_balance_component_blue,
     ktcam_get_white_balance_component_blue_range, Guard::WbManual},
    {CameraControl::WhiteBalanceTemperature, ktcam_set_white_balance_temperature, ktcam_get_white_balance_temperature,
     ktcam_get_white_balance_temperature_range, Guard::WbManual},
    {CameraControl::Hue, ktcam_set_hue, ktcam_get_hue, ktcam_get_hue_range, Guard::None},
    {CameraControl::Saturation, ktcam_set_saturation, ktcam_get_saturation, ktcam_get_saturation_range, Guard::None},
    {CameraControl::Contrast, ktcam_set_contrast, ktcam_get_contrast, ktcam_get_contrast_range, Guard::None},
    {CameraControl::Sharpness, ktcam_set_sharpness, ktcam_get_sharpness, ktcam_get_sharpness_range, Guard::None},
    {CameraControl::Gamma, ktcam_set_gamma, ktcam_get_gamma, ktcam_get_gamma_range, Guard::None},
    {CameraControl::Drc, ktcam_set_drc, ktcam_get_drc, nullptr, Guard::None},
    {CameraControl::Mirror, ktcam_set_mirror, ktcam_get_mirror, nullptr, Guard::None},
    {CameraControl::Flip, ktcam_set_flip, ktcam_get_flip, nullptr, Guard::None},
    {CameraControl::PowerLineFrequency, ktcam_set_power_line_frequency, ktcam_get_power_line_frequency, nullptr,
     Guard::None, false},
    {CameraControl::Cac, ktcam_set_cac, ktcam_get_cac, nullptr, Guard::None},
    {CameraControl::Ldci, ktcam_set_ldci, ktcam_get_ldci, nullptr, Guard::None},
};

// The table's rows, then any added before the first camera (addTableControl).
std::vector<UvcControl> &controlRows()
{
    static std::vector<UvcControl> rows(std::begin(kTableControls), std::end(kTableControls));
    return rows;
}

// The record's number of a value row, or null for a switch row.
int *valueMember(const UvcControl &row, CameraInfo &info)
{
    const ControlFacts &facts = controlFacts(row.id);
    return facts.range ? &facts.range(info)->value : nullptr;
}

bool &switchMember(const UvcControl &row, CameraInfo &info)
{
    return *controlFacts(row.id).status(info);
}

const UvcControl *findControl(CameraControl id)
{
    for (const UvcControl &row : controlRows())
        if (row.id == id)
            return &row;
    return nullptr;
}

bool guardHolds(Guard guard, const CameraInfo &info)
{
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::ExposureAuto:
        return info.exposure.mode == ExposureModeAuto;
    case Guard::ExposureManual:
        return info.exposure.mode == ExposureModeManual;
    case Guard::WbManual:
        return info.whiteBalance.mode == WbModeManual;
    }
    return false;
}

} // namespace

void UvcCamera::addTableControl(CameraControl id, IntSetter set, IntGetter get, RangeGetter range)
{
    controlRows().push_back({id, set, get, range, Guard::None});
}

// The bounds of the table's controls, as the device reports them.
void UvcCamera::readTableRanges(CameraInfo &info)
{
    for (const UvcControl &row : controlRows()) {
        if (!row.range || controlFacts(row.id).kept)
            continue;
        ControlRange &range = *controlFacts(row.id).range(info);
        int step = 0;
        row.range(m_handle, &range.min, &range.max, &range.defaultValue, &step);
    }
}

void UvcCamera::readKeptControls(CameraInfo &info)
{
    decideKeptSupport(info, [this, &info](const ControlFacts &f) {
        const UvcControl *row = findControl(f.id);
        if (!row || !m_handle)
            return false;
        ControlRange &range = *f.range(info);
        if (row->range && row->range(m_handle, &range.min, &range.max, &range.defaultValue, &range.step) != KTCAM_OK)
            return false;
        int value = 0;
        if (row->get(m_handle, &value) == KTCAM_OK)
            range.value = value;
        else if (row->range)
            range.value = range.defaultValue;
        else
            return false;
        return true;
    });
}

// One value to the device: nothing without a device, outside the mode
// that takes it, or when the device holds it already.
void UvcCamera::applyControl(CameraControl id, const QVariant &value, ControlApply apply)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        const ExposureMode mode = static_cast<ExposureMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if (!m_handle || deviceHolds(this, m_camInfo.exposure.mode, mode))
            return;
        qDebug() << "onSetExpMode:" << static_cast<int>(mode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.mode = mode;
        }
        const auto readInto = [this](IntGetter getter, int &member) {
            int value = 0;
            if (getter(m_handle, &value) == KTCAM_OK) {
                QMutexLocker lock(&m_mutex);
                member = value;
                deviceRead(this, member);
            }
        };
        if (mode == ExposureModeAuto) {
            ktcam_set_exposure_mode(m_handle, toLibraryMode(mode));
            // The second read gives the value the camera settled on.
            readInto(ktcam_get_exposure_compensation, m_camInfo.exposure.brightness.value);
            readInto(ktcam_get_exposure_compensation, m_camInfo.exposure.brightness.value);
            if (sendValue)
                emit sendExpCompValue(m_camInfo.exposure.brightness.value);
        } else if (mode == ExposureModeManual) {
            ktcam_set_exposure_mode(m_handle, toLibraryMode(mode));
            readInto(ktcam_get_exposure_time, m_camInfo.exposure.time.value);
            readInto(ktcam_get_exposure_gain, m_camInfo.exposure.gain.value);
            const bool longTime = m_camInfo.exposure.longTime.supported;
            if (longTime)
                readInto(ktcam_get_long_exposure_time, m_camInfo.exposure.longTime.value);
            if (sendValue) {
                emit sendExpTime(m_camInfo.exposure.time.value + (longTime ? m_camInfo.exposure.longTime.value : 0));
                emit sendExpGainValue(m_camInfo.exposure.gain.value);
                if (longTime)
                    emit sendLongExpTime(m_camInfo.exposure.longTime.value);
            }
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.region.check = false;
        }
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        const WbMode mode = static_cast<WbMode>(value.toInt());
        const bool sendValue = apply == ControlApply::Send;
        if (!m_handle || deviceHolds(this, m_camInfo.whiteBalance.mode, mode))
            return;
        qDebug() << "onSetWbMode:" << static_cast<int>(mode);
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.whiteBalance.mode = mode;
        }
        if (mode == WbModeAuto) {
            ktcam_set_white_balance_mode(m_handle, toLibraryMode(mode));
        } else if (mode == WbModeManual) {
            ktcam_set_white_balance_mode(m_handle, toLibraryMode(mode));
            int red = 0, green = 0, blue = 0;
            const bool redOk = ktcam_get_white_balance_component_red(m_handle, &red) == KTCAM_OK;
            const bool greenOk = ktcam_get_white_balance_component_green(m_handle, &green) == KTCAM_OK;
            const bool blueOk = ktcam_get_white_balance_component_blue(m_handle, &blue) == KTCAM_OK;
            {
                QMutexLocker lock(&m_mutex);
                WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
                if (redOk) {
                    wb.red.value = red;
                    deviceRead(this, wb.red.value);
                }
                if (greenOk) {
                    wb.green.value = green;
                    deviceRead(this, wb.green.value);
                }
                if (blueOk) {
                    wb.blue.value = blue;
                    deviceRead(this, wb.blue.value);
                }
                wb.region.check = false;
            }
            if (sendValue) {
                emit sendWbRedValue(m_camInfo.whiteBalance.red.value);
                emit sendWbGreenValue(m_camInfo.whiteBalance.green.value);
                emit sendWbBlueValue(m_camInfo.whiteBalance.blue.value);
            }
        }
        return;
    }
    case CameraControl::Monochrome: {
        const bool enable = value.toBool();
        if (!m_handle)
            return;
        int saturation = 0;
        {
            QMutexLocker lock(&m_mutex);
            if (enable) {
                m_camInfo.monochrome = true;
                if (m_camInfo.saturation.value == 0)
                    return;
                m_camInfo.oldSaturation = m_camInfo.saturation.value;
                saturation = 0;
            } else {
                saturation = m_camInfo.oldSaturation;
            }
            m_camInfo.saturation.value = saturation;
            m_camInfo.monochrome = saturation == 0;
        }
        qDebug().nospace() << "onSetMonoChromeStatus:" << enable << ", saturation=" << saturation;
        ktcam_set_saturation(m_handle, saturation);
        emit sendSaturationValue(saturation);
        return;
    }
    default:
        break;
    }
    const UvcControl *row = findControl(id);
    if (!row) {
        BaseCamera::applyControl(id, value, apply);
        return;
    }
    if (!m_handle || !guardHolds(row->guard, m_camInfo))
        return;
    const auto write = [&](auto &member, auto v) {
        if (deviceHolds(this, member, v))
            return false;
        if (row->logged)
            qDebug().noquote() << QByteArray(cameraControlRow(id)->setSlot) + ':' << v;
        {
            QMutexLocker lock(&m_mutex);
            member = v;
            if (id == CameraControl::Saturation)
                recordSaturation(m_camInfo, static_cast<int>(v));
        }
        row->set(m_handle, static_cast<int>(v));
        return true;
    };
    int *number = valueMember(*row, m_camInfo);
    const bool sent = number ? write(*number, value.toInt()) : write(switchMember(*row, m_camInfo), value.toBool());
    // The gains follow the temperature.
    if (sent && id == CameraControl::WhiteBalanceTemperature) {
        onGetWbRedValue();
        onGetWbGreenValue();
        onGetWbBlueValue();
    }
}

// A number is kept as read (the stored one on a failed read) and reported;
// a switch is on only when the device says exactly 1, a failed read is off.
void UvcCamera::queryControl(CameraControl id)
{
    switch (id) {
    case CameraControl::ExposureMode: {
        if (!m_handle)
            return;
        int mode = 0;
        const bool answered = ktcam_get_exposure_mode(m_handle, &mode) == KTCAM_OK;
        if (mode != 0 && mode != 1) {
            qDebug() << "onGetExpMode, unknown device mode" << mode;
            return;
        }
        const ExposureMode m = mode == 1 ? ExposureModeAuto : ExposureModeManual;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.exposure.mode = m;
            if (answered)
                deviceRead(this, m_camInfo.exposure.mode);
        }
        emit sendExpMode(m);
        return;
    }
    case CameraControl::WhiteBalanceMode: {
        if (!m_handle)
            return;
        int mode = 0;
        const bool answered = ktcam_get_white_balance_mode(m_handle, &mode) == KTCAM_OK;
        if (mode != 0 && mode != 1) {
            qDebug() << "onGetWbMode, unknown device mode" << mode;
            return;
        }
        const WbMode m = mode == 1 ? WbModeAuto : WbModeManual;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.whiteBalance.mode = m;
            if (answered)
                deviceRead(this, m_camInfo.whiteBalance.mode);
        }
        emit sendWbMode(m);
        return;
    }
    case CameraControl::Monochrome: {
        if (!m_handle)
            return;
        // A failed read leaves -1, which is neither monochrome nor a colour value
        // the device reported; it counts as colour.
        int saturation = -1;
        ktcam_get_saturation(m_handle, &saturation);
        const bool mono = saturation == 0;
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.monochrome = mono;
        }
        emit sendMonoChromeStatus(mono);
        return;
    }
    default:
        break;
    }
    const UvcControl *row = findControl(id);
    if (!row) {
        BaseCamera::queryControl(id);
        return;
    }
    if (!m_handle)
        return;
    int value = 0;
    const bool answered = row->get(m_handle, &value) == KTCAM_OK;
    if (int *number = valueMember(*row, m_camInfo)) {
        if (answered) {
            QMutexLocker lock(&m_mutex);
            *number = value;
            deviceRead(this, *number);
        }
        emitControlAnswer(this, id, *number);
        return;
    }
    bool &member = switchMember(*row, m_camInfo);
    const bool on = value == 1;
    {
        QMutexLocker lock(&m_mutex);
        member = on;
        if (answered)
            deviceRead(this, member);
    }
    emitControlAnswer(this, id, on);
}

// ---- Regions ---------------------------------------------------------------------

void UvcCamera::setRegion(RegionKind kind, bool enable, bool display, int x, int y, int width, int height)
{
    const bool exposure = kind == RegionKind::Exposure;
    CameraControlRegion &region = exposure ? m_camInfo.exposure.region : m_camInfo.whiteBalance.region;
    if (!m_handle || !region.enable)
        return;
    const CameraResolution frame = currentResolution();
    // From the displayed (rotated) picture back to the camera's own frame.
    const QRect r = rotateRect(x, y, width, height, m_camInfo.rotate, frame.width, frame.height);
    if (enable == region.check && display == region.displayRegion && r.x() == region.x && r.y() == region.y &&
        r.width() == region.width && r.height() == region.height)
        return;
    qDebug().nospace() << (exposure ? "onSetExpRegion (Rotated): enable=" : "onSetWBRegion (Rotated): enable=")
                       << enable << ", display=" << display << ", x=" << r.x() << ", y=" << r.y()
                       << ", width=" << r.width() << ", height=" << r.height();
    {
        QMutexLocker lock(&m_mutex);
        region.check = enable;
        region.displayRegion = display;
        region.x = r.x();
        region.y = r.y();
        region.width = r.width();
        region.height = r.height();
    }
    // Only the latest rectangle reaches the camera.
    regionDebounce(exposure ? m_expRegionTimer : m_wbRegionTimer, kRegionDelayMs, [this, kind, &region] {
        if (m_handle)
            writeRegion(kind, region);
    })->touch();
}

void UvcCamera::getRegion(RegionKind kind)
{
    if (!m_handle)
        return;
    const bool exposure = kind == RegionKind::Exposure;
    CameraControlRegion &region = exposure ? m_camInfo.exposure.region : m_camInfo.whiteBalance.region;
    int x = region.x, y = region.y, w = region.width, h = region.height;
    const bool on = readRegion(kind, x, y, w, h);
    {
        QMutexLocker lock(&m_mutex);
        region.check = on;
        region.x = x;
        region.y = y;
        region.width = w;
        region.height = h;
        if (!on) {
            if (exposure)
                defaultExposureRegion(region);
            else
                defaultWhiteBalanceRegion(region);
        }
    }
    if (!exposure)
        qDebug().noquote() << "m_camInfo.whiteBalance.region.enable m_camInfo.whiteBalance.region.enable "
                           << region.check;
    if (exposure)
        emit sendExpRegion(on, region.x, region.y, region.width, region.height);
    else
        emit sendWBRegion(on, region.x, region.y, region.width, region.height);
}

void UvcCamera::writeRegion(RegionKind kind, const CameraControlRegion &region)
{
    // The switches never reach the camera, only the rectangle.
    const RegionSetter setter =
        kind == RegionKind::Exposure ? ktcam_set_auto_exposure_region : ktcam_set_auto_whitebalance_region;
    setter(m_handle, region.x, region.y, region.width, region.height);
}

bool UvcCamera::readRegion(RegionKind kind, int &x, int &y, int &width, int &height)
{
    const RegionGetter getter =
        kind == RegionKind::Exposure ? ktcam_get_auto_exposure_region : ktcam_get_auto_whitebalance_region;
    getter(m_handle, &x, &y, &width, &height);
    // A rectangle inside the frame means the region is in use.
    const CameraResolution frame = currentResolution();
    return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width < frame.width && y + height < frame.height;
}

void UvcCamera::onSetExpRegion(bool enable, bool display, int x, int y, int width, int height)
{
    setRegion(RegionKind::Exposure, enable, display, x, y, width, height);
}

void UvcCamera::onSetWBRegion(bool enable, bool display, int x, int y, int width, int height)
{
    setRegion(RegionKind::WhiteBalance, enable, display, x, y, width, height);
}

void UvcCamera::onGetExpRegion()
{
    getRegion(RegionKind::Exposure);
}

void UvcCamera::onGetWBRegion()
{
    getRegion(RegionKind::WhiteBalance);
}

// ---- One-shot white balance ------------------------------------------------

void UvcCamera::onSetWhiteBalanceOnce()
{
    if (!m_handle)
        return;
    // The panel answers each mode with onSetWbMode, which runs during the waits.
    emit sendWbMode(WbModeAuto);
    waitMs(kWbOnceAutoMs);
    emit sendWbMode(WbModeManual);
    waitMs(kWbOnceHoldMs);
    onGetWbRedValue();
    onGetWbGreenValue();
    onGetWbBlueValue();
}

// ---- Resets: report defaults; the panel writes them back -------------------

void UvcCamera::onReset()
{
    onResetBasicSettings();
    onResetAdvancedSettings();
}

void UvcCamera::onResetBasicSettings()
{
    reportBasicDefaults();
}

void UvcCamera::onResetAdvancedSettings()
{
    reportAdvancedDefaults();
}

void UvcCamera::onResetExp()
{
    reportExposureDefaults();
}

void UvcCamera::onResetWB()
{
    reportWhiteBalanceDefaults();
}

void UvcCamera::onResetFocus()
{
    reportFocusDefaults(m_openParams.resolution);
}

void UvcCamera::onResetFunc()
{
    const CameraInfo &c = m_camInfo;
    emit sendHueValue(c.hue.defaultValue);
    emit sendSaturationValue(c.saturation.defaultValue);
    emit sendContrastValue(c.contrast.defaultValue);
    emit sendSharpnessValue(c.sharpness.defaultValue);
    onSetGammaMode(GammaModeValue, false);
    emit sendGammaMode(GammaModeValue);
    emit sendGammaValue(c.gamma.defaultValue);
    reportSwitchDefaults();
}

void UvcCamera::onResetLed()
{
    reportLedDefaults();
}

// ---- Whole state ------------------------------------------------------------------

namespace {

// The values the library reports, read back into a fill's record: each
// value the device answers for replaces the one from the settings database
// or the camera configuration, and the camera's record keeps it as the
// device's. Modes and switches map the library's words.
void readBackDeviceValues(CameraHandle *handle, const QObject *camera, const CameraInfo &own, CameraInfo &info)
{
    const auto read = [&](IntGetter getter, int &member) {
        int value = 0;
        if (getter(handle, &value) != KTCAM_OK)
            return;
        member = value;
        deviceReadInto(camera, own, info, member);
    };
    const auto readSwitch = [&](IntGetter getter, bool &member) {
        int value = 0;
        if (getter(handle, &value) != KTCAM_OK || (value != 0 && value != 1))
            return;
        member = value == 1;
        deviceReadInto(camera, own, info, member);
    };
    const auto readMode = [&](IntGetter getter, auto &member, auto automatic, auto manual) {
        int value = 0;
        if (getter(handle, &value) != KTCAM_OK || (value != 0 && value != 1))
            return;
        member = value == 1 ? automatic : manual;
        deviceReadInto(camera, own, info, member);
    };
    readMode(ktcam_get_exposure_mode, info.exposure.mode, ExposureModeAuto, ExposureModeManual);
    readMode(ktcam_get_white_balance_mode, info.whiteBalance.mode, WbModeAuto, WbModeManual);
    for (const UvcControl &row : controlRows())
        if (int *number = valueMember(row, info))
            read(row.get, *number);
    read(ktcam_get_gamma_mode, info.gammaMode);
    for (const UvcControl &row : controlRows())
        if (!valueMember(row, info))
            readSwitch(row.get, switchMember(row, info));
    if (info.monochromeSupported) {
        info.monochrome = info.saturation.value == 0;
        if (info.saturation.value != 0)
            info.oldSaturation = info.saturation.value;
    }
}

} // namespace

void UvcCamera::onGetAllInfo()
{
    CameraInfo info = readAllInfo();
    if (m_handle)
        readBackDeviceValues(m_handle, this, m_camInfo, info);
    // The Y family has the two scene presets even when its fill does not say so.
    if (isYSeriesPid(info.pid) && !info.sceneSupported) {
        info.sceneSupported = true;
        info.sceneModeAvailable[DisplayModeBiology] = true;
        info.sceneModeAvailable[DisplayModeIndustry] = true;
        applyBasicSceneDefaults(info, info.sceneMode);
    }
    emit sendAllInfo(info);
}

void UvcCamera::reportDeviceGammaMode()
{
    int value = 0;
    if (m_handle)
        ktcam_get_gamma_mode(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaMode = value;
    }
    emit sendGammaMode(static_cast<GammaMode>(value));
}

void UvcCamera::setDeviceGammaMode(GammaMode mode, bool sendValue, const std::function<QVector<QPointF>()> &readCurve)
{
    if (!m_handle || mode == m_camInfo.gammaMode)
        return;
    qDebug() << "onSetGammaMode" << int(mode);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaMode = mode;
    }
    ktcam_set_gamma_mode(m_handle, mode);
    if (mode != GammaModeValue) {
        const QVector<QPointF> curve = readCurve();
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = curve;
    } else {
        // A failed read keeps the value the record had.
        int value = m_camInfo.gamma.value;
        if (ktcam_get_gamma(m_handle, &value) == KTCAM_OK) {
            QMutexLocker lock(&m_mutex);
            m_camInfo.gamma.value = value;
        }
    }
    if (!sendValue)
        return;
    if (mode != GammaModeValue)
        emit sendGammaBezierCurve(m_camInfo.gammaCurve);
    else
        emit sendGammaValue(m_camInfo.gamma.value);
}

void UvcCamera::setGammaCurveLater(const QVector<QPointF> &points)
{
    if (!m_handle)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.gammaCurve = points;
    }
    if (!m_gammaCurveTimer) {
        m_gammaCurveTimer = new QTimer(this);
        m_gammaCurveTimer->setSingleShot(true);
        m_gammaCurveTimer->setInterval(kCurveDelayMs);
        connect(m_gammaCurveTimer, &QTimer::timeout, this, [this] { writeGammaCurve(); });
    }
    if (!m_gammaCurveTimer->isActive())
        m_gammaCurveTimer->start();
}

void UvcCamera::writeGammaCurve()
{
    if (!m_handle)
        return;
    const QVector<QPointF> &curve = m_camInfo.gammaCurve;
    const int n = std::min<int>(curve.size(), kMaxCurvePoints);
    unsigned char bytes[2 * kMaxCurvePoints] = {};
    for (int i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(static_cast<int>(curve[i].x()));
        bytes[2 * i + 1] = static_cast<unsigned char>(static_cast<int>(curve[i].y()));
    }
    // Only the points in the buffer are counted: the camera takes 25.
    ktcam_set_gamma_bezier_curve(m_handle, bytes, n);
}

QVector<QPointF> UvcCamera::readDeviceGammaCurve(CameraHandle *handle)
{
    unsigned char points[2 * kMaxCurvePoints] = {};
    int count = 0;
    QVector<QPointF> curve;
    if (!handle || ktcam_get_gamma_bezier_curve(handle, points, kMaxCurvePoints, &count) != KTCAM_OK || count < 2) {
        curve << QPointF(0, 0) << QPointF(255, 255);
        return curve;
    }
    count = std::min(count, kMaxCurvePoints);
    for (int i = 0; i < count; ++i)
        curve << QPointF(points[2 * i], points[2 * i + 1]);
    return curve;
}

void UvcCamera::setGridFocusRegionStatus(bool enable)
{
    if (!m_handle || enable == m_camInfo.focus.region.check)
        return;
    qDebug() << "onSetFocusRegionStatus" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.focus.region.check = enable;
    }
    writeGridFocusRegion();
}

void UvcCamera::setGridFocusRegion(bool display, int mode, int x, int y)
{
    if (!m_handle)
        return;
    FocusGridRegion &g = m_camInfo.focus.region;
    {
        QMutexLocker lock(&m_mutex);
        g.displayRegion = display;
    }
    if (!g.check || (g.mode == mode && g.x.value == x && g.y.value == y))
        return;
    qDebug().nospace() << "onSetFocusRegion, display=" << display << ", mode =" << mode << ", x=" << x << ", y=" << y;
    {
        QMutexLocker lock(&m_mutex);
        g.mode = mode;
        g.x.value = x;
        g.y.value = y;
    }
    writeGridFocusRegion();
}

void UvcCamera::writeGridFocusRegion()
{
    const FocusGridRegion &g = m_camInfo.focus.region;
    ktcam_set_focus_region_v2(m_handle, g.check ? 1 : 0, g.mode, g.x.value, g.y.value);
}

void UvcCamera::readGridFocusRegion(int &enable, int &mode, int &x, int &y)
{
    ktcam_get_focus_region_v2(m_handle, &enable, &mode, &x, &y);
}

void UvcCamera::reportGridFocusRegion()
{
    if (!m_handle)
        return;
    FocusGridRegion &g = m_camInfo.focus.region;
    int enable = 0, mode = g.mode, x = g.x.value, y = g.y.value;
    readGridFocusRegion(enable, mode, x, y);
    {
        QMutexLocker lock(&m_mutex);
        g.mode = mode;
        g.x.value = x;
        g.y.value = y;
        g.check = enable == 1;
    }
    emit sendFocusRegion(mode, x, y);
}

void UvcCamera::writeScene(DisplayMode mode)
{
    qDebug() << "onSetSceneMode" << int(mode);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.sceneMode = mode;
    }
    ktcam_set_scene(m_handle, mode);
    {
        QMutexLocker lock(&m_mutex);
        applySceneMode(m_camInfo, mode);
    }
}

void UvcCamera::takeScenePreset(DisplayMode mode, ControlApply apply)
{
    if (!m_handle || mode == m_camInfo.sceneMode)
        return;
    writeScene(mode);
    // The camera applies the preset itself; the panel follows it.
    if (apply == ControlApply::Send)
        reportUsbScenePresetDefaults();
}

void UvcCamera::takeGammaMode(GammaMode mode, ControlApply apply)
{
    setDeviceGammaMode(mode, apply == ControlApply::Send, [this] { return readDeviceGammaCurve(m_handle); });
}

const models::SharedSetter<UvcCamera> UvcCamera::kSetScenePreset{
    CameraControl::SceneMode, [](UvcCamera &c, const QVariant &v, ControlApply apply) {
        c.takeScenePreset(static_cast<DisplayMode>(v.toInt()), apply);
    }};
const models::SharedSetter<UvcCamera> UvcCamera::kSetGammaMode{
    CameraControl::GammaMode, [](UvcCamera &c, const QVariant &v, ControlApply apply) {
        c.takeGammaMode(static_cast<GammaMode>(v.toInt()), apply);
    }};
const models::SharedGetter<UvcCamera> UvcCamera::kGetScenePreset{CameraControl::SceneMode,
                                                                 [](UvcCamera &c) { c.reportDeviceScene(); }};
const models::SharedGetter<UvcCamera> UvcCamera::kGetGammaMode{CameraControl::GammaMode,
                                                               [](UvcCamera &c) { c.reportDeviceGammaMode(); }};

void UvcCamera::reportDeviceScene()
{
    if (!m_handle)
        return;
    int value = m_camInfo.sceneMode;
    ktcam_get_scene(m_handle, &value);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.sceneMode = value;
    }
    emit sendSceneModeValue(static_cast<DisplayMode>(value));
}

// ---- motorised zoom ----------------------------------------------------------------------------

void UvcCamera::setZoom(int value)
{
    if (!m_handle || deviceHolds(this, m_camInfo.zoom.value, value))
        return;
    qDebug() << "onSetZoomValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.zoom.value = value;
    }
    ktcam_set_zoom(m_handle, value);
}

void UvcCamera::setDigitalZoom(int value)
{
    if (!m_handle || deviceHolds(this, m_camInfo.dzoom.value, value))
        return;
    qDebug() << "onSetDZoomValue:" << value;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.dzoom.value = value;
    }
    ktcam_set_zoom(m_handle, m_camInfo.zoom.max + value);
}

void UvcCamera::setZoomRelative(int step)
{
    qDebug() << "onSetZoomRelativeValue:" << step;
    ktcam_set_zoom_relative(m_handle, step & 0xFF, m_camInfo.dzoom.value & 0xFF, m_camInfo.zoomSpeed.value & 0xFF);
}

void UvcCamera::getZoom()
{
    if (!m_handle)
        return;
    int position = 0;
    ktcam_get_zoom(m_handle, &position);
    emit sendZoomValue(std::min(position, m_camInfo.zoom.max));
}

void UvcCamera::getDigitalZoom()
{
    if (!m_handle)
        return;
    int position = 0;
    ktcam_get_zoom(m_handle, &position);
    const int digital = std::max(position - m_camInfo.zoom.max, 0);
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.dzoom.value = digital;
    }
    emit sendDZoomValue(digital);
}

void UvcCamera::getZoomRelative(int &value)
{
    if (!m_handle)
        return;
    ktcam_get_zoom(m_handle, &value);
    const int zoomMax = m_camInfo.zoom.max;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.zoom.value = std::min(value, zoomMax);
        m_camInfo.dzoom.value = value > zoomMax ? value - zoomMax : 0;
    }
    qDebug().nospace() << "onGetZoomRelativeValue zoom=" << m_camInfo.zoom.value << ", dzoom=" << m_camInfo.dzoom.value
                       << ", value=" << value;
}

