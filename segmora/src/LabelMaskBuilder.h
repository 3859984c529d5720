// Turns the model's raw labels into the final mask, in place: objects whose
// flow error is above the threshold or that have fewer pixels than the
// minimum size are removed, the holes of every kept object are filled (which
// absorbs objects it encloses), and the kept objects are renumbered 1, 2, ...
// in the order of their raw numbers. Raw numbers without a flow error entry
// are left as they are.
#pragma once

#include "HoleFiller.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace segmora {

class LabelMaskBuilder
{
public:
    // cancelled is polled once per object; the engine sets it from another thread.
    explicit LabelMaskBuilder(const std::atomic<bool>& cancelled);

    // labels: width x height, rows contiguous. scores[i] is the flow error of
    // raw label i + 1. Returns false when cancelled (labels are then partly
    // processed and must not be used).
    bool build(uint16_t* labels, int width, int height, const float* scores, size_t scoreCount,
               float flowThreshold, int minSize);

private:
    const std::atomic<bool>& m_cancelled;
    HoleFiller m_filler;
    std::vector<uint8_t> m_object; // one object's bounding box, reused
};

} // namespace segmora
