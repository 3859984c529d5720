// VideoRecorder: writes one recording of the live view. It owns the H.264
// encoder, creates the container named by the file extension, passes the
// rendered frames to the encoder and writes its packets, checking the free
// space before the start and before every packet. Lives on a thread of its
// own; start, stop, pause and frames arrive as queued calls.
//
// A recording stopped by a full disk stays playable: MP4 is written in
// fragments (a header without samples, then one fragment per group of
// pictures), and after a failed write the file is cut back to its last
// whole fragment or packet.
#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "frame/EncodedImageCallback.h"
#include "video/VideoCodecInfo.h"
#include "frame/VideoFrame.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
class VideoEncoder;

class VideoRecorder : public QObject, public EncodedImageCallback
{
    Q_OBJECT

public:
    // Why a recording did not start.
    enum StartFailure {
        EncoderFailure = 1,   // no usable encoder, or not an H.264 request
        PathFailure = 2,      // no file name, or no container for its extension
        FolderFailure = 3,    // the folder could not be created
        FileFailure = 4,      // the file could not be opened for writing
        HeaderFailure = 5,    // the container header could not be written
        FreeSpaceFailure = 6, // less free space than the start needs
    };
    Q_ENUM(StartFailure)

    // Free bytes of the volume holding a folder.
    using FreeSpaceProbe = std::function<qint64(const QString &folder)>;
    // Space that must stay free beyond what is about to be written.
    static constexpr qint64 FreeSpaceMargin = 1048576;

    explicit VideoRecorder(QObject *parent = nullptr);
    ~VideoRecorder() override;

    void setFilePath(const QString &path);
    QString filePath() const { return m_filePath; }
    void initEncoder(const VideoCodecInfo &info);
    // Replaces the volume query (tests); an empty probe restores it.
    void setFreeSpaceProbe(FreeSpaceProbe probe);
    bool checkFreeSpace(qint64 neededBytes);
    bool isStarted() const { return m_started.load(); }
    // The encoder of the prepared or running recording, null otherwise.
    VideoEncoder *encoder() const { return m_encoder.get(); }

    bool OnEncodedPacket(AVPacket *packet, int width, int height) override;
    bool OnEncodedImage(const EncodedImage &image) override;

Q_SIGNALS:
    void lackOfFreeSpace();
    void recordingStarted();
    void startFailed(VideoRecorder::StartFailure failure);

public Q_SLOTS:
    void start();
    void stop();
    void pause();
    void encodeFrame(const VideoFrame &frame);

private:
    void initRecorder(AVCodecContext *codecContext);
    bool writePacket(AVPacket *packet, std::int64_t bytes, int width, int height);
    void failStart(StartFailure failure);
    void freeOutput();
    // Pushes what the muxer handed over to the file; false on a write error.
    bool flushOutput();
    // Cuts a file whose writing failed back to its last whole unit.
    void closeFailedFile();

    std::atomic<bool> m_started{false};
    QString m_filePath;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    // The size of the frames the recording takes (the codec's size may be one
    // pixel smaller when the frames' size is odd).
    std::int32_t m_frameWidth = 0;
    std::int32_t m_frameHeight = 0;
    AVFormatContext *m_outputContext = nullptr;
    AVStream *m_outputStream = nullptr;
    AVPacket *m_packet = nullptr;
    std::unique_ptr<VideoEncoder> m_encoder;
    // The file is open and its header written (also while paused).
    bool m_fileOpen = false;
    bool m_writeFailed = false; // a packet write failed: no more writes
    // The end of what is known to be in the file whole: the header and every
    // complete fragment (MP4) or packet (AVI, MKV). A failed write cuts the
    // file back to it.
    std::int64_t m_wholeEnd = 0;
    StartFailure m_prepareFailure = EncoderFailure;
    FreeSpaceProbe m_freeSpaceProbe;
};
