// The one place that registers the video pipeline's records with Qt's
// meta-type system.
#include "video/VideoMetaTypes.h"

#include "video/RenderTextInfo.h"
#include "video/VideoAntiAliasingMode.h"
#include "video/VideoScaleStrategy.h"

void registerVideoMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<RenderTextInfo>("RenderTextInfo");
        qRegisterMetaType<RenderTextInfo>("RenderTextInfo&");
        qRegisterMetaType<VideoAntiAliasingMode>("VideoAntiAliasingMode");
        qRegisterMetaType<VideoScaleStrategy>("VideoScaleStrategy");
        return true;
    }();
    Q_UNUSED(registered)
}
