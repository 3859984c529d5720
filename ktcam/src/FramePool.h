// The blocks of handed-out frames. A block is either filled by a copy and
// handed out as it is, or given to the decoder as the one buffer of a
// decoded picture (all planes in it) and handed out without a copy; the
// latter goes back only when the caller and the decoder have both let go.
// A running stream thus reuses a few blocks instead of allocating (and
// faulting in) a fresh one for every frame. The pool lives as long as the
// process: a frame may outlive its camera, its decoder, even the library's
// shutdown, and still be given back safely, on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_set>

struct AVBufferRef;

namespace kt {

class FramePool
{
public:
    // Idle blocks kept for reuse; more are freed, the oldest first. Enough
    // for the queue, the picture being decoded and one held by the reader,
    // so a steady reader never allocates.
    static constexpr size_t kMaxIdle = 6;
    // Every block starts at this alignment.
    static constexpr size_t kAlignment = 64;

    static FramePool &instance();

    // A block of at least size bytes (the smallest idle one that holds it,
    // the one given back last among equals); null when memory runs out.
    uint8_t *acquire(size_t size);
    // A reference-counted decoder buffer over a block of at least size
    // bytes; the block comes back when its last reference goes. Null when
    // memory runs out.
    AVBufferRef *acquireShared(size_t size);
    // Whether the buffer is one of acquireShared's.
    bool isShared(const AVBufferRef *buffer) const;
    // Keeps a reference of the buffer for the frame record about to be
    // handed out with the block as data[0]; release drops it. False when
    // the buffer is not a shared block or is already handed out.
    bool handOut(const AVBufferRef *buffer);
    // A reference of a handed-out frame's block for a second holder (a
    // recording's queue) that keeps the block from reuse until it lets go,
    // however soon the caller gives the frame back. bytes is how far the
    // frame reaches into the block. Null when block is not a frame of this
    // pool in the caller's hands or bytes exceed it; the holder then copies.
    AVBufferRef *share(const uint8_t *block, size_t bytes);
    // Takes back a block from acquire or handOut; null is ignored, and a
    // block given back twice is refused with a log line.
    void release(uint8_t *block);

    // Blocks waiting for reuse, and blocks ever allocated (for tests).
    size_t idleCount() const;
    size_t allocatedCount() const;
    // Whether a block is waiting for reuse, and whether it is a decoder's
    // picture handed out by reference (for tests; the block must not have
    // been freed).
    bool isIdle(const uint8_t *block) const;
    bool isHandedOutShared(const uint8_t *block) const;

private:
    FramePool() = default;

    struct Header
    {
        uint64_t tag;
        size_t capacity;
        AVBufferRef *handedOut; // the frame record's reference of a shared block
    };
    static_assert(sizeof(Header) <= kAlignment, "the header fits before the block");

    static Header *headerOf(uint8_t *block);
    static const Header *headerOf(const uint8_t *block);
    // A shared block's last reference is gone.
    static void sharedFreed(void *opaque, uint8_t *block);
    uint8_t *take(size_t size, uint64_t tag);
    // Under the lock: the block becomes idle; returns a block to free (no
    // longer one of the pool's).
    uint8_t *makeIdle(uint8_t *block);
    static void freeBlock(uint8_t *block);

    mutable std::mutex m_mutex;
    std::deque<uint8_t *> m_idle;
    std::unordered_set<const uint8_t *> m_blocks; // every block not yet freed
    size_t m_allocated = 0;
};

} // namespace kt
