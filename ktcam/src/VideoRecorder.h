// The recorder behind ktcam_record_*: owns the H.264 encoder of a recording,
// takes its packets on the encoder's thread and writes them into a container
// chosen from the file name. It will not start, and stops writing, when the
// disk holding the file runs short of space.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "VideoEncoder.h"
#include "ktcam.h"

namespace kt {

class VideoRecorder : public EncodedImageCallback
{
public:
    // Answers the bytes available to this user on the volume holding dir;
    // false when the system cannot tell (counted as unlimited).
    using FreeSpaceProbe = std::function<bool(const std::string &dir, uint64_t *available)>;

    VideoRecorder() = default;
    ~VideoRecorder() override;

    VideoRecorder(const VideoRecorder &) = delete;
    VideoRecorder &operator=(const VideoRecorder &) = delete;

    // The encoder parameters of a recording request: quantiser, rate factor
    // and bit rate by picture size, one key frame every 30 frames.
    static VideoCodecInfo codecInfoFor(const RecordParams &params);

    // Replaces the free-space query of every recorder (tests); null restores
    // the system's.
    static void setFreeSpaceProbe(FreeSpaceProbe probe);
    // Everything before the path's last '/', the root kept; empty for a bare name.
    static std::string parentDirectory(const std::string &path);

    void SetSaveFilePath(const std::string &path);
    bool SetInternalEncoder(const VideoCodecInfo &info);
    bool InitRecorder(const AVCodecContext *codecContext);
    bool StartRecord();
    bool OnEncodedImage(AVPacket *packet, int width, int height) override;
    bool StopRecord();
    bool CheckFreeSpace(uint64_t neededBytes);

    bool isStarted() const { return m_started.load(); }
    bool outOfSpace() const { return m_outOfSpace.load(); }
    bool hasEncoder() const { return m_encoder != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Hands a frame of the recording's size to the encoder's queue.
    void pushFrame(const SdkFrame *frame);

private:
    void freeOutput();

    std::atomic<bool> m_started{false};
    std::string m_path;
    std::string m_dir;
    int m_width = 0;
    int m_height = 0;
    AVFormatContext *m_output = nullptr;
    AVStream *m_stream = nullptr;
    std::atomic<bool> m_outOfSpace{false};
    std::unique_ptr<VideoEncoder> m_encoder;
};

} // namespace kt
