// Packed 24-bit RGB frame buffers: three bytes per pixel in the order red,
// green, blue (the layout of QImage::Format_RGB888), rows of Stride bytes in
// one 64-byte aligned block.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/VideoFrameBuffer.h"

class RGB24BufferInterface : public VideoFrameBuffer,
                             public std::enable_shared_from_this<RGB24BufferInterface>
{
public:
    Type type() const override { return Type::RGB24; }
    // Converts anew on every call (BT.601 limited range, 2x2 chroma).
    std::shared_ptr<I420BufferInterface> ToI420() override;
    virtual const std::uint8_t *Data() const = 0;
    virtual int Stride() const = 0;

    // Only while a freshly created buffer is filled, before it is published.
    std::uint8_t *MutableData() { return const_cast<std::uint8_t *>(Data()); }
    // Byte count of the pixel block.
    std::uint64_t size() const
    {
        return static_cast<std::uint64_t>(Stride()) * static_cast<std::uint64_t>(height());
    }
};

class RGB24Buffer : public RGB24BufferInterface
{
public:
    // Default stride: three bytes per pixel, rounded to a multiple of 4.
    static std::shared_ptr<RGB24Buffer> Create(int width, int height);
    // A caller-given stride, for rows read from files that have their own
    // length. Null when the block cannot be allocated; callers validate the
    // sizes first. A zero-sized picture gets a buffer without a block.
    static std::shared_ptr<RGB24Buffer> Create(int width, int height, int stride);
    // New buffers with the default stride, 3 x width bytes of each row copied.
    static std::shared_ptr<RGB24Buffer> Copy(const RGB24BufferInterface &source);
    static std::shared_ptr<RGB24Buffer> Copy(int width, int height, const std::uint8_t *data, int stride);

    ~RGB24Buffer() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    const std::uint8_t *Data() const override { return m_data; }
    int Stride() const override { return m_stride; }

    RGB24Buffer(const RGB24Buffer &) = delete;
    RGB24Buffer &operator=(const RGB24Buffer &) = delete;

private:
    RGB24Buffer(int width, int height, int stride, std::uint8_t *data);

    std::int32_t m_width;
    std::int32_t m_height;
    std::uint64_t m_size;
    std::int32_t m_stride;
    std::uint8_t *m_data;
};
