// A recording of the simulated camera costs the bits libx264 alone spends on
// the same frames with the same settings (within 20 %), and keeps the
// camera's frame times: the encoder must see one frame's duration per frame,
// not the container's time base.
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "testsupport/CameraThreadRig.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/SimulatedCameras.h"

#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "foundation/SettingIni.h"
#include "frame/I420BufferInterface.h"
#include "video/H264Encoder.h"
#include "video/VideoRecorder.h"

namespace {

// Captures one list of camera frames in memory and encodes it twice: through VideoRecorder into an
// MP4, and as raw planes through the ffmpeg tool's libx264. ffprobe then measures both files, so a
// difference in size comes from the encoding and not from the pictures. The recorder's file is
// also checked packet by packet against the stamps the frames got at capture. The constants and
// codecInfo() describe one setup, which the camera's JSON and the ffmpeg arguments repeat as
// literals, so a change belongs in all of them.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 30;
constexpr int kFrames = 3 * kFps;

// The factor 25 and the key-frame interval 30 appear again as -crf and -g in the ffmpeg call.
// Changing one side alone shifts the size ratio the test checks.
VideoCodecInfo codecInfo()
{
    VideoCodecInfo info;
    info.width = kWidth;
    info.height = kHeight;
    info.fps = kFps;
    info.qp = 27;
    info.crf = 25.0f;
    info.bit_rate = 15000000;
    info.gopSize() = 30;
    return info;
}

// Writes row by row because a stride may be wider than the picture. The file has no header, so
// ffmpeg must be told size, format and rate. A 640x480 frame takes 307200 + 2 * 76800 = 460800
// bytes.
bool writeRaw(const QList<VideoFrame> &frames, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const VideoFrame &frame : frames) {
        const auto yuv = frame.videoFrameBuffer()->ToI420();
        for (int y = 0; y < yuv->height(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataY() + y * yuv->StrideY()), yuv->width());
        for (int y = 0; y < yuv->ChromaHeight(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataU() + y * yuv->StrideU()), yuv->ChromaWidth());
        for (int y = 0; y < yuv->ChromaHeight(); ++y)
            file.write(reinterpret_cast<const char *>(yuv->DataV() + y * yuv->StrideV()), yuv->ChromaWidth());
    }
    return file.error() == QFile::NoError;
}

// Bytes of the file's video packets, as ffprobe reads them.
qint64 videoBytes(const QString &path)
{
    const QByteArray out = runTool("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                               "packet=size", "-of", "csv=p=0", path});
    qint64 total = 0;
    // The empty piece after the last newline converts to 0 and adds nothing. Without any output
    // the total is 0.
    for (const QByteArray &line : out.split('\n'))
        total += line.trimmed().toLongLong();
    return total;
}

} // namespace

class RecordingBitRateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bitsAndTimesOfCameraRecording();

private:
    QTemporaryDir m_dir;
    // Set by initTestCase(); when that fails, Qt Test does not run the test function.
    QString m_cameraPath;
};

void RecordingBitRateTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY2(!runTool("ffmpeg", {"-version"}).isEmpty(), "ffmpeg is needed");
    // Keeps the recorder on libx264, the encoder it is compared with, even on a machine with a
    // usable GPU.
    SettingIni::instance()->setRecordProperty(RecordProperty::HardwareEncoding, false);
    QVERIFY(useSimulatedCameras(m_dir.filePath("cameras.json"), R"({"cameras": [
      {"name": "live", "vid": "3e51", "pid": "2101", "port": "1-1", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]}]}]})"));
    QCOMPARE(UvcCamera::initSdk(), 0);
    m_cameraPath = simulatedCameraPaths().value("live");
    QVERIFY(!m_cameraPath.isEmpty());
}

void RecordingBitRateTest::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void RecordingBitRateTest::bitsAndTimesOfCameraRecording()
{
    QList<VideoFrame> frames;
    {
        CameraThreadRig<UvcCamera> rig(m_cameraPath, kWidth, kHeight);
        QVERIFY(rig.connected);
        int reason = 0;
        QVERIFY(rig.camera->openStream(rig.params, reason));
        // Empty or wrongly sized frames are skipped without being counted, so the deadline ends a
        // loop that would otherwise wait for ever for the 90th frame.
        QDeadlineTimer deadline(60000);
        while (frames.size() < kFrames && !deadline.hasExpired()) {
            VideoFrame frame = rig.camera->readFrame();
            // Stamped as the capture thread does: the wall clock's ms.
            if (!frame.isEmpty() && frame.width() == kWidth && frame.height() == kHeight) {
                frame.setTimestampUs(QDateTime::currentMSecsSinceEpoch() * 1000);
                frames << frame;
            }
        }
        rig.camera->closeStream();
    }
    QCOMPARE(frames.size(), kFrames);

    // Ours, fed at the camera's own frame times.
    const QString ours = m_dir.filePath("ours.mp4");
    {
        VideoRecorder recorder;
        recorder.setFilePath(ours);
        recorder.initEncoder(codecInfo());
        recorder.start();
        QVERIFY(recorder.isStarted());
        auto *encoder = dynamic_cast<H264Encoder *>(recorder.encoder());
        QVERIFY(encoder);
        for (const VideoFrame &frame : frames) {
            // The encoder's queue drops its oldest frame when full. Waiting for fewer than three
            // queued frames keeps all 90, which the packet count below relies on.
            QTRY_VERIFY_WITH_TIMEOUT(encoder->queuedFrames() < 3, 30000);
            recorder.encodeFrame(frame);
        }
        recorder.stop();
    }

    // libx264 alone on the same frames with the recorder's settings.
    const QString raw = m_dir.filePath("frames.yuv");
    const QString theirs = m_dir.filePath("x264.mp4");
    QVERIFY(writeRaw(frames, raw));
    QString error;
    // Raw video carries no times, so -r before -i spaces the frames evenly at 1/30 s.
    runTool("ffmpeg",
            {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", QString("%1x%2").arg(kWidth).arg(kHeight),
             "-r", QString::number(kFps), "-i", raw, "-c:v", "libx264", "-preset", "ultrafast", "-profile:v", "baseline",
             "-crf", "25", "-g", "30", "-bf", "0", theirs},
            120000, &error);
    QVERIFY2(QFile::exists(theirs), qPrintable(error));

    const qint64 ourBytes = videoBytes(ours);
    const qint64 theirBytes = videoBytes(theirs);
    QVERIFY(theirBytes > 0);
    const double ratio = double(ourBytes) / double(theirBytes);
    // With 1000000 bytes from libx264, the recorder must stay between 800000 and 1200000.
    QVERIFY2(ratio > 0.8 && ratio < 1.2,
             qPrintable(QString("recorder %1 bytes, libx264 %2 bytes, ratio %3").arg(ourBytes).arg(theirBytes).arg(ratio)));

    // Frame times: each packet at its frame's capture time (within half a
    // frame, the codec's time base), the duration the capture's.
    const QList<ProbedPacket> packets = probePackets(ours);
    QCOMPARE(packets.size(), kFrames);
    const double first = frames.first().timestampUs() / 1e6;
    for (int i = 0; i < kFrames; ++i) {
        const double expected = frames[i].timestampUs() / 1e6 - first;
        QVERIFY2(qAbs(packets[i].ptsTime - packets[0].ptsTime - expected) <= 0.5 / kFps + 1e-6,
                 qPrintable(QString("packet %1 at %2, frame at %3").arg(i).arg(packets[i].ptsTime).arg(expected)));
    }
    // The stamps span only 89 intervals, so the last frame's own duration is added: at an even 30
    // fps, 89/30 + 1/30 = 3 s.
    const double captured = (frames.last().timestampUs() - frames.first().timestampUs()) / 1e6 + 1.0 / kFps;
    const QJsonObject format = probeFile(ours).value("format").toObject();
    const double duration = format.value("duration").toString().toDouble();
    QVERIFY2(qAbs(duration - captured) < 1.0 / kFps + 1e-3,
             qPrintable(QString("duration %1, captured %2").arg(duration).arg(captured)));
}

QTEST_MAIN(RecordingBitRateTest)
#include "test_recording_bit_rate.moc"
