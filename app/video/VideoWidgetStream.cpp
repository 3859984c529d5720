// VideoWidget: start and stop of the view, and the frame entry.
#include "video/VideoWidget.h"

#include "video/OpenGLVideoWidget.h"

// Shows and starts the OpenGL view, stops it, and feeds it frames; without a view, as in image
// mode, only the state is kept.
void VideoWidget::onStart()
{
    m_started = true;
    if (m_openGLView) {
        m_openGLView->show();
        m_openGLView->onStart();
    }
}

void VideoWidget::onStop()
{
    m_started = false;
    if (m_openGLView) {
        m_openGLView->hide();
        m_openGLView->onStop();
    }
}

void VideoWidget::relayoutRegions(const VideoFrame &frame)
{
    if (frame.width() < 1 || frame.height() < 1)
        return;
    m_sizeChanged = frame.width() != m_imageWidth || frame.height() != m_imageHeight;
    // The stored size changes only here, but every frame of at least 1 x 1 goes on to the view.
    if (m_forceRelayout.load() || m_sizeChanged) {
        m_imageWidth = frame.width();
        m_imageHeight = frame.height();
        m_forceRelayout.exchange(false);
    }
    m_sizeChanged = false;
    if (m_openGLView)
        m_openGLView->onFrame(frame);
}
