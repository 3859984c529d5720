// ZoomSegment: one linear piece of a camera's zoom scale.
#pragma once

struct ZoomSegment
{
    int lower = 0;
    int upper = 0;
    double startRatio = 0.0;
    double endRatio = 0.0;
    int factor = 1; // zoom positions per unit of magnification
};
