// How the simulated network camera's image controls change its picture:
// manual exposure time and gain scale the brightness, contrast stretches
// the luma about mid-grey, saturation scales and hue turns the colour,
// manual white-balance gains tint it, flip and mirror turn it. Every value
// at the camera's default gives the picture as drawn.
#pragma once

#include <nlohmann/json.hpp>

extern "C" {
#include <libavutil/frame.h>
}

namespace netsim {

struct PictureLook
{
    double brightness = 1.0;
    double contrast = 1.0;   // luma gain about 128
    double saturation = 1.0; // chroma gain about 128
    double hueDegrees = 0.0; // chroma turned by
    int uShift = 0;          // blue difference added
    int vShift = 0;          // red difference added
    bool flip = false;       // upside down
    bool mirror = false;     // left and right swapped

    bool neutral() const;
};

// The look of a camera's state (the first generation's or the second's
// members, whichever the state holds).
PictureLook pictureLookOf(const nlohmann::json &state, int generation);

// Applies look to a planar YUV 4:2:0 picture.
void applyLook(AVFrame *frame, const PictureLook &look);

} // namespace netsim
