// Planar frames shared with the camera library instead of copied.
#include "frame/LibraryI420Buffer.h"

#include <cstring>

std::shared_ptr<LibraryI420Buffer> LibraryI420Buffer::Wrap(SdkFrame &frame)
{
    const bool planar = frame.format == KTCAM_PIXEL_YUV420P || frame.format == KTCAM_PIXEL_YUVJ420P;
    const int chromaWidth = (frame.width + 1) / 2;
    // Chroma rows are checked against the rounded-up width, 3 bytes for a width of 5. On a null
    // return here the record is untouched and stays with the caller.
    if (!planar || frame.width <= 0 || frame.height <= 0 || !frame.data[0] || !frame.data[1] || !frame.data[2]
        || frame.stride[0] < frame.width || frame.stride[1] < chromaWidth || frame.stride[2] < chromaWidth)
        return nullptr;
    std::shared_ptr<LibraryI420Buffer> buffer(new LibraryI420Buffer(frame));
    // Two records naming one block would free it twice; clearing this one leaves the buffer as
    // owner.
    std::memset(&frame, 0, sizeof frame);
    return buffer;
}

LibraryI420Buffer::LibraryI420Buffer(const SdkFrame &frame)
    : m_frame(frame)
{
}

LibraryI420Buffer::~LibraryI420Buffer()
{
    ktcam_free_frame(&m_frame);
}
