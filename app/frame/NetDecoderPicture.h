// The picture record that the network-camera decoder hands over for each
// decoded picture: a packed record whose byte layout is fixed by the SDK.
// The program only reads it; the camera class gives it back to the SDK.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct NetDecoderPicture
{
    enum Format : std::int32_t {
        FormatRgb24 = 3, // plane 0, bytes R, G, B
        FormatI420 = 6,  // planes 0, 1, 2 = Y, U, V
        FormatBgr24 = 43 // plane 0, bytes B, G, R
    };

    std::int32_t format;
    std::int64_t timestamp;
    std::int32_t width;
    std::int32_t height;
    std::uint8_t *plane0;
    std::int32_t stride0;
    std::uint8_t *plane1;
    std::int32_t stride1;
    std::uint8_t *plane2;
    std::int32_t stride2;
    // The decoder's own context for the picture; null marks an unusable record.
    void *context;
};
#pragma pack(pop)

static_assert(offsetof(NetDecoderPicture, timestamp) == 4, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, width) == 12, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, plane0) == 20, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, stride0) == 28, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, plane1) == 32, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, plane2) == 44, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, stride2) == 52, "decoder record layout");
static_assert(offsetof(NetDecoderPicture, context) == 56, "decoder record layout");
