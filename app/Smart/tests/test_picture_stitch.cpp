// PictureStitch on tiles cut at known offsets from a specimen made at run
// time: the live engine on its own thread fed VideoFrames of both buffer
// kinds (placement, panorama, rectangle colours, growth, run signals, seams,
// faults), the registration steps alone, and the static pipeline (both page
// settings, failures, progress, fall-back, list handling, exceptions, the
// pipeline's own stages against the library's).
#include "Smart/BandBlender.h"
#include "Smart/ExactNearestMatcher.h"
#include "Smart/FlatScanFocal.h"
#include "Smart/GraphCutSeams.h"
#include "Smart/PictureStitch.h"
#include "Smart/RayBundleAdjuster.h"
#include "Smart/SeamGraph.h"
#include "Smart/tests/StitchPictures.h"

#include "frame/AlignedMalloc.h"
#include "frame/MatConversions.h"

#include <QPainter>
#include <QThread>
#include <QtTest>

#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/detail/gcgraph.hpp>
#include <opencv2/stitching/detail/blenders.hpp>
#include <opencv2/stitching/detail/matchers.hpp>
#include <opencv2/stitching/detail/seam_finders.hpp>

#include <atomic>
#include <cfloat>
#include <memory>
#include <functional>
#include <new>
#include <set>

using namespace StitchPictures;

namespace {

constexpr int kW = 640, kH = 480;
constexpr int kStepX = 256, kStepY = 192; // 0.4 of a frame side

const cv::Mat &source()
{
    static const cv::Mat s = specimen(3400, 2700);
    return s;
}
const cv::Point kStart(1380, 1110); // leaves room for the spiral on every side

struct Frame
{
    VideoFrame frame;
    cv::Point truth{-1, -1}; // specimen position of a frame that may be placed
};

// One rest after a move: a motion-blurred frame on the way (too small a
// step to be placed), then two still frames at the rest.
void addRest(std::vector<Frame> &out, cv::Point from, cv::Point to, double rotation = 0)
{
    const int n = static_cast<int>(out.size());
    const cv::Point mid = from + (to - from) / 4;
    out.push_back({toVideoFrame(tile(source(), mid.x, mid.y, kW, kH, {0, 2, 0, 15, unsigned(n)}),
                                n % 2 ? BufferKind::I420 : BufferKind::RGB24)});
    for (int k = 1; k <= 2; ++k)
        out.push_back({toVideoFrame(tile(source(), to.x, to.y, kW, kH, {rotation, 2, 0.6, 0, unsigned(n + k)}),
                                    (n + k) % 2 ? BufferKind::I420 : BufferKind::RGB24),
                       to});
}

// Right 4, down 4, left 8, up 8: the canvas grows on every side once and
// the path never comes back over itself.
std::vector<cv::Point> spiral()
{
    std::vector<cv::Point> rests{kStart};
    auto go = [&](int dx, int dy, int steps) {
        for (int i = 0; i < steps; ++i)
            rests.push_back(rests.back() + cv::Point(dx, dy));
    };
    go(kStepX, 0, 4);
    go(0, kStepY, 4);
    go(-kStepX, 0, 8);
    go(0, -kStepY, 8);
    return rests;
}

std::vector<Frame> panFrames(const std::vector<cv::Point> &rests)
{
    std::vector<Frame> frames{{toVideoFrame(tile(source(), rests[0].x, rests[0].y, kW, kH, {0, 2, 0, 0, 99}),
                                            BufferKind::I420),
                               rests[0]}};
    for (std::size_t i = 1; i < rests.size(); ++i)
        addRest(frames, rests[i - 1], rests[i], i % 5 == 0 ? 0.1 : 0.0);
    return frames;
}

cv::Mat qimageToBgr(const QImage &image)
{
    return QImageToMat(image.convertToFormat(QImage::Format_RGB888));
}

// What the engine emitted, in order, as the page would see it.
struct Event
{
    enum Kind { Dst, Ref, Cur, End, Failed } kind;
    QRect rect;
    QColor color;
    QImage image;
    bool global = false;
    int result = 0;
};

// The engine on its own thread; every getNextVideoFrame is answered with the
// next frame of the script, as the page does.
class LiveRig : public QObject
{
public:
    explicit LiveRig(int mode)
    {
        engine = new PictureStitch(0);
        engine->setStitchMode(mode);
        engine->moveToThread(&thread);
        connect(&thread, &QThread::finished, engine, &QObject::deleteLater);
        connect(engine, &PictureStitch::getNextVideoFrame, this, [this] {
            ++requests;
            feed();
        });
        connect(engine, &PictureStitch::showDstImg, this, [this](QImage img, QRect rect, bool global) {
            events.push_back({Event::Dst, rect, QColor(), img, global});
        });
        connect(engine, &PictureStitch::showRefRect, this,
                [this](QRect rect, QColor color) { events.push_back({Event::Ref, rect, color}); });
        connect(engine, &PictureStitch::showCurRect, this,
                [this](QRect rect, QColor color) { events.push_back({Event::Cur, rect, color}); });
        connect(engine, &PictureStitch::stitchEnd, this, [this] { events.push_back({Event::End}); });
        connect(engine, &PictureStitch::stitchFailed, this, [this](PictureStitch::StitchResult r) {
            events.push_back({Event::Failed, {}, {}, {}, false, int(r)});
            failed = true;
        });
        thread.start();
    }
    ~LiveRig() override
    {
        thread.quit();
        thread.wait();
    }

    void invoke(std::function<void(PictureStitch *)> call)
    {
        QMetaObject::invokeMethod(engine, [this, call] { call(engine); }, Qt::QueuedConnection);
    }
    // Waits until every call queued so far has run and its signals arrived
    // (a static run may take minutes under a sanitizer).
    void flush()
    {
        std::atomic<bool> done{false};
        QMetaObject::invokeMethod(engine, [this, &done] {
            QMetaObject::invokeMethod(this, [&done] { done = true; }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(done, 600000);
    }
    void start() { invoke([](PictureStitch *e) { e->onStart(); }); }
    void stop() { invoke([](PictureStitch *e) { e->onStop(); }); }
    void feed()
    {
        if (next >= frames.size()) {
            finished = true;
            return;
        }
        const VideoFrame f = frames[next++].frame;
        invoke([f](PictureStitch *e) { e->onRecvVideoFrame(f); });
    }
    // Starts a run and feeds the whole script (or until the run fails).
    bool run()
    {
        start();
        feed();
        return QTest::qWaitFor([this] { return finished || failed; }, 240000);
    }
    std::vector<Event> of(Event::Kind kind) const
    {
        std::vector<Event> out;
        for (const auto &e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }

    QThread thread;
    PictureStitch *engine;
    std::vector<Frame> frames;
    std::size_t next = 0;
    int requests = 0;
    bool finished = false;
    bool failed = false;
    std::vector<Event> events;
};

// Per handled frame (one current rectangle each): its colour and the rect
// of the placement it caused, if any; frames that emitted nothing (skipped)
// are left out.
struct FrameOutcome
{
    QColor color;
    QRect placed;
};
std::vector<FrameOutcome> outcomes(const std::vector<Event> &events)
{
    std::vector<FrameOutcome> out;
    QRect pending;
    for (const auto &e : events) {
        if (e.kind == Event::Ref && e.color == QColor(Qt::blue))
            pending = e.rect;
        if (e.kind == Event::Cur && !e.rect.isNull()) {
            out.push_back({e.color, pending});
            pending = QRect();
        }
    }
    return out;
}

std::vector<cv::Mat> gridTiles(int cols, int rows, int w, int h, int step, std::vector<cv::Point> *truth)
{
    std::vector<cv::Mat> tiles;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const cv::Point at(300 + c * step, 300 + r * step * h / w);
            tiles.push_back(tile(source(), at.x, at.y, w, h, {0, 1.5, 0, 0, unsigned(7 * r + c)}));
            if (truth)
                truth->push_back(at);
        }
    return tiles;
}

// Two tiles with 45 % overlap.
std::vector<cv::Mat> pairTiles()
{
    return gridTiles(2, 1, 640, 480, 352, nullptr);
}

// The adjusters' common start: AKAZE features and matches of the tiles, the
// homography estimate with rotations in single precision, and the second
// camera's focal length put off so that there is something to refine.
bool adjusterStart(const std::vector<cv::Mat> &tiles, std::vector<cv::detail::ImageFeatures> &features,
                   std::vector<cv::detail::MatchesInfo> &pairwise, std::vector<cv::detail::CameraParams> &start,
                   bool keepAll)
{
    using namespace cv::detail;
    features.assign(tiles.size(), ImageFeatures());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        computeImageFeatures(cv::AKAZE::create(), tiles[i], features[i]);
        features[i].img_idx = int(i);
    }
    BestOf2NearestMatcher(false, 0.65f, 6, 6)(features, pairwise);
    if (keepAll && leaveBiggestComponent(features, pairwise, 1.0f).size() != tiles.size())
        return false;
    if (!HomographyBasedEstimator()(features, pairwise, start))
        return false;
    for (auto &c : start) {
        cv::Mat r;
        c.R.convertTo(r, CV_32F);
        c.R = r;
    }
    start[1].focal *= 1.08;
    return true;
}

void scanSettings(PictureStitch &s)
{
    s.setEstimatorType(0);
    s.setBundleAdjust(0);
    s.setPanoramaStraighten(-1);
    s.setProjectionType(1);
}

void panoramaSettings(PictureStitch &s)
{
    s.setEstimatorType(1);
    s.setBundleAdjust(1);
    s.setPanoramaStraighten(0);
    s.setProjectionType(0);
}

struct StaticRun
{
    std::vector<std::pair<int, int>> statuses;
    QImage panorama;
    int ends = 0;
    QList<int> joined; // as told by staticStitchImagesJoined
    int total = -1;
    int joinedCount = 0; // how often it was told
};

StaticRun runStatic(PictureStitch &s)
{
    StaticRun run;
    auto c1 = QObject::connect(&s, &PictureStitch::sendStaticStitchStatus,
                               [&](PictureStitch::Status st, int pct) { run.statuses.push_back({int(st), pct}); });
    auto c2 = QObject::connect(&s, &PictureStitch::showDstImg, [&](QImage img, QRect, bool) { run.panorama = img; });
    auto c3 = QObject::connect(&s, &PictureStitch::stitchEnd, [&] { ++run.ends; });
    auto c4 = QObject::connect(&s, &PictureStitch::staticStitchImagesJoined, [&](QList<int> joined, int total) {
        run.joined = joined;
        run.total = total;
        ++run.joinedCount;
    });
    s.onStart();
    QObject::disconnect(c1);
    QObject::disconnect(c2);
    QObject::disconnect(c3);
    QObject::disconnect(c4);
    return run;
}

std::atomic<int> g_allocations{0};
std::atomic<int> g_failFrom{0}; // allocations from this one on fail
void *countingAllocator(std::size_t bytes, std::size_t alignment)
{
    return ++g_allocations >= g_failFrom ? nullptr : AlignedMalloc(bytes, alignment);
}

void throwingProbe(int index)
{
    if (index == 1)
        throw std::bad_alloc();
}


// The library's two-nearest step (the ratio test each way, a match of the
// second picture's kept unless the first's already has it) over OpenCV's
// brute-force matcher, and the library's matcher around it.
class BruteForcePairMatches : public cv::detail::FeaturesMatcher
{
public:
    explicit BruteForcePairMatches(float conf) : FeaturesMatcher(true), m_conf(conf) {}

protected:
    void match(const cv::detail::ImageFeatures &f1, const cv::detail::ImageFeatures &f2,
               cv::detail::MatchesInfo &info) override
    {
        info.matches.clear();
        if (f1.descriptors.empty() || f2.descriptors.empty())
            return;
        cv::BFMatcher bf(cv::NORM_HAMMING);
        std::vector<std::vector<cv::DMatch>> nearest, back; // knnMatch appends to what it is given
        std::set<std::pair<int, int>> forward;
        bf.knnMatch(f1.descriptors, f2.descriptors, nearest, 2);
        for (const auto &m : nearest)
            if (m.size() == 2 && m[0].distance < (1.f - m_conf) * m[1].distance) {
                info.matches.push_back(m[0]);
                forward.insert({m[0].queryIdx, m[0].trainIdx});
            }
        bf.knnMatch(f2.descriptors, f1.descriptors, back, 2);
        for (const auto &m : back)
            if (m.size() == 2 && m[0].distance < (1.f - m_conf) * m[1].distance
                && !forward.count({m[0].trainIdx, m[0].queryIdx}))
                info.matches.emplace_back(m[0].trainIdx, m[0].queryIdx, m[0].distance);
    }

private:
    float m_conf;
};

class BruteForceMatcher : public cv::detail::BestOf2NearestMatcher
{
public:
    explicit BruteForceMatcher(float conf) : BestOf2NearestMatcher(false, conf, 6, 6)
    {
        impl_ = cv::makePtr<BruteForcePairMatches>(conf);
    }
};

class BruteForceAffineMatcher : public cv::detail::AffineBestOf2NearestMatcher
{
public:
    explicit BruteForceAffineMatcher(float conf) : AffineBestOf2NearestMatcher(false, false, conf, 6)
    {
        impl_ = cv::makePtr<BruteForcePairMatches>(conf);
    }
};

// Binary descriptors drawn from a few patterns with a few bits flipped (near
// copies, many equal distances); counts 0, 1 and 2 leave too few neighbours.
cv::detail::ImageFeatures tiedFeatures(int count, int index, cv::RNG &rng)
{
    cv::detail::ImageFeatures f;
    f.img_idx = index;
    f.img_size = cv::Size(640, 480);
    cv::Mat patterns(4, 61, CV_8U);
    cv::RNG fixed(3);
    fixed.fill(patterns, cv::RNG::UNIFORM, 0, 256);
    cv::Mat d(count, 61, CV_8U);
    for (int i = 0; i < count; ++i) {
        patterns.row(rng.uniform(0, 4)).copyTo(d.row(i));
        for (int flips = rng.uniform(0, 3); flips > 0; --flips)
            d.at<uchar>(i, rng.uniform(0, 61)) ^= uchar(1 << rng.uniform(0, 8));
        f.keypoints.emplace_back(rng.uniform(0.f, 640.f), rng.uniform(0.f, 480.f), 5.f);
    }
    d.copyTo(f.descriptors);
    return f;
}

QString pairName(std::size_t k, int n)
{
    return QString("pair %1-%2").arg(int(k) / n).arg(int(k) % n);
}

// Random descriptors of `width` bytes, or with ties near copies of three
// patterns (a few bits flipped: many equal distances).
cv::Mat binaryRows(int count, int width, bool ties, cv::RNG &rng)
{
    cv::Mat d(count, width, CV_8U);
    if (count == 0)
        return d;
    if (!ties) {
        rng.fill(d, cv::RNG::UNIFORM, 0, 256);
        return d;
    }
    cv::Mat patterns(3, width, CV_8U);
    rng.fill(patterns, cv::RNG::UNIFORM, 0, 256);
    for (int i = 0; i < count; ++i) {
        patterns.row(rng.uniform(0, 3)).copyTo(d.row(i));
        for (int flips = rng.uniform(0, 3); flips > 0; --flips)
            d.at<uchar>(i, rng.uniform(0, width)) ^= uchar(1 << rng.uniform(0, 8));
    }
    return d;
}

} // namespace

class TestPictureStitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void livePanoramaBothModes_data();
    void livePanoramaBothModes();
    void livePanAtMatchingScale_data();
    void livePanAtMatchingScale();
    void cornersAsDetector();
    void rectangleColours_data();
    void rectangleColours();
    void resolutionChangeEndsRun();
    void startStopRestart();
    void seamBlending();
    void allocationFailureEndsRun_data();
    void allocationFailureEndsRun();
    void coarseMatchCases_data();
    void coarseMatchCases();
    void fineMatchCorrects();
    void textureWindowAndDifference();
    void staticPanoramas_data();
    void staticPanoramas();
    void staticFailures_data();
    void staticFailures();
    void staticRunNamesPicturesLeftOut();
    void staticUnknownFeatureFallsBack();
    void composeBadAllocReported();
    void settersDuringRuns();
    void flatScanFocal_data();
    void flatScanFocal();
    void rayAdjusterMatchesLibrary();
    void exactNearestMatcherAsBruteForce_data();
    void exactNearestMatcherAsBruteForce();
    void hammingTwoNearestAsBruteForce_data();
    void hammingTwoNearestAsBruteForce();
    void rayAdjusterNormalEquations_data();
    void rayAdjusterNormalEquations();
    void graphCutSeamsMatchLibrary_data();
    void graphCutSeamsMatchLibrary();
    void graphCutSeamsWaitForMeetingPairs_data();
    void graphCutSeamsWaitForMeetingPairs();
    void seamGraphCutsAsLibrary_data();
    void seamGraphCutsAsLibrary();
    void bandBlenderMatchesLibrary_data();
    void bandBlenderMatchesLibrary();
};

void TestPictureStitch::initTestCase()
{
    qRegisterMetaType<VideoFrame>("VideoFrame");
    qRegisterMetaType<PictureStitch::Status>("PictureStitch::Status");
    qRegisterMetaType<PictureStitch::StitchResult>("PictureStitch::StitchResult");
    QVERIFY(!source().empty());
}

void TestPictureStitch::livePanoramaBothModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bound");
    // Bounds per placement, relative to the previous one: the fine step is
    // sub-pixel and rounded (0 px); the coarse step averages key points
    // rounded to whole pixels at full resolution (640 x 480 is below the
    // matching area) and tiles turned by 0.1 degree shift their corners by
    // up to 0.6 px, so 2 px.
    QTest::newRow("high quality") << int(PictureStitch::HIGH_QUALITY) << 0;
    QTest::newRow("fast") << int(PictureStitch::FAST) << 2;
}

void TestPictureStitch::livePanoramaBothModes()
{
    QFETCH(int, mode);
    QFETCH(int, bound);
    const auto rests = spiral();
    LiveRig rig(mode);
    rig.frames = panFrames(rests);
    QVERIFY(rig.run());
    QVERIFY(!rig.failed);
    rig.stop();
    rig.flush();

    // Replay what the view sees: whole canvases replace, parts paint over.
    QImage view;
    std::vector<std::pair<QRect, cv::Point>> placements; // canvas rect, truth
    cv::Point shiftTotal(0, 0);
    int frameIndex = 0;
    QRect pendingRef;
    int grewLeft = 0, grewRight = 0, grewUp = 0, grewDown = 0;
    QImage finalCrop;
    for (const auto &e : rig.events) {
        if (e.kind == Event::Dst && e.rect.isNull()) {
            finalCrop = e.image;
        } else if (e.kind == Event::Dst && e.global) {
            if (!view.isNull()) {
                // Growth: the old view reappears shifted, apart from the new frame.
                const int dw = e.image.width() - view.width(), dh = e.image.height() - view.height();
                QVERIFY(dw > 0 || dh > 0);
                const cv::Point truthStep = rig.frames[frameIndex].truth - placements.back().second;
                const cv::Point shift(truthStep.x < 0 ? dw : 0, truthStep.y < 0 ? dh : 0);
                grewLeft += truthStep.x < 0 && dw > 0;
                grewRight += truthStep.x > 0 && dw > 0;
                grewUp += truthStep.y < 0 && dh > 0;
                grewDown += truthStep.y > 0 && dh > 0;
                shiftTotal += shift;
                for (auto &p : placements)
                    p.first.translate(shift.x, shift.y);
                QImage expected(e.image.size(), QImage::Format_RGB888);
                expected.fill(Qt::black);
                {
                    QPainter painter(&expected);
                    painter.drawImage(shift.x, shift.y, view);
                    painter.fillRect(e.rect, Qt::black);
                }
                QImage got = e.image.convertToFormat(QImage::Format_RGB888);
                {
                    QPainter painter(&got);
                    painter.fillRect(e.rect, Qt::black);
                }
                QVERIFY2(got == expected, "grown canvas does not hold the old one shifted");
            }
            view = e.image.convertToFormat(QImage::Format_RGB888);
        } else if (e.kind == Event::Dst) {
            QPainter painter(&view);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(e.rect.topLeft(), e.image);
        } else if (e.kind == Event::Ref && e.color == QColor(Qt::blue)) {
            pendingRef = e.rect;
        } else if (e.kind == Event::Cur && !e.rect.isNull()) {
            if (!pendingRef.isNull()) {
                QVERIFY2(rig.frames[frameIndex].truth.x >= 0, qPrintable(QString("frame %1 placed").arg(frameIndex)));
                placements.push_back({pendingRef, rig.frames[frameIndex].truth});
                pendingRef = QRect();
            }
            ++frameIndex;
        }
    }
    QCOMPARE(frameIndex, int(rig.frames.size()));
    QCOMPARE(int(placements.size()), int(rests.size()));
    QVERIFY(grewLeft == 1 && grewRight == 1 && grewUp == 1 && grewDown == 1);

    // Every placement against the previous one, and the growth moved the
    // positions with the content.
    for (std::size_t i = 1; i < placements.size(); ++i) {
        const QPoint step = placements[i].first.topLeft() - placements[i - 1].first.topLeft();
        const cv::Point truth = placements[i].second - placements[i - 1].second;
        QVERIFY2(std::abs(step.x() - truth.x) <= bound && std::abs(step.y() - truth.y) <= bound,
                 qPrintable(QString("placement %1: %2,%3 for %4,%5").arg(i).arg(step.x()).arg(step.y())
                                .arg(truth.x).arg(truth.y)));
    }

    // The final crop is the view inside the bounds of everything placed.
    QRect bounds;
    for (const auto &p : placements)
        bounds |= p.first;
    QCOMPARE(finalCrop.size(), bounds.size());
    QVERIFY(finalCrop.convertToFormat(QImage::Format_RGB888) == view.copy(bounds));

    // Away from seams the panorama shows the specimen: the middle of each
    // placed tile against the specimen at its true place.
    const cv::Mat pano = qimageToBgr(view);
    for (const auto &p : placements) {
        const cv::Rect inner(p.first.x() + kW / 4, p.first.y() + kH / 4, kW / 2, kH / 2);
        cv::Mat a, b, diff;
        cv::cvtColor(pano(inner), a, cv::COLOR_BGR2GRAY);
        cv::cvtColor(source()(cv::Rect(p.second.x + kW / 4, p.second.y + kH / 4, kW / 2, kH / 2)), b,
                     cv::COLOR_BGR2GRAY);
        cv::absdiff(a, b, diff);
        const double m = cv::mean(diff)[0];
        QVERIFY2(m < 6.0, qPrintable(QString("tile at %1,%2 differs by %3").arg(p.second.x).arg(p.second.y).arg(m)));
    }
}

void TestPictureStitch::livePanAtMatchingScale_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("high quality") << int(PictureStitch::HIGH_QUALITY);
    QTest::newRow("fast") << int(PictureStitch::FAST);
}

// 1920 x 1080 frames are matched at a reduced scale (about 0.66) and the
// reference is described once, when it is placed: every placement of a pan
// stays within 2 px of the truth, counted from the first.
void TestPictureStitch::livePanAtMatchingScale()
{
    QFETCH(int, mode);
    const int w = 1920, h = 1080;
    const std::vector<cv::Point> rests{{100, 100}, {676, 100}, {1252, 100}, {1252, 532}, {1252, 964}, {676, 964}};
    std::vector<std::pair<VideoFrame, cv::Point>> frames; // truth of frames that may be placed
    frames.push_back({toVideoFrame(tile(source(), 100, 100, w, h, {0, 2, 0, 0, 1}), BufferKind::I420), rests[0]});
    for (std::size_t i = 1; i < rests.size(); ++i) {
        const cv::Point mid = rests[i - 1] + (rests[i] - rests[i - 1]) / 4;
        frames.push_back({toVideoFrame(tile(source(), mid.x, mid.y, w, h, {0, 2, 0, 15, unsigned(10 * i)}),
                                       BufferKind::I420),
                          {-1, -1}});
        for (unsigned k = 1; k <= 2; ++k)
            frames.push_back({toVideoFrame(tile(source(), rests[i].x, rests[i].y, w, h, {0, 2, 0, 0, unsigned(10 * i + k)}),
                                           BufferKind::RGB24),
                              rests[i]});
    }

    PictureStitch s;
    s.setStitchMode(mode);
    std::vector<std::pair<QPoint, cv::Point>> placements; // canvas, truth
    std::size_t current = 0;
    bool grew = false;
    QObject::connect(&s, &PictureStitch::showDstImg, [&](QImage, QRect rect, bool global) {
        if (rect.isNull())
            return;
        grew = grew || (global && !placements.empty());
        placements.push_back({rect.topLeft(), frames[current].second});
    });
    s.onStart();
    for (current = 0; current < frames.size(); ++current) {
        s.onRecvVideoFrame(frames[current].first);
        QVERIFY2(placements.empty() || placements.back().second.x >= 0, qPrintable(QString("frame %1").arg(current)));
    }
    s.onStop();
    QVERIFY(!grew); // the pan stays on the first canvas: positions compare directly
    QCOMPARE(int(placements.size()), int(rests.size()));
    for (std::size_t i = 1; i < placements.size(); ++i) {
        const QPoint d = placements[i].first - placements[0].first;
        const cv::Point t = placements[i].second - placements[0].second;
        QVERIFY2(std::hypot(d.x() - t.x, d.y() - t.y) <= 2.0,
                 qPrintable(QString("rest %1: %2,%3 for %4,%5").arg(i).arg(d.x()).arg(d.y()).arg(t.x).arg(t.y)));
    }
}

// The coarse step's corner measure (in bands) and selection against
// OpenCV's GFTT detector with the same settings and the overlap as its
// mask: the same points, in the same order (the order decides the matches
// and the consensus).
void TestPictureStitch::cornersAsDetector()
{
    cv::Mat gray;
    cv::cvtColor(tile(source(), 200, 150, 1600, 1100, {0, 4, 0, 0, 5}), gray, cv::COLOR_BGR2GRAY);
    // The measure computed in uneven bands is the whole picture's, to the
    // last bit of single precision (the box filter's running sums start at
    // another row).
    cv::Mat whole, eig(gray.size(), CV_32FC1, cv::Scalar(-1));
    cv::cornerMinEigenVal(gray, whole, 3, 3);
    const int third = gray.rows / 3;
    for (const cv::Range band : {cv::Range(0, 1), cv::Range(1, third), cv::Range(third, third + 1),
                                 cv::Range(third + 1, gray.rows)})
        PictureStitch::cornerMeasureRows(gray, eig, band);
    double largest = 0;
    cv::minMaxLoc(whole, nullptr, &largest);
    QVERIFY(cv::norm(eig, whole, cv::NORM_INF) <= 1e-6 * largest);
    auto detector = cv::GFTTDetector::create(1000, 0.01, 1.0, 3, false, 0.04);
    const cv::Rect all(0, 0, gray.cols, gray.rows);
    struct Case
    {
        cv::Rect rect;
        int count; // -1: fewer than 1000, more than 0; -2: fewer than 1000
    };
    const Case cases[] = {{all, 1000},
                          {{640, 0, 960, 1100}, 1000},
                          {{0, 400, 1600, 700}, 1000},
                          {{100, 120, 60, 40}, -1},
                          {{1500, 1000, 200, 200}, -1}, // partly outside
                          {{1, 1, 3, 3}, -2},
                          {{0, 0, 0, 0}, 0}};
    for (const Case &c : cases) {
        cv::Mat mask(gray.size(), CV_8UC1, cv::Scalar(0));
        mask(c.rect & all).setTo(255);
        std::vector<cv::KeyPoint> expected, got;
        detector->detect(gray, expected, mask);
        PictureStitch::selectCorners(eig, c.rect, got);
        const QString where = QString("rect %1,%2 %3x%4").arg(c.rect.x).arg(c.rect.y).arg(c.rect.width)
                                  .arg(c.rect.height);
        if (c.count >= 0)
            QVERIFY2(int(expected.size()) == c.count, qPrintable(where));
        else
            QVERIFY2((c.count == -2 || !expected.empty()) && expected.size() < 1000, qPrintable(where));
        QVERIFY2(got.size() == expected.size(), qPrintable(where));
        for (std::size_t i = 0; i < got.size(); ++i)
            QVERIFY2(got[i].pt == expected[i].pt, qPrintable(where + QString(" corner %1").arg(i)));
    }
    // A flat picture has no corners.
    cv::Mat flatEig;
    cv::cornerMinEigenVal(cv::Mat(300, 300, CV_8UC1, cv::Scalar(90)), flatEig, 3, 3);
    std::vector<cv::KeyPoint> none;
    PictureStitch::selectCorners(flatEig, cv::Rect(0, 0, 300, 300), none);
    QVERIFY(none.empty());
}

void TestPictureStitch::rectangleColours_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("turn");
    QTest::addColumn<int>("turnedColour");
    // A 0.3 degree turn passes the fast limit (0.5); 1 degree fails the
    // high-quality one (0.2). The limits themselves: coarseMatchCases.
    QTest::newRow("high quality, 1 degree") << int(PictureStitch::HIGH_QUALITY) << 1.0 << 3;
    QTest::newRow("fast, 0.3 degree") << int(PictureStitch::FAST) << 0.3 << 0;
}

void TestPictureStitch::rectangleColours()
{
    QFETCH(int, mode);
    QFETCH(double, turn);
    QFETCH(int, turnedColour);
    const QColor colours[4] = {Qt::yellow, Qt::green, Qt::red, Qt::magenta};
    const cv::Point p0 = kStart, p1 = kStart + cv::Point(200, 0);
    auto still = [&](cv::Point at, unsigned seed, BufferKind kind) {
        return toVideoFrame(tile(source(), at.x, at.y, kW, kH, {0, 2, 0, 0, seed}), kind);
    };
    cv::Mat flat(kH, kW, CV_8UC3, cv::Scalar(90, 100, 110));
    struct Row
    {
        VideoFrame frame;
        int colour; // -1: not checked, -2: skipped, -3: anything but magenta
        int placed; // -1: not checked
    };
    const bool hq = mode == PictureStitch::HIGH_QUALITY;
    // The frames at p1 (3 to 5): the stage moves, then rests; exactly one
    // of them is placed, which one depends on the mode's stillness limit.
    const std::vector<Row> rows = {
        {still(p0, 1, BufferKind::I420), 0, 1},                                           // first frame
        {still(p0, 2, BufferKind::RGB24), 0, 0},                                          // step too small
        {still(p0 + cv::Point(500, 0), 6, BufferKind::RGB24), 0, 0},                     // step too large
        {toVideoFrame(tile(source(), p1.x, p1.y, kW, kH, {0, 2, 0, 15, 3}), BufferKind::I420), hq ? 1 : -1,
         hq ? 0 : -1},                                                                    // moving
        {still(p1, 4, BufferKind::RGB24), -1, -1},
        {still(p1, 5, BufferKind::I420), 0, -1},
        {toVideoFrame(tile(source(), p1.x + 200, p1.y, kW, kH, {turn, 2, 0, 0, 7}), BufferKind::I420),
         turnedColour == 3 ? 3 : -3, turnedColour == 3 ? 0 : -1},                        // turned
        {toVideoFrame(flat, BufferKind::RGB24), 2, 0},                                    // too few points
        {VideoFrame(), -2, 0},                                                            // empty: skipped
        {toVideoFrame(flat, BufferKind::I420), 2, 0},
    };
    LiveRig rig(mode);
    for (const auto &r : rows)
        rig.frames.push_back({r.frame});
    QVERIFY(rig.run());
    rig.flush();
    QVERIFY(!rig.failed);
    QCOMPARE(rig.requests, int(rows.size()));

    const auto got = outcomes(rig.events);
    std::vector<Row> handled;
    for (const auto &r : rows)
        if (r.colour != -2)
            handled.push_back(r);
    QCOMPARE(got.size(), handled.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const QString where = QString("frame %1 colour %2").arg(i).arg(got[i].color.name());
        if (handled[i].colour >= 0)
            QVERIFY2(got[i].color == colours[handled[i].colour], qPrintable(where));
        if (handled[i].colour == -3)
            QVERIFY2(got[i].color != QColor(Qt::magenta), qPrintable(where));
        if (handled[i].placed >= 0)
            QVERIFY2(got[i].placed.isNull() != bool(handled[i].placed), qPrintable(where + " placement"));
    }
    std::vector<QRect> atP1;
    for (int i = 3; i <= 5; ++i)
        if (!got[i].placed.isNull())
            atP1.push_back(got[i].placed);
    QCOMPARE(int(atP1.size()), 1);
    const QPoint step = atP1[0].topLeft() - got[0].placed.topLeft();
    QVERIFY(std::abs(step.x() - 200) <= 1 && std::abs(step.y()) <= 1);
}

void TestPictureStitch::resolutionChangeEndsRun()
{
    LiveRig rig(PictureStitch::HIGH_QUALITY);
    rig.frames = {{toVideoFrame(tile(source(), kStart.x, kStart.y, kW, kH), BufferKind::RGB24)},
                  {toVideoFrame(tile(source(), kStart.x, kStart.y, kW / 2, kH / 2), BufferKind::I420)}};
    QVERIFY(rig.run());
    rig.flush();
    QVERIFY(rig.failed);
    QCOMPARE(rig.requests, 1); // none after the frame that ended the run
    const auto &ev = rig.events;
    QVERIFY(ev.size() >= 6);
    const std::size_t n = ev.size();
    QCOMPARE(int(ev[n - 5].kind), int(Event::Dst));
    QVERIFY(ev[n - 5].rect.isNull() && ev[n - 5].global);
    QCOMPARE(ev[n - 5].image.size(), QSize(kW, kH)); // the panorama so far is kept
    const cv::Mat kept = qimageToBgr(ev[n - 5].image);
    cv::Mat diff;
    cv::absdiff(kept, source()(cv::Rect(kStart.x, kStart.y, kW, kH)), diff);
    QVERIFY(cv::mean(diff)[0] < 1.0);
    QCOMPARE(int(ev[n - 4].kind), int(Event::Cur));
    QVERIFY(ev[n - 4].rect.isNull() && !ev[n - 4].color.isValid());
    QCOMPARE(int(ev[n - 3].kind), int(Event::Ref));
    QVERIFY(ev[n - 3].rect.isNull() && !ev[n - 3].color.isValid());
    QCOMPARE(int(ev[n - 2].kind), int(Event::End));
    QCOMPARE(int(ev[n - 1].kind), int(Event::Failed));
    QCOMPARE(ev[n - 1].result, int(PictureStitch::ERROR_INCONSISTENT_RESOLUTION));
}

void TestPictureStitch::startStopRestart()
{
    LiveRig rig(PictureStitch::FAST);
    const VideoFrame f = toVideoFrame(tile(source(), kStart.x, kStart.y, kW, kH), BufferKind::I420);
    rig.frames = {{f}};
    QVERIFY(rig.run());
    rig.flush();
    auto kinds = [&] {
        std::vector<int> k;
        for (const auto &e : rig.events)
            k.push_back(e.kind);
        return k;
    };
    // Start clears (End); the first frame: whole canvas, reference, current.
    QCOMPARE(kinds(), (std::vector<int>{Event::End, Event::Dst, Event::Ref, Event::Cur}));
    QCOMPARE(rig.events[1].image.size(), QSize(4 * kW, 4 * kH));
    QCOMPARE(rig.events[1].rect, QRect(kW * 3 / 2, kH * 3 / 2, kW, kH));
    QCOMPARE(rig.events[3].color, QColor(Qt::yellow));

    rig.events.clear();
    rig.stop();
    rig.stop(); // a second stop does nothing
    rig.flush();
    QCOMPARE(kinds(), (std::vector<int>{Event::Dst, Event::Cur, Event::Ref, Event::End}));
    QVERIFY(rig.events[0].rect.isNull() && rig.events[0].global);
    QCOMPARE(rig.events[0].image.size(), QSize(kW, kH));

    // Frames after the stop are ignored; a restart begins a new canvas.
    rig.events.clear();
    rig.invoke([f](PictureStitch *e) { e->onRecvVideoFrame(f); });
    rig.flush();
    QVERIFY(rig.events.empty());
    rig.start();
    rig.invoke([f](PictureStitch *e) { e->onRecvVideoFrame(f); });
    rig.flush();
    QCOMPARE(kinds(), (std::vector<int>{Event::End, Event::Dst, Event::Ref, Event::Cur}));
    QCOMPARE(rig.events[1].image.size(), QSize(4 * kW, 4 * kH));
}

void TestPictureStitch::seamBlending()
{
    // The distance transform on its own: one seed in a 3 x 5 field.
    cv::Mat m(3, 5, CV_8UC1, cv::Scalar(255));
    m.at<uchar>(1, 2) = 0;
    PictureStitch::chamferDistance(m);
    const cv::Mat expected = (cv::Mat_<uchar>(3, 5) << 255, 2, 1, 2, 255, 255, 1, 0, 1, 255, 255, 2, 1, 2, 255);
    QCOMPARE(cv::countNonZero(m != expected), 0);

    // Frame 1 with a pure black square on its right; frame 2, brighter by
    // 40, placed 224 px to the right of it (RGB frames: exact pixels).
    const int dx = 224;
    cv::Mat first = tile(source(), kStart.x, kStart.y, kW, kH);
    const cv::Rect square(560, 200, 40, 40);
    first(square).setTo(cv::Scalar(0, 0, 0));
    cv::Mat second = tile(source(), kStart.x + dx, kStart.y, kW, kH);
    second += cv::Scalar(40, 40, 40);
    LiveRig rig(PictureStitch::HIGH_QUALITY);
    rig.frames = {{toVideoFrame(first, BufferKind::RGB24)},
                  {toVideoFrame(second, BufferKind::RGB24)},
                  {toVideoFrame(second, BufferKind::RGB24)}};
    QVERIFY(rig.run());
    rig.flush();
    const auto got = outcomes(rig.events);
    QCOMPARE(got.size(), std::size_t(3));
    QVERIFY(!got[2].placed.isNull());
    const int placedDx = got[2].placed.x() - got[0].placed.x();
    QVERIFY(std::abs(placedDx - dx) <= 1);
    QCOMPARE(got[2].placed.y(), got[0].placed.y());
    QImage part;
    for (const auto &e : rig.events)
        if (e.kind == Event::Dst && e.rect == got[2].placed)
            part = e.image;
    QVERIFY(!part.isNull());
    const cv::Mat out = qimageToBgr(part);
    const int overlap = kW - placedDx;

    // Over unpainted canvas the frame keeps its pixels exactly, black
    // square of frame 1 included.
    const cv::Rect fresh(overlap + 1, 0, kW - overlap - 1, kH);
    QCOMPARE(cv::norm(out(fresh), second(fresh), cv::NORM_INF), 0.0);
    const cv::Rect inSecond(square.x - placedDx, square.y, square.width, square.height);
    QCOMPARE(cv::norm(out(inSecond), second(inSecond), cv::NORM_INF), 0.0);

    // Over painted canvas the result runs from the canvas colour at the
    // frame's left border to the frame colour where it meets unpainted canvas.
    std::vector<double> lift;
    for (int c = 0; c < overlap; c += 8) {
        const cv::Rect column(c, kH / 3, 1, kH / 3);
        cv::Mat o, s;
        out(column).convertTo(o, CV_32F);
        second(column).convertTo(s, CV_32F);
        lift.push_back(40.0 - cv::mean(s - o)[0]); // 0: canvas colour, 40: frame colour
    }
    QVERIFY2(lift.front() < 6, qPrintable(QString::number(lift.front())));
    QVERIFY2(lift.back() > 30, qPrintable(QString::number(lift.back())));
    for (std::size_t i = 1; i < lift.size(); ++i)
        QVERIFY2(lift[i] >= lift[i - 1] - 3, qPrintable(QString("column %1").arg(i * 8)));
}

void TestPictureStitch::allocationFailureEndsRun_data()
{
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<int>("placedBefore");
    QTest::newRow("first canvas") << 1 << 0;
    QTest::newRow("grown canvas") << 2 << 4; // the fifth rest needs growth
}

void TestPictureStitch::allocationFailureEndsRun()
{
    QFETCH(int, failFrom);
    QFETCH(int, placedBefore);
    g_allocations = 0;
    g_failFrom = failFrom;
    PictureStitch::setCanvasAllocator(countingAllocator);
    auto rests = spiral();
    rests.resize(5);
    LiveRig rig(PictureStitch::HIGH_QUALITY);
    rig.frames = panFrames(rests);
    const bool ran = rig.run();
    rig.flush();
    PictureStitch::setCanvasAllocator(nullptr);
    QVERIFY(ran);
    QVERIFY(rig.failed);
    QCOMPARE(rig.of(Event::Failed).front().result, int(PictureStitch::ERROR_EXPAND_CANVAS));
    const auto ends = rig.of(Event::Dst);
    const QImage kept = ends.back().image;
    QVERIFY(ends.back().rect.isNull());
    int placed = 0;
    QRect bounds;
    for (const auto &o : outcomes(rig.events))
        if (!o.placed.isNull()) {
            ++placed;
            bounds |= o.placed;
        }
    QCOMPARE(placed, placedBefore);
    QCOMPARE(kept.size(), bounds.size()); // the panorama so far, or none
}

void TestPictureStitch::coarseMatchCases_data()
{
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("colour"); // -1: unchanged (0)
    QTest::newRow("right 300") << QPoint(300, 0) << 0.0 << false << 0 << 0;
    QTest::newRow("up-left") << QPoint(-150, -90) << 0.0 << false << 0 << 0;
    QTest::newRow("down 200") << QPoint(0, 200) << 0.0 << false << 0 << 0;
    QTest::newRow("too small") << QPoint(60, -40) << 0.0 << false << 1 << 0;
    QTest::newRow("too large") << QPoint(500, 0) << 0.0 << false << 2 << 0;
    QTest::newRow("turned") << QPoint(200, 0) << 1.0 << false << 3 << 3;
    QTest::newRow("turned within the fast limit") << QPoint(200, 0) << 0.3 << false << 0 << 0;
    QTest::newRow("no texture") << QPoint(200, 0) << 0.0 << true << -1 << 2;
}

void TestPictureStitch::coarseMatchCases()
{
    QFETCH(QPoint, shift);
    QFETCH(double, turn);
    QFETCH(bool, flat);
    QFETCH(int, code);
    QFETCH(int, colour);
    cv::Mat ref, gray;
    cv::cvtColor(tile(source(), kStart.x, kStart.y, kW, kH, {0, 2, 0, 0, 1}), ref, cv::COLOR_BGR2GRAY);
    cv::cvtColor(tile(source(), kStart.x + shift.x(), kStart.y + shift.y(), kW, kH, {turn, 2, 0, 0, 2}), gray,
                 cv::COLOR_BGR2GRAY);
    if (flat)
        gray.setTo(100);
    PictureStitch s;
    // Rotation limit 0.5 (fast); a wrong prediction of (7, 7) still overlaps.
    s.setRegistrationState(1.0, 1.0, {0, 0}, {7, 7}, kW, kH, 0.5, 2.0f);
    QCOMPARE(s.coarseMatch(gray, ref), code);
    QCOMPARE(s.rectColorIndex(), colour);
    if (code == 0 || code == 1) {
        // Offset convention: the reference pixel at frame pixel + offset.
        QVERIFY(std::abs(s.offset().x - shift.x()) <= 1 && std::abs(s.offset().y - shift.y()) <= 1);
        QCOMPARE(s.scaledOffset(), s.offset()); // scale 1
    } else if (code == -1) {
        QCOMPARE(s.scaledOffset(), cv::Point(0, 0));
    } else {
        QCOMPARE(s.offset(), cv::Point(0, 0));
    }

    // At a reduced matching scale the scaled and full offsets differ by it.
    if (code == 0 && shift == QPoint(300, 0)) {
        PictureStitch half;
        half.setRegistrationState(0.5, 1.0, {0, 0}, {0, 0}, kW, kH, 0.2, 4.0f);
        QCOMPARE(half.coarseMatch(gray, ref), 0);
        QVERIFY(std::abs(half.scaledOffset().x - 150) <= 1 && std::abs(half.offset().x - 300) <= 2);
    }
}

void TestPictureStitch::fineMatchCorrects()
{
    cv::Mat ref, gray;
    cv::cvtColor(tile(source(), kStart.x, kStart.y, kW, kH, {0, 1, 0, 0, 1}), ref, cv::COLOR_BGR2GRAY);
    cv::cvtColor(tile(source(), kStart.x + 250, kStart.y + 30, kW, kH, {0, 1, 0, 0, 2}), gray, cv::COLOR_BGR2GRAY);
    struct Case
    {
        cv::Point start;
        float threshold;
        int code;
    };
    // A coarse error under the threshold is corrected to the whole pixel
    // (rounded); one at or over it leaves the offset as it was.
    const Case cases[] = {{{251, 29}, 2.0f, 0}, {{249, 31}, 3.0f, 0}, {{254, 30}, 2.0f, -1}};
    for (const auto &c : cases) {
        PictureStitch s;
        s.setRegistrationState(1.0, 1.0, c.start, {0, 0}, kW, kH, 0.2, c.threshold);
        QCOMPARE(s.fineMatch(gray, ref), c.code);
        if (c.code == 0)
            QCOMPARE(s.offset(), cv::Point(250, 30));
        else
            QCOMPARE(s.offset(), c.start);
    }
}

void TestPictureStitch::textureWindowAndDifference()
{
    // A textured patch on a flat field: the window moves onto it.
    cv::Mat gray(700, 1300, CV_8UC1, cv::Scalar(80));
    cv::Mat patch;
    cv::cvtColor(source()(cv::Rect(0, 0, 300, 200)), patch, cv::COLOR_BGR2GRAY);
    patch.copyTo(gray(cv::Rect(900, 400, 300, 200)));
    cv::Rect frameRect(0, 0, 1300, 700), refRect(10, 20, 1300, 700);
    QVERIFY(PictureStitch::textureWindow(gray, frameRect, refRect, 1000) > 0);
    QCOMPARE(frameRect.size(), cv::Size(1000, 699));
    QCOMPARE(refRect.tl() - frameRect.tl(), cv::Point(10, 20)); // both move alike
    QVERIFY(frameRect.contains({1199, 500}) && frameRect.x >= 200);

    // No texture keeps the overlap's corner; under the largest side the
    // window is one pixel smaller than the overlap.
    cv::Mat flat(600, 800, CV_8UC1, cv::Scalar(80));
    cv::Rect f(0, 0, 800, 600), r(5, 5, 800, 600);
    QCOMPARE(PictureStitch::textureWindow(flat, f, r, 1000), 0.0);
    QCOMPARE(f, cv::Rect(0, 0, 799, 599));
    QCOMPARE(r, cv::Rect(5, 5, 799, 599));

    // Stillness: nothing before, identical pictures, a uniform lift.
    PictureStitch s;
    s.setRegistrationState(1.0, 0.4, {0, 0}, {0, 0}, kW, kH, 0.2, 2.0f);
    cv::Mat a;
    cv::cvtColor(tile(source(), 0, 0, kW, kH), a, cv::COLOR_BGR2GRAY);
    cv::min(a, 200, a);
    QCOMPARE(s.frameDifference(cv::Mat(), a), 0.0);
    QCOMPARE(s.frameDifference(a, a), 0.0);
    QVERIFY(std::abs(s.frameDifference(a, a + 10) - 10.0) < 0.01);
}

void TestPictureStitch::staticPanoramas_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("projection");
    QTest::addColumn<double>("bound");
    // The bounds are the error of each tile, located to a fraction of a
    // pixel, after removing the common offset.
    QTest::newRow("scan") << int(PictureStitch::SCAN) << 1 << 0.5;
    QTest::newRow("panorama, cylinder") << int(PictureStitch::PANORAMA) << 2 << 0.5;
    QTest::newRow("panorama, plane") << int(PictureStitch::PANORAMA) << 0 << 0.5;
}

void TestPictureStitch::staticPanoramas()
{
    QFETCH(int, mode);
    QFETCH(int, projection);
    QFETCH(double, bound);
    std::vector<cv::Point> truth;
    const auto tiles = gridTiles(3, 2, 640, 480, 420, &truth);
    PictureStitch s(1);
    mode == PictureStitch::SCAN ? scanSettings(s) : panoramaSettings(s);
    s.setProjectionType(projection);
    QCOMPARE(s.checkStaticInputs(tiles), 0);
    const StaticRun run = runStatic(s);
    QVERIFY(!run.panorama.isNull());
    QCOMPARE(run.ends, 1);
    QVERIFY(run.statuses.size() >= 5);
    QCOMPARE(run.statuses[0], std::make_pair(0, 20));
    QCOMPARE(run.statuses[1], std::make_pair(0, 30));
    QCOMPARE(run.statuses[2], std::make_pair(0, 45));
    QCOMPARE(run.statuses.back(), std::make_pair(0, 100));
    for (std::size_t i = 1; i < run.statuses.size(); ++i)
        QVERIFY(run.statuses[i].first == 0 && run.statuses[i].second > run.statuses[i - 1].second);
    QCOMPARE(int(run.statuses.size()), 3 + int(tiles.size()) + 1);

    // Each tile located in the result against the truth (mean offset removed).
    const cv::Mat pano = qimageToBgr(run.panorama);
    for (double e : precisePlacementErrors(pano, tiles, truth))
        QVERIFY2(e <= bound, qPrintable(QString("error %1").arg(e)));
    QVERIFY(std::abs(pano.cols - (2 * 420 + 640)) < 40 && std::abs(pano.rows - (315 + 480)) < 40);
    QCOMPARE(run.joinedCount, 1);
    QCOMPARE(run.joined, (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(run.total, 6);
}

// Views of a camera turning about its centre (focal length 800 px): yaw
// -20, 0 and 20 degrees at pitch -12 and 12, the source being what the
// middle view's camera sees on a plane.
std::vector<cv::Mat> turningViews()
{
    const double f = 800;
    const cv::Matx33d k(f, 0, 320, 0, f, 240, 0, 0, 1);
    const cv::Point2d centre(source().cols / 2.0, source().rows / 2.0);
    const cv::Matx33d k0(f, 0, centre.x, 0, f, centre.y, 0, 0, 1);
    std::vector<cv::Mat> views;
    for (double pitch : {-12.0, 12.0})
        for (double yaw : {-20.0, 0.0, 20.0}) {
            cv::Matx33d r;
            cv::Rodrigues(cv::Vec3d(pitch, yaw, 0) * (CV_PI / 180), r);
            // View pixel -> source pixel: K0 R K^-1.
            const cv::Matx33d m = k0 * r * k.inv();
            cv::Mat view;
            cv::warpPerspective(source(), view, cv::Mat(m), cv::Size(640, 480), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
            views.push_back(view);
        }
    return views;
}

// Pictures that differ by shifts leave the focal length to chance; the run
// starts from one long enough to keep the panorama flat. A turning camera's
// views keep the focal length their perspective gives.
void TestPictureStitch::flatScanFocal_data()
{
    QTest::addColumn<bool>("turning");
    QTest::newRow("stage scan") << false;
    QTest::newRow("turning camera") << true;
}

void TestPictureStitch::flatScanFocal()
{
    QFETCH(bool, turning);
    using namespace cv::detail;
    std::vector<ImageFeatures> features;
    std::vector<MatchesInfo> pairwise;
    std::vector<CameraParams> cameras;
    QVERIFY(adjusterStart(turning ? turningViews() : gridTiles(3, 2, 640, 480, 420, nullptr), features, pairwise,
                          cameras, true));
    cameras[1].focal /= 1.08; // the common start puts it off
    const std::vector<CameraParams> estimated = cameras;
    auto medianFocal = [](const std::vector<CameraParams> &c) {
        std::vector<double> f;
        for (const auto &camera : c)
            f.push_back(camera.focal);
        std::sort(f.begin(), f.end());
        return f[f.size() / 2];
    };
    if (turning)
        QVERIFY2(std::abs(medianFocal(estimated) - 800) < 80, qPrintable(QString::number(medianFocal(estimated))));
    QCOMPARE(preferFlatScanFocal(features, pairwise, 1.0, cameras), !turning);
    if (turning) {
        for (std::size_t i = 0; i < cameras.size(); ++i) {
            QCOMPARE(cameras[i].focal, estimated[i].focal);
            QCOMPARE(cv::norm(cameras[i].R, estimated[i].R, cv::NORM_INF), 0.0);
        }
        return;
    }
    QVERIFY(medianFocal(cameras) > 10 * medianFocal(estimated));
    // Adjusted whole, the long focal length fits the pairs better than the
    // estimate's.
    auto adjustedError = [&](std::vector<CameraParams> c) {
        RayBundleAdjuster adjuster;
        adjuster.setConfThresh(1.0);
        adjuster(features, pairwise, c);
        return RayBundleAdjuster::rmsError(features, pairwise, c, 1.0);
    };
    const double flatError = adjustedError(cameras), estimatedError = adjustedError(estimated);
    QVERIFY2(flatError >= 0 && flatError < estimatedError,
             qPrintable(QString("%1 px against %2 px").arg(flatError).arg(estimatedError)));
}

// Three overlapping tiles with an unrelated picture among them: the panorama
// is made of the three, and the run tells which were joined, so that the
// page can name the one left out.
void TestPictureStitch::staticRunNamesPicturesLeftOut()
{
    std::vector<cv::Point> truth;
    std::vector<cv::Mat> tiles = gridTiles(3, 1, 640, 480, 420, &truth);
    tiles.insert(tiles.begin() + 1, specimen(640, 480, 12345));
    PictureStitch s(1);
    scanSettings(s);
    QCOMPARE(s.checkStaticInputs(tiles), 0);
    const StaticRun run = runStatic(s);
    QVERIFY(!run.panorama.isNull());
    QCOMPARE(run.statuses.back(), std::make_pair(0, 100));
    QCOMPARE(run.joinedCount, 1);
    QCOMPARE(run.joined, (QList<int>{0, 2, 3}));
    QCOMPARE(run.total, 4);
    // Three tiles wide, not four.
    const cv::Mat pano = qimageToBgr(run.panorama);
    QVERIFY2(std::abs(pano.cols - (2 * 420 + 640)) < 40, qPrintable(QString::number(pano.cols)));
}

void TestPictureStitch::staticFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("percentage");
    QTest::newRow("one image") << "one" << int(PictureStitch::ERROR_NEED_MORE_IMAGES) << 20;
    QTest::newRow("no overlap") << "apart" << int(PictureStitch::ERROR_NEED_MORE_IMAGES) << 20;
    QTest::newRow("estimator") << "estimator" << int(PictureStitch::ERROR_PARAMETER) << 20;
    QTest::newRow("bundle adjuster") << "adjuster" << int(PictureStitch::ERROR_PARAMETER) << 20;
    QTest::newRow("warper") << "warper" << int(PictureStitch::ERROR_PARAMETER) << 20;
    QTest::newRow("seam finder") << "seam" << int(PictureStitch::ERROR_PARAMETER) << 30;
    QTest::newRow("library exception") << "exposure" << int(PictureStitch::ERROR_HOMO_ESTIMATION) << 0;
}

void TestPictureStitch::staticFailures()
{
    QFETCH(QString, setup);
    QFETCH(int, status);
    QFETCH(int, percentage);
    auto tiles = pairTiles();
    PictureStitch s(1);
    scanSettings(s);
    if (setup == "one")
        tiles.resize(1);
    if (setup == "apart")
        tiles[1] = specimen(640, 480, 12345);
    if (setup == "estimator")
        s.setEstimatorType(5);
    if (setup == "adjuster")
        s.setBundleAdjust(7);
    if (setup == "warper")
        s.setProjectionType(9);
    if (setup == "seam")
        s.setSeamFinder(6);
    if (setup == "exposure")
        s.setExposureCompensation(9);
    QCOMPARE(s.checkStaticInputs(tiles), setup == "one" ? 1 : 0);
    const StaticRun run = runStatic(s);
    QVERIFY(run.panorama.isNull());
    QCOMPARE(run.ends, 1);
    QVERIFY(!run.statuses.empty());
    QCOMPARE(run.statuses.back(), std::make_pair(status, percentage));
    for (std::size_t i = 0; i + 1 < run.statuses.size(); ++i)
        QCOMPARE(run.statuses[i].first, int(PictureStitch::STITCHING));
}

void TestPictureStitch::staticUnknownFeatureFallsBack()
{
    PictureStitch s(1);
    scanSettings(s);
    s.setFeatureType(7);
    QVERIFY(s.checkStaticInputs(pairTiles()) == 0);
    QTest::ignoreMessage(QtDebugMsg, "Unknown 2D features type: 7, using the default feature type: AKAZE.");
    const StaticRun first = runStatic(s);
    QVERIFY(!first.panorama.isNull());
    QCOMPARE(first.statuses.back(), std::make_pair(0, 100));

    // The list is emptied after every run: a second run has nothing.
    const StaticRun second = runStatic(s);
    QCOMPARE(second.statuses,
             (std::vector<std::pair<int, int>>{{0, 20}, {int(PictureStitch::ERROR_NEED_MORE_IMAGES), 20}}));
}

void TestPictureStitch::composeBadAllocReported()
{
    PictureStitch s(1);
    scanSettings(s);
    const auto tiles = pairTiles();
    s.checkStaticInputs(tiles);
    PictureStitch::setComposeProbe(throwingProbe);
    const StaticRun failed = runStatic(s);
    PictureStitch::setComposeProbe(nullptr);
    QVERIFY(failed.panorama.isNull());
    QCOMPARE(failed.ends, 1);
    QCOMPARE(failed.statuses.back(), std::make_pair(int(PictureStitch::ERROR_HOMO_ESTIMATION), 0));

    s.checkStaticInputs(tiles);
    const StaticRun next = runStatic(s);
    QVERIFY(!next.panorama.isNull());
    QCOMPARE(next.statuses.back(), std::make_pair(0, 100));
}

void TestPictureStitch::settersDuringRuns()
{
    // The page calls the setters from its own thread while runs go on.
    std::atomic<bool> stop{false};
    PictureStitch *target = nullptr;
    LiveRig rig(PictureStitch::HIGH_QUALITY);
    target = rig.engine;
    QThread *hammer = QThread::create([&] {
        for (int i = 0; !stop; ++i) {
            if (i % 500 == 0)
                target->setStitchMode(PictureStitch::HIGH_QUALITY);
            target->setFeatureType(2);
            target->setMatchConfidence(0.65f);
            target->setBlendStrength(0.05f);
            target->setSeamFinder(2);
            QThread::yieldCurrentThread();
        }
    });
    hammer->start();
    auto rests = spiral();
    rests.resize(3);
    rig.frames = panFrames(rests);
    QVERIFY(rig.run());
    rig.flush();
    QVERIFY(!rig.failed);
    QCOMPARE(int(rig.of(Event::Ref).size()), 3);

    // A static run on the engine's thread with the same setters going.
    std::vector<std::pair<int, int>> statuses;
    connect(rig.engine, &PictureStitch::sendStaticStitchStatus, this,
            [&](PictureStitch::Status st, int pct) { statuses.push_back({int(st), pct}); });
    target->checkStaticInputs(pairTiles());
    rig.invoke([](PictureStitch *e) {
        e->setStaticStitching(1);
        e->onStart();
        e->setStaticStitching(0);
    });
    rig.flush();
    stop = true;
    hammer->wait();
    delete hammer;
    QVERIFY(!statuses.empty());
    QCOMPARE(statuses.back(), std::make_pair(0, 100));
}

void TestPictureStitch::rayAdjusterMatchesLibrary()
{
    using namespace cv::detail;
    std::vector<ImageFeatures> features;
    std::vector<MatchesInfo> pairwise;
    std::vector<CameraParams> start;
    QVERIFY(adjusterStart(gridTiles(3, 2, 640, 480, 420, nullptr), features, pairwise, start, false));

    std::vector<CameraParams> library = start, ours = start;
    BundleAdjusterRay reference;
    RayBundleAdjuster fast;
    for (BundleAdjusterBase *a : {static_cast<BundleAdjusterBase *>(&reference), static_cast<BundleAdjusterBase *>(&fast)}) {
        a->setConfThresh(1.0);
        a->setRefinementMask(cv::Mat::ones(3, 3, CV_8U));
    }
    QVERIFY(reference(features, pairwise, library));
    QVERIFY(fast(features, pairwise, ours));
    for (std::size_t i = 0; i < start.size(); ++i) {
        // Bit-equal: a flat scan leaves the focal length loose, so any
        // difference in the residuals would show here.
        QCOMPARE(ours[i].focal, library[i].focal);
        QCOMPARE(cv::norm(ours[i].R, library[i].R, cv::NORM_INF), 0.0);
    }
    QVERIFY(std::abs(library[1].focal - start[1].focal) > 1e-3 * start[1].focal); // it did refine

    // The pair-wise Jacobian against plain central differences of every
    // residual (all pairs recomputed for every parameter).
    cv::Mat jac;
    fast.jacobian(jac);
    const cv::Mat params = fast.parameters();
    const auto &pairs = fast.pairs();
    std::vector<int> rows;
    int total = 0;
    for (const auto &e : pairs) {
        rows.push_back(total);
        total += 3 * pairwise[e.first * int(features.size()) + e.second].num_inliers;
    }
    QCOMPARE(jac.rows, total);
    QCOMPARE(jac.cols, params.rows);
    auto allResiduals = [&](const cv::Mat &p) {
        std::vector<double> out(total);
        for (std::size_t e = 0; e < pairs.size(); ++e)
            fast.pairResiduals(p.ptr<double>(), int(e), out.data() + rows[e]);
        return out;
    };
    int nonZero = 0;
    for (int c = 0; c < params.rows; ++c) {
        cv::Mat lo = params.clone(), hi = params.clone();
        lo.at<double>(c) -= 1e-3;
        hi.at<double>(c) += 1e-3;
        const std::vector<double> a = allResiduals(lo), b = allResiduals(hi);
        for (int r = 0; r < total; ++r) {
            const double expected = (b[r] - a[r]) / 2e-3;
            QVERIFY2(std::abs(jac.at<double>(r, c) - expected) <= 1e-9 * (1 + std::abs(expected)),
                     qPrintable(QString("row %1 column %2").arg(r).arg(c)));
            nonZero += expected != 0;
        }
    }
    QVERIFY(nonZero > total); // every row depends on two cameras
}

void TestPictureStitch::exactNearestMatcherAsBruteForce_data()
{
    QTest::addColumn<int>("features"); // 0 AKAZE, 1 ORB, 2 SIFT, 3 made-up binary descriptors
    QTest::addColumn<bool>("affine");  // the scan's matcher (partial affine transforms)
    QTest::newRow("AKAZE") << 0 << false;
    QTest::newRow("ORB") << 1 << false;
    QTest::newRow("SIFT keeps the library's search") << 2 << false;
    QTest::newRow("near copies, too few neighbours") << 3 << false;
    QTest::newRow("scan, AKAZE") << 0 << true;
    QTest::newRow("scan, ORB") << 1 << true;
    QTest::newRow("scan, SIFT keeps the library's search") << 2 << true;
    QTest::newRow("scan, near copies, too few neighbours") << 3 << true;
}

void TestPictureStitch::exactNearestMatcherAsBruteForce()
{
    // Every pair of a 3 x 2 grid matched both ways: for binary descriptors
    // the matches, inliers, confidence and homography (or the scan's affine
    // transform) of the brute-force two nearest through the library's
    // matcher of that kind; for float descriptors the
    // library's own matcher's. Against the library's LSH search the same
    // pairs join and their homographies agree.
    using namespace cv::detail;
    QFETCH(int, features);
    QFETCH(bool, affine);
    std::vector<ImageFeatures> all;
    if (features == 3) {
        cv::RNG rng(17);
        for (int count : {300, 0, 1, 2, 129, 257})
            all.push_back(tiedFeatures(count, int(all.size()), rng));
    } else {
        const auto tiles = gridTiles(3, 2, 640, 480, 420, nullptr);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            all.emplace_back();
            const cv::Ptr<cv::Feature2D> finder = features == 0 ? cv::Ptr<cv::Feature2D>(cv::AKAZE::create())
                                                  : features == 1 ? cv::Ptr<cv::Feature2D>(cv::ORB::create())
                                                                  : cv::Ptr<cv::Feature2D>(cv::SIFT::create());
            computeImageFeatures(finder, tiles[i], all.back());
            all.back().img_idx = int(i);
            QVERIFY(all.back().keypoints.size() > 128); // more than one block of distances
        }
    }
    const int n = int(all.size());
    std::vector<MatchesInfo> ours, reference, library;
    cv::setRNGSeed(0);
    if (affine)
        ExactAffineNearestMatcher(0.65f, 6)(all, ours);
    else
        ExactNearestMatcher(0.65f, 6, 6)(all, ours);
    cv::setRNGSeed(0);
    if (features == 2 && affine)
        AffineBestOf2NearestMatcher(false, false, 0.65f, 6)(all, reference);
    else if (features == 2)
        BestOf2NearestMatcher(false, 0.65f, 6, 6)(all, reference);
    else if (affine)
        BruteForceAffineMatcher(0.65f)(all, reference);
    else
        BruteForceMatcher(0.65f)(all, reference);
    if (features != 3) { // the library's index cannot take a picture of one descriptor
        cv::setRNGSeed(0);
        if (affine)
            AffineBestOf2NearestMatcher(false, false, 0.65f, 6)(all, library);
        else
            BestOf2NearestMatcher(false, 0.65f, 6, 6)(all, library);
    }
    QCOMPARE(ours.size(), std::size_t(n * n));
    QCOMPARE(reference.size(), ours.size());
    int matched = 0, joined = 0;
    for (std::size_t k = 0; k < ours.size(); ++k) {
        const MatchesInfo &a = ours[k], &b = reference[k];
        const QByteArray name = pairName(k, n).toUtf8();
        QVERIFY2(a.src_img_idx == b.src_img_idx && a.dst_img_idx == b.dst_img_idx, name);
        QVERIFY2(a.matches.size() == b.matches.size(), name);
        for (std::size_t m = 0; m < a.matches.size(); ++m)
            QVERIFY2(a.matches[m].queryIdx == b.matches[m].queryIdx && a.matches[m].trainIdx == b.matches[m].trainIdx
                         && a.matches[m].imgIdx == b.matches[m].imgIdx && a.matches[m].distance == b.matches[m].distance,
                     name + " match " + QByteArray::number(int(m)));
        QVERIFY2(a.inliers_mask == b.inliers_mask && a.num_inliers == b.num_inliers, name);
        QVERIFY2(a.confidence == b.confidence, name);
        QVERIFY2(a.H.empty() == b.H.empty() && (a.H.empty() || cv::norm(a.H, b.H, cv::NORM_INF) == 0), name);
        matched += int(a.matches.size());

        // The LSH index only approximates the two nearest: the same pairs
        // pass the panorama's confidence, and with AKAZE the image corners
        // land within a pixel of where its homography puts them.
        if (features == 3)
            continue;
        const MatchesInfo &l = library[k];
        QVERIFY2((a.confidence > 1) == (l.confidence > 1), name + " " + QByteArray::number(a.confidence) + " "
                                                                + QByteArray::number(l.confidence));
        if (a.confidence <= 1)
            continue;
        ++joined;
        if (features == 1)
            continue; // ORB's few hundred features leave far corners loose: a few pixels apart
        const cv::Size size = all[a.src_img_idx].img_size;
        const std::vector<cv::Point2f> corners{{0, 0}, {float(size.width), 0}, {0, float(size.height)},
                                               {float(size.width), float(size.height)}};
        std::vector<cv::Point2f> byOurs, byLibrary;
        cv::perspectiveTransform(corners, byOurs, a.H);
        cv::perspectiveTransform(corners, byLibrary, l.H);
        for (int c = 0; c < 4; ++c)
            QVERIFY2(cv::norm(byOurs[c] - byLibrary[c]) < 1.0, name);
    }
    QVERIFY(matched > 100);
    if (features != 3)
        QVERIFY2(joined >= 2 * 7, qPrintable(QString::number(joined))); // the grid's side-by-side pairs, both ways
}


void TestPictureStitch::hammingTwoNearestAsBruteForce_data()
{
    QTest::addColumn<int>("width"); // bytes a descriptor
    QTest::addColumn<int>("rowsA");
    QTest::addColumn<int>("rowsB");
    QTest::addColumn<bool>("ties");
    QTest::newRow("AKAZE's 61 bytes") << 61 << 301 << 258 << false;
    QTest::newRow("AKAZE's 61 bytes, near copies") << 61 << 203 << 150 << true;
    QTest::newRow("ORB's 32 bytes") << 32 << 130 << 301 << false;
    QTest::newRow("ORB's 32 bytes, near copies") << 32 << 97 << 66 << true;
    QTest::newRow("1 byte, near copies") << 1 << 23 << 18 << true;
    QTest::newRow("13 bytes, near copies") << 13 << 9 << 7 << true;
    QTest::newRow("64 bytes") << 64 << 41 << 37 << false;
    QTest::newRow("65 bytes, near copies") << 65 << 11 << 29 << true;
    QTest::newRow("one row each") << 61 << 1 << 1 << false;
    QTest::newRow("one row against many") << 61 << 1 << 10 << true;
    QTest::newRow("many rows against one") << 32 << 10 << 1 << true;
    QTest::newRow("three rows against two") << 61 << 3 << 2 << true;
    // Whole blocks of eight rows of b and some over, and of four rows of a.
    QTest::newRow("AKAZE's 61 bytes, 17 rows against 16, near copies") << 61 << 17 << 16 << true;
    QTest::newRow("ORB's 32 bytes, 8 rows against 23, near copies") << 32 << 8 << 23 << true;
    QTest::newRow("no rows against some") << 61 << 0 << 5 << false;
    QTest::newRow("some rows against none") << 32 << 5 << 0 << false;
}

void TestPictureStitch::hammingTwoNearestAsBruteForce()
{
    // Each row's two nearest both ways, with their distances and, on equal
    // distances, the same one first as OpenCV's brute-force matcher.
    QFETCH(int, width);
    QFETCH(int, rowsA);
    QFETCH(int, rowsB);
    QFETCH(bool, ties);
    cv::RNG rng(width * 1000 + rowsA);
    const cv::Mat a = binaryRows(rowsA, width, ties, rng), b = binaryRows(rowsB, width, ties, rng);
    std::vector<TwoNearest> fromA, fromB;
    twoNearestHamming(a, b, fromA, fromB);
    QCOMPARE(int(fromA.size()), rowsA);
    QCOMPARE(int(fromB.size()), rowsB);
    cv::BFMatcher bf(cv::NORM_HAMMING);
    int tied = 0;
    for (const bool forward : {true, false}) {
        std::vector<std::vector<cv::DMatch>> nearest;
        if (!a.empty() && !b.empty())
            bf.knnMatch(forward ? a : b, forward ? b : a, nearest, 2);
        else
            nearest.resize(forward ? rowsA : rowsB);
        const std::vector<TwoNearest> &ours = forward ? fromA : fromB;
        QCOMPARE(ours.size(), nearest.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const std::vector<cv::DMatch> &m = nearest[i];
            const TwoNearest &o = ours[i];
            const QByteArray name = QByteArray(forward ? "a" : "b") + " row " + QByteArray::number(int(i));
            QVERIFY2(o.bestIdx == (m.size() > 0 ? m[0].trainIdx : -1), name);
            QVERIFY2(o.secondIdx == (m.size() > 1 ? m[1].trainIdx : -1), name);
            if (m.size() > 0)
                QVERIFY2(float(o.best) == m[0].distance, name);
            if (m.size() > 1)
                QVERIFY2(float(o.second) == m[1].distance, name);
            tied += m.size() > 1 && m[0].distance == m[1].distance;
        }
    }
    if (ties && rowsA > 1 && rowsB > 1)
        QVERIFY(tied > 0); // the near copies did give equal distances
}

void TestPictureStitch::rayAdjusterNormalEquations_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    // 24 parameters: the library forms JᵀJ with its own product; 100: with
    // its general matrix product. Both must come out the same.
    QTest::newRow("3 x 2, 24 parameters") << 3 << 2 << 640 << 420;
    QTest::newRow("5 x 5, 100 parameters") << 5 << 5 << 640 << 420;
}

void TestPictureStitch::rayAdjusterNormalEquations()
{
    // The normal equations summed pair by pair against the library's dense
    // products of the whole Jacobian, and a short run of both adjusters
    // (twenty steps, so that the library's dense run stays quick) against
    // each other.
    using namespace cv::detail;
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, step);
    std::vector<ImageFeatures> features;
    std::vector<MatchesInfo> pairwise;
    std::vector<CameraParams> start;
    QVERIFY(adjusterStart(gridTiles(cols, rows, width, width * 3 / 4, step, nullptr), features, pairwise, start,
                          true));

    std::vector<CameraParams> library = start, ours = start;
    BundleAdjusterRay reference;
    RayBundleAdjuster fast;
    for (BundleAdjusterBase *a :
         {static_cast<BundleAdjusterBase *>(&reference), static_cast<BundleAdjusterBase *>(&fast)}) {
        a->setConfThresh(1.0);
        a->setTermCriteria(cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 20, DBL_EPSILON));
    }
    QVERIFY(reference(features, pairwise, library));
    QVERIFY(fast(features, pairwise, ours));
    QCOMPARE(fast.iterations(), 20);
    for (std::size_t i = 0; i < start.size(); ++i) {
        QCOMPARE(ours[i].focal, library[i].focal);
        QCOMPARE(cv::norm(ours[i].R, library[i].R, cv::NORM_INF), 0.0);
    }

    cv::Mat jtj, jte, err, jac, expectedJtJ, expectedJte;
    fast.normalEquations(jtj, jte, err);
    fast.jacobian(jac);
    cv::mulTransposed(jac, expectedJtJ, true);
    cv::gemm(jac, err, 1, cv::noArray(), 0, expectedJte, cv::GEMM_1_T);
    QCOMPARE(jtj.size(), cv::Size(4 * cols * rows, 4 * cols * rows));
    QCOMPARE(cv::norm(jtj, expectedJtJ, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(jte, expectedJte, cv::NORM_INF), 0.0);
    // Exactly the blocks of each camera and of each overlapping pair are
    // filled; pairs that do not overlap leave theirs empty.
    const int n = cols * rows, pairs = int(fast.pairs().size());
    QVERIFY(pairs < n * (n - 1) / 2);
    QCOMPARE(cv::countNonZero(jtj), 16 * n + 2 * 16 * pairs);

    // A run stopped after three steps and resumed makes the steps of one
    // whole run (twenty steps), to the bit; resuming a run that has ended
    // changes nothing.
    std::vector<CameraParams> whole = start, resumed = start;
    RayBundleAdjuster once, inTwo;
    once.setConfThresh(1.0);
    inTwo.setConfThresh(1.0);
    once.setTermCriteria(cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 20, DBL_EPSILON));
    inTwo.setTermCriteria(cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, 3, DBL_EPSILON));
    QVERIFY(once(features, pairwise, whole));
    QVERIFY(inTwo(features, pairwise, resumed));
    QCOMPARE(inTwo.iterations(), 3);
    QCOMPARE(once.iterations(), 20);
    resumed = start;
    QVERIFY(inTwo.resume(once.termCriteria(), resumed));
    std::vector<CameraParams> again = start;
    QVERIFY(once.resume(once.termCriteria(), again));
    QCOMPARE(inTwo.iterations(), once.iterations());
    for (std::size_t i = 0; i < start.size(); ++i)
        for (const std::vector<CameraParams> *other : {&resumed, &again}) {
            QVERIFY((*other)[i].focal == whole[i].focal);
            QVERIFY(cv::norm((*other)[i].R, whole[i].R, cv::NORM_INF) == 0.0);
        }
}

void TestPictureStitch::graphCutSeamsMatchLibrary_data()
{
    QTest::addColumn<int>("cost");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("colour") << int(cv::detail::GraphCutSeamFinderBase::COST_COLOR) << QPoint(230, 170);
    QTest::newRow("colour gradient") << int(cv::detail::GraphCutSeamFinderBase::COST_COLOR_GRAD) << QPoint(230, 170);
    // A scan's 35 % overlap: the middle tile's strips cross.
    QTest::newRow("colour, wide overlap") << int(cv::detail::GraphCutSeamFinderBase::COST_COLOR) << QPoint(208, 156);
}

void TestPictureStitch::graphCutSeamsMatchLibrary()
{
    // A 3 x 3 scan at seam scale, one tile turned a little so that the seams
    // have something to avoid; pairs cut side by side must leave the masks
    // the library's pair-after-pair cut leaves.
    QFETCH(int, cost);
    QFETCH(QPoint, step);
    std::vector<cv::UMat> images;
    std::vector<cv::Point> corners;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const cv::Point at(c * step.x(), r * step.y() + (c == 1 ? 7 : 0));
            const cv::Mat t = tile(source(), 500 + at.x, 400 + at.y, 320, 240,
                                   {r == 1 && c == 1 ? 1.0 : 0.0, 3.0, 0, 0, unsigned(3 * r + c)});
            cv::UMat f;
            t.convertTo(f, CV_32F);
            images.push_back(f);
            corners.push_back(at);
        }
    auto freshMasks = [&] {
        std::vector<cv::UMat> masks;
        for (const auto &image : images)
            masks.emplace_back(image.size(), CV_8U, cv::Scalar(255));
        return masks;
    };
    std::vector<cv::UMat> library = freshMasks(), ours = freshMasks();
    cv::detail::GraphCutSeamFinder(cost, 10000.f, 1000.f).find(images, corners, library);
    GraphCutSeams(cost, 10000.f, 1000.f).find(images, corners, ours);
    int trimmed = 0;
    for (std::size_t i = 0; i < images.size(); ++i) {
        QCOMPARE(cv::countNonZero(ours[i].getMat(cv::ACCESS_READ) != library[i].getMat(cv::ACCESS_READ)), 0);
        trimmed += int(images[i].total()) - cv::countNonZero(ours[i]);
    }
    QVERIFY(trimmed > 100000); // the cuts did take overlap away
}

void TestPictureStitch::graphCutSeamsWaitForMeetingPairs_data()
{
    // Three tiles 320 wide in a row: the middle one's overlaps lie `gap`
    // pixels apart; a cut reads 10 pixels around its overlap.
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("waits");
    QTest::newRow("apart by 8") << 8 << true;
    QTest::newRow("apart by 9") << 9 << true;
    QTest::newRow("apart by 10") << 10 << false;
    QTest::newRow("apart by 40") << 40 << false;
}

void TestPictureStitch::graphCutSeamsWaitForMeetingPairs()
{
    QFETCH(int, gap);
    QFETCH(bool, waits);
    // The middle tile's overlaps: [160, 320) and [320 + gap, 480).
    const std::vector<cv::Point> corners{{0, 0}, {160, 3}, {320 + gap, 0}, {0, 500}};
    const std::vector<cv::Size> sizes(4, cv::Size(320, 240));
    const std::vector<GraphCutSeams::Cut> cuts = GraphCutSeams::cuts(corners, sizes);
    QCOMPARE(int(cuts.size()), 2); // the fourth tile overlaps none
    QCOMPARE(cuts[0].first, 0);
    QCOMPARE(cuts[0].second, 1);
    QCOMPARE(cuts[0].roi, cv::Rect(160, 3, 160, 237));
    QCOMPARE(cuts[1].roi, cv::Rect(320 + gap, 3, 160 - gap, 237));
    QCOMPARE(cuts[1].first, 1);
    QCOMPARE(cuts[1].second, 2);
    QVERIFY(cuts[0].after.empty());
    QCOMPARE(cuts[1].after, waits ? std::vector<int>{0} : std::vector<int>{});
}

void TestPictureStitch::seamGraphCutsAsLibrary_data()
{
    // Grids with random capacities between a strong source column and a
    // strong sink column: small integers make ties and exactly saturated
    // edges (orphans, freed vertices), fractions long augmenting chains.
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("integers");
    QTest::newRow("integers 40 x 30") << 1 << 40 << 30 << true;
    QTest::newRow("integers 97 x 61") << 2 << 97 << 61 << true;
    QTest::newRow("fractions 120 x 80") << 3 << 120 << 80 << false;
}

void TestPictureStitch::seamGraphCutsAsLibrary()
{
    QFETCH(int, seed);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, integers);
    cv::RNG rng(seed);
    auto capacity = [&](float top) {
        return integers ? float(rng.uniform(0, int(top) + 1)) : rng.uniform(0.f, top);
    };
    const int vertices = width * height;
    cv::detail::GCGraph<float> library(vertices, 2 * vertices);
    SeamGraph ours(vertices, 2 * vertices);
    for (int v = 0; v < vertices; ++v) {
        library.addVtx();
        const int x = v % width;
        // Source at the left edge, sink at the right edge, weak links to
        // both everywhere.
        const float source = x == 0 ? 1000.f : capacity(2);
        const float sink = x == width - 1 ? 1000.f : capacity(2);
        library.addTermWeights(v, source, sink);
        ours.addTermWeights(v, source, sink);
    }
    for (int v = 0; v < vertices; ++v) {
        const int x = v % width, y = v / width;
        if (x + 1 < width) {
            const float w = capacity(9), r = capacity(9);
            library.addEdges(v, v + 1, w, r);
            ours.addEdges(v, v + 1, w, r);
        }
        if (y + 1 < height) {
            const float w = capacity(9), r = capacity(9);
            library.addEdges(v, v + width, w, r);
            ours.addEdges(v, v + width, w, r);
        }
    }
    library.maxFlow();
    ours.maxFlow();
    int differ = 0, inSource = 0;
    for (int v = 0; v < vertices; ++v) {
        differ += library.inSourceSegment(v) != ours.inSourceSegment(v);
        inSource += ours.inSourceSegment(v);
    }
    QCOMPARE(differ, 0);
    QVERIFY2(inSource > height && inSource < vertices - height, qPrintable(QString::number(inSource))); // a real cut
}

void TestPictureStitch::bandBlenderMatchesLibrary_data()
{
    QTest::addColumn<int>("bands");
    QTest::addColumn<bool>("eightBit"); // ours fed the 8-bit pictures, the library their 16-bit copies
    QTest::addColumn<bool>("reused");   // ours made one after the other in one working memory
    QTest::addColumn<bool>("inner");    // masks off every edge (their boxes inside the pictures), pictures shrinking
    QTest::addColumn<bool>("inCanvas"); // each picture written where the blender borders it, bordered in place
    QTest::addColumn<bool>("inPlace");  // the 8-bit panorama laid over the finest level's memory
    QTest::addColumn<bool>("soft");     // masks with values between 0 and 255, as resized seam masks have
    QTest::newRow("six bands") << 6 << false << false << false << false << false << false;
    QTest::newRow("one band") << 0 << false << false << false << false << false << false;
    QTest::newRow("six bands, 8-bit") << 6 << true << false << false << false << false << false;
    QTest::newRow("six bands, 8-bit, memory reused") << 6 << true << true << false << false << false << false;
    QTest::newRow("six bands, 8-bit, memory reused, inner masks") << 6 << true << true << true << false << false << false;
    QTest::newRow("one band, 8-bit, memory reused, inner masks") << 0 << true << true << true << false << false << false;
    QTest::newRow("six bands, 8-bit, in the canvas") << 6 << true << true << false << true << false << false;
    QTest::newRow("six bands, 8-bit, in the canvas, inner masks") << 6 << true << true << true << true << false << false;
    QTest::newRow("two bands, 8-bit, in the canvas") << 2 << true << true << false << true << false << false;
    QTest::newRow("six bands, in place") << 6 << true << true << false << true << true << false;
    QTest::newRow("one band, in place, inner masks") << 0 << true << true << true << true << true << false;
    QTest::newRow("six bands, 8-bit, soft masks") << 6 << true << true << false << true << false << true;
    QTest::newRow("six bands, in place, soft masks") << 6 << true << true << false << true << true << true;
}

void TestPictureStitch::bandBlenderMatchesLibrary()
{
    // Three overlapping pictures with ragged masks, one reaching past the
    // panorama's left and top edge of the first: the parallel split must
    // give the library's panorama and mask to the bit.
    QFETCH(int, bands);
    QFETCH(bool, eightBit);
    QFETCH(bool, reused);
    QFETCH(bool, inner);
    QFETCH(bool, inCanvas);
    QFETCH(bool, inPlace);
    QFETCH(bool, soft);
    const std::vector<cv::Point> corners{{-13, 5}, {301, -20}, {150, 247}};
    std::vector<cv::Size> sizes;
    std::vector<cv::Mat> images, masks, oursImages;
    for (int i = 0; i < 3; ++i) {
        // Shrinking pictures leave the working memory of the one before
        // larger than needed, its old values beside the new ones.
        const cv::Size size = inner ? cv::Size(470 - 31 * i, 353 - 23 * i) : cv::Size(470 + 9 * i, 353 - 5 * i);
        const cv::Mat t = tile(source(), 400 + corners[i].x, 400 + corners[i].y, size.width, size.height,
                               {0, 2.0, 0, 0, unsigned(i + 1), 0.25, 1.0 + 0.03 * (i - 1)});
        cv::Mat s16;
        t.convertTo(s16, CV_16S);
        images.push_back(s16);
        oursImages.push_back(eightBit ? t : s16);
        cv::Mat mask(t.size(), CV_8U, cv::Scalar(255));
        cv::circle(mask, {t.cols / 2, t.rows / 2}, 60 + 20 * i, cv::Scalar(0), cv::FILLED);
        mask(cv::Rect(0, 0, 40 + 11 * i, t.rows)) = 0;
        if (inner) {
            cv::Mat ring(t.size(), CV_8U, cv::Scalar(0));
            cv::ellipse(ring, {t.cols / 2, t.rows / 2}, {t.cols / 2 - 17, t.rows / 2 - 9}, 10.0 * i, 0, 360,
                        cv::Scalar(255), cv::FILLED);
            mask &= ring;
        }
        if (soft)
            cv::GaussianBlur(mask, mask, cv::Size(9, 9), 0);
        masks.push_back(mask);
        sizes.push_back(t.size());
    }
    cv::detail::MultiBandBlender library(false, bands);
    static_cast<cv::detail::Blender &>(library).prepare(corners, sizes);
    auto blender = std::make_unique<BandBlender>(bands);
    BandBlender &ours = *blender;
    ours.prepare(corners, sizes);
    std::vector<BandBlender::Layers> layers(3);
    BandBlender::Scratch memory;
    if (!reused) {
#pragma omp parallel for
        for (int i = 0; i < 3; ++i)
            layers[i] = ours.layers(oursImages[i], masks[i], corners[i]);
    }
    for (int i = 0; i < 3; ++i) {
        library.feed(images[i], masks[i], corners[i]);
        if (inCanvas) {
            // The border is reflected from the picture alone: the canvas
            // holds the last picture's pixels around it.
            cv::Mat placed = ours.canvas(oursImages[i].size(), oursImages[i].type(), corners[i], memory);
            oursImages[i].copyTo(placed);
            QVERIFY(placed.data == ours.canvas(oursImages[i].size(), oursImages[i].type(), corners[i], memory).data);
            layers[i] = ours.layers(placed, masks[i], corners[i], &memory);
        } else if (reused) {
            layers[i] = ours.layers(oursImages[i], masks[i], corners[i], &memory);
        }
        ours.add(layers[i]);
    }
    cv::Mat expected, expectedMask, result, resultMask;
    library.blend(expected, expectedMask);
    if (inPlace) {
        // The library's panorama converted as a static run converts it, its
        // uncovered pixels 0 and not what the level held there; the rows
        // 4-byte aligned (the width is not a multiple of 4) and still there
        // once the blender is gone.
        result = ours.blendInPlace();
        blender.reset();
        QCOMPARE(result.step[0] % 4, std::size_t(0));
        QVERIFY(result.step[0] < result.elemSize() * result.cols + 4);
        QVERIFY(result.cols % 4 != 0);
        cv::Mat expected8;
        expected.convertTo(expected8, CV_8U);
        QCOMPARE(result.type(), CV_8UC3);
        QCOMPARE(result.size(), expected8.size());
        QCOMPARE(cv::norm(result, expected8, cv::NORM_INF), 0.0);
        QVERIFY(cv::countNonZero(expectedMask == 0) > 0);
        return;
    }
    ours.blend(result, resultMask);
    QCOMPARE(result.type(), expected.type());
    QCOMPARE(result.size(), expected.size());
    QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
    QCOMPARE(cv::countNonZero(resultMask != expectedMask), 0);
    QVERIFY(cv::countNonZero(resultMask) > result.total() / (inner ? 3 : 2));
}

QTEST_MAIN(TestPictureStitch)
#include "test_picture_stitch.moc"
