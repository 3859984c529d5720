// Aligned block allocation for pixel blocks: every frame buffer keeps its
// pixels in one block whose address is a multiple of the alignment, so that
// row copies and vector routines work on aligned rows.
#pragma once

#include <cstddef>

// The alignment of every pixel block of the frame buffers and conversions.
inline constexpr std::size_t PixelBlockAlignment = 64;

// A block of at least size bytes aligned to alignment (a power of two);
// null for a zero size, a bad alignment or when memory runs out.
void *AlignedMalloc(std::size_t size, std::size_t alignment);
// Releases a block from AlignedMalloc; null is ignored.
void AlignedFree(void *block);
