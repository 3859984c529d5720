// Stream format names and the frame-rate and bit-rate lists the cameras offer.
// Keys of PixelFormatNames are the numbers of StreamFormat.
#pragma once

#include <QMap>
#include <QString>

#include <vector>

namespace {
const std::vector<int> ExtendedFpsList = {10, 15, 25, 30, 45, 50, 60};
const std::vector<int> BasicFpsList = {10, 15, 20, 25, 30};
const std::vector<int> DefaultBitrateList = {10000, 15000, 20000, 30000, 40000, 50000,
                                             60000, 70000, 86000, 90000, 100000};
const std::vector<int> BasicBitrateList = {10000, 15000, 20000, 30000};
const QMap<int, QString> PixelFormatNames = {
    {-1, QStringLiteral("UNKNOWN")},
    {0, QStringLiteral("MJPEG")},
    {1, QStringLiteral("NV12")},
    {2, QStringLiteral("YUY2")},
    {3, QStringLiteral("H264")},
};
} // namespace
