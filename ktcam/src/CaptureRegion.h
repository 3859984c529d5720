// A rectangle of the delivered picture: the output region applied first,
// then the region of interest inside it.
#pragma once

namespace kt {

struct CaptureRegion
{
    bool enable = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace kt
