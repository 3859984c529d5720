// FFmpeg opened and the MJPEG decoder's tables built on a pool thread.
#include "video/CodecLibraryPreload.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThreadPool>

#include <atomic>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {
std::atomic<bool> g_started{false};
std::atomic<bool> g_done{false};
} // namespace

void CodecLibraryPreload::start()
{
    if (g_started.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] { run(); });
}

bool CodecLibraryPreload::isDone()
{
    return g_done.load();
}

void CodecLibraryPreload::run()
{
    QElapsedTimer timer;
    timer.start();
    // One call into each library opens it (and what it needs).
    avformat_version();
    swscale_version();
    // Opening a decoder once builds the codec's static tables; the camera's
    // own decoder then finds them made.
    if (const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG)) {
        AVCodecContext *context = avcodec_alloc_context3(codec);
        if (context && avcodec_open2(context, codec, nullptr) < 0)
            qWarning("Codec preload: the MJPEG decoder does not open");
        avcodec_free_context(&context);
    }
    qDebug("Codec libraries preloaded in %lld ms", static_cast<long long>(timer.elapsed()));
    g_done = true;
}
