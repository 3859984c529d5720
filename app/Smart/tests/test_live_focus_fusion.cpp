// PicAnalyse's live runs with the engine on its own thread and this test
// answering getNextVideoFrame as the processing page does: sweeps fused by
// every method in both feeding modes (with and without alignment), the frame
// selection of the hand-focus mode, the start, stop and size-change rules,
// failures inside a run and destruction during one.
#include "Smart/PicAnalyse.h"
#include "Smart/tests/FocusSeries.h"
#include "frame/I420Buffer.h"
#include "frame/RGB24Buffer.h"
#include "frame/MatConversions.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <mutex>
#include <new>

using namespace focusseries;

namespace {

VideoFrame rgbFrame(const cv::Mat &bgr)
{
    auto buffer = RGB24Buffer::Create(bgr.cols, bgr.rows);
    cv::Mat rgb(bgr.rows, bgr.cols, CV_8UC3, buffer->MutableData(), buffer->Stride());
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return VideoFrame(buffer, 0);
}

VideoFrame i420Frame(const cv::Mat &bgr)
{
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV_I420);
    const int w = bgr.cols, h = bgr.rows;
    const uchar *y = yuv.data, *u = y + w * h, *v = u + (w / 2) * (h / 2);
    return VideoFrame(I420Buffer::Copy(w, h, y, w, u, w / 2, v, w / 2), 0);
}

// Plays the page: answers every getNextVideoFrame with the next frame, and
// records what the engine reports. Lives in the test thread.
class Page : public QObject
{
    Q_OBJECT
public:
    Page(PicAnalyse *engine, QVector<VideoFrame> frames) : m_engine(engine), frames(std::move(frames))
    {
        connect(engine, &PicAnalyse::getNextVideoFrame, this, &Page::onNext, Qt::QueuedConnection);
        connect(engine, &PicAnalyse::showDstPix, this, [this](const QPixmap &p) { shown.append(p); },
                Qt::QueuedConnection);
        connect(engine, &PicAnalyse::fusionEnd, this, [this](PicAnalyse::FusionResult r) { ends.append(r); },
                Qt::QueuedConnection);
    }
    void start()
    {
        QMetaObject::invokeMethod(m_engine, "onStart", Qt::QueuedConnection);
        send();
    }
    void stop() { QMetaObject::invokeMethod(m_engine, "onStop", Qt::QueuedConnection); }
    void send()
    {
        if (next < frames.size() && next != holdAt)
            QMetaObject::invokeMethod(m_engine, "onRecvVideoFrame", Qt::QueuedConnection,
                                      Q_ARG(VideoFrame, frames[next++]));
    }
    void release()
    {
        holdAt = -1;
        send();
    }

    QVector<VideoFrame> frames;
    int next = 0;
    int holdAt = -1; // stop feeding before this frame until release()
    int requests = 0;
    QVector<QPixmap> shown;
    QVector<PicAnalyse::FusionResult> ends;

private slots:
    void onNext()
    {
        ++requests;
        send();
    }

private:
    PicAnalyse *m_engine;
};

// Frames the worker fused, by their index in a list of known scenes.
struct FusedLog
{
    std::mutex mutex;
    std::vector<cv::Mat> scenes;
    std::vector<int> fused; // not implicitly shared: read across threads

    void record(const cv::Mat &frame)
    {
        std::lock_guard<std::mutex> lock(mutex);
        int found = -1;
        for (int i = 0; i < int(scenes.size()); ++i)
            if (cv::norm(frame, scenes[i], cv::NORM_INF) == 0)
                found = i;
        fused.push_back(found);
    }
    QVector<int> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return QVector<int>(fused.begin(), fused.end());
    }
};

const cv::Size kSize(256, 192);

} // namespace

class TestLiveFocusFusion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sweepApproachesReference_data();
    void sweepApproachesReference();
    void selectionKeepsSharpestDistinctFrames();
    void queueHoldsAtMostThree();
    void startStopAndSizeRules();
    void failureEndsRun_data();
    void failureEndsRun();
    void destructionDuringRun();

private:
    PicAnalyse *newEngine(int filterMode, int fusionMode, bool align);
    // Feeds all frames, then stops; returns once fusionEnd arrived.
    void runToEnd(Page &page, PicAnalyse *engine);
    static void sync(PicAnalyse *engine);

    QThread m_thread;
    cv::Mat m_sharp;
    cv::Mat m_depth;
};

void TestLiveFocusFusion::initTestCase()
{
    qRegisterMetaType<VideoFrame>();
    qRegisterMetaType<PicAnalyse::FusionResult>();
    m_thread.start();
    m_sharp = sharpPicture(kSize);
    m_depth = depthMap(kSize);
}

void TestLiveFocusFusion::cleanupTestCase()
{
    m_thread.quit();
    m_thread.wait();
}

PicAnalyse *TestLiveFocusFusion::newEngine(int filterMode, int fusionMode, bool align)
{
    auto *engine = new PicAnalyse(0);
    engine->setImgFilterMode(filterMode);
    engine->setFusionMode(fusionMode);
    engine->setImgAlign(align);
    // Fusion maps at the frames' own size, as on a camera of 750000 pixels.
    engine->setFusionPixelBudget(kSize.area());
    engine->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, engine, &QObject::deleteLater);
    return engine;
}

void TestLiveFocusFusion::runToEnd(Page &page, PicAnalyse *engine)
{
    const int ends = page.ends.size();
    page.start();
    QTRY_COMPARE_WITH_TIMEOUT(page.requests, page.frames.size(), 120000);
    QTRY_COMPARE_WITH_TIMEOUT(engine->queuedFrameCount(), 0, 60000);
    page.stop();
    QTRY_COMPARE_WITH_TIMEOUT(page.ends.size(), ends + 1, 60000);
}

void TestLiveFocusFusion::sync(PicAnalyse *engine)
{
    // Everything the engine emitted before this round trip arrives here.
    QMetaObject::invokeMethod(engine, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
}

void TestLiveFocusFusion::sweepApproachesReference_data()
{
    QTest::addColumn<int>("filterMode");
    QTest::addColumn<int>("fusionMode");
    QTest::addColumn<bool>("align");
    QTest::addColumn<double>("gain");
    // Gains over the first frame (focus at depth 0), in dB, against the
    // all-in-focus picture; measured 6 to 10 dB unaligned and 4 to 6 dB
    // aligned, where every fused frame is resampled once more and carries
    // about 0.1 px of error from the frame-to-frame estimate.
    const char *methods[] = {"fast", "medium", "slow"};
    for (int filter = 0; filter < 2; ++filter)
        for (int method = 0; method < 3; ++method)
            for (bool align : {false, true})
                QTest::addRow("%s, %s%s", filter ? "selected" : "direct", methods[method], align ? ", aligned" : "")
                    << filter << method << align << (align ? 3.0 : 5.0);
}

void TestLiveFocusFusion::sweepApproachesReference()
{
    QFETCH(int, filterMode);
    QFETCH(int, fusionMode);
    QFETCH(bool, align);
    QFETCH(double, gain);
    // Direct: one frame per focus step. Selected: the focus turned by hand,
    // four windows of ten frames. With alignment every frame drifts by
    // 0.6, -0.4 px and 0.05 % in scale; the fused picture stays in the
    // first frame's geometry.
    const int count = filterMode == 0 ? 9 : 41;
    QVector<VideoFrame> frames;
    for (int k = 0; k < count; ++k) {
        cv::Mat f = focusPicture(m_sharp, m_depth, float(k) / float(count - 1));
        if (align)
            f = moved(f, 0.6f * k, -0.4f * k, 0.0005f * k);
        f = noisy(f, 1.0, k);
        frames.append(k % 2 ? i420Frame(f) : rgbFrame(f));
    }
    PicAnalyse *engine = newEngine(filterMode, fusionMode, align);
    Page page(engine, frames);
    runToEnd(page, engine);
    QCOMPARE(page.ends, QVector<PicAnalyse::FusionResult>{PicAnalyse::Finished});
    QVERIFY(page.shown.size() >= (filterMode == 0 ? count : 3));
    const double first = psnr(QImageToMat(page.shown.first().toImage()), m_sharp, 24);
    const double fused = psnr(QImageToMat(page.shown.last().toImage()), m_sharp, 24);
    qInfo("first frame %.2f dB, fused %.2f dB", first, fused);
    QVERIFY(fused > first + gain);
    QMetaObject::invokeMethod(engine, "deleteLater");
}

void TestLiveFocusFusion::selectionKeepsSharpestDistinctFrames()
{
    // Scenes 1..3 sharp, each the one sharp frame of its window (at
    // positions 4, 9 and 0); window 4's sharpest repeats scene 3 and is
    // dropped as a near duplicate. The fillers are a blurred scene 0.
    FusedLog log;
    for (int s = 0; s < 4; ++s)
        log.scenes.push_back(sharpPicture(kSize, 20 + s));
    cv::Mat filler;
    cv::GaussianBlur(log.scenes[0], filler, cv::Size(0, 0), 3.0);
    QVector<VideoFrame> frames{rgbFrame(filler)};
    const int sharpAt[4][2] = {{4, 1}, {9, 2}, {0, 3}, {5, 3}};
    for (const auto &w : sharpAt)
        for (int i = 0; i < 10; ++i)
            frames.append(rgbFrame(i == w[0] ? log.scenes[w[1]] : filler));

    PicAnalyse *engine = newEngine(1, 0, false);
    engine->setFusionStepHook([&log](const cv::Mat &f) { log.record(f); });
    Page page(engine, frames);
    runToEnd(page, engine);
    QCOMPARE(log.snapshot(), QVector<int>({1, 2, 3}));
    QCOMPARE(page.requests, frames.size());

    // A motionless scene queues nothing: the picture shown stays the first.
    FusedLog still;
    PicAnalyse *quiet = newEngine(1, 1, false);
    quiet->setFusionStepHook([&still](const cv::Mat &f) { still.record(f); });
    Page motionless(quiet, QVector<VideoFrame>(31, rgbFrame(m_sharp)));
    runToEnd(motionless, quiet);
    QVERIFY(still.snapshot().isEmpty());
    QCOMPARE(motionless.shown.size(), 1);
    QMetaObject::invokeMethod(engine, "deleteLater");
    QMetaObject::invokeMethod(quiet, "deleteLater");
}

void TestLiveFocusFusion::queueHoldsAtMostThree()
{
    // Six windows, each with a distinct sharp scene; the worker is held in
    // its first fusion step while the other five candidates arrive.
    FusedLog log;
    for (int s = 0; s < 7; ++s)
        log.scenes.push_back(sharpPicture(kSize, 40 + s));
    cv::Mat filler;
    cv::GaussianBlur(log.scenes[0], filler, cv::Size(0, 0), 3.0);
    QVector<VideoFrame> frames{rgbFrame(filler)};
    for (int w = 1; w <= 6; ++w)
        for (int i = 0; i < 10; ++i)
            frames.append(rgbFrame(i == 3 ? log.scenes[w] : filler));

    QSemaphore entered, gate;
    PicAnalyse *engine = newEngine(1, 0, false);
    engine->setFusionStepHook([&](const cv::Mat &f) {
        log.record(f);
        entered.release();
        gate.acquire();
    });
    Page page(engine, frames);
    page.holdAt = 11; // until the worker holds candidate 1
    page.start();
    QTRY_COMPARE(entered.available(), 1);
    page.release();
    QTRY_COMPARE_WITH_TIMEOUT(page.requests, frames.size(), 60000);
    QCOMPARE(engine->queuedFrameCount(), 3);
    gate.release(100);
    QTRY_COMPARE(log.snapshot().size(), 4);
    QTRY_COMPARE(engine->queuedFrameCount(), 0);
    page.stop();
    QTRY_COMPARE(page.ends.size(), 1);
    QCOMPARE(log.snapshot(), QVector<int>({1, 2, 3, 4}));
    QMetaObject::invokeMethod(engine, "deleteLater");
}

void TestLiveFocusFusion::startStopAndSizeRules()
{
    const cv::Mat a = focusPicture(m_sharp, m_depth, 0.f), b = focusPicture(m_sharp, m_depth, 1.f);
    cv::Mat other;
    cv::resize(a, other, cv::Size(128, 96));
    PicAnalyse *engine = newEngine(0, 0, false);
    // An empty frame is skipped and answered; the next frame of another
    // size ends the run without a request.
    Page page(engine, {rgbFrame(a), i420Frame(b), VideoFrame(), rgbFrame(b), rgbFrame(other), rgbFrame(a)});
    page.stop(); // without a run: nothing
    page.start();
    QTRY_COMPARE(page.ends.size(), 1);
    QCOMPARE(page.ends[0], PicAnalyse::FrameSizeChanged);
    QCOMPARE(page.requests, 4);
    QCOMPARE(page.shown.size(), 3); // the first frame, then one per fused frame
    page.stop();
    page.release(); // a frame after the end is ignored
    sync(engine);
    QCOMPARE(page.requests, 4);
    QCOMPARE(page.shown.size(), 3);
    QCOMPARE(page.ends.size(), 1);

    // A start during a run changes nothing; one fusionEnd per run.
    page.frames = {rgbFrame(a), rgbFrame(b), rgbFrame(a)};
    page.next = 0;
    page.requests = 0;
    page.holdAt = 2;
    page.shown.clear();
    page.start();
    QTRY_COMPARE(page.requests, 2);
    QMetaObject::invokeMethod(engine, "onStart", Qt::QueuedConnection);
    page.release();
    QTRY_COMPARE(page.requests, 3);
    page.stop();
    page.stop();
    QTRY_COMPARE(page.ends.size(), 2);
    QCOMPARE(page.ends[1], PicAnalyse::Finished);
    QCOMPARE(page.shown.size(), 3);
    // The third frame was fused, not shown as the first of a new run.
    QVERIFY(cv::norm(QImageToMat(page.shown.last().toImage()), a, cv::NORM_INF) > 0);
    sync(engine);
    QCOMPARE(page.ends.size(), 2);
    QMetaObject::invokeMethod(engine, "deleteLater");
}

void TestLiveFocusFusion::failureEndsRun_data()
{
    QTest::addColumn<int>("filterMode");
    QTest::addColumn<int>("kind");
    QTest::newRow("direct, image library") << 0 << 0;
    QTest::newRow("direct, out of memory") << 0 << 1;
    QTest::newRow("selected, image library") << 1 << 0;
    QTest::newRow("selected, out of memory") << 1 << 1;
}

void TestLiveFocusFusion::failureEndsRun()
{
    QFETCH(int, filterMode);
    QFETCH(int, kind);
    std::atomic<int> calls{0};
    PicAnalyse *engine = newEngine(filterMode, 1, false);
    engine->setFusionStepHook([&](const cv::Mat &) {
        if (calls++ > 0)
            return;
        if (kind == 0)
            CV_Error(cv::Error::StsError, "injected");
        throw std::bad_alloc();
    });
    QVector<VideoFrame> frames;
    for (int k = 0; k < 31; ++k)
        frames.append(rgbFrame(focusPicture(m_sharp, m_depth, k / 30.f)));
    Page page(engine, frames);
    page.start();
    QTRY_COMPARE(page.ends.size(), 1);
    QCOMPARE(page.ends[0], PicAnalyse::FusionFailed);
    if (filterMode == 0)
        QCOMPARE(page.requests, 1); // no request after the failed frame

    // The engine goes on: a new run fuses.
    page.next = 0;
    page.requests = 0;
    page.shown.clear();
    runToEnd(page, engine);
    QCOMPARE(page.ends.size(), 2);
    QCOMPARE(page.ends[1], PicAnalyse::Finished);
    QVERIFY(page.shown.size() >= 2);
    QMetaObject::invokeMethod(engine, "deleteLater");
}

void TestLiveFocusFusion::destructionDuringRun()
{
    // The engine goes away while its worker fuses: the worker is stopped
    // and joined (a joinable thread left behind would end the program).
    std::atomic<int> calls{0};
    PicAnalyse *engine = newEngine(1, 2, true);
    engine->setFusionStepHook([&](const cv::Mat &) { ++calls; });
    // Eleven planes repeated, so that consecutive windows pick different
    // frames and the worker keeps fusing.
    QVector<VideoFrame> sweep, frames;
    for (int k = 0; k < 11; ++k)
        sweep.append(rgbFrame(focusPicture(m_sharp, m_depth, k / 10.f)));
    for (int k = 0; k < 200; ++k)
        frames.append(sweep[k % 11]);
    QPointer<PicAnalyse> alive(engine);
    Page page(engine, frames);
    page.start();
    QTRY_VERIFY(calls.load() > 0);
    page.holdAt = page.next; // the page stops feeding
    QMetaObject::invokeMethod(engine, "deleteLater");
    QTRY_VERIFY(alive.isNull());
    const int after = calls.load();
    QCOMPARE(page.ends.size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(calls.load(), after);
}

QTEST_MAIN(TestLiveFocusFusion)
#include "test_live_focus_fusion.moc"
