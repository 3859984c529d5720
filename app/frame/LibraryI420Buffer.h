// LibraryI420Buffer: a planar 4:2:0 picture left where the camera library
// put it. The buffer owns the library's frame record and gives the block
// back (ktcam_free_frame) when the last VideoFrame sharing it is gone, on
// whichever thread that happens; the library allows that after its camera
// has been closed.
#pragma once

#include <memory>

#include "ktcam.h"
#include "frame/I420BufferInterface.h"

class LibraryI420Buffer : public I420BufferInterface
{
public:
    // Takes the record over (it is cleared); null unless it holds a planar
    // 4:2:0 picture with rows of at least its width.
    static std::shared_ptr<LibraryI420Buffer> Wrap(SdkFrame &frame);
    ~LibraryI420Buffer() override;

    int width() const override { return m_frame.width; }
    int height() const override { return m_frame.height; }
    int StrideY() const override { return m_frame.stride[0]; }
    int StrideU() const override { return m_frame.stride[1]; }
    int StrideV() const override { return m_frame.stride[2]; }
    const std::uint8_t *DataY() const override { return m_frame.data[0]; }
    const std::uint8_t *DataU() const override { return m_frame.data[1]; }
    const std::uint8_t *DataV() const override { return m_frame.data[2]; }

    LibraryI420Buffer(const LibraryI420Buffer &) = delete;
    LibraryI420Buffer &operator=(const LibraryI420Buffer &) = delete;

private:
    explicit LibraryI420Buffer(const SdkFrame &frame);

    SdkFrame m_frame;
};
