// The dye table of the colour dialog: 329 fluorophores with their display
// colours, in list order (the entries themselves are in CCDyeTable.def).
#pragma once

#include <cstddef>

struct CCDye
{
    const char *name;
    int red;
    int green;
    int blue;
};

inline constexpr CCDye CCDyeTable[] = {
#define CC_DYE(name, red, green, blue) {name, red, green, blue},
#include "Smart/CCDyeTable.def"
#undef CC_DYE
};

inline constexpr std::size_t CCDyeCount = sizeof(CCDyeTable) / sizeof(CCDyeTable[0]);
