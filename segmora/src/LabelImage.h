// A block of 16-bit labels, rows without gaps, allocated with malloc so that
// it can be handed over the C interface as it is and freed there with free().
#pragma once

#include <cstdint>

namespace segmora {

class LabelImage
{
public:
    LabelImage() = default;
    // Uninitialised labels; throws std::bad_alloc.
    LabelImage(int width, int height);
    ~LabelImage();

    LabelImage(LabelImage&& other) noexcept;
    LabelImage& operator=(LabelImage&& other) noexcept;
    LabelImage(const LabelImage&) = delete;
    LabelImage& operator=(const LabelImage&) = delete;

    bool empty() const { return m_data == nullptr; }
    uint16_t* data() { return m_data; }
    const uint16_t* data() const { return m_data; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Gives the block up; the caller frees it with free().
    uint16_t* release() noexcept;

private:
    uint16_t* m_data = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace segmora
