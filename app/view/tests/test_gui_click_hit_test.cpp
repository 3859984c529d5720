// A click in a still tab of many scattered shapes: Qt's hit test, told by
// the view which shape groups may hold an item at the place, finds what
// testing every item finds, also right after a shape, a label or a handle
// came there (or went) with no turn of the event loop in between; a second
// walk within one click tests every item again; and the view's index rules
// groups out where none of their shapes lies.
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "testsupport/LabelledShapesTab.h"
#include "testsupport/ViewMouse.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

namespace {

// 600 labelled lines, circles and rectangles (five shape groups), each then
// moved to a random place of the picture: every group spreads over it.
class ScatteredTab : public LabelledShapesTab
{
public:
    ScatteredTab()
        : LabelledShapesTab(600, 20, 22, false)
    {
        QRandomGenerator random(7);
        for (GraphicsItemBase *shape : scene->shapeList()) {
            const QPointF to(random.bounded(60, 900), random.bounded(40, 640));
            shape->moveBy(to.x() - shape->scenePointAt(0).x(), to.y() - shape->scenePointAt(0).y());
        }
    }

    // The place Qt's hit test asks about for a click at a scene point: the
    // view's pixel there.
    QRectF pixelAt(const QPointF &at) const
    {
        const QPoint pixel = view->mapFromScene(at);
        return view->viewportTransform().inverted().mapRect(QRectF(pixel, QSizeF(1, 1)));
    }

    // What a hit test at `at` finds, top first, the invisible groups left
    // out.
    QList<QGraphicsItem *> hits(const QPointF &at) const
    {
        QList<QGraphicsItem *> found;
        for (QGraphicsItem *item :
             scene->items(pixelAt(at), Qt::IntersectsItemShape, Qt::DescendingOrder, view->viewportTransform())) {
            if (item->type() != ShapeGroupItem::Type)
                found << item;
        }
        return found;
    }

    // The same as a click's hit test makes it.
    QList<QGraphicsItem *> clickHits(const QPointF &at) const
    {
        const ShapeGroupItem::HitTest hitTest(scene->shapeLocator());
        return hits(at);
    }

    // A click's hit test right after changes: what its walk finds once the
    // view took them in, and what testing every item then finds (its
    // second walk).
    QPair<QList<QGraphicsItem *>, QList<QGraphicsItem *>> clickHitsAndAll(const QPointF &at) const
    {
        const ShapeGroupItem::HitTest hitTest(scene->shapeLocator());
        const QList<QGraphicsItem *> first = hits(at);
        return {first, hits(at)};
    }

    GraphicsItemBase *drawLine(const QPointF &from, const QPointF &to)
    {
        GraphicsItemBase *shape = createGraphicsItem(4, scene);
        shape->buildFromScenePoints({from, to}, scene->micronsPerPixel());
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        scene->addShape(shape, false);
        return shape;
    }

    QList<ShapeGroupItem *> groups() const
    {
        QList<ShapeGroupItem *> out;
        for (QGraphicsItem *child : scene->backgroundItem()->childItems()) {
            if (child->type() == ShapeGroupItem::Type)
                out << static_cast<ShapeGroupItem *>(child);
        }
        return out;
    }

    // The groups the view rules out at a place.
    int groupsRuledOut(const QPointF &at)
    {
        int out = 0;
        for (ShapeGroupItem *group : groups())
            out += !view->groupMayMeet(group, pixelAt(at));
        return out;
    }
};

// A place with nothing but the picture under it, at least `distance` from
// `away` and past `after` in rows; null if none.
QPointF freePlace(const ScatteredTab &tab, const QPointF &away, double distance, const QPointF &after = QPointF())
{
    for (int y = std::max(20, int(after.y()) + 40); y < 680; y += 5) {
        for (int x = 20; x < 980; x += 5) {
            const QPointF at(x, y);
            if (tab.hits(at).size() == 1 && QLineF(at, away).length() > distance)
                return at;
        }
    }
    return QPointF();
}

bool holdsPartOf(const QList<QGraphicsItem *> &items, const QGraphicsItem *shape)
{
    for (const QGraphicsItem *item : items) {
        for (; item; item = item->parentItem()) {
            if (item == shape)
                return true;
        }
    }
    return false;
}

} // namespace

class ClickHitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsWhatEveryItemsTestFinds();
    void findsWhatJustCameThere_data();
    void findsWhatJustCameThere();
    void secondWalkTestsEveryItem();
    void clickSelectsAShapeJustMovedThere();
    void clickOnLabelsKeepsTheIndex();
};

void ClickHitTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void ClickHitTest::findsWhatEveryItemsTestFinds()
{
    ScatteredTab tab;
    QVERIFY(tab.exposed);
    for (int n = 0; n < tab.scene->shapeList().size(); n += 9)
        tab.scene->shapeList().at(n)->setSelectedHighlight(true);
    tab.shown();
    // The view keeps its layer, so it follows the scene's changes.
    QVERIFY(tab.view->hasPanLayer());
    QCOMPARE(tab.scene->shapeLocator(), static_cast<ShapeLocator *>(tab.view));
    int hit = 0, ruledOut = 0;
    for (int y = 13; y < 690; y += 9) {
        for (int x = 13; x < 990; x += 9) {
            const QPointF at(x, y);
            const QList<QGraphicsItem *> expected = tab.hits(at);
            QVERIFY2(tab.clickHits(at) == expected, qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            hit += expected.size() > 1;
            ruledOut += tab.groupsRuledOut(at);
        }
    }
    QVERIFY(hit > 500);
    // Most places lie on few groups' shapes.
    QVERIFY2(ruledOut > 4000, qPrintable(QString::number(ruledOut)));
}

void ClickHitTest::findsWhatJustCameThere_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"shape moved there", "label moved there", "handles shown", "shape drawn there",
                               "shape moved away", "shape hidden"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// Each change right before the hit test, the event loop not turned; the
// places are away from every other shape's items first.
void ClickHitTest::findsWhatJustCameThere()
{
    QFETCH(QString, change);
    ScatteredTab tab;
    QVERIFY(tab.exposed);
    tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    // A line of the last group, and a free place far from it.
    GraphicsItemBase *line = nullptr;
    for (int n = tab.scene->shapeList().size() - 1; n >= 0 && !line; --n) {
        if (tab.scene->shapeList().at(n)->typeId() == 4)
            line = tab.scene->shapeList().at(n);
    }
    QVERIFY(line);
    const QPointF free = freePlace(tab, line->scenePointAt(0), 150);
    QVERIFY(!free.isNull());
    QGraphicsItem *expectedPart = nullptr;
    QPointF at = free;
    const QPointF middle = (line->scenePointAt(0) + line->scenePointAt(1)) / 2;
    if (change == "shape moved there") {
        line->moveBy(free.x() - middle.x(), free.y() - middle.y());
        expectedPart = line;
    } else if (change == "label moved there") {
        // Dragged: a selected label keeps where it was moved to.
        GraphicsText *label = line->label();
        QVERIFY(label && label->isVisible());
        label->setSelected(true);
        const QPointF centre = label->sceneBoundingRect().center();
        label->moveBy(free.x() - centre.x(), free.y() - centre.y());
        expectedPart = label;
    } else if (change == "handles shown") {
        // The handle stands where the line begins.
        at = line->scenePointAt(0);
        QVERIFY(!tab.hits(at).contains(line->points().first()));
        line->setSelectedHighlight(true);
        expectedPart = line->points().first();
    } else if (change == "shape drawn there") {
        expectedPart = tab.drawLine(free - QPointF(20, 10), free + QPointF(20, 10));
    } else {
        at = middle;
        QVERIFY(holdsPartOf(tab.hits(at), line));
        if (change == "shape moved away")
            line->moveBy(free.x() - middle.x(), free.y() - middle.y());
        else
            line->setVisible(false);
    }
    const auto [found, expected] = tab.clickHitsAndAll(at);
    if (expectedPart)
        QVERIFY(expected.contains(expectedPart));
    else
        QVERIFY(!holdsPartOf(expected, line));
    QCOMPARE(found, expected);
}

// One hit test's first walk at a free place, then a line moved there by
// what that walk found: the next walk finds it.
void ClickHitTest::secondWalkTestsEveryItem()
{
    ScatteredTab tab;
    QVERIFY(tab.exposed);
    tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    GraphicsItemBase *line = tab.scene->shapeList().at(3);
    QCOMPARE(line->typeId(), 4);
    const QPointF free = freePlace(tab, line->scenePointAt(0), 150);
    QVERIFY(!free.isNull());
    QVERIFY(tab.groups().size() >= 5);
    // The groups measured as the scene measures them once it has rested: the
    // line's group's box then misses the free place, and the first walk
    // passes that group by without asking it.
    for (ShapeGroupItem *group : tab.groups())
        group->tighten();
    QVERIFY(!line->parentItem()->sceneBoundingRect().contains(free));
    QCOMPARE(tab.groupsRuledOut(free), tab.groups().size());
    const ShapeGroupItem::HitTest hitTest(tab.scene->shapeLocator());
    QCOMPARE(tab.hits(free).size(), 1);
    const QPointF middle = (line->scenePointAt(0) + line->scenePointAt(1)) / 2;
    line->moveBy(free.x() - middle.x(), free.y() - middle.y());
    QVERIFY(tab.hits(free).contains(line));
}

// Through the program's own click: the view, the scene and the select
// tool, as the window system delivers it.
void ClickHitTest::clickSelectsAShapeJustMovedThere()
{
    ScatteredTab tab;
    QVERIFY(tab.exposed);
    tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    GraphicsItemBase *line = tab.scene->shapeList().at(6);
    QCOMPARE(line->typeId(), 4);
    ViewMouse mouse{tab.view};
    QPointF to;
    for (int round = 0; round < 3; ++round) {
        to = freePlace(tab, line->scenePointAt(0), 200, to);
        QVERIFY(!to.isNull());
        const QPointF middle = (line->scenePointAt(0) + line->scenePointAt(1)) / 2;
        line->moveBy(to.x() - middle.x(), to.y() - middle.y());
        mouse.click(to);
        const QList<GraphicsItemBase *> selected = tab.scene->selectedShapes();
        QVERIFY2(selected.size() == 1 && selected.first() == line,
                 qPrintable(QStringLiteral("at %1,%2").arg(to.x()).arg(to.y())));
        // Cleared by a click on nothing.
        mouse.click(freePlace(tab, to, 100));
        settleEvents();
        QVERIFY(tab.scene->selectedShapes().isEmpty());
    }
}

// A label clicked for the first time makes its text document: the box it
// reports meanwhile is the one it was drawn in, which the view's index
// holds, so the index keeps its list instead of measuring every shape again.
void ClickHitTest::clickOnLabelsKeepsTheIndex()
{
    ScatteredTab tab;
    QVERIFY(tab.exposed);
    tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    ViewMouse mouse{tab.view};
    const ShapeIndex &index = tab.view->shapeIndex();
    int clicked = 0;
    for (int n = 0; n < tab.scene->shapeList().size() && clicked < 5; n += 7) {
        GraphicsText *label = tab.scene->shapeList().at(n)->label();
        const QPointF at = label->sceneBoundingRect().center();
        // The label on top there.
        if (tab.hits(at).value(0) != label)
            continue;
        QVERIFY(index.isKept());
        const int rebuilds = index.rebuilds();
        mouse.click(at);
        tab.shown();
        QVERIFY(label->isSelected());
        QVERIFY(index.isKept());
        QCOMPARE(index.rebuilds(), rebuilds);
        ++clicked;
    }
    QCOMPARE(clicked, 5);
}

QTEST_MAIN(ClickHitTest)
#include "test_gui_click_hit_test.moc"
