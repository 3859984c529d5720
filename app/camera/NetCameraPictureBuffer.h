// NetCameraPictureBuffer: a planar 4:2:0 picture left where the network-camera
// decoder put it, or a rectangle of one. The buffer owns the decoder's
// picture record and gives it back (l_sdk_dec_free_md_data) when the last
// VideoFrame sharing it is gone, on whichever thread that happens; the SDK
// allows that after the decoder, its stream and the session have ended.
#pragma once

#include <memory>

#include "frame/I420BufferInterface.h"

struct l_sdk_md_data;

class NetCameraPictureBuffer : public I420BufferInterface
{
public:
    // Takes the picture over when it is a usable I420 picture and the
    // rectangle (x, y, width, height) lies inside it; null otherwise, and the
    // picture stays the caller's. Chroma rows and columns of the rectangle
    // start at y / 2 and x / 2, as the copying crop does.
    static std::shared_ptr<NetCameraPictureBuffer> Wrap(l_sdk_md_data *picture, int x, int y, int width, int height);
    ~NetCameraPictureBuffer() override;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int StrideY() const override { return m_stride[0]; }
    int StrideU() const override { return m_stride[1]; }
    int StrideV() const override { return m_stride[2]; }
    const std::uint8_t *DataY() const override { return m_plane[0]; }
    const std::uint8_t *DataU() const override { return m_plane[1]; }
    const std::uint8_t *DataV() const override { return m_plane[2]; }

    NetCameraPictureBuffer(const NetCameraPictureBuffer &) = delete;
    NetCameraPictureBuffer &operator=(const NetCameraPictureBuffer &) = delete;

private:
    NetCameraPictureBuffer(l_sdk_md_data *picture, int x, int y, int width, int height);

    l_sdk_md_data *m_picture;
    int m_width;
    int m_height;
    const std::uint8_t *m_plane[3];
    int m_stride[3];
};
