// The capture thread against a scripted camera: one frame in flight and the
// hand-off watchdog, the fail timeout with its close reason, frame-rate
// figures, capture settings applied between two reads, pause, stills and
// snapshot pixmaps. The camera answers each read with what the test queued,
// so a test advances the loop one pass at a time; clocks are fake, and no
// test waits for real seconds.
#include <QMutex>
#include <QQueue>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <memory>

#include "testsupport/StubCamera.h"
#include "camera/BaseCamera.h"
#include "video/CameraPlayThread.h"
#include "frame/I420Buffer.h"
#include "frame/ImageProcess.h"
#include "frame/RGB24Buffer.h"

namespace {

// Qt messages from every thread, kept while the catcher lives.
class ThreadSafeMessages
{
public:
    // Qt takes a plain function as its message handler, so the lines live in statics shared by all
    // instances. Clearing them here keeps a test from matching a line logged during an earlier
    // one.
    ThreadSafeMessages()
    {
        QMutexLocker lock(&mutex());
        lines().clear();
        m_previous = qInstallMessageHandler(&ThreadSafeMessages::handle);
    }
    ~ThreadSafeMessages() { qInstallMessageHandler(m_previous); }
    QStringList all() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    // Compares whole lines, so a test must give the complete message text, including its numbers.
    bool contains(const QString &line) const { return all().contains(line); }

private:
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }
    // Runs in whichever thread logs, hence the lock. Messages are not passed on to the previous
    // handler, so they stay out of the test output while a catcher lives.
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        lines() << message;
    }
    QtMessageHandler m_previous = nullptr;
};

// A camera whose reads return what the test queued. While stepped, each read
// waits for the test's go; otherwise reads return at once (empty frames).
class FakeCamera : public StubCamera
{
public:
    using StubCamera::StubCamera;

    bool openStream(const CameraOpenParams &params, int &error) override
    {
        // The usb resolution is noted for a network camera too, so tests that use both kinds
        // compare the events from the second one on.
        note(QStringLiteral("open %1").arg(params.usb.resolution.text));
        if (openError >= 0)
            error = openError;
        return openError < 0;
    }
    bool changeStream(const CameraOpenParams &params, int &error) override
    {
        {
            // The inner scope gives the mutex up before note() takes it. It is not recursive, so
            // holding it across that call would deadlock the loop.
            QMutexLocker lock(&m_mutex);
            changes << params;
        }
        note(QStringLiteral("change"));
        if (changeError >= 0)
            error = changeError;
        return changeError < 0;
    }
    bool closeStream() override
    {
        note(QStringLiteral("close"));
        return true;
    }
    // One half of a handshake with Rig: the read announces itself on atRead, then blocks on go
    // until the test allows it to return. An allowed read with nothing queued returns an empty
    // frame, which the thread counts as a failed read.
    VideoFrame readFrame() override
    {
        ++reads;
        if (!stepped.load())
            return VideoFrame();
        note(QStringLiteral("read"));
        // Announced only after the event is noted, so a test woken by atRead already finds this
        // read in events().
        atRead.release();
        go.acquire();
        // Locked only after the wait. Holding the mutex while blocked on go would also block
        // queue() and events() in the test's thread.
        QMutexLocker lock(&m_mutex);
        return m_script.isEmpty() ? VideoFrame() : m_script.dequeue();
    }

    // Answers within the call with the preset still, whatever size is asked for; the size is kept
    // for the test to compare.
    void onGetVideoFrameForTakingPhoto(const CameraResolution &res) override
    {
        photoRequests << res;
        Q_EMIT sendVideoFrameForTakingPhoto(still);
    }

    void queue(const VideoFrame &frame)
    {
        QMutexLocker lock(&m_mutex);
        m_script.enqueue(frame);
    }
    // Lets every read through from now on.
    void release()
    {
        // Clearing stepped keeps later reads from waiting, and the permits free a read that is
        // already blocked or has just passed the check. To step the camera again, a test must set
        // stepped back to true.
        stepped = false;
        go.release(1000);
    }
    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    QList<CameraOpenParams> changeCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return changes;
    }
    int count(const QString &event) const { return events().count(event); }

    std::atomic<bool> stepped{true};
    std::atomic<int> reads{0};
    // One permit for each stepped read that has begun. Rig takes them all up again, so that after
    // each of its waits the count is back to zero.
    QSemaphore atRead;
    QSemaphore go;
    int openError = -1;   // >= 0: openStream fails with it
    int changeError = -1; // >= 0: changeStream fails with it
    QList<CameraResolution> photoRequests;
    VideoFrame still;

private:
    void note(const QString &event)
    {
        QMutexLocker lock(&m_mutex);
        m_events << event;
    }

    QQueue<VideoFrame> m_script;
    QStringList m_events;
    QList<CameraOpenParams> changes;
};

// Time stands still until a test moves it. Both values are milliseconds: wall feeds the frame
// timestamps and the hand-off watchdog, steady the frame-rate figures.
struct FakeClock
{
    std::atomic<std::int64_t> wall{1700000000000};
    std::atomic<std::int64_t> steady{0};

    CaptureClock clock()
    {
        // The lambdas keep a pointer to this object, so it must outlive the thread that uses them.
        return {[this] { return wall.load(); }, [this] { return steady.load(); }};
    }
};

// Everything the thread emits, received in the test's thread.
class Recorder : public QObject
{
public:
    // The recorder is the context object and lives in the test's thread. Signals emitted by the
    // loop are therefore queued and reach the lists only when the test processes events, which is
    // why the lists need no lock; signals emitted from the test's own thread arrive at once.
    explicit Recorder(CameraPlayThread *t)
    {
        connect(t, &CameraPlayThread::putVideoFrame, this, [this](VideoFrame f, int index) {
            put << f;
            putIndex << index;
        });
        connect(t, &CameraPlayThread::sendVideoFrame, this, [this](VideoFrame f) { sent << f; });
        connect(t, &CameraPlayThread::sendVideoFrameForTakingPhoto, this, [this](VideoFrame f) { photos << f; });
        // The reason is stored as an int so that it compares directly with the int columns of the
        // data tables.
        connect(t, &CameraPlayThread::CameraCloseForReason, this,
                [this](QString name, CameraCloseReason reason) { closes << qMakePair(name, int(reason)); });
        connect(t, &CameraPlayThread::sendFps, this, [this](QString s) { fps << s; });
        connect(t, &CameraPlayThread::resolutionChange, this, [this](QString s) { resolutions << s; });
        connect(t, &CameraPlayThread::formatChanged, this, [this](QString s) { formats << s; });
        connect(t, &CameraPlayThread::captureSettingsChanged, this, [this](bool b) { settings << b; });
    }

    QList<VideoFrame> put;
    QList<int> putIndex;
    QList<VideoFrame> sent;
    QList<VideoFrame> photos;
    QList<QPair<QString, int>> closes;
    QStringList fps;
    QStringList resolutions;
    QStringList formats;
    QList<bool> settings;
};

// Each call makes a new buffer. Tests tell frames apart by that buffer, not by their pixels, so
// two frames of equal size still differ.
VideoFrame i420(int w, int h)
{
    return VideoFrame(I420Buffer::Create(w, h), 0);
}

// True when both share one buffer. A frame without a buffer matches nothing, not even another
// empty one, so a missing picture cannot pass as the expected one.
bool same(const VideoFrame &a, const VideoFrame &b)
{
    return a.videoFrameBuffer() && a.videoFrameBuffer() == b.videoFrameBuffer();
}

// One camera, one thread, fake clocks, polling without sleeps.
struct Rig
{
    // Clock, poll interval and camera are set while the thread is still idle. The running flag
    // must be set before start(), since a loop started without it ends before its first read.
    explicit Rig(const CameraOpenParams &params = CameraOpenParams())
        : camera(new FakeCamera(params))
        , thread(new CameraPlayThread)
        , rec(thread.get())
    {
        thread->setClock(clock.clock());
        thread->setPollIntervalMs(0);
        thread->setCaptureCamera(camera);
        thread->setRunning(true);
    }
    ~Rig() { stop(); }

    // Starts the loop and waits until it sits in its first read.
    bool start()
    {
        thread->start();
        // Takes the permit of the first read, which passes() relies on: from here on the loop is
        // blocked in a read that has already been accounted for. False when the camera never gets
        // as far as reading.
        return camera->atRead.tryAcquire(1, 5000);
    }
    // Completes n passes whose reads return frame (empty: no frame); the
    // loop then waits in the next read and its signals have arrived.
    bool passes(int n, const VideoFrame &frame = VideoFrame())
    {
        // Frames are queued before the permits are given; the other way round, a freed read could
        // find the script empty and count as a failure.
        for (int i = 0; i < n; ++i)
            camera->queue(frame);
        camera->go.release(n);
        // The loop was already blocked in a read, so n permits finish that one and n - 1 more, and
        // n new reads begin. Reaching the last of them proves that the work after the nth frame is
        // done and its signals are posted.
        const bool ok = camera->atRead.tryAcquire(n, 5000);
        QCoreApplication::processEvents();
        return ok;
    }
    bool pass(const VideoFrame &frame) { return passes(1, frame); }
    // A last pass after which the loop is expected to end on its own.
    bool finalPass(const VideoFrame &frame = VideoFrame())
    {
        camera->queue(frame);
        camera->go.release(1);
        // Waits for the thread to end instead of for another read, which would never come. Only
        // then are the queued signals, such as the close request, delivered.
        const bool ok = thread->wait(5000);
        QCoreApplication::processEvents();
        return ok;
    }
    // The flag is cleared first, so the loop can end once its blocked read is freed. Runs again
    // from the destructor after a test has called it by hand. It leaves the camera unstepped.
    void stop()
    {
        thread->setRunning(false);
        camera->release();
        thread->wait(5000);
        QCoreApplication::processEvents();
    }

    // The order matters: rec is built from thread, so thread comes first. Destruction runs
    // backwards, so the thread is gone before the camera and the clock it reads.
    FakeClock clock;
    QSharedPointer<FakeCamera> camera;
    std::unique_ptr<CameraPlayThread> thread;
    Recorder rec;
};

// Sets only the network half. The usb half keeps its defaults, which settingsAppliedBetweenReads
// uses to check that a network change leaves it alone.
CameraOpenParams networkParams()
{
    CameraOpenParams p(true);
    p.format = StreamFormatH264;
    p.resolution = CameraResolution(2592, 1944);
    p.fps = 25;
    p.bitrate = 4000;
    return p;
}

CameraOpenParams usbParams()
{
    CameraOpenParams p(false);
    p.usb.resolution = CameraResolution(1280, 960);
    p.usb.format = StreamFormatYuy2;
    p.usb.fps = 15;
    return p;
}

} // namespace

// Lets std::vector<int> be a column type in openRecordDefaults_data. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::vector<int>)

class TestCaptureThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a name_data slot first to fill the table, then the slot of that name once per
    // row. Each row builds its own Rig, so no state carries over.
    void oneFrameInFlight();
    void answerDuringHandOff();
    void handOffWatchdog_data();
    void handOffWatchdog();
    void failTimeout_data();
    void failTimeout();
    void failCountReset_data();
    void failCountReset();
    void startAndStop_data();
    void startAndStop();
    void frameRate_data();
    void frameRate();
    void settingsAppliedBetweenReads_data();
    void settingsAppliedBetweenReads();
    void settingsChangeFailure();
    void pauseFreezesAndResolutionChange();
    void stills();
    void currentPixmap();
    void cameraWiringAndDefaults_data();
    void cameraWiringAndDefaults();
    void openRecordDefaults_data();
    void openRecordDefaults();
    void names();
};

void TestCaptureThread::oneFrameInFlight()
{
    Rig rig;
    rig.thread->setCamIndex(2);
    QVERIFY(rig.start());
    const VideoFrame f1 = i420(64, 48), f2 = i420(64, 48), f3 = i420(64, 48), f4 = i420(64, 48);

    QVERIFY(rig.pass(f1));
    QCOMPARE(rig.rec.put.size(), 1);
    QVERIFY(same(rig.rec.put[0], f1));
    QCOMPARE(rig.rec.putIndex[0], 2);
    // The stamp is the fake wall clock in microseconds: 1700000000000 ms gives 1700000000000000.
    QCOMPARE(rig.rec.put[0].timestampUs(), rig.clock.wall.load() * 1000);

    // The view has not answered: newer frames only replace the latest.
    QVERIFY(rig.pass(f2));
    QVERIFY(rig.pass(f3));
    QCOMPARE(rig.rec.put.size(), 1);

    // An answer without a new frame hands nothing over; the next frame goes.
    rig.thread->onFrameRendered();
    QVERIFY(rig.passes(3));
    QCOMPARE(rig.rec.put.size(), 1);
    rig.clock.wall += 40;
    QVERIFY(rig.pass(f4));
    QCOMPARE(rig.rec.put.size(), 2);
    // f2 and f3 came in while f1 was unanswered. They are skipped for good, so the second hand-off
    // is f4 and not a late f3.
    QVERIFY(same(rig.rec.put[1], f4));
    QCOMPARE(rig.rec.put[1].timestampUs(), rig.clock.wall.load() * 1000);

    // A frame request is answered once, with the latest frame.
    rig.thread->onGetVideoFrame();
    // The request stays pending over the two empty reads, is answered by f1 and is then used up,
    // so f2 is not sent. put stays at 2 because f4 has not been answered.
    QVERIFY(rig.passes(2));
    QCOMPARE(rig.rec.sent.size(), 0); // empty reads answer nothing
    QVERIFY(rig.pass(f1));
    QVERIFY(rig.pass(f2));
    QCOMPARE(rig.rec.sent.size(), 1);
    QVERIFY(same(rig.rec.sent[0], f1));
    QCOMPARE(rig.rec.put.size(), 2);
}

void TestCaptureThread::answerDuringHandOff()
{
    // A view so fast that its answer arrives while the hand-off is still
    // being emitted: the answer counts, and every frame goes straight over.
    Rig rig;
    CameraPlayThread *t = rig.thread.get();
    // The direct connection runs the answer in the loop's thread, inside the emit. If the hand-off
    // were marked as in flight only after the emit, the answer would be overwritten and the second
    // frame would never go over.
    connect(t, &CameraPlayThread::putVideoFrame, t, [t] { t->onFrameRendered(); }, Qt::DirectConnection);
    QVERIFY(rig.start());
    const VideoFrame frames[] = {i420(16, 16), i420(16, 16), i420(16, 16), i420(16, 16)};
    for (const VideoFrame &f : frames) {
        rig.clock.wall += 33;
        QVERIFY(rig.pass(f));
    }
    QCOMPARE(rig.rec.put.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY(same(rig.rec.put[i], frames[i]));
    // Zero shows that the answers alone kept the frames moving. The clock advances just 4 x 33 =
    // 132 ms, far below the watchdog's limit.
    QCOMPARE(t->watchdogHandOffs(), 0);
}

void TestCaptureThread::handOffWatchdog_data()
{
    QTest::addColumn<int>("silenceMs");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("half a second") << 500 << false;
    // The limit is exclusive: a silence of exactly 1000 ms still counts as waiting, 1001 ms does
    // not.
    QTest::newRow("exactly one second") << 1000 << false;
    QTest::newRow("just over a second") << 1001 << true;
    QTest::newRow("five seconds") << 5000 << true;
}

void TestCaptureThread::handOffWatchdog()
{
    QFETCH(int, silenceMs);
    QFETCH(bool, handedOver);
    Rig rig;
    QVERIFY(rig.start());
    const VideoFrame f1 = i420(32, 32), f2 = i420(32, 32), f3 = i420(32, 32);
    QVERIFY(rig.pass(f1));
    QCOMPARE(rig.rec.put.size(), 1);

    rig.clock.wall += silenceMs;
    // The pass that notices the silence re-arms the hand-off; the frame
    // after it is the one handed over.
    QVERIFY(rig.pass(f2));
    QCOMPARE(rig.rec.put.size(), 1);
    QVERIFY(rig.pass(f3));
    // At 1001 ms the pass with f2 only frees the hand-off and the pass with f3 uses it, which
    // counts once. At 1000 ms f1 is still in flight after both passes.
    QCOMPARE(rig.rec.put.size(), handedOver ? 2 : 1);
    QCOMPARE(rig.thread->watchdogHandOffs(), handedOver ? 1 : 0);
    if (handedOver)
        QVERIFY(same(rig.rec.put[1], f3));
}

void TestCaptureThread::failTimeout_data()
{
    QTest::addColumn<double>("exposureMs");
    QTest::addColumn<int>("readsUntilClose");
    // The counts fit max(5000, exposure) / 5, rounded down, with the close at the first count
    // above it: 5004 / 5 = 1000 closes at read 1001, 5005 / 5 = 1001 at read 1002, 10000 / 5 =
    // 2000 at read 2001.
    QTest::newRow("no exposure set") << 0.0 << 1001;
    QTest::newRow("2000 ms exposure") << 2000.0 << 1001;
    QTest::newRow("5004 ms exposure") << 5004.0 << 1001;
    QTest::newRow("5005 ms exposure") << 5005.0 << 1002;
    QTest::newRow("10000 ms exposure") << 10000.0 << 2001;
}

void TestCaptureThread::failTimeout()
{
    QFETCH(double, exposureMs);
    QFETCH(int, readsUntilClose);
    ThreadSafeMessages messages;
    Rig rig;
    if (exposureMs > 0)
        rig.thread->onUpdateExposureTime(exposureMs);
    // Must be cleared before the start. Every read then returns empty at once, and with a poll
    // interval of 0 the thread runs through up to 2001 failures by itself.
    rig.camera->stepped = false;
    rig.thread->start();
    QVERIFY(rig.thread->wait(10000));
    QCoreApplication::processEvents();

    QCOMPARE(rig.camera->reads.load(), readsUntilClose);
    QCOMPARE(rig.rec.closes.size(), 1);
    QCOMPARE(rig.rec.closes[0].first, QStringLiteral("fake-cam-7"));
    QCOMPARE(rig.rec.closes[0].second, int(CloseDisconnected));
    QCOMPARE(rig.camera->count("close"), 1);
    // Nobody but the loop has cleared the flag: it gave up on its own.
    QVERIFY(!rig.thread->running());
    QVERIFY(messages.contains(
        QStringLiteral("getVideoFrameData failed! FailedCount=%1, cameraName=fake-cam-7").arg(readsUntilClose)));
}

void TestCaptureThread::failCountReset_data()
{
    QTest::addColumn<bool>("byExposureUpdate");
    QTest::addColumn<int>("emptyBefore");
    QTest::addColumn<int>("survivingAfter");
    // A frame restarts the count at the 5000 ms floor: 1000 more empties pass.
    QTest::newRow("frame") << false << 1000 << 1000;
    // A 10 s exposure restarts it with a threshold of 2000; without the
    // restart the 999 earlier empties would end the stream before that.
    QTest::newRow("exposure update") << true << 999 << 2000;
}

void TestCaptureThread::failCountReset()
{
    QFETCH(bool, byExposureUpdate);
    QFETCH(int, emptyBefore);
    QFETCH(int, survivingAfter);
    ThreadSafeMessages messages;
    Rig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.passes(emptyBefore));

    if (byExposureUpdate) {
        rig.thread->onUpdateExposureTime(10000.0);
        // 1000 / 10000 ms is 0.10 frames per second. The figure is emitted in the calling thread,
        // so it is here without any event processing.
        QCOMPARE(rig.rec.fps, QStringList{QStringLiteral("0.10")});
    } else {
        QVERIFY(rig.pass(i420(16, 16)));
    }
    QVERIFY(rig.passes(survivingAfter));
    QVERIFY(rig.rec.closes.isEmpty());
    QVERIFY(rig.thread->isRunning());

    // One empty read more than survived must end the stream. In the "frame" row that is the 1001st
    // since the frame, in the other the 2001st since the update; the count in the log line proves
    // the restart.
    QVERIFY(rig.finalPass());
    QCOMPARE(rig.rec.closes.size(), 1);
    QCOMPARE(rig.rec.closes[0].second, int(CloseDisconnected));
    QVERIFY(messages.contains(
        QStringLiteral("getVideoFrameData failed! FailedCount=%1, cameraName=fake-cam-7").arg(survivingAfter + 1)));
}

void TestCaptureThread::startAndStop_data()
{
    QTest::addColumn<bool>("withCamera");
    QTest::addColumn<int>("openError");
    QTest::addColumn<bool>("runningAtStart");
    QTest::addColumn<QStringList>("cameraEvents");
    QTest::addColumn<int>("closeReason"); // -1: no close request
    QTest::addColumn<QString>("logLine");
    QTest::newRow("no camera") << false << -1 << true << QStringList() << -1
                               << "CameraPlayThread, m_camera is not exist!";
    QTest::newRow("open fails") << true << int(CloseUsbConnectionFailed) << true << QStringList{"open 1920x1080"}
                                << int(CloseUsbConnectionFailed) << "CameraPlayThread, open camera failed!";
    // A loop that is not allowed to run still opens the stream, and so has to close it. After a
    // failed open there is nothing to close, hence no "close" in the row above.
    QTest::newRow("stopped before the loop") << true << -1 << false << QStringList{"open 1920x1080", "close"} << -1
                                             << "Start capture frame";
}

void TestCaptureThread::startAndStop()
{
    QFETCH(bool, withCamera);
    QFETCH(int, openError);
    QFETCH(bool, runningAtStart);
    QFETCH(QStringList, cameraEvents);
    QFETCH(int, closeReason);
    QFETCH(QString, logLine);
    ThreadSafeMessages messages;
    Rig rig;
    // Only the thread loses the camera. The rig keeps it, so the test can still check that it saw
    // no events.
    if (!withCamera)
        rig.thread->setCaptureCamera(nullptr);
    rig.camera->openError = openError;
    // Overrides the true set by the rig, and has to come before start() to be seen at the loop's
    // first check.
    rig.thread->setRunning(runningAtStart);
    rig.thread->start();
    QVERIFY(rig.thread->wait(5000));
    QCoreApplication::processEvents();

    QCOMPARE(rig.camera->events(), cameraEvents);
    QCOMPARE(rig.camera->reads.load(), 0);
    QCOMPARE(rig.rec.closes.size(), closeReason < 0 ? 0 : 1);
    if (closeReason >= 0)
        QCOMPARE(rig.rec.closes[0], qMakePair(QStringLiteral("fake-cam-7"), closeReason));
    QVERIFY2(messages.contains(logLine), qPrintable(messages.all().join('\n')));
    // Format and size are reported before the stream opens.
    const QStringList reported = withCamera ? QStringList{"MJPEG"} : QStringList();
    QCOMPARE(rig.rec.formats, reported);
    QCOMPARE(rig.rec.resolutions, withCamera ? QStringList{"1920x1080"} : QStringList());
}

void TestCaptureThread::frameRate_data()
{
    // Steady-clock times of the reads since the stream opened; a negative
    // time is an empty read at that time.
    QTest::addColumn<QList<int>>("reads");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("single frame never reports") << QList<int>{5000} << QStringList();
    // The frame at 1500 is past a second but alone, and a single frame does not report. With the
    // second one, 2 frames in 1600 ms give 1.25.
    QTest::newRow("first frame late, second reports") << QList<int>{1500, 1600} << QStringList{"1.25"};
    QTest::newRow("not at exactly one second") << QList<int>{500, 1000, 1001} << QStringList{"3.00"};
    // Only the frames at 600 and 1100 count: 2 / 1.1 s = 1.82. Counting the empty reads would give
    // 3.64.
    QTest::newRow("empty reads do not count") << QList<int>{600, -900, -1000, 1100} << QStringList{"1.82"};
    // Four frames by 1200 give 4 / 1.2 s = 3.33. The next span starts there: at 2100 only 900 ms
    // have passed, at 2201 it is 3 frames in 1001 ms, or 3.00.
    QTest::newRow("count restarts after a report")
        << QList<int>{0, 400, 800, 1200, 1700, 2100, 2201} << QStringList{"3.33", "3.00"};
}

void TestCaptureThread::frameRate()
{
    QFETCH(QList<int>, reads);
    QFETCH(QStringList, expected);
    Rig rig;
    QVERIFY(rig.start());
    const VideoFrame frame = i420(16, 16);
    for (int t : reads) {
        // Moved while the loop is blocked in its read, so the work after that read sees the new
        // time. The stream was opened at time 0, where the first span begins.
        rig.clock.steady = qAbs(t);
        QVERIFY(rig.pass(t < 0 ? VideoFrame() : frame));
    }
    QCOMPARE(rig.rec.fps, expected);
}

void TestCaptureThread::settingsAppliedBetweenReads_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<bool>("sameCapability");
    QTest::addColumn<bool>("reconfigured");
    QTest::newRow("usb, new capability") << false << false << true;
    QTest::newRow("usb, same capability") << false << true << false;
    QTest::newRow("network, new capability") << true << false << true;
    // A network camera is reconfigured even when nothing changed; a usb camera is left alone then.
    QTest::newRow("network, same capability") << true << true << true;
}

void TestCaptureThread::settingsAppliedBetweenReads()
{
    QFETCH(bool, network);
    QFETCH(bool, sameCapability);
    QFETCH(bool, reconfigured);
    Rig rig(network ? networkParams() : usbParams());
    QVERIFY(rig.start());
    QVERIFY(rig.pass(i420(16, 16)));

    CaptureCapability cap = rig.thread->captureCapability();
    if (!sameCapability) {
        cap.format = StreamFormatNv12;
        cap.resolution = CameraResolution(640, 480);
        cap.fpsList = {10, 20};
        cap.curFps = 20;
        cap.curBitrate = 2000;
    }
    // Drops the format reported when the stream opened, so only a report caused by the change
    // remains.
    rig.rec.formats.clear();
    rig.thread->setCaptureCap(cap); // the loop waits inside a read meanwhile
    QVERIFY(rig.pass(i420(16, 16)));
    QVERIFY(rig.pass(i420(16, 16)));

    // The first two reads come from start() and the first pass. The new settings arrive during the
    // second read and are applied when it returns, before the third one begins.
    const QStringList expectedEvents = reconfigured
        ? QStringList{"open " + usbParams().usb.resolution.text, "read", "read", "change", "read", "read"}
        : QStringList{"open " + usbParams().usb.resolution.text, "read", "read", "read", "read"};
    // The open event is left out because it carries the usb resolution, which for the network rows
    // is the default and not the expected text.
    QCOMPARE(rig.camera->events().mid(1), expectedEvents.mid(1));
    // True marks the start of the change and false its end, once each.
    QCOMPARE(rig.rec.settings, reconfigured ? (QList<bool>{true, false}) : QList<bool>());
    QCOMPARE(rig.rec.formats, reconfigured ? QStringList{sameCapability ? "H264" : "NV12"} : QStringList());
    if (!reconfigured)
        return;
    const CameraOpenParams p = rig.camera->changeCalls().at(0);
    QCOMPARE(p.isNetwork, network);
    if (network) {
        QCOMPARE(p.resolution, cap.resolution);
        QCOMPARE(p.fps, cap.curFps);
        QCOMPARE(p.bitrate, cap.curBitrate);
        QCOMPARE(p.format, cap.format);
        QCOMPARE(p.usb.resolution, CameraResolution(1920, 1080)); // untouched
    } else {
        QCOMPARE(p.usb.resolution, cap.resolution);
        QCOMPARE(p.usb.fps, cap.curFps);
        QCOMPARE(p.usb.format, cap.format);
    }
}

void TestCaptureThread::settingsChangeFailure()
{
    ThreadSafeMessages messages;
    Rig rig(usbParams());
    rig.camera->changeError = CloseHighFrameRateFailed;
    QVERIFY(rig.start());
    QVERIFY(rig.pass(i420(16, 16)));
    CaptureCapability cap = rig.thread->captureCapability();
    // The frame rate alone makes the capability differ, which is enough to have a usb camera
    // reconfigured.
    cap.curFps = 120;
    rig.thread->setCaptureCap(cap);
    QVERIFY(rig.finalPass(i420(16, 16)));

    // No read follows the failed change: the loop closes the stream and ends. The true and false
    // pair below is still complete, so a listener is not left waiting for the end of the change.
    QCOMPARE(rig.camera->events().mid(1), (QStringList{"read", "read", "change", "close"}));
    QCOMPARE(rig.rec.settings, (QList<bool>{true, false}));
    QCOMPARE(rig.rec.closes, (QList<QPair<QString, int>>{{"fake-cam-7", int(CloseHighFrameRateFailed)}}));
    QVERIFY(!rig.thread->running());
    QVERIFY(messages.contains("Camera change capture settings failed!"));
}

void TestCaptureThread::pauseFreezesAndResolutionChange()
{
    Rig rig;
    QVERIFY(rig.start());
    const VideoFrame a = i420(64, 48), b = i420(64, 48), c = i420(32, 24), d = i420(32, 24);
    QVERIFY(rig.pass(a));
    QVERIFY(rig.pass(b));
    rig.thread->onFrameRendered();
    QVERIFY(rig.pass(c));
    // The first size comes from the open parameters, the others from frames a and c. b has the
    // size of a and reports nothing; it also arrived unanswered, so only a and c were handed over.
    QCOMPARE(rig.rec.resolutions, (QStringList{"1920x1080", "64x48", "32x24"}));
    QCOMPARE(rig.rec.put.size(), 2);

    // Answered before the pause on purpose. The hand-off is free, so it is the pause, and not a
    // frame in flight, that keeps big and d from the view.
    rig.thread->onFrameRendered();
    rig.thread->onSetPauseStatus(true);
    QVERIFY(rig.thread->isPaused());
    const VideoFrame big = i420(128, 96);
    QVERIFY(rig.pass(big));
    rig.thread->onGetVideoFrame();
    QVERIFY(rig.pass(d));
    // Nothing handed to the view; the frozen picture answers requests.
    QCOMPARE(rig.rec.put.size(), 2);
    QCOMPARE(rig.rec.sent.size(), 1);
    QVERIFY(same(rig.rec.sent[0], c));
    // The 128 x 96 size of big is not reported while paused; it shows up with the first frame
    // after the pause.
    QCOMPARE(rig.rec.resolutions.size(), 3);

    rig.thread->onSetPauseStatus(false);
    QVERIFY(!rig.thread->isPaused());
    QVERIFY(rig.pass(big));
    QCOMPARE(rig.rec.put.size(), 3);
    QVERIFY(same(rig.rec.put[2], big));
    QCOMPARE(rig.rec.resolutions.last(), QStringLiteral("128x96"));
    QVERIFY(rig.pass(i420(128, 96)));
    QCOMPARE(rig.rec.resolutions.size(), 4); // once per new size
}

void TestCaptureThread::stills()
{
    Rig rig;
    rig.camera->still = i420(400, 300);
    QVERIFY(rig.start());
    const VideoFrame live = i420(64, 48);
    QVERIFY(rig.pass(live));

    // Running: the camera takes the still at the requested size.
    rig.thread->onGetVideoFrameForTakingPhoto(CameraResolution(400, 300));
    QCoreApplication::processEvents();
    QCOMPARE(rig.camera->photoRequests.size(), 1);
    QCOMPARE(rig.camera->photoRequests[0], CameraResolution(400, 300));
    QCOMPARE(rig.rec.photos.size(), 1);
    QVERIFY(same(rig.rec.photos[0], rig.camera->still));

    // Paused: the frozen frame is the photo, the camera is not asked.
    rig.thread->onSetPauseStatus(true);
    // A newer picture goes by during the pause. The photo must still be live, the frame frozen
    // when the pause began.
    QVERIFY(rig.pass(i420(64, 48)));
    rig.thread->onGetVideoFrameForTakingPhoto(CameraResolution(400, 300));
    QCOMPARE(rig.camera->photoRequests.size(), 1);
    QCOMPARE(rig.rec.photos.size(), 2);
    QVERIFY(same(rig.rec.photos[1], live));
}

void TestCaptureThread::currentPixmap()
{
    CameraPlayThread bare;
    QVERIFY(bare.currentPixmap().isNull());

    Rig rig;
    QVERIFY(rig.thread->currentPixmap().isNull()); // no frame yet
    QVERIFY(rig.start());
    auto rgb = RGB24Buffer::Create(8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Rows are addressed through the stride, which may be larger than the 24 bytes of 8
            // pixels. Three different values make a swapped channel show up in the colour check.
            std::uint8_t *p = rgb->MutableData() + y * rgb->Stride() + 3 * x;
            p[0] = 10;
            p[1] = 20;
            p[2] = 30;
        }
    QVERIFY(rig.pass(VideoFrame(rgb, 0)));

    QImage plain = rig.thread->currentPixmap().toImage();
    QCOMPARE(plain.size(), QSize(8, 6));
    QCOMPARE(plain.pixelColor(3, 2), QColor(10, 20, 30));

    // The camera's display corrections apply to the snapshot.
    rig.camera->imageProcess()->onSetNegative(true);
    // No frame is read between the two snapshots, so the correction acts on the frame already
    // held, at the time of the request. Each channel becomes 255 minus itself: 10, 20, 30 turn
    // into 245, 235, 225.
    QImage negative = rig.thread->currentPixmap().toImage();
    QCOMPARE(negative.pixelColor(3, 2), QColor(245, 235, 225));
    rig.camera->imageProcess()->onSetNegative(false);
}

void TestCaptureThread::cameraWiringAndDefaults_data()
{
    QTest::addColumn<CameraOpenParams>("params");
    QTest::addColumn<int>("format");
    QTest::addColumn<CameraResolution>("resolution");
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("bitrate");
    // usbParams() sets no bitrate; 86000 is the same value a fresh thread starts with.
    QTest::newRow("usb") << usbParams() << int(StreamFormatYuy2) << CameraResolution(1280, 960) << 15 << 86000;
    QTest::newRow("network") << networkParams() << int(StreamFormatH264) << CameraResolution(2592, 1944) << 25
                             << 4000;
}

void TestCaptureThread::cameraWiringAndDefaults()
{
    QFETCH(CameraOpenParams, params);
    QFETCH(int, format);
    QFETCH(CameraResolution, resolution);
    QFETCH(int, fps);
    QFETCH(int, bitrate);

    // Construction defaults.
    CameraPlayThread fresh;
    const CaptureCapability d = fresh.captureCapability();
    QCOMPARE(d.format, 0);
    QCOMPARE(d.resolution, CameraResolution(1920, 1080));
    QCOMPARE(d.fpsList, std::vector<int>{60});
    QCOMPARE(d.bitrateList, std::vector<int>{86000});
    QCOMPARE(d.curFps, 60);
    QCOMPARE(d.curBitrate, 86000);
    QVERIFY(!fresh.running());
    QVERIFY(!fresh.isPaused());
    QVERIFY(fresh.camera().isNull());

    Rig rig(params);
    QVERIFY(rig.thread->camera() == rig.camera);
    const CaptureCapability cap = rig.thread->captureCapability();
    QCOMPARE(cap.format, format);
    QCOMPARE(cap.resolution, resolution);
    QCOMPARE(cap.curFps, fps);
    QCOMPARE(cap.curBitrate, bitrate);
    QCOMPARE(rig.thread->openParams().isNetwork, params.isNetwork);

    // The camera's corrections worker asks for a frame through the thread.
    QVERIFY(rig.start());
    Q_EMIT rig.camera->imageProcess()->getVideoFrameForProcess();
    const VideoFrame f = i420(16, 16);
    QVERIFY(rig.pass(f));
    QCOMPARE(rig.rec.sent.size(), 1);
    QVERIFY(same(rig.rec.sent[0], f));
    QCOMPARE(rig.rec.formats, QStringList{CameraPlayThread::streamFormatName(format)});

    // A null camera clears the reference and the wiring.
    rig.stop();
    ThreadSafeMessages messages;
    rig.thread->setCaptureCamera(nullptr);
    QVERIFY(rig.thread->camera().isNull());
    QVERIFY(messages.contains("setCaptureCamera failed!"));
    rig.rec.sent.clear();
    // Emitted while the camera is detached. If the wiring were still there, the request would stay
    // pending and be answered by the pass below, and sent would not be empty.
    Q_EMIT rig.camera->imageProcess()->getVideoFrameForProcess();
    rig.thread->setCaptureCamera(rig.camera);
    rig.thread->setRunning(true);
    // stop() left the camera unstepped and the running flag cleared. Without both being set again,
    // start() would wait in vain for a read to announce itself.
    rig.camera->stepped = true;
    rig.camera->reads = 0;
    QVERIFY(rig.start());
    QVERIFY(rig.pass(f));
    QCOMPARE(rig.rec.sent.size(), 0);
}

void TestCaptureThread::openRecordDefaults_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<std::vector<int>>("modes");
    QTest::addColumn<QString>("rcMode");
    QTest::newRow("usb") << false << std::vector<int>{2} << "cbr";
    QTest::newRow("network, no modes") << true << std::vector<int>{} << "cbr";
    // The codes are those checked in names(). avbr (2) is taken wherever it stands in the list,
    // then cbr (0), else the first entry: {1, 2, 0} gives avbr, {1, 0} cbr, {3, 1} qpmap.
    QTest::newRow("network, avbr offered") << true << std::vector<int>{1, 2, 0} << "avbr";
    QTest::newRow("network, cbr offered") << true << std::vector<int>{1, 0} << "cbr";
    QTest::newRow("network, first of others") << true << std::vector<int>{3, 1} << "qpmap";
    QTest::newRow("network, unknown mode") << true << std::vector<int>{9} << "unknown";
}

void TestCaptureThread::openRecordDefaults()
{
    QFETCH(bool, network);
    QFETCH(std::vector<int>, modes);
    QFETCH(QString, rcMode);
    // The braces matter: with parentheses around network this line would declare a function
    // instead of a rig.
    Rig rig(CameraOpenParams{network});
    CameraInfo info;
    info.captureCapability = CaptureCapability(StreamFormatNv12, CameraResolution(3840, 2160), {15, 30}, 15,
                                               {8000, 16000}, 16000);
    info.rateControlModes = modes;
    // Called on a thread that has not been started, so the defaults are in place before any stream
    // opens.
    QVERIFY(rig.thread->cameraOpenRecordDefaults(info));

    const CaptureCapability cap = rig.thread->captureCapability();
    QCOMPARE(cap.resolution, CameraResolution(3840, 2160));
    QCOMPARE(cap.fpsList, (std::vector<int>{15, 30}));
    const CameraOpenParams p = rig.thread->openParams();
    if (!network) {
        QCOMPARE(p.usb.resolution, CameraResolution(3840, 2160));
        QCOMPARE(p.usb.fps, 15);
        QCOMPARE(p.usb.format, int(StreamFormatNv12));
        QCOMPARE(p.rcMode, QStringLiteral("cbr"));
        // The modes offered in the usb row are ignored too: rcMode stays cbr although avbr is
        // listed, and the interval keeps its 90 instead of the 120 a network camera gets.
        QCOMPARE(p.iInterval, 90); // network part untouched
        return;
    }
    QCOMPARE(p.resolution, CameraResolution(3840, 2160));
    QCOMPARE(p.fps, 15);
    QCOMPARE(p.bitrate, 16000);
    QCOMPARE(p.format, int(StreamFormatNv12));
    QCOMPARE(p.quality, QStringLiteral("high"));
    QCOMPARE(p.iInterval, 120);
    QCOMPARE(p.rcMode, rcMode);
}

void TestCaptureThread::names()
{
    // Paired by index with the codes below. A format code outside 0 to 3 falls back to MJPEG,
    // while a mode code outside 0 to 4 is named unknown.
    const QStringList formats{"MJPEG", "NV12", "YUY2", "H264", "MJPEG", "MJPEG"};
    const int formatCodes[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(CameraPlayThread::streamFormatName(formatCodes[i]), formats[i]);
    const QStringList modes{"cbr", "vbr", "avbr", "qpmap", "fixqp", "unknown", "unknown"};
    const int modeCodes[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(CameraPlayThread::bitrateModeName(modeCodes[i]), modes[i]);
}

// currentPixmap() needs a GUI application object, which the guiless variant of this macro would
// not create. The moc include is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCaptureThread)
#include "test_capture_thread.moc"
