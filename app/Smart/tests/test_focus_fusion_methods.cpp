// The focus-series aligner and PicAnalyse's fusion methods alone, on their
// edge rules: identical, shifted, scaled and uniform pictures, ties,
// saturation, the pyramid round trip and the level merge.
#include "Smart/ImageAligner.h"
#include "Smart/PicAnalyse.h"
#include "Smart/tests/FocusSeries.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

using namespace focusseries;

// Synthetic pictures with a known answer go into ImageAligner, estimateLiveTransform() and
// PicAnalyse, and the results are checked exactly where the rule is exact and within a tolerance
// where pixels are interpolated. The alignment tests move a picture by a known amount and expect
// that motion back. The fusion tests check degenerate input first, then whether the result comes
// closer to the sharp original than the best input does. One test rebuilds the guided fusion step
// by step as a reference. The declaration below lets cv::Vec3s be a test data column, which
// mergeLaplacianLevel_data() needs.
Q_DECLARE_METATYPE(cv::Vec3s)

class TestFocusFusionMethods : public QObject
{
    Q_OBJECT
private slots:
    void alignerRecoversKnownMotion_data();
    void alignerRecoversKnownMotion();
    void alignerOnUniformPicture();
    void liveTransformRecoversShift();
    void fastFusionKeepsFusedForUniformFrame();
    void guideFilterFusionTiesAndSaturation();
    void guideFilterFusionPicksSharpest();
    void guideFilterFusionReducedMaps();
    void pyramidRoundTripAndGains();
    void mergeLaplacianLevel_data();
    void mergeLaplacianLevel();
    void selectionMeasures();
};

// Mode 1 estimates the shift only, mode 2 shift and scale. tx and ty are pixels, s is the scale
// change relative to 1 (0.015 is 1.5 % larger), and startS is the scale the estimate starts from.
void TestFocusFusionMethods::alignerRecoversKnownMotion_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<float>("tx");
    QTest::addColumn<float>("ty");
    QTest::addColumn<float>("s");
    QTest::addColumn<float>("startS");
    QTest::newRow("identical, shift") << 1 << 0.f << 0.f << 0.f << 0.f;
    QTest::newRow("identical, shift-scale") << 2 << 0.f << 0.f << 0.f << 0.f;
    QTest::newRow("5 right, shift") << 1 << 5.f << 0.f << 0.f << 0.f;
    QTest::newRow("5 right, shift-scale") << 2 << 5.f << 0.f << 0.f << 0.f;
    QTest::newRow("-7.5 and 11, shift") << 1 << -7.5f << 11.f << 0.f << 0.f;
    QTest::newRow("shift and 1.5 % larger") << 2 << 4.f << -6.f << 0.015f << 0.f;
    // Shift-only never touches the scale it was given.
    QTest::newRow("shift keeps given scale") << 1 << 3.f << 2.f << 0.f << 0.02f;
}

void TestFocusFusionMethods::alignerRecoversKnownMotion()
{
    QFETCH(int, mode);
    QFETCH(float, tx);
    QFETCH(float, ty);
    QFETCH(float, s);
    QFETCH(float, startS);
    const cv::Mat templ = sharpPicture(cv::Size(400, 300));
    // moving(A x + t) = templ(x): the moving picture holds the content moved.
    const cv::Mat moving = moved(templ, tx, ty, s);
    ImageAligner aligner(3, 0.1);
    aligner.maxIterations = 20; // enough to converge on every level
    // The start always has zero shift, so the aligner has to find the whole motion itself.
    cv::Vec3f p(0.f, 0.f, startS);
    QCOMPARE(aligner.align(templ, moving, p, 4, mode), 0);
    if (mode == 1) {
        // Compared exactly, because shift-only mode must hand the scale back unchanged and not
        // merely close.
        QCOMPARE(p[2], startS);
        if (startS != 0.f)
            return; // a wrong fixed scale leaves no exact translation
    }
    QVERIFY2(std::abs(p[0] - tx) < 0.15f && std::abs(p[1] - ty) < 0.15f,
             qPrintable(QString("estimate %1, %2").arg(p[0]).arg(p[1])));
    // For the 1.5 % row this accepts 0.014 to 0.016. An error of 0.001 is 0.4 px across the 400 px
    // width.
    QVERIFY(std::abs(p[2] - s) < 0.001f);
}

void TestFocusFusionMethods::alignerOnUniformPicture()
{
    const cv::Mat grey(80, 100, CV_8UC1, cv::Scalar(90));
    ImageAligner aligner(3, 0.1);
    // A non-zero start shows that the estimate is kept, not reset to zero.
    cv::Vec3f p(1.f, 2.f, 0.f);
    // Singular normal matrix: zero increment, one iteration, unchanged.
    QCOMPARE(aligner.alignShift(grey, grey, p), 1);
    QCOMPARE(p, cv::Vec3f(1.f, 2.f, 0.f));
    p = cv::Vec3f(0.f, 0.f, 0.f);
    QCOMPARE(aligner.alignShiftScale(grey, grey, p), 1);
    // checkRange() fails on NaN and infinity, which solving a singular system could otherwise
    // leave in the estimate.
    QVERIFY(cv::checkRange(cv::Mat(p)));
    QCOMPARE(p, cv::Vec3f(0.f, 0.f, 0.f));
    // The error image masks pixels that came from outside.
    const cv::Mat w = ImageAligner::warp(grey, cv::Matx22f(1, 0, 0, 1), cv::Vec2f(10.f, 0.f));
    // The warp reads 10 px further right, so in the 100 px wide picture columns 90 to 99 have no
    // source. Column 10 gives 90 - 80 = 10, while column 95 would read column 105 and must give 0
    // instead of a false difference.
    const cv::Mat e = ImageAligner::errorImage(w, cv::Mat(grey.size(), CV_8UC1, cv::Scalar(80)));
    QCOMPARE(e.at<float>(40, 10), 10.f);
    QCOMPARE(e.at<float>(40, 95), 0.f);
}

void TestFocusFusionMethods::liveTransformRecoversShift()
{
    const cv::Mat previous = sharpPicture(cv::Size(480, 360), 3);
    const cv::Matx23f same = estimateLiveTransform(previous, previous, 4, 1.0);
    QVERIFY(cv::norm(cv::Mat(same), cv::Mat(cv::Matx23f(1, 0, 0, 0, 1, 0))) < 1e-4);
    // The previous frame holds the content 6 px right and 4 px up.
    const cv::Matx23f m = estimateLiveTransform(moved(previous, -6.f, 4.f, 0.f), previous, 4, 0.8);
    // The signs are opposite to those given to moved(): (-6, 4) there comes back as (6, -4). The
    // translation is expected in pixels of the input frames although the last argument is 0.8
    // here.
    QVERIFY2(std::abs(m(0, 2) - 6.f) < 0.3f && std::abs(m(1, 2) + 4.f) < 0.3f,
             qPrintable(QString("%1 %2").arg(m(0, 2)).arg(m(1, 2))));
    // Both diagonal entries must be identical, since one scale serves both axes.
    QVERIFY(std::abs(m(0, 0) - 1.f) < 0.002f && m(0, 0) == m(1, 1));
}

void TestFocusFusionMethods::fastFusionKeepsFusedForUniformFrame()
{
    const cv::Mat fused = sharpPicture(cv::Size(160, 120));
    const cv::Mat uniform(fused.size(), CV_8UC3, cv::Scalar(10, 200, 90));
    cv::Mat smallGrey, saliency;
    // A picture without gradients must give a saliency of exactly 0 everywhere. The factor 0.5
    // turns 160 x 120 into 80 x 60.
    PicAnalyse::gradientSaliency(uniform, 0.5, 5, smallGrey, saliency);
    QCOMPARE(saliency.size(), cv::Size(80, 60));
    QCOMPARE(cv::countNonZero(saliency), 0);

    cv::Mat accumulated;
    // The accumulated map starts empty and must be filled by the call, even though no pixel of the
    // uniform frame is taken.
    const cv::Mat out = PicAnalyse::fastFusion(uniform, fused, accumulated, 0.5);
    QCOMPARE(cv::norm(out, fused, cv::NORM_INF), 0.0);
    QVERIFY(!accumulated.empty());
    // The reverse: a sharp frame over a uniform fused picture takes over.
    cv::Mat none;
    const cv::Mat taken = PicAnalyse::fastFusion(fused, uniform, none, 0.5);
    // A gain of 10 dB means a mean squared error at least ten times smaller. Equality is not asked
    // for, as the uniform picture may still show in places.
    QVERIFY(cv::PSNR(taken, fused) > cv::PSNR(uniform, fused) + 10);
}

void TestFocusFusionMethods::guideFilterFusionTiesAndSaturation()
{
    PicAnalyse engine;
    const cv::Mat red(60, 80, CV_8UC3, cv::Scalar(0, 0, 255));
    const cv::Mat blue(60, 80, CV_8UC3, cv::Scalar(255, 0, 0));
    cv::Mat out;
    // Uniform pictures: every saliency is 0, every pixel goes to picture 0.
    QCOMPARE(engine.guideFilterFusion({red, blue}, 1.0, 3, out), 0);
    QCOMPARE(cv::norm(out, red, cv::NORM_INF), 0.0);
    // With the order swapped the other colour must win, so position in the list decides a tie and
    // not content.
    QCOMPARE(engine.guideFilterFusion({blue, red}, 1.0, 3, out), 0);
    QCOMPARE(cv::norm(out, blue, cv::NORM_INF), 0.0);

    // White pictures with dots on different halves: pixels white in both
    // mix weights near one half each and must stay white, not wrap.
    cv::Mat a(120, 160, CV_8UC3, cv::Scalar::all(255)), b = a.clone();
    // Dots sit every 6 px. Columns 2 to 86 go to the first picture and columns 92 onwards to the
    // second, so each picture has detail only where the other is plain white.
    for (int r = 2; r < a.rows; r += 6)
        for (int c = 2; c < a.cols; c += 6)
            (c < 88 ? a : b).at<cv::Vec3b>(r, c) = cv::Vec3b(0, 0, 0);
    QCOMPARE(engine.guideFilterFusion({a, b}, 1.0, 3, out), 0);
    cv::Mat bothWhite;
    cv::bitwise_and(a, b, bothWhite);
    cv::Mat whiteMask = bothWhite == 255;
    // With two weights of one half, 255 becomes 127.5 and rounds to 128 in each term. The sum 256
    // would wrap to 0 in 8 bits, so it has to saturate. The limit 254 allows one level of rounding
    // loss.
    cv::Mat low = (out < 254) & whiteMask;
    // The mask holds a value per channel, and countNonZero() accepts single-channel input only,
    // hence the reshape.
    QCOMPARE(cv::countNonZero(low.reshape(1)), 0);
}

void TestFocusFusionMethods::guideFilterFusionPicksSharpest()
{
    const cv::Mat sharp = sharpPicture(cv::Size(240, 180));
    const cv::Mat depth = depthMap(sharp.size());
    const std::vector<cv::Mat> pictures = series(sharp, depth, 5);
    PicAnalyse engine;
    cv::Mat out;
    engine.guideFilterFusion(pictures, 1.0, 3, out);
    double best = 0;
    for (const cv::Mat &p : pictures)
        best = std::max(best, psnr(p, sharp));
    // The result has to beat the best single picture of the series, not just their average.
    QVERIFY2(psnr(out, sharp) > best + 3, qPrintable(QString("%1 vs %2").arg(psnr(out, sharp)).arg(best)));
}

// At a reduced factor the maps are enlarged back to the pictures' size:
// the result against the steps written out plainly (whole maps enlarged
// with cv::resize, every term divided by the total).
void TestFocusFusionMethods::guideFilterFusionReducedMaps()
{
    const cv::Mat sharp = sharpPicture(cv::Size(403, 297)); // odd sizes: edge taps
    const std::vector<cv::Mat> pictures = series(sharp, depthMap(sharp.size()), 4);
    // 403 x 297 shrinks to 149 x 110, so enlarging the maps again is not a whole-number step.
    const double f = 0.37;
    PicAnalyse engine;
    cv::Mat out;
    QCOMPARE(engine.guideFilterFusion(pictures, f, 3, out), 0);
    QCOMPARE(out.size(), sharp.size());

    // The log grey of the saliency step, written out.
    {
        cv::Mat grey, plain, logGrey, saliency;
        cv::cvtColor(pictures[1], grey, cv::COLOR_BGR2GRAY);
        // Adding 1 keeps black pixels away from log(0). The later factor maps grey 0 to 0 and grey
        // 255 to 150.
        grey.convertTo(plain, CV_32F, 1.0, 1.0);
        cv::log(plain, plain);
        plain *= 150.0 / std::log(256.0);
        PicAnalyse::logGradientSaliency(pictures[1], 3, logGrey, saliency);
        QVERIFY(cv::norm(logGrey, plain, cv::NORM_INF) < 1e-4);
        QCOMPARE(saliency.size(), sharp.size());
        // The saliency written out: aperture-1 Sobel sums, dilation, blur.
        cv::Mat dx, dy, expected;
        // Aperture 1 means a plain [-1 0 1] difference without smoothing across it.
        cv::Sobel(logGrey, dx, CV_32F, 1, 0, 1);
        cv::Sobel(logGrey, dy, CV_32F, 0, 1, 1);
        expected = cv::abs(dx) + cv::abs(dy);
        // Each pixel takes the largest value within 3 px in each direction. The default border
        // value keeps pixels outside the picture from taking part.
        cv::dilate(expected, expected, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)), cv::Point(-1, -1),
                   1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        // With sigma 0 OpenCV derives it from the kernel size; for 9 it is 0.3 * (4 - 1) + 0.8 =
        // 1.7.
        cv::GaussianBlur(expected, expected, cv::Size(9, 9), 0);
        QVERIFY(cv::norm(saliency, expected, cv::NORM_INF) < 1e-4);
    }

    const int n = int(pictures.size());
    std::vector<cv::Mat> logGrey(n), saliency(n);
    for (int i = 0; i < n; ++i) {
        cv::Mat small;
        cv::resize(pictures[i], small, cv::Size(), f, f, cv::INTER_LINEAR);
        PicAnalyse::logGradientSaliency(small, 3, logGrey[i], saliency[i]);
    }
    std::vector<cv::Mat> guided(n);
    for (int i = 0; i < n; ++i) {
        cv::Mat w = cv::Mat::zeros(saliency[0].size(), CV_32F);
        for (int r = 0; r < w.rows; ++r)
            for (int c = 0; c < w.cols; ++c) {
                // Starting at 0 with a strict comparison sends ties to the lowest index.
                // Saliencies 2, 5, 5, 1 choose picture 1, and four zeros choose picture 0.
                float best = 0.f;
                int k = 0;
                for (int j = 0; j < n; ++j)
                    if (saliency[j].at<float>(r, c) > best) {
                        best = saliency[j].at<float>(r, c);
                        k = j;
                    }
                // Exactly one of the n maps holds 1 at each pixel, so before filtering the weights
                // add up to 1.
                w.at<float>(r, c) = k == i ? 1.f : 0.f;
            }
        // Smooths the weight map along the edges of the log grey. The output may leave the range 0
        // to 1, which is why negative weights are cut off below and the rest divided by their
        // total.
        cv::ximgproc::guidedFilter(logGrey[i], w, guided[i], 5, 0.065025, CV_32F);
        cv::resize(guided[i], guided[i], sharp.size(), 0, 0, cv::INTER_LINEAR);
    }
    cv::Mat expected(sharp.size(), CV_8UC3);
    for (int r = 0; r < expected.rows; ++r)
        for (int c = 0; c < expected.cols; ++c) {
            // Weights 0.6, 0.3, -0.1 and 0 total 0.9, as the negative one counts as 0. Values 90
            // and 60 in the first two pictures then give 60 + 20 = 80.
            float total = 0.f;
            for (int i = 0; i < n; ++i)
                total += std::max(0.f, guided[i].at<float>(r, c));
            for (int ch = 0; ch < 3; ++ch) {
                // Each term is rounded to 8 bits before it is added, and the running sum is capped
                // at 255. Summing in float and rounding once would give slightly different levels.
                int sum = 0;
                for (int i = 0; i < n; ++i)
                    if (total > 0.f)
                        sum = std::min(255, sum + cv::saturate_cast<uchar>(pictures[i].at<cv::Vec3b>(r, c)[ch]
                                                                            * std::max(0.f, guided[i].at<float>(r, c))
                                                                            / total));
                // Where no picture has a positive weight, the pixel comes from picture 0, which
                // also avoids dividing by zero.
                expected.at<cv::Vec3b>(r, c)[ch] = total > 0.f ? uchar(sum) : pictures[0].at<cv::Vec3b>(r, c)[ch];
            }
        }
    // Rounding may move a term by one level, seldom.
    cv::Mat diff;
    cv::absdiff(out, expected, diff);
    QVERIFY(cv::norm(diff, cv::NORM_INF) <= 2);
    // The limit is 119691 / 100 = 1196 differing channel values, out of three per pixel.
    QVERIFY(cv::countNonZero(diff.reshape(1)) < int(diff.total()) / 100);
    double best = 0;
    for (const cv::Mat &p : pictures)
        best = std::max(best, psnr(p, sharp));
    QVERIFY(psnr(out, sharp) > best + 3);
}

void TestFocusFusionMethods::pyramidRoundTripAndGains()
{
    PicAnalyse engine;
    const cv::Mat picture = sharpPicture(cv::Size(200, 150));
    std::vector<cv::Mat> pyramid;
    std::vector<float> gains;
    engine.buildLaplacianPyramid(picture, 7, pyramid, gains);
    // Seven levels of detail plus the small base picture make eight entries; the base has no gain.
    QCOMPARE(int(pyramid.size()), 8);
    QCOMPARE(int(gains.size()), 7);
    // The two ends fit 1 + 0.25 / 7 = 1.0357 and 1 + 0.25 = 1.25. The gains between them are
    // checked for rising order only.
    QVERIFY(std::abs(gains[0] - 1.0357f) < 1e-4f);
    QCOMPARE(gains[6], 1.25f);
    QVERIFY(std::is_sorted(gains.begin(), gains.end()));
    // Detail levels hold differences, which can be negative and so need a signed type. The base
    // remains an ordinary 8-bit picture.
    QCOMPARE(pyramid[0].type(), CV_16SC3);
    QCOMPARE(pyramid[7].type(), CV_8UC3);

    // Merging a picture into its own pyramid and collapsing with unit gains
    // gives the picture back exactly.
    cv::Mat out;
    // Unit gains are needed for an exact round trip, since the gains built above would amplify the
    // detail.
    QCOMPARE(PicAnalyse::MSFusion(picture, pyramid, std::vector<float>(7, 1.f), out), 1);
    QCOMPARE(cv::norm(out, picture, cv::NORM_INF), 0.0);

    // A pyramid with only a base has no detail level to merge. The call returns 0 and leaves the
    // output Mat on the same pixel data.
    std::vector<cv::Mat> baseOnly{picture};
    cv::Mat untouched = picture;
    QCOMPARE(PicAnalyse::MSFusion(picture, baseOnly, {}, untouched), 0);
    QVERIFY(untouched.data == picture.data);
}

void TestFocusFusionMethods::mergeLaplacianLevel_data()
{
    QTest::addColumn<cv::Vec3s>("acc");
    QTest::addColumn<cv::Vec3s>("next");
    QTest::addColumn<bool>("takesNext");
    // The luma is (29 * c0 + 150 * c1 + 77 * c2) >> 8, so this row compares 560 >> 8 = 2 with 5600
    // >> 8 = 21.
    QTest::newRow("larger luma wins") << cv::Vec3s(1, 2, 3) << cv::Vec3s(10, 20, 30) << true;
    QTest::newRow("smaller luma loses") << cv::Vec3s(10, 20, 30) << cv::Vec3s(1, 2, 3) << false;
    QTest::newRow("negative magnitude counts") << cv::Vec3s(5, 5, 5) << cv::Vec3s(-40, -40, -40) << true;
    // Both magnitudes are 8, and only a strictly larger one replaces the accumulated value.
    QTest::newRow("tie keeps accumulated") << cv::Vec3s(8, 8, 8) << cv::Vec3s(-8, -8, -8) << false;
    // (29 + 150 + 77) * -1 >> 8 is -1 (arithmetic shift), beating luma 0.
    QTest::newRow("arithmetic shift") << cv::Vec3s(0, 1, 0) << cv::Vec3s(-1, -1, -1) << true;
}

void TestFocusFusionMethods::mergeLaplacianLevel()
{
    QFETCH(cv::Vec3s, acc);
    QFETCH(cv::Vec3s, next);
    QFETCH(bool, takesNext);
    const cv::Mat a(3, 5, CV_16SC3, cv::Scalar(acc[0], acc[1], acc[2]));
    const cv::Mat b(3, 5, CV_16SC3, cv::Scalar(next[0], next[1], next[2]));
    const cv::Mat out = PicAnalyse::mergeLaplacianLevel(a, b);
    // The winner must arrive whole: all three channels come from the same input, with its sign and
    // without blending.
    QCOMPARE(cv::norm(out, takesNext ? b : a, cv::NORM_INF), 0.0);
}

void TestFocusFusionMethods::selectionMeasures()
{
    const cv::Mat sharp = sharpPicture(cv::Size(320, 240));
    cv::Mat soft;
    cv::GaussianBlur(sharp, soft, cv::Size(0, 0), 2.0);
    // The blur takes its kernel size from sigma 2. The factor 1.5 asks for a clear gap between
    // sharp and soft, not just the right order.
    QVERIFY(PicAnalyse::focusScore(sharp, 1.0) > 1.5 * PicAnalyse::focusScore(soft, 1.0));
    // A frame compared with itself must give exactly 0, not a small remainder.
    QCOMPARE(PicAnalyse::frameDifference(sharp, sharp, 0.5), 0.0);
    // Sensor noise stays under the threshold of 3 grey levels after the
    // box blur; a moved scene does not.
    QCOMPARE(PicAnalyse::frameDifference(sharp, noisy(sharp, 2.0, 1), 0.5), 0.0);
    QVERIFY(PicAnalyse::frameDifference(sharp, moved(sharp, 9.f, 0.f, 0.f), 0.5) > 1.0);
}

QTEST_MAIN(TestFocusFusionMethods)
#include "test_focus_fusion_methods.moc"
