// The LED sector ring and the tone-curve editor that the camera settings
// panel embeds: the ring's hit test per sector and its gaps, the press and
// wheel rules with their signals, its geometry and painting; the editor's
// spline control points, point filtering, the flat run-out to the borders,
// clicks that add, move and remove points, dragging a point onto its
// neighbour, and the coordinate read-out.
#include "dialogs/RoundButton.h"
#include "dialogs/SColorCurveChartView.h"
#include "dialogs/CurvePointItem.h"
#include "foundation/Theme.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

// The point lists travel inside QVariant, both as QTest data columns and as recorded signal
// arguments, so the meta-type system has to know the type.
Q_DECLARE_METATYPE(QVector<QPointF>)

namespace {

// Sends one wheel step to the middle of the widget. Qt counts the angle in eighths of a degree, so
// a delta of 120 is one 15-degree notch, and a positive one means up.
void wheel(QWidget *w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    // The empty QPoint is the pixel delta; the step is carried by the vertical angle delta alone.
    QWheelEvent event(pos, w->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so a caller can check signal counts on its next line.
    QApplication::sendEvent(w, &event);
}

QPoint centreOf(const QWidget &w) { return QPoint(w.width() / 2, w.height() / 2); }

// The absolute tolerance absorbs floating-point rounding and also works for coordinates at zero.
bool near(const QPointF &a, const QPointF &b) { return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9; }

// A press or move on the editor's viewport at value coordinates v.
QPoint viewPos(SColorCurveChartView &view, const QPointF &v) { return view.mapFromScene(QPointF(v.x(), 255 - v.y())); }

// Here button is the one that changed and buttons are those held after the event. A press passes
// Left for both, a drag passes NoButton with Left held, and a release passes Left with nothing
// held. The position is in the target's own coordinates, so points from viewPos belong to the
// viewport and not to the view.
void send(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

// Tests that need a widget build it locally, so no sectors or points carry over. QTest feeds the
// rows of a slot ending in _data to the test whose name it extends.
class LedRingAndToneCurveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs this before the first test. QSignalSpy finds argument types by the name in the
    // signal's signature, so the type is registered under that name.
    void initTestCase() { qRegisterMetaType<QVector<QPointF>>("QVector<QPointF>"); }
    void ringHitTest_data();
    void ringHitTest();
    void ringPressesToggleAndChooseTheCurrentSector();
    void ringWheelStepsLitSectorsWithinLimits();
    void ringSettersNeverSignal();
    void ringGeometry();
    void ringPaintsTheLevelAsAFill_data();
    void ringPaintsTheLevelAsAFill();
    void curveControlPoints_data();
    void curveControlPoints();
    void curvePointsAreFiltered();
    void curveRunsFlatToTheBorders();
    void clicksAddMoveAndRemovePoints();
    void twentyFivePointsTakeNoMore();
    void draggingOntoANeighbourDropsThePoint();
    void coordinateReadOut();
};

void LedRingAndToneCurveTest::ringHitTest_data()
{
    // Offsets count from the centre of the ring with y growing downwards, so (0, -40) lies above
    // it.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("sector");
    QTest::newRow("top") << QPoint(0, -40) << 0;
    QTest::newRow("left") << QPoint(-40, 0) << 1;
    QTest::newRow("right") << QPoint(40, 0) << 2;
    QTest::newRow("bottom") << QPoint(0, 40) << 3;
    // About 42 from the centre, nearly as far out as the hits at 40, so it is the diagonal
    // direction that this row tries.
    QTest::newRow("gap top-left") << QPoint(-30, -30) << -1;
    QTest::newRow("gap bottom-right") << QPoint(33, 33) << -1;
    QTest::newRow("outside the ring") << QPoint(0, -70) << -1;
}

void LedRingAndToneCurveTest::ringHitTest()
{
    QFETCH(QPoint, offset);
    QFETCH(int, sector);
    RoundButton ring;
    ring.resize(200, 200);
    QCOMPARE(ring.sectorAt(offset), sector);
    // The same through a real click: only a hit toggles and signals.
    QSignalSpy pressed(&ring, &RoundButton::signalBtnPress);
    // sectorAt takes an offset from the centre, but a click needs widget coordinates: for "top",
    // (100, 100) + (0, -40) = (100, 60).
    QTest::mouseClick(&ring, Qt::LeftButton, Qt::NoModifier, centreOf(ring) + offset);
    QCOMPARE(pressed.count(), sector < 0 ? 0 : 1);
    // For a miss the sector is -1, which equals no i, so all four sectors must be off. A sector
    // without an entry reads as false.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ring.sectorEnabledMap().value(i), i == sector);
}

void LedRingAndToneCurveTest::ringPressesToggleAndChooseTheCurrentSector()
{
    RoundButton ring;
    ring.resize(200, 200);
    // A fresh ring has the bottom sector as its current one, before anything is pressed.
    QCOMPARE(ring.currentSector(), 3);
    const QPoint top = centreOf(ring) + QPoint(0, -40);
    const QPoint right = centreOf(ring) + QPoint(40, 0);
    QTest::mouseClick(&ring, Qt::LeftButton, Qt::NoModifier, right);
    QCOMPARE(ring.currentSector(), 2);
    QTest::mouseClick(&ring, Qt::RightButton, Qt::NoModifier, top); // any button
    // The sector just switched on becomes current even though sector 2 is still lit.
    QCOMPARE(ring.currentSector(), 0);
    // Off again: the lowest sector still on becomes current.
    QTest::mouseClick(&ring, Qt::LeftButton, Qt::NoModifier, top);
    QVERIFY(!ring.sectorEnabledMap().value(0));
    QCOMPARE(ring.currentSector(), 2);
    // The last one off: the current sector stays.
    QTest::mouseClick(&ring, Qt::LeftButton, Qt::NoModifier, right);
    // QMap equality compares keys too, so sectors 1 and 3 must have entries although they were
    // never pressed.
    QCOMPARE(ring.sectorEnabledMap(), (QMap<int, bool>{{0, false}, {1, false}, {2, false}, {3, false}}));
    QCOMPARE(ring.currentSector(), 2);
    QCOMPARE(ring.lastPressedSector(), 2);
}

void LedRingAndToneCurveTest::ringWheelStepsLitSectorsWithinLimits()
{
    RoundButton ring;
    ring.resize(200, 200);
    QSignalSpy changed(&ring, &RoundButton::signalValueChange);
    QTest::qWait(110); // another test's wheel may have just been handled
    wheel(&ring, 120);
    QCOMPARE(changed.count(), 0); // nothing on: nothing changes
    // A wheel step over an unlit ring must not even create entries with the value 0.
    QVERIFY(ring.sectorValues().isEmpty());

    ring.setSectorEnabled(1, true);
    ring.setSectorEnabled(3, true);
    // Five below the limit of 200, so that a step of 10 has to be cut short.
    ring.setSectorValue(3, 195);
    QTest::qWait(110);
    // Three steps inside 100 ms count once.
    wheel(&ring, 120);
    wheel(&ring, 120);
    wheel(&ring, 120);
    // One signal stands for the whole step, although two sectors changed.
    QCOMPARE(changed.count(), 1);
    // Sector 1 had no stored value and counts from 0, giving 10. Sector 3 would reach 205 and
    // stops at 200.
    QCOMPARE(ring.sectorValues(), (QMap<int, int>{{1, 10}, {3, 200}}));
    // At the top a further step up changes nothing and says nothing.
    ring.setSectorEnabled(1, false);
    QTest::qWait(110);
    wheel(&ring, 120);
    QCOMPARE(changed.count(), 1);
    ring.setSectorEnabled(1, true);
    QTest::qWait(110);
    wheel(&ring, -120);
    QCOMPARE(changed.count(), 2);
    // Sector 1 kept its 10 while it was off, so the step down takes it to 0, and sector 3 goes
    // from 200 to 190.
    QCOMPARE(ring.sectorValues(), (QMap<int, int>{{1, 0}, {3, 190}}));
}

void LedRingAndToneCurveTest::ringSettersNeverSignal()
{
    RoundButton ring;
    QSignalSpy changed(&ring, &RoundButton::signalValueChange);
    QSignalSpy pressed(&ring, &RoundButton::signalBtnPress);
    ring.setSectorValue(4, 50); // no such sector
    // The limit of 200 belongs to the wheel; the setter does not clamp.
    ring.setSectorValue(2, 250); // stored as given
    ring.setAllSectorsEnabled(true);
    ring.setSectorEnabled(1, false);
    // The current sector may be one that is off.
    ring.setCurrentSector(1);
    QCOMPARE(ring.sectorValues(), (QMap<int, int>{{2, 250}}));
    QCOMPARE(ring.sectorEnabledMap(), (QMap<int, bool>{{0, true}, {1, false}, {2, true}, {3, true}}));
    QCOMPARE(ring.currentSector(), 1);
    // Counts cannot be negative, so a sum of 0 means that neither signal fired.
    QCOMPARE(changed.count() + pressed.count(), 0);
}

void LedRingAndToneCurveTest::ringGeometry()
{
    RoundButton ring;
    // Screens above 96 dpi draw the smaller ring (R 50, inset 30).
    const bool small = screenDpiScale() > 1.0;
    // The rectangle is relative to the centre of the ring. On the larger ring an unlit top sector
    // is a circle of radius 55 around (0, -5), pushed out by 5.
    QCOMPARE(ring.sectorRect(0), small ? QRect(-45, -50, 90, 90) : QRect(-55, -60, 110, 110));
    const auto ends = RoundButton::arcEndPoints(ring.sectorRect(0), 135);
    // At 135 degrees, 55 * cos gives -38.9 and the height is -5 - 38.9 = -43.9. Both are cut
    // towards zero, not rounded, hence (-38, -43). The other end mirrors it.
    QCOMPARE(ends.first, small ? QPoint(-31, -36) : QPoint(-38, -43));
    QCOMPARE(ends.second, small ? QPoint(31, -36) : QPoint(38, -43));
    ring.setSectorEnabled(2, true);
    // A lit sector is pushed out twice as far and is smaller: radius 50 around (10, 0) on the
    // larger ring.
    QCOMPARE(ring.sectorRect(2), small ? QRect(-30, -40, 80, 80) : QRect(-40, -50, 100, 100));
    // The Part's own sample, independent of the screen.
    const auto sample = RoundButton::arcEndPoints(QRect(-55, -60, 110, 110), 135);
    QCOMPARE(sample.first, QPoint(-38, -43));
    QCOMPARE(sample.second, QPoint(38, -43));
}

void LedRingAndToneCurveTest::ringPaintsTheLevelAsAFill_data()
{
    // The range 0 to 200 spreads over the 90 degrees of a sector, so 100 fills 45. The top sector
    // fills from 135 degrees clockwise, its left half first.
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("leftHalfFilled");
    QTest::addColumn<bool>("rightHalfFilled");
    QTest::newRow("0: no fill") << 0 << false << false;
    QTest::newRow("100: 45 degrees from the start") << 100 << true << false;
    QTest::newRow("200: the whole quarter") << 200 << true << true;
}

void LedRingAndToneCurveTest::ringPaintsTheLevelAsAFill()
{
    QFETCH(int, value);
    QFETCH(bool, leftHalfFilled);
    QFETCH(bool, rightHalfFilled);
    RoundButton ring;
    ring.resize(200, 200);
    ring.setSectorEnabled(0, true);
    ring.setSectorValue(0, value);
    QImage image(ring.size(), QImage::Format_RGB32);
    // A known background, so that a pixel the ring leaves unpainted cannot pass for one of the
    // colours checked below.
    image.fill(Qt::black);
    ring.render(&image);
    // Sector 0 (on) is drawn around (0, -10) from the centre; its band lies
    // between radius 15 and 50. Sample at radius 35, at 112 and 67 degrees.
    const QPoint c = centreOf(ring) + QPoint(0, -10);
    const auto at = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        // Angles run anticlockwise with y up while image rows run down, hence the minus. At 112
        // degrees the offset is (-13, -32), which is pixel (87, 58).
        return image.pixelColor(c + QPoint(qRound(35 * std::cos(a)), -qRound(35 * std::sin(a))));
    };
    const QColor blue(26, 167, 229);
    QCOMPARE(at(112) == blue, leftHalfFilled);
    QCOMPARE(at(67) == blue, rightHalfFilled);
    if (!rightHalfFilled)
        QCOMPARE(at(67), QColor(69, 70, 82)); // the disc shows through
}

void LedRingAndToneCurveTest::curveControlPoints_data()
{
    // Each stretch between two knots has two control points, listed in order, so n knots give 2 *
    // (n - 1) of them.
    QTest::addColumn<QVector<QPointF>>("knots");
    QTest::addColumn<QVector<QPointF>>("controls");
    // On a straight line the control points sit at its thirds: 255 / 3 = 85 and 170.
    QTest::newRow("diagonal") << QVector<QPointF>{{0, 0}, {255, 255}}
                              << QVector<QPointF>{{85, 85}, {170, 170}};
    // The controls on both sides of the middle knot mirror each other, which keeps the curve
    // smooth there: 100 - 57.5 = 142.5 - 100 = 42.5. The outermost ones lie halfway between the
    // end knot and the other control of their stretch, as in (0 + 57.5) / 2 = 28.75.
    QTest::newRow("three points") << QVector<QPointF>{{0, 0}, {100, 150}, {255, 255}}
                                  << QVector<QPointF>{{28.75, 53.75}, {57.5, 107.5}, {142.5, 192.5}, {198.75, 223.75}};
}

void LedRingAndToneCurveTest::curveControlPoints()
{
    QFETCH(QVector<QPointF>, knots);
    QFETCH(QVector<QPointF>, controls);
    const QVector<QPointF> got = SColorCurveChartView::computeControlPoints(knots);
    // A failed QCOMPARE leaves the test, so the loop below never reads past the end of controls.
    QCOMPARE(got.size(), controls.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(near(got[i], controls[i]), qPrintable(QStringLiteral("%1: %2,%3").arg(i).arg(got[i].x()).arg(got[i].y())));
}

void LedRingAndToneCurveTest::curvePointsAreFiltered()
{
    SColorCurveChartView view;
    QSignalSpy changed(&view, &SColorCurveChartView::onPointsChanged);
    // Only the point with x = 300 lies outside 0 to 255; it is dropped and the others stay.
    view.setCurvePoints({{0, 0}, {300, 10}, {255, 255}});
    const QVector<QPointF> two{{0, 0}, {255, 255}};
    QCOMPARE(view.curvePoints(), two);
    QCOMPARE(changed.count(), 1);
    view.setCurvePoints({{-5, 10}, {300, 40}, {100, 100}});
    QCOMPARE(view.curvePoints(), two); // one valid point: the default
    // Falling back to the default signals as well, even though the points are the same as before.
    QCOMPARE(changed.count(), 2);
    view.setCurvePoints({{10, 20}, {200, 30}, {250, 255}});
    // The signal carries the complete list. End points away from the borders are kept as given.
    QCOMPARE(changed.last().at(0).value<QVector<QPointF>>(), (QVector<QPointF>{{10, 20}, {200, 30}, {250, 255}}));
    // The argument decides whether the reset signals; with true it does so even if the curve is
    // already the default.
    view.resetCurve(false);
    QCOMPARE(view.curvePoints(), two);
    QCOMPARE(changed.count(), 3);
    view.resetCurve(true);
    QCOMPARE(changed.count(), 4);
}

void LedRingAndToneCurveTest::curveRunsFlatToTheBorders()
{
    SColorCurveChartView view;
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurvePoints({{30, 100}, {200, 150}});
    const QPainterPath path = view.curvePath();
    // Scene y runs downwards, so the value 100 is drawn at 255 - 100 = 155. The path starts on the
    // left border at the height of the first point.
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(0, 155));
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(30, 155));
    // A cubic piece counts as three path elements, so the run-out on the right is found from the
    // end.
    const int n = path.elementCount();
    QCOMPARE(QPointF(path.elementAt(n - 2)), QPointF(200, 105));
    QCOMPARE(QPointF(path.elementAt(n - 1)), QPointF(255, 105));
    // End points on the borders add no run-out.
    view.setCurvePoints({{0, 0}, {255, 255}});
    QCOMPARE(QPointF(view.curvePath().elementAt(0)), QPointF(0, 255));
}

void LedRingAndToneCurveTest::clicksAddMoveAndRemovePoints()
{
    SColorCurveChartView view;
    view.resize(271, 271);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy changed(&view, &SColorCurveChartView::onPointsChanged);
    QWidget *vp = view.viewport();
    // A click away from every point inserts one in x order.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, viewPos(view, {128, 60}));
    QCOMPARE(view.curvePoints().size(), 3);
    // The click lands on a whole pixel, so the point may be slightly off the requested value.
    QVERIFY(qAbs(view.curvePoints()[1].x() - 128) <= 1.5 && qAbs(view.curvePoints()[1].y() - 60) <= 1.5);
    QCOMPARE(changed.count(), 1);
    // The view keeps one item per point, and the two must stay in step.
    QCOMPARE(view.pointItems().size(), 3);
    // Within 4.5 pixels horizontally (whatever the height) it moves that point.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, viewPos(view, {129.5, 200}));
    QCOMPARE(view.curvePoints().size(), 3);
    QVERIFY(qAbs(view.curvePoints()[1].y() - 200) <= 1.5);
    // A right click elsewhere changes nothing, near a point removes it.
    const int before = changed.count();
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, viewPos(view, {60, 60}));
    QCOMPARE(changed.count(), before);
    // The point is now near height 200, yet a click at height 10 removes it: only the horizontal
    // distance counts.
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, viewPos(view, {128, 10}));
    QCOMPARE(view.curvePoints(), (QVector<QPointF>{{0, 0}, {255, 255}}));
    QCOMPARE(changed.count(), before + 1);
    // Two points are never removed.
    QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, viewPos(view, {0, 0}));
    QCOMPARE(view.curvePoints().size(), 2);
}

void LedRingAndToneCurveTest::twentyFivePointsTakeNoMore()
{
    SColorCurveChartView view;
    view.resize(271, 271);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVector<QPointF> points;
    for (int i = 0; i < 25; ++i)
        points << QPointF(i * 10, i * 10);
    view.setCurvePoints(points);
    // Created after the points are set, so that the signal from setCurvePoints is not counted.
    QSignalSpy changed(&view, &SColorCurveChartView::onPointsChanged);
    // The points stand at x = 0, 10 up to 240. This click is 5 beyond the last one, so that it
    // asks for a new point instead of moving that one.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, viewPos(view, {245, 20}));
    QCOMPARE(view.curvePoints(), points);
    QCOMPARE(changed.count(), 0);
}

void LedRingAndToneCurveTest::draggingOntoANeighbourDropsThePoint()
{
    SColorCurveChartView view;
    view.resize(271, 271);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurvePoints({{0, 0}, {100, 100}, {180, 120}, {255, 255}});
    QSignalSpy changed(&view, &SColorCurveChartView::onPointsChanged);
    QWidget *vp = view.viewport();
    // Grab the square of (100, 100) and drag it up: the point follows.
    send(vp, QEvent::MouseButtonPress, viewPos(view, {100, 100}), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, viewPos(view, {110, 140}), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(view.curvePoints().size(), 4);
    // The point keeps index 1, because 110 is still left of its neighbour at 180.
    QVERIFY(qAbs(view.curvePoints()[1].x() - 110) <= 1.5 && qAbs(view.curvePoints()[1].y() - 140) <= 1.5);
    // Onto its right neighbour's x: dropped at once.
    send(vp, QEvent::MouseMove, viewPos(view, {190, 140}), Qt::NoButton, Qt::LeftButton);
    // The release comes after the drop and must not bring the point back.
    send(vp, QEvent::MouseButtonRelease, viewPos(view, {190, 140}), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.curvePoints(), (QVector<QPointF>{{0, 0}, {180, 120}, {255, 255}}));
    // The last signal must already show the shorter list, or a listener would keep the dropped
    // point.
    QCOMPARE(changed.last().at(0).value<QVector<QPointF>>().size(), 3);
    QCOMPARE(view.pointItems().size(), 3);
}

void LedRingAndToneCurveTest::coordinateReadOut()
{
    SColorCurveChartView view;
    view.resize(271, 271);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *vp = view.viewport();
    QEvent enter(QEvent::Enter);
    // Enter and leave go to the view itself while the moves go to its viewport. Sending them by
    // hand keeps the test independent of the real pointer.
    QApplication::sendEvent(&view, &enter);
    QVERIFY(view.crossHairVisible());
    send(vp, QEvent::MouseMove, viewPos(view, {0, 0}), Qt::NoButton, Qt::NoButton);
    QCOMPARE(view.coordinateText(), QStringLiteral("(0, 0)"));
    // Five pixels right of and above the top right corner, so the read-out has to stop at 255 on
    // both axes.
    send(vp, QEvent::MouseMove, viewPos(view, {255, 255}) + QPoint(5, -5), Qt::NoButton, Qt::NoButton);
    QCOMPARE(view.coordinateText(), QStringLiteral("(255, 255)"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    QVERIFY(!view.crossHairVisible());
}

// Supplies a main() that creates the QApplication, which must exist before any widget does.
QTEST_MAIN(LedRingAndToneCurveTest)
#include "test_gui_led_ring_and_tone_curve.moc"
