// PicAnalyse's static run on focus series made at test time: the quality of
// both methods against the all-in-focus picture, recovery of shifted and
// scaled series by the alignment, the progress sequences and statuses, and
// refused lists.
#include "Smart/ImageAligner.h"
#include "Smart/PicAnalyse.h"
#include "Smart/tests/FocusSeries.h"
#include "frame/MatConversions.h"

#include <QSignalSpy>
#include <QtTest>

#include <new>

using namespace focusseries;

Q_DECLARE_METATYPE(std::vector<cv::Mat>)

namespace {

using Steps = QVector<QPair<int, int>>;

struct Outcome
{
    Steps steps; // every (status, percentage) in order
    QVector<cv::Mat> pictures;
};

// Runs one static fusion in this thread and collects what it reports.
Outcome run(PicAnalyse &engine, const std::vector<cv::Mat> &pictures, int method, int alignMode,
            bool handList = true)
{
    Outcome o;
    QObject receiver;
    QObject::connect(&engine, &PicAnalyse::sendStaticFusionStatus, &receiver,
                     [&](PicAnalyse::Status s, int p) { o.steps.append({int(s), p}); });
    QObject::connect(&engine, &PicAnalyse::showDstPix, &receiver,
                     [&](const QPixmap &pix) { o.pictures.append(QImageToMat(pix.toImage())); });
    if (handList)
        engine.setStaticImages(pictures);
    engine.setStaticFusionMethod(method);
    engine.setStaticAlignMode(alignMode);
    engine.setStaticFusion(1);
    engine.onStart();
    return o;
}

// Neutral multi-scale weights: the collapse rebuilds the merged pyramid.
void neutralWeights(PicAnalyse &engine)
{
    engine.setMSDetailClarity(1.0);
    engine.setMSBackgroundBrightness(1.0);
    engine.setMSTotalBrightness(0.0);
}

const cv::Size kSize(400, 300);

} // namespace

class TestStaticFocusFusion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void beatsEveryPicture_data();
    void beatsEveryPicture();
    void alignmentRecoversMovedSeries_data();
    void alignmentRecoversMovedSeries();
    void progressAndStatus_data();
    void progressAndStatus();
    void secondRunNeedsNewList();
    void errorsEndTheRun_data();
    void errorsEndTheRun();

private:
    cv::Mat m_sharp;
    cv::Mat m_depth;
    std::vector<cv::Mat> m_series;
};

void TestStaticFocusFusion::initTestCase()
{
    qRegisterMetaType<PicAnalyse::Status>();
    m_sharp = sharpPicture(kSize);
    m_depth = depthMap(kSize);
    m_series = series(m_sharp, m_depth, 6);
}

void TestStaticFocusFusion::beatsEveryPicture_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("neutral");
    QTest::addColumn<double>("minPsnr");
    // Six planes over the depth range leave every point at most 1/10 of the
    // range (0.4 px of blur) from a plane, where the best single picture
    // reaches 25 dB. Measured: guided filter 41 dB (it copies whole pixels
    // of the sharpest picture), multi-scale 42 dB (every detail coefficient
    // from the picture with the most detail around it; chosen by the
    // coefficient alone it reached 32 dB). The default multi-scale weights
    // change the brightness on purpose (36 dB).
    QTest::newRow("guided filter") << 0 << true << 36.0;
    QTest::newRow("multi-scale") << 3 << true << 39.0;
    QTest::newRow("multi-scale, default weights") << 3 << false << 34.0;
}

void TestStaticFocusFusion::beatsEveryPicture()
{
    QFETCH(int, method);
    QFETCH(bool, neutral);
    QFETCH(double, minPsnr);
    PicAnalyse engine;
    if (neutral)
        neutralWeights(engine);
    const Outcome o = run(engine, m_series, method, 0);
    QCOMPARE(o.steps.last(), qMakePair(int(PicAnalyse::Processing), 100));
    QCOMPARE(o.pictures.size(), 1);
    double best = 0;
    for (const cv::Mat &p : m_series)
        best = std::max(best, psnr(p, m_sharp));
    const double fused = psnr(o.pictures[0], m_sharp);
    qInfo("fused %.2f dB, best single picture %.2f dB", fused, best);
    QVERIFY(fused > best + 5);
    QVERIFY(fused > minPsnr);
}

void TestStaticFocusFusion::alignmentRecoversMovedSeries_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("alignMode");
    QTest::addColumn<float>("scaleStep");
    QTest::newRow("shifted, guided filter") << 0 << 1 << 0.f;
    QTest::newRow("shifted and scaled, multi-scale") << 3 << 2 << 0.004f;
    QTest::newRow("shifted and scaled, guided filter") << 0 << 2 << 0.004f;
}

void TestStaticFocusFusion::alignmentRecoversMovedSeries()
{
    QFETCH(int, method);
    QFETCH(int, alignMode);
    QFETCH(float, scaleStep);
    // Picture i: content moved by x' = (1 + s_i) x + t_i, with noise.
    const int n = int(m_series.size());
    std::vector<cv::Vec3f> truth;
    std::vector<cv::Mat> pictures;
    for (int i = 0; i < n; ++i) {
        const cv::Vec3f m(2.5f * i - 6.f, 7.f - 1.5f * i, scaleStep * (i - 2));
        truth.push_back(m);
        pictures.push_back(noisy(moved(m_series[i], m[0], m[1], m[2]), 1.5, i));
    }
    // Each neighbour pair with the static budget (3 iterations at the
    // coarsest level, 1 further on): within 0.35 px of the true motion.
    const int levels = int(std::ceil(std::log2(std::max(kSize.width, kSize.height) * 0.03125)));
    for (int i = 0; i + 1 < n; ++i) {
        ImageAligner aligner(3, 0.1);
        cv::Vec3f p(0, 0, 0);
        aligner.align(pictures[i + 1], pictures[i], p, levels, alignMode);
        const float a = (1 + truth[i][2]) / (1 + truth[i + 1][2]);
        const float tx = truth[i][0] - a * truth[i + 1][0];
        const float ty = truth[i][1] - a * truth[i + 1][1];
        QVERIFY2(std::abs(p[0] - tx) < 0.35f && std::abs(p[1] - ty) < 0.35f && std::abs(1 + p[2] - a) < 0.001f,
                 qPrintable(QString("pair %1: %2 %3 %4, truth %5 %6 %7")
                                .arg(i).arg(p[0]).arg(p[1]).arg(p[2]).arg(tx).arg(ty).arg(a - 1)));
    }

    // The fused picture in the last picture's geometry, against the moved
    // reference: near the unmoved case, well above the unaligned result.
    const cv::Vec3f &last = truth.back();
    const cv::Mat reference = moved(m_sharp, last[0], last[1], last[2]);
    PicAnalyse engine;
    neutralWeights(engine);
    const double unmoved = psnr(run(engine, m_series, method, 0).pictures.value(0), m_sharp, 24);
    const double aligned = psnr(run(engine, pictures, method, alignMode).pictures.value(0), reference, 24);
    const double unaligned = psnr(run(engine, pictures, method, 0).pictures.value(0), reference, 24);
    qInfo("unmoved %.2f dB, aligned %.2f dB, unaligned %.2f dB", unmoved, aligned, unaligned);
    // Within 5 dB of the unmoved series: scaled pictures are resampled
    // twice (when made and when aligned), which softens the finest detail.
    QVERIFY(aligned > unmoved - 5);
    QVERIFY(aligned > unaligned + 6);
}

void TestStaticFocusFusion::progressAndStatus_data()
{
    QTest::addColumn<std::vector<cv::Mat>>("pictures");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("alignMode");
    QTest::addColumn<Steps>("steps");
    const int P = PicAnalyse::Processing, L = PicAnalyse::LackOfImages, E = PicAnalyse::ParameterError;
    const cv::Mat a = m_series[0], b = m_series[3], c = m_series[5];
    cv::Mat grey, small(12, 12, CV_8UC3, cv::Scalar(1, 2, 3)), narrow(20, 30, CV_8UC3, cv::Scalar(4, 5, 6));
    cv::cvtColor(a, grey, cv::COLOR_BGR2GRAY);
    QTest::newRow("2, shift, guided") << std::vector<cv::Mat>{a, b} << 0 << 1 << Steps{{P, 80}, {P, 84}, {P, 90}, {P, 96}, {P, 100}};
    QTest::newRow("3, shift-scale, multi-scale") << std::vector<cv::Mat>{a, b, c} << 3 << 2 << Steps{{P, 53}, {P, 80}, {P, 90}, {P, 100}};
    QTest::newRow("3, no alignment, guided") << std::vector<cv::Mat>{a, b, c} << 0 << 0 << Steps{{P, 20}, {P, 50}, {P, 80}, {P, 100}};
    QTest::newRow("2, no alignment, multi-scale") << std::vector<cv::Mat>{a, b} << 3 << 0 << Steps{{P, 50}, {P, 100}};
    QTest::newRow("one picture") << std::vector<cv::Mat>{a} << 0 << 1 << Steps{{L, 0}};
    QTest::newRow("method 1") << std::vector<cv::Mat>{a, b} << 1 << 0 << Steps{{E, 0}};
    QTest::newRow("method 2") << std::vector<cv::Mat>{a, b} << 2 << 1 << Steps{{E, 0}};
    QTest::newRow("sizes differ") << std::vector<cv::Mat>{a, narrow} << 0 << 0 << Steps{{E, 0}};
    QTest::newRow("grey picture") << std::vector<cv::Mat>{a, grey} << 3 << 0 << Steps{{E, 0}};
    QTest::newRow("empty picture") << std::vector<cv::Mat>{a, cv::Mat()} << 0 << 0 << Steps{{E, 0}};
    QTest::newRow("too small to align") << std::vector<cv::Mat>{narrow, narrow} << 0 << 1 << Steps{{E, 0}};
    QTest::newRow("too small for multi-scale") << std::vector<cv::Mat>{small, small} << 3 << 0 << Steps{{E, 0}};
    QTest::newRow("small, guided") << std::vector<cv::Mat>{small, small} << 0 << 0 << Steps{{P, 20}, {P, 50}, {P, 80}, {P, 100}};
}

void TestStaticFocusFusion::progressAndStatus()
{
    QFETCH(std::vector<cv::Mat>, pictures);
    QFETCH(int, method);
    QFETCH(int, alignMode);
    QFETCH(Steps, steps);
    PicAnalyse engine;
    const Outcome o = run(engine, pictures, method, alignMode);
    QCOMPARE(o.steps, steps);
    const bool success = steps.last() == qMakePair(int(PicAnalyse::Processing), 100);
    QCOMPARE(o.pictures.size(), success ? 1 : 0);
    if (success)
        QCOMPARE(o.pictures[0].size(), pictures[0].size());
}

void TestStaticFocusFusion::secondRunNeedsNewList()
{
    PicAnalyse engine;
    QCOMPARE(engine.setStaticImages({m_series[0]}), 1);
    QCOMPARE(run(engine, {m_series[0], m_series[1]}, 3, 0).steps.last(), qMakePair(0, 100));
    QCOMPARE(run(engine, {}, 3, 0, false).steps, Steps({{int(PicAnalyse::LackOfImages), 0}}));
}

void TestStaticFocusFusion::errorsEndTheRun_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("image library") << 0;
    QTest::newRow("out of memory") << 1;
    QTest::newRow("other") << 2;
}

void TestStaticFocusFusion::errorsEndTheRun()
{
    QFETCH(int, kind);
    PicAnalyse engine;
    engine.setFusionStepHook([kind](const cv::Mat &) {
        if (kind == 0)
            CV_Error(cv::Error::StsNoMem, "injected");
        if (kind == 1)
            throw std::bad_alloc();
        throw std::runtime_error("injected");
    });
    const Outcome o = run(engine, {m_series[0], m_series[5]}, 0, 1);
    QCOMPARE(o.steps, Steps({{int(PicAnalyse::Processing), 80}, {int(PicAnalyse::ParameterError), 80}}));
    QVERIFY(o.pictures.isEmpty());
    // The list is gone with the failed run.
    engine.setFusionStepHook({});
    QCOMPARE(run(engine, {}, 0, 0, false).steps, Steps({{int(PicAnalyse::LackOfImages), 0}}));
}

QTEST_MAIN(TestStaticFocusFusion)
#include "test_static_focus_fusion.moc"
