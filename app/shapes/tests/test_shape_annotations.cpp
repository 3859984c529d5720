// Annotations and markers: the kinds' table (markers without label), the
// arrow's barbs, the position and serial-number marks with their panel
// properties read and written by name, mark sizes with the item scale, the
// text annotation's box, the marker rectangle's margin, each kind's own
// drawing settings, the JSON form, and repaints that announce nothing.
#include "ShapeTestHelpers.h"

#include "shapes/GraphicsArcItem.h"
#include "shapes/GraphicsCirItem.h"
#include "shapes/GraphicsLTextItem.h"
#include "shapes/GraphicsMarkerRectItem.h"
#include "shapes/GraphicsPositionItem.h"
#include "shapes/GraphicsRectItem.h"
#include "shapes/GraphicsSerialNumberItem.h"

#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>

using namespace ShapeTest;

namespace {

using Points = QList<QPointF>;

// Runs the items' paint code once. The image is never filled or looked at, so its pixels mean
// nothing; callers check what painting does to the items or which signals it sends.
void render(MainScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect());
}

// The tables give barb ends rounded to three decimals, so an exact compare would fail: 300 -
// 20·cos 30° is 282.6795 against the 282.679 written down, a difference of 0.0005 that the 1e-3
// tolerance accepts.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
}

} // namespace

// QTest runs each private slot as a test, and a slot with the suffix _data first fills the table
// whose rows the test of the same name is run over. Every test builds its own scene, so the
// language loaded in initTestCase is the state they share.
class ShapeAnnotationsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. If the language file does not load, QTest skips the tests
    // instead of letting them run without their texts.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void kinds_data();
    void kinds();
    void arrowBarbs_data();
    void arrowBarbs();
    void positionMark();
    void serialNumberMark();
    void markSizesFollowTheItemScale();
    void textAnnotationBox();
    void markerRectangleMargin_data();
    void markerRectangleMargin();
    void ownSettings();
    void json();
    void repaintDoesNotAnnounce();
};

void ShapeAnnotationsTest::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    // The number of points at which isComplete() turns true; -1 stands for a kind that clicks
    // alone never complete.
    QTest::addColumn<int>("completeAt");
    QTest::addColumn<bool>("marker");
    // Which of the three casts in kinds() must succeed. "base" expects all of them to fail, and
    // "circle" expects two, since a circle item is also an arc item.
    QTest::addColumn<QString>("family");
    QTest::newRow("text") << 34 << "LText" << 1 << false << "arc";
    QTest::newRow("position") << 35 << "Position" << 1 << false << "base";
    QTest::newRow("serial number") << 36 << "SerialNumber" << 1 << false << "base";
    QTest::newRow("marker rectangle") << 41 << "MarkRect" << 2 << true << "rect";
    QTest::newRow("marker circle") << 42 << "MarkCir" << 3 << true << "circle";
    QTest::newRow("marker arrow") << 43 << "MarkArrow" << 2 << true << "arc";
    QTest::newRow("marker polyline") << 44 << "MarkAnyLine" << -1 << true << "arc";
    QTest::newRow("crop rectangle") << 47 << "CropRect" << 2 << false << "rect";
}

void ShapeAnnotationsTest::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(int, completeAt);
    QFETCH(bool, marker);
    QFETCH(QString, family);
    MainScene scene;
    prepareScene(scene);
    // Declared after the scene and so destroyed before it: the item takes itself out of the scene
    // first, and the scene cannot delete it a second time. The copies in the JSON tests rely on
    // the same order.
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    QVERIFY(shape);
    QCOMPARE(shape->typeName(), name);
    // type() is the same number for all rows, so it cannot tell the kinds apart; isType() has to.
    QCOMPARE(shape->type(), int(QGraphicsItem::UserType + 1));
    // Sweeps past both ends of the kinds in the table, so a kind that also answers to a
    // neighbour's number, or to a negative one, is caught.
    for (int other = -3; other <= 53; ++other)
        QCOMPARE(shape->isType(other), other == kind);
    QCOMPARE(shape->isMarker(), marker);
    // A marker's label() is null, so code that handles shapes in general has to test it before
    // use.
    QCOMPARE(!shape->label(), marker);
    QCOMPARE(bool(dynamic_cast<GraphicsArcItem *>(shape.get())), family == "arc" || family == "circle");
    QCOMPARE(bool(dynamic_cast<GraphicsCirItem *>(shape.get())), family == "circle");
    QCOMPARE(bool(dynamic_cast<GraphicsRectItem *>(shape.get())), family == "rect");
    QCOMPARE(shape->isFinishTipPending(), kind == 44);
    // No point has been placed yet, so there is no outline to insert into and the call must
    // refuse, for the polyline too.
    QCOMPARE(shape->insertPointAt(QPointF(10, 10)), false);
    shape->addPoint(QPointF(100, 100), 1.0);
    int clicks = 1;
    // Stops at the first complete state or after six clicks, which ends the loop for the polyline.
    // One-click kinds are complete already and never enter it.
    while (!shape->isComplete() && clicks < 6) {
        // As in real drawing, the point is moved to the place before the click fixes it. The y
        // term is quadratic, giving (100,100), (140,130), (180,220): points on one straight line
        // would define no circle for the three-point kind.
        shape->setPointPos(shape->pointCount(), QPointF(100 + 40 * clicks, 100 + 30 * clicks * clicks));
        shape->addPoint(QPointF(100 + 40 * clicks, 100 + 30 * clicks * clicks), 1.0);
        ++clicks;
    }
    // The loop ended as soon as the shape was complete, so the point count is exactly the number
    // of points it needed.
    if (completeAt > 0)
        QCOMPARE(shape->pointCount(), completeAt);
    else
        QVERIFY(!shape->isComplete());
}

// Barbs are 20 long and lie 30° either side of the shaft, running back from the tip. For a tip at
// (300,200) that is x = 300 - 17.321 and y = 200 ∓ 10. The order of a and b turns with the arrow:
// pointing right, a is the one with the smaller y; pointing down, the one with the larger x.
void ShapeAnnotationsTest::arrowBarbs_data()
{
    QTest::addColumn<QPointF>("tail");
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    QTest::newRow("to the right") << P(200, 200) << P(300, 200) << P(282.679, 190) << P(282.679, 210);
    QTest::newRow("downwards") << P(200, 200) << P(200, 300) << P(210, 282.679) << P(190, 282.679);
    // Coincident points: both barbs to the right of the point.
    QTest::newRow("on one spot") << P(200, 200) << P(200, 200) << P(217.321, 210) << P(217.321, 190);
}

void ShapeAnnotationsTest::arrowBarbs()
{
    QFETCH(QPointF, tail);
    QFETCH(QPointF, tip);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *arrow = draw(scene, 43, {tail, tip});
    // buildPath() works in item coordinates, while the table holds scene positions.
    const QPainterPath path = arrow->mapToScene(arrow->buildPath());
    // A shaft without length leaves the barbs only.
    QCOMPARE(path.elementCount(), tail == tip ? 3 : 5);
    // Counted from the end, because the barbs come last whether or not there is a shaft. With five
    // elements they are 2, 3 and 4, after the tail at 0; with three they are 0, 1 and 2, which is
    // why element 0 is then expected to be barb a.
    const QPointF last = path.elementAt(path.elementCount() - 1);
    const QPointF middle = path.elementAt(path.elementCount() - 2);
    const QPointF first = path.elementAt(path.elementCount() - 3);
    QVERIFY(near(path.elementAt(0), tail == tip ? a : tail));
    QVERIFY2(near(first, a), qPrintable(QStringLiteral("%1 %2").arg(first.x()).arg(first.y())));
    QVERIFY(near(middle, tip));
    QVERIFY(near(last, b));
}

void ShapeAnnotationsTest::positionMark()
{
    MainScene scene;
    prepareScene(scene);
    // Set before drawing, since a shape takes its settings from the scene when it is clicked. The
    // two decimals give "12.50" in the label.
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}, {DrawProperty::PositionShowPosition, true}});
    GraphicsItemBase *mark = draw(scene, 35, {QPointF(12.5, 6.25)});
    QCOMPARE(mark->label()->toPlainText(), QStringLiteral("(12.50,6.25)"));
    QCOMPARE(mark->measurementText(), QStringLiteral("(12.50,6.25)"));
    QCOMPARE(mark->property("Point1").toPointF(), QPointF(12.5, 6.25));
    // Its point moves only through Point1 or a drag.
    mark->setPointPos(1, QPointF(300, 300));
    QCOMPARE(mark->scenePointAt(0), QPointF(12.5, 6.25));
    QVERIFY(mark->setProperty("Point1", QPointF(120.7, 60.2)));
    QCOMPARE(mark->scenePointAt(0), QPointF(120.7, 60.2));
    QCOMPARE(mark->label()->toPlainText(), QStringLiteral("(120.70,60.20)"));
    QCOMPARE(mark->property("ShowPosition").toBool(), true);
    QVERIFY(mark->setProperty("ShowPosition", false));
    QVERIFY(!mark->label()->isVisible());
    QVERIFY(mark->setProperty("ShowPosition", true));
    QVERIFY(mark->label()->isVisible());
    QCOMPARE(mark->property("ShowPosition").toBool(), true);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 0}, {DrawProperty::PositionShowPosition, true}});
    mark->initFromScene();
    // Point1 reads rounded to the scene's decimals: with 0 of them 120.7 and 60.2 come back as 121
    // and 60, while with 2 of them 12.5 and 6.25 came back unchanged.
    QCOMPARE(mark->property("Point1").toPointF(), QPointF(121, 60));
    // A mark whose flag was never set shows its label, the panel reads false.
    std::unique_ptr<GraphicsItemBase> fresh(createGraphicsItem(35, &scene));
    // Filled from JSON alone, without a click or initFromScene(), so the label below shows two
    // decimals although the scene is set to 0 by now.
    fresh->fromJson(QJsonObject{{"point", QJsonArray{QJsonObject{{"x", 5}, {"y", 6}}}}}, 1.0);
    QCOMPARE(fresh->label()->toPlainText(), QStringLiteral("(5.00,6.00)"));
    QVERIFY(fresh->label()->isVisible());
    QCOMPARE(fresh->property("ShowPosition").toBool(), false);
}

void ShapeAnnotationsTest::serialNumberMark()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::SerialNumberShowSeriaNumber, true}});
    GraphicsItemBase *mark = draw(scene, 36, {QPointF(50.5, 60.25)});
    // Not numbered by the scene yet.
    QCOMPARE(mark->label()->toPlainText(), QStringLiteral("-1"));
    // The number is the label's text, so setting it must change the label at once, without a
    // repaint.
    mark->setSerialNumber(4);
    QCOMPARE(mark->label()->toPlainText(), QStringLiteral("4"));
    QCOMPARE(mark->property("ShowSerialNumber").toBool(), true);
    QCOMPARE(mark->property("Point1").toPointF(), QPointF(50.5, 60.25));
    // The panel's names are checked in both directions: the written value must reach the pen, and
    // reading the name must give it back.
    QVERIFY(mark->setProperty("Color", QColor(1, 2, 3)));
    QCOMPARE(mark->linePen().color(), QColor(1, 2, 3));
    QCOMPARE(mark->property("Color").value<QColor>(), QColor(1, 2, 3));
    QVERIFY(mark->setProperty("LineWidth", 6));
    QCOMPARE(mark->linePen().widthF(), 6.0);
    QCOMPARE(mark->property("LineWidth").toInt(), 6);
    QVERIFY(mark->setProperty("ShowSerialNumber", false));
    QVERIFY(!mark->label()->isVisible());
    QCOMPARE(mark->property("ShowSerialNumber").toBool(), false);
}

void ShapeAnnotationsTest::markSizesFollowTheItemScale()
{
    MainScene scene;
    prepareScene(scene);
    // Without this the text annotation draws no cross and its path is empty, as
    // textAnnotationBox() expects.
    scene.setDrawProperty({{DrawProperty::LTextShowPoint, true}});
    auto *position = static_cast<GraphicsPositionItem *>(draw(scene, 35, {QPointF(100, 100)}));
    auto *serial = static_cast<GraphicsSerialNumberItem *>(draw(scene, 36, {QPointF(200, 100)}));
    auto *text = static_cast<GraphicsLTextItem *>(draw(scene, 34, {QPointF(300, 100)}));
    QVERIFY(text->showPoint());
    scene.setItemScale(2.0);
    for (GraphicsItemBase *shape : QList<GraphicsItemBase *>{position, serial, text})
        shape->setItemScale(2.0);
    // The arms are 7 at scale 1 and 14 at scale 2, so the cross at (100,100) spans 86 to 114 both
    // ways. The text annotation's cross below follows the same sum around (300,100).
    QCOMPARE(position->cross().boundingRect(), QRectF(86, 86, 28, 28));
    QCOMPARE(serial->markSize(), 6.0);
    QCOMPARE(text->buildPath().boundingRect(), QRectF(286, 86, 28, 28));
    // Arms are the mark size truncated.
    QCOMPARE(GraphicsLTextItem::pointCross(QPointF(0, 0), 7.9).boundingRect(), QRectF(-7, -7, 14, 14));
}

void ShapeAnnotationsTest::textAnnotationBox()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *text = draw(scene, 34, {QPointF(300, 200)});
    QVERIFY(text->buildPath().isEmpty());
    const QRectF box = text->mapToScene(text->boundingRect()).boundingRect();
    // With neither a cross nor a text set, the box must still reach at least 11 units each way
    // from (300,200), so that the item keeps an area of its own.
    QVERIFY(box.contains(QRectF(289, 189, 22, 22)));
    text->setText(QStringLiteral("a note"));
    QCOMPARE(text->label()->toPlainText(), QStringLiteral("a note"));
    // The label's place is compared after a paint, so what is checked is where a painted
    // annotation has it.
    render(scene);
    // The label stands at the point.
    QCOMPARE(text->label()->pos(), text->points().at(0)->pos());
    // The label's rectangle is in its own coordinates and has to be mapped to the annotation's
    // before the two can be compared. The box must grow with the text.
    QVERIFY(text->boundingRect().contains(text->label()->mapRectToParent(text->label()->boundingRect())));
}

void ShapeAnnotationsTest::markerRectangleMargin_data()
{
    QTest::addColumn<double>("unit");
    QTest::addColumn<bool>("show");
    QTest::addColumn<double>("itemScale");
    QTest::addColumn<double>("margin");
    QTest::newRow("no scale") << 100.0 << false << 1.0 << 2.0;
    QTest::newRow("unit 100") << 100.0 << true << 1.0 << 140.0;
    // This row and the next pin the ends of the range for a shown scale: the margin goes no higher
    // than 300 and no lower than 50.
    QTest::newRow("capped") << 300.0 << true << 1.0 << 300.0;
    QTest::newRow("raised") << 5.0 << true << 0.1 << 50.0;
    // A unit of 0 counts as no scale, even with show set, and falls back to the plain margin of 2.
    QTest::newRow("unit 0") << 0.0 << true << 1.0 << 2.0;
}

void ShapeAnnotationsTest::markerRectangleMargin()
{
    QFETCH(double, unit);
    QFETCH(bool, show);
    QFETCH(double, itemScale);
    QFETCH(double, margin);
    MainScene scene;
    prepareScene(scene);
    scene.setItemScale(itemScale);
    auto *rect = static_cast<GraphicsMarkerRectItem *>(draw(scene, 41, {QPointF(100, 100), QPointF(300, 200)}));
    rect->setScale(unit, show, true);
    QCOMPARE(rect->margin(), margin);
    const QRectF inner = rect->mapRectFromScene(QRectF(100, 100, 200, 100));
    // The margin is added on all four sides of the 200 x 100 rectangle: a margin of 140 gives a
    // box of 480 x 380, one of 2 a box of 204 x 104.
    QCOMPARE(rect->boundingRect(), inner.adjusted(-margin, -margin, margin, margin));
    // The whole inside picks the marker.
    QVERIFY(rect->shape().contains(inner.center()));
}

void ShapeAnnotationsTest::ownSettings()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::LText_Width, 20},
                           {DrawProperty::LText_Color, QColor(1, 2, 3)},
                           {DrawProperty::LLine_Color, QColor(4, 5, 6)},
                           {DrawProperty::LLine_Width, 2},
                           {DrawProperty::DrawMarkArrowColor, QColor(7, 8, 9)},
                           {DrawProperty::DrawMarkArrowWidth, 4},
                           {DrawProperty::DrawMarkArrowStyle, int(Qt::DotLine)},
                           {DrawProperty::PositionShowPosition, true},
                           {DrawProperty::PositionColor, QColor(10, 11, 12)},
                           {DrawProperty::PositionWidth, 2},
                           {DrawProperty::PositionTextSize, 15},
                           {DrawProperty::SerialNumberShowSeriaNumber, false},
                           {DrawProperty::SerialNumberWidth, 1}});
    // The last argument, false, leaves the shape out of the scene's own shapes, so this test has
    // to delete it at the end.
    GraphicsItemBase *text = draw(scene, 34, {QPointF(100, 100)}, false);
    QCOMPARE(text->label()->font().pixelSize(), 20);
    QCOMPARE(text->textColor(), QColor(1, 2, 3));
    QCOMPARE(text->linePen().color(), QColor(4, 5, 6));
    // With this flag Qt cuts an item's painting to its shape().
    QVERIFY(!(text->flags() & QGraphicsItem::ItemClipsToShape));
    scene.setItemScale(1.5);
    text->setItemScale(1.5);
    // The item scale multiplies the base values: 20 x 1.5 is 30 for the text, and 2 x 1.5 is 3 for
    // the line.
    QCOMPARE(text->label()->font().pixelSize(), 30);
    QCOMPARE(text->linePen().widthF(), 3.0);

    GraphicsItemBase *arrow = draw(scene, 43, {QPointF(100, 100), QPointF(200, 100)}, false);
    QCOMPARE(arrow->linePen().color(), QColor(7, 8, 9));
    QCOMPARE(arrow->pointPen().color(), QColor(7, 8, 9));
    QCOMPARE(arrow->linePen().style(), Qt::DotLine);
    // lineWidth() is the base width and stays 4 although the scene's item scale is 1.5 by now; the
    // scaled width is in the pen.
    QCOMPARE(arrow->lineWidth(), 4.0);

    GraphicsItemBase *position = draw(scene, 35, {QPointF(100, 100)}, false);
    QVERIFY(position->isValueShown(MeasurePosition));
    QCOMPARE(position->linePen().color(), QColor(10, 11, 12));
    QCOMPARE(position->textSize(), 15.0);
    GraphicsItemBase *serial = draw(scene, 36, {QPointF(100, 100)}, false);
    QVERIFY(!serial->label()->isVisible());
    // The serial number's width has its own lower bound.
    serial->setItemScale(1.0);
    // The setting of 1 at scale 1.0 would give a pen of 1, but the width stops at 3.
    QCOMPARE(serial->linePen().widthF(), 3.0);

    // The crop rectangle reads no key.
    GraphicsItemBase *crop = draw(scene, 47, {QPointF(100, 100), QPointF(200, 200)}, false);
    QCOMPARE(crop->linePen().color(), QColor(Qt::red));
    QCOMPARE(crop->pointPen().color(), QColor(Qt::red));
    QCOMPARE(crop->linePen().widthF(), 4.5);
    QVERIFY(!crop->label()->isVisible());
    // Deleted while the scene still exists, so each item can take itself out of it.
    for (GraphicsItemBase *shape : QList<GraphicsItemBase *>{text, arrow, position, serial, crop})
        delete shape;
}

void ShapeAnnotationsTest::json()
{
    MainScene scene;
    prepareScene(scene);
    // A text mark carries its text.
    GraphicsItemBase *text = draw(scene, 34, {QPointF(100, 120)});
    text->setText(QStringLiteral("weld seam"));
    const QJsonObject textObject = text->toJson(1.0);
    QCOMPARE(textObject.value("text").toString(), QStringLiteral("weld seam"));
    std::unique_ptr<GraphicsItemBase> textCopy(createGraphicsItem(34, &scene));
    textCopy->fromJson(textObject, 1.0);
    QCOMPARE(textCopy->label()->toPlainText(), QStringLiteral("weld seam"));
    // Writing the copy again must give the same object, so nothing the JSON holds is lost or
    // altered on the way through an item.
    QCOMPARE(textCopy->toJson(1.0), textObject);
    // Markers: no number, no label members, the points come back.
    const QList<QPair<int, Points>> markers = {
        {41, {QPointF(100, 100), QPointF(200, 150)}},
        {42, {QPointF(110, 100), QPointF(100, 110), QPointF(90, 100)}},
        {43, {QPointF(100, 100), QPointF(200, 150)}},
        {44, {QPointF(100, 100), QPointF(150, 100), QPointF(150, 150)}},
    };
    for (const auto &marker : markers) {
        GraphicsItemBase *shape = draw(scene, marker.first, marker.second);
        // The same factor is used for writing and reading, so it must cancel out and the points
        // come back where they were.
        const QJsonObject object = shape->toJson(2.0);
        // toInt() gives 0 for a missing member, so -1 also shows that the member was written.
        QCOMPARE(object.value("GraphicNumber").toInt(), -1);
        for (const char *member : {"TextColor", "textOffsets", "text"})
            QVERIFY2(!object.contains(QLatin1String(member)), member);
        std::unique_ptr<GraphicsItemBase> copy(createGraphicsItem(marker.first, &scene));
        QJsonObject withText = object;
        // A text given to a marker must be passed over: there is no label to take it, none may be
        // made for it, and it must not turn up when the copy is written again.
        withText.insert("text", QStringLiteral("ignored"));
        copy->fromJson(withText, 2.0);
        QVERIFY(!copy->label());
        QCOMPARE(copy->scenePoints(), shape->scenePoints());
        QCOMPARE(copy->toJson(2.0), object);
    }
}

void ShapeAnnotationsTest::repaintDoesNotAnnounce()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::LTextShowPoint, true}, {DrawProperty::OtherSetFloatNum, 2}});
    draw(scene, 34, {QPointF(100, 100)})->setText(QStringLiteral("note"));
    draw(scene, 35, {QPointF(200, 100)});
    draw(scene, 36, {QPointF(300, 100)})->setSerialNumber(1);
    draw(scene, 41, {QPointF(100, 200), QPointF(200, 260)});
    draw(scene, 42, {QPointF(310, 300), QPointF(300, 310), QPointF(290, 300)});
    draw(scene, 43, {QPointF(400, 200), QPointF(500, 260)});
    draw(scene, 44, {QPointF(600, 200), QPointF(650, 200), QPointF(650, 260)});
    draw(scene, 47, {QPointF(700, 200), QPointF(800, 260)});
    // The first paint may still settle labels and outlines. The spy is made after it, so what that
    // paint announces is not counted.
    render(scene);
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    for (int i = 0; i < 3; ++i)
        render(scene);
    // A paint that announced an unchanged shape would put the listeners to work each time the view
    // is drawn.
    QCOMPARE(updates.count(), 0);
}

// Painting and text items need an application object, which QTEST_MAIN creates. The moc file is
// included because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(ShapeAnnotationsTest)
#include "test_shape_annotations.moc"
