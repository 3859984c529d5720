// The live view end to end: ktcam's simulated camera read by a UvcCamera on
// its own thread, pumped by CameraPlayThread and shown by an
// OpenGLVideoWidget, wired as the main window wires them (frames queued to
// the view, its renderDone back to the thread). The view's framebuffer is
// grabbed twice and must show the camera's test pattern the right way up
// (its colour corners and its counter band) with the very frame last handed
// to the view, and the counter must advance between the grabs.
#include <QFile>
#include "testsupport/CameraThreadRig.h"
#include "testsupport/SimulatedCameras.h"
#include "testsupport/TestPatternCounter.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "ktcam.h"
#include "video/CameraPlayThread.h"
#include "frame/I420BufferInterface.h"
#include "video/OpenGLVideoWidget.h"
#include "video/Renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Side of one counter cell at kWidth (whole 8x8 blocks, as the camera draws them).
constexpr int kCell = counterCellWidth(kWidth);

// The picture's pixel at frame position (fx, fy).
QRgb at(const QImage &shot, double fx, double fy)
{
    return shot.pixel(int(fx * shot.width() / kWidth), int(fy * shot.height() / kHeight));
}

// The counter read from the shown picture's cells (white or black only).
std::int64_t shownCounter(const QImage &shot, QString *why)
{
    std::int64_t value = 0;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const QRgb p = at(shot, bit * kCell + kCell / 2.0, kCell);
        const int lo = std::min({qRed(p), qGreen(p), qBlue(p)}), hi = std::max({qRed(p), qGreen(p), qBlue(p)});
        if (hi - lo > 40 || (lo > 70 && hi < 180)) {
            *why = QString("counter cell %1 shows %2").arg(bit).arg(p, 8, 16);
            return -1;
        }
        value = (value << 1) | (lo >= 180 ? 1 : 0);
    }
    return value;
}

// Checks the grabbed picture is the test pattern, upright: below the counter
// band the chroma runs from blue-poor (left) to blue-rich (right) and from
// red-poor (top) to red-rich (bottom), so the four corners are green, blue,
// red and magenta whatever the moving luma does there.
QString checkPattern(const QImage &shot)
{
    if (shot.isNull())
        return "no picture";
    int lo = 255, hi = 0;
    for (int y = 0; y < kHeight; y += 23)
        for (int x = 0; x < kWidth; x += 19) {
            const int g = qGray(at(shot, x, y));
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    if (hi - lo < 60)
        return QString("blank picture (grey %1..%2)").arg(lo).arg(hi);
    struct Corner
    {
        const char *name;
        double fx, fy;
        bool (*ok)(int r, int g, int b);
    };
    const Corner corners[] = {
        {"top left (green)", 0.1, 0.1, [](int r, int g, int b) { return g > r + 50 && g > b + 50; }},
        {"top right (blue)", 0.9, 0.1, [](int r, int, int b) { return b > r + 50; }},
        {"bottom left (red)", 0.1, 0.9, [](int r, int, int b) { return r > b + 50; }},
        {"bottom right (magenta)", 0.9, 0.9, [](int r, int g, int b) { return r > g + 50 && b > g + 50; }},
    };
    for (const Corner &c : corners) {
        const QRgb p = at(shot, c.fx * kWidth, c.fy * kHeight);
        if (!c.ok(qRed(p), qGreen(p), qBlue(p)))
            return QString("%1 shows %2").arg(c.name).arg(p, 8, 16);
    }
    return QString();
}

using CameraRig = CameraThreadRig<UvcCamera>;

} // namespace

class LiveViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void showsLiveFrames();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void LiveViewTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(m_dir.isValid());
    m_path = startSimulatedCamera(m_dir.path(), "live", "2201", "1-1");
    QVERIFY(!m_path.isEmpty());
}

void LiveViewTest::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void LiveViewTest::showsLiveFrames()
{
    CameraRig rig(m_path, kWidth, kHeight);
    QVERIFY(rig.connected);

    OpenGLVideoWidget view(nullptr, true, true);
    view.resize(kWidth, kHeight);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(view.renderer()->isInitialized());
    view.onStart();

    CameraPlayThread thread;
    thread.setCaptureCamera(rig.camera);
    VideoFrame lastHanded;
    int handed = 0;
    connect(&thread, &CameraPlayThread::putVideoFrame, &view, [&](VideoFrame frame, int) {
        lastHanded = frame;
        ++handed;
        view.onFrame(frame);
    });
    connect(&view, &OpenGLVideoWidget::renderDone, &thread, &CameraPlayThread::onFrameRendered);
    QSignalSpy rendered(&view, &OpenGLVideoWidget::renderDone);

    thread.setRunning(true);
    thread.start();
    while (rendered.count() < 3)
        QVERIFY(rendered.wait(10000));

    // Each grab must show the frame last handed to the view, counter and all.
    QImage shots[2];
    std::int64_t counters[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            const int before = rendered.count();
            while (rendered.count() < before + 5)
                QVERIFY(rendered.wait(10000));
        }
        shots[i] = view.grabFramebuffer();
        const QString bad = checkPattern(shots[i]);
        QVERIFY2(bad.isEmpty(), qPrintable(QString("grab %1: %2").arg(i + 1).arg(bad)));
        QString why;
        counters[i] = shownCounter(shots[i], &why);
        QVERIFY2(counters[i] >= 0, qPrintable(why));
        QCOMPARE(counters[i], counterOf(lastHanded));
    }
    QVERIFY2(counters[1] > counters[0], qPrintable(QString("%1 then %2").arg(counters[0]).arg(counters[1])));
    QVERIFY(shots[0] != shots[1]);
    QVERIFY(handed >= rendered.count());

    thread.setRunning(false);
    QVERIFY(thread.wait(5000));
}

QTEST_MAIN(LiveViewTest)
#include "test_gui_live_view.moc"
