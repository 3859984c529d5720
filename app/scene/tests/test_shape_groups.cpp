// The groups that hold the scene's shapes: a paint skips a group whose
// rectangle misses the painted area, so after every change that moves or
// grows a shape, its label or its handles the group's rectangle must still
// hold all of it; groups follow one another as shapes are added, and
// anything else put under the background item starts a new one.
#include <QtTest>

#include "scene/MainScene.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "testsupport/StoredDrawProperties.h"

#include <QGraphicsRectItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

GraphicsItemBase *addShape(MainScene &scene, int kind, const QList<QPointF> &points)
{
    GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
    shape->buildFromScenePoints(points, scene.micronsPerPixel());
    shape->updatePointsAppearance(false);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene.addShape(shape, false);
    return shape;
}

// Where an item lies among its siblings, bottom first.
int stackIndex(QGraphicsItem *item)
{
    return item->parentItem()->childItems().indexOf(item);
}

using Change = std::function<void(MainScene &, GraphicsItemBase *)>;

// Everything of the shape that can paint, in its group's coordinates.
QRectF paintedArea(GraphicsItemBase *shape)
{
    return shape->mapRectToParent(shape->boundingRect() | shape->childrenBoundingRect());
}

} // namespace

Q_DECLARE_METATYPE(Change)

class ShapeGroupsTest : public QObject
{
    Q_OBJECT

private slots:
    void groupHoldsChangedShape_data();
    void groupHoldsChangedShape();
    void groupsFollowInsertion();
    void groupsLooseUntilMeasured_data();
    void groupsLooseUntilMeasured();
    void everyGroupLoosensAgain();
    void unplacedLabelTakesNoRoom();
};

void ShapeGroupsTest::groupHoldsChangedShape_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Change>("change");
    QTest::newRow("line moved") << 4 << Change([](MainScene &, GraphicsItemBase *s) { s->moveBy(-250, 170); });
    QTest::newRow("handle dragged") << 4 << Change([](MainScene &, GraphicsItemBase *s) {
        s->points().at(1)->setPos(QPointF(20, 380));
    });
    QTest::newRow("circle radius handle") << 21 << Change([](MainScene &, GraphicsItemBase *s) {
        s->points().at(1)->setPos(QPointF(560, 60));
    });
    QTest::newRow("wide pen") << 17 << Change([](MainScene &, GraphicsItemBase *s) { s->setLineWidth(60, false); });
    QTest::newRow("item scale") << 4 << Change([](MainScene &scene, GraphicsItemBase *) { scene.setItemScale(6.0); });
    QTest::newRow("long caption") << 17 << Change([](MainScene &, GraphicsItemBase *s) {
        s->setLabelText(QStringLiteral("a caption much longer than the measured value it replaces, and then some"));
    });
    QTest::newRow("label dragged") << 21 << Change([](MainScene &, GraphicsItemBase *s) {
        s->label()->setPos(s->label()->pos() + QPointF(-280, 200));
    });
}

void ShapeGroupsTest::groupHoldsChangedShape()
{
    QFETCH(int, kind);
    QFETCH(Change, change);
    MainScene scene;
    scene.setImageRect(0, 0, 640, 480);
    scene.setDrawProperty(storedDrawProperties());
    // Neighbours keep the group's rectangle where the shape was.
    addShape(scene, 17, {QPointF(300, 40), QPointF(330, 70)});
    GraphicsItemBase *shape = addShape(scene, kind, {QPointF(300, 100), QPointF(340, 120)});
    addShape(scene, 4, {QPointF(320, 160), QPointF(350, 150)});
    QGraphicsItem *group = shape->parentItem();
    QCOMPARE(group->type(), int(ShapeGroupItem::Type));
    const QRectF before = paintedArea(shape);
    QVERIFY(group->boundingRect().contains(before));
    change(scene, shape);
    const QRectF after = paintedArea(shape);
    QVERIFY2(!before.contains(after), "the change does not reach outside the shape's old area");
    // Within the picture: the background item clips everything beyond it.
    const QRectF picture = scene.backgroundItem()->rect();
    QVERIFY(group->boundingRect().contains(after & picture));
    // The old place stays inside too: its repaint is not cut at the edge.
    QVERIFY(group->boundingRect().contains(before & picture));
}

void ShapeGroupsTest::groupsFollowInsertion()
{
    MainScene scene;
    scene.setImageRect(0, 0, 640, 480);
    QList<GraphicsItemBase *> shapes;
    constexpr int full = MainScene::ShapesPerGroup;
    for (int n = 0; n < full; ++n)
        shapes << addShape(scene, 4, {QPointF(10 + n * 4, 50), QPointF(20 + n * 4, 90)});
    // A full group has the next one ready above it, holding nothing yet,
    // its place outside the picture (a view redraws nothing for it).
    const QList<QGraphicsItem *> children = scene.backgroundItem()->childItems();
    QCOMPARE(children.last()->type(), int(ShapeGroupItem::Type));
    QVERIFY(children.last()->childItems().isEmpty());
    QVERIFY(stackIndex(children.last()) > stackIndex(shapes.last()->parentItem()));
    QVERIFY(!children.last()->boundingRect().isNull());
    const QRectF aroundPicture = scene.backgroundItem()->rect().adjusted(-0.5, -0.5, 0.5, 0.5);
    QVERIFY(!children.last()->sceneBoundingRect().intersects(aroundPicture));
    for (int n = full; n < full + 2; ++n)
        shapes << addShape(scene, 4, {QPointF(10 + n * 4, 50), QPointF(20 + n * 4, 90)});
    QCOMPARE(shapes.at(full)->parentItem(), children.last());
    // A group's worth of shapes in a group, the next ones in a new group
    // above it.
    QCOMPARE(shapes.at(0)->parentItem(), shapes.at(full - 1)->parentItem());
    QVERIFY(shapes.at(full)->parentItem() != shapes.at(full - 1)->parentItem());
    QCOMPARE(shapes.at(full + 1)->parentItem(), shapes.at(full)->parentItem());
    QVERIFY(stackIndex(shapes.at(full - 1)->parentItem()) < stackIndex(shapes.at(full)->parentItem()));
    // An overlay put under the background item closes the group below it.
    auto *overlay = new QGraphicsRectItem(0, 0, 50, 50, scene.backgroundItem());
    GraphicsItemBase *after = addShape(scene, 4, {QPointF(100, 200), QPointF(150, 220)});
    QVERIFY(after->parentItem() != shapes.at(full + 1)->parentItem());
    QCOMPARE(after->parentItem()->parentItem(), static_cast<QGraphicsItem *>(scene.backgroundItem()));
    QVERIFY(stackIndex(after->parentItem()) > stackIndex(overlay));
    // A shape being drawn (made with the background item as parent) does
    // not close it.
    GraphicsItemBase *drawn = createGraphicsItem(4, &scene);
    QCOMPARE(drawn->parentItem(), static_cast<QGraphicsItem *>(scene.backgroundItem()));
    GraphicsItemBase *next = addShape(scene, 4, {QPointF(100, 300), QPointF(150, 320)});
    QCOMPARE(next->parentItem(), after->parentItem());
    scene.addShape(drawn, false);
    QCOMPARE(drawn->parentItem(), after->parentItem());
    QVERIFY(scene.isPlacedShape(drawn));
}

void ShapeGroupsTest::groupsLooseUntilMeasured_data()
{
    QTest::addColumn<QString>("cause");
    // A view panned meanwhile (a step every 20 ms for 0.8 s).
    QTest::addColumn<bool>("panned");
    QTest::newRow("zoom") << "zoom" << false;
    QTest::newRow("zoom, then a pan") << "zoom" << true;
    QTest::newRow("document imported") << "import" << false;
    // A pan draws shapes no view drew before, which place their labels.
    QTest::newRow("pan") << "pan" << true;
}

void ShapeGroupsTest::groupsLooseUntilMeasured()
{
    QFETCH(QString, cause);
    QFETCH(bool, panned);
    const bool zoom = cause == "zoom";
    MainScene scene;
    const QRectF picture(0, 0, 640, 480);
    scene.setImageRect(0, 0, 640, 480);
    scene.setDrawProperty(storedDrawProperties());
    GraphicsItemBase *shape = addShape(scene, 21, {QPointF(300, 100), QPointF(330, 110)});
    auto *group = static_cast<ShapeGroupItem *>(shape->parentItem());
    const QRectF tight = group->boundingRect();
    QVERIFY(!tight.contains(picture));
    if (zoom) {
        scene.setItemScale(4.0);
    } else if (cause == "pan") {
        scene.noteViewPanned();
    } else {
        const QJsonObject line{{"type", 4},
                               {"point", QJsonArray{QJsonObject{{"x", 500}, {"y", 400}}, QJsonObject{{"x", 560}, {"y", 420}}}}};
        scene.importItemsJson(QString::fromUtf8(QJsonDocument(QJsonArray{line}).toJson()), 2);
        QCOMPARE(scene.shapeList().size(), 2);
        QCOMPARE(scene.shapeList().last()->parentItem(), static_cast<QGraphicsItem *>(group));
    }
    // Right after: the whole picture, nothing measured.
    QVERIFY(group->isLoose());
    QVERIFY(group->boundingRect().contains(picture));
    if (panned) {
        // Not measured while the view pans, well past the zoom's rest.
        QElapsedTimer panning;
        panning.start();
        qint64 last = 0, longestGap = 0;
        while (panning.elapsed() < 800) {
            scene.noteViewPanned();
            longestGap = std::max(longestGap, panning.elapsed() - last);
            last = panning.elapsed();
            QTest::qWait(20);
        }
        // A machine that held this thread for most of the rest time let
        // the view rest in fact.
        if (longestGap < 200)
            QVERIFY(group->isLoose());
        else
            qWarning("the pan paused for %lld ms: not checked", static_cast<long long>(longestGap));
    }
    // Measured again a moment later: around the shapes, with a zoom's
    // grown label and handles.
    QTRY_VERIFY_WITH_TIMEOUT(!group->isLoose(), 10000);
    QVERIFY(!group->boundingRect().contains(picture));
    for (GraphicsItemBase *placed : scene.shapeList())
        QVERIFY(group->boundingRect().contains(paintedArea(placed)));
    if (zoom)
        QVERIFY(!tight.contains(paintedArea(shape)));
}

void ShapeGroupsTest::everyGroupLoosensAgain()
{
    // Each pan step loosens the groups; those still loose from the step
    // before are passed over, and every one measured or made since is
    // loosened again, to the picture as it is then.
    MainScene scene;
    scene.setImageRect(0, 0, 640, 480);
    scene.setDrawProperty(storedDrawProperties());
    constexpr int full = MainScene::ShapesPerGroup;
    int placed = 0;
    const auto addShapes = [&](int count) {
        for (int n = 0; n < count; ++n, ++placed) {
            const QPointF at(10 + placed % 100 * 6, 20 + placed / 100 * 40);
            addShape(scene, 4, {at, at + QPointF(4, 30)});
        }
    };
    const auto groups = [&scene] {
        QList<ShapeGroupItem *> found;
        for (QGraphicsItem *child : scene.backgroundItem()->childItems()) {
            if (child->type() == ShapeGroupItem::Type && !child->childItems().isEmpty())
                found << static_cast<ShapeGroupItem *>(child);
        }
        return found;
    };
    const auto allLooseTo = [&](const QRectF &picture) {
        for (ShapeGroupItem *group : groups()) {
            if (!group->isLoose() || !group->boundingRect().contains(picture))
                return false;
        }
        return true;
    };
    const auto allTight = [&] {
        for (ShapeGroupItem *group : groups()) {
            if (group->isLoose())
                return false;
        }
        return true;
    };
    addShapes(2 * full + 3);
    QCOMPARE(groups().size(), 3);
    scene.noteViewPanned();
    QVERIFY(allLooseTo(QRectF(0, 0, 640, 480)));
    QTRY_VERIFY_WITH_TIMEOUT(allTight(), 10000);
    // Measured since, and two groups made since.
    addShapes(2 * full);
    QCOMPARE(groups().size(), 5);
    scene.noteViewPanned();
    QVERIFY(allLooseTo(QRectF(0, 0, 640, 480)));
    scene.noteViewPanned();
    QVERIFY(allLooseTo(QRectF(0, 0, 640, 480)));
    // A larger picture since: every group answers it.
    scene.setImageRect(0, 0, 1280, 960);
    scene.noteViewPanned();
    QVERIFY(allLooseTo(QRectF(0, 0, 1280, 960)));
    QTRY_VERIFY_WITH_TIMEOUT(allTight(), 10000);
    for (ShapeGroupItem *group : groups())
        QVERIFY(!group->boundingRect().contains(QRectF(0, 0, 640, 480)));
}

void ShapeGroupsTest::unplacedLabelTakesNoRoom()
{
    MainScene scene;
    scene.setImageRect(0, 0, 640, 480);
    scene.setDrawProperty(storedDrawProperties());
    // A shape from a document places its label when first drawn; until
    // then the label waits out of the picture.
    const QJsonObject line{{"type", 4},
                           {"point", QJsonArray{QJsonObject{{"x", 500}, {"y", 400}}, QJsonObject{{"x", 560}, {"y", 420}}}}};
    scene.importItemsJson(QString::fromUtf8(QJsonDocument(QJsonArray{line}).toJson()), 1);
    QCOMPARE(scene.shapeList().size(), 1);
    GraphicsItemBase *shape = scene.shapeList().first();
    GraphicsText *label = shape->label();
    QVERIFY(label);
    QVERIFY(label->isParked());
    const QPointF waiting = label->scenePos();
    QVERIFY(!scene.backgroundItem()->rect().contains(waiting));
    // No room, no hit, and its group stays around the shape.
    QVERIFY(label->boundingRect().isEmpty());
    QVERIFY(!scene.items(waiting + QPointF(3, 3)).contains(label));
    auto *group = static_cast<ShapeGroupItem *>(shape->parentItem());
    group->tighten();
    QVERIFY(!group->boundingRect().contains(label->pos() + QPointF(1, 1)));
    QVERIFY(group->boundingRect().contains(QPointF(530, 410)));
    // Placed by its shape: a box at its place, inside the group.
    shape->placeLabels();
    QVERIFY(!label->isParked());
    QVERIFY(label->scenePos() != waiting);
    QVERIFY(!label->boundingRect().isEmpty());
    const QRectF placed = label->mapRectToParent(label->boundingRect());
    QVERIFY(scene.backgroundItem()->rect().contains(placed.center()));
    QVERIFY(group->boundingRect().contains(shape->mapRectToParent(placed)));
    QVERIFY(scene.items(label->mapToScene(label->boundingRect().center())).contains(label));
}

QTEST_MAIN(ShapeGroupsTest)
#include "test_shape_groups.moc"
