// The scene's selection bookkeeping (selected shapes, reported ids, the
// highlight of every shape) gives what a look at every shape gives, for
// selections made part by part and for clicks through a view.
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "testsupport/ViewMouse.h"

namespace {

// Picked parts: a shape's index and the part (see partOf).
using Picks = QList<QPair<int, char>>;

// What the bookkeeping must answer, read off every shape.
struct Expected
{
    QList<GraphicsItemBase *> selected;
    QList<int> ids;

    explicit Expected(const MainScene &scene)
    {
        for (GraphicsItemBase *shape : scene.shapeList()) {
            if (!shape->isAnyPartSelected())
                continue;
            ids << shape->graphicsId();
            if (shape->QGraphicsItem::scene())
                selected << shape;
        }
    }
};

QString unhighlightedOrWrong(const MainScene &scene)
{
    QStringList wrong;
    for (GraphicsItemBase *shape : scene.shapeList()) {
        if (shape->isSelectedHighlight() != shape->isAnyPartSelected())
            wrong << QString::number(shape->graphicsId());
    }
    return wrong.join(QLatin1Char(','));
}

// The selected part of a shape a case names.
QGraphicsItem *partOf(GraphicsItemBase *shape, char part)
{
    switch (part) {
    case 'l': return shape->label();
    case 'e': return shape->extraLabels().value(0);
    case 'h': {
        // Shown as a highlighted shape shows its handles.
        shape->updatePointsAppearance(true);
        return shape->points().first();
    }
    default: return shape;
    }
}

} // namespace

class SelectionBookkeepingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void matchesEveryShape_data();
    void matchesEveryShape();
    void clicksThroughView();

private:
    // Forty shapes in a row: lines, with a segmented line (three points,
    // two segment labels) every fifth.
    void build(MainScene &scene);
    MainScene *m_scene = nullptr;
};

void SelectionBookkeepingTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void SelectionBookkeepingTest::init()
{
    m_scene = new MainScene;
    m_scene->setImageRect(0, 0, 1200, 400);
    build(*m_scene);
    m_scene->setDrawType(DrawSelect);
}

void SelectionBookkeepingTest::cleanup()
{
    delete m_scene;
    m_scene = nullptr;
}

void SelectionBookkeepingTest::build(MainScene &scene)
{
    for (int n = 0; n < 40; ++n) {
        const double x = 20 + (n % 10) * 110, y = 30 + (n / 10) * 90;
        const bool segmented = n % 5 == 4;
        GraphicsItemBase *shape = createGraphicsItem(segmented ? 49 : 4, &scene);
        QVERIFY(shape);
        const QList<QPointF> points = segmented ? QList<QPointF>{{x, y}, {x + 30, y}, {x + 60, y}}
                                                : QList<QPointF>{{x, y}, {x + 60, y + 20}};
        shape->buildFromScenePoints(points, scene.micronsPerPixel());
        shape->updateGeometry();
        scene.addShape(shape, false);
    }
    QCOMPARE(scene.shapeList().size(), 40);
    QVERIFY(!scene.shapeList().at(4)->extraLabels().isEmpty());
}

// Each pick is a shape's index and its part: s(hape), l(abel), e(xtra label)
// or h(andle). "removed" takes the first picked shape out of the scene after
// the selection was reported; "cleared" clears the selection at the end;
// "table" highlights a shape as the result table does, with nothing selected.
void SelectionBookkeepingTest::matchesEveryShape_data()
{
    QTest::addColumn<Picks>("picks");
    QTest::addColumn<QString>("then");
    QTest::newRow("nothing") << Picks{} << QString();
    QTest::newRow("shape") << Picks{{7, 's'}} << QString();
    QTest::newRow("label") << Picks{{12, 'l'}} << QString();
    QTest::newRow("extra label") << Picks{{4, 'e'}} << QString();
    QTest::newRow("handle") << Picks{{21, 'h'}} << QString();
    QTest::newRow("several shapes") << Picks{{39, 'l'}, {3, 's'}, {14, 'e'}, {3, 'h'}, {0, 'h'}} << QString();
    QTest::newRow("many shapes") << [] {
        Picks picks;
        for (int n = 0; n < 40; n += 2)
            picks << qMakePair(n, n % 4 ? 'l' : 's');
        return picks;
    }() << QString();
    QTest::newRow("selected shape removed") << Picks{{9, 's'}, {30, 'l'}} << QStringLiteral("removed");
    QTest::newRow("selection cleared") << Picks{{9, 's'}, {30, 'l'}, {24, 'e'}} << QStringLiteral("cleared");
    QTest::newRow("highlighted by table") << Picks{{5, 'l'}} << QStringLiteral("table");
}

void SelectionBookkeepingTest::matchesEveryShape()
{
    QFETCH(Picks, picks);
    QFETCH(QString, then);
    MainScene &scene = *m_scene;
    const QList<GraphicsItemBase *> shapes = scene.shapeList();
    QSignalSpy reported(&scene, &MainScene::itemSelected);
    for (const auto &pick : picks) {
        QGraphicsItem *part = partOf(shapes.at(pick.first), pick.second);
        QVERIFY(part);
        part->setSelected(true);
        QVERIFY(part->isSelected());
    }
    scene.refreshSelection();
    scene.highlightSelectedShapes();
    if (then == QLatin1String("removed")) {
        scene.removeItem(shapes.at(picks.first().first));
    } else if (then == QLatin1String("cleared")) {
        scene.clearSelection();
    } else if (then == QLatin1String("table")) {
        shapes.at(17)->setSelectedHighlight(true);
        shapes.at(picks.first().first)->setSelectedHighlight(false);
    }
    const Expected expected(scene);
    QCOMPARE(expected.ids.isEmpty(), picks.isEmpty() || then == QLatin1String("cleared"));
    QCOMPARE(scene.selectedShapes(), expected.selected);
    QCOMPARE(scene.refreshSelection(), expected.ids);
    QCOMPARE(reported.last().first().value<QList<int>>(), expected.ids);
    scene.highlightSelectedShapes();
    QCOMPARE(unhighlightedOrWrong(scene), QString());
}

// Clicks on shapes, labels and the empty picture, and a control click that
// adds a shape: after each the scene reports what every shape says.
void SelectionBookkeepingTest::clicksThroughView()
{
    MainScene &scene = *m_scene;
    QGraphicsView view(&scene);
    view.resize(1300, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    ViewMouse mouse{&view};
    const QList<GraphicsItemBase *> shapes = scene.shapeList();
    auto onLine = [&shapes](int n) {
        const QList<GraphicsPoint *> ends = shapes.at(n)->points();
        // Clear of the label, which sits over the middle.
        return ends.first()->scenePos() + (ends.last()->scenePos() - ends.first()->scenePos()) / 5;
    };
    auto onLabel = [&shapes](int n) {
        GraphicsText *label = shapes.at(n)->label();
        return label->mapToScene(label->boundingRect().center());
    };
    struct Click
    {
        QPointF at;
        Qt::KeyboardModifiers mods;
        QList<int> selected;
    };
    const QList<Click> clicks{
        {onLine(6), {}, {6}},
        {onLabel(13), {}, {13}},
        {onLine(6), Qt::ControlModifier, {6, 13}},
        {onLine(27), {}, {27}},
        {QPointF(1150, 380), {}, {}},
        {onLabel(33), {}, {33}},
    };
    for (const Click &click : clicks) {
        mouse.click(click.at, Qt::LeftButton, click.mods);
        const Expected expected(scene);
        QList<int> wanted;
        for (int n : click.selected)
            wanted << shapes.at(n)->graphicsId();
        QCOMPARE(expected.ids, wanted);
        QCOMPARE(scene.selectedShapes(), expected.selected);
        QCOMPARE(scene.refreshSelection(), expected.ids);
        QCOMPARE(unhighlightedOrWrong(scene), QString());
    }
}

QTEST_MAIN(SelectionBookkeepingTest)
#include "test_gui_selection_bookkeeping.moc"
