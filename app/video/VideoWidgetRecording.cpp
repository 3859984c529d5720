// VideoWidget: the recorder and its thread, and the relays between the
// OpenGL view, the recorder and the widget's own signals.
#include "video/VideoWidget.h"

#include <QThread>

#include "video/OpenGLVideoWidget.h"

void VideoWidget::initRecorderThread()
{
    m_recorder = new VideoRecorder;
    m_recorderThread = new QThread;
    m_recorderThread->start(QThread::InheritPriority);
    m_recorder->moveToThread(m_recorderThread);

    connect(m_recorder, &VideoRecorder::lackOfFreeSpace, this, &VideoWidget::recorderLackOfFreeSpace);
    connect(m_recorder, &VideoRecorder::startFailed, this, &VideoWidget::recorderStartFailed);
    connect(this, &VideoWidget::startRecording, m_recorder, &VideoRecorder::start);
    connect(this, &VideoWidget::startRecording, m_openGLView, &OpenGLVideoWidget::onStartRecording);
    connect(this, &VideoWidget::stopRecording, m_recorder, &VideoRecorder::stop);
    connect(this, &VideoWidget::stopRecording, m_openGLView, &OpenGLVideoWidget::onStopRecording);
    connect(m_openGLView, &OpenGLVideoWidget::sendFrameForRecording, m_recorder, &VideoRecorder::encodeFrame);

    connect(this, &VideoWidget::getWatermarkFrame, m_openGLView, &OpenGLVideoWidget::getWatermarkFrame);
    connect(m_openGLView, &OpenGLVideoWidget::sendWatermarkFrame, this, &VideoWidget::sendWatermarkFrame);
    connect(this, &VideoWidget::getVideoFrame, m_openGLView, &OpenGLVideoWidget::getRenderedFrame);
    connect(m_openGLView, &OpenGLVideoWidget::sendRenderedFrame, this, &VideoWidget::onGetRenderedFrame);
    connect(this, &VideoWidget::updateWatermarkText, m_openGLView, &OpenGLVideoWidget::onUpdateWatermarkText);
    connect(m_openGLView, &OpenGLVideoWidget::renderDone, this, &VideoWidget::renderDone);
    connect(m_openGLView, &OpenGLVideoWidget::changeFFCStatus, this, &VideoWidget::changeFFCStatus);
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

void VideoWidget::onGetRenderedFrame(VideoFrame frame)
{
    Q_EMIT sendVideoFrame(frame);
}
