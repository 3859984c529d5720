// The recording feed under a real OpenGL view: a frame nothing changes goes
// to the recorder as it is; corrections are the CPU's; watermark text burnt
// in on the CPU matches what the view burns into its own picture, for I420
// and RGB frames; and on a thread of its own the feed passes on every frame
// of a recording and none outside one, and when held up keeps the newest
// few and drops the rest.
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cstring>
#include <mutex>
#include <thread>

#include "frame/I420Buffer.h"
#include "frame/ImageProcess.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrameConversions.h"
#include "video/OpenGLVideoWidget.h"
#include "video/RecordingFeed.h"
#include "video/Renderer.h"

namespace {

VideoFrame greyFrame(int width, int height, int luma)
{
    auto b = I420Buffer::Create(width, height);
    std::memset(b->MutableDataY(), luma, std::size_t(b->StrideY()) * height);
    std::memset(b->MutableDataU(), 128, std::size_t(b->StrideU()) * ((height + 1) / 2));
    std::memset(b->MutableDataV(), 128, std::size_t(b->StrideV()) * ((height + 1) / 2));
    return VideoFrame(b, 7);
}

QImage asImage(const VideoFrame &frame)
{
    if (const I420BufferInterface *yuv = frame.videoFrameBuffer()->GetI420()) {
        const auto rgb = i420ToRGB24Buffer(*yuv);
        return QImage(rgb->Data(), rgb->width(), rgb->height(), rgb->Stride(), QImage::Format_RGB888).copy();
    }
    const auto &rgb = static_cast<const RGB24BufferInterface &>(*frame.videoFrameBuffer());
    return QImage(rgb.Data(), rgb.width(), rgb.height(), rgb.Stride(), QImage::Format_RGB888).copy();
}

RenderTextInfo line(int id, const QString &text, int position, int size, QColor color)
{
    RenderTextInfo info;
    info.id = id;
    info.text = text;
    info.position = position;
    info.fontSize = size;
    info.color = color;
    info.enabled = true;
    return info;
}

} // namespace

class RecordingFeedTest : public QObject
{
    Q_OBJECT

    OpenGLVideoWidget *m_view = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        m_view = new OpenGLVideoWidget(nullptr, true, true);
        m_view->resize(320, 180);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        m_view->onStart();
        QTRY_VERIFY(m_view->renderer()->isInitialized());
    }
    void cleanupTestCase() { delete m_view; }

    void untouchedFrameIsNotCopied()
    {
        RecordingFeed feed;
        ImageProcess corrections;
        feed.setCorrections(&corrections);
        const VideoFrame frame = greyFrame(64, 48, 100);
        QCOMPARE(feed.compose(frame).videoFrameBuffer().get(), frame.videoFrameBuffer().get());
        // A line that is off changes nothing either.
        RenderTextInfo off = line(1, "off", 0, 32, Qt::white);
        off.enabled = false;
        feed.onUpdateWatermarkText(off);
        QCOMPARE(feed.compose(frame).videoFrameBuffer().get(), frame.videoFrameBuffer().get());
    }

    void correctionsAreTheCpuOnes()
    {
        RecordingFeed feed;
        ImageProcess corrections;
        corrections.onSetNegative(true);
        corrections.onSetBlackBalance(10, 0, 0);
        feed.setCorrections(&corrections);
        const VideoFrame frame = greyFrame(64, 48, 120);
        const QImage composed = asImage(feed.compose(frame));
        QCOMPARE(composed, asImage(corrections.processVideoFrame(frame)));
        QCOMPARE(composed.pixelColor(10, 10).red(), 255 - (asImage(frame).pixelColor(10, 10).red() - 10));
        QCOMPARE(feed.compose(frame).timestampUs(), frame.timestampUs());
    }

    // The same lines in the view (through its watermark frame) and in the
    // feed: the same pixels lit, the same colours, give or take the edge of
    // a glyph and 4:2:0 chroma around it.
    void textMatchesTheView_data()
    {
        QTest::addColumn<bool>("rgb");
        QTest::newRow("I420") << false;
        QTest::newRow("RGB") << true;
    }
    void textMatchesTheView()
    {
        QFETCH(bool, rgb);
        const int w = 640, h = 360;
        const VideoFrame dark = greyFrame(w, h, 30);
        const VideoFrame frame =
            rgb ? VideoFrame(i420ToRGB24Buffer(*dark.videoFrameBuffer()->GetI420()), 7) : dark;
        const std::vector<RenderTextInfo> lines{line(10, "HH 12:34", 0, 96, Qt::white),
                                                line(11, "Ag", 0, 48, Qt::yellow),
                                                line(12, QString::fromUtf8("4X \xe6\xb5\x8b"), 3, 64, Qt::green)};
        RecordingFeed feed;
        for (const RenderTextInfo &info : lines) {
            m_view->onUpdateWatermarkText(info);
            feed.onUpdateWatermarkText(info);
        }
        m_view->onFrame(frame);
        QSignalSpy watermark(m_view, &OpenGLVideoWidget::sendWatermarkFrame);
        Q_EMIT m_view->getWatermarkFrame();
        QCOMPARE(watermark.count(), 1);
        // The recording is 4:2:0 either way: the view's picture goes through
        // it as the encoder takes it, so both carry the same chroma.
        const VideoFrame viewFrame = watermark[0][0].value<VideoFrame>();
        const QImage view = asImage(rgb ? viewFrame : VideoFrame(viewFrame.videoFrameBuffer()->ToI420(), 0));
        const QImage ours = asImage(feed.compose(frame));
        QCOMPARE(ours.size(), view.size());

        int litView = 0, litOurs = 0, differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QColor a = view.pixelColor(x, y), b = ours.pixelColor(x, y);
                litView += a.value() > 128;
                litOurs += b.value() > 128;
                differing += std::abs(a.red() - b.red()) > 60 || std::abs(a.green() - b.green()) > 60
                    || std::abs(a.blue() - b.blue()) > 60;
            }
        QVERIFY2(litView > 1000, qPrintable(QString::number(litView)));
        QVERIFY2(std::abs(litView - litOurs) < litView / 20, qPrintable(QString("%1 vs %2").arg(litView).arg(litOurs)));
        QVERIFY2(differing < litView / 20, qPrintable(QString("%1 of %2").arg(differing).arg(litView)));
        // Away from the text the picture is the frame's.
        QCOMPARE(ours.pixelColor(w / 2, h / 2), asImage(frame).pixelColor(w / 2, h / 2));

        for (RenderTextInfo info : lines) {
            info.enabled = false;
            m_view->onUpdateWatermarkText(info);
        }
    }

    // Frames queued from another thread while recording all come out, in
    // order; before the start and after the stop none do.
    void passesEveryFrameOfARecording()
    {
        QThread thread;
        auto *feed = new RecordingFeed;
        feed->moveToThread(&thread);
        thread.start();
        std::vector<std::int64_t> stamps;
        std::mutex mutex;
        QObject::connect(feed, &RecordingFeed::sendFrameForRecording, feed, [&](VideoFrame f) {
            std::lock_guard<std::mutex> lock(mutex);
            stamps.push_back(f.timestampUs());
        }, Qt::DirectConnection);
        const auto frameAt = [](std::int64_t stamp) {
            VideoFrame f = greyFrame(64, 48, 80);
            f.setTimestampUs(stamp);
            return f;
        };
        const auto emitted = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return int(stamps.size());
        };
        // The camera's thread hands frames over directly, as the capture
        // thread does, keeping within the queue's bound.
        feed->onCameraFrame(frameAt(1)); // before the start: not recorded
        QMetaObject::invokeMethod(feed, "onStart", Qt::QueuedConnection);
        QTRY_VERIFY(feed->isRecording());
        std::thread camera([&] {
            for (std::int64_t i = 0; i < 300; ++i) {
                feed->onCameraFrame(frameAt(100 + i));
                while (emitted() < i - (RecordingFeed::MaxWaitingFrames - 2))
                    std::this_thread::yield();
            }
        });
        camera.join();
        QTRY_COMPARE(emitted(), 300);
        QMetaObject::invokeMethod(feed, "onStop", Qt::BlockingQueuedConnection);
        feed->onCameraFrame(frameAt(2)); // after the stop: not recorded
        QMetaObject::invokeMethod(feed, [] {}, Qt::BlockingQueuedConnection);
        QCOMPARE(feed->droppedFrames(), 0);
        {
            std::lock_guard<std::mutex> lock(mutex);
            QCOMPARE(int(stamps.size()), 300);
            for (std::size_t i = 0; i < stamps.size(); ++i)
                QCOMPARE(stamps[i], std::int64_t(100 + i));
        }

        // A feed held up while the camera goes on keeps the newest few frames
        // and says it dropped the rest; the camera's thread never waits.
        stamps.clear();
        QMetaObject::invokeMethod(feed, "onStart", Qt::QueuedConnection);
        std::mutex hold;
        hold.lock();
        QMetaObject::invokeMethod(feed, [&hold] { std::lock_guard<std::mutex> wait(hold); }, Qt::QueuedConnection);
        QTRY_VERIFY(feed->isRecording());
        QTest::ignoreMessage(QtWarningMsg, "Recording falls behind the camera, drop frame");
        for (std::int64_t i = 0; i < RecordingFeed::MaxWaitingFrames + 1; ++i) {
            VideoFrame f = greyFrame(64, 48, 80);
            f.setTimestampUs(1000 + i);
            feed->onCameraFrame(f); // as the capture thread calls it
        }
        hold.unlock();
        QMetaObject::invokeMethod(feed, [] {}, Qt::BlockingQueuedConnection);
        QCOMPARE(feed->droppedFrames(), 1);
        QCOMPARE(int(stamps.size()), RecordingFeed::MaxWaitingFrames);
        QCOMPARE(stamps.front(), std::int64_t(1001));

        QMetaObject::invokeMethod(feed, "deleteLater", Qt::QueuedConnection);
        thread.quit();
        thread.wait();
    }
};

QTEST_MAIN(RecordingFeedTest)
#include "test_gui_recording_feed.moc"
