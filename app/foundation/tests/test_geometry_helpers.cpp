// Geometry helpers: quarter-turn mapping of points and rectangles, distances,
// feet and lines, arrow heads, circles through three points (tables of cases
// with degenerate inputs), and the caption stamp on real pixmaps.
#include <QtTest>

#include "foundation/GeometryHelpers.h"

#include <QImage>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

// Qt Test runs each slot once per row of the table built by the slot of the same name ending in
// _data. Several slots share their name with the function they test, so those calls need the
// leading :: to reach the free function instead of the member.
class GeometryHelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void rotatePoints_data();
    void rotatePoints();
    void rotateRect_data();
    void rotateRect();
    void rotateRectRoundTrip_data();
    void rotateRectRoundTrip();
    void pointHelpers();
    void perpendicularFoot_data();
    void perpendicularFoot();
    void extendLineToFoot();
    void lineEquations();
    void extendLineToRect_data();
    void extendLineToRect();
    void arrowHeadPath_data();
    void arrowHeadPath();
    void circleFromThreePoints_data();
    void circleFromThreePoints();
    void drawTextStamp_data();
    void drawTextStamp();
    void drawTextStampDoesNothing();
};

// With W = 100 and H = 50, 90 maps (x, y) to (y, W - x) and 270 to (H - y, x). The negative angles
// take a point already turned and lead back into the same frame: -90 gives (W - y, x), which
// returns (20, 90) to (10, 20).
void GeometryHelpersTest::rotatePoints_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // Frame 100 x 50.
    QTest::newRow("90") << 90 << QPointF(10, 20) << QPointF(20, 90);
    QTest::newRow("-270") << -270 << QPointF(10, 20) << QPointF(20, 40);
    QTest::newRow("180") << 180 << QPointF(10, 20) << QPointF(90, 30);
    QTest::newRow("-180") << -180 << QPointF(10, 20) << QPointF(90, 30);
    QTest::newRow("270") << 270 << QPointF(10, 20) << QPointF(30, 10);
    QTest::newRow("-90") << -90 << QPointF(10, 20) << QPointF(80, 10);
    QTest::newRow("other angle") << 45 << QPointF(10, 20) << QPointF(10, 20);
    // The half turn gives (100 - 120, 50 - 70) = (-20, -20), and both coordinates are raised to 0.
    QTest::newRow("clamped below 0") << 180 << QPointF(120, 70) << QPointF(0, 0);
    // Clamping applies even when nothing is turned.
    QTest::newRow("unturned negative clamped") << 0 << QPointF(-5, 7) << QPointF(0, 7);
}

void GeometryHelpersTest::rotatePoints()
{
    QFETCH(int, angle);
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    // The function takes and returns a list; each row sends a single point through it.
    QCOMPARE(::rotatePoints(angle, {point}, 100, 50), QList<QPointF>({expected}));
}

// The size passed in is that of the turned frame, so at 90 the original x runs along 480: the new
// y is 480 - 40 - 100 = 340. At 270 the new x is 640 - 30 - 50 = 560. Width and height of the
// rectangle change places for both.
void GeometryHelpersTest::rotateRect_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("expected");
    // Frame 640 x 480; quarter turns use the frame size swapped.
    QTest::newRow("0") << 0 << QRect(40, 30, 100, 50) << QRect(40, 30, 100, 50);
    QTest::newRow("90") << 90 << QRect(40, 30, 100, 50) << QRect(30, 340, 50, 100);
    QTest::newRow("180") << 180 << QRect(40, 30, 100, 50) << QRect(500, 400, 100, 50);
    QTest::newRow("270") << 270 << QRect(40, 30, 100, 50) << QRect(560, 40, 50, 100);
}

void GeometryHelpersTest::rotateRect()
{
    QFETCH(int, angle);
    QFETCH(QRect, rect);
    QFETCH(QRect, expected);
    QCOMPARE(::rotateRect(rect.x(), rect.y(), rect.width(), rect.height(), angle, 640, 480), expected);
}

// Only quarter turns are listed, since they swap the sides and are the ones where the frame size
// can be mixed up.
void GeometryHelpersTest::rotateRectRoundTrip_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("90 then -90") << 90;
    QTest::newRow("270 then -270") << 270;
}

void GeometryHelpersTest::rotateRectRoundTrip()
{
    QFETCH(int, angle);
    const QRect r(40, 30, 100, 50);
    const QRect turned = ::rotateRect(r.x(), r.y(), r.width(), r.height(), angle, 640, 480);
    // The same 640 x 480 is passed both ways; the caller does not swap it for the way back. For 90
    // the turned rectangle is (30, 340, 50, 100), and x returns as 480 - 340 - 100 = 40.
    QCOMPARE(::rotateRect(turned.x(), turned.y(), turned.width(), turned.height(), -angle, 640, 480), r);
}

void GeometryHelpersTest::pointHelpers()
{
    QCOMPARE(pointDistance(QPointF(0, 0), QPointF(3, 4)), 5.0);
    QCOMPARE(pointDistance(QPointF(2, 2), QPointF(2, 2)), 0.0);
    // Each coordinate is chosen on its own, so the corner (5, 9) is neither of the two inputs.
    QCOMPARE(maxCorner(QPointF(1, 9), QPointF(5, 2)), QPointF(5, 9));
    QCOMPARE(minCorner(QPointF(1, 9), QPointF(5, 2)), QPointF(1, 2));
}

// The foot lies on the endless line through p1 and p2, not just on the segment: the last row lands
// at x = 15 although the segment ends at 10. In the diagonal row the projection is (10 * 10 + 0 *
// 10) / 200 = 0.5 of the way, hence (5, 5).
void GeometryHelpersTest::perpendicularFoot_data()
{
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("foot");
    QTest::newRow("horizontal") << QPointF(0, 0) << QPointF(10, 0) << QPointF(4, 7) << QPointF(4, 0);
    QTest::newRow("diagonal") << QPointF(0, 0) << QPointF(10, 10) << QPointF(10, 0) << QPointF(5, 5);
    QTest::newRow("on the line") << QPointF(0, 0) << QPointF(10, 10) << QPointF(3, 3) << QPointF(3, 3);
    QTest::newRow("beyond the end") << QPointF(0, 0) << QPointF(10, 0) << QPointF(15, -2) << QPointF(15, 0);
}

void GeometryHelpersTest::perpendicularFoot()
{
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(QPointF, p);
    QFETCH(QPointF, foot);
    QCOMPARE(::perpendicularFoot(p1, p2, p), foot);
}

// The first end decides which side is moved, and the other end stays put. In both cases the foot
// is taken on the horizontal line, so only x changes.
void GeometryHelpersTest::extendLineToFoot()
{
    // p right of the first end: the second end becomes the foot.
    QCOMPARE(::extendLineToFoot(QLineF(0, 0, 10, 0), QPointF(15, 3)), QLineF(0, 0, 15, 0));
    // p left of the first end: the first end becomes the foot.
    QCOMPARE(::extendLineToFoot(QLineF(5, 0, 10, 0), QPointF(-2, 3)), QLineF(-2, 0, 10, 0));
    // Coincident ends give no number.
    const QLineF degenerate = ::extendLineToFoot(QLineF(1, 1, 1, 1), QPointF(5, 5));
    // NaN is unequal to everything, itself included, so it has to be detected with qIsNaN. Callers
    // that may pass a line of zero length need the same check.
    QVERIFY(qIsNaN(degenerate.x2()));
}

// A line is held as a, b, c with a * x + b * y + c = 0, in single precision.
void GeometryHelpersTest::lineEquations()
{
    // a is the difference in y, 6 - 2 = 4, and b is the negated difference in x, 1 - 4 = -3. The
    // second point fits as well: 16 - 18 + 2 = 0.
    const auto abc = lineCoefficients(QPointF(1, 2), QPointF(4, 6));
    QCOMPARE(abc[0], 4.0f);
    QCOMPARE(abc[1], -3.0f);
    QCOMPARE(abc[2], 2.0f); // 4*1 - 3*2 + c = 0
    // The new coefficients are (b, -a), which is the old normal turned by a quarter, and c is then
    // chosen to fit the point: 8 + 3 = 11.
    const auto perp = perpendicularLineThrough(abc[0], abc[1], abc[2], QPointF(1, 2));
    QCOMPARE(perp[0], -3.0f);
    QCOMPARE(perp[1], -4.0f);
    QCOMPARE(perp[2], 4.0f * 2 - (-3.0f) * 1);
    // The perpendicular passes through the point.
    QCOMPARE(perp[0] * 1 + perp[1] * 2 + perp[2], 0.0f);
}

// Both ends move out to the border of the 10 x 10 square while the direction is kept, so the
// reversed row must end at (0, 0) and not start there. The vertical row has no finite slope, which
// a formula based on slope could not handle.
void GeometryHelpersTest::extendLineToRect_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QLineF>("expected");
    QTest::newRow("diagonal") << QLineF(2, 2, 3, 3) << QLineF(0, 0, 10, 10);
    QTest::newRow("horizontal") << QLineF(4, 5, 6, 5) << QLineF(0, 5, 10, 5);
    QTest::newRow("vertical") << QLineF(7, 1, 7, 2) << QLineF(7, 0, 7, 10);
    QTest::newRow("reversed") << QLineF(3, 3, 2, 2) << QLineF(10, 10, 0, 0);
}

void GeometryHelpersTest::extendLineToRect()
{
    // This local copy is passed to the function, which changes it in place; the table row stays as
    // it was.
    QFETCH(QLineF, line);
    QFETCH(QLineF, expected);
    ::extendLineToRect(QRectF(0, 0, 10, 10), line);
    QCOMPARE(line, expected);
}

// The leg lengths fit 15 times the line width cut to a whole number: 2.5 gives 37.5 and so 37,
// while 0.05 gives 0.75 and so 0, an arrow head with no extent.
void GeometryHelpersTest::arrowHeadPath_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("legLength");
    QTest::newRow("width 1") << 1.0 << 15.0;
    QTest::newRow("width 2.5") << 2.5 << 37.0;
    QTest::newRow("width 0.05") << 0.05 << 0.0;
}

void GeometryHelpersTest::arrowHeadPath()
{
    QFETCH(double, width);
    QFETCH(double, legLength);
    // Not const, because the call resets it to the origin. The returned path is relative to the
    // tip, so a caller that still needs the tip's position must keep a copy.
    QPointF tip(100, 50);
    const QPainterPath path = ::arrowHeadPath(QPointF(0, 50), tip, width);
    QCOMPARE(tip, QPointF(0, 0));
    // One open stroke: the end of one leg, the tip, the end of the other leg.
    QCOMPARE(path.elementCount(), 3);
    const QPointF leg1 = path.elementAt(0);
    const QPointF middle = path.elementAt(1);
    const QPointF leg2 = path.elementAt(2);
    QCOMPARE(middle, QPointF(0, 0));
    QVERIFY(qAbs(pointDistance(leg1, middle) - legLength) < 1e-9);
    QVERIFY(qAbs(pointDistance(leg2, middle) - legLength) < 1e-9);
    // With length 0 both legs collapse onto the tip, and their x is 0 rather than negative.
    if (legLength > 0) {
        // Both legs point back towards the arrow's start (negative x).
        QVERIFY(leg1.x() < 0 && leg2.x() < 0);
        // The arrow runs horizontally, so the legs must mirror each other about the x axis and
        // their y values cancel out.
        QVERIFY(qAbs(leg1.y() + leg2.y()) < 1e-9);
    }
}

// A radius of -1 marks input that fixes no single circle: three points on one line, or two points
// that coincide. The centre is then (0, 0), which is also a valid centre, as the first row shows,
// so only the radius tells the two apart.
void GeometryHelpersTest::circleFromThreePoints_data()
{
    QTest::addColumn<QPointF>("p1");
    QTest::addColumn<QPointF>("p2");
    QTest::addColumn<QPointF>("p3");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::newRow("unit circle") << QPointF(1, 0) << QPointF(0, 1) << QPointF(-1, 0) << QPointF(0, 0) << 1.0;
    QTest::newRow("offset") << QPointF(15, 10) << QPointF(10, 15) << QPointF(5, 10) << QPointF(10, 10) << 5.0;
    QTest::newRow("collinear") << QPointF(0, 0) << QPointF(1, 1) << QPointF(2, 2) << QPointF(0, 0) << -1.0;
    QTest::newRow("coincident") << QPointF(3, 3) << QPointF(3, 3) << QPointF(5, 1) << QPointF(0, 0) << -1.0;
}

void GeometryHelpersTest::circleFromThreePoints()
{
    QFETCH(QPointF, p1);
    QFETCH(QPointF, p2);
    QFETCH(QPointF, p3);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    // No row expects 0, so a call that left the radius untouched would fail.
    double r = 0;
    const QPointF c = ::circleFromThreePoints(p1, p2, p3, r);
    // An absolute tolerance, because a relative one means little where the expected coordinate is
    // 0.
    QVERIFY(qAbs(c.x() - centre.x()) < 1e-9 && qAbs(c.y() - centre.y()) < 1e-9);
    QVERIFY(qAbs(r - radius) < 1e-9);
}

namespace {

// The box of pixels that differ from white.
QRect paintedBox(const QImage &image)
{
    // The box starts inside out, so the first painted pixel sets all four sides. If none is found,
    // right stays -1 and a null rectangle is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reads four bytes per pixel, so the image must be in a 32-bit format.
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, and any shade other than pure white counts, including
            // the soft edges of letters.
            if ((row[x] & 0xffffff) != 0xffffff) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Built from two corners, QRect includes both of them, so a single painted pixel gives a 1 x 1
    // box.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// The expected margin doubles from 25 to 50 on the large picture. For the centred position it is 0
// and not used by the checks.
void GeometryHelpersTest::drawTextStamp_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("margin");
    QTest::newRow("640x480 top left") << QSize(640, 480) << 0 << 25;
    QTest::newRow("640x480 bottom left") << QSize(640, 480) << 1 << 25;
    QTest::newRow("640x480 top right") << QSize(640, 480) << 2 << 25;
    QTest::newRow("640x480 bottom right") << QSize(640, 480) << 3 << 25;
    QTest::newRow("640x480 top centre") << QSize(640, 480) << 4 << 0;
    QTest::newRow("3840x2160 top left") << QSize(3840, 2160) << 0 << 50;
}

void GeometryHelpersTest::drawTextStamp()
{
    QFETCH(QSize, size);
    QFETCH(int, position);
    QFETCH(int, margin);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    ::drawTextStamp(pixmap, QStringLiteral("Sample 12"), true, Qt::black, position);
    // Measures the ink itself, not the text's layout box, so the checks below are bounds instead
    // of exact positions that would depend on the installed font.
    const QRect box = paintedBox(pixmap.toImage());
    QVERIFY(!box.isNull());
    const int W = size.width(), H = size.height();
    // The ink lies inside the margins on the stamped side.
    switch (position) {
    case 0:
        QVERIFY(box.left() >= margin && box.top() >= margin);
        QVERIFY(box.right() < W / 2 && box.bottom() < H / 2);
        break;
    case 1:
        QVERIFY(box.left() >= margin && box.bottom() <= H - margin);
        QVERIFY(box.top() > H / 2);
        break;
    case 2:
        QVERIFY(box.right() <= W - margin && box.top() >= margin);
        QVERIFY(box.left() > W / 2);
        break;
    case 3:
        QVERIFY(box.right() <= W - margin && box.bottom() <= H - margin);
        QVERIFY(box.left() > W / 2 && box.top() > H / 2);
        break;
    case 4:
        // The middle of the ink may be up to 19 pixels off, as letters do not fill their advance
        // widths evenly.
        QVERIFY(qAbs((box.left() + box.right()) / 2 - W / 2) < 20);
        QVERIFY(box.top() < 40);
        break;
    }
    if (size.width() == 3840)
        QVERIFY(box.height() > 40); // a 64-pixel font, not 32
    else
        QVERIFY(box.height() < 40);
}

// Each call breaks one condition: empty text, the flag off, a position beyond 0 to 4, and a null
// pixmap. The first three share one pixmap, so a mark left by any of them fails the single check
// after them.
void GeometryHelpersTest::drawTextStampDoesNothing()
{
    QPixmap pixmap(320, 240);
    pixmap.fill(Qt::white);
    ::drawTextStamp(pixmap, QString(), true, Qt::black, 0);
    ::drawTextStamp(pixmap, QStringLiteral("x"), false, Qt::black, 0);
    ::drawTextStamp(pixmap, QStringLiteral("x"), true, Qt::black, 5);
    QVERIFY(paintedBox(pixmap.toImage()).isNull());
    QPixmap null;
    ::drawTextStamp(null, QStringLiteral("x"), true, Qt::black, 0);
    QVERIFY(null.isNull());
}

QTEST_MAIN(GeometryHelpersTest)
#include "test_geometry_helpers.moc"
