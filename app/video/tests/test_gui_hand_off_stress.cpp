// Frame hand-off under stress: thousands of frames pumped by the capture
// thread from an always-ready camera into a real OpenGL video view, wired as
// the main window wires them (frames queued to the view, its renderDone
// back to the thread), while a busy loop runs on every core. Every
// hand-off must be answered: the watchdog never has to step in. The loop's
// clock runs at a tenth of real time, so only an answer that is really lost
// (ten real seconds of silence) counts, never a GUI thread that a loaded
// machine left waiting for a while.
#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

#include "testsupport/StubCamera.h"
#include "camera/CameraMetaTypes.h"
#include "video/CameraPlayThread.h"
#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {

// A camera that has a new frame at every read.
class EndlessCamera : public StubCamera
{
public:
    EndlessCamera()
    {
        auto buffer = I420Buffer::Create(64, 48);
        std::fill(buffer->MutableDataY(), buffer->MutableDataY() + buffer->size(), std::uint8_t(128));
        m_frame = VideoFrame(buffer, 0);
    }
    VideoFrame readFrame() override { return m_frame; }

private:
    VideoFrame m_frame;
};

// Keeps every core busy while it lives.
class BusyCores
{
public:
    BusyCores()
    {
        const unsigned n = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            m_threads.emplace_back([this] {
                volatile std::uint64_t x = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    x = x + 1;
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

class HandOffStressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyHandOffIsAnswered();
};

void HandOffStressTest::everyHandOffIsAnswered()
{
    registerCameraMetaTypes();
    OpenGLVideoWidget view(nullptr, true, false);
    view.resize(320, 240);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.renderer()->isInitialized());
    view.onStart();

    CameraPlayThread thread;
    thread.setCaptureCamera(QSharedPointer<BaseCamera>(new EndlessCamera));
    thread.setPollIntervalMs(1);
    QElapsedTimer real;
    real.start();
    const std::int64_t epochMs = QDateTime::currentMSecsSinceEpoch();
    thread.setClock({[&real, epochMs] { return epochMs + real.elapsed() / 10; },
                     [&real] { return std::int64_t(real.elapsed()); }});
    int handed = 0;
    connect(&thread, &CameraPlayThread::putVideoFrame, &view, [&](VideoFrame frame, int) {
        ++handed;
        view.onFrame(frame);
    });
    connect(&view, &OpenGLVideoWidget::renderDone, &thread, &CameraPlayThread::onFrameRendered);

    constexpr int kHandOffs = 2000;
    {
        BusyCores busy;
        QSignalSpy rendered(&view, &OpenGLVideoWidget::renderDone);
        thread.setRunning(true);
        thread.start();
        QElapsedTimer t;
        t.start();
        while (handed < kHandOffs && t.elapsed() < 300000)
            rendered.wait(1000);
        thread.setRunning(false);
        QVERIFY(thread.wait(10000));
    }
    QVERIFY2(handed >= kHandOffs, qPrintable(QString("%1 hand-offs").arg(handed)));
    QCOMPARE(thread.watchdogHandOffs(), 0);
}

QTEST_MAIN(HandOffStressTest)
#include "test_gui_hand_off_stress.moc"
