// Packet record accessors.
#include "frame/EncodedImage.h"

// Caches the size at this moment; a null buffer resets it to zero.
void EncodedImage::setBuffer(std::shared_ptr<EncodedImageBufferInterface> buffer)
{
    m_buffer = std::move(buffer);
    m_size = m_buffer ? m_buffer->size() : 0;
}
