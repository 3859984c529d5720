// Creation, copy and release of I420 buffers.
#include "frame/I420Buffer.h"

#include <libyuv.h>

#include "frame/AlignedMalloc.h"

namespace {
// The bit trick works because 4 is a power of two: adding 3 and clearing the two lowest bits turns
// 5 into 8 and leaves 8 as it is.
int roundUp4(int value)
{
    return (value + 3) & ~3;
}
} // namespace

std::shared_ptr<I420Buffer> I420Buffer::Create(int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    const int strideY = roundUp4(width);
    // Chroma sizes round up so that an odd last column or row keeps its samples: 5 x 3 gives
    // strides 8 and 4 and a size of 8 * 3 + 2 * 4 * 2 = 40 bytes.
    const int strideUV = roundUp4((width + 1) / 2);
    const std::size_t size = static_cast<std::size_t>(strideY) * height
        + 2 * static_cast<std::size_t>(strideUV) * ((height + 1) / 2);
    std::uint8_t *data = nullptr;
    // A picture with a zero side needs no block; it still yields a buffer, with a null data
    // pointer.
    if (size > 0) {
        data = static_cast<std::uint8_t *>(AlignedMalloc(size, PixelBlockAlignment));
        if (!data)
            return nullptr;
    }
    return std::shared_ptr<I420Buffer>(new I420Buffer(width, height, strideY, strideUV, data));
}

std::shared_ptr<I420Buffer> I420Buffer::Copy(int width, int height, const std::uint8_t *dataY, int strideY,
                                             const std::uint8_t *dataU, int strideU, const std::uint8_t *dataV,
                                             int strideV)
{
    auto buffer = Create(width, height);
    // A failed creation and an empty picture leave here, before any source plane is read.
    if (!buffer || width == 0 || height == 0)
        return buffer;
    libyuv::I420Copy(dataY, strideY, dataU, strideU, dataV, strideV, buffer->MutableDataY(), buffer->StrideY(),
                     buffer->MutableDataU(), buffer->StrideU(), buffer->MutableDataV(), buffer->StrideV(), width,
                     height);
    return buffer;
}

I420Buffer::I420Buffer(int width, int height, int strideY, int strideUV, std::uint8_t *data)
    : m_width(width)
    , m_height(height)
    , m_size(strideY * height + 2 * strideUV * ((height + 1) / 2))
    , m_strideY(strideY)
    , m_strideU(strideUV)
    , m_strideV(strideUV)
    , m_data(data)
{
}

I420Buffer::~I420Buffer()
{
    AlignedFree(m_data);
}
