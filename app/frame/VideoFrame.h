// VideoFrame: the small value in which every picture travels through the
// program, a shared pointer to an immutable pixel buffer plus a capture time
// in microseconds. Copying a frame copies the pointer, never the pixels.
#pragma once

#include <QMetaType>

#include <cstdint>
#include <memory>

#include "frame/VideoFrameBuffer.h"

class VideoFrame
{
public:
    VideoFrame() = default;
    VideoFrame(std::shared_ptr<VideoFrameBuffer> buffer, std::int64_t timestampUs);

    int width() const;
    int height() const;
    // No buffer, or a buffer without pixels.
    bool isEmpty() const;
    // The buffer's type as a number, 0 without a buffer.
    int bufferType() const;

    std::shared_ptr<VideoFrameBuffer> videoFrameBuffer() const { return m_buffer; }
    void setVideoFrameBuffer(std::shared_ptr<VideoFrameBuffer> buffer) { m_buffer = std::move(buffer); }

    std::int64_t timestampUs() const { return m_timestampUs; }
    void setTimestampUs(std::int64_t timestampUs) { m_timestampUs = timestampUs; }

private:
    std::shared_ptr<VideoFrameBuffer> m_buffer;
    std::int64_t m_timestampUs = 0;
};

Q_DECLARE_METATYPE(VideoFrame)
