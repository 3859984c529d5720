// Quarter-turn mapping of points and rectangles between a picture and the
// same picture rotated.
#include <QtTest>

#include "scene/GeometryHelpers.h"

// Checks the quarter-turn helpers with fixed tables and a there-and-back turn. Each _data slot
// fills the rows that QtTest hands one at a time to the slot of the same name, which fetches them,
// calls the free helper and compares exactly. The rows share no state, so they can run in any
// order.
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
};

void GeometryHelpersTest::rotatePoints_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("expected");
    // Frame 100 x 50.
    QTest::newRow("90") << 90 << QPointF(10, 20) << QPointF(20, 90);
    // Not the same as 90: the new y is 50 - 10 = 40 here, but 100 - 10 = 90 there, so the sign
    // decides which frame side is used.
    QTest::newRow("-270") << -270 << QPointF(10, 20) << QPointF(20, 40);
    QTest::newRow("180") << 180 << QPointF(10, 20) << QPointF(90, 30);
    QTest::newRow("-180") << -180 << QPointF(10, 20) << QPointF(90, 30);
    QTest::newRow("270") << 270 << QPointF(10, 20) << QPointF(30, 10);
    QTest::newRow("-90") << -90 << QPointF(10, 20) << QPointF(80, 10);
    QTest::newRow("other angle") << 45 << QPointF(10, 20) << QPointF(10, 20);
    // The half turn gives (100 - 120, 50 - 70) = (-20, -20), and both coordinates are raised to 0.
    QTest::newRow("clamped below 0") << 180 << QPointF(120, 70) << QPointF(0, 0);
    QTest::newRow("unturned negative clamped") << 0 << QPointF(-5, 7) << QPointF(0, 7);
}

void GeometryHelpersTest::rotatePoints()
{
    QFETCH(int, angle);
    QFETCH(QPointF, point);
    QFETCH(QPointF, expected);
    // The leading :: is needed because the slot of the same name hides the free function.
    QCOMPARE(::rotatePoints(angle, {point}, 100, 50), QList<QPointF>({expected}));
}

void GeometryHelpersTest::rotateRect_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("expected");
    // Frame 640 x 480; quarter turns use the frame size swapped.
    QTest::newRow("0") << 0 << QRect(40, 30, 100, 50) << QRect(40, 30, 100, 50);
    // x takes the old y, 30, and y is 480 - 40 - 100 = 340; width and height swap.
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
    // Both calls get the same 640 x 480. For 90 the way back gives x = 480 - 340 - 100 = 40 and y
    // = 30.
    QCOMPARE(::rotateRect(turned.x(), turned.y(), turned.width(), turned.height(), -angle, 640, 480), r);
}

QTEST_MAIN(GeometryHelpersTest)
#include "test_geometry_helpers.moc"
