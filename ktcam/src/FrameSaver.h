// Still images of single frames: a frame is packed into 8-bit pixels with
// one, three or four channels and written as PNG, JPEG or BMP.
#pragma once

#include "ktcam.h"

namespace kt {

class FrameSaver
{
public:
    enum ImageType { Png = 0, Jpeg = 1, Bmp = 2 };

    // Writes request.path plus ".png", ".jpg" or ".bmp", creating missing
    // folders; KTCAM_OK or KTCAM_FAILED with a log line.
    static int save(const SaveImageRequest &request);
};

} // namespace kt
