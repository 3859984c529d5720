// Reuse of frame blocks between readFrame, the decoder and ktcam_free_frame.
#include "FramePool.h"

#include <cstdlib>
#include <iterator>

extern "C" {
#include <libavutil/buffer.h>
}

#include "Logger.h"

namespace kt {

namespace {
constexpr uint64_t kInUse = 0x6b7466726d757365ull;  // "ktfrmuse"
constexpr uint64_t kShared = 0x6b7466726d736872ull; // "ktfrmshr"
constexpr uint64_t kIdle = 0x6b7466726d69646cull;   // "ktfrmidl"
} // namespace

FramePool &FramePool::instance()
{
    // Never destroyed: frames given back during the process's shutdown
    // still find it.
    static FramePool *pool = new FramePool;
    return *pool;
}

FramePool::Header *FramePool::headerOf(uint8_t *block)
{
    return reinterpret_cast<Header *>(block - kAlignment);
}

const FramePool::Header *FramePool::headerOf(const uint8_t *block)
{
    return reinterpret_cast<const Header *>(block - kAlignment);
}

uint8_t *FramePool::take(size_t size, uint64_t tag)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The smallest idle block that holds the frame, of those the one
        // given back last: it is likely still in the cache, while writing a
        // picture into one that left it long ago costs a pass through
        // memory.
        auto best = m_idle.rend();
        for (auto it = m_idle.rbegin(); it != m_idle.rend(); ++it) {
            const size_t capacity = headerOf(*it)->capacity;
            if (capacity >= size && (best == m_idle.rend() || capacity < headerOf(*best)->capacity))
                best = it;
        }
        if (best != m_idle.rend()) {
            uint8_t *block = *best;
            m_idle.erase(std::next(best).base());
            headerOf(block)->tag = tag;
            headerOf(block)->handedOut = nullptr;
            return block;
        }
    }
    const size_t total = (kAlignment + size + kAlignment - 1) / kAlignment * kAlignment;
    auto *base = static_cast<uint8_t *>(std::aligned_alloc(kAlignment, total));
    if (!base)
        return nullptr;
    auto *header = reinterpret_cast<Header *>(base);
    header->tag = tag;
    header->capacity = total - kAlignment;
    header->handedOut = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_allocated;
    m_blocks.insert(base + kAlignment);
    return base + kAlignment;
}

uint8_t *FramePool::acquire(size_t size)
{
    return take(size, kInUse);
}

AVBufferRef *FramePool::acquireShared(size_t size)
{
    uint8_t *block = take(size, kShared);
    if (!block)
        return nullptr;
    AVBufferRef *buffer = av_buffer_create(block, size, &FramePool::sharedFreed, this, 0);
    if (!buffer) {
        std::lock_guard<std::mutex> lock(m_mutex);
        freeBlock(makeIdle(block));
    }
    return buffer;
}

bool FramePool::isShared(const AVBufferRef *buffer) const
{
    return buffer && av_buffer_get_opaque(buffer) == this;
}

bool FramePool::handOut(const AVBufferRef *buffer)
{
    if (!isShared(buffer))
        return false;
    AVBufferRef *ref = av_buffer_ref(buffer);
    if (!ref)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Header *header = headerOf(buffer->data);
        if (header->tag == kShared && !header->handedOut) {
            header->handedOut = ref;
            return true;
        }
    }
    av_buffer_unref(&ref);
    return false;
}

AVBufferRef *FramePool::share(const uint8_t *block, size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only a known block's header is read: a caller's own memory has none.
    if (!block || !m_blocks.count(block))
        return nullptr;
    Header *header = headerOf(const_cast<uint8_t *>(block));
    if (bytes > header->capacity)
        return nullptr;
    if (header->tag == kInUse) {
        // A copied frame becomes a shared one whose frame record holds the
        // first reference: release drops it, the block comes back with the
        // last. No reference is dropped under the lock (sharedFreed takes it).
        AVBufferRef *record = av_buffer_create(const_cast<uint8_t *>(block), header->capacity,
                                               &FramePool::sharedFreed, this, 0);
        if (!record)
            return nullptr;
        header->tag = kShared;
        header->handedOut = record;
    }
    if (header->tag != kShared || !header->handedOut)
        return nullptr;
    return av_buffer_ref(header->handedOut);
}

void FramePool::sharedFreed(void *opaque, uint8_t *block)
{
    auto *pool = static_cast<FramePool *>(opaque);
    uint8_t *evicted = nullptr;
    {
        std::lock_guard<std::mutex> lock(pool->m_mutex);
        evicted = pool->makeIdle(block);
    }
    freeBlock(evicted);
}

uint8_t *FramePool::makeIdle(uint8_t *block)
{
    headerOf(block)->tag = kIdle;
    headerOf(block)->handedOut = nullptr;
    m_idle.push_back(block);
    if (m_idle.size() <= kMaxIdle)
        return nullptr;
    uint8_t *evicted = m_idle.front();
    m_idle.pop_front();
    m_blocks.erase(evicted);
    return evicted;
}

void FramePool::freeBlock(uint8_t *block)
{
    if (!block)
        return;
    headerOf(block)->tag = 0;
    std::free(headerOf(block));
}

void FramePool::release(uint8_t *block)
{
    if (!block)
        return;
    Header *header = headerOf(block);
    uint8_t *evicted = nullptr;
    AVBufferRef *shared = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (header->tag == kShared && header->handedOut) {
            // The decoder may still hold the picture (a reference frame):
            // the block comes back when its last reference goes.
            shared = header->handedOut;
            header->handedOut = nullptr;
        } else if (header->tag == kInUse) {
            evicted = makeIdle(block);
        } else {
            KT_ERROR("ktcam_free_frame: block {} is not a frame in use", static_cast<const void *>(block));
            return;
        }
    }
    av_buffer_unref(&shared);
    freeBlock(evicted);
}

size_t FramePool::idleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_idle.size();
}

size_t FramePool::allocatedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_allocated;
}

bool FramePool::isIdle(const uint8_t *block) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return block && headerOf(block)->tag == kIdle;
}

bool FramePool::isHandedOutShared(const uint8_t *block) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return block && headerOf(block)->tag == kShared && headerOf(block)->handedOut;
}

} // namespace kt
