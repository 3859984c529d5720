// CameraPlayThread: the frame pump of one opened camera. Its run() opens the
// camera's stream, reads frames in a 5 ms polling loop, stamps each with the
// wall-clock time in microseconds and keeps the newest under a mutex. The
// view gets a frame only after it reported the previous one rendered (or
// after a second of silence), so one frame is in flight and a slow view sees
// the newest picture. It also measures the frame rate, gives up on a camera
// that stopped delivering, applies new capture settings between two reads
// and serves stills and snapshot pixmaps. The object lives in the GUI
// thread; only run() executes on the capture thread.
#pragma once

#include <QMutex>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>

#include "camera/BaseCamera.h"
#include "camera/CameraInfo.h"
#include "camera/CameraOpenParams.h"
#include "camera/CameraResolution.h"
#include "camera/CameraTypes.h"
#include "camera/CaptureCapability.h"
#include "frame/VideoFrame.h"

// Time sources of the capture loop. wallMs (milliseconds since the epoch)
// stamps frames and times the hand-off watchdog; steadyMs (any monotonic
// origin) times the frame-rate measurement. Tests substitute both.
struct CaptureClock
{
    std::function<std::int64_t()> wallMs;
    std::function<std::int64_t()> steadyMs;

    static CaptureClock system();
};

class CameraPlayThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 5;
    static constexpr int kHandOffWatchdogMs = 1000;
    static constexpr double kMinFailTimeoutMs = 5000.0;

    explicit CameraPlayThread(QObject *parent = nullptr);
    // Stops and joins a loop the owner left running.
    ~CameraPlayThread() override;

    // "MJPEG", "NV12", "YUY2", "H264"; any other value reads "MJPEG".
    static QString streamFormatName(int format);
    // Network bitrate-control mode names; "unknown" for other values.
    static QString bitrateModeName(int mode);

    void setCaptureCamera(const QSharedPointer<BaseCamera> &camera);
    // New stream settings, applied by the loop before its next read.
    void setCaptureCap(const CaptureCapability &cap);
    // Stream settings from the camera record; called before the start.
    bool cameraOpenRecordDefaults(const CameraInfo &info);
    QSharedPointer<BaseCamera> camera() const;
    bool isPaused() const;
    // The latest frame with the camera's display corrections; null without
    // a camera or a frame.
    QPixmap currentPixmap();

    // The owner sets these before start(); clearing running stops the loop
    // at the end of its pass.
    void setRunning(bool running);
    bool running() const;
    void setCameraName(const QString &name);
    QString cameraName() const;
    void setCamIndex(int index);
    int camIndex() const;

    CaptureCapability captureCapability() const;
    CameraOpenParams openParams() const;
    // Times the watchdog re-armed a hand-off the view never answered; a view
    // that answers every frame keeps it at 0.
    int watchdogHandOffs() const;

    // Test hooks, set before start(): the loop's time sources and the pass
    // length (0 polls without sleeping). The fail timeout is counted in
    // passes, so a shorter pass shortens it in wall time only.
    void setClock(const CaptureClock &clock);
    void setPollIntervalMs(int ms);

Q_SIGNALS:
    void sendVideoFrame(VideoFrame frame);
    // Every frame read while not paused, for a recording: the hand-off to
    // the view may skip frames, a recording must not.
    void sendFrameForRecording(VideoFrame frame);
    void putVideoFrame(VideoFrame frame, int camIndex);
    void getVideoFrameForTakingPhoto(CameraResolution photoRes);
    void sendVideoFrameForTakingPhoto(VideoFrame frame);
    void CameraCloseForReason(QString cameraName, CameraCloseReason reason);
    void sendFps(QString fps);
    void resolutionChange(QString resolution);
    void formatChanged(QString format);
    void captureSettingsChanged(bool flag);

public Q_SLOTS:
    void onGetVideoFrame();
    void onSetPauseStatus(bool pause);
    void onFrameRendered();
    void onGetVideoFrameForTakingPhoto(CameraResolution photoRes);
    void onUpdateExposureTime(double timeMs);

protected:
    void run() override;

private:
    // Applies pending capture settings; false when the camera refused them
    // (the loop has then reported the close and must end).
    bool applySettingsChange();
    // Counts an empty read; false when the camera is considered lost.
    bool countFailedRead();
    void handleFrame(VideoFrame frame, bool &firstFrame);

    std::atomic<bool> m_running{false};
    QString m_cameraName;
    mutable QMutex m_mutex;
    std::int32_t m_frameCount = 0;
    std::atomic<std::int32_t> m_camIndex{0};
    std::atomic<double> m_exposureTimeMs{0.0};
    std::atomic<std::int32_t> m_failCount{0};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_frameRequested{false};
    std::atomic<bool> m_settingsChanged{false};
    std::atomic<bool> m_consumerReady{true};
    std::int64_t m_lastHandOffMs = 0;
    std::atomic<int> m_watchdogHandOffs{0};
    VideoFrame m_latestFrame;
    QSharedPointer<BaseCamera> m_camera;
    // Written by the GUI thread, read by the loop: both under m_mutex.
    CaptureCapability m_captureCapability;
    CameraOpenParams m_openParams;

    CaptureClock m_clock = CaptureClock::system();
    int m_pollIntervalMs = kPollIntervalMs;
    std::int64_t m_fpsTimerStartMs = 0;
    QList<QMetaObject::Connection> m_cameraConnections;
};
