// Playback of generated files through the worker and its two pacing loops,
// as the player tab runs them: pictures identical to the ffmpeg tool's
// decode, sound within 1 of its 16-bit decode, tempo change at 2x keeping
// the pitch, sound-only and picture-only files, the end after the queued
// pictures, seek debounce, one picture after a seek while paused, bad files.
// Sound goes to a private PulseAudio null sink.
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWaitCondition>
#include <QtTest>

#include <cmath>

#include "testsupport/MediaTestSupport.h"
#include "video/AudioPlayer.h"
#include "video/FFmpegSync.h"
#include "frame/I420BufferInterface.h"
#include "video/VideoPlayWork.h"

namespace {

// MD5 of a picture's visible planes, laid out as the ffmpeg tool's framemd5
// output of yuv420p.
QByteArray pictureHash(const VideoFrame &frame)
{
    auto yuv = frame.videoFrameBuffer()->ToI420();
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (int y = 0; y < yuv->height(); ++y)
        md5.addData(reinterpret_cast<const char *>(yuv->DataY() + y * yuv->StrideY()), yuv->width());
    for (int y = 0; y < yuv->ChromaHeight(); ++y)
        md5.addData(reinterpret_cast<const char *>(yuv->DataU() + y * yuv->StrideU()), yuv->ChromaWidth());
    for (int y = 0; y < yuv->ChromaHeight(); ++y)
        md5.addData(reinterpret_cast<const char *>(yuv->DataV() + y * yuv->StrideV()), yuv->ChromaWidth());
    return md5.result().toHex();
}

QList<QByteArray> toolHashes(const QString &file)
{
    const QByteArray out = runTool("ffmpeg", {"-v", "error", "-i", file, "-map", "0:v", "-pix_fmt", "yuv420p",
                                              "-f", "framemd5", "-"});
    QList<QByteArray> hashes;
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        hashes << line.split(',').last().trimmed();
    }
    return hashes;
}

// The worker with its two pacing loops on their threads, wired as the player
// tab wires them; collects pictures and the sound written to the output.
class PlayerRig : public QObject
{
public:
    explicit PlayerRig(const QString &file, double speed = 1.0)
    {
        worker = new VideoPlayWork;
        worker->setFilePath(file);
        if (speed != 1.0)
            worker->setSpeed(speed);
        videoSync = new FFmpegSync(1, worker);
        audioSync = new FFmpegSync(0, worker);
        worker->setSyncs(videoSync, audioSync);
        worker->moveToThread(&workThread);
        videoSync->moveToThread(&videoThread);
        audioSync->moveToThread(&audioThread);
        connect(worker, &VideoPlayWork::signalVideoSync, videoSync, &FFmpegSync::onVideoSync);
        connect(worker, &VideoPlayWork::signalaudioSync, audioSync, &FFmpegSync::onVideoSync);
        connect(worker, &VideoPlayWork::signalSendVideoFrame, this, [this](VideoFrame frame) { frames << frame; });
        connect(worker, &VideoPlayWork::signalSendVideoPlayFinsh, this, [this] { finished = true; });
        connect(worker, &VideoPlayWork::signalSendVideoDuration, this, [this](qlonglong d) { duration = d; });
        connect(videoSync, &FFmpegSync::signalSendVideoPosition, this, [this](double p) { positions << p; });
        connect(worker->audioPlayer(), &AudioPlayer::audioWritten, this,
                [this](QByteArray data) {
                    QMutexLocker lock(&soundMutex);
                    sound += data;
                    soundArrived.wakeAll();
                },
                Qt::DirectConnection);
        workThread.start();
        videoThread.start();
        audioThread.start();
    }
    ~PlayerRig() override
    {
        worker->stop();
        workThread.quit();
        workThread.wait();
        videoThread.quit();
        videoThread.wait();
        audioThread.quit();
        audioThread.wait();
        delete videoSync;
        delete audioSync;
        delete worker;
    }
    void play() { QMetaObject::invokeMethod(worker, "onVideoPlay", Qt::QueuedConnection); }
    bool waitFinished(int timeoutMs) { return QTest::qWaitFor([this] { return finished; }, timeoutMs); }
    QByteArray soundBytes()
    {
        QMutexLocker lock(&soundMutex);
        return sound;
    }
    void seek(int ms)
    {
        worker->setPosition(ms);
        QMetaObject::invokeMethod(worker, "onStartTimer", Qt::QueuedConnection);
    }

    VideoPlayWork *worker;
    FFmpegSync *videoSync;
    FFmpegSync *audioSync;
    QThread workThread, videoThread, audioThread;
    QList<VideoFrame> frames;
    QList<double> positions;
    bool finished = false;
    qlonglong duration = -1;
    QMutex soundMutex;
    QWaitCondition soundArrived;
    QByteArray sound;
};

// Zero crossings per second of one channel of interleaved 16-bit sound.
double crossingsPerSecond(const QByteArray &pcm, int channels, int rate)
{
    const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
    const int frames = pcm.size() / (2 * channels);
    int crossings = 0;
    for (int i = 1; i < frames; ++i)
        crossings += (s[(i - 1) * channels] < 0) != (s[i * channels] < 0) ? 1 : 0;
    return frames > 0 ? crossings * double(rate) / frames : 0.0;
}

} // namespace

class VideoDecodingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void picturesMatchToolDecode();
    void soundMatchesToolDecode();
    void doubleSpeedKeepsPitch();
    void soundPlaysWhileTheGuiThreadIsBusy();
    void soundOnlyAndPictureOnly();
    void seekIsDebounced();
    void pictureAfterSeekWhilePaused();
    void badFilesEndCleanly_data();
    void badFilesEndCleanly();

private:
    QString media(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    std::unique_ptr<PulseNullSink> m_pulse;
    bool m_sound = false;
};

void VideoDecodingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir().mkpath(media("pulse"));
    m_pulse = std::make_unique<PulseNullSink>(media("pulse"));
    m_sound = m_pulse->isRunning();
    if (!m_sound)
        qWarning("No PulseAudio output could be started; sound checks are skipped: %s",
                 qPrintable(m_pulse->output()));
    QString error;
    // Pictures with B-frames (the decoder holds pictures back) and AAC sound.
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=2", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=48000:duration=2", "-ac", "2", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", media("av.mp4")},
                       &error),
             qPrintable(error));
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=25:duration=1", "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", media("video.mp4")},
                       &error),
             qPrintable(error));
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=4", "-ac", "2", "-c:a",
                        "aac", media("sound.m4a")},
                       &error),
             qPrintable(error));
    // Long, with a key frame every second exactly (no B-frames).
    QVERIFY2(makeMedia({"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=20", "-c:v", "libx264", "-g",
                        "10", "-bf", "0", "-sc_threshold", "0", "-pix_fmt", "yuv420p", media("long.mp4")},
                       &error),
             qPrintable(error));
    QFile full(media("av.mp4"));
    QVERIFY(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    QFile truncated(media("truncated.mp4"));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    truncated.write(bytes.left(bytes.size() * 2 / 5));
    truncated.close();
    QFile garbage(media("garbage.mp4"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
}

void VideoDecodingTest::cleanupTestCase()
{
    m_pulse.reset();
}

void VideoDecodingTest::picturesMatchToolDecode()
{
    const QList<QByteArray> expected = toolHashes(media("av.mp4"));
    QCOMPARE(expected.size(), 50);
    PlayerRig rig(media("av.mp4"));
    rig.play();
    QVERIFY(rig.waitFinished(60000));
    QCOMPARE(rig.duration, qlonglong(2000));
    // Every picture, the ones the decoder held back included, came before the
    // end, in order and identical.
    QCOMPARE(rig.frames.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(pictureHash(rig.frames[i]) == expected[i], qPrintable(QString("picture %1").arg(i)));
    QVERIFY(!rig.positions.isEmpty());
    QVERIFY(rig.positions.last() >= 1000 && rig.positions.last() <= 2000);
}

void VideoDecodingTest::soundMatchesToolDecode()
{
    if (!m_sound)
        QSKIP("no audio output");
    const QByteArray expected =
        runTool("ffmpeg", {"-v", "error", "-i", media("av.mp4"), "-map", "0:a", "-f", "s16le", "-ac", "2", "-ar",
                           "48000", "-"});
    QVERIFY(expected.size() > 48000 * 4);
    PlayerRig rig(media("av.mp4"));
    rig.play();
    QVERIFY(rig.waitFinished(60000));
    const QByteArray played = rig.soundBytes();
    QCOMPARE(played.size(), expected.size());
    const auto *a = reinterpret_cast<const qint16 *>(played.constData());
    const auto *b = reinterpret_cast<const qint16 *>(expected.constData());
    int worst = 0;
    for (int i = 0; i < played.size() / 2; ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    QVERIFY2(worst <= 1, qPrintable(QString("largest difference %1").arg(worst)));
}

void VideoDecodingTest::doubleSpeedKeepsPitch()
{
    if (!m_sound)
        QSKIP("no audio output");
    PlayerRig rig(media("sound.m4a"), 2.0);
    QElapsedTimer timer;
    timer.start();
    rig.play();
    QVERIFY(rig.waitFinished(60000));
    const QByteArray played = rig.soundBytes();
    const double seconds = played.size() / (48000.0 * 4);
    // Four seconds of sound play as about two, still at 440 Hz.
    QVERIFY2(seconds > 1.7 && seconds < 2.2, qPrintable(QString::number(seconds)));
    const double hz = crossingsPerSecond(played, 2, 48000) / 2;
    QVERIFY2(std::abs(hz - 440) < 20, qPrintable(QString::number(hz)));
    QVERIFY(rig.frames.isEmpty());
}

void VideoDecodingTest::soundPlaysWhileTheGuiThreadIsBusy()
{
    if (!m_sound)
        QSKIP("no audio output");
    // The thread that made the player handles no event until sound was
    // written: the output's thread may not wait for it to start (nor race
    // with the work thread stopping the output).
    PlayerRig rig(media("sound.m4a"));
    rig.play();
    QDeadlineTimer deadline(60000);
    QMutexLocker lock(&rig.soundMutex);
    while (rig.sound.isEmpty() && rig.soundArrived.wait(&rig.soundMutex, deadline)) {
    }
    QVERIFY(!rig.sound.isEmpty());
}

void VideoDecodingTest::soundOnlyAndPictureOnly()
{
    {
        PlayerRig rig(media("sound.m4a"));
        rig.play();
        QVERIFY(rig.waitFinished(60000));
        QVERIFY(rig.frames.isEmpty());
        if (m_sound)
            QVERIFY(rig.soundBytes().size() > 48000 * 4 * 3);
        QVERIFY(!rig.worker->hasVideo());
    }
    {
        PlayerRig rig(media("video.mp4"));
        rig.play();
        QVERIFY(rig.waitFinished(60000));
        QCOMPARE(rig.frames.size(), 25);
        QVERIFY(rig.soundBytes().isEmpty());
        QVERIFY(!rig.worker->hasAudio());
    }
}

void VideoDecodingTest::seekIsDebounced()
{
    MessageCatcher catcher;
    PlayerRig rig(media("long.mp4"));
    rig.play();
    QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= 3, 30000);
    // Three requests inside 100 ms: one seek, to the last place.
    rig.seek(4000);
    rig.seek(9000);
    rig.seek(15000);
    QTRY_VERIFY_WITH_TIMEOUT(catcher.contains("Jump completed"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.positions.isEmpty() && rig.positions.last() >= 15000, 30000);
    int jumps = 0;
    for (const QString &m : catcher.messages())
        if (m.startsWith("Jump completed")) {
            ++jumps;
            QVERIFY2(m.endsWith("15000000"), qPrintable(m));
        }
    QCOMPARE(jumps, 1);
    rig.worker->stop();
    QVERIFY(rig.waitFinished(30000));
}

void VideoDecodingTest::pictureAfterSeekWhilePaused()
{
    const QList<QByteArray> expected = toolHashes(media("long.mp4"));
    QCOMPARE(expected.size(), 200);
    MessageCatcher catcher;
    PlayerRig rig(media("long.mp4"));
    rig.play();
    QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= 3, 30000);
    rig.worker->pause();
    QVERIFY(rig.worker->isPaused());
    // Whatever the pacing loop was decoding when paused has arrived once the
    // seek has run; count from the seek's log line.
    rig.seek(10000);
    QTRY_VERIFY_WITH_TIMEOUT(catcher.contains("Jump completed"), 30000);
    QVERIFY(catcher.contains("After seeking, the frame was successfully decoded and displayed"));
    // The picture shown is the key frame at 10 s, and playback stays paused.
    QTRY_VERIFY_WITH_TIMEOUT(expected.indexOf(pictureHash(rig.frames.last())) == 100, 10000);
    const int shown = rig.frames.size();
    QVERIFY(rig.worker->isPaused());
    // Resuming plays on from there.
    rig.worker->resume();
    QTRY_VERIFY_WITH_TIMEOUT(rig.frames.size() >= shown + 3, 30000);
    QCOMPARE(pictureHash(rig.frames[shown]), expected[100]);
    rig.worker->stop();
    QVERIFY(rig.waitFinished(30000));
}

void VideoDecodingTest::badFilesEndCleanly_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.mp4";
    QTest::newRow("garbage") << "garbage.mp4";
    QTest::newRow("truncated") << "truncated.mp4";
}

void VideoDecodingTest::badFilesEndCleanly()
{
    QFETCH(QString, name);
    PlayerRig rig(media(name));
    rig.play();
    QVERIFY(rig.waitFinished(30000));
    QVERIFY(rig.worker->isFinished());
    QVERIFY(rig.frames.isEmpty());
}

QTEST_GUILESS_MAIN(VideoDecodingTest)
#include "test_video_decoding.moc"
