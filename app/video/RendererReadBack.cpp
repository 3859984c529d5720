// Reading rendered pictures back from the GPU: a synchronous read for the
// rare still and watermark requests, and two alternating pixel-pack buffers
// for recording so that the copy of one frame overlaps drawing the next.
#include "video/Renderer.h"

#include <QDateTime>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>

#include <libyuv.h>

#include "frame/RGB24Buffer.h"

namespace {
std::int64_t wallClockUs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}
} // namespace

VideoFrame Renderer::frameFromPackBuffer(QOpenGLBuffer &buffer)
{
    const int rowBytes = m_videoWidth * 4;
    const void *mapped = buffer.mapRange(0, rowBytes * m_videoHeight, QOpenGLBuffer::RangeRead);
    if (!mapped)
        return VideoFrame();
    VideoFrame frame;
    auto rgb = RGB24Buffer::Create(m_videoWidth, m_videoHeight);
    if (rgb) {
        // R,G,B,A bytes to R,G,B; the negative height takes the rows bottom
        // up, so the last row read becomes the top image row.
        libyuv::ARGBToRGB24(static_cast<const std::uint8_t *>(mapped), rowBytes, rgb->MutableData(), rgb->Stride(),
                            m_videoWidth, -m_videoHeight);
        frame = VideoFrame(rgb, wallClockUs());
    }
    buffer.unmap();
    return frame;
}

VideoFrame Renderer::readBackFrame()
{
    if (m_pbos.size() < 2)
        return VideoFrame();
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    QOpenGLBuffer &pbo = m_pbos[m_pboIndex];
    pbo.bind();
    f->glReadPixels(0, 0, m_videoWidth, m_videoHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    VideoFrame frame = frameFromPackBuffer(pbo);
    pbo.release();
    return frame;
}

VideoFrame Renderer::readBackFrameForRecording()
{
    if (m_pbos.size() < 2)
        return VideoFrame();
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    m_pboIndex = (m_pboIndex + 1) % 2;
    m_pboNextIndex = (m_pboIndex + 1) % 2;
    m_pbos[m_pboIndex].bind();
    f->glReadPixels(0, 0, m_videoWidth, m_videoHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (m_firstRecordingFrame) {
        m_firstRecordingFrame = false;
        m_pbos[m_pboIndex].release();
        return VideoFrame();
    }
    QOpenGLBuffer &previous = m_pbos[m_pboNextIndex];
    previous.bind();
    VideoFrame frame = frameFromPackBuffer(previous);
    previous.release();
    return frame;
}

void Renderer::onStartRecording()
{
    m_recording = true;
    m_firstRecordingFrame = true;
}

void Renderer::onStopRecording()
{
    m_recording = false;
}

void Renderer::onGetRenderedFrame()
{
    if (!m_paused) {
        m_renderedFrameRequested = true;
        return;
    }
    // No pass 1 comes while paused: correct the latest frame on the CPU.
    VideoFrame latest;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        latest = m_latestFrame;
    }
    Q_EMIT sendRenderedFrame(m_imageProcess.processVideoFrame(latest));
}

void Renderer::onGetWatermarkFrame()
{
    VideoFrame frame;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_widget) {
            m_widget->makeCurrent();
            if (m_fbo && m_firstPassStale) {
                // The last frame went to the view from its planes only.
                VideoFrame unusedRendered, unusedRecorded;
                drawFirstPassLocked(false, unusedRendered, unusedRecorded);
            }
            if (m_fbo) {
                if (m_resolveFbo)
                    m_resolveFbo->bind();
                else
                    m_fbo->bind();
                QOpenGLContext::currentContext()->functions()->glViewport(0, 0, m_videoWidth, m_videoHeight);
                frame = readBackFrame();
                bindWidgetFramebuffer();
            }
            m_widget->doneCurrent();
        }
    }
    Q_EMIT sendWatermarkFrame(frame);
}
