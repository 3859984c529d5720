// Creation and release of packed RGB buffers.
#include "frame/RGB24Buffer.h"

#include <libyuv.h>

#include <cstring>

#include "frame/AlignedMalloc.h"
#include "frame/I420Buffer.h"

// Allocates, fills and frees packed RGB blocks and converts them to I420. The short Create picks
// the stride and passes it to the long one, which allocates and hands the block to the private
// constructor. Both Copy forms go through the short Create, so a copy can have another stride than
// its source. Each buffer owns its block until the destructor frees it.
std::shared_ptr<RGB24Buffer> RGB24Buffer::Create(int width, int height)
{
    // Adding 3 bytes and clearing the low two bits rounds 3 * width up to a multiple of 4: width 5
    // gives 18 & ~3 = 16 for 15 pixel bytes.
    return Create(width, height, ((width + 1) * 3) & ~3);
}

std::shared_ptr<RGB24Buffer> RGB24Buffer::Create(int width, int height, int stride)
{
    const std::uint64_t size = static_cast<std::uint64_t>(static_cast<std::uint32_t>(stride))
        * static_cast<std::uint64_t>(static_cast<std::uint32_t>(height));
    // A picture without pixels has no block; any other failed allocation
    // gives no buffer at all.
    std::uint8_t *data = nullptr;
    if (size > 0) {
        data = static_cast<std::uint8_t *>(AlignedMalloc(static_cast<std::size_t>(size), PixelBlockAlignment));
        if (!data)
            return nullptr;
    }
    return std::shared_ptr<RGB24Buffer>(new RGB24Buffer(width, height, stride, data));
}

std::shared_ptr<RGB24Buffer> RGB24Buffer::Copy(const RGB24BufferInterface &source)
{
    return Copy(source.width(), source.height(), source.Data(), source.Stride());
}

std::shared_ptr<RGB24Buffer> RGB24Buffer::Copy(int width, int height, const std::uint8_t *data, int stride)
{
    auto buffer = Create(width, height);
    // A failed Create comes back as null, but missing source data or a picture without pixels
    // still yields the buffer, with nothing copied into it.
    if (!buffer || width <= 0 || height <= 0 || !data)
        return buffer;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (stride == buffer->Stride()) {
        std::memcpy(buffer->MutableData(), data, static_cast<std::size_t>(stride) * height);
        return buffer;
    }
    // Both sides step by their own stride; the padding at the end of the new rows stays unwritten.
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer->MutableData() + static_cast<std::size_t>(row) * buffer->Stride(),
                    data + static_cast<std::ptrdiff_t>(row) * stride, rowBytes);
    return buffer;
}

std::shared_ptr<I420BufferInterface> RGB24BufferInterface::ToI420()
{
    auto i420 = I420Buffer::Create(width(), height());
    if (!i420 || width() <= 0 || height() <= 0)
        return i420;
    // libyuv calls R,G,B byte order "RAW".
    libyuv::RAWToI420(Data(), Stride(), i420->MutableDataY(), i420->StrideY(), i420->MutableDataU(), i420->StrideU(),
                      i420->MutableDataV(), i420->StrideV(), width(), height());
    return i420;
}

RGB24Buffer::RGB24Buffer(int width, int height, int stride, std::uint8_t *data)
    : m_width(width)
    , m_height(height)
    , m_size(static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height))
    , m_stride(stride)
    , m_data(data)
{
}

RGB24Buffer::~RGB24Buffer()
{
    // The deleted copy operations leave one owner per block. A zero-sized picture passes null
    // here.
    AlignedFree(m_data);
}
