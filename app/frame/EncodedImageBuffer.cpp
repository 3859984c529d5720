// Allocation and release of packet buffers.
#include "frame/EncodedImageBuffer.h"

#include <new>

// Create returns null when the byte array cannot be allocated, while size zero gives a valid
// object with null data. The constructor takes over the array and the destructor frees it.
std::shared_ptr<EncodedImageBuffer> EncodedImageBuffer::Create(std::uint64_t size)
{
    std::uint8_t *data = nullptr;
    if (size > 0) {
        data = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)];
        if (!data)
            return nullptr;
    }
    return std::shared_ptr<EncodedImageBuffer>(new EncodedImageBuffer(size, data));
}

EncodedImageBuffer::EncodedImageBuffer(std::uint64_t size, std::uint8_t *data)
    : m_size(size)
    , m_data(data)
{
}

EncodedImageBuffer::~EncodedImageBuffer()
{
    delete[] m_data;
}
