// LibraryRGB24Buffer: a packed R, G, B picture left where the camera library
// put it; the block goes back to the library (ktcam_free_frame) with the
// last VideoFrame sharing it, even after its camera has been closed.
#pragma once

#include <memory>

#include "ktcam.h"
#include "frame/RGB24Buffer.h"

class LibraryRGB24Buffer : public RGB24BufferInterface
{
public:
    // Takes the record over (it is cleared); null unless it holds an R, G, B
    // picture with rows of at least three bytes per pixel.
    static std::shared_ptr<LibraryRGB24Buffer> Wrap(SdkFrame &frame);
    ~LibraryRGB24Buffer() override;

    int width() const override { return m_frame.width; }
    int height() const override { return m_frame.height; }
    const std::uint8_t *Data() const override { return m_frame.data[0]; }
    int Stride() const override { return m_frame.stride[0]; }

    LibraryRGB24Buffer(const LibraryRGB24Buffer &) = delete;
    LibraryRGB24Buffer &operator=(const LibraryRGB24Buffer &) = delete;

private:
    explicit LibraryRGB24Buffer(const SdkFrame &frame);

    SdkFrame m_frame;
};
