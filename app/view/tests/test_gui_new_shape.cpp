// A shape added to a still tab among others, as the drawing tool finishes
// one: the screen shows it whole (outline, label, then its handles when
// highlighted) as a fresh paint does, and the pointer over any of its parts
// shows the move cursor (an arrow once the shape cannot be selected).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/PointerCursor.h"
#include "testsupport/LabelledShapesTab.h"
#include "testsupport/ViewMouse.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

namespace {

// 100 labelled lines, circles and rectangles on the left of a grey picture;
// the right is left free for the new shape.
class DrawTab : public LabelledShapesTab
{
public:
    DrawTab()
        : LabelledShapesTab(100, 10, 60, false)
    {
    }

    // As the drawing tool finishes a shape: geometry, then the scene.
    GraphicsItemBase *draw(int kind, const QList<QPointF> &points)
    {
        GraphicsItemBase *shape = createGraphicsItem(kind, scene);
        shape->buildFromScenePoints(points, scene->micronsPerPixel());
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        scene->addShape(shape, false);
        return shape;
    }
};

} // namespace

class NewShapeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void newShapeShowsAsAFreshPaint_data();
    void newShapeShowsAsAFreshPaint();
    void partsShowTheMoveCursor_data();
    void partsShowTheMoveCursor();
    void cursorAsQtWouldFindIt();
};

void NewShapeTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void NewShapeTest::newShapeShowsAsAFreshPaint_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("points");
    // More than one: the same shape again this far to the right and down
    // each time, all added before the screen is painted.
    QTest::addColumn<int>("copies");
    QTest::addColumn<QPointF>("step");
    QTest::newRow("line") << 4 << QList<QPointF>{{620, 300}, {700, 330}} << 1 << QPointF();
    QTest::newRow("circle") << 21 << QList<QPointF>{{660, 300}, {690, 310}} << 1 << QPointF();
    QTest::newRow("rectangle") << 17 << QList<QPointF>{{620, 280}, {700, 330}} << 1 << QPointF();
    QTest::newRow("angle") << 16 << QList<QPointF>{{700, 260}, {620, 300}, {700, 340}} << 1 << QPointF();
    QTest::newRow("outline")
        << 26 << QList<QPointF>{{640, 280}, {680, 285}, {700, 310}, {690, 340}, {650, 345}, {625, 320}} << 1
        << QPointF();
    // Beside the others: their labels lie where the new one is painted.
    QTest::newRow("line among others") << 4 << QList<QPointF>{{100, 120}, {160, 140}} << 1 << QPointF();
    // Apart, and overlapping each other's labels.
    QTest::newRow("three lines apart") << 4 << QList<QPointF>{{620, 100}, {700, 130}} << 3 << QPointF(90, 200);
    QTest::newRow("four circles overlapping") << 21 << QList<QPointF>{{640, 300}, {670, 310}} << 4 << QPointF(12, 6);
    // At the picture's edge the label is kept inside the picture.
    QTest::newRow("line at the right edge") << 4 << QList<QPointF>{{930, 400}, {998, 430}} << 1 << QPointF();
    QTest::newRow("rectangle at the top left corner") << 17 << QList<QPointF>{{0, 0}, {40, 25}} << 1 << QPointF();
}

void NewShapeTest::newShapeShowsAsAFreshPaint()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, points);
    QFETCH(int, copies);
    QFETCH(QPointF, step);
    DrawTab tab;
    QVERIFY(tab.exposed);
    const QImage before = tab.fresh();
    GraphicsItemBase *shape = nullptr;
    for (int n = 0; n < copies; ++n) {
        QList<QPointF> moved;
        for (const QPointF &p : points)
            moved << p + n * step;
        shape = tab.draw(kind, moved);
        QVERIFY(shape->label() && !shape->label()->toPlainText().isEmpty());
    }
    const QImage added = tab.shown();
    QVERIFY(added != before);
    QCOMPARE(added, tab.fresh());

    // Selected by a click, highlighted on release: the handles show.
    shape->setSelected(true);
    tab.scene->refreshSelection();
    shape->setSelectedHighlight(true);
    QVERIFY(shape->points().first()->isVisible());
    const QImage highlighted = tab.shown();
    QVERIFY(highlighted != added);
    QCOMPARE(highlighted, tab.fresh());
}

void NewShapeTest::partsShowTheMoveCursor_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("selectable");
    for (bool selectable : {true, false}) {
        const char *suffix = selectable ? "" : ", not selectable";
        QTest::newRow(qPrintable(QStringLiteral("line%1").arg(suffix))) << "line" << selectable;
        QTest::newRow(qPrintable(QStringLiteral("label%1").arg(suffix))) << "label" << selectable;
        QTest::newRow(qPrintable(QStringLiteral("handle%1").arg(suffix))) << "handle" << selectable;
    }
}

// The pointer moved over a part of a new, highlighted line: its handle
// corner (outside the line's own outline), its label or the line itself,
// each the topmost item there.
void NewShapeTest::partsShowTheMoveCursor()
{
    QFETCH(QString, part);
    QFETCH(bool, selectable);
    DrawTab tab;
    QVERIFY(tab.exposed);
    GraphicsItemBase *shape = tab.draw(4, {QPointF(620, 300), QPointF(760, 300)});
    if (!selectable)
        shape->setSelectable(false);
    shape->setSelectedHighlight(true);
    GraphicsPoint *handle = shape->points().first();
    QVERIFY(handle->isVisible());
    settleEvents();
    ViewMouse mouse{tab.view};
    mouse.move(QPointF(900, 650)); // over the bare picture first
    settleEvents();
    const Qt::CursorShape bare = tab.view->viewport()->cursor().shape();
    QVERIFY(bare != Qt::SizeAllCursor);
    // A quarter along the line: its label sits over the middle.
    QPointF at = shape->scenePointAt(0) + (shape->scenePointAt(1) - shape->scenePointAt(0)) / 4;
    QGraphicsItem *expected = shape;
    if (part == QLatin1String("label")) {
        expected = shape->label();
        at = shape->label()->sceneBoundingRect().center();
    } else if (part == QLatin1String("handle")) {
        expected = handle;
        at = handle->scenePos() + QPointF(-4, -4);
    }
    QCOMPARE(tab.scene->items(at).first(), expected);
    // Each part carries the cursor itself: under a handle or a label that
    // stands beyond the outline no other item lends one.
    const Qt::CursorShape wanted = selectable ? Qt::SizeAllCursor : Qt::ArrowCursor;
    QList<QGraphicsItem *> parts{shape, shape->label()};
    for (GraphicsPoint *point : shape->points())
        parts << point;
    for (QGraphicsItem *item : parts) {
        QVERIFY(PointerCursor::has(item));
        QCOMPARE(PointerCursor::of(item).shape(), wanted);
        // Not Qt's own: Qt would then test every item at each move.
        QVERIFY(!item->hasCursor());
    }
    mouse.move(at);
    settleEvents();
    QCOMPARE(tab.view->viewport()->cursor().shape(), wanted);
}

// The view finds the cursor under the pointer among the shapes its index
// finds there, not as Qt finds it (every item tested at each move): over a
// grid of places on overlapping shapes, handles and labels, some of them
// not selectable (an arrow), the view shows the cursor of the topmost item
// with one that Qt finds there, the view's own where none has one; after
// shapes moved or hidden too.
void NewShapeTest::cursorAsQtWouldFindIt()
{
    DrawTab tab;
    QVERIFY(tab.exposed);
    const QList<GraphicsItemBase *> shapes = tab.scene->shapeList();
    QVERIFY(shapes.size() >= 100);
    for (int n = 0; n < shapes.size(); n += 3)
        shapes.at(n)->setSelectable(false);
    for (int n = 0; n < shapes.size(); n += 7)
        shapes.at(n)->setSelectedHighlight(true);
    tab.shown();
    ViewMouse mouse{tab.view};
    mouse.move(QPointF(900, 650));
    settleEvents();
    const Qt::CursorShape bare = tab.view->viewport()->cursor().shape();
    QVERIFY(bare != Qt::SizeAllCursor);
    const auto check = [&](const char *when) {
        // The view keeps its layer, so it follows the scene's changes.
        QVERIFY(tab.view->hasPanLayer());
        int arrows = 0, moves = 0;
        for (int y = 24; y < 360; y += 7) {
            for (int x = 24; x < 520; x += 7) {
                const QPointF at(x, y);
                mouse.move(at);
                // What Qt finds where the pointer is (on the view's pixels),
                // once the scene has taken the move.
                const QPointF pointer = tab.view->mapToScene(tab.view->mapFromScene(at));
                Qt::CursorShape expected = bare;
                for (QGraphicsItem *item : tab.scene->items(pointer, Qt::IntersectsItemShape, Qt::DescendingOrder,
                                                            tab.view->viewportTransform())) {
                    if (PointerCursor::has(item)) {
                        expected = PointerCursor::of(item).shape();
                        break;
                    }
                }
                QVERIFY2(tab.view->viewport()->cursor().shape() == expected,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(when).arg(x).arg(y)));
                arrows += expected == Qt::ArrowCursor;
                moves += expected == Qt::SizeAllCursor;
            }
        }
        QVERIFY(arrows > 50 && moves > 50);
    };
    check("as drawn");
    if (QTest::currentTestFailed())
        return;
    for (int n = 1; n < shapes.size(); n += 5)
        shapes.at(n)->moveBy(23, 11);
    for (int n = 2; n < shapes.size(); n += 11)
        shapes.at(n)->setVisible(false);
    tab.shown();
    check("moved and hidden");
}

QTEST_MAIN(NewShapeTest)
#include "test_gui_new_shape.moc"
