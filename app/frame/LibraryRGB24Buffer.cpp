// Packed RGB frames shared with the camera library instead of copied.
#include "frame/LibraryRGB24Buffer.h"

#include <cstring>

std::shared_ptr<LibraryRGB24Buffer> LibraryRGB24Buffer::Wrap(SdkFrame &frame)
{
    // A refused record is left as it was, so its block remains the caller's to give back.
    if (frame.format != KTCAM_PIXEL_RGB24 || frame.width <= 0 || frame.height <= 0 || !frame.data[0]
        || frame.stride[0] < 3 * frame.width)
        return nullptr;
    std::shared_ptr<LibraryRGB24Buffer> buffer(new LibraryRGB24Buffer(frame));
    // From here the new buffer alone holds the block, and its destructor gives it back once.
    std::memset(&frame, 0, sizeof frame);
    return buffer;
}

LibraryRGB24Buffer::LibraryRGB24Buffer(const SdkFrame &frame)
    : m_frame(frame)
{
}

LibraryRGB24Buffer::~LibraryRGB24Buffer()
{
    ktcam_free_frame(&m_frame);
}
