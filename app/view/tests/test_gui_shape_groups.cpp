// Shapes under the background item through groups of consecutively added
// shapes: the picture, stacking, hit tests, rubber-band selection and the
// shape list equal those of the same shapes hung directly under the
// background item, across moves, an overlay added between shapes and a
// deletion undone; a shape moved away from its group's old extent leaves no
// trail on the screen.
#include <QtTest>

#include <algorithm>

#include "scene/MainScene.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"
#include "shapes/LabelTextLayout.h"
#include "testsupport/StoredDrawProperties.h"
#include "view/RemoveShapeCommand.h"
#include "render/ShapeIndex.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QRandomGenerator>
#include <QScreen>
#include <QUndoStack>

#include <cmath>
#include <functional>
#include <memory>

namespace {

const QSize Picture(480, 360);

void settle()
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
}

// A plain view of the whole picture that repaints only what the scene marks
// as changed, shown.
void showWholePicture(QGraphicsView &view)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    view.setSceneRect(QRectF(QPointF(0, 0), Picture));
    view.resize(Picture);
    view.show();
}

// The view as the screen shows it once pending updates are painted.
QImage shownOnScreen(QGraphicsView &view)
{
    settle();
    return QGuiApplication::primaryScreen()->grabWindow(view.winId(), 0, 0, Picture.width(), Picture.height()).toImage();
}

// Points of a line, a circle, a rectangle, an angle or an eight-point
// outline near a, as a count leaves them.
QList<QPointF> pointsFor(int kind, const QPointF &a, double dx, double dy)
{
    switch (kind) {
    case 4:
    case 21: return {a, a + QPointF(dx, dy)};
    case 17: return {a, a + QPointF(dx, std::abs(dy) + 8)};
    case 16: return {a + QPointF(dx, -20), a, a + QPointF(dx, 20)};
    default: break;
    }
    QList<QPointF> outline;
    const double r = 8 + dx / 4;
    for (int k = 0; k < 8; ++k)
        outline << a + QPointF(r * std::cos(k * M_PI / 4), r * std::sin(k * M_PI / 4));
    return outline;
}

GraphicsItemBase *addShape(MainScene &scene, int kind, const QList<QPointF> &points, const QColor &colour)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    shape->buildFromScenePoints(points, scene.micronsPerPixel());
    shape->updatePointsAppearance(false);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    shape->setLineColor(colour);
    shape->setLineWidth(3, false);
    scene.addShape(shape, false);
    return shape;
}

// The shape a scene item belongs to (itself, or the shape holding its
// label or handle), as its index in the shape list; -1 for anything else.
int owner(MainScene &scene, QGraphicsItem *item)
{
    for (; item; item = item->parentItem()) {
        if (auto *shape = dynamic_cast<GraphicsItemBase *>(item))
            return scene.shapeList().indexOf(shape);
    }
    return -1;
}

struct Tab
{
    std::unique_ptr<MainScene> scene = std::make_unique<MainScene>();
    QUndoStack stack;
    QList<GraphicsItemBase *> shapes;
    // Every shape straight under the background item, as before groups.
    bool direct = false;

    void hangDirectly()
    {
        if (!direct)
            return;
        for (GraphicsItemBase *shape : scene->shapeList()) {
            if (shape->parentItem() != scene->backgroundItem())
                shape->setParentItem(scene->backgroundItem());
        }
    }
};

// 300 overlapping shapes in many colours; an overlay put under the
// background item after the first 150; two shapes moved across the
// picture; two shapes deleted and the deletion undone.
void build(Tab &tab)
{
    MainScene &scene = *tab.scene;
    scene.setImageRect(0, 0, Picture.width(), Picture.height());
    scene.setDrawProperty(storedDrawProperties());
    QRandomGenerator random(11);
    const int kinds[] = {4, 21, 17, 16, 26};
    for (int n = 0; n < 300; ++n) {
        const QPointF a(random.bounded(Picture.width() - 120) + 40, random.bounded(Picture.height() - 80) + 30);
        const double dx = random.bounded(60) + 10, dy = random.bounded(40) - 20;
        tab.shapes << addShape(scene, kinds[n % 5], pointsFor(kinds[n % 5], a, dx, dy),
                               QColor::fromHsv((n * 47) % 360, 255, 90 + (n * 13) % 160));
        tab.hangDirectly();
        if (n == 149) {
            auto *overlay = new QGraphicsRectItem(100, 80, 220, 160, scene.backgroundItem());
            overlay->setBrush(QColor(0, 0, 255, 110));
            overlay->setPen(Qt::NoPen);
        }
    }
    tab.shapes.at(3)->moveBy(150, 120);
    tab.shapes.at(290)->moveBy(-160, -100);
    tab.stack.push(new RemoveShapeCommand(&scene, {tab.shapes.at(20)->graphicsId(), tab.shapes.at(200)->graphicsId()}));
    tab.stack.undo();
    tab.hangDirectly();
    // The one finish-drawing tip of the process belongs to the first scene
    // that drew an outline: out of both pictures.
    if (GraphicsText *tip = currentFinishTip())
        tip->hide();
}

QImage render(MainScene &scene, const QRectF &source)
{
    QImage image(source.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 90));
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source);
    return image;
}

// The items under the background item in the order the scene stacks them,
// each shape group's children in the group's place; with the box of what
// each one's subtree can draw (the item and its shown descendants).
QList<QPair<QGraphicsItem *, QRectF>> stackedUnderBackground(MainScene &scene)
{
    QList<QPair<QGraphicsItem *, QRectF>> out;
    const std::function<QRectF(QGraphicsItem *)> box = [&box](QGraphicsItem *item) {
        QRectF r = item->sceneBoundingRect();
        for (QGraphicsItem *child : item->childItems()) {
            if (child->isVisible())
                r |= box(child);
        }
        return r;
    };
    for (QGraphicsItem *child : scene.backgroundItem()->childItems()) {
        const QList<QGraphicsItem *> items =
            child->type() == ShapeGroupItem::Type ? child->childItems() : QList<QGraphicsItem *> {child};
        for (QGraphicsItem *item : items)
            out << qMakePair(item, box(item));
    }
    return out;
}

// Whether two boxes meet, edges included.
bool meet(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// What the index finds at `place` holds every item whose subtree meets it,
// in stacking order; the count found.
int checkFound(ShapeIndex &index, MainScene &scene, const QRectF &place)
{
    QVector<QGraphicsItem *> found;
    if (!index.itemsIn(&scene, place, &found))
        return -1;
    const QList<QPair<QGraphicsItem *, QRectF>> all = stackedUnderBackground(scene);
    QList<QGraphicsItem *> order;
    for (const auto &entry : all)
        order << entry.first;
    int last = -1;
    for (QGraphicsItem *item : found) {
        const int at = order.indexOf(item);
        if (at <= last)
            return -2;
        last = at;
    }
    for (const auto &entry : all) {
        if (meet(entry.second, place) && !found.contains(entry.first))
            return -3;
    }
    return found.size();
}

// The scene shown whole in `view`, its reports given to `index` as a view's
// layer gives them (the reports reach the index only while a layer listens:
// Qt then reports changed items one by one).
void followWithIndex(QObject *context, MainScene &scene, QGraphicsView &view, ShapeIndex &index)
{
    showWholePicture(view);
    QObject::connect(&scene, &QGraphicsScene::changed, context,
                     [&scene, &index](const QList<QRectF> &rects) { index.noteChanges(&scene, rects); });
    settle();
}

} // namespace

class ShapeGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void groupsHoldTheShapes();
    void picturesAsDirect_data();
    void picturesAsDirect();
    void hitTestsAndSelectionAsDirect();
    void movedShapeLeavesNoTrail();
    void zoomedViewAsStraightScale_data();
    void zoomedViewAsStraightScale();
    void labelChangeReachesScreen_data();
    void labelChangeReachesScreen();
    void indexFindsWhatMeetsAPlace_data();
    void indexFindsWhatMeetsAPlace();
    void indexFollowsChanges_data();
    void indexFollowsChanges();
    void indexMeasuredInParts_data();
    void indexMeasuredInParts();
    void indexPassesOverPlacesNothingDrawsAt_data();
    void indexPassesOverPlacesNothingDrawsAt();
};

void ShapeGroupsTest::groupsHoldTheShapes()
{
    Tab grouped;
    build(grouped);
    QSet<QGraphicsItem *> parents;
    for (GraphicsItemBase *shape : grouped.scene->shapeList()) {
        QVERIFY(grouped.scene->isPlacedShape(shape));
        QVERIFY(shape->parentItem() != grouped.scene->backgroundItem());
        parents << shape->parentItem();
    }
    // 150 shapes before the overlay and 150 after it, each run in groups
    // of at most ShapesPerGroup; the shapes given back by the undo join the
    // last group.
    constexpr int perRun = (150 + MainScene::ShapesPerGroup - 1) / MainScene::ShapesPerGroup;
    QCOMPARE(parents.size(), 2 * perRun);
    Tab direct;
    direct.direct = true;
    build(direct);
    for (GraphicsItemBase *shape : direct.scene->shapeList())
        QVERIFY(direct.scene->isPlacedShape(shape));
    QCOMPARE(direct.scene->shapeList().size(), 300);
    for (int n = 0; n < 300; ++n)
        QCOMPARE(grouped.scene->shapeList().at(n)->graphicsId(), direct.scene->shapeList().at(n)->graphicsId());
}

void ShapeGroupsTest::picturesAsDirect_data()
{
    QTest::addColumn<QRectF>("source");
    QTest::newRow("whole picture") << QRectF(QPointF(0, 0), Picture);
    QTest::newRow("where moved shapes went") << QRectF(150, 120, 200, 160);
    QTest::newRow("corner") << QRectF(0, 0, 90, 70);
    QTest::newRow("across the overlay's edge") << QRectF(300, 60, 60, 200);
}

void ShapeGroupsTest::picturesAsDirect()
{
    QFETCH(QRectF, source);
    Tab grouped, direct;
    direct.direct = true;
    build(grouped);
    build(direct);
    const QImage expected = render(*direct.scene, source);
    QCOMPARE(render(*grouped.scene, source), expected);
    // The picture shows the stacking: the first half of the shapes put on
    // top paints another picture.
    Tab restacked;
    restacked.direct = true;
    build(restacked);
    for (int n = 0; n < 150; ++n) {
        GraphicsItemBase *shape = restacked.scene->shapeList().at(n);
        shape->setParentItem(nullptr);
        shape->setParentItem(restacked.scene->backgroundItem());
    }
    QVERIFY(render(*restacked.scene, source) != expected);
}

void ShapeGroupsTest::hitTestsAndSelectionAsDirect()
{
    Tab grouped, direct;
    direct.direct = true;
    build(grouped);
    build(direct);
    // What lies at a point, top first, by owning shape (-1: overlay,
    // background, cursor lines); the invisible groups left out.
    auto stack = [](MainScene &scene, const QPointF &at) {
        QList<int> owners;
        for (QGraphicsItem *item : scene.items(at)) {
            if (item->type() != ShapeGroupItem::Type)
                owners << owner(scene, item);
        }
        return owners;
    };
    int hits = 0;
    for (int y = 5; y < Picture.height(); y += 11) {
        for (int x = 5; x < Picture.width(); x += 11) {
            const QList<int> expected = stack(*direct.scene, QPointF(x, y));
            QCOMPARE(stack(*grouped.scene, QPointF(x, y)), expected);
            hits += !expected.isEmpty() && expected.first() >= 0;
        }
    }
    QVERIFY(hits > 100);
    for (const QRectF &band : {QRectF(40, 40, 120, 90), QRectF(200, 150, 260, 40)}) {
        QPainterPath path;
        path.addRect(band);
        direct.scene->setSelectionArea(path, Qt::IntersectsItemShape);
        grouped.scene->setSelectionArea(path, Qt::IntersectsItemShape);
        QSet<int> selected, selectedGrouped;
        for (QGraphicsItem *item : direct.scene->selectedItems())
            selected << owner(*direct.scene, item);
        for (QGraphicsItem *item : grouped.scene->selectedItems())
            selectedGrouped << owner(*grouped.scene, item);
        QVERIFY(selected.size() > 5);
        QCOMPARE(selectedGrouped, selected);
    }
}

void ShapeGroupsTest::movedShapeLeavesNoTrail()
{
    MainScene scene;
    scene.setImageRect(0, 0, Picture.width(), Picture.height());
    scene.setDrawProperty(storedDrawProperties());
    // The left one alone widens its group to the left.
    GraphicsItemBase *left = addShape(scene, 21, {QPointF(40, 180), QPointF(70, 180)}, Qt::yellow);
    for (int n = 0; n < 6; ++n)
        addShape(scene, 17, {QPointF(300 + 20 * n, 60 + 40 * n), QPointF(330 + 20 * n, 90 + 40 * n)}, Qt::green);
    QGraphicsView view(&scene);
    showWholePicture(view);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    settle();
    // The view as the screen shows it, painted where updates asked for it.
    auto shown = [&view] { return shownOnScreen(view); };
    const QImage before = shown();
    // Into the middle of the others: the group's children now end far
    // right of where the circle was.
    left->moveBy(320, 0);
    const QImage after = shown();
    QVERIFY(after != before);
    view.viewport()->update();
    QCOMPARE(after, shown());
}

void ShapeGroupsTest::zoomedViewAsStraightScale_data()
{
    QTest::addColumn<QList<double>>("zooms");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("in steps") << QList<double>{1.5, 2.2, 3.1} << QPointF(240, 180);
    QTest::newRow("in and back out") << QList<double>{2.6, 1.3, 0.8} << QPointF(120, 90);
    QTest::newRow("to a corner") << QList<double>{1.7, 3.4} << QPointF(30, 25);
}

// A view of a part of the picture zoomed in steps, each painted, then moved
// shows what a scene set straight to the last scale shows there; a zoom
// step lays out the labels of the shown part only, at the paint.
void ShapeGroupsTest::zoomedViewAsStraightScale()
{
    QFETCH(QList<double>, zooms);
    QFETCH(QPointF, centre);
    auto makeView = [](MainScene &scene) {
        auto view = std::make_unique<QGraphicsView>(&scene);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSceneRect(QRectF(QPointF(-200, -200), Picture + QSize(400, 400)));
        view->resize(160, 120);
        return view;
    };
    auto zoomTo = [](QGraphicsView &view, MainScene &scene, double zoom, const QPointF &at) {
        view.resetTransform();
        view.scale(zoom, zoom);
        scene.setItemScale(1.0 / zoom);
        view.centerOn(at);
    };
    auto shown = [](QGraphicsView &view) {
        settle();
        return view.viewport()->grab().toImage();
    };
    Tab zoomed;
    build(zoomed);
    auto view = makeView(*zoomed.scene);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    shown(*view);
    int labelled = 0;
    for (GraphicsItemBase *shape : zoomed.scene->shapeList())
        labelled += shape->label() && !shape->label()->toPlainText().isEmpty();
    QVERIFY(labelled > 100);
    for (double zoom : zooms) {
        LabelTextLayout::clearCache();
        const int before = LabelTextLayout::layoutCount();
        zoomTo(*view, *zoomed.scene, zoom, QPointF(Picture.width() / 2.0, Picture.height() / 2.0));
        QCOMPARE(LabelTextLayout::layoutCount(), before);
        shown(*view);
        const int laid = LabelTextLayout::layoutCount() - before;
        const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
        int inView = 0;
        for (GraphicsItemBase *shape : zoomed.scene->shapeList())
            inView += shape->label() && shape->label()->sceneBoundingRect().intersects(visible);
        // The labels shown and a few near the edges, whose bound reaches in.
        QVERIFY2(laid > 0 && laid < labelled && laid <= inView + inView / 2 + 2,
                 qPrintable(QStringLiteral("%1 laid out, %2 shown").arg(laid).arg(inView)));
    }
    view->centerOn(centre);
    const QImage moved = shown(*view);

    Tab straight;
    build(straight);
    auto straightView = makeView(*straight.scene);
    straightView->show();
    QVERIFY(QTest::qWaitForWindowExposed(straightView.get()));
    zoomTo(*straightView, *straight.scene, zooms.last(), centre);
    QCOMPARE(moved, shown(*straightView));
    // Also after a value shown in the labels changes.
    zoomed.scene->remeasureAll(6);
    straight.scene->remeasureAll(6);
    QCOMPARE(shown(*view), shown(*straightView));
}

void ShapeGroupsTest::labelChangeReachesScreen_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("bold") << 0;
    QTest::newRow("larger text") << 1;
    QTest::newRow("smaller text") << 2;
    QTest::newRow("zoom") << 3;
    QTest::newRow("new value") << 4;
}

// A label's new weight, size or text reaches the screen where the view
// repaints only what the scene marks as changed, as a full repaint shows
// it: the label asks for its repaint itself.
void ShapeGroupsTest::labelChangeReachesScreen()
{
    QFETCH(int, change);
    MainScene scene;
    scene.setImageRect(0, 0, Picture.width(), Picture.height());
    scene.setDrawProperty(storedDrawProperties());
    GraphicsItemBase *circle = addShape(scene, 21, {QPointF(120, 150), QPointF(170, 150)}, Qt::yellow);
    for (int n = 0; n < 6; ++n)
        addShape(scene, 17, {QPointF(260 + 20 * n, 60 + 40 * n), QPointF(290 + 20 * n, 90 + 40 * n)}, Qt::green);
    QVERIFY(!circle->label()->toPlainText().isEmpty());
    QGraphicsView view(&scene);
    showWholePicture(view);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    settle();
    auto shown = [&view] { return shownOnScreen(view); };
    const QImage before = shown();
    const int size = std::max(10, circle->label()->font().pixelSize());
    switch (change) {
    case 0: circle->setTextBold(true); break;
    case 1: circle->setTextSize(2 * size + 6); break;
    case 2: circle->setTextSize(std::max(4, size / 2)); break;
    // One shape alone, without the scene's repaint of everything.
    case 3: circle->setItemScale(1.6); break;
    default: circle->setPointScenePos(1, QPointF(200, 150)); break;
    }
    const QImage after = shown();
    QVERIFY(after != before);
    view.viewport()->update();
    QCOMPARE(after, shown());
}

void ShapeGroupsTest::indexPassesOverPlacesNothingDrawsAt_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("kept");
    QTest::newRow("outside the picture") << "outside" << true;
    QTest::newRow("made before it was added on top") << "made" << true;
    QTest::newRow("no shape's box, nothing added") << "unlisted" << false;
}

// Reported places the index does not list a shape at: one outside the
// background (which clips what lies under it, as where a new label waits
// out of sight) and one a shape put on top stood at while it was made
// hold nothing it draws; any other may be a change it missed.
void ShapeGroupsTest::indexPassesOverPlacesNothingDrawsAt()
{
    QFETCH(QString, report);
    QFETCH(bool, kept);
    Tab tab;
    build(tab);
    MainScene &scene = *tab.scene;
    ShapeIndex index;
    QCOMPARE(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)), 305);
    // A place inside the picture that no shape's box holds.
    QRectF between;
    for (int y = 5; y < Picture.height() && between.isNull(); y += 7) {
        for (int x = 5; x < Picture.width() && between.isNull(); x += 7) {
            const QRectF place(x, y, 1, 1);
            const bool held = std::any_of(tab.shapes.cbegin(), tab.shapes.cend(), [&](GraphicsItemBase *shape) {
                return (shape->sceneBoundingRect() | shape->mapRectToScene(shape->childrenBoundingRect()))
                    .intersects(place.adjusted(-2, -2, 2, 2));
            });
            if (!held)
                between = place;
        }
    }
    QVERIFY(!between.isNull());
    QVector<QGraphicsItem *> found;
    if (report == "outside") {
        index.noteChanges(&scene, {QRectF(-500, -500, 8, 25)});
    } else if (report == "made") {
        GraphicsItemBase *shape = createGraphicsItem(21, &scene);
        shape->buildFromScenePoints({QPointF(200, 150), QPointF(230, 150)}, scene.micronsPerPixel());
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        scene.addShape(shape, false);
        QVERIFY(index.itemsIn(&scene, shape->sceneBoundingRect(), &found));
        index.noteChanges(&scene, {between, shape->sceneBoundingRect()});
    } else {
        index.noteChanges(&scene, {between});
    }
    QCOMPARE(index.isKept(), kept);
    QVERIFY(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)) >= 0);
    QCOMPARE(index.rebuilds(), kept ? 1 : 2);
}

QTEST_MAIN(ShapeGroupsTest)
#include "test_gui_shape_groups.moc"

void ShapeGroupsTest::indexFindsWhatMeetsAPlace_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QRectF>("place");
    // Most: how many of the 305 items (300 shapes, the overlay and the four
    // cursor lines) at most.
    QTest::addColumn<int>("most");
    for (bool direct : {false, true}) {
        const char *how = direct ? "direct" : "grouped";
        QTest::addRow("%s: corner", how) << direct << QRectF(0, 0, 30, 20) << 60;
        QTest::addRow("%s: middle", how) << direct << QRectF(220, 160, 40, 30) << 150;
        QTest::addRow("%s: a line across", how) << direct << QRectF(0, 200, 480, 0) << 200;
        QTest::addRow("%s: a point", how) << direct << QRectF(123, 77, 0, 0) << 100;
        QTest::addRow("%s: beyond the picture", how) << direct << QRectF(600, 500, 50, 50) << 30;
        QTest::addRow("%s: the whole picture", how) << direct << QRectF(QPointF(0, 0), Picture) << 305;
    }
}

// Beside every item under the background item, measured whole: the index
// answers every item whose subtree meets the place, in stacking order, and
// few besides.
void ShapeGroupsTest::indexFindsWhatMeetsAPlace()
{
    QFETCH(bool, direct);
    QFETCH(QRectF, place);
    QFETCH(int, most);
    Tab tab;
    tab.direct = direct;
    build(tab);
    ShapeIndex index;
    const int found = checkFound(index, *tab.scene, place);
    QVERIFY2(found >= 0, found == -2 ? "out of order" : "an item left out");
    QVERIFY2(found <= most, qPrintable(QString::number(found)));
    QCOMPARE(index.rebuilds(), 1);
    // A scene without a background item has no index.
    QGraphicsScene plain;
    QVector<QGraphicsItem *> none;
    QVERIFY(!index.itemsIn(&plain, place, &none));
}

void ShapeGroupsTest::indexFollowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("moved far") << "moved";
    QTest::newRow("point moved") << "point";
    QTest::newRow("colour") << "colour";
    QTest::newRow("deleted, asked before the scene reports") << "deleted";
    QTest::newRow("removed and put back") << "removed";
    QTest::newRow("raised") << "raised";
    QTest::newRow("group raised") << "group raised";
    QTest::newRow("hidden") << "hidden";
    QTest::newRow("added on top") << "added";
    QTest::newRow("added below the others") << "added below";
    QTest::newRow("added in a new group") << "new group";
    QTest::newRow("added in a new group, an earlier child deleted") << "new group, earlier deleted";
    QTest::newRow("drawn with a tool") << "drawn";
    QTest::newRow("drawn with a tool, an overlay put on top meanwhile") << "drawn under an overlay";
}

// The index takes the scene's reports as the view gives them, and answers
// the shapes' new places afterwards; what it cannot follow (an item put in
// or taken away, a new stacking height, a report of the whole scene) makes
// it measure everything again, a deleted shape before the scene's report.
// (Whether Qt reports a change item by item or as the whole scene depends
// on the labels' boxes: the pan layer's test shows a kept index in the
// program's view.)
void ShapeGroupsTest::indexFollowsChanges()
{
    QFETCH(QString, change);
    Tab tab;
    build(tab);
    MainScene &scene = *tab.scene;
    QGraphicsView view(&scene);
    ShapeIndex index;
    followWithIndex(this, scene, view, index);
    const int total = checkFound(index, scene, QRectF(QPointF(0, 0), Picture));
    QCOMPARE(total, 305);
    QCOMPARE(index.rebuilds(), 1);
    settle();
    QVERIFY(index.isKept());

    GraphicsItemBase *shape = tab.shapes.at(100);
    QRectF before = shape->sceneBoundingRect();
    QVector<QGraphicsItem *> found;
    int measured = 1;
    if (change.startsWith("added")) {
        // As a drawing tool adds a shape; a lower stacking height puts it
        // under the others of its group.
        shape = createGraphicsItem(21, &scene);
        shape->buildFromScenePoints({QPointF(200, 150), QPointF(230, 150)}, scene.micronsPerPixel());
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        if (change == "added below")
            shape->setZValue(-1);
        scene.addShape(shape, false);
        before = shape->sceneBoundingRect();
        // Taken in before the scene's report, without measuring the others.
        QVERIFY(index.itemsIn(&scene, before, &found));
        QVERIFY(found.contains(shape));
        QCOMPARE(index.rebuilds(), change == "added" ? 1 : 2);
        QCOMPARE(index.size(), total + 1);
    } else if (change.startsWith("new group")) {
        // Drawn one after another, shapes fill their group and start a new
        // one on top of the background's children. An overlay put on top
        // is taken in too. Deleted, and another made (the allocator may
        // well give it the deleted one's place), it is an earlier child
        // gone: everything is measured again.
        QGraphicsItem *background = scene.backgroundItem();
        const bool deleted = change.endsWith("deleted");
        int others = 0;
        if (deleted) {
            auto *top = new QGraphicsRectItem(10, 10, 50, 40, background);
            QCOMPARE(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)), total + 1);
            QCOMPARE(index.rebuilds(), 1);
            delete top;
            auto *again = new QGraphicsRectItem(380, 280, 60, 50, background);
            again->setBrush(Qt::red);
            others = 1;
        }
        QGraphicsItem *lastGroup = background->childItems().constLast();
        int added = 0;
        while (background->childItems().constLast() == lastGroup && added < 200) {
            shape = addShape(scene, 21, {QPointF(20 + added, 200), QPointF(60 + added, 230)}, QColor(Qt::cyan));
            ++added;
        }
        QCOMPARE(background->childItems().constLast()->type(), int(ShapeGroupItem::Type));
        before = shape->sceneBoundingRect();
        QVERIFY(index.itemsIn(&scene, before, &found));
        QVERIFY(found.contains(shape));
        QCOMPARE(index.rebuilds(), deleted ? 2 : 1);
        QCOMPARE(index.size(), total + others + added);
        QCOMPARE(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)), total + others + added);
    } else if (change.startsWith("drawn")) {
        // As the draw tool makes a shape: under the background item while
        // it is drawn (the index takes it in there), then finished and moved
        // into a group, without measuring the others. An overlay put on top
        // meanwhile closes the open group: the shape starts a new one above
        // the overlay. (Qt reports the whole scene when a child is put
        // under the background item and no view of the program's kind
        // listens: the index measures anew then.)
        QGraphicsItem *background = scene.backgroundItem();
        shape = createGraphicsItem(21, &scene);
        shape->buildFromScenePoints({QPointF(200, 150), QPointF(230, 150)}, scene.micronsPerPixel());
        shape->updateGeometry();
        settle();
        QVERIFY(index.itemsIn(&scene, shape->sceneBoundingRect(), &found));
        QVERIFY(found.contains(shape));
        int others = 0;
        QGraphicsRectItem *overlay = nullptr;
        if (change.endsWith("overlay")) {
            overlay = new QGraphicsRectItem(190, 175, 60, 30, background);
            overlay->setBrush(Qt::red);
            settle();
            QVERIFY(index.itemsIn(&scene, shape->sceneBoundingRect(), &found));
            QVERIFY(found.contains(overlay));
            others = 1;
        }
        measured = index.rebuilds();
        shape->setDrawingFinished(true);
        scene.addShape(shape, false);
        QCOMPARE(shape->parentItem()->type(), int(ShapeGroupItem::Type));
        if (others)
            QCOMPARE(background->childItems().constLast(), shape->parentItem());
        before = shape->sceneBoundingRect();
        QVERIFY(index.itemsIn(&scene, before, &found));
        QVERIFY(found.contains(shape));
        QCOMPARE(index.rebuilds(), measured);
        QCOMPARE(index.size(), total + others + 1);
        QCOMPARE(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)), total + others + 1);
        if (overlay) {
            // Measured again after the shape, the overlay still stacks under
            // the shape's new group.
            overlay->moveBy(2, 0);
            index.noteItemsChanged(&scene, {overlay});
            QCOMPARE(checkFound(index, scene, QRectF(QPointF(0, 0), Picture)), total + others + 1);
            QCOMPARE(index.rebuilds(), measured);
        }
    } else if (change == "point") {
        shape->setPointScenePos(0, shape->scenePointAt(0) + QPointF(0, 90));
    } else if (change == "colour") {
        shape->setLineColor(QColor(Qt::yellow));
    } else if (change == "deleted") {
        delete shape;
        shape = nullptr;
        // Asked at once: the index must not reach the deleted shape.
        QVERIFY(index.itemsIn(&scene, QRectF(QPointF(0, 0), Picture), &found));
        QCOMPARE(index.rebuilds(), 2);
        QCOMPARE(found.size(), total - 1);
    } else if (change == "removed") {
        tab.stack.push(new RemoveShapeCommand(&scene, {shape->graphicsId()}));
        settle();
        QVERIFY(index.itemsIn(&scene, before, &found));
        QVERIFY(!found.contains(shape));
        tab.stack.undo();
        QVERIFY(index.itemsIn(&scene, before, &found));
        QVERIFY(found.contains(shape));
        // The removal is measured anew; put back on top of its group, the
        // shape is taken in as it is.
        QCOMPARE(index.rebuilds(), 2);
    } else if (change == "raised") {
        shape->setZValue(shape->zValue() + 1);
    } else if (change == "group raised") {
        // Asked at once, before the scene's report: the group's shapes now
        // stack above every other group's.
        QGraphicsItem *group = shape->parentItem();
        QVERIFY(index.itemsIn(&scene, QRectF(QPointF(0, 0), Picture), &found));
        const int rebuilds = index.rebuilds();
        group->setZValue(1);
        QVERIFY(index.itemsIn(&scene, QRectF(QPointF(0, 0), Picture), &found));
        QCOMPARE(index.rebuilds(), rebuilds + 1);
        const int first = int(std::find_if(found.cbegin(), found.cend(),
                                           [group](const QGraphicsItem *item) { return item->parentItem() == group; })
                              - found.cbegin());
        QVERIFY(first < found.size());
        for (int n = first; n < found.size(); ++n)
            QCOMPARE(found.at(n)->parentItem(), group);
    } else if (change == "hidden") {
        shape->hide();
    }
    settle();
    if (change == "added" || change == "new group" || change.startsWith("drawn")) {
        // Its report (with where its label and handles stood while it was
        // made: parked out of sight, at the scene's origin) is followed too.
        QCOMPARE(index.rebuilds(), measured);
    }
    QVERIFY(checkFound(index, scene, QRectF(0, 0, 40, 40)) >= 0);
    if (!shape)
        return;
    // The shape is answered where it is now, and, moved away, not where it
    // was.
    const QRectF now = shape->sceneBoundingRect();
    QVERIFY(index.itemsIn(&scene, now.adjusted(now.width() / 3, now.height() / 3, -now.width() / 3, -now.height() / 3), &found));
    QVERIFY(found.contains(shape));
    if (change == "raised") {
        // On top of its group.
        for (int n = found.indexOf(shape) + 1; n < found.size(); ++n)
            QVERIFY(found.at(n)->parentItem() != shape->parentItem());
    }
    QVERIFY(checkFound(index, scene, now) >= 0);
    if (!now.intersects(before)) {
        QVERIFY(index.itemsIn(&scene, before.adjusted(2, 2, -2, -2), &found));
        QVERIFY(!found.contains(shape));
    }
}

void ShapeGroupsTest::indexMeasuredInParts_data()
{
    QTest::addColumn<QString>("change");
    // The shape changed: the 6th (measured before the change) or the
    // 251st (in a group not reached yet).
    QTest::addColumn<int>("shape");
    QTest::newRow("nothing") << "" << 5;
    QTest::newRow("measured shape moved far") << "moved" << 5;
    QTest::newRow("measured shape's point moved") << "point" << 5;
    QTest::newRow("measured shape hidden") << "hidden" << 5;
    QTest::newRow("measured shape raised") << "raised" << 5;
    QTest::newRow("measured shape deleted") << "deleted" << 5;
    QTest::newRow("measured shape removed") << "removed" << 5;
    QTest::newRow("shape added on top") << "added" << 5;
    QTest::newRow("shape not reached moved far") << "moved" << 250;
    QTest::newRow("shape not reached deleted") << "deleted" << 250;
}

// Measured a shape at a time, with a change between two parts and its
// report a few parts later: the index that results answers every item where
// it is now, as a whole measure does.
void ShapeGroupsTest::indexMeasuredInParts()
{
    QFETCH(QString, change);
    QFETCH(int, shape);
    Tab tab;
    build(tab);
    MainScene &scene = *tab.scene;
    QGraphicsView view(&scene);
    ShapeIndex index;
    followWithIndex(this, scene, view, index);
    // No time at all: one item each call.
    for (int part = 0; part < 100; ++part)
        QVERIFY(!index.measureSome(&scene, 0));
    QVERIFY(index.isMeasuring());
    QVERIFY(!index.isKept());
    QCOMPARE(index.size(), 100);
    QCOMPARE(index.lists(tab.shapes.at(shape)), shape < 100);

    GraphicsItemBase *changed = tab.shapes.at(shape);
    const QRectF before = changed->sceneBoundingRect();
    if (change == "moved") {
        changed->moveBy(before.center().x() < 240 ? 200 : -200, 0);
    } else if (change == "point") {
        changed->setPointScenePos(0, changed->scenePointAt(0) + QPointF(0, 90));
    } else if (change == "hidden") {
        changed->hide();
    } else if (change == "raised") {
        changed->setZValue(changed->zValue() + 1);
    } else if (change == "deleted") {
        delete changed;
        changed = nullptr;
    } else if (change == "removed") {
        // Out of the scene (kept for the undo): the shapes after it in its
        // group move down a place.
        tab.stack.push(new RemoveShapeCommand(&scene, {changed->graphicsId()}));
        changed = nullptr;
    } else if (change == "added") {
        changed = addShape(scene, 21, {QPointF(200, 150), QPointF(230, 150)}, Qt::red);
    }
    // Parts measured before the scene reports the change, and after.
    for (int part = 0; part < 20; ++part)
        index.measureSome(&scene, 0);
    settle();
    int parts = 0;
    while (!index.measureSome(&scene, 0) && parts < 2000)
        ++parts;
    QVERIFY(index.isKept());
    QVERIFY(!index.isMeasuring());
    const QRectF picture(QPointF(0, 0), Picture);
    const int gone = change == "deleted" || change == "removed" ? 1 : 0;
    QCOMPARE(checkFound(index, scene, picture), 305 + (change == "added" ? 1 : 0) - gone);
    // Answered from the parts: not measured whole once more.
    QCOMPARE(index.rebuilds(), 1);
    if (!changed)
        return;
    const QRectF now = changed->sceneBoundingRect();
    QVector<QGraphicsItem *> found;
    QVERIFY(checkFound(index, scene, now) >= 0);
    QVERIFY(index.itemsIn(&scene, now.adjusted(now.width() / 3, now.height() / 3, -now.width() / 3, -now.height() / 3), &found));
    QVERIFY(found.contains(changed));
    if (change == "moved") {
        QVERIFY(!now.intersects(before));
        QVERIFY(index.itemsIn(&scene, before.adjusted(2, 2, -2, -2), &found));
        QVERIFY(!found.contains(changed));
    }
    QCOMPARE(index.rebuilds(), 1);
}
