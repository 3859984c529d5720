// Frame accessors that look through to the shared buffer.
#include "frame/VideoFrame.h"

VideoFrame::VideoFrame(std::shared_ptr<VideoFrameBuffer> buffer, std::int64_t timestampUs)
    : m_buffer(std::move(buffer))
    , m_timestampUs(timestampUs)
{
}

int VideoFrame::width() const
{
    return m_buffer ? m_buffer->width() : 0;
}

int VideoFrame::height() const
{
    return m_buffer ? m_buffer->height() : 0;
}

bool VideoFrame::isEmpty() const
{
    return !m_buffer || static_cast<long long>(width()) * height() == 0;
}

int VideoFrame::bufferType() const
{
    return m_buffer ? static_cast<int>(m_buffer->type()) : 0;
}

namespace {
// Frames cross threads by queued signals under both spellings.
void registerVideoFrameMetaType()
{
    qRegisterMetaType<VideoFrame>("VideoFrame");
    qRegisterMetaType<VideoFrame>("VideoFrame&");
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(registerVideoFrameMetaType)
