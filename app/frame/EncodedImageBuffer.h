// Byte buffers for one compressed packet, shared between the encoder and the
// recorder without copying.
#pragma once

#include <cstdint>
#include <memory>

class EncodedImageBufferInterface
{
public:
    virtual const std::uint8_t *data() const = 0;
    virtual std::uint64_t size() const = 0;
    virtual ~EncodedImageBufferInterface() = default;
};

class EncodedImageBuffer : public EncodedImageBufferInterface
{
public:
    // Contents not initialised; null when memory runs out.
    static std::shared_ptr<EncodedImageBuffer> Create(std::uint64_t size);

    ~EncodedImageBuffer() override;

    const std::uint8_t *data() const override { return m_data; }
    std::uint8_t *data() { return m_data; }
    std::uint64_t size() const override { return m_size; }

    EncodedImageBuffer(const EncodedImageBuffer &) = delete;
    EncodedImageBuffer &operator=(const EncodedImageBuffer &) = delete;

private:
    EncodedImageBuffer(std::uint64_t size, std::uint8_t *data);

    std::uint64_t m_size;
    std::uint8_t *m_data;
};
