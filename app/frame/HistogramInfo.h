// Histogram records and enumerations of the live pipeline: the stretch
// bounds per channel, one channel's histogram, and the channel and display
// choices that the camera settings panel passes through.
#pragma once

#include <QMetaType>

#include <utility>
#include <vector>

enum class HistogramChannel : int { Red = 0, Green = 1, Blue = 2, All = 3 };
enum class HistogramDisplayMode : int { Linear = 0 };

struct HistogramBoundaryInfo
{
    int channel = 0; // 0 red, 1 green, 2 blue
    int lower = 0;
    int upper = 255;
};

struct HistogramChannelInfo
{
    int channel = 0; // 0 red, 1 green, 2 blue
    // (value, count) for each value whose count is not zero, ascending.
    std::vector<std::pair<double, double>> histogram;
};

Q_DECLARE_METATYPE(HistogramChannel)
Q_DECLARE_METATYPE(HistogramDisplayMode)
Q_DECLARE_METATYPE(HistogramBoundaryInfo)
Q_DECLARE_METATYPE(HistogramChannelInfo)
Q_DECLARE_METATYPE(std::vector<HistogramBoundaryInfo>)
Q_DECLARE_METATYPE(std::vector<HistogramChannelInfo>)
