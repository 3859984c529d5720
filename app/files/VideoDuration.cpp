// The running time of a video for its thumbnail badge, and whether a file
// is a video at all, read from the container by libavformat. The only file
// of the browser that sees FFmpeg.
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

QString videoReadProblem(const QString &path)
{
    AVFormatContext *context = nullptr;
    int result = avformat_open_input(&context, path.toUtf8().constData(), nullptr, nullptr);
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        return QString::fromLocal8Bit(text);
    }
    QString problem;
    const QString format = QString::fromLatin1(context->iformat->name);
    if (format.startsWith(QLatin1String("image2")) || format.endsWith(QLatin1String("_pipe"))) {
        problem = QStringLiteral("A still picture (%1), not a video").arg(format);
    } else if ((result = avformat_find_stream_info(context, nullptr)) < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        problem = QString::fromLocal8Bit(text);
    } else if (av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) < 0) {
        problem = QStringLiteral("No video stream");
    }
    avformat_close_input(&context);
    return problem;
}
