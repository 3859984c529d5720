// CaptureCapability: one selectable stream setting (format, size, frame
// rates and bitrates) with the rate and bitrate chosen from its lists.
#pragma once

#include <QDebug>

#include <vector>

#include "camera/CameraResolution.h"

struct CaptureCapability
{
    CaptureCapability() = default;
    // curFps is the wanted rate when listed, else the last listed one.
    CaptureCapability(int format, const CameraResolution &resolution, const std::vector<int> &fpsList, int wantedFps,
                      const std::vector<int> &bitrateList, int wantedBitrate);

    // The wanted bitrate when listed, else the largest listed one not above
    // it, else the first; an empty list leaves curBitrate alone.
    void selectBitrate(int wanted);

    int format = 0;
    CameraResolution resolution = CameraResolution(1920, 1080);
    std::vector<int> fpsList = {60};
    std::vector<int> bitrateList = {86000};
    int curFps = 60;
    int curBitrate = 86000;
    bool superResolution = false;
};

QDebug operator<<(QDebug debug, const CaptureCapability &capability);

Q_DECLARE_METATYPE(CaptureCapability)
