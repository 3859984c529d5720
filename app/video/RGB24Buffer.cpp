// Creation and release of packed RGB buffers.
#include "video/RGB24Buffer.h"

#include "video/AlignedMalloc.h"

namespace {
constexpr std::size_t PixelBlockAlignment = 64;
}

std::shared_ptr<RGB24Buffer> RGB24Buffer::Create(int width, int height)
{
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
    AlignedFree(m_data);
}
