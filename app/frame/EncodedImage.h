// One compressed packet with its description, as the encoder hands it to
// the recorder; copying the record shares the packet bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/EncodedImageBuffer.h"

class EncodedImage
{
public:
    // Shares the buffer and takes its size.
    void setBuffer(std::shared_ptr<EncodedImageBufferInterface> buffer);
    std::shared_ptr<EncodedImageBufferInterface> buffer() const { return m_buffer; }
    // The packet bytes, null without a buffer.
    const std::uint8_t *data() const { return m_buffer ? m_buffer->data() : nullptr; }
    std::uint64_t size() const { return m_size; }

    std::int32_t streamIndex = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool keyFrame = false;
    // In the time base of the output stream.
    std::int64_t pts = 0;

private:
    std::shared_ptr<EncodedImageBufferInterface> m_buffer;
    std::uint64_t m_size = 0;
};
