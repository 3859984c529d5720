// Selecting many shapes at once in a still tab (repainted whole once): the
// screen shows what a fresh paint shows after the selection, the highlight
// and the clearing, and the scene reports every id; bands of a few to all
// shapes, one after another, do the same. A band being dragged selects
// without highlighting, and draws nothing again until its release.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "testsupport/LabelledShapesTab.h"
#include "testsupport/ShapePictures.h"
#include "testsupport/ViewMouse.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

namespace {

// 300 labelled lines, circles and rectangles on a grey picture.
class SelectTab : public LabelledShapesTab
{
public:
    SelectTab()
        : LabelledShapesTab(300, 20, 43, true)
    {
    }

    // The highlight as the select tool sets it on release.
    void highlight()
    {
        for (GraphicsItemBase *shape : scene->shapeList())
            shape->setSelectedHighlight(shape->isAnyPartSelected());
    }

    // The shapes well inside a band are reported, those well to the right
    // or below are not (each spans at most 21 x 12 from its first point, its
    // label lies to the right and below it).
    static void checkIds(const QList<int> &ids, const QList<GraphicsItemBase *> &shapes, const QRectF &band)
    {
        for (GraphicsItemBase *shape : shapes) {
            const QPointF at = shape->points().first()->scenePos();
            const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
            if (band.adjusted(20, 20, -41, -32).contains(at))
                QVERIFY2(ids.contains(shape->graphicsId()), qPrintable(where));
            else if (at.x() > band.right() + 60 || at.y() > band.bottom() + 60)
                QVERIFY2(!ids.contains(shape->graphicsId()), qPrintable(where));
        }
    }

    // Clearing the selection reports no shape and brings back the screen
    // of before any selection.
    void checkClearedShows(const QSignalSpy &reported, const QImage &before)
    {
        scene->clearSelection();
        scene->refreshSelection();
        QVERIFY(reported.last().first().value<QList<int>>().isEmpty());
        highlight();
        QCOMPARE(shown(), before);
    }

    // The view painted straight, without the drawing it keeps.
    QImage straight()
    {
        view->setPanLayerEnabled(false);
        const QImage image = shown();
        view->setPanLayerEnabled(true);
        return image;
    }

    // What the view has drawn into what it keeps, whole or in places.
    QPair<int, qint64> drawnSoFar() const { return {view->redrawsFinished(), view->layerPixelsDrawn()}; }

    void selectArea(const QRectF &rect)
    {
        QPainterPath area;
        area.addRect(rect);
        scene->setSelectionArea(area, Qt::IntersectsItemShape);
        scene->refreshSelection();
    }
};

} // namespace

class SelectManyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void selectAllShowsAsAFreshPaint();
    void selectPartShowsAsAFreshPaint();
    void bandAfterBandShowsAsAFreshPaint_data();
    void bandAfterBandShowsAsAFreshPaint();
    void bandDragDrawsNothingUntilRelease();
    void changeBesideBandSelectionIsDrawn();
};

void SelectManyTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void SelectManyTest::selectAllShowsAsAFreshPaint()
{
    SelectTab tab;
    QVERIFY(tab.exposed);
    QCOMPARE(tab.scene->shapeList().size(), 300);
    const QImage before = tab.fresh();
    QSignalSpy reported(tab.scene, &MainScene::itemSelected);

    tab.selectArea(QRectF(0, 0, 1000, 700));
    QCOMPARE(reported.last().first().value<QList<int>>().size(), 300);
    const QImage selected = tab.shown();
    // Shown handles draw Qt's selection frame; nothing else changes.
    QCOMPARE(selected, tab.fresh());

    tab.highlight();
    const QImage highlighted = tab.shown();
    QVERIFY(highlighted != before);
    QCOMPARE(highlighted, tab.fresh());

    tab.checkClearedShows(reported, before);
}

// A band over the top left quarter: the shapes well inside it are reported,
// those well away are not, and the highlight with its handles, flipped on
// and off twice, shows as a fresh paint does.
void SelectManyTest::selectPartShowsAsAFreshPaint()
{
    SelectTab tab;
    QVERIFY(tab.exposed);
    const QImage before = tab.fresh();
    QSignalSpy reported(tab.scene, &MainScene::itemSelected);
    const QRectF band(0, 0, 500, 350);
    tab.selectArea(band);
    const QList<int> ids = reported.last().first().value<QList<int>>();
    for (GraphicsItemBase *shape : tab.scene->shapeList()) {
        // Each shape spans at most 21 x 12 from its first point.
        const QPointF at = shape->points().first()->scenePos();
        const QString where = QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
        if (at.x() + 21 < band.right() - 20 && at.y() + 12 < band.bottom() - 20)
            QVERIFY2(ids.contains(shape->graphicsId()), qPrintable(where));
        else if (at.x() > band.right() + 60 || at.y() > band.bottom() + 60)
            QVERIFY2(!ids.contains(shape->graphicsId()), qPrintable(where));
    }
    QVERIFY(ids.size() > 40 && ids.size() < 150);
    for (int round = 0; round < 2; ++round) {
        tab.highlight();
        const QImage highlighted = tab.shown();
        QVERIFY(highlighted != before);
        QCOMPARE(highlighted, tab.fresh());
        for (GraphicsItemBase *shape : tab.scene->shapeList())
            shape->setSelectedHighlight(false);
        QCOMPARE(tab.shown(), before);
    }
    tab.scene->clearSelection();
    tab.scene->refreshSelection();
    QVERIFY(reported.last().first().value<QList<int>>().isEmpty());
}

void SelectManyTest::bandAfterBandShowsAsAFreshPaint_data()
{
    QTest::addColumn<QRectF>("first");
    QTest::addColumn<QRectF>("second");
    // From a handful of shapes to most of them: a few hundred changed
    // shapes, labels and handles repaint the whole view at once, fewer
    // repaint their own places.
    QTest::newRow("few") << QRectF(0, 0, 200, 100) << QRectF(500, 350, 200, 100);
    QTest::newRow("half, then the other half") << QRectF(0, 0, 1000, 330) << QRectF(0, 330, 1000, 370);
    QTest::newRow("most, then most shifted") << QRectF(0, 0, 1000, 560) << QRectF(0, 140, 1000, 560);
    QTest::newRow("all, then a corner") << QRectF(0, 0, 1000, 700) << QRectF(0, 0, 300, 200);
}

// One band, then another replacing it (shapes leave and join the selection
// in one step), then a clear, each followed by the highlight: the reported
// ids follow the bands and the screen shows what a fresh paint shows.
void SelectManyTest::bandAfterBandShowsAsAFreshPaint()
{
    QFETCH(QRectF, first);
    QFETCH(QRectF, second);
    SelectTab tab;
    QVERIFY(tab.exposed);
    const QImage before = tab.fresh();
    QSignalSpy reported(tab.scene, &MainScene::itemSelected);
    for (const QRectF &band : {first, second}) {
        tab.selectArea(band);
        const QList<int> ids = reported.last().first().value<QList<int>>();
        SelectTab::checkIds(ids, tab.scene->shapeList(), band);
        if (QTest::currentTestFailed())
            return;
        tab.highlight();
        const QImage highlighted = tab.shown();
        QVERIFY(highlighted != before);
        QCOMPARE(highlighted, tab.fresh());
    }
    tab.checkClearedShows(reported, before);
}

// A rubber band dragged over the shapes selects them without highlighting
// them, and a shape or label looks the same selected or not: no step of
// the drag draws into the view's drawing again but the handles of the one
// shape highlighted before (as a click leaves it), which show their
// selection. The release highlights what the band holds. Each time the
// screen differs from a straight paint no more than the view's drawing did
// before the drag (laid over the picture, a few antialiased pixels of these
// red outlines over grey differ by two levels).
void SelectManyTest::bandDragDrawsNothingUntilRelease()
{
    SelectTab tab;
    QVERIFY(tab.exposed);
    QCOMPARE(tab.view->dragMode(), QGraphicsView::RubberBandDrag);
    const QImage before = tab.straight();
    const int rounding = shapepictures::largestDifference(tab.shown(), before);
    QVERIFY(rounding <= 2);
    QVERIFY(tab.view->hasPanLayer());
    // Inside the first step's band, beyond the second's.
    GraphicsItemBase *clicked = tab.scene->shapeList().last();
    clicked->setSelectedHighlight(true);
    QVERIFY(std::any_of(clicked->points().cbegin(), clicked->points().cend(),
                        [](const GraphicsPoint *p) { return p->isVisible(); }));
    tab.shown();
    const QSize area = tab.view->viewport()->size();
    ViewMouse mouse{tab.view};
    const QPointF from(5, 5);
    mouse.move(from);
    mouse.press(from);
    struct Step
    {
        QPointF to;
        int fewest, most;
    };
    for (const Step &step : {Step{{995, 695}, 300, 300}, Step{{400, 300}, 40, 150}, Step{{600, 450}, 100, 250}}) {
        const QPair<int, qint64> drawn = tab.drawnSoFar();
        mouse.move(step.to, Qt::LeftButton);
        const QImage shown = tab.shown();
        const int selected = tab.scene->selectedShapes().size();
        QVERIFY2(selected >= step.fewest && selected <= step.most, qPrintable(QString::number(selected)));
        QVERIFY(tab.view->hasPanLayer());
        QCOMPARE(tab.drawnSoFar().first, drawn.first);
        const qint64 pixels = tab.drawnSoFar().second - drawn.second;
        QVERIFY2(pixels < qint64(area.width()) * area.height() / 100, qPrintable(QString::number(pixels)));
        const int difference = shapepictures::largestDifference(shown, tab.straight());
        QVERIFY2(difference <= rounding, qPrintable(QStringLiteral("step to %1: %2").arg(step.to.x()).arg(difference)));
    }
    mouse.release(QPointF(600, 450));
    const QImage highlighted = tab.shown();
    QVERIFY(shapepictures::largestDifference(highlighted, before) > 8);
    const int difference = shapepictures::largestDifference(highlighted, tab.straight());
    QVERIFY2(difference <= rounding, qPrintable(QString::number(difference)));
}

// Changes beside the band's selection of every shape, made before its
// repaint: a label highlighted (its look alone changes), then with the
// clearing a point of a shape moved. Each is drawn again and the rest
// of the view is not; the screen differs from a straight paint no more than
// before.
void SelectManyTest::changeBesideBandSelectionIsDrawn()
{
    SelectTab tab;
    QVERIFY(tab.exposed);
    const QImage before = tab.straight();
    const int rounding = shapepictures::largestDifference(tab.shown(), before);
    QVERIFY(rounding <= 2);
    QVERIFY(tab.view->hasPanLayer());
    const QList<GraphicsItemBase *> shapes = tab.scene->shapeList();
    const QSize area = tab.view->viewport()->size();
    QPainterPath all;
    all.addRect(QRectF(0, 0, 1000, 700));
    // As the band selects while it is dragged: no refresh, no highlight of
    // its own.
    const auto select = [&](const QPainterPath &band, const std::function<void()> &change, const char *step) {
        const QPair<int, qint64> drawn = tab.drawnSoFar();
        tab.scene->setSelectionArea(band, Qt::IntersectsItemShape);
        change();
        const QImage shown = tab.shown();
        QVERIFY2(tab.view->hasPanLayer() && tab.drawnSoFar().first == drawn.first, step);
        const qint64 pixels = tab.drawnSoFar().second - drawn.second;
        QVERIFY2(pixels > 0 && pixels < qint64(area.width()) * area.height(), qPrintable(QString::number(pixels)));
        const QImage straight = tab.straight();
        QVERIFY2(shapepictures::largestDifference(straight, before) > 8, step);
        const int difference = shapepictures::largestDifference(shown, straight);
        QVERIFY2(difference <= rounding, qPrintable(QStringLiteral("%1: %2").arg(step).arg(difference)));
    };
    select(all, [&] { shapes.at(150)->label()->setHighlighted(true); }, "label highlighted");
    select(QPainterPath(), [&] { shapes.at(45)->points().first()->moveBy(9, 5); }, "moved");
}

QTEST_MAIN(SelectManyTest)
#include "test_gui_select_many.moc"
