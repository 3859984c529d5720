// Planar I420 frame buffers: Y, U and V planes with rows rounded up to a
// multiple of 4 bytes, all three in one 64-byte aligned block.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/I420BufferInterface.h"

class I420Buffer : public I420BufferInterface
{
public:
    // Contents not initialised. Null when the block cannot be allocated.
    static std::shared_ptr<I420Buffer> Create(int width, int height);
    // A new buffer with the visible part of the three planes copied.
    static std::shared_ptr<I420Buffer> Copy(int width, int height, const std::uint8_t *dataY, int strideY,
                                            const std::uint8_t *dataU, int strideU, const std::uint8_t *dataV,
                                            int strideV);

    ~I420Buffer() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int StrideY() const override { return m_strideY; }
    int StrideU() const override { return m_strideU; }
    int StrideV() const override { return m_strideV; }
    const std::uint8_t *DataY() const override { return m_data; }
    const std::uint8_t *DataU() const override { return m_data + static_cast<std::size_t>(m_strideY) * m_height; }
    const std::uint8_t *DataV() const override
    {
        return DataU() + static_cast<std::size_t>(m_strideU) * ((m_height + 1) / 2);
    }
    // Bytes of the pixel block.
    int size() const { return m_size; }

    I420Buffer(const I420Buffer &) = delete;
    I420Buffer &operator=(const I420Buffer &) = delete;

private:
    I420Buffer(int width, int height, int strideY, int strideUV, std::uint8_t *data);

    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_size;
    std::int32_t m_strideY;
    std::int32_t m_strideU;
    std::int32_t m_strideV;
    std::uint8_t *m_data;
};
