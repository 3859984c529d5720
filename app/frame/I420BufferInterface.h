// The planar YUV side of the frame-buffer family: the abstract chain from
// any planar picture down to the 8-bit 4:2:0 layout that the renderer,
// encoder and conversions consume.
#pragma once

#include <cstdint>
#include <memory>

#include "frame/VideoFrameBuffer.h"

class PlanarYuvBuffer : public VideoFrameBuffer
{
public:
    virtual int ChromaWidth() const = 0;
    virtual int ChromaHeight() const = 0;
    virtual int StrideY() const = 0;
    virtual int StrideU() const = 0;
    virtual int StrideV() const = 0;
};

class PlanarYuv8Buffer : public PlanarYuvBuffer
{
public:
    virtual const std::uint8_t *DataY() const = 0;
    virtual const std::uint8_t *DataU() const = 0;
    virtual const std::uint8_t *DataV() const = 0;
};

class I420BufferInterface : public PlanarYuv8Buffer,
                            public std::enable_shared_from_this<I420BufferInterface>
{
public:
    Type type() const override { return Type::I420; }
    // Needs the buffer to be owned by a shared pointer (all factories do so).
    std::shared_ptr<I420BufferInterface> ToI420() override { return shared_from_this(); }
    const I420BufferInterface *GetI420() const override { return this; }
    int ChromaWidth() const override { return (width() + 1) / 2; }
    int ChromaHeight() const override { return (height() + 1) / 2; }

    // Only while a freshly created buffer is filled, before it is published.
    std::uint8_t *MutableDataY() { return const_cast<std::uint8_t *>(DataY()); }
    std::uint8_t *MutableDataU() { return const_cast<std::uint8_t *>(DataU()); }
    std::uint8_t *MutableDataV() { return const_cast<std::uint8_t *>(DataV()); }
};
