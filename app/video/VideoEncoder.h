// VideoEncoder: the interface the recorder drives an encoder through, and
// H264EncoderType, which of the H.264 encoders is in use.
#pragma once

#include "frame/VideoFrame.h"

struct AVCodecContext;
class EncodedImageCallback;
struct VideoCodecInfo;

enum H264EncoderType : int {
    H264EncoderNone = -1,
    H264EncoderNvenc = 0,
    H264EncoderQsv = 1,
    H264EncoderX264 = 2,
};

class VideoEncoder
{
public:
    virtual ~VideoEncoder() = default;
    virtual bool FallbackToSoftwareEncoder() = 0;
    virtual bool InitEncoder(const VideoCodecInfo &info) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual AVCodecContext *GetCodecContext() { return nullptr; }
    virtual void SetTimeBase(int numerator, int denominator) = 0;
    virtual void Encode(const VideoFrame &frame) = 0;
    virtual void Release() = 0;
    virtual void RegisterEncodeCompleteCallback(EncodedImageCallback *callback) = 0;
};
