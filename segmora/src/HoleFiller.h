// Fills the holes of one object: background that cannot reach the border of
// the object's bounding box through left, right, upper or lower neighbours
// becomes part of the object. A scan-line fill with an explicit stack, so
// large objects cannot overflow the call stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace segmora {

class HoleFiller
{
public:
    // pixels: w x h, rows contiguous, non-zero = object. Afterwards 1 marks
    // the object with its holes, 0 the background reached from the border.
    // Returns the number of hole pixels filled.
    size_t fill(uint8_t* pixels, int w, int h);

private:
    std::vector<int64_t> m_stack; // kept between objects to reuse its memory
};

} // namespace segmora
