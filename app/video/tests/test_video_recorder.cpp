// The H.264 encoder and the recorder: files checked with ffprobe (codec,
// profile, B-frames, key-frame interval, container by extension, odd sizes,
// frame count, time stamps, rate settings), the drop-oldest queue with the
// encoder held up, the encoder choice, free space, the folder, start twice,
// stop without start, pause, every start failure reported, and a disk that
// fills up while recording (the part written stays playable).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sys/resource.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "testsupport/MediaTestSupport.h"
#include "foundation/SettingIni.h"
#include "frame/EncodedImageCallback.h"
#include "video/H264Encoder.h"
#include "video/VideoPlayWork.h"
#include "video/VideoRecorder.h"

Q_DECLARE_METATYPE(VideoRecorder::StartFailure)

namespace {

constexpr qint64 kPlenty = qint64(1) << 40;
// The first argument that makes this program diskFullWhileRecording's child.
constexpr char kRecordingChild[] = "--recording-child";

// The codec info the recording controls build: quantiser, factor and rate by
// the picture size (up to 1920x1080 27 / 25 / 30 Mbit/s, above 32 / 28 /
// 120 Mbit/s at 60 fps).
VideoCodecInfo codecInfo(int width, int height, int fps = 60)
{
    VideoCodecInfo info;
    info.width = width;
    info.height = height;
    info.fps = fps;
    const bool large = qint64(width) * height > 2073600;
    info.qp = large ? 32 : 27;
    info.crf = large ? 28.0f : 25.0f;
    info.bit_rate = (fps / 30) * (large ? 60000000 : 15000000);
    info.gopSize() = 30;
    return info;
}

// Waits until the encoder has taken every queued frame.
bool waitQueueEmpty(VideoRecorder &recorder)
{
    auto *encoder = dynamic_cast<H264Encoder *>(recorder.encoder());
    if (!encoder)
        return false;
    QDeadlineTimer deadline(30000);
    while (encoder->queuedFrames() > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

// Records count frames at the given times (ms after the start).
bool recordFrames(VideoRecorder &recorder, int width, int height, const QList<int> &timesMs)
{
    const std::int64_t base = 1700000000000000LL;
    int index = 0;
    for (int ms : timesMs) {
        recorder.encodeFrame(makeTestFrame(width, height, index++, base + std::int64_t(ms) * 1000));
        if (!waitQueueEmpty(recorder))
            return false;
    }
    return true;
}

QList<int> evenTimes(int count, double intervalMs)
{
    QList<int> times;
    for (int i = 0; i < count; ++i)
        times << int(i * intervalMs);
    return times;
}

// A callback that holds up the encoding thread at its first packet until
// released, and counts packets.
class BlockingCallback : public EncodedImageCallback
{
public:
    bool OnEncodedPacket(AVPacket *packet, int, int) override
    {
        std::unique_lock<std::mutex> lock(mutex);
        pts << packet->pts;
        if (!released) {
            blocked = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        return true;
    }
    bool OnEncodedImage(const EncodedImage &) override { return true; }
    bool isBlocked()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return blocked;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    int packets()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return pts.size();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool blocked = false;
    bool released = false;
    QList<qint64> pts;
};

// Counts the packets the recorder wrote into the file; holding gate keeps
// the encoding thread from writing more.
class CountingRecorder : public VideoRecorder
{
public:
    bool OnEncodedPacket(AVPacket *packet, int width, int height) override
    {
        std::lock_guard<std::mutex> lock(gate);
        const bool written = VideoRecorder::OnEncodedPacket(packet, width, height);
        m_written += written;
        return written;
    }
    int written() const { return m_written; }

    std::mutex gate;

private:
    int m_written = 0;
};

// Pictures the player's worker decodes from a file, back to back.
int decodeWithPlayer(const QString &file)
{
    VideoPlayWork worker;
    worker.setFilePath(file);
    int count = 0;
    QObject::connect(&worker, &VideoPlayWork::signalSendVideoFrame, &worker, [&count](VideoFrame) { ++count; },
                     Qt::DirectConnection);
    if (!worker.openInput())
        return -1;
    AVPacket *packet = av_packet_alloc();
    for (;;) {
        const int kind = worker.readPacket(packet);
        if (kind < -1)
            break;
        if (kind >= 0)
            worker.decodePacket(packet, kind == 1);
        av_packet_unref(packet);
    }
    worker.drainDecoders();
    av_packet_free(&packet);
    return count;
}

// The child process of diskFullWhileRecording: records 65 large frames,
// limits the file size to what is written plus room bytes, records 60 more
// if moreFrames, stops, and prints the pictures the file must keep and the
// lackOfFreeSpace signals seen. Exit code 0 when all went as planned.
int recordOntoFullDisk(const QString &file, int room, bool moreFrames)
{
    std::signal(SIGXFSZ, SIG_IGN);
    CountingRecorder recorder;
    recorder.setFreeSpaceProbe([](const QString &) { return kPlenty; });
    std::atomic<int> lack{0};
    QObject::connect(&recorder, &VideoRecorder::lackOfFreeSpace, &recorder, [&lack] { ++lack; },
                     Qt::DirectConnection);
    recorder.setFilePath(file);
    recorder.initEncoder(codecInfo(1280, 720, 30));
    recorder.start();
    if (!recorder.isStarted() || !recordFrames(recorder, 1280, 720, evenTimes(65, 33.3)))
        return 2;
    int kept = 0;
    {
        // The encoder may still hold frames: no packet is written while
        // the limit is placed after what is in the file.
        std::lock_guard<std::mutex> lock(recorder.gate);
        const int written = recorder.written();
        // An MP4 keeps its fragments up to the last key frame written
        // (one every 30 frames), an AVI every packet.
        kept = file.endsWith(".mp4") ? (written - 1) / 30 * 30 : written;
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = rlim_t(QFileInfo(file).size() + room);
        if (written < 30 || setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 3;
    }
    if (moreFrames) {
        QList<int> later;
        for (int i = 65; i < 125; ++i)
            later << int(i * 33.3);
        recordFrames(recorder, 1280, 720, later);
    }
    recorder.stop();
    std::printf("%d %d\n", kept, lack.load());
    return 0;
}

} // namespace

class VideoRecorderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void codecInfoText();
    void recordingPassesProbe_data();
    void recordingPassesProbe();
    void ptsFollowFrameTimes();
    void recordingSeeks();
    void dropsOldestWhileEncoderBlocked();
    void encoderChoice();
    void qsvBlacklistFallsBack();
    void freeSpace();
    void lackOfSpaceWhileRecording();
    void diskFullWhileRecording_data();
    void diskFullWhileRecording();
    void createsFolder();
    void startTwiceAndStopWithoutStart();
    void pauseRefusesFrames();
    void startFailuresReported_data();
    void startFailuresReported();
    void recorderOnItsThread();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void VideoRecorderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qRegisterMetaType<VideoRecorder::StartFailure>("VideoRecorder::StartFailure");
    QVERIFY2(!runTool("ffprobe", {"-version"}).isEmpty(), "ffprobe is needed");
}

void VideoRecorderTest::codecInfoText()
{
    VideoCodecInfo info = codecInfo(1920, 1080, 60);
    info.qp_min = 1;
    info.qp_max = 51;
    QCOMPARE(info.toString(), QString("Video Codec: width=1920, height=1080, fps=60, bit_rate=30000000, qp=27, "
                                      "qp_min=1, qp_max=51, crf=25, frame_drop=false, type=h264"));
    info.type = 0;
    info.frame_drop = true;
    info.crf = 28.5f;
    QVERIFY(info.toString().endsWith("crf=28.5, frame_drop=true, type=mjpeg"));
    QCOMPARE(VideoCodecInfo().type, 1);
}

void VideoRecorderTest::recordingPassesProbe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("codedWidth");
    QTest::addColumn<int>("codedHeight");
    QTest::addColumn<QString>("crfText");
    QTest::newRow("mp4") << "a.mp4" << 640 << 480 << "mp4" << 640 << 480 << "crf=25.0";
    QTest::newRow("avi") << "b.avi" << 640 << 480 << "avi" << 640 << 480 << "crf=25.0";
    QTest::newRow("mkv") << "c.mkv" << 320 << 240 << "matroska" << 320 << 240 << "crf=25.0";
    // libx264 takes even sizes only: the odd column and row are left out.
    QTest::newRow("odd mp4") << "d.mp4" << 641 << 479 << "mp4" << 640 << 478 << "crf=25.0";
    QTest::newRow("odd avi") << "e.avi" << 333 << 201 << "avi" << 332 << 200 << "crf=25.0";
    // Above 1920x1080 the size rule gives the larger factor (odd 4K-wide).
    QTest::newRow("large odd") << "f.mp4" << 2561 << 1081 << "mp4" << 2560 << 1080 << "crf=28.0";
}

void VideoRecorderTest::recordingPassesProbe()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, format);
    QFETCH(int, codedWidth);
    QFETCH(int, codedHeight);
    QFETCH(QString, crfText);

    const QString file = path(name);
    const int count = 65;
    {
        VideoRecorder recorder;
        QSignalSpy started(&recorder, &VideoRecorder::recordingStarted);
        QSignalSpy failed(&recorder, &VideoRecorder::startFailed);
        recorder.setFilePath(file);
        recorder.initEncoder(codecInfo(width, height));
        recorder.start();
        QCOMPARE(started.count(), 1);
        QCOMPARE(failed.count(), 0);
        // 60 fps capture times, whose ms truncation collides in AVI's 1/60.
        QVERIFY(recordFrames(recorder, width, height, evenTimes(count, 1000.0 / 60)));
        recorder.stop();
    }
    const QJsonObject probe = probeFile(file);
    QVERIFY2(probe.value("format").toObject().value("format_name").toString().contains(format),
             qPrintable(probe.value("format").toObject().value("format_name").toString()));
    const QJsonObject stream = probe.value("streams").toArray().at(0).toObject();
    QCOMPARE(stream.value("codec_name").toString(), QString("h264"));
    QCOMPARE(stream.value("profile").toString(), QString("Constrained Baseline"));
    QCOMPARE(stream.value("has_b_frames").toInt(), 0);
    QCOMPARE(stream.value("width").toInt(), codedWidth);
    QCOMPARE(stream.value("height").toInt(), codedHeight);

    const QList<ProbedPacket> packets = probePackets(file);
    QCOMPARE(packets.size(), count);
    for (int i = 0; i < packets.size(); ++i) {
        QCOMPARE(packets[i].key, i % 30 == 0);
        if (i > 0)
            QVERIFY2(packets[i].pts > packets[i - 1].pts, qPrintable(QString("packet %1").arg(i)));
    }
    // The rate settings x264 records in its stream.
    QFile bytes(file);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QByteArray content = bytes.readAll();
    QVERIFY(content.contains(crfText.toLatin1()));
    QVERIFY(content.contains("bframes=0"));
    QVERIFY(content.contains("keyint=30"));
}

void VideoRecorderTest::ptsFollowFrameTimes()
{
    // MP4 keeps the capture times: a 2000 ms gap stays a 2000 ms gap.
    const QString file = path("times.mp4");
    const QList<int> times{0, 33, 66, 100, 2100, 2133};
    {
        VideoRecorder recorder;
        recorder.setFilePath(file);
        recorder.initEncoder(codecInfo(320, 240, 30));
        recorder.start();
        QVERIFY(recorder.isStarted());
        QVERIFY(recordFrames(recorder, 320, 240, times));
        recorder.stop();
    }
    const QList<ProbedPacket> packets = probePackets(file);
    QCOMPARE(packets.size(), times.size());
    for (int i = 0; i < times.size(); ++i)
        QVERIFY2(qAbs(packets[i].ptsTime - packets[0].ptsTime - times[i] / 1000.0) < 0.0015,
                 qPrintable(QString("packet %1 at %2").arg(i).arg(packets[i].ptsTime)));
}

void VideoRecorderTest::recordingSeeks()
{
    // A finished (fragmented) MP4 as the player and the browser's duration
    // badge read it: its length, and a seek lands on the key frame before
    // the position asked for.
    const QString file = path("seek.mp4");
    {
        VideoRecorder recorder;
        recorder.setFilePath(file);
        recorder.initEncoder(codecInfo(320, 240, 30));
        recorder.start();
        QVERIFY(recordFrames(recorder, 320, 240, evenTimes(100, 1000.0 / 30)));
        recorder.stop();
    }
    AVFormatContext *context = nullptr;
    QCOMPARE(avformat_open_input(&context, file.toUtf8().constData(), nullptr, nullptr), 0);
    auto close = qScopeGuard([&] { avformat_close_input(&context); });
    QVERIFY(avformat_find_stream_info(context, nullptr) >= 0);
    QVERIFY2(qAbs(context->duration / double(AV_TIME_BASE) - 100 / 30.0) < 0.1,
             qPrintable(QString::number(context->duration)));
    const AVStream *stream = context->streams[0];
    for (const double seconds : {2.5, 1.2, 0.5}) {
        QVERIFY(av_seek_frame(context, -1, std::int64_t(seconds * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD) >= 0);
        AVPacket *packet = av_packet_alloc();
        QVERIFY(av_read_frame(context, packet) >= 0);
        const double at = (packet->pts - stream->start_time) * av_q2d(stream->time_base);
        const bool key = packet->flags & AV_PKT_FLAG_KEY;
        av_packet_free(&packet);
        QVERIFY(key);
        // Key frames every 30 frames: 0, 1 and 2 seconds.
        QVERIFY2(qAbs(at - std::floor(seconds)) < 0.01, qPrintable(QString("%1 s gave %2 s").arg(seconds).arg(at)));
    }
}

void VideoRecorderTest::dropsOldestWhileEncoderBlocked()
{
    H264Encoder encoder(H264EncoderX264);
    VideoCodecInfo info = codecInfo(64, 64, 30);
    QVERIFY(encoder.InitEncoder(info));
    BlockingCallback callback;
    encoder.RegisterEncodeCompleteCallback(&callback);
    encoder.SetTimeBase(1, 1000);
    encoder.Start();
    // A failed check must not leave the encoding thread waiting in the
    // callback (the encoder's end would wait for it for ever).
    auto stop = qScopeGuard([&] {
        callback.release();
        encoder.Stop();
    });

    // Feed one frame at a time until the encoding thread sits in the callback.
    // The thread may block on a frame taken after the last one was fed, so
    // one frame can still be waiting when it does.
    const std::int64_t base = 1000000000;
    int fed = 0;
    QDeadlineTimer deadline(60000);
    while (!callback.isBlocked()) {
        QVERIFY(!deadline.hasExpired());
        encoder.Encode(makeTestFrame(64, 64, fed, base + fed * 33000));
        ++fed;
        while (encoder.queuedFrames() > 0 && !callback.isBlocked() && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        std::unique_lock<std::mutex> lock(callback.mutex);
        callback.changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return callback.blocked; });
    }
    const int waiting = encoder.queuedFrames();
    QVERIFY(waiting <= 1);
    const std::int64_t droppedBefore = H264Encoder::droppedFrames();
    MessageCatcher catcher;
    // Half a second at 30 fps waits: a blocked encoder loses nothing until
    // fifteen frames wait, then the oldest go.
    const int room = 15 - waiting;
    for (int i = 0; i < room; ++i)
        encoder.Encode(makeTestFrame(64, 64, fed + i, base + (fed + i) * 33000));
    QCOMPARE(encoder.queuedFrames(), 15);
    QCOMPARE(H264Encoder::droppedFrames() - droppedBefore, std::int64_t(0));
    for (int i = room; i < room + 45; ++i)
        encoder.Encode(makeTestFrame(64, 64, fed + i, base + (fed + i) * 33000));
    QCOMPARE(encoder.queuedFrames(), 15);
    QCOMPARE(H264Encoder::droppedFrames() - droppedBefore, std::int64_t(45));
    // The warning comes at every 30th drop of the process-wide counter.
    int warnings = 0;
    for (const QString &m : catcher.messages())
        warnings += m.startsWith("Encode: drop frame count=") ? 1 : 0;
    QCOMPARE(warnings, int((droppedBefore + 45) / 30 - droppedBefore / 30));

    callback.release();
    encoder.Stop();
    // Every frame taken before, and the 15 newest: pts of the last one is its
    // time after the first frame, in ms.
    QCOMPARE(callback.packets(), fed - waiting + 15);
    QCOMPARE(callback.pts.last(), qint64(fed + room + 44) * 33);
    // After Stop frames are ignored.
    encoder.Encode(makeTestFrame(64, 64, 0, base));
    QCOMPARE(encoder.queuedFrames(), 0);
}

void VideoRecorderTest::encoderChoice()
{
    SettingIni::instance()->setRecordProperty(RecordProperty::HardwareEncoding, false);
    {
        MessageCatcher catcher;
        H264Encoder encoder;
        QCOMPARE(encoder.encoderType(), H264EncoderX264);
        // No probe at all.
        QVERIFY(!catcher.contains("h264_nvenc"));
    }
    SettingIni::instance()->setRecordProperty(RecordProperty::HardwareEncoding, true);
    H264Encoder probed;
    // Without a GPU the hardware probes fail and libx264 is chosen.
    const bool gpu = H264Encoder::isEncoderUsable("h264_nvenc") || H264Encoder::isEncoderUsable("h264_qsv");
    if (!gpu)
        QCOMPARE(probed.encoderType(), H264EncoderX264);
    else
        QVERIFY(probed.encoderType() == H264EncoderNvenc || probed.encoderType() == H264EncoderQsv);
    QVERIFY(!H264Encoder::isEncoderUsable("no_such_encoder"));
}

void VideoRecorderTest::qsvBlacklistFallsBack()
{
    MessageCatcher catcher;
    H264Encoder encoder(H264EncoderQsv);
    QVERIFY(!encoder.InitEncoder(codecInfo(1280, 972)));
    QVERIFY(catcher.contains("Resolution 1280x972 is in QSV encoder blacklist, fallback to x264 encoder"));
    QVERIFY(encoder.FallbackToSoftwareEncoder());
    QCOMPARE(encoder.encoderType(), H264EncoderX264);
    QVERIFY(encoder.InitEncoder(codecInfo(1280, 972)));
    QVERIFY(encoder.GetCodecContext());

    // Another size tries the Quick Sync device, which this machine lacks.
    H264Encoder qsv(H264EncoderQsv);
    if (!H264Encoder::isEncoderUsable("h264_qsv")) {
        QVERIFY(!qsv.InitEncoder(codecInfo(640, 480)));
        QVERIFY(catcher.contains("Failed to create a QSV device. Error code:") ||
                catcher.contains("Can't find requested codec"));
    }
    // The recorder falls back by itself.
    VideoRecorder recorder;
    recorder.setFilePath(path("fallback.mp4"));
    recorder.initEncoder(codecInfo(640, 480));
    QVERIFY(recorder.encoder());
}

void VideoRecorderTest::freeSpace()
{
    // Exactly the margin is enough; one byte less is not.
    for (qint64 free : {VideoRecorder::FreeSpaceMargin, VideoRecorder::FreeSpaceMargin - 1}) {
        const QString file = path(QString("space-%1.mp4").arg(free));
        VideoRecorder recorder;
        QString probedFolder;
        recorder.setFreeSpaceProbe([&](const QString &folder) {
            probedFolder = folder;
            return free;
        });
        QSignalSpy lack(&recorder, &VideoRecorder::lackOfFreeSpace);
        QSignalSpy failed(&recorder, &VideoRecorder::startFailed);
        recorder.setFilePath(file);
        recorder.initEncoder(codecInfo(320, 240));
        recorder.start();
        QCOMPARE(probedFolder, m_dir.path());
        const bool enough = free >= VideoRecorder::FreeSpaceMargin;
        QCOMPARE(recorder.isStarted(), enough);
        QCOMPARE(lack.count(), enough ? 0 : 1);
        QCOMPARE(failed.count(), enough ? 0 : 1);
        if (!enough)
            QCOMPARE(failed.at(0).at(0).value<VideoRecorder::StartFailure>(), VideoRecorder::FreeSpaceFailure);
        QCOMPARE(QFile::exists(file), enough);
        recorder.stop();
    }
}

void VideoRecorderTest::lackOfSpaceWhileRecording()
{
    const QString file = path("runs-out.mp4");
    std::atomic<qint64> free{kPlenty};
    VideoRecorder recorder;
    recorder.setFreeSpaceProbe([&](const QString &) { return free.load(); });
    QSignalSpy lack(&recorder, &VideoRecorder::lackOfFreeSpace);
    recorder.setFilePath(file);
    recorder.initEncoder(codecInfo(320, 240, 30));
    recorder.start();
    QVERIFY(recordFrames(recorder, 320, 240, evenTimes(20, 33.3)));
    free = VideoRecorder::FreeSpaceMargin; // too little for any packet
    QList<int> later;
    for (int i = 20; i < 30; ++i)
        later << int(i * 33.3);
    QVERIFY(recordFrames(recorder, 320, 240, later));
    recorder.stop();
    QVERIFY(lack.count() >= 1);
    // The file ends cleanly with the packets written before.
    const QList<ProbedPacket> packets = probePackets(file);
    QVERIFY(packets.size() >= 1 && packets.size() < 30);
    QCOMPARE(probeFile(file).value("streams").toArray().at(0).toObject().value("codec_name").toString(),
             QString("h264"));
}

// The disk fills up although the free-space probe saw room (a quota, a
// file-size limit): the write failure stops the recording with the same
// signal, once (large frames: small ones stay in the muxer's buffer).
void VideoRecorderTest::diskFullWhileRecording_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("room");        // bytes the limit leaves after the first frames
    QTest::addColumn<bool>("moreFrames"); // false: the stop's own writes meet the limit
    QTest::newRow("mp4 next fragment") << "full-a.mp4" << 1 << true;
    QTest::newRow("mp4 inside fragment") << "full-b.mp4" << 5000 << true;
    QTest::newRow("mp4 at the stop") << "full-c.mp4" << 1 << false;
    QTest::newRow("avi next packet") << "full-d.avi" << 1 << true;
    QTest::newRow("avi at the stop") << "full-e.avi" << 1 << false;
}

void VideoRecorderTest::diskFullWhileRecording()
{
    QFETCH(QString, name);
    QFETCH(int, room);
    QFETCH(bool, moreFrames);
    const QString file = path(name);

    // The limit is the process's: the recording runs in a child, as the
    // program's own recorder and encoding thread would meet a full disk. The
    // child is this test started afresh (a fork of this multi-threaded
    // process could not start the encoder's threads under ThreadSanitizer).
    // It prints the pictures the file must keep and the lackOfFreeSpace
    // signals it saw; its errors, a sanitizer's report among them, go to
    // this test's log.
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {kRecordingChild, file, QString::number(room), moreFrames ? "more" : "stop"});
    QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        QFAIL("the recording child did not end");
    }
    QVERIFY2(child.exitStatus() == QProcess::NormalExit, "the recording child crashed");
    const QList<QByteArray> counts = child.readAllStandardOutput().trimmed().split(' ');
    QVERIFY2(child.exitCode() == 0 && counts.size() == 2,
             qPrintable(QString("the child could not record (%1)").arg(child.exitCode())));
    const int expected = counts.at(0).toInt();
    const int lack = counts.at(1).toInt();
    // New frames meet the full disk: the recording stops with its message,
    // once. (At the stop, frames the encoder still held may meet it too.)
    if (moreFrames)
        QCOMPARE(lack, 1);
    QVERIFY(lack <= 1);

    // The program's own decoder and the ffmpeg tools read the part written,
    // without an error, up to its last whole fragment or packet.
    QCOMPARE(decodeWithPlayer(file), expected);
    QProcess tool;
    tool.start("ffmpeg", {"-v", "error", "-i", file, "-map", "0:v", "-f", "framemd5", "-"});
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray complaints = tool.readAllStandardError();
    QVERIFY2(complaints.isEmpty(), complaints.constData());
    int pictures = 0;
    for (const QByteArray &line : tool.readAllStandardOutput().split('\n'))
        pictures += !line.isEmpty() && !line.startsWith('#');
    QCOMPARE(pictures, expected);
    QCOMPARE(probePackets(file).size(), expected);
}

void VideoRecorderTest::createsFolder()
{
    const QString file = path("new/deeper/folder/rec.avi");
    QVERIFY(!QDir(path("new")).exists());
    VideoRecorder recorder;
    recorder.setFilePath(file);
    recorder.initEncoder(codecInfo(320, 240));
    recorder.start();
    QVERIFY(recorder.isStarted());
    QVERIFY(recordFrames(recorder, 320, 240, evenTimes(3, 16.7)));
    recorder.stop();
    QCOMPARE(probePackets(file).size(), 3);
}

void VideoRecorderTest::startTwiceAndStopWithoutStart()
{
    {
        MessageCatcher catcher;
        VideoRecorder recorder;
        QSignalSpy started(&recorder, &VideoRecorder::recordingStarted);
        recorder.setFilePath(path("twice.mp4"));
        recorder.initEncoder(codecInfo(320, 240));
        recorder.start();
        recorder.start();
        QCOMPARE(started.count(), 1);
        QVERIFY(catcher.contains("Video recorder is already started"));
        QVERIFY(recordFrames(recorder, 320, 240, evenTimes(4, 16.7)));
        recorder.stop();
        QCOMPARE(probePackets(path("twice.mp4")).size(), 4);
    }
    {
        VideoRecorder recorder;
        recorder.setFilePath(path("never.mp4"));
        recorder.initEncoder(codecInfo(320, 240));
        QVERIFY(recorder.encoder());
        recorder.stop();
        QVERIFY(!recorder.encoder());
        QVERIFY(!QFile::exists(path("never.mp4")));
        recorder.stop();
    }
}

void VideoRecorderTest::pauseRefusesFrames()
{
    const QString file = path("paused.mp4");
    VideoRecorder recorder;
    recorder.setFilePath(file);
    recorder.initEncoder(codecInfo(320, 240));
    recorder.start();
    QVERIFY(recordFrames(recorder, 320, 240, evenTimes(5, 16.7)));
    // The codec delivers packets only when it is given a frame, so none
    // reaches the paused recorder.
    recorder.pause();
    QVERIFY(!recorder.isStarted());
    auto *encoder = dynamic_cast<H264Encoder *>(recorder.encoder());
    QVERIFY(encoder);
    for (int i = 0; i < 5; ++i)
        recorder.encodeFrame(makeTestFrame(320, 240, 100 + i, 1700000000000000LL + (100 + i) * 16700));
    QCOMPARE(encoder->queuedFrames(), 0);
    // A frame of another size is ignored as well.
    recorder.start();
    QVERIFY(recorder.isStarted());
    recorder.encodeFrame(makeTestFrame(322, 240, 0, 1700000000000000LL + 200 * 16700));
    QCOMPARE(encoder->queuedFrames(), 0);
    QList<int> later;
    for (int i = 0; i < 5; ++i)
        later << int((200 + i) * 16.7);
    QVERIFY(recordFrames(recorder, 320, 240, later));
    recorder.stop();
    QCOMPARE(probePackets(file).size(), 10);
}

void VideoRecorderTest::startFailuresReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("not h264") << "x.mp4" << 0 << int(VideoRecorder::EncoderFailure)
                              << "Now only support h264 internal encoder";
    QTest::newRow("no path") << "" << 1 << int(VideoRecorder::PathFailure)
                             << "initRecorder failed, invalid save file path!";
    QTest::newRow("no container") << "x.unknownext" << 1 << int(VideoRecorder::PathFailure)
                                  << "Alloc output context failed!";
    QTest::newRow("folder") << "blocker/sub/x.mp4" << 1 << int(VideoRecorder::FolderFailure)
                            << "cannot create the folder";
    QTest::newRow("file") << "isdir.mp4" << 1 << int(VideoRecorder::FileFailure) << "Open output video file failed";
    QTest::newRow("header") << "x.wav" << 1 << int(VideoRecorder::HeaderFailure)
                            << "Write output video file header failed!";
}

void VideoRecorderTest::startFailuresReported()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, failure);
    QFETCH(QString, message);
    // A plain file where a folder is needed, and a folder where the file goes.
    QFile blocker(path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QDir().mkpath(path("isdir.mp4"));

    MessageCatcher catcher;
    VideoRecorder recorder;
    QSignalSpy failed(&recorder, &VideoRecorder::startFailed);
    QSignalSpy started(&recorder, &VideoRecorder::recordingStarted);
    recorder.setFilePath(name.isEmpty() ? QString() : path(name));
    VideoCodecInfo info = codecInfo(320, 240);
    info.type = type;
    recorder.initEncoder(info);
    recorder.start();
    QVERIFY(!recorder.isStarted());
    QCOMPARE(started.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(int(failed.at(0).at(0).value<VideoRecorder::StartFailure>()), failure);
    QVERIFY2(catcher.contains(message), qPrintable(catcher.messages().join('\n')));
    // Frames after a failed start go nowhere, and stop is harmless.
    recorder.encodeFrame(makeTestFrame(320, 240, 0, 0));
    recorder.stop();
}

void VideoRecorderTest::recorderOnItsThread()
{
    // Driven as the video widget drives it: queued calls into its thread.
    const QString file = path("threaded.mp4");
    auto *recorder = new VideoRecorder;
    QThread thread;
    thread.start();
    recorder->moveToThread(&thread);
    // Counted in this thread: a QSignalSpy would append in the recorder's
    // thread while this one reads it.
    int started = 0;
    QObject here;
    connect(recorder, &VideoRecorder::recordingStarted, &here, [&started] { ++started; });
    recorder->setFilePath(file);
    recorder->initEncoder(codecInfo(320, 240));
    QMetaObject::invokeMethod(recorder, "start", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(started, 1, 30000);
    for (int i = 0; i < 10; ++i) {
        const VideoFrame frame = makeTestFrame(320, 240, i, 1700000000000000LL + i * 16700);
        QMetaObject::invokeMethod(recorder, "encodeFrame", Qt::BlockingQueuedConnection, Q_ARG(VideoFrame, frame));
        QVERIFY(waitQueueEmpty(*recorder));
    }
    QMetaObject::invokeMethod(recorder, "stop", Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    delete recorder;
    QCOMPARE(probePackets(file).size(), 10);
}

int main(int argc, char *argv[])
{
    if (argc == 5 && QByteArray(argv[1]) == kRecordingChild) {
        QCoreApplication app(argc, argv);
        return recordOntoFullDisk(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                                  QByteArray(argv[4]) == "more");
    }
    QCoreApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    VideoRecorderTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_video_recorder.moc"
