// VideoWidget: the widget that fills one tab of the main window. In video
// mode it shows live frames (or a played file) in its OpenGL view and owns
// a VideoRecorder on a thread of its own; in image mode it shows a still.
// This is the part the recorder and the video player use: construction in
// both modes with the recorder thread and its connections, start and stop
// of the view, the frame entry, snapshots and the bottom widget slot.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "calibration/CalibrateData.h"
#include "video/RenderTextInfo.h"
#include "video/VideoFrame.h"
#include "video/VideoRecorder.h"

class OpenGLVideoWidget;
class QThread;
class QVBoxLayout;

class VideoWidget : public QWidget
{
    Q_OBJECT

public:
    VideoWidget(QWidget *parent, bool videoMode);
    ~VideoWidget() override;

    bool isVideoMode() const { return m_videoMode; }
    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    // The calibration in force in this view's drawing scene. The view does
    // not carry a scene yet, so it has none (a default record).
    virtual CalibrateData calibration() const { return CalibrateData(); }
    // A copy of the displayed picture: detached when grab deep copy is set.
    virtual QPixmap grabImage();
    void setGrabDeepCopy(bool deepCopy) { m_grabDeepCopy = deepCopy; }
    // Appends a widget below the view (the player's control bar).
    void addBottomWidget(QWidget *widget);
    // The widget's frame entry: lays out for a new frame size and hands the
    // frame to the view.
    void relayoutRegions(const VideoFrame &frame);

    bool isStarted() const { return m_started; }
    OpenGLVideoWidget *openGLVideoWidget() const { return m_openGLView; }
    // The recorder of a video-mode widget (on its own thread), else null.
    VideoRecorder *recorder() const { return m_recorder; }
    QThread *recorderThread() const { return m_recorderThread; }

    QSize sizeHint() const override { return QSize(500, 350); }
    QSize minimumSizeHint() const override { return QSize(50, 35); }

Q_SIGNALS:
    void recorderLackOfFreeSpace();
    // A recording did not start, and why.
    void recorderStartFailed(VideoRecorder::StartFailure failure);
    void startRecording();
    void stopRecording();
    void getVideoFrame();
    void sendVideoFrame(VideoFrame frame);
    void getWatermarkFrame();
    void sendWatermarkFrame(VideoFrame frame);
    void updateWatermarkText(RenderTextInfo info);
    void renderDone();
    void changeFFCStatus(bool enable);

public Q_SLOTS:
    void onStart();
    void onStop();
    void onGetRenderedFrame(VideoFrame frame);

private:
    void initRecorderThread();
    void releaseRecorderThread();

    QVBoxLayout *m_verLayout = nullptr;
    OpenGLVideoWidget *m_openGLView = nullptr;
    QPixmap m_displayedPixmap;
    bool m_videoMode;
    std::atomic<bool> m_forceRelayout{false};
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    bool m_started = false;
    bool m_grabDeepCopy = true;
    bool m_recording = false;
    QThread *m_recorderThread = nullptr;
    VideoRecorder *m_recorder = nullptr;
    bool m_sizeChanged = false;
};
