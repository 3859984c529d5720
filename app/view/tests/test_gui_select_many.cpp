// Selecting many shapes at once in a still tab (repainted whole once): the
// screen shows what a fresh paint shows after the selection, the highlight
// and the clearing, and the scene reports every id; bands of a few to all
// shapes, one after another, do the same.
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
#include "testsupport/LabelledShapesTab.h"
#include "view/GraphicsView.h"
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

QTEST_MAIN(SelectManyTest)
#include "test_gui_select_many.moc"
