// The camera interface's shared behaviour: construction of the image
// processing worker, the "not supported" answers, the region helpers and
// the slots that are the same for every camera.
#include "camera/BaseCamera.h"

#include <QDebug>
#include <QEventLoop>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QTimer>

#include <cstring>
#include <vector>

#include "camera/DeviceValues.h"
#include "camera/control/ControlSupport.h"
#include "camera/models/ModelClasses.h"
#include "constants/StreamConstants.h"
#include "foundation/TranslationManager.h"
#include "frame/ImageProcess.h"

BaseCamera::BaseCamera()
    : QObject(nullptr)
    , m_imageProcess(new ImageProcess)
{
    connect(m_imageProcess, &ImageProcess::sendBlackBalance, this, &BaseCamera::onRecvBlackBalance);
    connect(m_imageProcess, &ImageProcess::sendFFCCurrentCaptureNum, this, &BaseCamera::sendFFCCurrentCaptureNum);
    connect(m_imageProcess, &ImageProcess::sendFFCAverageFrame, this, &BaseCamera::sendFFCAverageFrame);
    connect(m_imageProcess, &ImageProcess::sendHistogramBoundaries, this, &BaseCamera::sendHistogramBoundaries);
    connect(m_imageProcess, &ImageProcess::sendHistogramInfos, this, &BaseCamera::sendHistogramInfos);
    m_imageProcess->moveToThread(&m_workerThread);
    // The worker's object dies on its own thread once the loop has ended.
    connect(&m_workerThread, &QThread::finished, m_imageProcess, &QObject::deleteLater);
    m_workerThread.start(QThread::InheritPriority);
    relayControlSignals();
}

void BaseCamera::setRegionClock(RegionDebounce::Clock now)
{
    m_regionClock = std::move(now);
    for (RegionDebounce *d : {m_focusRegionTimer, m_expRegionTimer, m_wbRegionTimer})
        if (d)
            d->setClock(m_regionClock);
}

void BaseCamera::pollRegions()
{
    for (RegionDebounce *d : {m_focusRegionTimer, m_expRegionTimer, m_wbRegionTimer})
        if (d)
            d->poll();
}

void BaseCamera::cancelPendingRegions()
{
    for (RegionDebounce *d : {m_focusRegionTimer, m_expRegionTimer, m_wbRegionTimer})
        if (d)
            d->cancel();
}

RegionDebounce *BaseCamera::regionDebounce(RegionDebounce *&debounce, int periodMs, std::function<void()> send)
{
    if (!debounce) {
        debounce = new RegionDebounce(periodMs, std::move(send), this);
        if (m_regionClock)
            debounce->setClock(m_regionClock);
    }
    return debounce;
}

BaseCamera::~BaseCamera()
{
    DeviceValues::ended(this);
    qDebug() << "saveCameraConfig";
    if (m_configLoaded)
        m_jsonConfig.saveCameraConfig(m_camInfo);
    saveCameraInfoToDb();
    m_workerThread.quit();
    m_workerThread.wait();
}

void BaseCamera::logUnsupported(const char *text)
{
    qDebug().noquote() << text;
}

QString BaseCamera::getUniqueName()
{
    return m_uniqueName;
}

int BaseCamera::getNetConnectType()
{
    qDebug() << "No Wifi Type";
    return -1;
}

bool BaseCamera::checkIpChanged(const IpInfo &info)
{
    Q_UNUSED(info)
    qDebug() << "No checkIpChanged";
    return false;
}

void BaseCamera::initFpsLists()
{
    m_extendedFpsList.clear();
    m_extendedFpsList = ExtendedFpsList;
    m_basicFpsList.clear();
    m_basicFpsList = BasicFpsList;
}

void BaseCamera::initBitrateList()
{
    m_bitrateList.clear();
    m_bitrateList = DefaultBitrateList;
}

void BaseCamera::applySceneMode(CameraInfo &info, DisplayMode mode)
{
    // A model with scene rows gets their defaults; any other camera keeps its own.
    models::applySceneValues(info, *this, mode);
}

CameraInfo BaseCamera::getCameraInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_camInfo;
}

void BaseCamera::setCameraInfo(const CameraInfo &info)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, info] { setCameraInfo(info); }, Qt::QueuedConnection);
        return;
    }
    // A record handed in may hold values the device does not: the next set
    // of each of those reaches the device whatever the record says, while a
    // value both records and the device hold is not sent again.
    QMutexLocker lock(&m_mutex);
    DeviceValues::keepAgreeing(this, &m_camInfo, &info, sizeof(CameraInfo));
    m_camInfo = info;
}

bool BaseCamera::scaleRegion(const CameraResolution &from, const CameraResolution &to,
                             CameraControlRegion &region) const
{
    if (from.width == 0 || from.height == 0 || to.width == 0 || to.height == 0)
        return false;
    if (region.x < 0 || region.y < 0 || region.width < 1 || region.height < 1)
        return false;
    const float sx = static_cast<float>(static_cast<unsigned>(from.width)) / static_cast<unsigned>(to.width);
    const float sy = static_cast<float>(static_cast<unsigned>(from.height)) / static_cast<unsigned>(to.height);
    region.x = static_cast<int>(region.x / sx);
    region.y = static_cast<int>(region.y / sy);
    region.width = static_cast<int>(region.width / sx);
    region.height = static_cast<int>(region.height / sy);
    return true;
}

bool BaseCamera::isSubRegion(const CameraControlRegion &r, const CameraResolution &frame) const
{
    if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || frame.width == 0 || frame.height == 0)
        return false;
    const unsigned right = static_cast<unsigned>(r.x) + static_cast<unsigned>(r.width);
    const unsigned bottom = static_cast<unsigned>(r.y) + static_cast<unsigned>(r.height);
    const unsigned fw = static_cast<unsigned>(frame.width), fh = static_cast<unsigned>(frame.height);
    if (right > fw || bottom > fh)
        return false;
    return !(r.x == 0 && r.y == 0 && right == fw && bottom == fh);
}

void BaseCamera::removeResolutionsBelow(const CameraResolution &minimum)
{
    const unsigned minPixels = static_cast<unsigned>(minimum.width) * static_cast<unsigned>(minimum.height);
    for (auto it = m_resolutionMap.begin(); it != m_resolutionMap.end();) {
        auto &list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [minPixels](const CaptureCapability &c) {
                                      return static_cast<unsigned>(c.resolution.width) *
                                                 static_cast<unsigned>(c.resolution.height) <
                                             minPixels;
                                  }),
                   list.end());
        it = list.empty() ? m_resolutionMap.erase(it) : std::next(it);
    }
}

void BaseCamera::defaultFocusRegion(const CameraResolution &frame, CameraControlRegion &region)
{
    const unsigned fw = static_cast<unsigned>(frame.width), fh = static_cast<unsigned>(frame.height);
    unsigned w = static_cast<unsigned>(static_cast<float>(fw * 112u) / 1920.0f);
    unsigned h = static_cast<unsigned>(static_cast<float>(fh * 72u) / 1080.0f);
    w = std::min(w, fw);
    h = std::min(h, fh);
    region.width = static_cast<int>(w);
    region.height = static_cast<int>(h);
    region.x = static_cast<int>((fw - w) / 2u);
    region.y = static_cast<int>((fh - h) / 2u);
}

void BaseCamera::defaultExposureRegion(CameraControlRegion &region)
{
    region.x = 800;
    region.y = 800;
    region.width = 200;
    region.height = 200;
}

void BaseCamera::defaultWhiteBalanceRegion(CameraControlRegion &region)
{
    region.x = 500;
    region.y = 500;
    region.width = 200;
    region.height = 200;
}

void BaseCamera::defaultBlackBalanceRegion(CameraControlRegion &region)
{
    region.x = 200;
    region.y = 200;
    region.width = 200;
    region.height = 200;
}

void BaseCamera::waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

ExposureGainUnit BaseCamera::toExposureGainUnit(int deviceValue)
{
    return deviceValue == 1 ? ExposureGainUnitDecibel : ExposureGainUnitTimes;
}

// ---- One entry for every control -------------------------------------------

namespace {

// "white balance temperature" for the row named "WhiteBalanceTemperature".
QByteArray spokenName(const char *name)
{
    QByteArray words;
    for (const char *c = name; *c; ++c) {
        if (c != name && *c >= 'A' && *c <= 'Z')
            words += ' ';
        words += char(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    }
    return words;
}

// The row's own line, or the usual one made from its name.
void logLackedControl(CameraControl id, bool set)
{
    const CameraControlRow *row = cameraControlRow(id);
    if (!row) {
        qDebug() << (set ? "applyControl: no control" : "queryControl: no control") << int(id);
        return;
    }
    if (const char *text = set ? row->lackedSetText : row->lackedGetText)
        qDebug().noquote() << text;
    else
        qDebug().noquote() << "Current camera does not support to" << (set ? "set" : "get")
                           << spokenName(row->name) + '!';
}

} // namespace

// Reached when neither the camera's model nor its transport takes the
// control: the camera lacks it, and says so.
void BaseCamera::applyControl(CameraControl id, const QVariant &, ControlApply)
{
    logLackedControl(id, true);
}

void BaseCamera::queryControl(CameraControl id)
{
    logLackedControl(id, false);
}

namespace {

// Tells each answering signal of the control table again as
// controlChanged, the value as int (modes too) or bool. The signals'
// arguments differ in type (an int, a bool, a mode's enumeration), so one
// receiver takes them all by index, the way QSignalSpy does: the call
// carries the argument's address. It is the camera's child, so it lives
// on the camera's thread.
class ControlRelay : public QObject
{
public:
    explicit ControlRelay(BaseCamera *camera)
        : QObject(camera)
        , m_camera(camera)
    {
        const QMetaObject *meta = camera->metaObject();
        for (std::size_t i = 0; i < cameraControlCount(); ++i) {
            const CameraControlRow &row = cameraControlRows()[i];
            const QByteArray name(row.sendSignal);
            int index = -1;
            for (int m = 0; m < meta->methodCount() && index < 0; ++m) {
                const QMetaMethod method = meta->method(m);
                if (method.methodType() == QMetaMethod::Signal && method.name() == name &&
                    method.parameterCount() == 1)
                    index = m;
            }
            if (index < 0) {
                qWarning() << "No answering signal" << name;
                continue;
            }
            // On the camera's thread directly, from another one queued to it.
            QMetaObject::connect(camera, index, this, QObject::staticMetaObject.methodCount() + int(m_rows.size()),
                                 Qt::AutoConnection);
            m_rows.push_back(&row);
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        const int count = int(m_rows.size());
        if (id < count)
            tell(*m_rows[std::size_t(id)], args[1]);
        return id - count;
    }

private:
    void tell(const CameraControlRow &row, const void *arg)
    {
        if (row.type == ControlValueType::Bool) {
            emit m_camera->controlChanged(row.id, QVariant(*static_cast<const bool *>(arg)));
            return;
        }
        int value = 0;
        std::memcpy(&value, arg, sizeof value);
        emit m_camera->controlChanged(row.id, QVariant(value));
    }

    BaseCamera *m_camera;
    std::vector<const CameraControlRow *> m_rows;
};

// The modes' enumerations are read as the int they are.
static_assert(sizeof(FocusMode) == sizeof(int) && sizeof(ExposureMode) == sizeof(int) &&
                  sizeof(ExposureGainUnit) == sizeof(int) && sizeof(WbMode) == sizeof(int) &&
                  sizeof(DisplayMode) == sizeof(int) && sizeof(GammaMode) == sizeof(int),
              "a mode travels as an int");

} // namespace

void BaseCamera::relayControlSignals()
{
    new ControlRelay(this); // the camera's child
}

// ---- The controls' named slots ---------------------------------------------

// Every control's named slots are one-line wrappers of the one entry,
// made from its row of the table: a model's own way with a control is its
// applyControl or queryControl.
namespace {
// A mode's enumeration is the argument of its answering signal.
template <typename Signal> struct AnsweredType;
template <typename Class, typename Arg> struct AnsweredType<void (Class::*)(Arg)>
{
    using type = Arg;
};
} // namespace

#define SET_SLOT_Int(id, slot, send)                                                                                   \
    void BaseCamera::slot(int value) { applyControl(CameraControl::id, QVariant(value), ControlApply::Send); }
#define SET_SLOT_Bool(id, slot, send)                                                                                  \
    void BaseCamera::slot(bool value) { applyControl(CameraControl::id, QVariant(value), ControlApply::Send); }
#define SET_SLOT_Mode(id, slot, send)                                                                                  \
    void BaseCamera::slot(AnsweredType<decltype(&BaseCamera::send)>::type mode, bool sendValue)                      \
    {                                                                                                                  \
        applyControl(CameraControl::id, QVariant(int(mode)), sendValue ? ControlApply::Send : ControlApply::RecordOnly); \
    }
#define SET_SLOT_SentMode(id, slot, send)                                                                              \
    void BaseCamera::slot(AnsweredType<decltype(&BaseCamera::send)>::type mode)                                       \
    {                                                                                                                  \
        applyControl(CameraControl::id, QVariant(int(mode)), ControlApply::Send);                                      \
    }
#define CONTROL_SLOTS(id, set, get, send, type, ...)                                                                   \
    SET_SLOT_##type(id, set, send) void BaseCamera::get() { queryControl(CameraControl::id); }

CAMERA_CONTROLS(CONTROL_SLOTS)

#undef CONTROL_SLOTS
#undef SET_SLOT_SentMode
#undef SET_SLOT_Mode
#undef SET_SLOT_Bool
#undef SET_SLOT_Int

// ---- Controls a camera lacks: a log line and nothing else -----------------

#define UNSUPPORTED_SLOT(signature, text)                                                                              \
    void BaseCamera::signature { logUnsupported(text); }

UNSUPPORTED_SLOT(onSetFocusAdd(), "Current camera not support focus")
UNSUPPORTED_SLOT(onSetFocusSub(), "Current camera not support focus")
UNSUPPORTED_SLOT(onSetFocusOnce(), "Current camera not support focus")
UNSUPPORTED_SLOT(onSetZoomRelativeValue(int), "Current camera does not support to adjust ZoomRelative")
UNSUPPORTED_SLOT(onReset(), "Current camera does not support to reset!")
UNSUPPORTED_SLOT(onSaveCameraConfig(), "Current camera not support save config!")
UNSUPPORTED_SLOT(onUpgrade(const QString &), "Current camera does not support upgrade!")
UNSUPPORTED_SLOT(onSetIp(const IpInfo &), "Uvc camera does not support to set ip!")
UNSUPPORTED_SLOT(onSetFocusRegionStatus(bool), "Uvc camera does not support to set focus region status!")
UNSUPPORTED_SLOT(onSetFocusRegion(bool, int, int, int), "Current camera not support focus region")
UNSUPPORTED_SLOT(onSetFocusRegionV2(const CameraControlRegion &), "Current camera not support focus region v2")
UNSUPPORTED_SLOT(onSetWhiteBalanceOnce(), "Current camera does not support white balance once!")
UNSUPPORTED_SLOT(onSetMotorCenter(), "Current camera not support motor center")
UNSUPPORTED_SLOT(onResetBasicSettings(), "Current camera does not support to reset basic settings!")
UNSUPPORTED_SLOT(onResetAdvancedSettings(), "Current camera does not support to reset advanced settings!")
void BaseCamera::onCalibrateCurve() {}
void BaseCamera::onValidateCurve() {}
UNSUPPORTED_SLOT(onSetExpRegion(bool, bool, int, int, int, int), "Current camera does not support exposure region!")
UNSUPPORTED_SLOT(onSetWBRegion(bool, bool, int, int, int, int), "Current camera does not support white balance region!")
UNSUPPORTED_SLOT(onResetFocus(), "Current camera not support focus")
UNSUPPORTED_SLOT(onResetExp(), "Current camera does not support to reset exposure!")
UNSUPPORTED_SLOT(onResetWB(), "Current camera does not support to reset white balance!")
UNSUPPORTED_SLOT(onResetFunc(), "Current camera does not support to reset functions!")
UNSUPPORTED_SLOT(onResetLed(), "Current camera not support set led!")
UNSUPPORTED_SLOT(onSetLed(int, int), "Current camera not support set led!")
UNSUPPORTED_SLOT(onSetAllLed(int, int, int, int), "Current camera not support set led!")
UNSUPPORTED_SLOT(onSetDeviceName(const QString &), "Current camera not support set device name!")
UNSUPPORTED_SLOT(onSetGammaBezierCurve(const QVector<QPointF> &), "Current camera not support set Gamma bezier curve!")
UNSUPPORTED_SLOT(onGetZoomRelativeValue(int &), "Current camera does not support zoom")
UNSUPPORTED_SLOT(onGetIpInfo(), "Uvc camera does not support to get ip info!")
UNSUPPORTED_SLOT(onGetUpgradeStatus(), "Uvc camera does not support to get upgrade status!")
UNSUPPORTED_SLOT(onGetFocusRegionStatus(), "Uvc camera does not support to get focus region status!")
UNSUPPORTED_SLOT(onGetFocusRegion(), "Current camera not support focus region")
UNSUPPORTED_SLOT(onGetFocusRegionV2(), "Current camera not support focus region v2")
UNSUPPORTED_SLOT(onGetFocusState(), "Current camera not support get focus state!")
UNSUPPORTED_SLOT(onGetTofDistance(), "Current camera not support get Tof value!")
UNSUPPORTED_SLOT(onGetExpRegion(), "Current camera does not support exposure region!")
UNSUPPORTED_SLOT(onGetWBRegion(), "Current camera does not support white balance region!")
UNSUPPORTED_SLOT(onGetLedInfo(), "Current camera not support get led info!")
UNSUPPORTED_SLOT(onGetGammaBezierCurve(), "Current camera not support get gamma bezier curve info!")
UNSUPPORTED_SLOT(onGetAllInfo(), "Current camera does not support to get all info!")

#undef UNSUPPORTED_SLOT

// ---- Slots that are the same for every camera ------------------------------

void BaseCamera::onGetVideoFrameForTakingPhoto(const CameraResolution &photoRes)
{
    QMutexLocker lock(&m_mutex);
    m_photoRequests.enqueue(photoRes);
}

void BaseCamera::onSetBlackBalanceRegion(bool enable, bool display, int x, int y, int width, int height)
{
    qDebug().nospace() << "onSetBlackBalanceRegion, enable=" << enable << ", display=" << display << ", x=" << x
                       << ", y=" << y << ", width=" << width << ", height=" << height;
    {
        QMutexLocker lock(&m_mutex);
        CameraControlRegion &r = m_camInfo.blackBalance.region;
        r.check = enable;
        r.displayRegion = display;
        r.x = x;
        r.y = y;
        r.width = width;
        r.height = height;
    }
    m_imageProcess->onSetBlackBalanceRegion(enable, x, y, width, height);
}

void BaseCamera::onSetBlackBalanceOnce()
{
    qDebug() << "onSetBlackBalanceOnce";
    m_imageProcess->onCalcBlackBalance();
}

void BaseCamera::onRecvBlackBalance(int red, int green, int blue)
{
    qDebug().nospace() << "onRecvBlackBalance, red=" << red << ", green=" << green << ", blue=" << blue;
    emit sendBlackBalanceRedValue(red);
    emit sendBlackBalanceGreenValue(green);
    emit sendBlackBalanceBlueValue(blue);
}

void BaseCamera::onSetBlackBalanceRedValue(int value, int max)
{
    Q_UNUSED(max)
    qDebug().nospace() << "onSetBlackBalanceRedValue=" << value;
    m_imageProcess->onSetBlackBalanceR(value);
    QMutexLocker lock(&m_mutex);
    m_camInfo.blackBalance.red.value = value;
}

void BaseCamera::onSetBlackBalanceGreenValue(int value, int max)
{
    Q_UNUSED(max)
    qDebug().nospace() << "onSetBlackBalanceGreenValue=" << value;
    m_imageProcess->onSetBlackBalanceG(value);
    QMutexLocker lock(&m_mutex);
    m_camInfo.blackBalance.green.value = value;
}

void BaseCamera::onSetBlackBalanceBlueValue(int value, int max)
{
    Q_UNUSED(max)
    qDebug().nospace() << "onSetBlackBalanceBlueValue=" << value;
    m_imageProcess->onSetBlackBalanceB(value);
    QMutexLocker lock(&m_mutex);
    m_camInfo.blackBalance.blue.value = value;
}

void BaseCamera::onResetBlackBalance()
{
    qDebug() << "onResetBlackBalance";
    emit sendBlackBalanceRedValue(0);
    emit sendBlackBalanceGreenValue(0);
    emit sendBlackBalanceBlueValue(0);
}

void BaseCamera::onSetNegativeStatus(bool enable)
{
    qDebug().nospace() << "onSetNegative=" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.negative = enable;
    }
    m_imageProcess->onSetNegative(enable);
}

void BaseCamera::onSetFFCStatus(bool enable)
{
    qDebug().nospace() << "onSetFFCStatus=" << enable;
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.ffcEnabled = enable;
    }
    m_imageProcess->onSetFFCStatus(enable);
}

void BaseCamera::onSetFFCCaptureNum(int num)
{
    qDebug().nospace() << "onSetFFCCaptureNum=" << num;
    m_imageProcess->onStartFFCCapture(num);
}

void BaseCamera::onSetFFCAverageFrame(const VideoFrame &frame)
{
    qDebug() << "onSetFFCAverageFrame";
    m_imageProcess->onSetFFCAverageFrame(frame);
}

void BaseCamera::onCalcHistogramBoundariesOnce()
{
    m_imageProcess->onCalcHistogramBoundariesOnce();
}

void BaseCamera::onSetHistogramStatus(bool enable)
{
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.histogramEnabled = enable;
    }
    m_imageProcess->onSetHistogramStatus(enable);
}

void BaseCamera::onSetHistogramBoundaries(const std::vector<HistogramBoundaryInfo> &infos, int max)
{
    Q_UNUSED(max)
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.histogramBoundaries = infos;
    }
    m_imageProcess->onSetHistogramBoundaries(infos);
}

void BaseCamera::onCalcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode)
{
    m_imageProcess->onCalcHistogramInfos(start, channel, mode);
}

void BaseCamera::onSetDye(bool enable, int red, int green, int blue, int max)
{
    const float m = static_cast<float>(max);
    m_imageProcess->onSetDye(enable, static_cast<float>(red) / m, static_cast<float>(green) / m,
                             static_cast<float>(blue) / m);
}

void BaseCamera::onSetRoiRegion(const CameraControlRegion &roiRegion, const CameraControlRegion &originalRegion)
{
    QString errorMsg;
    QMutexLocker lock(&m_mutex);
    CameraControlRegion &stored = m_camInfo.roiRegion;
    const bool same = stored.check == originalRegion.check && stored.displayRegion == originalRegion.displayRegion &&
                      stored.x == originalRegion.x && stored.y == originalRegion.y &&
                      stored.width == originalRegion.width && stored.height == originalRegion.height;
    if (!same) {
        if (roiRegion.check) {
            const int right = roiRegion.x + roiRegion.width;
            const int bottom = roiRegion.y + roiRegion.height;
            int widthLimit = stored.check ? stored.width : m_camInfo.captureCapability.resolution.width;
            int heightLimit = stored.check ? stored.height : m_camInfo.captureCapability.resolution.height;
            if (m_camInfo.rotate == 90 || m_camInfo.rotate == 270)
                std::swap(widthLimit, heightLimit);
            if (right > widthLimit || bottom > heightLimit) {
                TranslationManager *tr = TranslationManager::instance();
                errorMsg = tr->translate(QStringLiteral("id_out_of_range"));
                if (right > widthLimit)
                    errorMsg += QStringLiteral("\n") +
                                tr->translate(QStringLiteral("id_x_plus_width_exceed")).arg(right).arg(widthLimit);
                if (bottom > heightLimit)
                    errorMsg += QStringLiteral("\n") +
                                tr->translate(QStringLiteral("id_y_plus_height_exceed")).arg(bottom).arg(heightLimit);
                const CameraControlRegion current = stored;
                lock.unlock();
                emit sendRoiSettingResult(false, errorMsg, current, originalRegion);
                return;
            }
        }
        stored.check = roiRegion.check;
        stored.displayRegion = roiRegion.displayRegion;
        // A new region is chosen inside the one in force.
        if (roiRegion.check) {
            stored.x += originalRegion.x;
            stored.y += originalRegion.y;
        } else {
            stored.x = 0;
            stored.y = 0;
        }
        stored.width = originalRegion.width;
        stored.height = originalRegion.height;
    }
    lock.unlock();
    emit sendRoiSettingResult(true, errorMsg, roiRegion, originalRegion);
}

void BaseCamera::onSetVideoRotate(int rotateVal)
{
    QMutexLocker lock(&m_mutex);
    m_camInfo.rotate = rotateVal;
}

void BaseCamera::onSetPictureResolution(const CameraResolution &resolution)
{
    QMutexLocker lock(&m_mutex);
    m_camInfo.snapResolution = resolution;
}

void BaseCamera::reportBasicDefaults()
{
    onResetExp();
    onResetFocus();
    emit sendDZoomValue(m_camInfo.dzoom.defaultValue);
    emit sendZoomValue(m_camInfo.zoom.defaultValue);
    emit sendZoomSpeed(m_camInfo.zoomSpeed.defaultValue);
}

void BaseCamera::reportAdvancedDefaults()
{
    onResetFunc();
    onResetLed();
    onResetWB();
    onResetBlackBalance();
    emit sendWBRegion(false, 0, 0, 0, 0);
    emit sendBlackBalanceRegion(false, 0, 0, 0, 0);
    emit sendFFCStatus(false);
    emit sendHistogramStatus(false);
}

void BaseCamera::reportSwitchDefaults()
{
    emit sendDRCValue(m_camInfo.drc.defaultValue);
    emit sendFlipStatus(false);
    emit sendMirrorStatus(false);
    emit sendFlickStatus(false);
    emit sendMonoChromeStatus(false);
    emit sendDefogStatus(false);
    emit sendCACStatus(false);
    emit sendLDCIStatus(false);
    emit sendNegativeStatus(false);
    emit sendExpGainUnit(ExposureGainUnitTimes);
    emit sendContrastEnhancementValue(m_camInfo.contrastEnhancement.defaultValue);
    emit sendCACLevel(m_camInfo.cacLevel.defaultValue);
}

void BaseCamera::reportUsbScenePresetDefaults()
{
    const CameraInfo &c = m_camInfo;
    emit sendSaturationValue(c.saturation.defaultValue);
    emit sendExpMode(ExposureModeAuto);
    emit sendExpCompValue(c.exposure.brightness.defaultValue);
    emit sendSharpnessValue(c.sharpness.defaultValue);
    emit sendHueValue(c.hue.defaultValue);
    emit sendContrastValue(c.contrast.defaultValue);
    emit sendDRCValue(c.drc.defaultValue);
    emit sendGammaMode(GammaModeValue);
    emit sendGammaValue(c.gamma.defaultValue);
}

void BaseCamera::reportNetScenePresetDefaults()
{
    const CameraInfo &c = m_camInfo;
    emit sendExpMode(ExposureModeAuto);
    emit sendExpCompValue(c.exposure.brightness.defaultValue);
    emit sendSaturationValue(c.saturation.defaultValue);
    emit sendSharpnessValue(c.sharpness.defaultValue);
    emit sendHueValue(c.hue.defaultValue);
    emit sendContrastValue(c.contrast.defaultValue);
    emit sendGammaValue(c.gamma.defaultValue);
    emit sendDRCValue(c.drc.defaultValue);
}

void BaseCamera::reportExposureDefaults()
{
    onSetExpMode(ExposureModeAuto, false);
    emit sendExpMode(ExposureModeAuto);
    emit sendExpCompValue(m_camInfo.exposure.brightness.defaultValue);
    const CameraControlRegion &r = m_camInfo.exposure.region;
    emit sendExpRegion(false, r.x, r.y, r.width, r.height);
}

void BaseCamera::reportFocusDefaults(const CameraResolution &frame)
{
    emit sendFocusMode(FocusModeAuto);
    if (m_camInfo.focus.regionVersion == 1) {
        emit sendFocusRegionStatus(true);
        if (m_camInfo.rotate == 90 || m_camInfo.rotate == 270)
            emit sendFocusRegion(0, 7, 8);
        else
            emit sendFocusRegion(0, 8, 7);
    } else if (m_camInfo.focus.regionVersion == 2) {
        CameraControlRegion region;
        defaultFocusRegion(frame, region);
        emit sendFocusRegionV2(true, region.x, region.y, region.width, region.height);
    }
    emit sendFocusSpeed(m_camInfo.focus.speed.defaultValue);
}

void BaseCamera::reportLedDefaults()
{
    LedInfo led = m_camInfo.led;
    for (LedPart &part : led.parts) {
        part.checked = 1;
        part.level = led.level.defaultValue;
    }
    emit sendLedInfo(led);
}

CameraInfo BaseCamera::readAllInfo()
{
    CameraInfo info;
    m_savedKeptValues.clear();
    fillCameraInfo(info);
    restoreKeptValues(info, m_savedKeptValues);
    if (info.saturation.value != 0)
        info.oldSaturation = info.saturation.value;
    else if (info.oldSaturation == 0)
        info.oldSaturation = info.saturation.defaultValue;
    return info;
}

bool BaseCamera::takePhotoRequest(const std::function<CameraResolution()> &streamSize, CameraResolution &request)
{
    VideoFrame last;
    {
        QMutexLocker lock(&m_mutex);
        if (m_photoRequests.isEmpty())
            return false;
        request = m_photoRequests.head();
        // Every request is answered, or the caller waits for ever.
        const CameraResolution stream = streamSize();
        const bool fromStream = request.width <= 0 || request.height <= 0 ||
                                (request.width == stream.width && request.height == stream.height);
        if (!fromStream) {
            m_photoRequests.dequeue();
            return true;
        }
        if (m_lastFrame.isEmpty())
            return false;
        m_photoRequests.dequeue();
        last = m_lastFrame;
    }
    emit sendVideoFrameForTakingPhoto(m_imageProcess->processVideoFrame(last));
    return false;
}

void BaseCamera::reportWhiteBalanceDefaults()
{
    onSetWbMode(WbModeManual, false);
    WhiteBalanceInfo &wb = m_camInfo.whiteBalance;
    {
        QMutexLocker lock(&m_mutex);
        wb.red.value = wb.red.defaultValue - 1;
        wb.green.value = wb.green.defaultValue - 1;
        wb.blue.value = wb.blue.defaultValue - 1;
    }
    onSetWbRedValue(wb.red.defaultValue);
    onSetWbGreenValue(wb.green.defaultValue);
    onSetWbBlueValue(wb.blue.defaultValue);
    emit sendWbMode(WbModeManual);
    emit sendWbRedValue(wb.red.defaultValue);
    emit sendWbGreenValue(wb.green.defaultValue);
    emit sendWbBlueValue(wb.blue.defaultValue);
}

#include "moc_BaseCamera.cpp"
