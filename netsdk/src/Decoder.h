// One SDK decoder: a stream connection to the camera, fed into libavcodec
// (MJPEG or H.264) on a receive thread, with the decoded pictures as
// YUV 4:2:0 planes in a small queue that drops its oldest picture when full.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Wire.h"
#include "l_sdk.h"

struct AVBufferPool;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace netsdk {

class Connection;

// A handed-out picture: the public record first, so its address is the holder's.
struct PictureHolder
{
    l_sdk_md_data pub{};
    AVFrame *frame = nullptr;
};
void releasePicture(PictureHolder *holder);

class Decoder
{
public:
    static constexpr std::size_t kQueueSize = 3;

    // codec: -1 any (follows the stream), else a Codec value.
    explicit Decoder(int codec);
    ~Decoder();

    int bind(const std::string &ip, int port, const std::string &token, int chnn, int idx, int timeoutMs);
    void unbind();
    bool isBound() const { return m_thread.joinable(); }
    // The oldest picture, or null.
    PictureHolder *take();
    // The bound stream ended (closed by the camera or out of step).
    bool isLost() const;

private:
    void receiveLoop();
    void decodePacket(std::string &&payload);
    bool openCodec(Codec codec);
    void closeCodec();
    void pushFrame(AVFrame *frame, std::int64_t pts);
    // Gives out a YUV 4:2:0 buffer of its size from the pool.
    bool convertedBuffer(AVFrame *out);

    static constexpr int kAlign = 32;

    const int m_fixedCodec;
    int m_fd = -1;
    MessageReader m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_lost{false};
    std::thread m_thread;
    AVCodecContext *m_ctx = nullptr;
    int m_ctxCodec = -1;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    SwsContext *m_sws = nullptr;
    AVBufferPool *m_pool = nullptr;
    int m_poolSize = 0;
    std::mutex m_queueMutex;
    std::deque<PictureHolder *> m_queue;
};

} // namespace netsdk
