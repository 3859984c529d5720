// GenericCamera's construction, model defaults and capability discovery:
// the support list decides which features are on and which values are read;
// the zoom description of the model splits the optical travel into ratio
// segments; the scene presets set the picture defaults per scene mode.
#include "camera/GenericCamera.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

#include "camera/ScenePresets.h"
#include "camera/ZoomDescription.h"
#include "camera/control/ControlSupport.h"
#include "foundation/SettingIni.h"

namespace {

constexpr int kSupportBufferSize = 255;
constexpr const char *kProgramVersion = "5.6.1";

// The %1 takes the product id. The exposure, gain and picture numbers repeat those of
// initModelCapabilities (56, 150, 515, 256, 400, 50, 128, 50, 8), so a changed default has to go
// into both places to keep a new row and the model defaults alike.
const QString kGenericRowSql = QStringLiteral(
    "insert into camera (pid, isnv12,decodeWay,exposureMode,exposureGain,exposureCompensation,exposureTime,Zoom,"
    "whiteBalanceMode,whiteBalanceR,whiteBalanceG,whiteBalanceB,hueValue,saturationValue,contrastValue,"
    "sharpnessValue,flip,mirror,focusMode,focusValue,HDRValue,defogMode,frameMode,resolution,fps,bitrate,"
    "pictureResolution) values ('%1',1,1,1,0,56,150,0,0,515,256,400,50,128,50,8,0,0,2,0,6,0,0,'1920x1080',30,1,"
    "'1920x1080')");

// Sets the bounds only: value, supported and the ui fields stay as they are, and a value outside
// the new bounds is not pulled in. This lets discovery set a range before or after reading the
// value.
void setRange(ControlRange &r, int min, int max, int defaultValue, int step)
{
    r.min = min;
    r.max = max;
    r.defaultValue = defaultValue;
    r.step = step;
}

CaptureCapability defaultCapability(int format)
{
    return CaptureCapability(format, CameraResolution(1920, 1080), {30, 60}, 60, {86000}, 86000);
}

// One segment over every non-negative position, from ratio 1 with no practical upper end. readZoom
// uses it when the model has no zoom description.
ZoomSegment startingSegment()
{
    ZoomSegment s;
    s.lower = 0;
    s.upper = 0x7FFFFFFF;
    s.startRatio = 1.0;
    s.endRatio = std::numeric_limits<double>::max();
    s.factor = 10;
    return s;
}

// Byte k of the list counts only when the list is longer than k.
bool supportBit(const QByteArray &support, int byte, int bit)
{
    // The size test must come first, because QByteArray::at needs a valid index. With a four-byte
    // list every question about byte 4 or later is answered with false, so a short list simply
    // offers fewer features.
    return support.size() > byte && (static_cast<unsigned char>(support.at(byte)) >> bit) & 1u;
}

using IntGetter = int (*)(CameraHandle *, int *);

} // namespace

// A pid of -1 stands for no fixed model: no model key or camera name is set here, and
// fillCameraInfo looks for the product id in m_uniqueName instead. With any other pid the name set
// here is still without its suffix, which only the camera itself can report.
GenericCamera::GenericCamera(int pid)
    : m_pid(pid)
{
    m_defaultRowSql = kGenericRowSql;
    m_rangeVersionThreshold = 0;
    m_minUpgradeVersion = 0;
    m_modelSuffixVersion = 0;
    m_resolutionMap.clear();
    m_resolutionMap[StreamFormatNv12].push_back(defaultCapability(StreamFormatNv12));
    m_resolutionMap[StreamFormatMjpeg].push_back(defaultCapability(StreamFormatMjpeg));
    if (m_pid == -1) {
        m_jsonConfig.setName(QStringLiteral("generic"));
    } else {
        m_modelKey = modelKey(m_pid);
        m_cameraName = m_modelKey;
        m_jsonConfig.setName(m_cameraName);
    }
    initModelCapabilities();
}

GenericCamera::~GenericCamera() = default;

// Sets its flags without asking the support list, so they hold for every camera this class fills,
// including one that gives no list at all.
void GenericCamera::enableProgramFeatures(CameraInfo &info)
{
    info.histogramSupported = true;
    info.histogramBoundaries = {{0, 0, 255}, {1, 0, 255}, {2, 0, 255}};
    info.blackBalance.supported = true;
    info.blackBalance.region.enable = true;
    info.negativeSupported = true;
    info.roiRegion.enable = true;
    info.ffcSupported = true;
}

QString GenericCamera::defaultRowSql()
{
    return kGenericRowSql;
}

// Turns a product id into a name: the top hex digit picks the series letter and the lower three
// digits follow in hex, padded with zeros. 0x1471 has series 1, hence "y471"; 0x0488 gives "v488"
// and 0x1007 gives "y007".
QString GenericCamera::modelKey(int pid)
{
    static const char kSeries[] = {'v', 'y', 't', 'h', 'g'};
    const int series = (pid >> 12) & 0xF;
    // Series from 5 up have no letter in the table and use their own hex digit, so 0xE544 becomes
    // "e544".
    const QChar letter = series < 5 ? QChar::fromLatin1(kSeries[series]) : QString::number(series, 16).at(0);
    return QStringLiteral("%1%2").arg(letter).arg(pid & 0xFFF, 3, 16, QLatin1Char('0'));
}

bool GenericCamera::isSystemSupported()
{
    return true;
}

// Fills m_modelDefaults with starting values and ranges before any camera is asked. Many of the
// support flags set here are decided again in fillCameraInfo, by the support list or, without one,
// by switching them off.
void GenericCamera::initModelCapabilities()
{
    CameraInfo &d = m_modelDefaults;
    d.captureCapability = defaultCapability(StreamFormatNv12);
    d.snapResolution = d.captureCapability.resolution;
    d.focus.value.supported = false;
    d.exposure.supported = true;
    d.exposure.mode = ExposureModeAuto;
    setRange(d.exposure.brightness, 0, 250, 56, 1);
    setRange(d.exposure.time, 1, 333, 150, 1);
    setRange(d.exposure.gain, 0, 33, 0, 1);
    d.exposure.region.enable = true;
    d.exposure.region.displayRegion = true;
    defaultExposureRegion(d.exposure.region);
    d.whiteBalance.supported = true;
    d.whiteBalance.mode = WbModeManual;
    setRange(d.whiteBalance.temperature, 2000, 15000, 7000, 1);
    setRange(d.whiteBalance.red, 1, 4095, 515, 1);
    setRange(d.whiteBalance.green, 1, 4095, 256, 1);
    setRange(d.whiteBalance.blue, 1, 4095, 400, 1);
    d.whiteBalance.region.enable = true;
    d.whiteBalance.region.displayRegion = true;
    defaultWhiteBalanceRegion(d.whiteBalance.region);
    d.blackBalance.supported = true;
    d.blackBalance.region.enable = true;
    d.blackBalance.region.displayRegion = true;
    defaultBlackBalanceRegion(d.blackBalance.region);
    // The pointers refer to members of m_modelDefaults, so the loop below writes straight into it.
    // A further picture control needs only a row here, with its bounds and default.
    const struct
    {
        ControlRange *range;
        int min, max, def;
    } pictures[] = {{&d.hue, 0, 100, 50},  {&d.saturation, 0, 255, 128}, {&d.contrast, 0, 100, 50},
                    {&d.sharpness, 0, 15, 8}, {&d.gamma, 0, 3, 1},         {&d.drc, 0, 255, 0}};
    for (const auto &p : pictures) {
        p.range->supported = true;
        setRange(*p.range, p.min, p.max, p.def, 1);
    }
    d.flipMirrorSupported = true;
    d.powerlineFrequencySupported = true;
    d.cacSupported = true;
    d.ldciSupported = true;
    d.negativeSupported = true;
}

// The order of the steps matters. Configuration, database and base class come first, so what the
// camera reports replaces them. The product id must be known before readWhiteBalance tests its
// series, and the suffix must be in m_cameraName before the zoom description and scene presets are
// looked up by that name. Scene defaults follow the reads, since they build on the values read.
bool GenericCamera::fillCameraInfo(CameraInfo &info)
{
    getCameraConfig(info);
    getCameraInfoFromDb(info);
    UvcCamera::fillCameraInfo(info);
    // It offers what its support bytes name, and none names a control added
    // after the camera table's layout.
    decideKeptSupport(info, [](const ControlFacts &) { return false; });

    if (m_pid != -1) {
        info.pid = m_pid;
        qDebug().noquote() << "Generic use specified PID:" << QString::number(m_pid, 16);
    } else {
        // Stays in place when the unique name holds no readable product id.
        info.pid = 0x1FFF;
        // The four characters after the marker are read as hex: a name containing "PID_1471" gives
        // 0x1471, as the search ignores case.
        const int at = m_uniqueName.indexOf(QLatin1String("pid_"), 0, Qt::CaseInsensitive);
        if (!m_uniqueName.isEmpty() && at >= 0) {
            bool ok = false;
            const int parsed = m_uniqueName.mid(at + 4, 4).toInt(&ok, 16);
            // toInt also accepts shorter text, so a name that ends in "pid_14" would pass as 0x14
            // without the length test.
            if (ok && m_uniqueName.mid(at + 4, 4).size() == 4) {
                info.pid = parsed;
                qDebug().noquote() << "Generic parsed PID from uniqueName:" << QString::number(parsed, 16);
            }
        }
    }

    int count = 0;
    unsigned char buffer[kSupportBufferSize] = {};
    // Without an open handle the call is skipped and counted as failed, which leads to the same
    // fallback as a camera that lacks the support call.
    const int supportResult = m_handle ? ktcam_get_support(m_handle, &count, buffer) : KTCAM_FAILED;
    if (supportResult == KTCAM_OK)
        qDebug() << "Generic support API available, byteLen=" << count;
    else
        qDebug() << "Generic support API not available, using fallback logic";
    // A successful call that reports no bytes is treated like a failed one; otherwise the branch
    // below would read features from an empty list.
    const bool usable = supportResult == KTCAM_OK && count > 0;
    const QByteArray support =
        usable ? QByteArray(reinterpret_cast<const char *>(buffer), std::min(count, kSupportBufferSize)) : QByteArray();

    info.liveFusionSupported = true;
    info.liveStitchingSupported = true;

    // The suffix follows the model key once, however often the fill runs.
    info.modelSuffix.clear();
    // With a support list its byte 4, bit 5 decides whether a suffix is asked for. Without one the
    // firmware version decides, and the constructor's threshold of 0 lets any non-negative version
    // through. A failed call or a zero character leaves the suffix empty.
    if ((usable && supportBit(support, 4, 5)) || (!usable && info.firmwareVersion >= m_modelSuffixVersion)) {
        char suffix = 0;
        if (m_handle && ktcam_get_model_suffix(m_handle, &suffix) == KTCAM_OK && suffix != 0)
            info.modelSuffix = QString(QChar::fromLatin1(suffix));
    }
    // From here on the name is complete, for example "e544" and "u" give "e544u". The zoom lookup,
    // the scene presets and checkUpgradeFileName all use this form, so it has to be set before any
    // of them runs.
    m_cameraName = m_modelKey + info.modelSuffix;
    qDebug().noquote() << "Generic suffix=" + info.modelSuffix;

    // The folded version is split back from its decimal digits, the last two being separate parts:
    // 172 shows as 1.7.2 and 1234 as 12.3.4.
    const int v = info.firmwareVersion;
    m_versionText = QStringLiteral("%1.%2.%3").arg(v / 100).arg((v % 100) / 10).arg(v % 10) + info.modelSuffix +
                    QLatin1Char(' ') + QLatin1String(kProgramVersion);
    info.versionText = m_versionText;

    // Without a usable list there is nothing to say which getters the camera answers, so these
    // controls are switched off, even those the model defaults had on. Their values stay as the
    // configuration, database and base class left them.
    if (!usable) {
        for (bool *flag : {&info.focus.value.supported, &info.zoom.supported, &info.dzoom.supported,
                           &info.led.supported, &info.exposure.supported, &info.whiteBalance.supported,
                           &info.hue.supported, &info.saturation.supported, &info.monochromeSupported,
                           &info.contrast.supported, &info.sharpness.supported, &info.gamma.supported,
                           &info.gammaModeSupported, &info.drc.supported, &info.flipMirrorSupported,
                           &info.powerlineFrequencySupported, &info.cacSupported, &info.cacLevel.supported,
                           &info.defogSupported, &info.ldciSupported, &info.sharpnessEnhancementSupported,
                           &info.highPerformanceSupported, &info.contrastEnhancement.supported,
                           &info.sceneSupported})
            *flag = false;
        setRange(info.drc, 0, 255, 0, 1);
    } else {
        // A getter that fails leaves its member as it was.
        const auto read = [this](IntGetter getter, int &target) {
            // The getter writes into a local, and target is changed only after KTCAM_OK, so a
            // failed read keeps the earlier value.
            int value = 0;
            if (getter(m_handle, &value) != KTCAM_OK)
                return false;
            target = value;
            return true;
        };
        readFocus(info, support);
        readZoom(info, support);
        info.led.supported = supportBit(support, 4, 1);
        if (info.led.supported)
            readLeds(info);
        readExposure(info, support);
        readWhiteBalance(info, support);

        // Each row ties a control to its support bit and getter; hue, for instance, is byte 1, bit
        // 1. A control whose bit is clear is marked unsupported and its getter is never called
        // from here.
        const struct
        {
            ControlRange *range;
            int byte, bit;
            IntGetter getter;
        } pictures[] = {{&info.hue, 1, 1, ktcam_get_hue},
                        {&info.saturation, 1, 3, ktcam_get_saturation},
                        {&info.contrast, 1, 4, ktcam_get_contrast},
                        {&info.sharpness, 1, 2, ktcam_get_sharpness},
                        {&info.gamma, 2, 7, ktcam_get_gamma}};
        for (const auto &p : pictures) {
            p.range->supported = supportBit(support, p.byte, p.bit);
            if (p.range->supported)
                read(p.getter, p.range->value);
        }
        // Monochrome has no support bit of its own here: it is saturation at 0. If the saturation
        // read failed, the value held before decides.
        info.monochromeSupported = info.saturation.supported;
        if (info.saturation.supported)
            info.monochrome = info.saturation.value == 0;

        info.gammaModeSupported = supportBit(support, 4, 7);
        if (info.gammaModeSupported) {
            int mode = 0;
            if (read(ktcam_get_gamma_mode, mode)) {
                // Any nonzero mode counts as the curve. The points are fetched only then, and with
                // false, so a failed fetch keeps the curve already held.
                info.gammaMode = mode != 0 ? GammaModeCurve : GammaModeValue;
                if (mode != 0)
                    readGammaCurve(info.gammaCurve, false);
            }
        }
        setRange(info.drc, 0, 255, 0, 1);

        info.drc.supported = supportBit(support, 3, 5);
        if (info.drc.supported)
            read(ktcam_get_drc, info.drc.value);
        // Only 1 means on; any other number read, such as 2, means off. A failed read leaves the
        // switch as it was.
        const auto readSwitch = [&](IntGetter getter, bool &target) {
            int value = 0;
            if (read(getter, value))
                target = value == 1;
        };
        // Either of two bits is enough, and both directions are then read.
        info.flipMirrorSupported = supportBit(support, 1, 0) || supportBit(support, 0, 7);
        if (info.flipMirrorSupported) {
            readSwitch(ktcam_get_flip, info.flip);
            readSwitch(ktcam_get_mirror, info.mirror);
        }
        info.powerlineFrequencySupported = supportBit(support, 0, 6);
        if (info.powerlineFrequencySupported)
            readSwitch(ktcam_get_power_line_frequency, info.powerlineFrequency);
        // The level form takes precedence over the plain switch and must be decided first: when a
        // camera sets both bits, only cacLevel is offered and the switch is neither offered nor
        // read.
        info.cacLevel.supported = supportBit(support, 6, 5);
        info.cacSupported = supportBit(support, 3, 6) && !info.cacLevel.supported;
        if (info.cacSupported)
            readSwitch(ktcam_get_cac, info.cac);
        if (info.cacLevel.supported)
            read(ktcam_get_cac_level, info.cacLevel.value);
        info.defogSupported = supportBit(support, 4, 2);
        if (info.defogSupported)
            readSwitch(ktcam_get_defog, info.defog);
        info.ldciSupported = supportBit(support, 3, 7);
        if (info.ldciSupported)
            readSwitch(ktcam_get_ldci, info.ldci);
        info.sharpnessEnhancementSupported = supportBit(support, 5, 1);
        if (info.sharpnessEnhancementSupported)
            readSwitch(ktcam_get_sharpness_enhancement, info.sharpnessEnhancement);
        info.highPerformanceSupported = supportBit(support, 5, 2);
        if (info.highPerformanceSupported)
            readSwitch(ktcam_get_high_performance_mode, info.highPerformance);
        info.contrastEnhancement.supported = supportBit(support, 6, 0);
        if (info.contrastEnhancement.supported)
            read(ktcam_get_contrast_enhancement, info.contrastEnhancement.value);
        info.sceneSupported = supportBit(support, 3, 4);
        if (info.sceneSupported) {
            // A camera without a preset entry starts from the scene it reports.
            int scene = info.sceneMode;
            // A failed read has two outcomes. With a preset entry for the model the whole scene
            // feature is switched off; without one it stays on and keeps the mode info already
            // held.
            const bool sceneRead = read(ktcam_get_scene, scene);
            if (hasScenePreset(m_cameraName))
                info.sceneSupported = sceneRead;
            if (sceneRead)
                info.sceneMode = scene;
        }
    }

    // Scene tail.
    if (info.sceneSupported) {
        if (hasScenePreset(m_cameraName)) {
            // The copy has to be taken after all device reads and before applySceneMode changes
            // info. It is the base handed to applyScenePreset, also on later scene changes, so one
            // scene's defaults do not build on those of another.
            m_sceneBaseInfo = info;
            fillSceneModeAvailability(m_cameraName, info.sceneModeAvailable);
        } else {
            // Without a preset entry only the scenes covered by the basic defaults are offered.
            info.sceneModeAvailable[DisplayModeBiology] = true;
            info.sceneModeAvailable[DisplayModeIndustry] = true;
            info.sceneModeAvailable[DisplayModeMetallography] = false;
        }
        // Applied during discovery as well, so the picture defaults already fit the scene in use
        // and not only after the first change of scene.
        applySceneMode(info, static_cast<DisplayMode>(info.sceneMode));
    } else {
        info.sceneModeAvailable[DisplayModeBiology] = false;
        info.sceneModeAvailable[DisplayModeIndustry] = false;
        info.sceneModeAvailable[DisplayModeMetallography] = false;
    }

    // Comes last so that its flags stand over whatever the configuration, the database or the
    // support list left in them.
    enableProgramFeatures(info);
    qDebug() << "Generic camera info initialized, version=" << info.firmwareVersion;
    return true;
}

// Reads focus value, mode, region and speed as the support list allows. When byte 0, bit 0 is
// clear it returns at once, leaving the other focus fields as they were.
void GenericCamera::readFocus(CameraInfo &info, const QByteArray &support)
{
    info.focus.value.supported = supportBit(support, 0, 0);
    if (!info.focus.value.supported)
        return;
    int value = 0;
    if (ktcam_get_focus(m_handle, &value) == KTCAM_OK)
        info.focus.value.value = value;
    int mode = 0;
    // The extended getter is tried first and the plain one only when it fails. If both fail, the
    // mode in info stays.
    bool modeRead = ktcam_get_focus_mode_ex(m_handle, &mode) == KTCAM_OK;
    if (!modeRead) {
        mode = 0;
        modeRead = ktcam_get_focus_mode(m_handle, &mode) == KTCAM_OK;
    }
    if (modeRead) {
        // A mode number other than 0, 1 or 2 matches no branch and leaves the earlier mode.
        if (mode == 0)
            info.focus.mode = FocusModeManual;
        else if (mode == 1)
            info.focus.mode = FocusModeAuto;
        else if (mode == 2)
            info.focus.mode = FocusModeOnce;
    }
    FocusInfo &f = info.focus;
    f.autoSupported = f.manualSupported = f.onceSupported = f.areaSelectable = true;
    info.motorCenterSupported = true;
    // This bit works the other way round from its neighbours: set, it takes manual focus and motor
    // centring away.
    if (supportBit(support, 0, 2)) {
        f.manualSupported = false;
        info.motorCenterSupported = false;
    }
    // The rectangle form wins over the grid form when both bits are set, and only the chosen one
    // is filled. regionVersion tells later code which of regionV2 and region to use.
    if (supportBit(support, 0, 5)) {
        f.regionVersion = 2;
        f.regionV2.enable = true;
        int enable = 0;
        CameraControlRegion &r = f.regionV2;
        // Starting from the stored rectangle and copying back only on success keeps it whole when
        // the call fails; enable then stays 0, so the region counts as not in use.
        int x = r.x, y = r.y, w = r.width, h = r.height;
        if (ktcam_get_focus_region_v3(m_handle, &enable, &x, &y, &w, &h) == KTCAM_OK) {
            r.x = x;
            r.y = y;
            r.width = w;
            r.height = h;
        }
        r.check = enable == 1 || !f.areaSelectable;
        // The same as displayRegion || !r.check. A region hidden on purpose stays hidden while the
        // camera is using it; in all other cases it is shown, and one not in use also gets the
        // default rectangle for the current resolution.
        if (!(!r.displayRegion && r.check)) {
            r.displayRegion = true;
            if (!r.check)
                defaultFocusRegion(info.captureCapability.resolution, r);
        }
    } else if (supportBit(support, 0, 4)) {
        f.regionVersion = 1;
        f.region.enable = true;
        f.region.modeSelectable = true;
        int enable = 0, mode = f.region.mode, x = f.region.x.value, y = f.region.y.value;
        if (ktcam_get_focus_region_v2(m_handle, &enable, &mode, &x, &y) == KTCAM_OK) {
            f.region.mode = mode;
            f.region.x.value = x;
            f.region.y.value = y;
        }
        f.region.check = enable == 1 || !f.areaSelectable;
        f.region.displayRegion = f.region.displayRegion || !f.region.check;
        // The grid depends on the mode: mode 0 has columns 0 to 16 and rows 0 to 14, mode 1 has 0
        // to 4 both ways, each with its centre as default (8 and 7, or 2 and 2). The step is
        // passed back in because setRange would otherwise replace it. Any other mode keeps its
        // ranges.
        if (f.region.mode == 0) {
            setRange(f.region.x, 0, 16, 8, f.region.x.step);
            setRange(f.region.y, 0, 14, 7, f.region.y.step);
        } else if (f.region.mode == 1) {
            setRange(f.region.x, 0, 4, 2, f.region.x.step);
            setRange(f.region.y, 0, 4, 2, f.region.y.step);
        }
        f.region.yAdjustable = false;
    }
    f.speed.supported = support.size() > 6 && supportBit(support, 6, 3);
    if (f.speed.supported) {
        int speed = 0;
        if (ktcam_get_focus_speed(m_handle, &speed) == KTCAM_OK)
            f.speed.value = speed;
    }
}

// Divides one device position between optical and digital zoom: what exceeds zoom.max becomes
// digital. With a max of 1000, position 1200 gives 1000 and 200, while 1000 gives 1000 and 0.
// zoom.max must therefore hold its final value before the call.
void GenericCamera::splitZoomPosition(CameraInfo &info, int position)
{
    if (position > info.zoom.max) {
        info.zoom.value = info.zoom.max;
        info.dzoom.value = position - info.zoom.max;
    } else {
        info.zoom.value = position;
        info.dzoom.value = 0;
    }
}

// Optical and digital zoom share one support bit, because the camera reports a single position for
// both. The relative and speed flags are set before the early return, so they are up to date even
// for a camera without zoom.
void GenericCamera::readZoom(CameraInfo &info, const QByteArray &support)
{
    info.zoom.supported = info.dzoom.supported = supportBit(support, 1, 5);
    info.zoomRelativeSupported = supportBit(support, 1, 7);
    info.zoomSpeed.supported = supportBit(support, 2, 0);
    if (!info.zoom.supported)
        return;
    const auto readSpeed = [&] {
        int speed = 0;
        if (ktcam_get_zoom_speed(m_handle, &speed) == KTCAM_OK)
            info.zoomSpeed.value = speed;
        // The range is set even when the speed itself could not be read.
        info.zoomSpeed.min = 0;
        info.zoomSpeed.max = 2;
        info.zoomSpeed.defaultValue = 1;
    };
    if (info.zoomSpeed.supported)
        readSpeed();
    // Emptied first so that a repeated fill does not add to the segments of the one before.
    info.zoomSegments.clear();
    qDebug().noquote() << "m_cameraName = " + m_cameraName;
    // Looked up under the name with its suffix, so variants of one model can have different
    // descriptions.
    const QJsonObject model = SettingIni::instance()->readCameraZoomConfiguration(m_cameraName);
    const QJsonObject config = model.value(QLatin1String("zoom_config")).toObject();
    // A zoom_config without a segments entry counts as none, and the model gets the single
    // starting segment instead.
    const bool useJson = !config.isEmpty() && config.contains(QLatin1String("segments"));
    qDebug() << "useJsonConfig = " << useJson;
    if (useJson) {
        applyZoomConfiguration(info, config);
        return;
    }
    int position = 0;
    if (ktcam_get_zoom(m_handle, &position) == KTCAM_OK)
        splitZoomPosition(info, position);
    if (info.zoomSpeed.supported)
        readSpeed();
    info.zoomSegments.push_back(startingSegment());
}

void GenericCamera::applyZoomConfiguration(CameraInfo &info, const QJsonObject &config)
{
    // The description is applied before the position is read, so that splitZoomPosition divides by
    // the zoom.max it leaves behind.
    applyZoomDescription(info, config, m_cameraName);

    int position = 0;
    if (ktcam_get_zoom(m_handle, &position) == KTCAM_OK)
        splitZoomPosition(info, position);
}

// Needs the segment count and level range from the camera before it can read any segment; if that
// call fails, info.led stays as it was.
void GenericCamera::readLeds(CameraInfo &info)
{
    int ledCount = 0, parts = 0, min = 0, max = 0, def = 0, step = 0;
    if (ktcam_get_led_info(m_handle, &ledCount, &parts, &min, &max, &def, &step) != KTCAM_OK)
        return;
    LedInfo &led = info.led;
    led.count = parts;
    setRange(led.level, min, max, def, step);
    led.levelMode = 1;
    led.allSegments = true; // onSetAllLed switches and dims every segment
    // A negative count is raised to 0 before the cast, where -1 would become an enormous size. On
    // a repeated fill resize keeps the existing entries, whose values the loop uses as starting
    // points.
    led.parts.resize(static_cast<size_t>(std::max(parts, 0)));
    for (int i = 0; i < static_cast<int>(led.parts.size()); ++i) {
        LedPart &part = led.parts[size_t(i)];
        int on = part.checked, level = part.level;
        if (led.levelMode < 1)
            ktcam_get_led(m_handle, 0, i, &level);
        else
            ktcam_get_e5xx_led(m_handle, i, &on, &level);
        part = LedPart{i, level, on};
    }
    // lastLevel should be a level some segment really has. With segments at 40 and 60, a
    // remembered 50 is replaced by 40, while 60 is kept although it is not the first.
    const bool lastListed = std::any_of(led.parts.begin(), led.parts.end(),
                                        [&](const LedPart &p) { return p.level == led.lastLevel; });
    if (!lastListed && !led.parts.empty())
        led.lastLevel = led.parts.front().level;
}

// Only exposure mode, compensation and gain are read without a support bit of their own; the time,
// long time and gain unit are each asked for only when their bit is set.
void GenericCamera::readExposure(CameraInfo &info, const QByteArray &support)
{
    ExposureInfo &e = info.exposure;
    e.supported = supportBit(support, 2, 1);
    if (!e.supported)
        return;
    int value = 0;
    if (ktcam_get_exposure_mode(m_handle, &value) == KTCAM_OK)
        e.mode = value == 1 ? ExposureModeAuto : ExposureModeManual;
    if (ktcam_get_exposure_compensation(m_handle, &value) == KTCAM_OK) {
        // A reading of -1 means the control is absent, not a brightness of -1, so it clears
        // supported and is not stored. A failed call changes neither field. Gain follows the same
        // rule below.
        e.brightness.supported = value != -1;
        if (value != -1)
            e.brightness.value = value;
    }
    e.timeUnit = 2;
    e.timeConvertRatio = 0.25;
    e.time.supported = supportBit(support, 2, 2);
    if (e.time.supported && ktcam_get_exposure_time(m_handle, &value) == KTCAM_OK)
        e.time.value = value;
    e.longTime.supported = supportBit(support, 2, 3);
    if (e.longTime.supported && ktcam_get_long_exposure_time(m_handle, &value) == KTCAM_OK)
        e.longTime.value = value;
    e.gainUnitSupported = supportBit(support, 2, 4);
    if (e.gainUnitSupported && ktcam_get_exposure_gain_unit(m_handle, &value) == KTCAM_OK)
        e.gainUnit = toExposureGainUnit(value);
    if (ktcam_get_exposure_gain(m_handle, &value) == KTCAM_OK) {
        e.gain.supported = value != -1;
        if (value != -1)
            e.gain.value = value;
    }

    // The second protocol's bit is passed before the first's, although it is the higher bit of the
    // byte; swapping the two would send the wrong region calls.
    readRegionAtDiscovery(RegionKind::Exposure, e.region, supportBit(support, 2, 6), supportBit(support, 2, 5),
                          info.captureCapability.resolution);
}

void GenericCamera::readWhiteBalance(CameraInfo &info, const QByteArray &support)
{
    WhiteBalanceInfo &wb = info.whiteBalance;
    wb.supported = supportBit(support, 3, 0);
    if (!wb.supported)
        return;
    int value = 0;
    const bool modeRead = ktcam_get_white_balance_mode(m_handle, &value) == KTCAM_OK;
    if (modeRead)
        wb.mode = value == 1 ? WbModeAuto : WbModeManual;
    // For these models the mode just read is overruled with manual. This needs info.pid, which
    // fillCameraInfo settles beforehand.
    if (isYSeriesPid(info.pid)) {
        // The record says manual: so must the camera, or the gains set from
        // the panel would not reach its picture.
        wb.mode = WbModeManual;
        wb.modeSelectable = true;
        // Discovery writes to the camera here, but only when the mode could not be read or was not
        // already 0, so a camera in manual mode gets no needless command.
        if (!modeRead || value != 0)
            ktcam_set_white_balance_mode(m_handle, 0);
    }
    wb.temperature.supported = supportBit(support, 3, 1);
    const std::pair<IntGetter, int *> reads[] = {
        {ktcam_get_white_balance_temperature, &wb.temperature.value},
        {ktcam_get_white_balance_component_red, &wb.red.value},
        {ktcam_get_white_balance_component_green, &wb.green.value},
        {ktcam_get_white_balance_component_blue, &wb.blue.value},
    };
    // All four values are tried whatever the temperature bit says, and each is stored only when
    // its own call succeeds, so one failure does not affect the rest.
    for (const auto &r : reads)
        if (r.first(m_handle, &value) == KTCAM_OK)
            *r.second = value;

    readRegionAtDiscovery(RegionKind::WhiteBalance, wb.region, supportBit(support, 3, 3), supportBit(support, 3, 2),
                          info.captureCapability.resolution);
}

void GenericCamera::readRegionAtDiscovery(RegionKind kind, CameraControlRegion &r, bool second, bool first,
                                          const CameraResolution &frame)
{
    // With neither protocol only enable is cleared; the stored rectangle and its check state are
    // not touched. When both bits are set the second protocol is used.
    if (!second && !first) {
        r.enable = false;
        return;
    }
    const bool exposure = kind == RegionKind::Exposure;
    r.enable = true;
    int x = r.x, y = r.y, w = r.width, h = r.height;
    if (second) {
        // The second protocol carries the switch; the rectangle counts only when read.
        int enable = 0;
        // Both getters share one signature, so kind merely picks the function. A failed call marks
        // the region as not enabled and leaves the local enable at 0, so it also ends up unchecked
        // with the default rectangle.
        r.enable = (exposure ? ktcam_get_auto_exposure_region_v2 : ktcam_get_auto_whitebalance_region_v2)(
                       m_handle, &enable, &x, &y, &w, &h) == KTCAM_OK;
        if (r.enable) {
            r.x = x;
            r.y = y;
            r.width = w;
            r.height = h;
        }
        // Both fields start equal, so no change of the switch appears pending after discovery.
        r.check = r.prevCheckStatus = enable == 1;
        if (!exposure)
            qDebug().nospace() << "white balance_region, enable=" << r.check << ", x=" << r.x << ", y=" << r.y
                               << ", width=" << r.width << ", height=" << r.height;
    } else {
        // The first one has none: a rectangle inside the frame is in use.
        if ((exposure ? ktcam_get_auto_exposure_region : ktcam_get_auto_whitebalance_region)(m_handle, &x, &y, &w,
                                                                                             &h) == KTCAM_OK) {
            r.x = x;
            r.y = y;
            r.width = w;
            r.height = h;
        }
        if (!exposure)
            qDebug().nospace() << "cam_get_auto_whitebalance_region, x=" << r.x << ", y=" << r.y
                               << ", width=" << r.width << ", height=" << r.height;
        // After a failed read the rectangle tested is the one already stored.
        r.check = r.prevCheckStatus = isSubRegion(r, frame);
    }
    // A region not in use gets the default rectangle, replacing even one just read, so switching
    // it on later starts from a sensible place.
    if (!r.check) {
        if (exposure)
            defaultExposureRegion(r);
        else
            defaultWhiteBalanceRegion(r);
    }
}

// The caller chooses what a failure means: with false the curve stays untouched, with true it
// becomes the straight line.
void GenericCamera::readGammaCurve(QVector<QPointF> &curve, bool failedGivesDefault)
{
    unsigned char points[50] = {};
    int count = 0;
    const bool ok = ktcam_get_gamma_bezier_curve(m_handle, points, 25, &count) == KTCAM_OK;
    if (!ok && !failedGivesDefault)
        return;
    curve.clear();
    // Fewer than two points make no curve, so a successful call with count 0 or 1 also gives the
    // straight line from (0,0) to (255,255), even when failedGivesDefault is false.
    if (!ok || count <= 1) {
        curve << QPointF(0, 0) << QPointF(255, 255);
        return;
    }
    // The buffer holds 25 pairs of bytes, x before y. The last pair is at indexes 48 and 49, so a
    // larger reported count must be cut before the loop.
    count = std::min(count, 25);
    for (int i = 0; i < count; ++i)
        curve << QPointF(points[2 * i], points[2 * i + 1]);
}

// Models with a preset entry start from m_sceneBaseInfo, which fillCameraInfo must have stored
// first; the others get the basic defaults, which need only info and the mode.
void GenericCamera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    if (hasScenePreset(m_cameraName)) {
        applyScenePreset(m_cameraName, info, mode, m_sceneBaseInfo);
        return;
    }
    applyBasicSceneDefaults(info, mode);
}

// Checks the name only, never the contents: it must end in .update and contain the full camera
// name with its suffix, both in any case. For camera "e544u" the name "E544U_2.update" passes and
// "e544_2.update" does not.
bool GenericCamera::checkUpgradeFileName(const QString &fileName)
{
    if (!fileName.endsWith(QLatin1String(".update"), Qt::CaseInsensitive)) {
        qDebug() << "Invalid upgrade file name suffix!";
        return false;
    }
    // A camera without a model key takes any firmware file; the camera's
    // loader still checks the image and answers with its verdict.
    if (fileName.contains(m_cameraName, Qt::CaseInsensitive))
        return true;
    // Fetched only for the log line; the verdict is already settled.
    CameraInfo info = getCameraInfo();
    qDebug().noquote() << "Upgrade file name " + fileName + " does not contain expected model string " +
                              m_cameraName + " (PID: " + QString::number(info.pid, 16) +
                              ", Suffix: " + info.modelSuffix + ")";
    return false;
}

#include "moc_GenericCamera.cpp"
