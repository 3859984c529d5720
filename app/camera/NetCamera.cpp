// NetCamera: construction, SDK lifetime and discovery, the request channel
// with its failure back-off, log-in, and the live stream through the SDK's
// decoder (open, change, read, stills at another size, close).
#include "camera/NetCamera.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

#include <atomic>
#include <nlohmann/json.hpp>

#include "camera/DeviceValues.h"
#include "constants/StreamConstants.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "frame/NetDecoderPicture.h"
#include "camera/NetCameraJson.h"
#include "camera/NetCameraPictureBuffer.h"
#include "l_sdk.h"
#include "frame/ImageProcess.h"
#include "frame/VideoFrameConversions.h"

using Json = nlohmann::json;

namespace {

// A reply's "code": a number in the device range; a boolean is no code.
int replyCode(const Json &command)
{
    const Json &code = command.at("code");
    if (code.is_boolean())
        throw Json::type_error::create(302, "code is a boolean", &code);
    return netjson::toInt(code);
}

} // namespace

namespace {

std::atomic<int> g_nextDecoderId{1};

constexpr int kBackOffMs = 10000;

bool isPasswordMember(const std::string &key)
{
    return key.find("passwd") != std::string::npos || key.find("password") != std::string::npos;
}

void maskPasswords(Json &j)
{
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (isPasswordMember(it.key()))
                it.value() = "***";
            else
                maskPasswords(it.value());
        }
    } else if (j.is_array()) {
        for (auto &v : j)
            maskPasswords(v);
    }
}

// Compact text, members in name order (the JSON library keeps them sorted).
// Throws the library's error for texts that are not UTF-8.
std::string serialise(const Json &j)
{
    return j.dump();
}

} // namespace

NetCamera::NetCamera()
{
    m_minUpgradeVersion = 0;
    BaseCamera::initFpsLists();
    BaseCamera::initBitrateList();
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    m_clock = [timer] { return timer->elapsed(); };
    m_decoderId = g_nextDecoderId.fetch_add(1);
    m_rateControlModes = {0};
}

NetCamera::~NetCamera() = default;

QString NetCamera::maskedText(const Json &json)
{
    Json copy = json;
    maskPasswords(copy);
    return QString::fromStdString(copy.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void NetCamera::setFailureClock(std::function<qint64()> clock)
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    m_clock = std::move(clock);
}

int NetCamera::failureCount() const
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    return m_failureCount;
}

// ---- SDK lifetime and discovery ----------------------------------------

void NetCamera::startNetworkSdk()
{
    l_sdk_init("");
    l_sdk_discover_open("");
    l_sdk_discover_run(true);
}

void NetCamera::restartNetworkDiscovery()
{
    l_sdk_discover_run(false);
    l_sdk_discover_close();
    l_sdk_discover_open("");
    l_sdk_discover_run(true);
}

void NetCamera::stopNetworkSdk()
{
    l_sdk_discover_run(false);
    l_sdk_discover_close();
    l_sdk_quit();
}

std::vector<DiscoveredCamera> NetCamera::searchAvailableCameras()
{
    std::vector<DiscoveredCamera> cameras;
    char *devs = nullptr;
    l_sdk_discover_get_devs(&devs);
    if (!devs)
        return cameras;
    const std::string text(devs);
    l_sdk_free(devs);
    Json list = Json::parse(text, nullptr, false);
    if (list.is_discarded()) {
        qWarning() << "searchAvailableCameras: the device list is not JSON";
        return cameras;
    }
    const std::size_t count = list.is_array() ? list.size() : (list.is_null() ? 0 : list.size());
    for (std::size_t i = 0; i < count; ++i) {
        try {
            DiscoveredCamera camera;
            const Json &element = list.at(i);
            if (!element.is_object())
                throw Json::type_error::create(302, "device list element is not an object", &element);
            camera.texts[0] = netjson::toUtf8Text(element.at("ip"));
            const Json &discover = element.at("discover");
            camera.texts[1] = netjson::toUtf8Text(discover.at("model"));
            camera.texts[2] = netjson::toUtf8Text(discover.at("sw_ver"));
            camera.texts[3] = netjson::toUtf8Text(discover.at("hw_ver"));
            camera.texts[6] = QString::number(netjson::toInt(discover.at("port")));
            cameras.push_back(camera);
        } catch (const Json::exception &e) {
            qDebug().noquote() << "searchAvailableCameras throw an error:" << e.what();
        }
    }
    return cameras;
}

// ---- request channel ------------------------------------------------------

bool NetCamera::backOffRefuses()
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    if (m_failureCount < 2)
        return false;
    if (m_clock() - m_failureSince <= kBackOffMs)
        return true;
    m_failureCount = 0;
    return false;
}

void NetCamera::countStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    if (status == L_SDK_E_NO_ANSWER)
        ++m_failureCount;
    else if (status == L_SDK_OK)
        m_failureCount = 0;
    if (m_failureCount >= 2)
        m_failureSince = m_clock();
}

bool NetCamera::sendRequest(const Json &request, std::string &replyText, bool &gotReply, int &status)
{
    if (backOffRefuses())
        return false;
    std::string text;
    try {
        text = serialise(request);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "request cannot be serialised, not sent:" << e.what();
        return false;
    }
    char *reply = nullptr;
    status = l_sdk_request(m_sessionId, text.c_str(), &reply);
    countStatus(status);
    gotReply = reply != nullptr;
    if (reply) {
        replyText = reply;
        l_sdk_free(reply);
    }
    return true;
}

Json NetCamera::getRequest(const Json &request)
{
    std::string replyText;
    bool gotReply = false;
    int status = 0;
    if (!sendRequest(request, replyText, gotReply, status))
        return Json();
    if (status != 0 && !gotReply) {
        qWarning() << "Get requset failed";
        return Json();
    }
    int code = -1;
    Json reply;
    if (gotReply) {
        try {
            reply = Json::parse(replyText);
            const std::string cmd = request.at("cmd").get<std::string>();
            code = replyCode(reply.at(cmd));
        } catch (const Json::exception &e) {
            qDebug().noquote() << "getRequest failed, json throw an error:" << e.what();
            code = -1;
        }
    }
    if (code == 0)
        return reply;
    qDebug().noquote() << "Get requset failed" << maskedText(request);
    return Json();
}

bool NetCamera::setRequest(const Json &request)
{
    std::string replyText;
    bool gotReply = false;
    int status = 0;
    if (!sendRequest(request, replyText, gotReply, status))
        return false;
    int code = -1;
    if (gotReply) {
        try {
            Json reply = Json::parse(replyText);
            code = replyCode(reply.at(request.at("cmd").get<std::string>()));
        } catch (const Json::exception &e) {
            qWarning().noquote() << "setRequest failed, json throw an error:" << e.what();
            code = -1;
        }
    }
    if (status == 0 && code == 0)
        return true;
    qDebug().noquote() << "setRequest failed, " << maskedText(request);
    return false;
}

// ---- open parameters and session -----------------------------------------

CameraOpenParams NetCamera::storedOpenParams() const
{
    std::lock_guard<std::mutex> lock(m_paramsMutex);
    return m_netOpenParams;
}

CameraOpenParams NetCamera::getOpenParams()
{
    CameraOpenParams params = storedOpenParams();
    params.usb = UsbOpenParams();
    params.usb.ignoreSystemCheck = 1;
    return params;
}

void NetCamera::setOpenParams(const CameraOpenParams &params)
{
    std::lock_guard<std::mutex> lock(m_paramsMutex);
    m_netOpenParams = params;
    m_netOpenParams.usb = UsbOpenParams();
    m_netOpenParams.isNetwork = true;
}

bool NetCamera::isSystemSupported()
{
    return true;
}

bool NetCamera::isUpgradeSupported()
{
    return m_camInfo.firmwareVersion >= m_minUpgradeVersion;
}

QString NetCamera::getDeviceAddress()
{
    return storedOpenParams().ip;
}

void NetCamera::buildCaptureContext() {}

void NetCamera::initModelCapabilities() {}

QString NetCamera::openFailureTextId(OpenFailure failure)
{
    switch (failure) {
    case OpenFailure::NoAnswer:
        return QStringLiteral("id_camera_no_answer");
    case OpenFailure::LoginRefused:
        return QStringLiteral("id_camera_login_refused");
    case OpenFailure::StreamRefused:
        return QStringLiteral("id_camera_stream_refused");
    case OpenFailure::None:
        break;
    }
    return QString();
}

CameraOpenParams NetCamera::openParamsFor(const QString &ip, const QString &model, int port, int version)
{
    CameraOpenParams params(true);
    params.ip = ip;
    params.model = model;
    params.username = QStringLiteral("admin");
    // Discovery's port; cameras that give none listen on the web port.
    params.port = QString::number(port > 0 ? port : 80);
    params.protocolVersion = version;
    return params;
}

int NetCamera::login(const CameraOpenParams &params, int &session)
{
    CameraOpenParams p = params;
    if (p.password.isEmpty()) {
        // The factory log-in of network cameras is a setting; it is never logged.
        p.password = AccessCodes(SettingIni::instance()).networkCameraDefaultPassword();
    }
    Json login = {{"cmd", "login"},
                  {"ip", p.ip.toLocal8Bit().toStdString()},
                  {"login",
                   {{"passwd", p.password.toLocal8Bit().toStdString()},
                    {"username", p.username.toLocal8Bit().toStdString()}}},
                  {"port", p.port.toInt()}};
    std::string text;
    try {
        text = serialise(login);
    } catch (const Json::exception &e) {
        qWarning().noquote() << "log-in request cannot be serialised:" << e.what();
        return L_SDK_E_ARG;
    }
    return l_sdk_login(&session, text.c_str());
}

NetCamera::OpenFailure NetCamera::failureOfLoginStatus(int status)
{
    if (status == L_SDK_OK)
        return OpenFailure::None;
    // A bad address or port reaches no camera either.
    return status == L_SDK_E_LOGIN ? OpenFailure::LoginRefused : OpenFailure::NoAnswer;
}

NetCamera::OpenFailure NetCamera::probeLogin(const CameraOpenParams &params)
{
    int session = 0;
    const int status = login(params, session);
    if (status == L_SDK_OK)
        l_sdk_logout(session);
    else
        qWarning().noquote() << "Network camera" << params.ip << "port" << params.port << "log-in failed, status"
                             << status;
    return failureOfLoginStatus(status);
}

bool NetCamera::connectCamera(const CameraOpenParams &params)
{
    DeviceValues::forget(this);
    setOpenParams(params);
    buildCaptureContext();
    int session = 0;
    const int status = login(storedOpenParams(), session);
    m_openFailure = failureOfLoginStatus(status);
    if (status != L_SDK_OK) {
        qWarning().noquote() << "Network camera log-in failed, status" << status;
        return false;
    }
    m_sessionId = session;
    m_uniqueName = getCameraModel();
    qDebug().noquote() << "Login succeed. id: " << m_sessionId;
    return true;
}

bool NetCamera::disconnectCamera()
{
    if (l_sdk_logout(m_sessionId) != 0)
        return false;
    qDebug().noquote() << "Logout succeed. id: " << m_sessionId;
    return true;
}

// ---- stream -------------------------------------------------------------

QString NetCamera::streamFormatText(int format)
{
    return format == StreamFormatH264 ? QStringLiteral("h264") : QStringLiteral("mjpeg");
}

QString NetCamera::sizeText(const CameraResolution &resolution)
{
    return QStringLiteral("%1*%2").arg(resolution.width).arg(resolution.height);
}

bool NetCamera::setStream(const QString &format, const QString &rcMode, const QString &size, const QString &quality,
                          int frameRate, int bitrate, int iInterval)
{
    Json request = setCommand("set_stream", {{"idx", m_streamIndex},
                                             {"fmt", format.toLocal8Bit().toStdString()},
                                             {"rc_mode", rcMode.toLocal8Bit().toStdString()},
                                             {"wh", size.toLocal8Bit().toStdString()},
                                             {"quality", quality.toLocal8Bit().toStdString()},
                                             {"frame_rate", frameRate},
                                             {"bitrate", bitrate},
                                             {"i_interval", iInterval}});
    qDebug().noquote() << "setStream" << maskedText(request);
    return setRequest(request);
}

bool NetCamera::openStreamRequest()
{
    return setRequest(setCommand("open_stream", {{"idx", m_streamIndex}}));
}

bool NetCamera::openStream(const CameraOpenParams &params, int &error)
{
    setOpenParams(params);
    CameraOpenParams p = storedOpenParams();
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.captureCapability = CaptureCapability(p.format, p.resolution, {p.fps}, p.fps, {p.bitrate}, p.bitrate);
        m_camInfo.captureCapability.superResolution = false;
    }
    Json decoder = {{"pix_fmt", "YUV420P_SEPARATE"}};
    if (p.format == StreamFormatMjpeg)
        decoder["md_fmt"] = "MJPEG";
    else if (p.format == StreamFormatH264)
        decoder["md_fmt"] = "H264";
    if (p.format == StreamFormatH264 && p.bitrate > 30000) {
        std::lock_guard<std::mutex> lock(m_paramsMutex);
        m_netOpenParams.bitrate = 30000;
        p.bitrate = 30000;
    }
    if (l_sdk_dec_open(m_decoderId, decoder.dump().c_str()) != 0) {
        qDebug() << "Create decoder failed!";
        m_openFailure = OpenFailure::StreamRefused;
        error = CloseOpenFailed;
        return false;
    }
    if (l_sdk_dec_bind(m_decoderId, m_sessionId, m_channel, m_streamIndex, 0) != 0) {
        l_sdk_dec_close(m_decoderId);
        qDebug() << "Bind decoder failed!";
        m_openFailure = OpenFailure::StreamRefused;
        error = CloseOpenFailed;
        return false;
    }
    if (!setStream(streamFormatText(p.format), p.rcMode, sizeText(p.resolution), p.quality, p.fps, p.bitrate,
                   p.iInterval)) {
        l_sdk_dec_unbind(m_decoderId);
        l_sdk_dec_close(m_decoderId);
        qDebug() << "Set stream failed!";
        m_openFailure = OpenFailure::StreamRefused;
        error = CloseOpenFailed;
        return false;
    }
    openStreamRequest();
    emit previewReslutionChanged(p.resolution.text);
    return true;
}

bool NetCamera::closeStream()
{
    l_sdk_dec_unbind(m_decoderId);
    l_sdk_dec_close(m_decoderId);
    disconnectCamera();
    return true;
}

bool NetCamera::changeStream(const CameraOpenParams &params, int &error)
{
    const CameraOpenParams before = storedOpenParams();
    const bool resolutionChanged = params.resolution.width != before.resolution.width
        || params.resolution.height != before.resolution.height || params.resolution.text != before.resolution.text;
    setOpenParams(params);
    const CameraOpenParams p = storedOpenParams();
    {
        QMutexLocker lock(&m_mutex);
        m_camInfo.captureCapability = CaptureCapability(p.format, p.resolution, {p.fps}, p.fps, {p.bitrate}, p.bitrate);
    }
    bool result;
    if (p.format == before.format) {
        result = setStream(streamFormatText(p.format), p.rcMode, sizeText(p.resolution), p.quality, p.fps, p.bitrate,
                           p.iInterval);
    } else {
        qDebug() << "Stream format changed!";
        l_sdk_dec_unbind(m_decoderId);
        l_sdk_dec_close(m_decoderId);
        result = openStream(params, error);
    }
    if (resolutionChanged) {
        {
            QMutexLocker lock(&m_mutex);
            m_camInfo.roiRegion.check = false;
        }
        emit previewReslutionChanged(p.resolution.text);
    }
    return result;
}

namespace {

// Cut to a height that is a multiple of 8 before a quarter turn, then rotate.
VideoFrame cutAndRotate(VideoFrame frame, int angle)
{
    if ((angle == 90 || angle == 270) && frame.height() % 8 != 0)
        frame = cropVideoFrame(frame, 0, 0, frame.width(), frame.height() / 8 * 8);
    return rotateVideoFrame(frame, angle);
}

// The rectangle of a decoded picture as a frame that shares the picture's
// planes and gives the picture back with its last copy; a picture it cannot
// share is copied and given back at once. A rectangle that does not fit
// gives the whole picture.
VideoFrame frameOfPicture(l_sdk_md_data *picture, int x, int y, int width, int height)
{
    std::shared_ptr<NetCameraPictureBuffer> shared = NetCameraPictureBuffer::Wrap(picture, x, y, width, height);
    if (!shared)
        shared = NetCameraPictureBuffer::Wrap(picture, 0, 0, picture->w, picture->h);
    if (shared)
        return VideoFrame(std::move(shared), picture->pts);
    const VideoFrame copied =
        makeVideoFrameFromDecoderData(reinterpret_cast<const NetDecoderPicture *>(picture), x, y, width, height);
    l_sdk_dec_free_md_data(picture);
    return copied;
}

} // namespace

VideoFrame NetCamera::readFrame()
{
    takePhoto();
    l_sdk_md_data *picture = nullptr;
    const int status = l_sdk_dec_get_md_data(m_decoderId, &picture);
    if (status != 0) {
        if (picture)
            l_sdk_dec_free_md_data(picture);
        return VideoFrame();
    }
    if (!picture)
        return VideoFrame();
    const CameraResolution res = storedOpenParams().resolution;
    if (picture->w != res.width || picture->h != res.height) {
        l_sdk_dec_free_md_data(picture);
        return VideoFrame();
    }
    QMutexLocker lock(&m_mutex);
    const CameraControlRegion &roi = m_camInfo.roiRegion;
    const VideoFrame frame = roi.check ? frameOfPicture(picture, roi.x, roi.y, roi.width, roi.height)
                                       : frameOfPicture(picture, 0, 0, picture->w, picture->h);
    m_lastFrame = cutAndRotate(frame, m_camInfo.rotate);
    return m_lastFrame;
}

void NetCamera::takePhoto()
{
    const CameraOpenParams p = storedOpenParams();
    CameraResolution request(0, 0);
    if (!takePhotoRequest([&p] { return p.resolution; }, request))
        return;
    if (!setStream(streamFormatText(p.format), p.rcMode, sizeText(request), p.quality, 25, p.bitrate, p.iInterval)) {
        emit sendVideoFrameForTakingPhoto(VideoFrame());
    } else {
        l_sdk_md_data *match = nullptr;
        for (int attempt = 0; attempt < 101; ++attempt) {
            l_sdk_md_data *picture = nullptr;
            if (l_sdk_dec_get_md_data(m_decoderId, &picture) == 0 && picture) {
                if (picture->w == request.width && picture->h == request.height) {
                    match = picture;
                    break;
                }
                l_sdk_dec_free_md_data(picture);
            }
            if (attempt < 100)
                QThread::msleep(10); // the decoder is polled, as the capture thread does
        }
        VideoFrame frame;
        if (match)
            frame = m_imageProcess->processVideoFrame(frameOfPicture(match, 0, 0, match->w, match->h));
        int angle;
        {
            QMutexLocker lock(&m_mutex);
            angle = m_camInfo.rotate;
        }
        emit sendVideoFrameForTakingPhoto(frame.width() > 0 ? cutAndRotate(frame, angle) : frame);
    }
    setStream(streamFormatText(p.format), p.rcMode, sizeText(p.resolution), p.quality, p.fps, p.bitrate, p.iInterval);
}

#include "moc_NetCamera.cpp"
