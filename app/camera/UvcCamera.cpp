// UvcCamera's device side: library lifetime, opening, the capture context,
// stream changes, capability import and frame delivery with region of
// interest, rotation and still pictures.
#include "camera/UvcCamera.h"

#include <QDateTime>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "camera/DeviceValues.h"
#include "camera/SerialPortUpgrader.h"
#include "foundation/Utilities.h"
#include "frame/ImageProcess.h"
#include "frame/VideoFrameConversions.h"

namespace {

constexpr int kDefaultBitrate = 86000;
constexpr int kPhotoReadRetries = 100;
constexpr int kPhotoRetryMs = 10;
constexpr qint64 kUpgradeRepeatMs = 33;

struct FormatCode
{
    int streamFormat;
    int captureFormat;
};
constexpr FormatCode kFormatCodes[] = {
    {StreamFormatMjpeg, KTCAM_CAPTURE_MJPEG},
    {StreamFormatNv12, KTCAM_CAPTURE_NV12},
    {StreamFormatYuy2, KTCAM_CAPTURE_YUYV422},
    {StreamFormatH264, KTCAM_CAPTURE_H264},
};

CaptureContext contextFor(const CaptureContext &base, int width, int height, int fps)
{
    CaptureContext c = base;
    c.width = width;
    c.height = height;
    c.fps = fps;
    return c;
}

} // namespace

UvcCamera::UvcCamera()
    : m_serialUpgrader(new SerialPortUpgrader(this)) // follows the camera to its thread
{
    connect(m_serialUpgrader, &SerialPortUpgrader::sendUpgradeStatus, this,
            [this](UpgradeStatus status, int progress) { handleUpgradeStatus(status, progress); });
}

UvcCamera::~UvcCamera()
{
    delete m_serialUpgrader;
    // A camera destroyed while connected gives its device back here; after
    // closeStream or disconnectCamera there is nothing left to close.
    releaseHandle();
}

void UvcCamera::releaseHandle()
{
    if (!m_handle)
        return;
    CameraHandle *handle = m_handle;
    m_handle = nullptr;
    ktcam_close(handle); // frees the handle whatever it answers
}

int UvcCamera::initSdk()
{
    return ktcam_api_init();
}

void UvcCamera::destroySdk()
{
    ktcam_api_destroy();
}

bool UvcCamera::isYSeriesPid(int pid)
{
    return (pid & 0xF000) == 0x1000;
}

int UvcCamera::toStreamFormat(int captureFormat)
{
    for (const FormatCode &c : kFormatCodes)
        if (c.captureFormat == captureFormat)
            return c.streamFormat;
    return StreamFormatUnknown;
}

int UvcCamera::toCaptureFormat(int streamFormat)
{
    for (const FormatCode &c : kFormatCodes)
        if (c.streamFormat == streamFormat)
            return c.captureFormat;
    return -1;
}

CameraOpenParams UvcCamera::getOpenParams()
{
    CameraOpenParams p(false);
    p.usb = m_openParams;
    return p;
}

void UvcCamera::setOpenParams(const CameraOpenParams &params)
{
    m_openParams = params.usb;
}

bool UvcCamera::isSystemSupported()
{
    if (m_openParams.ignoreSystemCheck == 1)
        return true;
    return getWindowsVersion() >= 10;
}

QString UvcCamera::getDeviceAddress()
{
    return m_uniqueName;
}

bool UvcCamera::connectCamera(const CameraOpenParams &params)
{
    m_uniqueName = params.usb.uniqueName;
    releaseHandle();
    DeviceValues::forget(this);
    const QByteArray name = m_uniqueName.toUtf8();
    if (ktcam_open(name.constData(), &m_handle) != KTCAM_OK) {
        m_handle = nullptr;
        qWarning() << "Uvc camera open failed!";
        return false;
    }
    int version = 0;
    if (ktcam_get_version(m_handle, &version) != KTCAM_OK)
        qWarning() << "Uvc camera get version failed!";
    else {
        QMutexLocker lock(&m_mutex);
        m_camInfo.firmwareVersion = version;
    }
    return true;
}

bool UvcCamera::disconnectCamera()
{
    releaseHandle();
    return true;
}

void UvcCamera::buildCaptureContext()
{
    const QByteArray name = m_openParams.uniqueName.toLatin1();
    if (name.size() >= KTCAM_NAME_SIZE)
        qWarning().noquote() << "Uvc camera device name too long:" << m_openParams.uniqueName;
    // A name that does not fit is cut; the library then refuses the context.
    std::memset(m_captureContext.deviceName, 0, sizeof m_captureContext.deviceName);
    std::memcpy(m_captureContext.deviceName, name.constData(),
                std::min<size_t>(static_cast<size_t>(name.size()), KTCAM_NAME_SIZE - 1));
    m_captureContext.outputFormat = KTCAM_PIXEL_YUV420P;
    m_captureContext.width = m_openParams.resolution.width;
    m_captureContext.height = m_openParams.resolution.height;
    m_captureContext.format = toCaptureFormat(m_openParams.format);
    m_captureContext.fps = m_openParams.fps;

    CaptureCapability c;
    c.format = m_openParams.format;
    c.resolution = m_openParams.resolution;
    c.fpsList = {m_openParams.fps};
    c.bitrateList = {kDefaultBitrate};
    c.curFps = m_openParams.fps;
    c.curBitrate = kDefaultBitrate;
    c.superResolution = false;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.captureCapability = c;
    }
    qDebug().nospace() << "UVC capture ctx, res=" << m_captureContext.width << "x" << m_captureContext.height
                       << ", format=" << m_captureContext.format << ", fps=" << m_captureContext.fps;
}

bool UvcCamera::openStream(const CameraOpenParams &params, int &error)
{
    {
        QMutexLocker lock(&m_mutex);
        qDebug().noquote().nospace() << "UvcCamera open, uniqueName=" << params.usb.uniqueName
                                     << ", version=" << m_camInfo.firmwareVersion;
    }
    m_openParams = params.usb;
    m_openParams.uniqueName = m_uniqueName;
    if (!isSystemSupported()) {
        error = CloseSystemNotSupported;
        return false;
    }
    if (!checkUsbConnection()) {
        error = CloseUsbConnectionFailed;
        return false;
    }
    buildCaptureContext();
    if (!m_handle || ktcam_set_capture_context(m_handle, &m_captureContext) != KTCAM_OK) {
        qDebug() << "Uvc camera set capture context failed!";
        error = CloseOpenFailed;
        return false;
    }
    emit previewReslutionChanged(m_openParams.resolution.text);
    qDebug().noquote() << "UvcCamera open " << m_uniqueName;
    return true;
}

bool UvcCamera::changeStream(const CameraOpenParams &params, int &error)
{
    const CameraResolution &next = params.usb.resolution;
    const bool changed = next != m_openParams.resolution;
    m_openParams = params.usb;
    m_openParams.uniqueName = m_uniqueName;
    buildCaptureContext();
    if (!m_handle || ktcam_set_capture_context(m_handle, &m_captureContext) != KTCAM_OK) {
        qDebug() << "Uvc camera set capture context failed!";
        error = CloseOpenFailed;
        return false;
    }
    if (changed) {
        const int w = next.width, h = next.height;
        CameraControlRegion exposure, whiteBalance;
        {
            QMutexLocker lock(&m_mutex);
            exposure = m_camInfo.exposure.region;
            whiteBalance = m_camInfo.whiteBalance.region;
        }
        // The regions become the whole new frame, sent from the camera's thread.
        if (exposure.enable && !exposure.check)
            QTimer::singleShot(0, this, [this, exposure, w, h] {
                onSetExpRegion(exposure.check, exposure.displayRegion, 0, 0, w, h);
            });
        if (whiteBalance.enable && !whiteBalance.check)
            QTimer::singleShot(0, this, [this, whiteBalance, w, h] {
                onSetWBRegion(whiteBalance.check, whiteBalance.displayRegion, 0, 0, w, h);
            });
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.roiRegion.check = false;
        }
        emit previewReslutionChanged(next.text);
    }
    return true;
}

bool UvcCamera::closeStream()
{
    if (!m_handle)
        return true;
    if (ktcam_close(m_handle) != KTCAM_OK) {
        qDebug() << "Uvc camera close failed!";
        return false;
    }
    m_handle = nullptr;
    return true;
}

void UvcCamera::initModelCapabilities() {}

void UvcCamera::getCameraVideoCapabilities()
{
    if (!m_handle)
        return;
    SdkCaptureCapabilityTable table;
    std::memset(&table, 0, sizeof table);
    ktcam_get_capture_capabilities(m_handle, &table);
    if (table.count < 1)
        return;
    m_resolutionMap.clear();
    const int count = std::min<int>(table.count, KTCAM_MAX_CAPABILITIES);
    for (int i = 0; i < count; ++i) {
        const SdkCaptureCapability &entry = table.capabilities[i];
        const int format = toStreamFormat(entry.format);
        if (format == StreamFormatUnknown)
            continue;
        CaptureCapability c;
        c.format = format;
        c.resolution = CameraResolution(entry.width, entry.height);
        const int rates = std::clamp<int>(entry.frameRateCount, 0, KTCAM_MAX_FRAME_RATES);
        c.fpsList.assign(entry.frameRates, entry.frameRates + rates);
        std::sort(c.fpsList.begin(), c.fpsList.end());
        c.bitrateList = {kDefaultBitrate};
        c.curFps = c.fpsList.empty() ? 0 : c.fpsList.back();
        c.curBitrate = kDefaultBitrate;
        c.superResolution = false;
        m_resolutionMap[static_cast<StreamFormat>(format)].push_back(c);
    }
}

CaptureCapability UvcCamera::offeredCapability(const CaptureCapabilityMap &offered, const CaptureCapability &wanted)
{
    if (offered.empty())
        return wanted;
    const auto sameFormat = offered.find(static_cast<StreamFormat>(wanted.format));
    if (sameFormat != offered.end()) {
        for (const CaptureCapability &c : sameFormat->second) {
            if (c.resolution == wanted.resolution) {
                CaptureCapability found = c;
                const auto &rates = c.fpsList;
                if (std::find(rates.begin(), rates.end(), wanted.curFps) != rates.end())
                    found.curFps = wanted.curFps;
                return found;
            }
        }
    }
    // The device's preferred one: the record's format if offered, else the
    // first format; its largest picture at its top rate.
    const std::vector<CaptureCapability> &list =
        sameFormat != offered.end() ? sameFormat->second : offered.begin()->second;
    const auto largest = std::max_element(list.begin(), list.end(), [](const CaptureCapability &a, const CaptureCapability &b) {
        return static_cast<unsigned>(a.resolution.width) * static_cast<unsigned>(a.resolution.height) <
               static_cast<unsigned>(b.resolution.width) * static_cast<unsigned>(b.resolution.height);
    });
    return *largest;
}

bool UvcCamera::fillCameraInfo(CameraInfo &info)
{
    if (!m_handle)
        return false;
    info.pid = 0xFFFF;
    ktcam_get_version(m_handle, &info.firmwareVersion);
    m_rangesFromDevice = info.firmwareVersion > m_rangeVersionThreshold;
    getCameraVideoCapabilities();
    // What the device offers before the size filter: the stream must open
    // with one of these even when the filter leaves nothing.
    const CaptureCapabilityMap offered = m_resolutionMap;
    removeResolutionsBelow(m_minResolution);
    const auto pixels = [](const CaptureCapability &c) {
        return static_cast<unsigned>(c.resolution.width) * static_cast<unsigned>(c.resolution.height);
    };
    for (auto &entry : m_resolutionMap)
        std::sort(entry.second.begin(), entry.second.end(),
                  [&](const CaptureCapability &a, const CaptureCapability &b) { return pixels(a) < pixels(b); });
    info.captureCapabilities = m_resolutionMap;

    const auto current = m_resolutionMap.find(static_cast<StreamFormat>(info.captureCapability.format));
    if (!m_resolutionMap.empty() && current != m_resolutionMap.end()) {
        std::vector<CaptureCapability> &list = current->second;
        auto found = std::find_if(list.begin(), list.end(), [&](const CaptureCapability &c) {
            return c.resolution == info.captureCapability.resolution;
        });
        if (found != list.end()) {
            const auto &rates = found->fpsList;
            found->curFps = std::find(rates.begin(), rates.end(), info.captureCapability.curFps) != rates.end()
                                ? info.captureCapability.curFps
                                : rates.back();
            found->selectBitrate(info.captureCapability.curBitrate);
            info.captureCapability = *found;
        } else {
            info.captureCapability = list.front();
        }
        const bool snapOffered = std::any_of(list.begin(), list.end(), [&](const CaptureCapability &c) {
            return c.resolution == info.snapResolution;
        });
        if (!snapOffered)
            info.snapResolution = info.captureCapability.resolution;
        info.captureCapabilities = m_resolutionMap;
    } else if (!m_resolutionMap.empty()) {
        info.captureCapability = m_resolutionMap.begin()->second.front();
        info.snapResolution = info.captureCapability.resolution;
    } else {
        // A record the device does not offer (a fresh home's default row on a
        // camera with small pictures only) would fail to open the stream.
        const CaptureCapability kept = offeredCapability(offered, info.captureCapability);
        if (!(kept.format == info.captureCapability.format && kept.resolution == info.captureCapability.resolution)) {
            qInfo().noquote() << "uvc capture capability" << info.captureCapability.resolution.text << "format"
                              << info.captureCapability.format << "is not offered by the device, using"
                              << kept.resolution.text << "format" << kept.format;
            info.captureCapability = kept;
            info.snapResolution = kept.resolution;
        }
        m_resolutionMap[static_cast<StreamFormat>(info.captureCapability.format)].push_back(info.captureCapability);
        info.captureCapabilities = m_resolutionMap;
        qWarning() << "uvc captureCapabilities is empty!";
    }

    info.resolutionSelectable = true;
    info.formatSelectable = true;
    for (const auto &entry : info.captureCapabilities)
        for (const CaptureCapability &c : entry.second)
            if (c.fpsList.size() > 1)
                info.fpsSelectable = true;

    if (m_rangesFromDevice) {
        using RangeGetter = int (*)(CameraHandle *, int *, int *, int *, int *);
        const auto readRange = [this](RangeGetter getter, ControlRange &range) {
            int step = 0;
            getter(m_handle, &range.min, &range.max, &range.defaultValue, &step);
        };
        readTableRanges(info);
        readRange(ktcam_get_focus_range, info.focus.value);
        readRange(ktcam_get_long_exposure_time_range, info.exposure.longTime);
        readRange(ktcam_get_ozoom_range, info.zoom);
        readRange(ktcam_get_dzoom_range, info.dzoom);
        int ledCount = 0, step = 0;
        ktcam_get_led_info(m_handle, &ledCount, &info.led.count, &info.led.level.min, &info.led.level.max,
                           &info.led.level.defaultValue, &step);
        readRange(ktcam_get_focus_speed_range, info.focus.speed);
        readRange(ktcam_get_contrast_enhancement_range, info.contrastEnhancement);
        readRange(ktcam_get_cac_level_range, info.cacLevel);
    }
    readKeptControls(info);
    info.nosepieceSupported = true;
    info.rotateSupported = true;
    return true;
}

VideoFrame UvcCamera::rotateForDisplay(const VideoFrame &frame, int rotate)
{
    VideoFrame out = frame;
    // Keeps the turned picture's width a multiple of 8.
    if ((rotate == 90 || rotate == 270) && out.height() % 8 != 0)
        out = cropVideoFrame(out, 0, 0, out.width(), out.height() / 8 * 8);
    return rotateVideoFrame(out, rotate);
}

VideoFrame UvcCamera::readFrame()
{
    takePhoto();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_isUpgrading.load()) {
        if (now - m_lastFrameTimeMs > kUpgradeRepeatMs) {
            m_lastFrameTimeMs = now;
            QMutexLocker lock(&m_mutex);
            return m_lastFrame;
        }
        return VideoFrame();
    }
    if (!m_handle)
        return VideoFrame();
    SdkFrame frame;
    std::memset(&frame, 0, sizeof frame);
    if (ktcam_read_frame(m_handle, &frame) != KTCAM_OK)
        return VideoFrame();
    VideoFrame out;
    {
        QMutexLocker lock(&m_mutex);
        const CameraControlRegion &roi = m_camInfo.roiRegion;
        // The whole picture is shared with the library, not copied; the
        // region of interest is cut out into a buffer of its own.
        m_lastFrame = roi.check ? makeVideoFrameFromSdkFrame(frame, roi.x, roi.y, roi.width, roi.height)
                                : wrapVideoFrame(frame);
        m_lastFrame = rotateForDisplay(m_lastFrame, m_camInfo.rotate);
        out = m_lastFrame;
    }
    ktcam_free_frame(&frame); // taken over by the frame unless cut out
    m_lastFrameTimeMs = now;
    return out;
}

void UvcCamera::takePhoto()
{
    CameraResolution request(0, 0);
    if (!takePhotoRequest([this] { return CameraResolution(m_captureContext.width, m_captureContext.height); },
                          request))
        return;
    int rotate = 0;
    CaptureCapabilityMap capabilities;
    {
        QMutexLocker lock(&m_mutex);
        rotate = m_camInfo.rotate;
        capabilities = m_camInfo.captureCapabilities;
    }

    // Without a list for the stream's format, 30 fps is a rate every camera offers.
    int fps = 30;
    const auto list = capabilities.find(static_cast<StreamFormat>(toStreamFormat(m_captureContext.format)));
    if (list != capabilities.end()) {
        for (const CaptureCapability &c : list->second) {
            if (c.resolution == request) {
                fps = c.curFps;
                break;
            }
        }
    }
    const CaptureContext photoContext = contextFor(m_captureContext, request.width, request.height, fps);
    if (!m_handle || ktcam_set_capture_context(m_handle, &photoContext) != KTCAM_OK) {
        qWarning() << "Failed to take a photo, set capture ctx failed!";
        emit sendVideoFrameForTakingPhoto(VideoFrame());
    } else {
        SdkFrame frame;
        std::memset(&frame, 0, sizeof frame);
        int result = ktcam_read_frame(m_handle, &frame);
        for (int retry = 0; result != KTCAM_OK && retry < kPhotoReadRetries; ++retry) {
            QThread::msleep(kPhotoRetryMs);
            result = ktcam_read_frame(m_handle, &frame);
        }
        VideoFrame photo;
        if (result == KTCAM_OK && frame.width > 0 && frame.height > 0)
            photo = wrapVideoFrame(frame);
        photo = rotateForDisplay(photo, rotate);
        ktcam_free_frame(&frame);
        emit sendVideoFrameForTakingPhoto(m_imageProcess->processVideoFrame(photo));
    }
    if (m_handle)
        ktcam_set_capture_context(m_handle, &m_captureContext);
}

void UvcCamera::initBasicCameraInfo(const CameraInfo &info)
{
    QMutexLocker lock(&m_mutex);
    m_camInfo = info;
    CameraInfo &c = m_camInfo;
    c.focus.mode = FocusModeAuto;
    c.exposure.mode = ExposureModeAuto;
    c.whiteBalance.mode = WbModeAuto;
    c.flip = false;
    c.defog = false;
    c.powerlineFrequency = false;
    c.monochrome = false;
    for (ControlRange *r : {&c.focus.value, &c.exposure.brightness, &c.exposure.time, &c.exposure.gain,
                            &c.whiteBalance.red, &c.whiteBalance.green, &c.whiteBalance.blue, &c.hue, &c.saturation,
                            &c.contrast, &c.sharpness, &c.zoom, &c.dzoom, &c.gamma})
        r->value = -1;
}

bool UvcCamera::checkUsbConnection()
{
    return true;
}

CameraResolution UvcCamera::currentResolution() const
{
    QMutexLocker lock(&m_mutex);
    return m_camInfo.captureCapability.resolution;
}
