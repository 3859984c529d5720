// OpenGLVideoWidget: the widget on which live video is shown. It owns one
// Renderer, runs its set-up and paint passes in the widget's context,
// forwards frames and correction settings to it, relays its read-back
// signals, and checks, once the first frame of a start is on the screen,
// that the OpenGL driver is recent enough.
// The main view of a camera tab uses frame-buffer mode with watermark text
// and is started explicitly (it can be set up ahead, while still hidden);
// previews use neither and start when shown.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <vector>

#include "frame/HistogramInfo.h"
#include "video/RenderTextInfo.h"
#include "frame/VideoFrame.h"
#include "video/ViewTransform.h"

class Renderer;

class OpenGLVideoWidget : public QOpenGLWidget, private QOpenGLFunctions
{
    Q_OBJECT

public:
    OpenGLVideoWidget(QWidget *parent, bool frameBufferMode, bool watermarkText);
    ~OpenGLVideoWidget() override;

    void setViewTransform(const ViewTransform &transform);
    ViewTransform viewTransform() const;
    void setPaused(bool paused);
    // Whether the current context's OpenGL version reaches required; warns
    // (log and message box) when it does not.
    bool checkOpenGLVersion(float required);

    Renderer *renderer() const { return m_renderer; }
    bool isStarted() const { return m_started; }
    bool isInitialized() const { return m_initialized; }

    // Sets up the context and the renderer ahead of the first start, in the
    // event-loop pass after the top-level window is first on screen (the
    // next pass when it already is), so that the start costs no OpenGL
    // set-up. Nothing is shown or drawn; frames are dropped until onStart.
    void prepareWhenShown();

Q_SIGNALS:
    void renderFrame(VideoFrame frame);
    void sendFrameForRecording(VideoFrame frame);
    void getWatermarkFrame();
    void sendWatermarkFrame(VideoFrame frame);
    void getRenderedFrame();
    void sendRenderedFrame(VideoFrame frame);
    void renderDone();
    void changeFFCStatus(bool enable);

public Q_SLOTS:
    void onStart();
    void onStop();
    void onFrame(VideoFrame videoFrame);
    // The size of the coming frames, told before the first one: the
    // renderer makes its picture-size resources now, not on that frame.
    void onVideoSizeAnnounced(int width, int height);
    void onStartRecording();
    void onStopRecording();
    void onSetNegative(bool negative);
    void onSetBlackBalance(float red, float green, float blue);
    void onSetBlackBalanceR(float red);
    void onSetBlackBalanceG(float green);
    void onSetBlackBalanceB(float blue);
    void onUpdateWatermarkText(RenderTextInfo info);
    void onSetFFCStatus(bool enable);
    void onSetFFCAverageFrame(VideoFrame frame);
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max);
    void onSetDye(bool enable, float red, float green, float blue);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareAfterFirstExpose();
    void prepare();
    void composeWindowOnce();
    // The version check of the current start, once.
    void checkVersionOfStart();

    bool m_frameBufferMode;
    bool m_watermarkText;
    bool m_initialized = false;
    bool m_started = false;
    bool m_prepareRequested = false;
    // Set by a start, cleared by its version check.
    bool m_versionCheckPending = false;
    // A frame reached the renderer since the last paint.
    bool m_frameArrived = false;
    Renderer *m_renderer = nullptr;
};
