// VideoFrameBuffer: the immutable pixel buffer that a VideoFrame shares.
// Buffers are filled once right after creation and only read afterwards, so
// they cross threads without a lock.
#pragma once

#include <memory>

class I420BufferInterface;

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
    // The same picture as I420; an I420 buffer hands out itself, other
    // layouts convert anew on every call.
    virtual std::shared_ptr<I420BufferInterface> ToI420() = 0;
    // The buffer itself when it is I420, else null.
    virtual const I420BufferInterface *GetI420() const { return nullptr; }
    virtual ~VideoFrameBuffer() = default;
};
