// Edge detector colour-difference helpers on coloured regions and stripes:
// the Lab difference, the adaptive threshold (background near and far from
// the reference), the removal of isolated mask pixels, the reference-colour
// mask at the image's size and the best colour match in a window, with
// windows cut at the image border and empty ones.
#include <QtTest>

#include "scene/EdgeDetector.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

std::array<std::uint8_t, 3> labOf(int red, int green, int blue)
{
    cv::Mat bgr(1, 1, CV_8UC3, cv::Scalar(blue, green, red)), lab;
    cv::cvtColor(bgr, lab, cv::COLOR_BGR2Lab);
    const cv::Vec3b v = lab.at<cv::Vec3b>(0, 0);
    return {v[0], v[1], v[2]};
}

using Pixels = QVector<QPoint>;

} // namespace

Q_DECLARE_METATYPE(Pixels)
Q_DECLARE_METATYPE(cv::Scalar)

class EdgeColorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qInstallMessageHandler(silence); }

    void labDifference()
    {
        const auto red = labOf(255, 0, 0), green = labOf(0, 255, 0);
        QCOMPARE(EdgeDetector::labDifference(red.data(), red), 0.0);
        QVERIFY(EdgeDetector::labDifference(green.data(), red) > 100.0);
        const std::uint8_t a[3] = {10, 20, 30};
        QCOMPARE(EdgeDetector::labDifference(a, {13, 24, 30}), 5.0);
        QCOMPARE(EdgeDetector::labDifference(a, {0, 255, 255}), std::sqrt(100.0 + 235.0 * 235.0 + 225.0 * 225.0));
    }

    // Reference (0, 0, 0) in a square; background (L, 0, 0) elsewhere, at
    // distance L. A probe pixel of the difference map is in the final mask
    // when it is within max(T, min(T + 0.0333·L + 3.335, 35)) — raised only
    // for a background at least 40 away.
    void adaptiveColorMask_data()
    {
        QTest::addColumn<int>("background");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("probe");
        QTest::addColumn<bool>("inMask");
        QTest::newRow("far: raised to 26.665, 26 in") << 100 << 20.0 << 26 << true;
        QTest::newRow("far: 27 out") << 100 << 20.0 << 27 << false;
        QTest::newRow("near: not raised, 21 out") << 30 << 20.0 << 21 << false;
        QTest::newRow("near: 20 in") << 30 << 20.0 << 20 << true;
        QTest::newRow("39 away: not raised") << 39 << 20.0 << 21 << false;
        QTest::newRow("40 away: raised to 24.667") << 40 << 20.0 << 24 << true;
        QTest::newRow("255 away: raised to 31.83, 31 in") << 255 << 20.0 << 31 << true;
        QTest::newRow("255 away: 32 out") << 255 << 20.0 << 32 << false;
        QTest::newRow("limit 30: 41.8 capped at 35, 35 in") << 255 << 30.0 << 35 << true;
        QTest::newRow("limit 30: capped, 36 out") << 255 << 30.0 << 36 << false;
        QTest::newRow("limit above the cap stays") << 255 << 40.0 << 40 << true;
        QTest::newRow("limit above the cap, 41 out") << 255 << 40.0 << 41 << false;
    }
    void adaptiveColorMask()
    {
        QFETCH(int, background);
        QFETCH(double, limit);
        QFETCH(int, probe);
        QFETCH(bool, inMask);
        cv::Mat lab(60, 80, CV_8UC3, cv::Scalar(background, 0, 0));
        cv::Mat difference(60, 80, CV_8U, cv::Scalar(200));
        const cv::Rect square(10, 10, 20, 20);
        lab(square).setTo(cv::Scalar(0, 0, 0));
        difference(square).setTo(0);
        difference.at<std::uint8_t>(40, 60) = std::uint8_t(probe);
        cv::Mat mask;
        EdgeDetector::adaptiveColorMask(lab, {0, 0, 0}, difference, mask, limit);
        QCOMPARE(mask.type(), CV_8U);
        QCOMPARE(mask.size(), difference.size());
        QCOMPARE(cv::countNonZero(mask(square)), square.area());
        QCOMPARE(mask.at<std::uint8_t>(40, 60) != 0, inMask);
        QCOMPARE(cv::countNonZero(mask), square.area() + (inMask ? 1 : 0));
    }

    // Set pixels before, and those expected to remain after. Pixels are
    // cleared in scan order, so a pixel's count sees earlier clearings.
    void removeIsolatedPixels_data()
    {
        QTest::addColumn<Pixels>("set");
        QTest::addColumn<Pixels>("kept");
        QTest::newRow("single") << Pixels{{6, 6}} << Pixels{};
        QTest::newRow("isolated pair") << Pixels{{6, 6}, {7, 6}} << Pixels{};
        QTest::newRow("diagonal pair") << Pixels{{6, 6}, {7, 7}} << Pixels{};
        QTest::newRow("three in a row") << Pixels{{6, 6}, {7, 6}, {8, 6}} << Pixels{{6, 6}, {7, 6}, {8, 6}};
        // The pair sees the lone pixel two rows down in its 5 × 5
        // neighbourhood and stays; the lone pixel goes.
        QTest::newRow("pair with a neighbour") << Pixels{{5, 5}, {6, 5}, {7, 7}} << Pixels{{5, 5}, {6, 5}};
        QTest::newRow("border pixels untouched") << Pixels{{1, 6}, {6, 0}, {10, 6}} << Pixels{{1, 6}, {6, 0}, {10, 6}};
    }
    void removeIsolatedPixels()
    {
        QFETCH(Pixels, set);
        QFETCH(Pixels, kept);
        cv::Mat mask(12, 11, CV_8U, cv::Scalar(0));
        for (const QPoint &p : set)
            mask.at<std::uint8_t>(p.y(), p.x()) = 255;
        EdgeDetector::removeIsolatedPixels(mask);
        QCOMPARE(cv::countNonZero(mask), kept.size());
        for (const QPoint &p : kept)
            QVERIFY(mask.at<std::uint8_t>(p.y(), p.x()) != 0);
    }

    // A red disc and a red stripe on grey and on green, with a red speck:
    // the mask has the image's size, covers the disc and the stripe (to
    // within the half-resolution step, the closing and the final dilation:
    // 4 px) and nothing far from them; the speck is gone.
    void colorEdgeMask_data()
    {
        QTest::addColumn<cv::Scalar>("background");
        QTest::addColumn<QSize>("size");
        QTest::newRow("grey, even size") << cv::Scalar(128, 128, 128) << QSize(240, 160);
        QTest::newRow("green, odd size") << cv::Scalar(40, 200, 40) << QSize(241, 163);
    }
    void colorEdgeMask()
    {
        QFETCH(cv::Scalar, background);
        QFETCH(QSize, size);
        cv::Mat image(size.height(), size.width(), CV_8UC3, background);
        const cv::Point2d centre(80.5, 80.5);
        const double radius = 40.0;
        cv::circle(image, cv::Point(80, 80), 40, cv::Scalar(0, 0, 255), cv::FILLED);
        cv::rectangle(image, cv::Rect(160, 20, 20, 120), cv::Scalar(0, 0, 255), cv::FILLED);
        // A 2 × 2 speck: one pixel of the half-size mask.
        cv::rectangle(image, cv::Rect(220, 150, 2, 2), cv::Scalar(0, 0, 255), cv::FILLED);
        EdgeDetector detector;
        detector.setRefColor(255, 0, 0);
        cv::Mat mask;
        detector.colorEdgeMask(image, mask, detector.params().m_refLab);
        QCOMPARE(mask.type(), CV_8U);
        QCOMPARE(mask.cols, size.width());
        QCOMPARE(mask.rows, size.height());
        constexpr double kSlack = 4.0;
        for (int y = 0; y < mask.rows; ++y) {
            for (int x = 0; x < mask.cols; ++x) {
                const double d = std::hypot(x - centre.x, y - centre.y) - radius;
                const bool nearStripe = x >= 160 - kSlack && x < 180 + kSlack && y >= 20 - kSlack && y < 140 + kSlack;
                const bool set = mask.at<std::uint8_t>(y, x) != 0;
                if (d <= -kSlack || (x >= 160 + kSlack && x < 180 - kSlack && y >= 20 + kSlack && y < 140 - kSlack))
                    QVERIFY2(set, qPrintable(QString("clear at %1,%2").arg(x).arg(y)));
                if (d >= kSlack && !nearStripe)
                    QVERIFY2(!set, qPrintable(QString("set at %1,%2").arg(x).arg(y)));
            }
        }
        QCOMPARE(cv::countNonZero(mask(cv::Rect(210, 140, 22, 20))), 0);
    }

    // h = 5. The window (2h + 1)² around the truncated point, cut at the
    // image; the distance is from the cut window's integer-half centre.
    void nearestColorMatch_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPoint>("redPixel"); // (-1, -1): none
        QTest::addColumn<double>("distance");
        QTest::addColumn<bool>("exact");
        QTest::newRow("inside") << QPointF(20.7, 20.2) << QPoint(22, 17) << std::sqrt(13.0) << true;
        // x = 3: columns 0…8 (9 wide), centre column 4.
        QTest::newRow("cut at the left") << QPointF(3, 20) << QPoint(0, 20) << 4.0 << true;
        // y = 37 in 40 rows: rows 32…39 (8 high), centre row 32 + 4.
        QTest::newRow("cut at the bottom") << QPointF(20, 37) << QPoint(20, 39) << 3.0 << true;
        // No red: the first of the equal grey pixels, the window's corner.
        QTest::newRow("no match") << QPointF(20, 20) << QPoint(-1, -1) << std::sqrt(50.0) << false;
        QTest::newRow("outside by more than h") << QPointF(-6.5, 20) << QPoint(-1, -1) << 1e6 << false;
        QTest::newRow("below by more than h") << QPointF(20, 46) << QPoint(-1, -1) << 1e6 << false;
    }
    void nearestColorMatch()
    {
        QFETCH(QPointF, point);
        QFETCH(QPoint, redPixel);
        QFETCH(double, distance);
        QFETCH(bool, exact);
        cv::Mat image(40, 50, CV_8UC3, cv::Scalar(128, 128, 128));
        if (redPixel.x() >= 0)
            image.at<cv::Vec3b>(redPixel.y(), redPixel.x()) = cv::Vec3b(0, 0, 255);
        // A second red pixel outside the window must not count.
        image.at<cv::Vec3b>(2, 45) = cv::Vec3b(0, 0, 255);
        EdgeDetector detector;
        detector.setRefColor(255, 0, 0);
        const EdgeDetector::ColorMatch m = detector.nearestColorMatch(image, point);
        QVERIFY2(std::fabs(m.distance - distance) < 1e-5, qPrintable(QString::number(m.distance)));
        if (exact)
            QCOMPARE(m.difference, 0.0);
        else if (distance == 1e6)
            QCOMPARE(m.difference, 1e6);
        else
            QVERIFY(m.difference > 100.0);
    }
};

QTEST_GUILESS_MAIN(EdgeColorTest)
#include "test_edge_color.moc"
