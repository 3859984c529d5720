// LedInfo: the camera's illumination, its segments and their brightness.
#pragma once

#include <QMetaType>

#include <vector>

#include "camera/ControlRange.h"

struct LedPart
{
    int index = 0;
    int level = 0;
    int checked = 0; // 1 lit
};

struct LedInfo
{
    bool supported = false;
    int count = 0;
    int lastLevel = 100;
    int levelMode = 0; // 0 switched only; from 1 on driven through the level calls
    bool allSegments = false; // the camera takes the states and levels of all four segments in one request
    ControlRange level;
    std::vector<LedPart> parts;
};

Q_DECLARE_METATYPE(LedInfo)
