// The recorder: encoder set-up with its software fallback, the output
// container, free-space checks and packet writing.
#include "video/VideoRecorder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "foundation/Utilities.h"
#include "frame/EncodedImage.h"
#include "video/H264Encoder.h"

VideoRecorder::VideoRecorder(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<VideoRecorder::StartFailure>("VideoRecorder::StartFailure");
}

VideoRecorder::~VideoRecorder()
{
    stop();
    // A recorder that never recorded calls no FFmpeg function (FFmpeg is
    // opened on its first call).
    if (m_packet)
        av_packet_free(&m_packet);
    freeOutput();
}

void VideoRecorder::freeOutput()
{
    if (m_outputContext) {
        if (m_fileOpen && m_outputContext->pb)
            avio_closep(&m_outputContext->pb);
        avformat_free_context(m_outputContext);
    }
    m_outputContext = nullptr;
    m_outputStream = nullptr;
    m_fileOpen = false;
}

void VideoRecorder::setFilePath(const QString &path)
{
    m_filePath = path;
}

void VideoRecorder::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    m_freeSpaceProbe = std::move(probe);
}

void VideoRecorder::initEncoder(const VideoCodecInfo &info)
{
    m_started = false;
    freeOutput();
    m_prepareFailure = EncoderFailure;
    m_frameWidth = info.width;
    m_frameHeight = info.height;
    if (info.type != 1) {
        qWarning("Now only support h264 internal encoder");
        return;
    }
    m_encoder.reset();
    m_encoder = std::make_unique<H264Encoder>();
    if (!m_encoder->InitEncoder(info)) {
        qWarning("Internal encoder init failed, try to use compatibility mode");
        if (!m_encoder->FallbackToSoftwareEncoder() || !m_encoder->InitEncoder(info)) {
            qWarning("Encoder can not use compatibility mode!");
            m_encoder.reset();
            return;
        }
    }
    initRecorder(m_encoder->GetCodecContext());
    m_encoder->RegisterEncodeCompleteCallback(this);
}

void VideoRecorder::initRecorder(AVCodecContext *codecContext)
{
    m_started = false;
    if (!codecContext)
        return;
    m_width = codecContext->width;
    m_height = codecContext->height;
    m_prepareFailure = PathFailure;
    if (m_filePath.isEmpty()) {
        qWarning("initRecorder failed, invalid save file path!");
        return;
    }
    const QByteArray name = m_filePath.toUtf8();
    if (avformat_alloc_output_context2(&m_outputContext, nullptr, nullptr, name.constData()) < 0 || !m_outputContext) {
        qWarning("Alloc output context failed!");
        m_outputContext = nullptr;
        return;
    }
    m_outputStream = avformat_new_stream(m_outputContext, nullptr);
    if (!m_outputStream) {
        qWarning("Output stream create failed!");
        freeOutput();
        return;
    }
    m_outputStream->time_base = codecContext->time_base;
    if (avcodec_parameters_from_context(m_outputStream->codecpar, codecContext) < 0) {
        qWarning("Get codec params from encode context failed!");
        freeOutput();
        return;
    }
}

void VideoRecorder::failStart(StartFailure failure)
{
    Q_EMIT startFailed(failure);
}

void VideoRecorder::start()
{
    if (m_started.load()) {
        qWarning("Video recorder is already started");
        return;
    }
    if (!m_outputContext || !m_encoder) {
        // Nothing was prepared: say why instead of letting the caller believe
        // it is recording.
        failStart(m_prepareFailure);
        return;
    }
    if (m_fileOpen) {
        // Resuming after pause: the file is open and its header written.
        m_started = true;
        Q_EMIT recordingStarted();
        return;
    }
    // A resumed recording keeps a failed write's stop.
    m_writeFailed = false;
    m_wholeEnd = 0;
    if (m_filePath.isEmpty()) {
        qWarning("Start failed, invalid save file path!");
        failStart(PathFailure);
        return;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "Start failed, cannot create the folder" << folder;
        failStart(FolderFailure);
        return;
    }
    if (!checkFreeSpace(FreeSpaceMargin)) {
        qWarning("Start failed, have no enough free disk space!");
        Q_EMIT lackOfFreeSpace();
        failStart(FreeSpaceFailure);
        return;
    }
    const QByteArray name = m_filePath.toUtf8();
    if (avio_open2(&m_outputContext->pb, name.constData(), AVIO_FLAG_WRITE, &m_outputContext->interrupt_callback,
                   nullptr) < 0) {
        qWarning("Open output video file failed");
        failStart(FileFailure);
        return;
    }
    m_fileOpen = true;
    AVDictionary *options = nullptr;
    const QByteArray format = m_outputContext->oformat ? m_outputContext->oformat->name : "";
    if (format == "mp4" || format == "mov") {
        // A fragmented file holds its samples' index in each fragment: a file
        // cut by a full disk (no trailer) plays up to its last whole fragment.
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    }
    const int headerResult = avformat_write_header(m_outputContext, &options);
    av_dict_free(&options);
    if (headerResult < 0 || !flushOutput()) {
        qWarning("Write output video file header failed!");
        avio_closep(&m_outputContext->pb);
        m_fileOpen = false;
        // A later start must not write into a half-initialised muxer.
        freeOutput();
        m_prepareFailure = HeaderFailure;
        failStart(HeaderFailure);
        return;
    }
    if (!m_packet)
        m_packet = av_packet_alloc();
    if (!m_packet) {
        qWarning("Output Packet alloc failed");
        failStart(FileFailure);
        return;
    }
    m_encoder->SetTimeBase(m_outputStream->time_base.num, m_outputStream->time_base.den);
    m_encoder->Start();
    m_started = true;
    Q_EMIT recordingStarted();
}

void VideoRecorder::encodeFrame(const VideoFrame &frame)
{
    if (m_started.load() && m_encoder && frame.width() == m_frameWidth && frame.height() == m_frameHeight)
        m_encoder->Encode(frame);
}

bool VideoRecorder::checkFreeSpace(qint64 neededBytes)
{
    const QString folder = m_filePath.isEmpty() ? QString() : QFileInfo(m_filePath).absolutePath();
    qint64 available = 0;
    if (!folder.isEmpty())
        available = m_freeSpaceProbe ? m_freeSpaceProbe(folder) : availableDiskBytes(folder);
    if (folder.isEmpty() || available < neededBytes) {
        qWarning("Lack of free disk space!");
        qWarning().noquote() << "Driver: " + folder + " Free space: " + QString::number(available) +
                                    ", needed space: " + QString::number(neededBytes);
        return false;
    }
    return true;
}

bool VideoRecorder::writePacket(AVPacket *packet, std::int64_t bytes, int width, int height)
{
    if (!m_started.load()) {
        qWarning("Could not save encoded image, recorder have not started!");
        return false;
    }
    if (width != m_width || height != m_height)
        return false;
    if (!checkFreeSpace(bytes + FreeSpaceMargin)) {
        Q_EMIT lackOfFreeSpace();
        return false;
    }
    if (m_writeFailed)
        return false;
    if (const int result = av_interleaved_write_frame(m_outputContext, packet); result < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, reason, sizeof reason);
        qWarning().noquote() << "Write frame to file failed:" << reason;
        // A disk that fills up (or a file-size limit) may refuse a write the
        // free-space probe did not foresee: the recording stops with the
        // same message, once.
        m_writeFailed = true;
        Q_EMIT lackOfFreeSpace();
        return false;
    }
    if (!flushOutput()) {
        m_writeFailed = true;
        Q_EMIT lackOfFreeSpace();
        return false;
    }
    return true;
}

bool VideoRecorder::flushOutput()
{
    AVIOContext *pb = m_outputContext ? m_outputContext->pb : nullptr;
    if (!pb)
        return false;
    // The muxer hands over whole fragments (MP4) or packets; once they are
    // in the file, they are the new point to cut back to.
    avio_flush(pb);
    if (pb->error < 0) {
        char reason[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(pb->error, reason, sizeof reason);
        qWarning().noquote() << "Write to the video file failed:" << reason;
        return false;
    }
    m_wholeEnd = avio_tell(pb);
    return true;
}

void VideoRecorder::closeFailedFile()
{
    // No trailer: it would grow the file the disk refused, and its header
    // updates would point past the end. What the last flush left half
    // written after the whole part goes.
    avio_closep(&m_outputContext->pb);
    m_fileOpen = false;
    const QByteArray name = m_filePath.toUtf8();
    if (::truncate(name.constData(), off_t(m_wholeEnd)) != 0)
        qWarning().noquote() << "Cannot cut the video file back to its whole part:" << std::strerror(errno);
    else
        qWarning().noquote() << "The video file keeps its first" << m_wholeEnd << "bytes, up to the last whole part";
}

bool VideoRecorder::OnEncodedPacket(AVPacket *packet, int width, int height)
{
    if (!packet)
        return false;
    return writePacket(packet, packet->size, width, height);
}

bool VideoRecorder::OnEncodedImage(const EncodedImage &image)
{
    if (!m_packet)
        return false;
    av_packet_unref(m_packet);
    if (image.data() && image.size() > 0) {
        if (av_new_packet(m_packet, int(image.size())) < 0)
            return false;
        std::memcpy(m_packet->data, image.data(), image.size());
    }
    m_packet->stream_index = image.streamIndex;
    m_packet->pts = m_packet->dts = image.pts;
    if (image.keyFrame)
        m_packet->flags |= AV_PKT_FLAG_KEY;
    const bool written = writePacket(m_packet, std::int64_t(image.size()), image.width, image.height);
    av_packet_unref(m_packet);
    return written;
}

void VideoRecorder::stop()
{
    if (m_encoder) {
        // Encodes what is queued and flushes; its packets are written here
        // through the callback before the encoding thread ends.
        m_encoder->Stop();
        m_encoder.reset();
    }
    if (m_fileOpen && m_outputContext) {
        if (m_writeFailed) {
            closeFailedFile();
        } else if (av_write_trailer(m_outputContext) < 0 || m_outputContext->pb->error < 0) {
            qWarning("Write output video file trailer failed!");
            closeFailedFile();
        } else {
            avio_closep(&m_outputContext->pb);
            m_fileOpen = false;
        }
    }
    // Each recording prepares its own encoder and container.
    freeOutput();
    m_prepareFailure = EncoderFailure;
    m_started = false;
}

void VideoRecorder::pause()
{
    m_started = false;
}

#include "moc_VideoRecorder.cpp"
