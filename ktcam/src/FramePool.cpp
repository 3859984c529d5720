// Reuse of frame blocks between readFrame and ktcam_free_frame.
#include "FramePool.h"

#include <cstdlib>

#include "Logger.h"

namespace kt {

namespace {
constexpr uint64_t kInUse = 0x6b7466726d757365ull; // "ktfrmuse"
constexpr uint64_t kIdle = 0x6b7466726d69646cull;  // "ktfrmidl"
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

uint8_t *FramePool::acquire(size_t size)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The smallest idle block that holds the frame.
        auto best = m_idle.end();
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            const size_t capacity = headerOf(*it)->capacity;
            if (capacity >= size && (best == m_idle.end() || capacity < headerOf(*best)->capacity))
                best = it;
        }
        if (best != m_idle.end()) {
            uint8_t *block = *best;
            m_idle.erase(best);
            headerOf(block)->tag = kInUse;
            return block;
        }
    }
    const size_t total = (kAlignment + size + kAlignment - 1) / kAlignment * kAlignment;
    auto *base = static_cast<uint8_t *>(std::aligned_alloc(kAlignment, total));
    if (!base)
        return nullptr;
    auto *header = reinterpret_cast<Header *>(base);
    header->tag = kInUse;
    header->capacity = total - kAlignment;
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_allocated;
    return base + kAlignment;
}

void FramePool::release(uint8_t *block)
{
    if (!block)
        return;
    Header *header = headerOf(block);
    uint8_t *evicted = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (header->tag != kInUse) {
            KT_ERROR("ktcam_free_frame: block {} is not a frame in use", static_cast<const void *>(block));
            return;
        }
        header->tag = kIdle;
        m_idle.push_back(block);
        if (m_idle.size() > kMaxIdle) {
            evicted = m_idle.front();
            m_idle.pop_front();
        }
    }
    if (evicted) {
        headerOf(evicted)->tag = 0;
        std::free(headerOf(evicted));
    }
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

} // namespace kt
