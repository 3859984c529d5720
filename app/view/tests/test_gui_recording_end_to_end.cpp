// Recording end to end: ktcam's simulated camera on its own thread, the
// capture thread, a video-mode VideoWidget whose OpenGL view renders under
// Xvfb, and the widget's recorder on its thread, fed with the camera's
// frames; the file must pass ffprobe, and hold every frame the camera gave
// while the view drew far fewer. Also: the widget joins its recorder thread,
// and a failed start reaches the widget's signal.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <QGuiApplication>
#include <QScreen>

#include "testsupport/CameraThreadRig.h"
#include "LiveVideoTab.h"
#include "testsupport/EventWait.h"
#include "testsupport/MediaTestSupport.h"
#include "testsupport/TestPatternCounter.h"
#include "scene/flashitem.h"
#include "camera/CameraMetaTypes.h"
#include "camera/UvcCamera.h"
#include "ktcam.h"
#include "video/CameraPlayThread.h"
#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "video/Renderer.h"
#include "video/VideoRecorder.h"
#include "view/VideoWidget.h"

Q_DECLARE_METATYPE(VideoRecorder::StartFailure)

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;

VideoCodecInfo codecInfo(int width, int height)
{
    return VideoWidget::recordingCodecInfo(width, height);
}

// The camera's frame counter read from a screen grab of the view's picture
// child: the frame's counter cells scaled to the child's size; -1 when the
// cells are not clearly black or white, or all alike. All alike is a view
// not (or no longer) on the screen: the window's light background reads as
// all ones, a cleared view as all zeros. Slow runs (ThreadSanitizer) show
// that background for a while after the first frames were rendered; read as
// the highest counter it could never be passed. The camera counts to all
// ones only after six days at 30 fps, and is all zeros only on its first
// frame.
std::int64_t counterOnScreen(QWidget *child)
{
    const QPoint origin = child->mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), child->width(), child->height())
                            .toImage();
    if (shot.isNull())
        return -1;
    const double sx = double(shot.width()) / kWidth;
    const double sy = double(shot.height()) / kHeight;
    const int cell = counterCellWidth(kWidth);
    std::int64_t value = 0;
    for (int bit = 0; bit < kCounterBits; ++bit) {
        const int v = qGray(shot.pixel(int((bit * cell + cell / 2) * sx), int((cell + cell / 2) * sy)));
        if (v > 90 && v < 160)
            return -1;
        value = (value << 1) | (v >= 160 ? 1 : 0);
    }
    if (value == 0 || value == (std::int64_t(1) << kCounterBits) - 1)
        return -1;
    return value;
}

// Waits until every call queued to the recorder so far has run.
void syncRecorder(VideoWidget &widget)
{
    QMetaObject::invokeMethod(widget.recorder(), [] {}, Qt::BlockingQueuedConnection);
}
} // namespace

class RecordingEndToEndTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void recordsLiveView();
    void recordsEveryCameraFrameWhileTheViewIsSlow();
    void failedStartReachesWidget();
    void liveTabShowsCounterAndRecordsThroughItsSlots();
    void failedStartShowsNoIndicator();
    void imageModeHasNoRecorder();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void RecordingEndToEndTest::initTestCase()
{
    registerCameraMetaTypes();
    qRegisterMetaType<VideoRecorder::StartFailure>("VideoRecorder::StartFailure");
    QVERIFY(m_dir.isValid());
    m_path = startSimulatedCamera(m_dir.path(), "rec", "2202", "1-2");
    QVERIFY(!m_path.isEmpty());
}

void RecordingEndToEndTest::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void RecordingEndToEndTest::recordsLiveView()
{
    CameraThreadRig<UvcCamera> rig(m_path, kWidth, kHeight);
    QVERIFY(rig.connected);
    const QString target = m_dir.filePath("recordings/live.mp4");
    {
        LiveTab tab(rig.camera, QSize(kWidth, kHeight));
        VideoWidget &widget = tab.widget;
        QSignalSpy rendered(&widget, &VideoWidget::renderDone);
        QVERIFY(tab.start(rendered));
        QCOMPARE(widget.imageWidth(), kWidth);

        QSignalSpy started(widget.recorder(), &VideoRecorder::recordingStarted);
        widget.recorder()->setFilePath(target);
        widget.recorder()->initEncoder(codecInfo(kWidth, kHeight));
        Q_EMIT widget.startRecording();
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kEventWaitMs);
        const int before = rendered.count();
        while (rendered.count() < before + 40)
            QVERIFY(rendered.wait(10000));
        Q_EMIT widget.stopRecording();
        syncRecorder(widget);
        QVERIFY(tab.stop());
    }
    const QJsonObject probe = probeFile(target);
    const QJsonObject stream = probe.value("streams").toArray().at(0).toObject();
    QCOMPARE(stream.value("codec_name").toString(), QString("h264"));
    QCOMPARE(stream.value("profile").toString(), QString("Constrained Baseline"));
    QCOMPARE(stream.value("width").toInt(), kWidth);
    QCOMPARE(stream.value("height").toInt(), kHeight);
    const QList<ProbedPacket> packets = probePackets(target);
    QVERIFY2(packets.size() >= 20, qPrintable(QString::number(packets.size())));
    QVERIFY(packets.first().key);
    for (int i = 1; i < packets.size(); ++i)
        QVERIFY(packets[i].pts > packets[i - 1].pts);
}

void RecordingEndToEndTest::recordsEveryCameraFrameWhileTheViewIsSlow()
{
    CameraThreadRig<UvcCamera> rig(m_path, kWidth, kHeight);
    QVERIFY(rig.connected);
    const QString target = m_dir.filePath("slow/live.mp4");
    int cameraFrames = 0;
    int drawn = 0;
    {
        LiveTab tab(rig.camera, QSize(kWidth, kHeight));
        VideoWidget &widget = tab.widget;
        QSignalSpy rendered(&widget, &VideoWidget::renderDone);
        QVERIFY(tab.start(rendered));
        // A watermark line, so the feed composes text into every frame.
        RenderTextInfo text;
        text.id = 1;
        text.text = QStringLiteral("2026/12/31 01:02:03");
        text.enabled = true;
        text.color = Qt::white;
        Q_EMIT widget.updateWatermarkText(text);
        RecordingFeed *feed = RecordingFeed::of(widget.recorder());
        QVERIFY(feed);
        std::atomic<int> delivered{0};
        QObject::connect(&tab.thread, &CameraPlayThread::sendFrameForRecording, feed, [feed, &delivered] {
            if (feed->isRecording())
                ++delivered;
        }, Qt::DirectConnection);
        // A view far slower than the camera: the GUI thread is busy 80 ms
        // of every pass of its event loop.
        QTimer busy;
        QObject::connect(&busy, &QTimer::timeout, [] { QThread::msleep(80); });
        busy.start(0);

        QSignalSpy started(widget.recorder(), &VideoRecorder::recordingStarted);
        widget.onStartRecording(target);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kEventWaitMs);
        const int before = rendered.count();
        QTRY_VERIFY_WITH_TIMEOUT(delivered.load() >= 90, 60000);
        drawn = rendered.count() - before;
        widget.onStopRecording();
        busy.stop();
        syncRecorder(widget);
        cameraFrames = delivered.load();
        QVERIFY(tab.stop());
    }
    QVERIFY2(drawn < cameraFrames * 2 / 3, qPrintable(QString("%1 drawn of %2").arg(drawn).arg(cameraFrames)));
    const int recorded = probePackets(target).size();
    // Frames on their way as the recording stopped may be left out.
    QVERIFY2(recorded >= cameraFrames - 3 && recorded <= cameraFrames + 1,
             qPrintable(QString("%1 recorded of %2 (%3 drawn)").arg(recorded).arg(cameraFrames).arg(drawn)));
}

void RecordingEndToEndTest::failedStartReachesWidget()
{
    QFile blocker(m_dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VideoWidget widget(nullptr, true);
    QSignalSpy failed(&widget, &VideoWidget::recorderStartFailed);
    QSignalSpy lack(&widget, &VideoWidget::recorderLackOfFreeSpace);
    widget.recorder()->setFilePath(m_dir.filePath("blocker/sub/x.mp4"));
    widget.recorder()->initEncoder(codecInfo(kWidth, kHeight));
    Q_EMIT widget.startRecording();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kEventWaitMs);
    QCOMPARE(failed.at(0).at(0).value<VideoRecorder::StartFailure>(), VideoRecorder::FolderFailure);
    QCOMPARE(lack.count(), 0);

    widget.recorder()->setFreeSpaceProbe([](const QString &) { return qint64(1000); });
    widget.recorder()->setFilePath(m_dir.filePath("full/x.mp4"));
    widget.recorder()->initEncoder(codecInfo(kWidth, kHeight));
    Q_EMIT widget.startRecording();
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, kEventWaitMs);
    QCOMPARE(failed.at(1).at(0).value<VideoRecorder::StartFailure>(), VideoRecorder::FreeSpaceFailure);
    QTRY_COMPARE_WITH_TIMEOUT(lack.count(), 1, kEventWaitMs);
    QThread *thread = widget.recorderThread();
    QVERIFY(thread->isRunning());
}

void RecordingEndToEndTest::liveTabShowsCounterAndRecordsThroughItsSlots()
{
    CameraThreadRig<UvcCamera> rig(m_path, kWidth, kHeight);
    QVERIFY(rig.connected);
    const QString target = m_dir.filePath("slots/live.mp4");
    {
        LiveTab tab(rig.camera, QSize(kWidth + 40, kHeight + 80));
        VideoWidget &widget = tab.widget;
        QSignalSpy rendered(&widget, &VideoWidget::renderDone);
        QVERIFY(tab.start(rendered));
        QCOMPARE(widget.imageWidth(), kWidth);

        // What the X screen shows advances with the camera's counter (slow
        // under the sanitizers and on a loaded machine: generous limits).
        QWidget *child = widget.openGLVideoWidget();
        QVERIFY(child->isVisible());
        std::int64_t first = -1;
        QTRY_VERIFY_WITH_TIMEOUT((first = counterOnScreen(child)) >= 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(counterOnScreen(child) > first, 60000);

        QSignalSpy started(widget.recorder(), &VideoRecorder::recordingStarted);
        widget.onStartRecording(target);
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, kEventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(widget.isRecording(), kEventWaitMs);
        QVERIFY(widget.flashMarker()->isVisible());
        const int before = rendered.count();
        while (rendered.count() < before + 40)
            QVERIFY(rendered.wait(10000));
        widget.onStopRecording();
        QVERIFY(!widget.isRecording());
        QVERIFY(!widget.flashMarker()->isVisible());
        syncRecorder(widget);
        QVERIFY(tab.stop());
        // A stopped view leaves no camera picture on the screen.
        widget.onStop();
        QTRY_COMPARE_WITH_TIMEOUT(counterOnScreen(child), std::int64_t(-1), 60000);
    }
    const QJsonObject probe = probeFile(target);
    const QJsonObject stream = probe.value("streams").toArray().at(0).toObject();
    QCOMPARE(stream.value("codec_name").toString(), QString("h264"));
    QCOMPARE(stream.value("width").toInt(), kWidth);
    QVERIFY(probePackets(target).size() >= 20);
}

void RecordingEndToEndTest::failedStartShowsNoIndicator()
{
    QFile blocker(m_dir.filePath("blocker2"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VideoWidget widget(nullptr, true);
    widget.resize(kWidth, kHeight);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.onStart();
    QTRY_VERIFY_WITH_TIMEOUT(widget.openGLVideoWidget()->renderer()->isInitialized(), kEventWaitMs);
    widget.relayoutRegions(VideoFrame(I420Buffer::Create(kWidth, kHeight), 0));
    QSignalSpy failed(&widget, &VideoWidget::recorderStartFailed);
    QSignalSpy start(&widget, &VideoWidget::startRecording);
    widget.onStartRecording(m_dir.filePath("blocker2/sub/x.mp4"));
    QCOMPARE(start.count(), 1);
    widget.onStartRecording(m_dir.filePath("other.mp4")); // still pending: ignored
    QCOMPARE(start.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kEventWaitMs);
    QCOMPARE(failed.at(0).at(0).value<VideoRecorder::StartFailure>(), VideoRecorder::FolderFailure);
    QVERIFY(!widget.isRecording());
    QVERIFY(!widget.flashMarker()->isVisible());
    // Nothing is recording, so a stop sends nothing.
    QSignalSpy stop(&widget, &VideoWidget::stopRecording);
    widget.onStopRecording();
    QCOMPARE(stop.count(), 0);
}

void RecordingEndToEndTest::imageModeHasNoRecorder()
{
    VideoWidget widget(nullptr, false);
    QVERIFY(!widget.recorder());
    QVERIFY(!widget.recorderThread());
    QVERIFY(!widget.openGLVideoWidget());
    QVERIFY(widget.grabImage().isNull());
    widget.setGrabDeepCopy(false);
    QVERIFY(widget.grabImage().isNull());
    widget.onStart();
    QVERIFY(widget.isStarted());
    widget.onStop();
    QVERIFY(!widget.isStarted());
}

QTEST_MAIN(RecordingEndToEndTest)
#include "test_gui_recording_end_to_end.moc"
