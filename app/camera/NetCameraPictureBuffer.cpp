// Network-decoder pictures shared with the frames instead of copied.
#include "camera/NetCameraPictureBuffer.h"

#include <cstddef>

#include "frame/NetDecoderPicture.h"
#include "l_sdk.h"

// Wrap and the constructor read the SDK's record through a cast to NetDecoderPicture, so both
// layouts must match. The check compares sizes and says nothing of field order.
static_assert(sizeof(NetDecoderPicture) == sizeof(l_sdk_md_data), "decoder record layout");

std::shared_ptr<NetCameraPictureBuffer> NetCameraPictureBuffer::Wrap(l_sdk_md_data *picture, int x, int y, int width, int height)
{
    if (!picture)
        return nullptr;
    const auto *p = reinterpret_cast<const NetDecoderPicture *>(picture);
    // Rounded up for odd widths: a picture 1921 wide needs chroma strides of at least 961, not
    // 960.
    const int chromaWidth = (p->width + 1) / 2;
    const bool usable = p->format == NetDecoderPicture::FormatI420 && p->context && p->width > 0 && p->height > 0
        && p->plane0 && p->plane1 && p->plane2 && p->stride0 >= p->width && p->stride1 >= chromaWidth
        && p->stride2 >= chromaWidth;
    // Widened before adding, since a large x plus width could overflow int and slip past the
    // comparison.
    const bool fits = x >= 0 && y >= 0 && width > 0 && height > 0 && static_cast<long long>(x) + width <= p->width
        && static_cast<long long>(y) + height <= p->height;
    if (!usable || !fits)
        return nullptr;
    return std::shared_ptr<NetCameraPictureBuffer>(new NetCameraPictureBuffer(picture, x, y, width, height));
}

NetCameraPictureBuffer::NetCameraPictureBuffer(l_sdk_md_data *picture, int x, int y, int width, int height)
    : m_picture(picture)
    , m_width(width)
    , m_height(height)
{
    const auto *p = reinterpret_cast<const NetDecoderPicture *>(picture);
    m_stride[0] = p->stride0;
    m_stride[1] = p->stride1;
    m_stride[2] = p->stride2;
    // The planes point into the decoder's memory. With x = 101 and y = 51, luma starts at row 51,
    // column 101, and chroma at row 25, column 50.
    m_plane[0] = p->plane0 + static_cast<std::ptrdiff_t>(y) * p->stride0 + x;
    m_plane[1] = p->plane1 + static_cast<std::ptrdiff_t>(y / 2) * p->stride1 + x / 2;
    m_plane[2] = p->plane2 + static_cast<std::ptrdiff_t>(y / 2) * p->stride2 + x / 2;
}

NetCameraPictureBuffer::~NetCameraPictureBuffer()
{
    l_sdk_dec_free_md_data(m_picture);
}
