// Ownership of a malloc'ed label block.
#include "LabelImage.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace segmora {

LabelImage::LabelImage(int width, int height)
    : m_width(width)
    , m_height(height)
{
    const size_t count = size_t(width) * size_t(height);
    // An image without pixels still gets one byte, because malloc(0) may return null, which would
    // be thrown as out of memory.
    m_data = static_cast<uint16_t*>(std::malloc(count ? count * sizeof(uint16_t) : 1));
    if (!m_data)
        throw std::bad_alloc();
}

LabelImage::~LabelImage()
{
    std::free(m_data);
}

LabelImage::LabelImage(LabelImage&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_width(std::exchange(other.m_width, 0))
    , m_height(std::exchange(other.m_height, 0))
{
}

LabelImage& LabelImage::operator=(LabelImage&& other) noexcept
{
    // Without this test a self-move would free the block and then keep the dangling pointer.
    if (this != &other) {
        std::free(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
    }
    return *this;
}

uint16_t* LabelImage::release() noexcept
{
    // The object ends up like a default-constructed one, and its destructor then passes null to
    // free(), which does nothing.
    m_width = m_height = 0;
    return std::exchange(m_data, nullptr);
}

} // namespace segmora
