// Conversions between the pictures of the outside world and VideoFrames:
// frames from camera-library and network-decoder records (whole or cropped),
// crop and quarter-turn rotation of frames, and the bridge to QImage (the
// OpenCV bridges are in MatConversions.h). Stateless and reentrant; every result owns its pixels
// except where a function hands back its input unchanged.
#pragma once

#include <QImage>

#include "ktcam.h"
#include "frame/VideoFrame.h"

struct NetDecoderPicture;
class I420BufferInterface;
class RGB24Buffer;

VideoFrame makeVideoFrame(const SdkFrame &frame);
// Takes a frame of the camera library over without copying its pixels
// (I420 and RGB pictures; other layouts are converted into a new buffer and
// the block given back at once). The record is cleared either way; the
// library gets the block back with the last VideoFrame sharing it.
VideoFrame wrapVideoFrame(SdkFrame &frame);
VideoFrame makeVideoFrame(const NetDecoderPicture *picture);
// An invalid rectangle falls back to the whole picture.
VideoFrame makeVideoFrameFromSdkFrame(const SdkFrame &frame, int x, int y, int width, int height);
VideoFrame makeVideoFrameFromDecoderData(const NetDecoderPicture *picture, int x, int y, int width, int height);

// A rectangle that does not fit gives the source frame itself (no copy).
VideoFrame cropVideoFrame(const VideoFrame &frame, int x, int y, int width, int height);
// Clockwise by 90, 180 or 270 degrees; any other angle gives the source frame.
VideoFrame rotateVideoFrame(const VideoFrame &frame, int angle);

// A new RGB24 buffer of the same picture (BT.601 limited range, R, G, B).
std::shared_ptr<RGB24Buffer> i420ToRGB24Buffer(const I420BufferInterface &yuv);

QImage videoFrameToQImage(const VideoFrame &frame);
