// VideoFrameBuffer: the immutable pixel buffer that a VideoFrame shares.
// Buffers are filled once right after creation and only read afterwards, so
// they cross threads without a lock.
#pragma once

#include <memory>

class VideoFrameBuffer
{
public:
    enum class Type : int {
        I420 = 1,
        RGB24 = 8,
    };

    virtual Type type() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual ~VideoFrameBuffer() = default;
};
