// Two-circle and concentric shapes drawn as the tools draw them: the English
// label text of the full and the partial shapes (values worked out by hand),
// ring widths, skipped rings, the centre cross in the hit shape, collinear
// points, and repaints of every kind built here that announce nothing.
#include "ShapeTestHelpers.h"

#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

using namespace ShapeTest;

namespace {

using Points = QList<QPointF>;
// Built from its code point, so the square sign does not depend on the encoding this source is
// read in.
const QString Sq = QString(QChar(0x00B2));

// Gives the three label lines of circle n from ready-made number texts. The leading [1] is fixed,
// only the digit after R, CLen and Area follows n: n = 2 with "20.00" starts "[1] R2 = 20.00pix".
QString circleLines(int n, const QString &r, const QString &clen, const QString &area)
{
    // The first arg() fills %1 in all three lines, the second then fills %2 to %4 in one pass. Sq
    // lands at the very end, so only the area gets the square sign.
    return QStringLiteral("[1] R%1 = %2pix\n[1] CLen%1 = %3pix\n[1] Area%1 = %4pix").arg(n).arg(r, clen, area) + Sq;
}

} // namespace

// Each slot ending in _data fills the table for the test of the same name, which runs once per row
// and reads it with QFETCH.
class ShapeTwoCirclesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before all the tests, which compare English words such as Dis and Center. If the
    // language cannot be loaded, Qt Test runs none of them.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void drawing_data();
    void drawing();
    void ringWidth_data();
    void ringWidth();
    void partialShapes();
    void centreCross_data();
    void centreCross();
    void collinearPoints_data();
    void collinearPoints();
    void repaintDoesNotAnnounce();
};

// How the clicks make the circles: kind 29 takes three rim points for each circle, 31 a centre and
// a rim point for each. Kind 32 takes three rim points and then one point of the second ring, 33
// and 48 a centre and then one point per ring.
void ShapeTwoCirclesTest::drawing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<QString>("english");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Radius 50 gives 2 x pi x 50 = 314.16 and pi x 2500 = 7853.98.
    const QString c50 = circleLines(1, "50.00", "314.16", "7853.98");
    const QString c20 = circleLines(2, "20.00", "125.66", "1256.64");
    // Centres (150, 150) and (320, 150).
    QTest::newRow("two circles") << 29
                                 << Points{P(100, 150), P(150, 100), P(200, 150), P(300, 150), P(320, 130), P(340, 150)}
                                 << c50 + "\n" + c20 + "\n[1] Dis = 170.00pix";
    // Five points: the sixth follows the fifth, first circle only.
    QTest::newRow("two circles, five points") << 29 << Points{P(100, 150), P(150, 100), P(200, 150), P(300, 150), P(320, 130)}
                                              << c50;
    // The first rim point is 30 across and 40 down from its centre, so the radius is 50. The
    // centres are 100 apart.
    QTest::newRow("two centre circles") << 31 << Points{P(100, 100), P(130, 140), P(200, 100), P(200, 120)}
                                        << c50 + "\n" + c20 + "\n[1] Dis = 100.00pix";
    // The fourth point is 35 from the centre the first three define. Dis is here the ring width,
    // 50 - 35 = 15, not a distance between centres.
    QTest::newRow("four-point concentric") << 32 << Points{P(100, 150), P(150, 100), P(200, 150), P(150, 185)}
                                           << c50 + "\n" + circleLines(2, "35.00", "219.91", "3848.45")
                                                  + "\n[1] Dis = 15.00pix\n[1] Center = (150.00, 150.00)";
    QTest::newRow("centre-radius concentric") << 33 << Points{P(150, 150), P(180, 190), P(150, 170)}
                                              << c50 + "\n" + c20 + "\n[1] Center = (150.00, 150.00)";
    // The second ring point lies on the centre: ring 2 is skipped.
    QTest::newRow("any-point concentric") << 48 << Points{P(150, 150), P(180, 190), P(150, 150), P(150, 170)}
                                          << c50 + "\n" + circleLines(3, "20.00", "125.66", "1256.64")
                                                 + "\n[1] Center = (150.00, 150.00)";
}

void ShapeTwoCirclesTest::drawing()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(QString, english);
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    QCOMPARE(shape->measurementText(), english);
    QVERIFY(!shape->buildPath().isEmpty());
    // The shape survives its JSON form.
    std::unique_ptr<GraphicsItemBase> copy(createGraphicsItem(kind, &scene));
    // Goes through the written JSON text and not just the object in memory. Both directions use
    // the same factor 1.0, so the points must come back where they were.
    copy->fromJson(QJsonDocument::fromJson(QJsonDocument(shape->toJson(1.0)).toJson()).object(), 1.0);
    QCOMPARE(copy->scenePoints(), shape->scenePoints());
}

void ShapeTwoCirclesTest::ringWidth_data()
{
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<QString>("width");
    // First circle of radius 20 about (150, 150).
    QTest::newRow("inner ring") << QPointF(150, 165) << "5.00";
    // 25 - 20 gives the same text as 20 - 15 in the row above: the width carries no sign.
    QTest::newRow("outer ring") << QPointF(150, 175) << "5.00";
    // Equal radii still measure, as a width of zero, and the second ring is not dropped.
    QTest::newRow("same circle") << QPointF(150, 170) << "0.00";
}

void ShapeTwoCirclesTest::ringWidth()
{
    QFETCH(QPointF, second);
    QFETCH(QString, width);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, 32, {QPointF(130, 150), QPointF(150, 130), QPointF(170, 150), second});
    QCOMPARE(shape->valueText(MeasureDistance), width);
    QVERIFY(shape->measurementText().endsWith(QStringLiteral("Center = (150.00, 150.00)")));
}

void ShapeTwoCirclesTest::partialShapes()
{
    // Declared before the shapes made with a pointer to it, so it is destroyed after them.
    MainScene scene;
    prepareScene(scene);
    // Two centre circles: two points give the first circle; with the
    // second centre placed the outline gains the joining segment while the
    // label keeps its text.
    std::unique_ptr<GraphicsItemBase> two(createGraphicsItem(31, &scene));
    // The first addPoint() leaves two points, each later one here adds one more. setPointPos()
    // counts from 1, so index 2 and then 3 move the point added last, as the mouse would.
    two->addPoint(QPointF(100, 100), 1.0);
    two->setShowValue(MeasureRadius, true);
    two->setPointPos(2, QPointF(130, 140));
    const QString first = two->measurementText();
    QVERIFY(first.endsWith(QStringLiteral("Area1 = 7853.98pix") + Sq));
    QVERIFY(!first.contains(QStringLiteral("Dis")));
    two->addPoint(QPointF(130, 140), 1.0);
    two->setPointPos(3, QPointF(300, 100));
    QCOMPARE(two->measurementText(), first);
    QVERIFY(two->label()->toPlainText().contains(QStringLiteral("R1 = 50.00pix")));
    const QPainterPath path = two->mapToScene(two->buildPath());
    // A small box about (250, 100), halfway along the right part of the segment from (100, 100) to
    // (300, 100). The first circle ends at x = 150, so only the segment can reach it.
    QVERIFY(path.intersects(QRectF(249, 99, 2, 2)));
    // Centre-radius concentric while its last point still sits on the one
    // before: first circle and centre only, never a distance.
    std::unique_ptr<GraphicsItemBase> rings(createGraphicsItem(33, &scene));
    rings->addPoint(QPointF(150, 150), 1.0);
    rings->setPointPos(2, QPointF(180, 190));
    rings->addPoint(QPointF(180, 190), 1.0);
    // The third point lies on the second, 50 from the centre. That would make a valid ring, yet R2
    // must stay out of the text until the point moves.
    QCOMPARE(rings->pointCount(), 3);
    QVERIFY(!rings->measurementText().contains(QStringLiteral("R2")));
    QVERIFY(rings->measurementText().endsWith(QStringLiteral("Center = (150.00, 150.00)")));
    rings->setPointPos(3, QPointF(150, 250));
    QVERIFY(rings->measurementText().contains(QStringLiteral("R2 = 100.00pix")));
    QVERIFY(!rings->measurementText().contains(QStringLiteral("Dis")));
    // Rings about a lone centre measure nothing.
    std::unique_ptr<GraphicsItemBase> lone(createGraphicsItem(48, &scene));
    lone->addPoint(QPointF(150, 150), 1.0);
    lone->removeLastPoint();
    QCOMPARE(lone->pointCount(), 1);
    // toBool() is false for an invalid QVariant as well, so either form of "nothing measured"
    // passes.
    QCOMPARE(lone->updateMeasure().toBool(), false);
    // The ring kind has the finish tip until a tool ends one for good.
    QVERIFY(lone->isFinishTipPending());
    // Shape two still lacks its last rim point, so an unfinished shape alone does not bring the
    // tip.
    QVERIFY(!rings->isFinishTipPending() && !two->isFinishTipPending());
}

void ShapeTwoCirclesTest::centreCross_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    // Whether the kind draws a cross at all: the two kinds with separate centres ignore
    // setShowCenter().
    QTest::addColumn<bool>("cross");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Every shape has a centre at (150, 150).
    QTest::newRow("two circles") << 29 << Points{P(100, 150), P(150, 100), P(200, 150), P(300, 150), P(320, 130), P(340, 150)}
                                 << false;
    QTest::newRow("two centre circles") << 31 << Points{P(150, 150), P(180, 190), P(300, 100), P(300, 120)} << false;
    QTest::newRow("four-point concentric") << 32 << Points{P(100, 150), P(150, 100), P(200, 150), P(150, 185)} << true;
    QTest::newRow("centre-radius concentric") << 33 << Points{P(150, 150), P(180, 190), P(150, 170)} << true;
    QTest::newRow("any-point concentric") << 48 << Points{P(150, 150), P(180, 190), P(150, 170)} << true;
}

void ShapeTwoCirclesTest::centreCross()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    QFETCH(bool, cross);
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    // On the cross's lower-left arm, clear of every outline.
    const QPointF onCross = shape->mapFromScene(QPointF(144, 156));
    // The point is well inside the circle of radius 50. It must miss while the cross is off, or
    // the hit below could come from a filled interior instead of the cross.
    QVERIFY(!shape->shape().contains(onCross));
    shape->setShowCenter(true);
    QCOMPARE(shape->shape().contains(onCross), cross);
    // Painted too, in the line colour, on the cross's diagonal.
    shape->setLineColor(QColor(0, 255, 0));
    // The image has the size of the scene area rendered into it, so one scene unit is one pixel
    // and pixel (144, 156) is the point tested above.
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), QRectF(0, 0, 400, 300));
    painter.end();
    bool green = false;
    // One pixel to either side is accepted, since the diagonal line need not cover exactly this
    // one.
    for (int d = -1; d <= 1; ++d)
        green = green || image.pixelColor(144 + d, 156).green() > 200;
    QCOMPARE(green, cross);
}

void ShapeTwoCirclesTest::collinearPoints_data()
{
    // In each row three rim points of one circle share y = 150, and no circle passes through three
    // points on a line.
    QTest::addColumn<int>("kind");
    QTest::addColumn<Points>("clicks");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    QTest::newRow("two circles, first") << 29
                                        << Points{P(100, 150), P(150, 150), P(200, 150), P(300, 150), P(320, 130), P(340, 150)};
    QTest::newRow("two circles, second") << 29
                                         << Points{P(100, 150), P(150, 100), P(200, 150), P(300, 150), P(320, 150), P(340, 150)};
    QTest::newRow("four-point concentric") << 32 << Points{P(100, 150), P(150, 150), P(200, 150), P(150, 185)};
}

void ShapeTwoCirclesTest::collinearPoints()
{
    QFETCH(int, kind);
    QFETCH(Points, clicks);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = drawFinished(scene, kind, clicks);
    // Asks for a cross even where the centre it belongs to is undefined, so painting has to cope
    // with that too.
    shape->setShowCenter(true);
    // Not filled, because its pixels are never read: the render is there to run the paint code
    // before the values are checked.
    QImage image(1000, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter);
    QString why;
    QVERIFY2(allFinite(shape, why), qPrintable(why));
    QVERIFY2(!shape->measurementText().contains(QStringLiteral("-1.00")), qPrintable(shape->measurementText()));
    // A point moved off the line defines the circle again.
    shape->points().at(1)->setPos(shape->mapFromScene(QPointF(150, 100)));
    // Point 1, counted from 0, is the second click. In the row with a flat second circle it
    // already was at (150, 100), so there R1 simply has to be still 50.
    QVERIFY(shape->measurementText().contains(QStringLiteral("R1 = 50.00pix")));
}

void ShapeTwoCirclesTest::repaintDoesNotAnnounce()
{
    // The kinds of this family and the ellipse, rectangle and polygon kinds
    // re-measure on every paint; a repaint without a change tells nobody.
    MainScene scene;
    prepareScene(scene, 1000, 600);
    scene.setDrawProperty({{DrawProperty::RectShowCenter, true}});
    const auto P = [](double x, double y) { return QPointF(x, y); };
    // Laid out apart within 1000 x 600. The last point of kind 25 is about (485.36, 64.64), which
    // lies on the circle of radius 50 about (450, 100) through the other four, so the five points
    // fit one curve.
    const QList<QPair<int, Points>> shapes = {
        {17, {P(10, 10), P(90, 60)}},
        {18, {P(110, 10), P(190, 10), P(190, 60)}},
        {23, {P(210, 10), P(290, 60)}},
        {24, {P(310, 10), P(390, 10), P(390, 60)}},
        {25, {P(500, 100), P(450, 50), P(400, 100), P(450, 150), P(450 + 50 / std::sqrt(2.0), 100 - 50 / std::sqrt(2.0))}},
        {26, {P(610, 10), P(690, 10), P(650, 60)}},
        {29, {P(100, 250), P(150, 200), P(200, 250), P(300, 250), P(320, 230), P(340, 250)}},
        {31, {P(500, 250), P(530, 290), P(600, 250), P(600, 270)}},
        {32, {P(100, 450), P(150, 400), P(200, 450), P(150, 485)}},
        {33, {P(350, 450), P(380, 490), P(350, 470)}},
        {47, {P(710, 10), P(790, 60)}},
        {48, {P(600, 450), P(630, 490), P(600, 470)}},
    };
    for (const auto &entry : shapes) {
        GraphicsItemBase *shape = drawFinished(scene, entry.first, entry.second);
        // An empty outline would make the repaint check below pass without measuring anything.
        QVERIFY2(!shape->buildPath().isEmpty(), qPrintable(shape->typeName()));
    }
    QImage image(1000, 600, QImage::Format_ARGB32);
    {
        // The inner block ends this painter before the loop opens others on the same image, as a
        // paint device takes only one at a time.
        QPainter painter(&image);
        scene.render(&painter);
    }
    // Attached only after the first full paint, so announcements from drawing the shapes and from
    // that paint are not counted.
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    for (int i = 0; i < 3; ++i) {
        QPainter painter(&image);
        scene.render(&painter);
    }
    QCOMPARE(updates.count(), 0);
}

// Provides main() with the application object that the scene and its painting need. The moc file
// is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(ShapeTwoCirclesTest)
#include "test_shape_two_circles.moc"
