// The blocks of handed-out frames. readFrame takes one per frame and
// ktcam_free_frame gives it back, so a running stream reuses a few blocks
// instead of allocating (and faulting in) a fresh one for every frame. The
// pool lives as long as the process: a frame may outlive its camera, even
// the library's shutdown, and still be given back safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace kt {

class FramePool
{
public:
    // Idle blocks kept for reuse; more are freed, the oldest first.
    static constexpr size_t kMaxIdle = 4;
    // Every block starts at this alignment.
    static constexpr size_t kAlignment = 64;

    static FramePool &instance();

    // A block of at least size bytes; null when memory runs out.
    uint8_t *acquire(size_t size);
    // Takes back a block from acquire; null is ignored, and a block given
    // back twice is refused with a log line.
    void release(uint8_t *block);

    // Blocks waiting for reuse, and blocks ever allocated (for tests).
    size_t idleCount() const;
    size_t allocatedCount() const;

private:
    FramePool() = default;

    struct Header
    {
        uint64_t tag;
        size_t capacity;
    };
    static_assert(sizeof(Header) <= kAlignment, "the header fits before the block");

    static Header *headerOf(uint8_t *block);

    mutable std::mutex m_mutex;
    std::deque<uint8_t *> m_idle;
    size_t m_allocated = 0;
};

} // namespace kt
