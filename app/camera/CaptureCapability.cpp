// Construction, bitrate choice and debug text of a stream setting.
#include "camera/CaptureCapability.h"

#include <algorithm>

CaptureCapability::CaptureCapability(int format, const CameraResolution &resolution, const std::vector<int> &fpsList,
                                     int wantedFps, const std::vector<int> &bitrateList, int wantedBitrate)
    : format(format)
    , resolution(resolution)
    , fpsList(fpsList)
    , bitrateList(bitrateList)
{
    if (std::find(fpsList.begin(), fpsList.end(), wantedFps) != fpsList.end())
        curFps = wantedFps;
    else if (!fpsList.empty())
        curFps = fpsList.back();
    selectBitrate(wantedBitrate);
}

void CaptureCapability::selectBitrate(int wanted)
{
    if (std::find(bitrateList.begin(), bitrateList.end(), wanted) != bitrateList.end()) {
        curBitrate = wanted;
        return;
    }
    if (bitrateList.empty())
        return;
    for (auto it = bitrateList.rbegin(); it != bitrateList.rend(); ++it) {
        if (*it <= wanted) {
            curBitrate = *it;
            return;
        }
    }
    curBitrate = bitrateList.front();
}

QDebug operator<<(QDebug debug, const CaptureCapability &c)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "CaptureCapability, format=" << c.format << ", resolution=\"" << c.resolution.text
                              << "\", fpsList=";
    for (int fps : c.fpsList)
        debug << "[" << fps << "] ";
    debug << ", curFps=" << c.curFps << ", bitrateList=";
    for (int bitrate : c.bitrateList)
        debug << "[" << bitrate << "] ";
    debug << ", curBitrate=" << c.curBitrate;
    return debug;
}
