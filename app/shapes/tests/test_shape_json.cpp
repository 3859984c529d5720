// Shape JSON: every kind round-trips (ids, layer, colour texts, points at a
// scale other than 1, label offsets), and odd or old objects are read
// without a crash or a non-finite position.
#include "ShapeTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace ShapeTest;

namespace {

// Text that does not parse gives an empty object rather than an error, so a typo in a row's JSON
// behaves like the "{}" row and only shows up through that row's expected counts.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Qt Test calls each _data slot first and then runs the slot of the same name once per row, so a
// failing row is reported by its name and the other rows still run.
class ShapeJsonTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. If the language file does not load, Qt Test skips all of
    // them.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void roundTrip_data();
    void roundTrip();
    void oddObjects_data();
    void oddObjects();
};

// Each row gives a kind number and the scene positions to click. The number is passed to draw()
// and must come back as the "type" member.
void ShapeJsonTest::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    QTest::newRow("line") << 4 << QList<QPointF>{P(10, 20), P(300, 40)};
    QTest::newRow("three-point line") << 5 << QList<QPointF>{P(10, 20), P(300, 20), P(100, 90)};
    QTest::newRow("horizontal") << 6 << QList<QPointF>{P(10, 20), P(300, 20)};
    QTest::newRow("vertical") << 7 << QList<QPointF>{P(10, 20), P(10, 300)};
    QTest::newRow("polyline") << 8 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("parallel") << 9 << QList<QPointF>{P(10, 20), P(300, 20), P(100, 90)};
    QTest::newRow("four-point parallel") << 10 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90), P(250, 120)};
    QTest::newRow("multi-parallel") << 11 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("perpendicular") << 12 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("four-point perpendicular") << 13 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90), P(120, 300)};
    QTest::newRow("multi-perpendicular") << 14 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("four-point angle") << 15 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90), P(120, 300)};
    QTest::newRow("three-point angle") << 16 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("rectangle") << 17 << QList<QPointF>{P(10, 20), P(300, 40)};
    QTest::newRow("three-point rectangle") << 18 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    // The three points lie on one circle with centre (100, 100) and radius 10. Three points on a
    // straight line would define no circle.
    QTest::newRow("arc") << 19 << QList<QPointF>{P(110, 100), P(100, 90), P(90, 100)};
    QTest::newRow("circle") << 20 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100)};
    QTest::newRow("radius circle") << 21 << QList<QPointF>{P(110, 100), P(130, 100)};
    QTest::newRow("diameter circle") << 22 << QList<QPointF>{P(110, 100), P(130, 100)};
    QTest::newRow("two-point ellipse") << 23 << QList<QPointF>{P(10, 20), P(300, 40)};
    QTest::newRow("three-point ellipse") << 24 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    // The points lie on an ellipse centred at (100, 100) with half axes 50 and 30. The fifth fits
    // too: 35.355 / 50 and 21.213 / 30 are both about 0.7071, and their squares add up to 1.
    QTest::newRow("five-point ellipse")
        << 25 << QList<QPointF>{P(150, 100), P(100, 130), P(50, 100), P(100, 70), P(135.355, 121.213)};
    QTest::newRow("polygon") << 26 << QList<QPointF>{P(10, 20), P(300, 40), P(100, 90)};
    QTest::newRow("centre line circle") << 27 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(40, 40)};
    // Two sets of three clicks, each on a circle of radius 10: the first centred at (100, 100),
    // the second at (200, 100).
    QTest::newRow("two circles")
        << 29 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(210, 100), P(200, 110), P(190, 100)};
    // Three clicks on a circle come first, then the two ends of the line.
    QTest::newRow("line distance circle")
        << 30 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(40, 200), P(200, 210)};
    QTest::newRow("position") << 35 << QList<QPointF>{P(110, 100)};
    QTest::newRow("serial number") << 36 << QList<QPointF>{P(110, 100)};
    QTest::newRow("calibration line") << 39 << QList<QPointF>{P(10, 20), P(300, 40)};
    QTest::newRow("circle calibration") << 40 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100)};
    QTest::newRow("crop rectangle") << 47 << QList<QPointF>{P(110, 100), P(300, 200)};
    QTest::newRow("segmented") << 49 << QList<QPointF>{P(10, 20), P(300, 40), P(400, 90)};
    QTest::newRow("vertical segmented") << 50 << QList<QPointF>{P(10, 20), P(30, 300), P(30, 400)};
    QTest::newRow("horizontal segmented") << 51 << QList<QPointF>{P(10, 20), P(300, 40), P(400, 90)};
    QTest::newRow("two centre circles") << 31 << QList<QPointF>{P(110, 100), P(130, 100), P(200, 100), P(200, 130)};
    QTest::newRow("four-point concentric") << 32 << QList<QPointF>{P(110, 100), P(100, 110), P(90, 100), P(100, 140)};
    QTest::newRow("centre-radius concentric") << 33 << QList<QPointF>{P(110, 100), P(130, 100), P(110, 150)};
    QTest::newRow("any-point concentric") << 48 << QList<QPointF>{P(110, 100), P(130, 100), P(110, 150)};
}

// Draws a shape, gives it values that differ from a fresh one, writes it at scale 2, checks the
// members, then reads them into a second shape and compares the two.
void ShapeJsonTest::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    shape->setGraphicsId(42);
    shape->setLayerName(QStringLiteral("Layer 2"));
    // An alpha other than 255 is used so that a colour text without its alpha would be noticed.
    shape->setLineColor(QColor(0x10, 0x20, 0x30, 0x80));
    shape->setTextColor(QColor(0xab, 0xcd, 0xef));
    shape->label()->setOffset(QPointF(5, -3));

    // Writing multiplies the positions by the scale and reading divides by it. At scale 2 a first
    // point at (10, 20) is stored as x 20, y 40, and a scale left out on one side shows up.
    const QJsonObject object = shape->toJson(2.0);
    QCOMPARE(object.value("type").toInt(), kind);
    QCOMPARE(object.value("drawName").toString(), MainScene::drawTypeNames().value(kind));
    QCOMPARE(object.value("GraphicNumber").toInt(), shape->graphicNumber());
    QCOMPARE(object.value("GraphicsID").toInt(), 42);
    QCOMPARE(object.value("LayerName").toString(), QStringLiteral("Layer 2"));
    // The alpha comes first in the text: red 10, green 20, blue 30 with alpha 80 gives
    // "#80102030". The opaque text colour starts with ff.
    QCOMPARE(object.value("LineColor").toString(), QStringLiteral("#80102030"));
    QCOMPARE(object.value("TextColor").toString(), QStringLiteral("#ffabcdef"));
    // A drawn shape writes no "text" member, although reading still accepts one, as the odd
    // objects below show.
    QVERIFY(!object.contains("text"));
    const QJsonArray points = object.value("point").toArray();
    QCOMPARE(points.size(), shape->pointCount());
    QCOMPARE(points.at(0).toObject().value("x").toDouble(), 2 * shape->scenePointAt(0).x());
    // Label offsets are not scaled: -3 stays -3 while the points are doubled.
    QCOMPARE(object.value("textOffsets").toArray().at(0).toObject().value("y").toDouble(), -3.0);

    // Declared after the scene so that it is destroyed before it. A scene deletes the items it
    // still holds, and the pointer would otherwise delete the copy a second time.
    std::unique_ptr<GraphicsItemBase> copy(createGraphicsItem(kind, &scene));
    copy->fromJson(object, 2.0);
    // The counts are compared first because the loop below uses the drawn shape's count to index
    // the copy.
    QCOMPARE(copy->pointCount(), shape->pointCount());
    // Compared with the drawn shape and not with the clicks, since drawing can move a click. The
    // three-point line's third click at x 100 ends up centred between 10 and 300, at x 155.
    for (int i = 0; i < shape->pointCount(); ++i)
        QCOMPARE(copy->scenePointAt(i), shape->scenePointAt(i));
    QCOMPARE(copy->graphicsId(), 42);
    QCOMPARE(copy->layerName(), QStringLiteral("Layer 2"));
    QCOMPARE(copy->linePen().color(), QColor(0x10, 0x20, 0x30, 0x80));
    QCOMPARE(copy->textColor(), QColor(0xab, 0xcd, 0xef));
    QCOMPARE(copy->label()->offset(), QPointF(5, -3));
    // Writing the copy again covers the members not compared one by one, such as GraphicNumber.
    QCOMPARE(copy->toJson(2.0), object);
}

// The points and id columns hold what the shape must have after reading. An empty labelText means
// that the label's text and position are not compared.
void ShapeJsonTest::oddObjects_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("labelText");
    QTest::newRow("empty object") << QByteArray("{}") << 1.0 << 0 << 0 << QString();
    // One unusable member does not stop the others from being read: there are no points, but the
    // id 5 is taken.
    QTest::newRow("point not an array") << QByteArray(R"({"point": "1,2", "GraphicsID": 5})") << 1.0 << 0 << 5
                                        << QString();
    // Only the last element has two numeric coordinates, so one point remains. The id "7" is a
    // string and is not converted, which leaves 0.
    QTest::newRow("mistyped members")
        << QByteArray(R"({"point": [{"x": "a", "y": 1}, 7, {"x": 3}, {"x": 4, "y": 5}], "GraphicsID": "7",
                          "LayerName": 3, "LineColor": "nonsense", "TextColor": 12, "textOffsets": 3})")
        << 1.0 << 1 << 0 << QString();
    // Dividing 4 or 5 by a scale of 0 would give infinity, so no point may come out of this row.
    QTest::newRow("scale 0") << QByteArray(R"({"point": [{"x": 4, "y": 5}], "text": {"x": 1, "y": 2}})") << 0.0 << 0
                             << 0 << QString();
    // 1e308 / 1e-10 is beyond the range of a double and becomes infinite, so that point is
    // dropped. 1 / 1e-10 is 1e10, which is finite and kept.
    QTest::newRow("overflowing scale") << QByteArray(R"({"point": [{"x": 1e308, "y": 5}, {"x": 1, "y": 1}]})")
                                       << 1e-10 << 1 << 0 << QString();
    QTest::newRow("text an object") << QByteArray(R"({"text": {"x": 10, "y": 20, "content": "note"}})") << 1.0 << 0
                                    << 0 << QStringLiteral("note");
    QTest::newRow("text a number") << QByteArray(R"({"text": 12})") << 1.0 << 0 << 0 << QString();
    // The first offset has no usable coordinates. The label must keep a zero offset and not take
    // the (1, 1) of the next element.
    QTest::newRow("offsets with odd elements")
        << QByteArray(R"({"point": [{"x": 4, "y": 5}], "textOffsets": [{"x": "q"}, {"x": 1, "y": 1}]})") << 1.0 << 1
        << 0 << QString();
}

// Every row is read into a radius circle, which needs two points. No row supplies more than one,
// so reading, label placement and writing all have to cope with an incomplete shape.
void ShapeJsonTest::oddObjects()
{
    QFETCH(QByteArray, json);
    QFETCH(double, scale);
    QFETCH(int, points);
    QFETCH(int, id);
    QFETCH(QString, labelText);
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(21, &scene));
    // Taken before reading: no row holds a valid line colour, so the shape must keep the one it
    // was created with.
    const QColor before = shape->linePen().color();
    shape->fromJson(parse(json), scale);
    QCOMPARE(shape->pointCount(), points);
    QCOMPARE(shape->graphicsId(), id);
    QCOMPARE(shape->linePen().color(), before);
    // With no points the loop checks nothing, and the point count above is what covers those rows.
    for (const QPointF &p : shape->scenePoints())
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
    const QPointF labelPos = shape->label()->pos();
    QVERIFY(std::isfinite(labelPos.x()) && std::isfinite(labelPos.y()));
    QCOMPARE(shape->label()->offset(), QPointF());
    // Only the row with a "text" object gets here, and (10, 20) is the position given in that row.
    if (!labelText.isEmpty()) {
        QCOMPARE(shape->label()->toPlainText(), labelText);
        QCOMPARE(shape->label()->pos(), QPointF(10, 20));
    }
    // Whatever was read writes out as finite numbers.
    const QJsonObject written = shape->toJson(1.0);
    for (const QJsonValue &p : written.value("point").toArray())
        QVERIFY(std::isfinite(p.toObject().value("x").toDouble()));
}

QTEST_MAIN(ShapeJsonTest)
#include "test_shape_json.moc"
