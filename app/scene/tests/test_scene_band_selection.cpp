// A selection band over the shapes, their labels and handles under the
// picture's clipping background: every item answers the band test as Qt's
// own clip-path test does, for bands inside, across and beyond the picture,
// on and beside every item's box, for shapes reaching past the picture's
// edge, dashed shapes (clipped to their own outline), turned shapes and
// labels; and the shortcut that spares the clip path does answer.
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsText.h"
#include "testsupport/StoredDrawProperties.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Lines, circles and rectangles over a 400 x 300 picture; some circles
// reach past its right and bottom edges.
QString shapesDocument()
{
    QJsonArray shapes;
    const int kinds[] = {4, 21, 17};
    const QPointF first[] = {{40, 40},   {120, 60},  {200, 90},  {300, 120}, {385, 150},
                             {60, 200},  {150, 285}, {250, 230}, {380, 280}, {20, 150}};
    const QPointF span[] = {{30, 10}, {25, 0}, {40, 20}, {12, 30}, {30, 5}};
    for (int n = 0; n < 10; ++n) {
        const QPointF a = first[n], b = a + span[n % 5];
        shapes.append(QJsonObject{{"type", kinds[n % 3]},
                                  {"point", QJsonArray{QJsonObject{{"x", a.x()}, {"y", a.y()}},
                                                       QJsonObject{{"x", b.x()}, {"y", b.y()}}}}});
    }
    return QString::fromUtf8(QJsonDocument(shapes).toJson());
}

QPainterPath rectPath(const QRectF &r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

} // namespace

class BandSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void sameAnswerAsQt_data();
    void sameAnswerAsQt();
};

void BandSelectionTest::sameAnswerAsQt_data()
{
    QTest::addColumn<QRectF>("band");
    // An empty band stands for bands on every item's box: the box itself,
    // a hair and a little inside and outside it, and bands meeting each of
    // its sides from outside.
    QTest::newRow("inside, over a few shapes") << QRectF(90, 50, 140, 80);
    QTest::newRow("whole picture") << QRectF(0, 0, 400, 300);
    QTest::newRow("beyond the picture") << QRectF(-50, -50, 500, 400);
    QTest::newRow("across the right edge") << QRectF(360, 0, 100, 300);
    QTest::newRow("thin, across shapes") << QRectF(0, 148, 400, 4);
    QTest::newRow("outside the picture") << QRectF(410, 10, 50, 50);
    QTest::newRow("on every box") << QRectF();
}

void BandSelectionTest::sameAnswerAsQt()
{
    QFETCH(QRectF, band);
    MainScene scene;
    scene.setImageRect(0, 0, 400, 300);
    scene.setDrawProperty(storedDrawProperties());
    scene.importItemsJson(shapesDocument(), 1);
    const QList<GraphicsItemBase *> shapes = scene.shapeList();
    QCOMPARE(shapes.size(), 10);
    // Clipped to its own dashed outline.
    shapes[1]->setLineStyle(int(Qt::DashLine));
    QVERIFY(shapes[1]->flags() & QGraphicsItem::ItemClipsToShape);
    // Turned: the clip path is no longer the box.
    shapes[2]->setRotation(20);
    shapes[3]->label()->setRotation(-30);
    // A label dragged far to the right (the scene keeps it in its bounds).
    GraphicsText *dragged = shapes[6]->label();
    dragged->setSelected(true);
    dragged->setPos(dragged->pos() + QPointF(1000, 0));

    QList<QRectF> bands;
    if (!band.isEmpty()) {
        bands << band;
    } else {
        for (QGraphicsItem *item : scene.items()) {
            const QRectF box = item->sceneBoundingRect();
            for (double d : {0.0, 1e-9, -1e-9, 1e-5, -1e-5, 0.5, -0.5})
                bands << box.adjusted(d, d, -d, -d);
            bands << QRectF(box.right(), box.top(), 20, box.height()) << QRectF(box.left() - 20, box.top(), 20, 5)
                  << QRectF(box.left(), box.bottom(), 5, 20) << QRectF(box.left(), box.top() - 20, 5, 20);
        }
    }

    int decided = 0;
    for (const QRectF &sceneBand : qAsConst(bands)) {
        const QPainterPath scenePath = rectPath(sceneBand);
        for (Qt::ItemSelectionMode mode : {Qt::IntersectsItemShape, Qt::ContainsItemShape}) {
            for (QGraphicsItem *item : scene.items()) {
                const QPainterPath path = item->mapFromScene(scenePath);
                const QString where = QStringLiteral("band %1,%2 %3x%4 mode %5 item type %6 at %7,%8")
                                          .arg(sceneBand.x()).arg(sceneBand.y()).arg(sceneBand.width())
                                          .arg(sceneBand.height()).arg(int(mode)).arg(item->type())
                                          .arg(item->scenePos().x()).arg(item->scenePos().y());
                QVERIFY2(item->collidesWithPath(path, mode) == item->QGraphicsItem::collidesWithPath(path, mode),
                         qPrintable(where));
                if (GraphicsItemBase::bandCollision(item, path, mode))
                    ++decided;
            }
            // The scene selects what Qt's own test selects among the items
            // its box test lets through, none when the band misses the
            // clipping background itself.
            const Qt::ItemSelectionMode boxMode =
                mode == Qt::IntersectsItemShape ? Qt::IntersectsItemBoundingRect : Qt::ContainsItemBoundingRect;
            QGraphicsItem *background = scene.backgroundItem();
            QList<QGraphicsItem *> expected;
            if (background->collidesWithPath(background->mapFromScene(scenePath), mode)) {
                for (QGraphicsItem *item : scene.items(scenePath, boxMode)) {
                    if (item->QGraphicsItem::collidesWithPath(item->mapFromScene(scenePath), mode))
                        expected << item;
                }
            }
            QCOMPARE(scene.items(scenePath, mode), expected);
        }
    }
    // The shortcut answers (else this compares Qt with itself).
    QVERIFY(decided > 0);
}

QTEST_MAIN(BandSelectionTest)
#include "test_scene_band_selection.moc"
