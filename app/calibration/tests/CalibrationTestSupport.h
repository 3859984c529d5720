// Helpers of the calibration tests: a view test double whose calibration
// and image width the test chooses, and a named-child lookup that fails
// loudly.
#pragma once

#include <QWidget>

#include "foundation/CalibrateData.h"
#include "frame/I420Buffer.h"
#include "view/VideoWidget.h"

// An image-mode view; imageWidth 0 leaves it without an image.
class TestCalibratedView : public VideoWidget
{
public:
    explicit TestCalibratedView(int imageWidth = 1920)
        : VideoWidget(nullptr, false)
    {
        if (imageWidth > 0)
            relayoutRegions(VideoFrame(I420Buffer::Create(imageWidth, 16), 0));
    }
    CalibrateData calibration() const override { return cal; }
    CalibrateData cal;
};

template <typename T> T *child(const QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}
