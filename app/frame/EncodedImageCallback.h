// EncodedImageCallback: the receiver of an encoder's packets (the recorder).
#pragma once

struct AVPacket;
class EncodedImage;

class EncodedImageCallback
{
public:
    virtual ~EncodedImageCallback() = default;
    // One packet from the encoder's thread; its time stamps are already in
    // the output stream's time base.
    virtual bool OnEncodedPacket(AVPacket *packet, int width, int height) = 0;
    virtual bool OnEncodedImage(const EncodedImage &image) = 0;
};
