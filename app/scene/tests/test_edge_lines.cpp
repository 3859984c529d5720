// Edge detector line records: building, crossing (parallel lines dropped),
// joining collinear pieces, parallel-pair and rectangle tests, in-place
// merging of overlapping lines, perceptual merging of segment sets and the
// chaining of short segments.
#include <QtTest>

#include "scene/EdgeDetector.h"

#include <cmath>

using Segment = EdgeDetector::Segment;

Q_DECLARE_METATYPE(EdgeLine)
Q_DECLARE_METATYPE(std::vector<Segment>)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

EdgeLine line(double x1, double y1, double x2, double y2)
{
    return EdgeDetector::makeLineRecord(QPointF(x1, y1), QPointF(x2, y2));
}

// Records as chainSegments builds them (direction from the second end to the first).
EdgeLine piece(double x1, double y1, double x2, double y2)
{
    EdgeLine l;
    l.p1 = QPointF(x1, y1);
    l.p2 = QPointF(x2, y2);
    l.length = std::hypot(x2 - x1, y2 - y1);
    l.direction = (l.p1 - l.p2) / l.length;
    return l;
}

double length(const Segment &s)
{
    return std::hypot(s[2] - s[0], s[3] - s[1]);
}

} // namespace

class EdgeLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void makeLineRecord();
    void crossPoint();
    void joinCollinear_data();
    void joinCollinear();
    void parallelAndRectangle();
    void mergeOverlapping();
    void mergeSegments_data();
    void mergeSegments();
    void mergeLinePairTurn();
    void rectCandidateOrder();
    void chainSegments();
};

void EdgeLinesTest::makeLineRecord()
{
    const EdgeLine l = line(1, 2, 4, 6);
    QCOMPARE(l.length, 5.0);
    // Unit normal: both end points satisfy the equation, (a, b) has length 1.
    QVERIFY(std::fabs(l.a * 1 + l.b * 2 + l.c) < 1e-12);
    QVERIFY(std::fabs(l.a * 4 + l.b * 6 + l.c) < 1e-12);
    QVERIFY(std::fabs(std::hypot(l.a, l.b) - 1.0) < 1e-12);
    QCOMPARE(l.direction, QPointF(0.6, 0.8));
    QCOMPARE(l.pairEnd, -1);
    QCOMPARE(l.mergeCount, 0);

    // A degenerate record keeps an unnormalised equation and no direction.
    const EdgeLine d = line(3, 3, 3, 3);
    QCOMPARE(d.length, 0.0);
    QCOMPARE(d.direction, QPointF(0, 0));
}

void EdgeLinesTest::crossPoint()
{
    QPointF x;
    // Horizontal 0..10 at y = 0 and vertical x = 20 from y = 5 to 15: they
    // cross at (20, 0); the horizontal misses it by 10, the vertical by 5.
    const double gap = EdgeDetector::crossPoint(line(0, 0, 10, 0), line(20, 5, 20, 15), x);
    QCOMPARE(x, QPointF(20, 0));
    QCOMPARE(gap, 10.0);

    // Parallel lines have no crossing: the warning stays, the pair is never
    // the nearest one.
    QTest::ignoreMessage(QtWarningMsg, "error, no cross point...");
    const double none = EdgeDetector::crossPoint(line(0, 0, 10, 0), line(0, 5, 10, 5), x);
    QVERIFY(std::isinf(none));
    QCOMPARE(x, QPointF(0, 0));
}

void EdgeLinesTest::joinCollinear_data()
{
    QTest::addColumn<EdgeLine>("a");
    QTest::addColumn<EdgeLine>("b");
    QTest::addColumn<bool>("joined");
    QTest::addColumn<double>("joinedLength");

    QTest::newRow("gap 5 on one line") << piece(0, 0, 100, 0) << piece(105, 0, 150, 0) << true << 150.0;
    QTest::newRow("gap 11 too far") << piece(0, 0, 100, 0) << piece(111, 0, 150, 0) << false << 100.0;
    QTest::newRow("12 degrees apart") << piece(0, 0, 100, 0) << piece(100, 0, 100 + 50 * std::cos(0.2094),
                                                                      50 * std::sin(0.2094))
                                      << false << 100.0;
    // The join direction (0,0)→(62,4) turns 3.7 degrees from the first piece.
    QTest::newRow("join turns 3.7 degrees") << piece(0, 0, 20, 0) << piece(22, 0, 62, 4) << false << 20.0;
    // 5 degrees apart: the inner ends lie 3.3 pixels off the joined line.
    QTest::newRow("inner ends off the join")
        << piece(0, 0, 100, 0) << piece(102, 0, 102 + 60 * std::cos(0.0873), 60 * std::sin(0.0873)) << false << 100.0;
    QTest::newRow("offset 3, nearly in line") << piece(0, 0, 100, 0) << piece(102, 3, 150, 3) << true
                                              << std::hypot(150.0, 3.0);
    QTest::newRow("piece within the first's span") << piece(0, 0, 100, 0) << piece(95, 0, 99, 0) << false << 100.0;
}

void EdgeLinesTest::joinCollinear()
{
    QFETCH(EdgeLine, a);
    QFETCH(EdgeLine, b);
    QFETCH(bool, joined);
    QFETCH(double, joinedLength);
    QCOMPARE(EdgeDetector::joinCollinear(a, b), joined);
    QVERIFY(std::fabs(a.length - joinedLength) < 1e-9);
    QCOMPARE(a.mergeCount, joined ? 1 : 0);
    if (joined) {
        QCOMPARE(a.pairEnd, -1);
        QVERIFY(std::fabs(std::hypot(a.direction.x(), a.direction.y()) - 1.0) < 1e-12);
    }
}

void EdgeLinesTest::parallelAndRectangle()
{
    // Lengths 100 and 10 differ by 90 > 85: not a pair, however far apart.
    std::vector<EdgeLine> lines{line(0, 0, 100, 0), line(0, 50, 10, 50), line(0, 20, 90, 20),
                                line(0, 4, 100, 4)};
    QVERIFY(!EdgeDetector::isDistinctParallel(lines, 0, 1));
    QVERIFY(EdgeDetector::isDistinctParallel(lines, 0, 2));
    QVERIFY(!EdgeDetector::isDistinctParallel(lines, 0, 3)); // 4 pixels apart: the same edge

    // Four sides of a 100 × 60 box; the second horizontal runs the other way,
    // so its normal must be flipped before the between tests.
    std::vector<EdgeLine> box{line(0, 0, 100, 0), line(100, 60, 0, 60), line(0, 0, 0, 60), line(100, 0, 100, 60)};
    QVERIFY(EdgeDetector::isRectangleOfLines(box, 0, 1, 2, 3));
    QVERIFY(box[1].a * box[0].a + box[1].b * box[0].b > 0);
    // A vertical outside the horizontals' span is no side of that rectangle.
    std::vector<EdgeLine> open{line(0, 0, 100, 0), line(0, 60, 100, 60), line(0, 0, 0, 60), line(160, 80, 160, 140)};
    QVERIFY(!EdgeDetector::isRectangleOfLines(open, 0, 1, 2, 3));
}

void EdgeLinesTest::mergeOverlapping()
{
    std::vector<EdgeLine> lines{line(0, 0, 60, 0), line(40, 1, 120, 1), line(110, 0.5, 200, 0.5),
                                line(0, 30, 50, 30)};
    EdgeDetector::mergeOverlapping(lines);
    // The first two overlap and merge; the third, overlapping the merged
    // line by 10 pixels, is then examined against it and joins too.
    QCOMPARE(int(lines.size()), 2);
    QVERIFY(std::fabs(lines[0].length - 200.0) < 0.01);
    QCOMPARE(lines[1].p1, QPointF(0, 30));
}

void EdgeLinesTest::mergeSegments_data()
{
    QTest::addColumn<std::vector<Segment>>("segments");
    QTest::addColumn<double>("tauDeg");
    QTest::addColumn<std::vector<double>>("lengths");

    QTest::newRow("100 and 50 with gap 2") << std::vector<Segment>{{0, 0, 100, 0}, {102, 0, 152, 0}} << 5.0
                                           << std::vector<double>{152.0};
    QTest::newRow("equal lengths never merge") << std::vector<Segment>{{0, 0, 100, 0}, {102, 0, 202, 0}} << 5.0
                                               << std::vector<double>{100.0, 100.0};
    // 3 degrees apart, τ = 5: a candidate; merged when the joined line
    // turns by less than τ/2 from the longer one, refused when it turns more.
    const double c3 = std::cos(3 * M_PI / 180), s3 = std::sin(3 * M_PI / 180);
    QTest::newRow("3 degrees, small turn") << std::vector<Segment>{{0, 0, 100, 0}, {102, 0, 102 + 60 * c3, 60 * s3}}
                                           << 5.0 << std::vector<double>{std::hypot(102 + 60 * c3, 60 * s3)};
    QTest::newRow("3 degrees, turn of 2.6")
        << std::vector<Segment>{{0, 0, 100, 0}, {102, 4, 102 + 99 * c3, 4 + 99 * s3}} << 5.0
        << std::vector<double>{100.0, 99.0};
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    QTest::newRow("slanted 100 and 50 with gap 2")
        << std::vector<Segment>{{0, 0, 100 * c30, 100 * s30}, {102 * c30, 102 * s30, 152 * c30, 152 * s30}} << 5.0
        << std::vector<double>{152.0};
    QTest::newRow("far apart") << std::vector<Segment>{{0, 0, 100, 0}, {300, 0, 350, 0}} << 5.0
                               << std::vector<double>{100.0, 50.0};
    QTest::newRow("three pieces in two passes")
        << std::vector<Segment>{{0, 0, 100, 0}, {103, 0, 163, 0}, {166, 0, 206, 0}} << 5.0
        << std::vector<double>{206.0};
}

void EdgeLinesTest::mergeSegments()
{
    QFETCH(std::vector<Segment>, segments);
    QFETCH(double, tauDeg);
    QFETCH(std::vector<double>, lengths);
    std::vector<EdgeLine> result;
    EdgeDetector::mergeSegments(segments, result, 0.5, tauDeg);
    QCOMPARE(int(result.size()), int(lengths.size()));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        QVERIFY2(std::fabs(result[i].length - lengths[i]) < 0.01, qPrintable(QString::number(result[i].length)));
}

void EdgeLinesTest::mergeLinePairTurn()
{
    // The shorter line is exchanged to second place; the merged line spans
    // the farthest ends with the longer line's end first.
    EdgeLine merged;
    QVERIFY(EdgeDetector::mergeLinePair(piece(102, 0, 152, 0), piece(0, 0, 100, 0), 0.5, 5 * M_PI / 180, merged));
    QCOMPARE(merged.p1, QPointF(0, 0));
    QCOMPARE(merged.p2, QPointF(152, 0));
    // Beyond ξ·L1 apart: refused.
    QVERIFY(!EdgeDetector::mergeLinePair(piece(0, 0, 100, 0), piece(151, 0, 200, 0), 0.5, 5 * M_PI / 180, merged));
}

void EdgeLinesTest::rectCandidateOrder()
{
    // score = support / max(1, larger side) − 0.35 · error
    const RectCandidate strong{200.0, 100.0f, 50.0f, 0.0};  // 2.0
    const RectCandidate noisy{200.0, 100.0f, 50.0f, 2.0};   // 1.3
    const RectCandidate tiny{1.5, 0.5f, 0.2f, 0.0};         // 1.5 (side under 1 counts as 1)
    QVERIFY(EdgeDetector::rectCandidateLess(noisy, strong));
    QVERIFY(!EdgeDetector::rectCandidateLess(strong, noisy));
    QVERIFY(EdgeDetector::rectCandidateLess(noisy, tiny));
    QVERIFY(!EdgeDetector::rectCandidateLess(strong, strong));
}

void EdgeLinesTest::chainSegments()
{
    const std::vector<Segment> segments{
        {0, 0, 40, 0},     // joined with the next two
        {45, 0.5, 100, 0.5},
        {104, 0, 130, 0},
        {0, 50, 3, 50},    // shorter than 5: dropped
        {10, 80, 10, 120}, // separate
    };
    std::vector<Segment> merged;
    EdgeDetector::chainSegments(segments, merged);
    QCOMPARE(int(merged.size()), 2);
    QVERIFY(std::fabs(length(merged[0]) - 130.0) < 0.01);
    QVERIFY(std::fabs(length(merged[1]) - 40.0) < 1e-9);
    // Same input, same output.
    std::vector<Segment> again;
    EdgeDetector::chainSegments(segments, again);
    QCOMPARE(again, merged);
}

QTEST_GUILESS_MAIN(EdgeLinesTest)
#include "test_edge_lines.moc"
