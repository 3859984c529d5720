// The running time of a video for its thumbnail badge, read from the
// container by libavformat. The only file of the browser that sees FFmpeg.
#include "files/ThumbnailCreator.h"

extern "C" {
#include <libavformat/avformat.h>
}

QString videoDurationText(const QString &path)
{
    AVFormatContext *context = nullptr;
    if (avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return QString();
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return QString();
    }
    const int64_t duration = context->duration;
    avformat_close_input(&context);
    if (duration == AV_NOPTS_VALUE)
        return QString();
    return durationText(duration);
}
