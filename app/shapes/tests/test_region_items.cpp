// Camera region rectangles and cross lines: handle layout, constraints and
// cursors, flips while a handle is dragged and the corners reported, the
// outline hit of the region of interest; grid line drags clamped to the scene,
// the hit band, movability; scale tick steps, values and their painting along
// a marker line and around a rectangle (pixel checks, offscreen).
#include <QtTest>

#include "scene/MainScene.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/PointerCursor.h"
#include "shapes/ScaleTicks.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

using Points = QList<QPointF>;

// Handle positions are in the item's coordinates; mapping them to the scene keeps them comparable
// wherever the item itself stands.
QList<QPointF> handleScenePositions(GraphicsCustomRectItem *item)
{
    QList<QPointF> out;
    for (GraphicsPoint *p : item->points())
        out << item->mapToScene(p->pos());
    return out;
}

// Clockwise from the top-left corner: corners at even places, side middles at odd ones. For (50,
// 60, 100, 100) this starts (50, 60), (100, 60), (150, 60), (150, 110). The tests rely on the same
// order for modes and cursors.
QList<QPointF> expectedHandles(const QRectF &r)
{
    const double xm = r.left() + r.width() / 2, ym = r.top() + r.height() / 2;
    return {r.topLeft(),  QPointF(xm, r.top()),    r.topRight(),   QPointF(r.right(), ym),
            r.bottomRight(), QPointF(xm, r.bottom()), r.bottomLeft(), QPointF(r.left(), ym)};
}

// The pixels of a painter walk on a transparent image, counted per colour
// presence: true where anything was drawn.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and drawn() takes any alpha above 0 as painted.
    image.fill(Qt::transparent);
    return image;
}

// A place outside the image counts as not drawn, which also ends the pixel-counting loops of the
// tick tests at the image's edge.
bool drawn(const QImage &image, int x, int y)
{
    return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) > 0;
}

// Both x0 and x1 are included in the count.
int drawnInRow(const QImage &image, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += drawn(image, x, y) ? 1 : 0;
    return n;
}

// Row y0 itself is included, so a caller passes the first row under the line it looks at.
bool drawnBelow(const QImage &image, int y0)
{
    for (int y = y0; y < image.height(); ++y) {
        if (drawnInRow(image, y, 0, image.width() - 1) > 0)
            return true;
    }
    return false;
}

} // namespace

// Checks region rectangles, cross lines and scale ticks without a window or real mouse input.
// Drags are played by calling setPos on a handle or line, and the outcome is read from positions,
// signals and flags. Painting goes into a transparent image whose pixels are then counted. Each
// test builds its own scene or image, so the tests share no state and can run in any order.
class RegionItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void handlesFromAddPoint();
    void dragFlipsAndReports_data();
    void dragFlipsAndReports();
    void wholeMoveReportsCorners();
    void outlineHit();
    void gridLineDragClamped_data();
    void gridLineDragClamped();
    void crossBandAndMovability();
    void removeGridLineItem();
    void tickStep_data();
    void tickStep();
    void tickValues_data();
    void tickValues();
    void ticksAlongMarkerLine();
    void ticksAroundRectangle();
};

void RegionItemsTest::handlesFromAddPoint()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    // Declared after the scene, so the item is destroyed before it.
    GraphicsCustomRectItem item(&scene, 0, 1, false, scene.backgroundItem());
    // One point is enough to complete the shape: it becomes the top-left corner of a rectangle of
    // 100 x 100.
    item.addPoint(QPointF(50, 60), 0);
    QVERIFY(item.isComplete());
    item.onPosChanged(QPointF()); // as the scene does once after creating it
    QCOMPARE(handleScenePositions(&item), expectedHandles(QRectF(50, 60, 100, 100)));
    // Once the handles exist a further call changes nothing.
    item.setRegionRect({QPointF(0, 0), QPointF(10, 10)});
    QCOMPARE(item.pointCount(), 8);
    // rect() is in item coordinates, so the expected corner is mapped from the scene first.
    QCOMPARE(item.rect(), QRectF(item.mapFromScene(QPointF(50, 60)), QSizeF(100, 100)));
    // Mode 0 moves freely, 1 only up and down, 2 only left and right; the corners have 0, the side
    // middles 1 or 2 in turn.
    const int modes[8] = {0, 1, 0, 2, 0, 1, 0, 2};
    // Opposite handles, i and i + 4, share a cursor because they stretch the rectangle along the
    // same direction.
    const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(item.points().at(i)->moveMode(), modes[i]);
        QCOMPARE(PointerCursor::of(item.points().at(i)).shape(), cursors[i]);
    }
    QCOMPARE(item.typeName(), QStringLiteral("CustomRect"));
    QCOMPARE(item.updateMeasure().toBool(), true);
}

// The corner or side opposite the dragged handle stays put, and the result is normalised. In the
// first row the top-right handle goes to (50, 120) while the bottom-left corner stays at (100,
// 200), so x runs from 50 to 100 and y from 120 to 200: (50, 120, 50, 80).
void RegionItemsTest::dragFlipsAndReports_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRectF>("expected");
    // Rectangle (100, 100)-(200, 200).
    QTest::newRow("top-right left of the left side") << 2 << QPointF(50, 120) << QRectF(50, 120, 50, 80);
    QTest::newRow("bottom middle above the top") << 5 << QPointF(150, 40) << QRectF(100, 40, 100, 60);
    QTest::newRow("bottom-right past the top-left") << 4 << QPointF(20, 30) << QRectF(20, 30, 80, 70);
    QTest::newRow("left middle right of the right side") << 7 << QPointF(260, 150) << QRectF(200, 100, 60, 100);
    QTest::newRow("bottom-left inward, no flip") << 6 << QPointF(120, 180) << QRectF(120, 100, 80, 80);
    // The target x of 10 is dropped, since this handle moves only up and down; just the top side
    // goes from 100 to 90.
    QTest::newRow("top middle keeps x") << 1 << QPointF(10, 90) << QRectF(100, 90, 100, 110);
}

void RegionItemsTest::dragFlipsAndReports()
{
    QFETCH(int, handle);
    QFETCH(QPointF, to);
    QFETCH(QRectF, expected);
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    auto *item = new GraphicsCustomRectItem(&scene, 0, 1, false, scene.backgroundItem());
    item->setRegionRect({QPointF(100, 100), QPointF(200, 200)});
    QSignalSpy reports(item, &GraphicsCustomRectItem::itemPosChanged);
    // Kept as a pointer from before the drag: after a flip the list is re-ordered and the same
    // index may name another handle.
    GraphicsPoint *dragged = item->points().at(handle);
    // A constrained handle only moves along its axis, as a drag would.
    QPointF target = item->mapFromScene(to);
    if (dragged->moveMode() == 1)
        target.setX(dragged->pos().x());
    else if (dragged->moveMode() == 2)
        target.setY(dragged->pos().y());
    dragged->setPos(target);
    QVERIFY(reports.count() >= 1);
    QCOMPARE(reports.last().at(0).toBool(), true);
    // The last report counts, as one setPos may cause several. Its corners are in scene
    // coordinates, top-left first, even when the drag turned the rectangle over.
    QCOMPARE(reports.last().at(1).value<Points>(), (Points{expected.topLeft(), expected.bottomRight()}));
    // The handle list is re-ordered so that index 0 stays top-left, and the
    // cursors and constraints follow the list places.
    QCOMPARE(handleScenePositions(item), expectedHandles(expected));
    const int modes[8] = {0, 1, 0, 2, 0, 1, 0, 2};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(item->points().at(i)->moveMode(), modes[i]);
        QCOMPARE(PointerCursor::of(item->points().at(i)).shape(),
                 (QList<Qt::CursorShape>{Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                         Qt::SizeHorCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                         Qt::SizeBDiagCursor, Qt::SizeHorCursor})
                     .at(i));
    }
    // The rectangle itself must agree with the handles, not only the reported corners.
    QCOMPARE(item->mapRectToScene(item->rect()), expected);
}

void RegionItemsTest::wholeMoveReportsCorners()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    auto *item = new GraphicsCustomRectItem(&scene, 0, 1, false, scene.backgroundItem());
    item->setRegionRect({QPointF(100, 100), QPointF(200, 150)});
    QSignalSpy reports(item, &GraphicsCustomRectItem::itemPosChanged);
    // Moved relative to its present position, so the test need not know where setRegionRect places
    // the item's origin. Both corners shift by (30, 40), from (100, 100) and (200, 150) to (130,
    // 140) and (230, 190).
    item->setPos(item->pos() + QPointF(30, 40));
    QVERIFY(reports.count() >= 1);
    QCOMPARE(reports.last().at(1).value<Points>(), (Points{QPointF(130, 140), QPointF(230, 190)}));
    // Without handles a report is ignored.
    GraphicsCustomRectItem empty(&scene, 0, 1, false, scene.backgroundItem());
    QSignalSpy none(&empty, &GraphicsCustomRectItem::itemPosChanged);
    empty.onPosChanged(QPointF());
    QCOMPARE(none.count(), 0);
}

void RegionItemsTest::outlineHit()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    // Both settings share the checks: the left side is hit either way, the middle only without the
    // outline setting.
    for (bool outline : {false, true}) {
        auto *item = new GraphicsCustomRectItem(&scene, 0, 1, outline, scene.backgroundItem());
        item->setRegionRect({QPointF(100, 100), QPointF(300, 300)});
        item->onPosChanged(QPointF());
        const QPointF inside = item->mapFromScene(QPointF(200, 200));
        const QPointF edge = item->mapFromScene(QPointF(100, 200));
        QVERIFY(item->shape().contains(edge));
        QCOMPARE(item->shape().contains(inside), !outline);
        // Once a handle is selected the whole area picks it.
        item->setSelectable(true);
        // Qt ignores setSelected on an item without the selectable flag, so the handle gets it
        // first.
        item->points().at(0)->setFlag(QGraphicsItem::ItemIsSelectable, true);
        item->points().at(0)->setSelected(true);
        QVERIFY(item->shape().contains(inside));
        delete item;
    }
}

// Kind 2 is a horizontal line, 1 a vertical one and 3 a marker line. A grid line keeps 0 on the
// axis it can't move along, whatever the drag asks for.
void RegionItemsTest::gridLineDragClamped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QPointF>("expected");
    // Scene 800 x 600.
    QTest::newRow("horizontal above the top") << 2 << QPointF(35, -20) << QPointF(0, 0);
    // The far limit is the last pixel row: height 600 gives 599.
    QTest::newRow("horizontal below the bottom") << 2 << QPointF(-5, 900) << QPointF(0, 599);
    QTest::newRow("horizontal inside, x stays 0") << 2 << QPointF(70, 250) << QPointF(0, 250);
    QTest::newRow("vertical left of the scene") << 1 << QPointF(-3, 40) << QPointF(0, 0);
    // A line exactly on the width, 800, stays there; in the next row one beyond it, at 850, comes
    // back to 799.
    QTest::newRow("vertical on the right edge") << 1 << QPointF(800, 10) << QPointF(800, 0);
    QTest::newRow("vertical beyond the right") << 1 << QPointF(850, 10) << QPointF(799, 0);
    QTest::newRow("marker line not clamped") << 3 << QPointF(-50, 900) << QPointF(-50, 900);
}

void RegionItemsTest::gridLineDragClamped()
{
    QFETCH(int, kind);
    QFETCH(QPointF, to);
    QFETCH(QPointF, expected);
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    auto *line = new GraphicsCross(kind, &scene, scene.backgroundItem());
    // Qt tells an item about its position changes through itemChange only when this flag is set.
    line->setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    QSignalSpy status(&scene, &MainScene::crossStatusChanged);
    line->setPos(to);
    QCOMPARE(line->pos(), expected);
    // One move gives one signal even when the position was clamped, and its first argument is a
    // null pointer.
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(0).value<void *>(), static_cast<void *>(nullptr));
}

void RegionItemsTest::crossBandAndMovability()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    GraphicsCross horizontal(GraphicsCross::HorizontalGridLine, &scene);
    horizontal.setLine(0, 0, 800, 0);
    QCOMPARE(horizontal.type(), 65540);
    // The hit band reaches 4 to each side of the line, so a thin line can still be grabbed; the
    // vertical line below has the same band turned.
    QCOMPARE(horizontal.shape().boundingRect(), QRectF(0, -4, 800, 8));
    QCOMPARE(horizontal.boundingRect(), horizontal.QGraphicsLineItem::boundingRect().adjusted(-3, -3, 3, 3));
    GraphicsCross vertical(GraphicsCross::VerticalGridLine, &scene);
    vertical.setLine(0, 0, 0, 600);
    QCOMPARE(vertical.shape().boundingRect(), QRectF(-4, 0, 8, 600));
    for (GraphicsCross *line : {&horizontal, &vertical}) {
        QVERIFY(line->flags().testFlag(QGraphicsItem::ItemIsMovable));
        QCOMPARE(PointerCursor::of(line).shape(), Qt::SizeAllCursor);
        // Turning movability off has to clear all three flags and the cursor together; a line that
        // kept some of them would still look or act as if it could be dragged.
        line->setMovable(false);
        QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemIsMovable));
        QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemIsSelectable));
        QVERIFY(!line->flags().testFlag(QGraphicsItem::ItemSendsGeometryChanges));
        QCOMPARE(PointerCursor::of(line).shape(), Qt::ArrowCursor);
    }
    // Marker lines are never movable.
    GraphicsCross marker(GraphicsCross::MarkerHorizontal, &scene);
    marker.setMovable(true);
    QVERIFY(!marker.flags().testFlag(QGraphicsItem::ItemIsMovable));
    horizontal.setPenColor(QColor(10, 20, 30));
    horizontal.setPenWidth(4);
    QCOMPARE(horizontal.pen().color(), QColor(10, 20, 30));
    QCOMPARE(horizontal.pen().width(), 4);
}

void RegionItemsTest::removeGridLineItem()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    // Starts from the scene's present properties, so that only the three grid settings differ.
    QMap<DrawProperty, QVariant> props = scene.drawProperties();
    props.insert(DrawProperty::DrawGridlinesShow, true);
    props.insert(DrawProperty::DrawGridlinesHLines, 3);
    props.insert(DrawProperty::DrawGridlinesVLines, 2);
    scene.setDrawProperty(props);
    GraphicsGridLine *grid = scene.gridLine();
    // The lines must exist before first() is called below, as first() needs a list that isn't
    // empty.
    grid->rebuildFromProperties();
    GraphicsCross *row = grid->horizontalLines().first();
    GraphicsCross *column = grid->verticalLines().first();
    // Shown first, so that the hidden state checked at the end can only come from the removal.
    row->show();
    column->show();
    row->removeGridLineItem();
    column->removeGridLineItem();
    // One line less in each direction: 3 rows become 2, and 2 columns become 1. The removed lines
    // are hidden but still exist, as they are read below.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->columnCount(), 1);
    QVERIFY(!row->isVisible());
    QVERIFY(!column->isVisible());
}

// The targets in the row names are 12 divided by the pixels between ticks, which are unit / 10.
// Unit 40 gives 4 pixels and target 3, for which step 2 is taken; unit 80 gives 1.5, halfway
// between 1 and 2, and the smaller wins. Unit 0.01 asks for 12000 and ends at 100.
void RegionItemsTest::tickStep_data()
{
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("k");
    QTest::newRow("unit 100: every 10 px") << 100.0 << 1;
    QTest::newRow("unit 40: target 3") << 40.0 << 2;
    QTest::newRow("unit 80: tie of 1 and 2") << 80.0 << 1;
    QTest::newRow("unit 10: target 12") << 10.0 << 10;
    QTest::newRow("unit 0.01: far beyond") << 0.01 << 100;
}

void RegionItemsTest::tickStep()
{
    QFETCH(double, unit);
    QFETCH(int, k);
    QCOMPARE(ScaleTicks::tickStep(unit / 10), k);
    // Both entry points must choose the same step.
    QCOMPARE(GraphicsCross::scaleTickStep(unit / 10), k);
}

// The value is i * k * factor / 10, written with the given decimals and then without trailing
// zeros: 15 * 1 * 0.25 / 10 gives 0.375, and 20 * 1 * 1.5 / 10 gives 3.000, shown as "3".
void RegionItemsTest::tickValues_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("half at k 1") << 5 << 1 << 1.0 << 1 << "0.5";
    QTest::newRow("whole, point dropped") << 10 << 1 << 1.0 << 1 << "1";
    QTest::newRow("k 2") << 5 << 2 << 1.0 << 1 << "1";
    // Zeros may be dropped only after a decimal point, or "10" would turn into "1".
    QTest::newRow("decimals 0 keeps zeros") << 100 << 1 << 1.0 << 0 << "10";
    QTest::newRow("factor") << 15 << 1 << 0.25 << 3 << "0.375";
    QTest::newRow("trailing zeros only") << 20 << 1 << 1.5 << 3 << "3";
}

void RegionItemsTest::tickValues()
{
    QFETCH(int, i);
    QFETCH(int, k);
    QFETCH(double, factor);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(ScaleTicks::valueText(i, k, factor, decimals), text);
}

void RegionItemsTest::ticksAlongMarkerLine()
{
    // A horizontal marker line of 200 px, unit 100: ticks every 10 px from the
    // middle outward, long (16) at the middle and +-100, medium (10) at +-50,
    // short (6) elsewhere, pointing up.
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    GraphicsCross line(GraphicsCross::MarkerHorizontal, &scene);
    line.setLine(0, 0, 200, 0);
    line.setPen(QPen(Qt::red, 1));
    line.setShowScale(true);
    QImage image = blank(260, 120);
    {
        QPainter painter(&image);
        // Puts the line on row 60 from column 30 to 230, with room around it for ticks, values and
        // anything drawn past its ends.
        painter.translate(30, 60);
        line.paint(&painter, nullptr, nullptr);
    }
    // Counts drawn pixels upward from the row just above the line to the first gap; x is measured
    // from the line's start. It reads image by reference, so it sees whatever was painted last.
    auto tickHeight = [&](int x) {
        int h = 0;
        while (drawn(image, 30 + x, 60 - 1 - h))
            ++h;
        return h;
    };
    QCOMPARE(tickHeight(100), 16);
    QCOMPARE(tickHeight(0), 16);
    QCOMPARE(tickHeight(200), 16);
    QCOMPARE(tickHeight(50), 10);
    QCOMPARE(tickHeight(150), 10);
    QCOMPARE(tickHeight(110), 6);
    QCOMPARE(tickHeight(105), 0);
    // Nothing beyond the line's ends, nothing below it without values.
    QCOMPARE(drawnInRow(image, 55, 0, 28), 0);
    QVERIFY(!drawnBelow(image, 61));
    // Values below the line; scale off draws the bare line.
    line.setShowScaleValues(true);
    // A fresh image, so that pixels of the earlier painting can't pass for values.
    image = blank(260, 120);
    {
        QPainter painter(&image);
        painter.translate(30, 60);
        line.paint(&painter, nullptr, nullptr);
    }
    QVERIFY(drawnBelow(image, 61));
    // A negative unit switches the scale off although showing it is still set; row 55 then holds
    // no tick over the whole width.
    line.setScaleUnit(-1);
    image = blank(260, 120);
    {
        QPainter painter(&image);
        painter.translate(30, 60);
        line.paint(&painter, nullptr, nullptr);
    }
    QCOMPARE(drawnInRow(image, 55, 0, 259), 0);
}

void RegionItemsTest::ticksAroundRectangle()
{
    // Rectangle (50, 50, 100, 60), unit 100: ticks every 10 px from the left
    // (top) end, pointing outward on all four sides.
    QImage image = blank(260, 220);
    ScaleTickSettings settings;
    settings.show = true;
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 1));
        ScaleTicks::paintAroundRect(&painter, settings, QRectF(50, 50, 100, 60));
    }
    // Counts drawn pixels from the one next to (x, y) in direction (dx, dy) up to the first gap;
    // the start pixel itself isn't looked at.
    auto runLength = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (drawn(image, x + dx * (n + 1), y + dy * (n + 1)))
            ++n;
        return n;
    };
    QCOMPARE(runLength(50, 50, 0, -1), 16);  // top side, tick 0, long
    QCOMPARE(runLength(100, 50, 0, -1), 10); // tick 5, medium
    QCOMPARE(runLength(60, 50, 0, -1), 6);   // tick 1, short
    // The side is 100 long, so its last tick falls exactly on the corner and is still drawn, at
    // full length.
    QCOMPARE(runLength(150, 50, 0, -1), 16); // tick 10 at the right end
    QCOMPARE(runLength(60, 110, 0, 1), 6);   // bottom side, downward
    // Ticks on the upright sides count from the top: y = 100 is 50 below it, tick 5.
    QCOMPARE(runLength(50, 100, -1, 0), 10); // left side, tick 5
    QCOMPARE(runLength(150, 70, 1, 0), 6);   // right side, tick 2
    QCOMPARE(runLength(55, 50, 0, -1), 0);   // between ticks
    // No tick inside the rectangle, none beyond the bottom end on the sides.
    QCOMPARE(drawnInRow(image, 80, 52, 148), 0);
    // y = 120 is where the next tick would fall, past the bottom at 110.
    QCOMPARE(runLength(50, 120, -1, 0), 0);
}

QTEST_MAIN(RegionItemsTest)
#include "test_region_items.moc"
