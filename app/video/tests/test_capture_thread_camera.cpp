// The capture thread end to end with a real UvcCamera on ktcam's simulated
// camera (MJPEG, paced at 30 fps), the camera living on a thread of its own
// as in the program: frames arrive stamped with the wall clock in
// microseconds and carry the camera's moving test pattern, only one frame is
// in flight until the consumer answers (or the one-second watchdog fires),
// the frame-rate figure follows the camera, a new size is applied between
// reads, and a camera that vanishes mid-stream ends the loop with the
// disconnect reason instead of hanging it.
#include <QFile>
#include "testsupport/CameraThreadRig.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/TestPatternCounter.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "ktcam.h"
#include "video/CameraPlayThread.h"
#include "frame/I420BufferInterface.h"

namespace {

std::int64_t wallUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// UvcCamera counting the frames it delivered to the capture thread.
class CountingCamera : public UvcCamera
{
public:
    VideoFrame readFrame() override
    {
        VideoFrame f = UvcCamera::readFrame();
        if (!f.isEmpty())
            ++delivered;
        return f;
    }
    std::atomic<int> delivered{0};
};

using CameraRig = CameraThreadRig<CountingCamera>;

// What the capture thread emits, received in the test's thread (queued), so
// the lists are only touched there. When answering, every handed frame is
// reported rendered at once, as a fast view would.
class Recorder : public QObject
{
    Q_OBJECT

public:
    explicit Recorder(CameraPlayThread *t)
    {
        connect(t, &CameraPlayThread::putVideoFrame, this, [this, t](VideoFrame f, int index) {
            put << f;
            putIndex << index;
            if (answering)
                t->onFrameRendered();
            Q_EMIT framed();
        });
        connect(t, &CameraPlayThread::CameraCloseForReason, this, [this](QString name, CameraCloseReason reason) {
            closes << qMakePair(name, int(reason));
            closeUs << wallUs();
            Q_EMIT closed();
        });
        connect(t, &CameraPlayThread::sendFps, this, [this](QString s) {
            fps << s;
            Q_EMIT fpsFigure();
        });
        connect(t, &CameraPlayThread::resolutionChange, this, [this](QString s) { resolutions << s; });
        connect(t, &CameraPlayThread::formatChanged, this, [this](QString s) { formats << s; });
        connect(t, &CameraPlayThread::captureSettingsChanged, this, [this](bool b) { settings << b; });
    }

    // Waits (events running) until count frames have been handed over.
    bool waitForFrames(int count, int timeoutMs)
    {
        QSignalSpy spy(this, &Recorder::framed);
        QElapsedTimer t;
        t.start();
        while (put.size() < count) {
            const int left = timeoutMs - int(t.elapsed());
            if (left <= 0 || !spy.wait(left))
                return put.size() >= count;
        }
        return true;
    }

    bool answering = false;
    QList<VideoFrame> put;
    QList<int> putIndex;
    QList<QPair<QString, int>> closes;
    QList<std::int64_t> closeUs;
    QStringList fps;
    QStringList resolutions;
    QStringList formats;
    QList<bool> settings;

Q_SIGNALS:
    void framed();
    void closed();
    void fpsFigure();
};

} // namespace

class CaptureThreadCameraTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void liveStream();
    void cameraVanishes();

private:
    QTemporaryDir m_dir;
    QMap<QString, QString> m_paths;
};

void CaptureThreadCameraTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY(useSimulatedCameras(m_dir.filePath("cameras.json"), R"({"cameras": [
      {"name": "live", "vid": "3e51", "pid": "2101", "port": "1-1", "mjpegSubsampling": "420",
       "capabilities": [{"format": "mjpeg", "width": 640, "height": 480, "fps": [30]},
                        {"format": "mjpeg", "width": 320, "height": 240, "fps": [30]}]},
      {"name": "vanishing", "vid": "3e51", "pid": "2102", "port": "1-2",
       "capabilities": [{"format": "mjpeg", "width": 320, "height": 240, "fps": [30]}],
       "faults": {"disappearAfterFrames": 20}}
    ]})"));
    QCOMPARE(UvcCamera::initSdk(), 0);
    m_paths = simulatedCameraPaths();
    QCOMPARE(m_paths.size(), 2);
}

void CaptureThreadCameraTest::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void CaptureThreadCameraTest::liveStream()
{
    CameraRig rig(m_paths.value("live"), 640, 480);
    QVERIFY(rig.connected);
    CameraPlayThread thread;
    thread.setCamIndex(3);
    thread.setCaptureCamera(rig.camera);
    Recorder rec(&thread);

    // Stamps are whole milliseconds of the wall clock, in microseconds.
    const std::int64_t startUs = wallUs() / 1000 * 1000;
    thread.setRunning(true);
    thread.start();
    QVERIFY(rec.waitForFrames(1, 10000));
    const VideoFrame first = rec.put.first();
    QCOMPARE(rec.putIndex.first(), 3);
    QCOMPARE(first.width(), 640);
    QCOMPARE(first.height(), 480);
    QVERIFY2(first.timestampUs() >= startUs && first.timestampUs() <= wallUs(),
             qPrintable(QString("stamp %1, start %2").arg(first.timestampUs()).arg(startUs)));
    const std::int64_t firstCounter = counterOf(first);
    QVERIFY2(firstCounter >= 0, "no test pattern in the first frame");

    // Without an answer the camera goes on delivering but nothing more is
    // handed over; only the watchdog (after a second) may hand one more.
    const int deliveredBefore = rig.camera->delivered.load();
    QTRY_VERIFY_WITH_TIMEOUT(rig.camera->delivered.load() >= deliveredBefore + 5, 10000);
    QCoreApplication::processEvents();
    const std::int64_t silentMs = (wallUs() - first.timestampUs()) / 1000;
    QVERIFY2(rec.put.size() <= 1 + silentMs / 1000,
             qPrintable(QString("%1 frames handed over in %2 ms without an answer").arg(rec.put.size()).arg(silentMs)));

    QVERIFY(rec.waitForFrames(2, 10000));
    const VideoFrame second = rec.put.at(1);
    // The watchdog re-arms more than a second after the first hand-off, and
    // the frame after that goes: both stamps come from the same clock.
    QVERIFY2(second.timestampUs() - first.timestampUs() > 1000 * 1000,
             qPrintable(QString("second hand-off after %1 us").arg(second.timestampUs() - first.timestampUs())));
    QVERIFY(thread.watchdogHandOffs() >= 1);
    // The watchdog hands over the newest picture, not the one after the first.
    QVERIFY(counterOf(second) > firstCounter + 5);

    // A view that answers every frame gets the stream, in order, without
    // the watchdog ever stepping in: a lost answer would cost a second and
    // show up in its count (22 frames take under a second at 30 fps).
    rec.answering = true;
    thread.onFrameRendered();
    QVERIFY(rec.waitForFrames(3, 10000));
    const int watchdogBefore = thread.watchdogHandOffs();
    QVERIFY(rec.waitForFrames(22, 10000));
    QCOMPARE(thread.watchdogHandOffs(), watchdogBefore);
    for (int i = 1; i < rec.put.size(); ++i) {
        const VideoFrame &a = rec.put.at(i - 1), &b = rec.put.at(i);
        QCOMPARE(b.width(), 640);
        QVERIFY2(counterOf(b) > counterOf(a), qPrintable(QString("frame %1: counter %2 after %3")
                                                             .arg(i).arg(counterOf(b)).arg(counterOf(a))));
        QVERIFY(b.timestampUs() >= a.timestampUs());
    }
    QVERIFY(rec.put.last().timestampUs() <= wallUs());

    // The frame-rate figure (once a second) follows the camera's 30 fps;
    // the first window includes the stream's start and is not judged. The
    // figure counts frames read, not hand-offs (a lost answer shows in the
    // watchdog count above); the camera encodes every frame itself, so a
    // loaded machine slows it down.
    QSignalSpy fpsSpy(&rec, &Recorder::fpsFigure);
    while (rec.fps.size() < 3)
        QVERIFY(fpsSpy.wait(5000));
    for (int i = 1; i < rec.fps.size(); ++i) {
        bool ok = false;
        const double fps = rec.fps.at(i).toDouble(&ok);
        QVERIFY2(ok && fps >= 10.0 && fps <= 36.0, qPrintable("frame rate " + rec.fps.at(i)));
    }

    // Another size, applied by the loop between two reads.
    QCOMPARE(rec.settings.size(), 0);
    CaptureCapability cap = thread.captureCapability();
    QCOMPARE(cap.resolution, CameraResolution(640, 480));
    cap.resolution = CameraResolution(320, 240);
    cap.fpsList = {30};
    cap.curFps = 30;
    const int beforeChange = rec.put.size();
    thread.setCaptureCap(cap);
    QSignalSpy framed(&rec, &Recorder::framed);
    while (rec.put.last().width() != 320)
        QVERIFY(framed.wait(5000));
    const int firstSmall = rec.put.size() - 1;
    QVERIFY(rec.waitForFrames(firstSmall + 6, 10000));
    for (int i = beforeChange; i < rec.put.size(); ++i) {
        const VideoFrame &f = rec.put.at(i);
        const QSize expected = i < firstSmall ? QSize(640, 480) : QSize(320, 240);
        QCOMPARE(QSize(f.width(), f.height()), expected);
    }
    QVERIFY(counterOf(rec.put.last()) >= 0);
    QCOMPARE(rec.settings, (QList<bool>{true, false}));
    QCOMPARE(rec.resolutions.last(), QStringLiteral("320x240"));
    QCOMPARE(rec.formats.last(), QStringLiteral("MJPEG"));
    QCOMPARE(thread.openParams().usb.resolution, CameraResolution(320, 240));
    QCOMPARE(rig.camera->getCameraInfo().captureCapability.resolution, CameraResolution(320, 240));

    // Stopped by its owner: the loop ends without a close reason.
    thread.setRunning(false);
    QVERIFY(thread.wait(5000));
    QCoreApplication::processEvents();
    QVERIFY(rec.closes.isEmpty());
}

void CaptureThreadCameraTest::cameraVanishes()
{
    const QString path = m_paths.value("vanishing");
    CameraRig rig(path, 320, 240);
    QVERIFY(rig.connected);
    CameraPlayThread thread;
    thread.setCaptureCamera(rig.camera);
    Recorder rec(&thread);
    rec.answering = true;
    QSignalSpy closed(&rec, &Recorder::closed);

    thread.setRunning(true);
    thread.start();
    // 20 frames, then five seconds of empty reads before the loop gives up.
    QVERIFY(closed.wait(20000));
    QVERIFY(thread.wait(5000));
    QCoreApplication::processEvents();

    QCOMPARE(rec.closes.size(), 1);
    QCOMPARE(rec.closes.first().first, path);
    QCOMPARE(rec.closes.first().second, int(CloseDisconnected));
    QVERIFY(!thread.running());
    QVERIFY(!rec.put.isEmpty());
    QVERIFY2(rig.camera->delivered.load() <= 20, qPrintable(QString::number(rig.camera->delivered.load())));
    QVERIFY(rec.put.size() <= rig.camera->delivered.load());
    const std::int64_t silenceMs = (rec.closeUs.first() - rec.put.last().timestampUs()) / 1000;
    QVERIFY2(silenceMs >= 4900 && silenceMs < 15000, qPrintable(QString("closed %1 ms after the last frame").arg(silenceMs)));
}

QTEST_MAIN(CaptureThreadCameraTest)
#include "test_capture_thread_camera.moc"
