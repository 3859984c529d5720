// The capture loop of one camera and the settings it applies between reads.
#include "video/CameraPlayThread.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QImage>
#include <QMutexLocker>

#include <algorithm>

#include "camera/CameraMetaTypes.h"
#include "frame/ImageProcess.h"
#include "frame/VideoFrameConversions.h"

namespace {

// Current values count as well as the offered lists, so a change of curFps alone from 30 to 25
// makes two capabilities differ.
bool sameCapability(const CaptureCapability &a, const CaptureCapability &b)
{
    return a.format == b.format && a.resolution.width == b.resolution.width
        && a.resolution.height == b.resolution.height && a.resolution.text == b.resolution.text
        && a.fpsList == b.fpsList && a.bitrateList == b.bitrateList && a.curFps == b.curFps
        && a.curBitrate == b.curBitrate && a.superResolution == b.superResolution;
}

} // namespace

CaptureClock CaptureClock::system()
{
    // The lambda holds the timer by shared pointer, so it lives as long as a copy of the clock
    // does, and copies share one origin: differences between their readings stay meaningful.
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    return {[] { return std::int64_t(QDateTime::currentMSecsSinceEpoch()); },
            [steady] { return std::int64_t(steady->elapsed()); }};
}

CameraPlayThread::CameraPlayThread(QObject *parent)
    : QThread(parent)
{
    registerCameraMetaTypes();
}

CameraPlayThread::~CameraPlayThread()
{
    // The flag has to fall before wait(): run() has no event loop for quit() to end and leaves
    // only on its own checks. wait() then blocks until the current read returns and the loop has
    // closed the stream.
    m_running = false;
    quit();
    wait();
}

QString CameraPlayThread::streamFormatName(int format)
{
    switch (format) {
    case StreamFormatNv12:
        return QStringLiteral("NV12");
    case StreamFormatYuy2:
        return QStringLiteral("YUY2");
    case StreamFormatH264:
        return QStringLiteral("H264");
    default:
        return QStringLiteral("MJPEG");
    }
}

QString CameraPlayThread::bitrateModeName(int mode)
{
    static const char *const names[] = {"cbr", "vbr", "avbr", "qpmap", "fixqp"};
    // The table has five entries, so 0 to 4 are valid; -1 and 5 both give "unknown" instead of
    // reading outside it.
    if (mode < 0 || mode >= int(sizeof names / sizeof names[0]))
        return QStringLiteral("unknown");
    return QString::fromLatin1(names[mode]);
}

void CameraPlayThread::setCaptureCamera(const QSharedPointer<BaseCamera> &camera)
{
    // Links to the previous camera go first; otherwise setting a camera twice would deliver each
    // request and photo twice, and a replaced camera could still answer.
    for (const QMetaObject::Connection &c : m_cameraConnections)
        disconnect(c);
    m_cameraConnections.clear();

    if (!camera) {
        qDebug() << "setCaptureCamera failed!";
        m_camera.reset();
        return;
    }
    m_camera = camera;
    const CameraOpenParams params = camera->getOpenParams();
    {
        QMutexLocker lock(&m_mutex);
        m_openParams = params;
        // The USB settings carry no bitrate here, so that branch leaves curBitrate at its earlier
        // value.
        if (params.isNetwork) {
            m_captureCapability.format = params.format;
            m_captureCapability.resolution = params.resolution;
            m_captureCapability.curBitrate = params.bitrate;
            m_captureCapability.curFps = params.fps;
        } else {
            m_captureCapability.resolution = params.usb.resolution;
            m_captureCapability.format = params.usb.format;
            m_captureCapability.curFps = params.usb.fps;
        }
    }

    ImageProcess *process = camera->imageProcess();
    if (process) {
        // The processor pulls frames: its request only raises a flag in onGetVideoFrame(), and the
        // loop answers through sendVideoFrame after its next successful read.
        m_cameraConnections << connect(process, &ImageProcess::getVideoFrameForProcess, this,
                                       &CameraPlayThread::onGetVideoFrame);
        m_cameraConnections << connect(this, &CameraPlayThread::sendVideoFrame, process,
                                       &ImageProcess::onRecvVideoFrameForProcess);
    }
    m_cameraConnections << connect(camera.data(), &BaseCamera::sendVideoFrameForTakingPhoto, this,
                                   &CameraPlayThread::sendVideoFrameForTakingPhoto);
    m_cameraConnections << connect(this, &CameraPlayThread::getVideoFrameForTakingPhoto, camera.data(),
                                   &BaseCamera::onGetVideoFrameForTakingPhoto);
}

void CameraPlayThread::setCaptureCap(const CaptureCapability &cap)
{
    qDebug() << "setCaptureCap:" << cap;
    QMutexLocker lock(&m_mutex);
    // A network camera takes each request, even an identical one. For USB an unchanged capability
    // returns early, so the loop is not made to change the stream for nothing.
    if (m_openParams.isNetwork) {
        m_openParams.resolution = cap.resolution;
        m_openParams.fps = cap.curFps;
        m_openParams.bitrate = cap.curBitrate;
        m_openParams.format = cap.format;
    } else {
        if (sameCapability(cap, m_captureCapability))
            return;
        m_openParams.usb.resolution = cap.resolution;
        m_openParams.usb.fps = cap.curFps;
        m_openParams.usb.format = cap.format;
    }
    m_captureCapability = cap;
    // Raised last and under the lock, so a loop that sees the flag and then takes the lock finds
    // the complete new parameters. Several calls before the next pass collapse into one change
    // with the latest values.
    m_settingsChanged.exchange(true);
}

// Does not raise m_settingsChanged: the values reach the camera because run() copies m_openParams
// when it opens the stream.
bool CameraPlayThread::cameraOpenRecordDefaults(const CameraInfo &info)
{
    QMutexLocker lock(&m_mutex);
    m_captureCapability = info.captureCapability;
    const CaptureCapability &cap = m_captureCapability;
    if (!m_openParams.isNetwork) {
        m_openParams.usb.resolution = cap.resolution;
        m_openParams.usb.fps = cap.curFps;
        m_openParams.usb.format = cap.format;
        return true;
    }
    m_openParams.bitrate = cap.curBitrate;
    m_openParams.format = cap.format;
    m_openParams.fps = cap.curFps;
    m_openParams.quality = QStringLiteral("high");
    m_openParams.iInterval = 120;
    m_openParams.resolution = cap.resolution;
    // Mode 2 is preferred, then 0, then whatever the camera lists first. {0, 1, 2} gives "avbr",
    // {0, 1} gives "cbr", {1, 3} gives "vbr", and an empty list falls back to "cbr".
    const std::vector<int> &modes = info.rateControlModes;
    const auto has = [&modes](int m) { return std::find(modes.begin(), modes.end(), m) != modes.end(); };
    if (modes.empty())
        m_openParams.rcMode = bitrateModeName(0);
    else if (has(2))
        m_openParams.rcMode = bitrateModeName(2);
    else if (has(0))
        m_openParams.rcMode = bitrateModeName(0);
    else
        m_openParams.rcMode = bitrateModeName(modes.front());
    return true;
}

QSharedPointer<BaseCamera> CameraPlayThread::camera() const
{
    return m_camera;
}

bool CameraPlayThread::isPaused() const
{
    return m_paused.load();
}

QPixmap CameraPlayThread::currentPixmap()
{
    if (!m_camera)
        return QPixmap();
    // Frames are immutable and shared: take the reference under the lock and
    // correct outside it, so the capture loop is not held up meanwhile.
    VideoFrame frame;
    {
        QMutexLocker lock(&m_mutex);
        frame = m_latestFrame;
    }
    ImageProcess *process = m_camera->imageProcess();
    const QImage image = videoFrameToQImage(process ? process->processVideoFrame(frame) : frame);
    return QPixmap::fromImage(image);
}

void CameraPlayThread::setRunning(bool running)
{
    m_running = running;
}

bool CameraPlayThread::running() const
{
    return m_running.load();
}

void CameraPlayThread::setCameraName(const QString &name)
{
    m_cameraName = name;
}

QString CameraPlayThread::cameraName() const
{
    return m_cameraName;
}

void CameraPlayThread::setCamIndex(int index)
{
    m_camIndex = index;
}

int CameraPlayThread::camIndex() const
{
    return m_camIndex.load();
}

CaptureCapability CameraPlayThread::captureCapability() const
{
    QMutexLocker lock(&m_mutex);
    return m_captureCapability;
}

CameraOpenParams CameraPlayThread::openParams() const
{
    QMutexLocker lock(&m_mutex);
    return m_openParams;
}

int CameraPlayThread::watchdogHandOffs() const
{
    return m_watchdogHandOffs.load();
}

void CameraPlayThread::setClock(const CaptureClock &clock)
{
    m_clock = clock;
}

void CameraPlayThread::setPollIntervalMs(int ms)
{
    // A negative length becomes 0, which leaves no rest to sleep at the end of a pass.
    m_pollIntervalMs = qMax(0, ms);
}

void CameraPlayThread::onGetVideoFrame()
{
    // Requests are not counted: several made before the next frame get a single answer.
    m_frameRequested.exchange(true);
}

void CameraPlayThread::onSetPauseStatus(bool pause)
{
    m_paused.exchange(pause);
}

void CameraPlayThread::onFrameRendered()
{
    m_consumerReady.exchange(true);
}

void CameraPlayThread::onGetVideoFrameForTakingPhoto(CameraResolution photoRes)
{
    // While paused the loop leaves the latest frame alone: the frozen
    // picture is the photo and needs no lock.
    if (m_paused.load())
        Q_EMIT sendVideoFrameForTakingPhoto(m_latestFrame);
    else
        Q_EMIT getVideoFrameForTakingPhoto(photoRes);
}

void CameraPlayThread::onUpdateExposureTime(double timeMs)
{
    qDebug() << "onUpdateExposureTime:" << timeMs;
    m_exposureTimeMs.exchange(timeMs);
    // Empty reads counted under the old exposure must not use up the allowance of the new one.
    m_failCount.exchange(0);
    // Exposures over a second limit the rate by themselves, so it is announced at once: 2000 ms
    // gives "0.50".
    if (timeMs > 1000)
        Q_EMIT sendFps(QString::number(1000 / timeMs, 'f', 2));
}

void CameraPlayThread::run()
{
    if (!m_camera) {
        qDebug() << "CameraPlayThread, m_camera is not exist!";
        return;
    }
    CameraOpenParams params;
    CaptureCapability cap;
    {
        // Both are copied together so that opening the stream, which may take long, does not hold
        // the lock against the GUI thread.
        QMutexLocker lock(&m_mutex);
        cap = m_captureCapability;
        params = m_openParams;
    }
    Q_EMIT formatChanged(streamFormatName(cap.format));
    Q_EMIT resolutionChange(cap.resolution.text);
    int reason = 0;
    if (!m_camera->openStream(params, reason)) {
        qDebug() << "CameraPlayThread, open camera failed!";
        Q_EMIT CameraCloseForReason(m_camera->getDeviceAddress(), CameraCloseReason(reason));
        return;
    }

    m_fpsTimerStartMs = m_clock.steadyMs();
    qDebug() << "Start capture frame";
    // The owner may have cleared the flag while the stream was opening; it is closed again without
    // a read.
    if (!m_running.load()) {
        m_camera->closeStream();
        return;
    }

    bool firstFrame = true;
    QElapsedTimer pass;
    for (;;) {
        pass.restart();
        // The flag is cleared before the change is applied, so a request arriving during
        // changeStream() raises it again and is served on the next pass.
        if (m_settingsChanged.exchange(false) && !applySettingsChange())
            return;

        VideoFrame frame = m_camera->readFrame();
        // On a false result countFailedRead() has already reported the loss and closed the stream,
        // so the loop just leaves.
        if (frame.isEmpty()) {
            if (!countFailedRead())
                return;
        } else {
            handleFrame(std::move(frame), firstFrame);
        }

        // Only the remainder of the pass is slept: after 2 ms of work 3 ms are left of the default
        // 5, and a read that took longer is followed by the next at once.
        const qint64 rest = m_pollIntervalMs - pass.elapsed();
        if (rest > 0)
            QThread::msleep(static_cast<unsigned long>(rest));
        if (!m_running.load()) {
            m_camera->closeStream();
            return;
        }
    }
}

bool CameraPlayThread::applySettingsChange()
{
    // Paired with a false on both outcomes, so a listener that reacts to the start of a change is
    // also told of its end.
    Q_EMIT captureSettingsChanged(true);
    CameraOpenParams params;
    {
        QMutexLocker lock(&m_mutex);
        params = m_openParams;
    }
    int reason = 0;
    if (!m_camera->changeStream(params, reason)) {
        qDebug() << "Camera change capture settings failed!";
        Q_EMIT captureSettingsChanged(false);
        // Cleared before the close is announced, so a receiver asking running() already sees a
        // stopped loop.
        m_running = false;
        Q_EMIT CameraCloseForReason(m_camera->getDeviceAddress(), CameraCloseReason(reason));
        m_camera->closeStream();
        return false;
    }
    int format = 0;
    {
        QMutexLocker lock(&m_mutex);
        format = m_captureCapability.format;
    }
    // The resolution is not announced here; handleFrame() does that once a frame of the new size
    // arrives.
    Q_EMIT formatChanged(streamFormatName(format));
    Q_EMIT captureSettingsChanged(false);
    return true;
}

bool CameraPlayThread::countFailedRead()
{
    // A long exposure legitimately leaves many passes without a frame.
    const double timeoutMs = qMax(m_exposureTimeMs.load(), kMinFailTimeoutMs);
    const int count = ++m_failCount;
    // The limit is a number of passes: 5000 / 5 allows 1000 empty reads in a row and the 1001st
    // ends the loop. An exposure of 20000 ms raises the allowance to 4000.
    if (count <= int(timeoutMs) / kPollIntervalMs)
        return true;
    const QString name = m_camera->getDeviceAddress();
    qDebug().noquote().nospace() << "getVideoFrameData failed! FailedCount=" << count << ", cameraName=" << name;
    m_running = false;
    Q_EMIT CameraCloseForReason(name, CloseDisconnected);
    m_camera->closeStream();
    return false;
}

void CameraPlayThread::handleFrame(VideoFrame frame, bool &firstFrame)
{
    // One good frame forgives all earlier misses, so only an unbroken run of empty reads counts as
    // a lost camera.
    m_failCount.exchange(0);
    ++m_frameCount;
    frame.setTimestampUs(m_clock.wallMs() * 1000);

    // Held to the end of the method, signals included. The mutex is not recursive, so a slot that
    // runs directly on this thread must not call back into methods that lock it, such as
    // captureCapability().
    QMutexLocker lock(&m_mutex);
    // Must be worked out before the move below replaces the old frame. While paused the kept frame
    // stays, so a size change made meanwhile is reported with the first frame after resuming.
    const bool sizeChanged =
        frame.width() != m_latestFrame.width() || frame.height() != m_latestFrame.height();
    if (!m_paused.load()) {
        m_latestFrame = std::move(frame);
        // The flag is cleared before the frame leaves: an answer that comes
        // back while the hand-off is still being emitted must not be wiped.
        if (m_consumerReady.exchange(false)) {
            m_lastHandOffMs = m_clock.wallMs();
            Q_EMIT putVideoFrame(m_latestFrame, m_camIndex.load());
        } else if (m_clock.wallMs() - m_lastHandOffMs > kHandOffWatchdogMs) {
            // The view never answered: hand the next frame over anyway.
            ++m_watchdogHandOffs;
            // This frame itself is not handed over. With a hand-off at 10000 ms and no answer, a
            // frame at 11001 ms re-arms the flag and the one after it goes to the view.
            m_consumerReady.exchange(true);
        }
        Q_EMIT sendFrameForRecording(m_latestFrame);
        if (sizeChanged)
            Q_EMIT resolutionChange(
                QStringLiteral("%1x%2").arg(m_latestFrame.width()).arg(m_latestFrame.height()));
    }

    const std::int64_t elapsed = m_clock.steadyMs() - m_fpsTimerStartMs;
    // Frames read while paused count too, and the first frame gives no report. 26 frames in 1040
    // ms read "25.00", after which count and start time begin anew.
    if (!firstFrame && elapsed > 1000) {
        Q_EMIT sendFps(QString::number(m_frameCount * 1000.0 / double(elapsed), 'f', 2));
        m_frameCount = 0;
        m_fpsTimerStartMs = m_clock.steadyMs();
    }
    firstFrame = false;
    // Also served while paused, with the frozen frame. A request stays pending through empty
    // reads, since this method runs only when a frame arrived.
    if (m_frameRequested.exchange(false))
        Q_EMIT sendVideoFrame(m_latestFrame);
}

#include "moc_CameraPlayThread.cpp"
