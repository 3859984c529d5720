// Strides and plane places of handed-out frames.
#include "FrameLayout.h"

namespace kt {

namespace {
int align4(int n)
{
    return (n + 3) & ~3;
}
} // namespace

FrameLayout FrameLayout::of(int code, int w, int h)
{
    FrameLayout l;
    if (w <= 0 || h <= 0)
        return l;
    const size_t ch = static_cast<size_t>((h + 1) / 2);
    switch (code) {
    case 0: case 1:
        l.planes = 3;
        l.stride[0] = align4(w);
        l.stride[1] = l.stride[2] = align4((w + 1) / 2);
        l.offset[1] = static_cast<size_t>(h) * l.stride[0];
        l.offset[2] = l.offset[1] + ch * l.stride[1];
        l.size = l.offset[2] + ch * l.stride[2];
        return l;
    case 12:
        l.planes = 2;
        l.stride[0] = l.stride[1] = align4(w);
        l.offset[1] = static_cast<size_t>(h) * l.stride[0];
        l.size = l.offset[1] + ch * l.stride[1];
        return l;
    case 3: case 4: l.stride[0] = align4(3 * w); break;
    case 9: case 10: case 11: l.stride[0] = align4(2 * w); break;
    case 13: l.stride[0] = align4(w); break;
    case 5: case 6: case 7: case 8: l.stride[0] = 4 * w; break;
    default: return l;
    }
    l.planes = 1;
    l.size = static_cast<size_t>(h) * l.stride[0];
    return l;
}

} // namespace kt
