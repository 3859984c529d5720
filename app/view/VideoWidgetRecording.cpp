// VideoWidget: the recorder and its thread with the feed that gives it the
// camera's frames, starting and stopping a recording, and the relays between
// the OpenGL view, the recorder and the widget's own signals.
#include "view/VideoWidget.h"

#include <QDebug>
#include <QThread>

#include "scene/flashitem.h"
#include "render/GraphicsView.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "video/Renderer.h"

void VideoWidget::initRecorderThread()
{
    OpenGLVideoWidget *gl = openGLVideoWidget();
    m_recorder = new VideoRecorder;
    // The recorder is fed from the camera's frames, not from the view's
    // read-back: a view that draws slower than the camera would otherwise
    // record only the frames it drew. The feed goes with the recorder.
    auto *feed = new RecordingFeed(m_recorder);
    if (gl->renderer())
        feed->setCorrections(&gl->renderer()->cpuCorrections());
    m_recorderThread = new QThread;
    m_recorderThread->start(QThread::InheritPriority);
    m_recorder->moveToThread(m_recorderThread);

    connect(m_recorder, &VideoRecorder::lackOfFreeSpace, this, &VideoWidget::recorderLackOfFreeSpace);
    connect(m_recorder, &VideoRecorder::recordingStarted, this, &VideoWidget::onRecordingConfirmed);
    connect(m_recorder, &VideoRecorder::startFailed, this, &VideoWidget::onRecordingFailed);
    connect(this, &VideoWidget::startRecording, m_recorder, &VideoRecorder::start);
    // The feed switches at once (it only sets a flag under its lock): frames
    // that come while the recorder is still opening its file wait in the
    // feed's queue, behind the start, instead of being turned away.
    connect(this, &VideoWidget::startRecording, feed, &RecordingFeed::onStart, Qt::DirectConnection);
    connect(this, &VideoWidget::stopRecording, m_recorder, &VideoRecorder::stop);
    connect(this, &VideoWidget::stopRecording, feed, &RecordingFeed::onStop, Qt::DirectConnection);
    connect(this, &VideoWidget::updateWatermarkText, feed, &RecordingFeed::onUpdateWatermarkText);
    connect(feed, &RecordingFeed::sendFrameForRecording, m_recorder, &VideoRecorder::encodeFrame);

    connect(this, &VideoWidget::getWatermarkFrame, gl, &OpenGLVideoWidget::getWatermarkFrame);
    connect(gl, &OpenGLVideoWidget::sendWatermarkFrame, this, &VideoWidget::sendWatermarkFrame);
    connect(this, &VideoWidget::getVideoFrame, gl, &OpenGLVideoWidget::getRenderedFrame);
    connect(gl, &OpenGLVideoWidget::sendRenderedFrame, this, &VideoWidget::onGetRenderedFrame);
    connect(this, &VideoWidget::updateWatermarkText, gl, &OpenGLVideoWidget::onUpdateWatermarkText);
    connect(gl, &OpenGLVideoWidget::renderDone, this, &VideoWidget::renderDone);
    connect(gl, &OpenGLVideoWidget::changeFFCStatus, this, &VideoWidget::changeFFCStatus);
    connect(m_view, &GraphicsView::signalSendOffset, this, &VideoWidget::onUpdateScrollAreaPos);
}

void VideoWidget::releaseRecorderThread()
{
    if (!m_recorderThread)
        return;
    // The thread is joined before the recorder goes, so no queued call can
    // be running on it; the recorder then ends a recording still open.
    m_recorderThread->quit();
    m_recorderThread->wait();
    delete m_recorder;
    m_recorder = nullptr;
    delete m_recorderThread;
    m_recorderThread = nullptr;
}

VideoCodecInfo VideoWidget::recordingCodecInfo(int width, int height)
{
    VideoCodecInfo info;
    info.width = width;
    info.height = height;
    info.type = 1;
    info.fps = 60;
    info.qp_min = 20;
    info.qp_max = 40;
    info.gopSize() = 30;
    const std::int64_t pixels = std::int64_t(width) * height;
    if (pixels <= 2073600) {
        info.qp = 27;
        info.crf = 25.0f;
        info.bit_rate = (info.fps / 30) * 15000000;
    } else {
        info.qp = 32;
        info.crf = 28.0f;
        info.bit_rate = (info.fps / 30) * 60000000;
    }
    return info;
}

void VideoWidget::onStartRecording(QString path)
{
    if (!m_videoMode || !m_started || m_recording || m_recordingPending)
        return;
    const VideoCodecInfo info = recordingCodecInfo(m_imageWidth, m_imageHeight);
    qDebug().noquote() << "Start recording. Codec info: " + info.toString();
    // Handed over on the recorder's own thread, in order, before the start.
    VideoRecorder *recorder = m_recorder;
    QMetaObject::invokeMethod(recorder, [recorder, path, info] {
        recorder->setFilePath(path);
        recorder->initEncoder(info);
    });
    // The indicator and the recording state follow the recorder's
    // confirmation (or its failure).
    m_recordingPending = true;
    Q_EMIT startRecording();
}

void VideoWidget::onRecordingConfirmed()
{
    if (!m_recordingPending)
        return;
    m_recordingPending = false;
    m_recording = true;
    m_flashTimerId = m_flashItem->startTimer(500, Qt::CoarseTimer);
    m_flashItem->show();
}

void VideoWidget::onRecordingFailed(VideoRecorder::StartFailure failure)
{
    m_recordingPending = false;
    Q_EMIT recorderStartFailed(failure);
}

void VideoWidget::onStopRecording()
{
    // Not tied to the stream: a view stopped before its recording still
    // has to finish the file.
    if (!m_videoMode)
        return;
    if (!m_recording && !m_recordingPending)
        return;
    m_recordingPending = false;
    m_recording = false;
    qDebug() << "Stop Recording";
    // The id of the started timer is kept: the indicator only learns it at
    // its first blink.
    if (m_flashTimerId >= 0)
        m_flashItem->killTimer(m_flashTimerId);
    m_flashTimerId = -1;
    m_flashItem->hide();
    Q_EMIT stopRecording();
}
