// Over-allocation scheme: the address of the underlying allocation is kept in
// the eight bytes right before the aligned block, so AlignedFree needs no size.
#include "frame/AlignedMalloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

void *AlignedMalloc(std::size_t size, std::size_t alignment)
{
    if (size == 0 || alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const std::size_t extra = alignment + 7;
    if (size > std::numeric_limits<std::size_t>::max() - extra)
        return nullptr;
    void *raw = std::malloc(size + extra);
    if (!raw)
        return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw) + extra;
    const std::uintptr_t aligned = start & ~(static_cast<std::uintptr_t>(alignment) - 1);
    void *block = reinterpret_cast<void *>(aligned);
    std::memcpy(static_cast<char *>(block) - sizeof(void *), &raw, sizeof(void *));
    return block;
}

void AlignedFree(void *block)
{
    if (!block)
        return;
    void *raw = nullptr;
    std::memcpy(&raw, static_cast<char *>(block) - sizeof(void *), sizeof(void *));
    std::free(raw);
}
