// Appearance: each kind's drawing settings applied at its first click (also
// with keys absent), item-scale bounds, selection highlight and guide-line
// modes; painting under the offscreen platform: outlines where the geometry
// puts them, in the pen colour, inverted when selected; the scale bar's
// export leaves the bar as it was; a calibration's scale-bar look as
// drawing settings.
#include "ShapeTestHelpers.h"

#include "foundation/CalibrateData.h"
#include "foundation/SettingIni.h"
#include "shapes/GraphicsLineItem.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsText.h"
#include "shapes/GuideLineItem.h"

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <functional>

using namespace ShapeTest;

namespace {

using Props = QMap<DrawProperty, QVariant>;

DrawProperty keyOf(const QString &name)
{
    for (int i = 0; i < 1000; ++i) {
        if (SettingIni::drawKey(DrawProperty(i)) == name)
            return DrawProperty(i);
    }
    qFatal("no drawing key %s", qPrintable(name));
    return DrawProperty(0);
}

// The scene's settings of one kind: every suffix given, prefixed.
void setKindProperties(MainScene &scene, const QString &prefix, const QVariantMap &values)
{
    Props props = {{DrawProperty::OtherSetFloatNum, 2}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        props.insert(keyOf(prefix + it.key()), it.value());
    scene.setDrawProperty(props);
}

QImage render(MainScene &scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, image.rect(), scene.sceneRect());
    return image;
}

// The colour at (x, y) or one pixel beside it, for lines that fall on a
// pixel edge.
bool colourNear(const QImage &image, int x, int y, const QColor &colour)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.pixelColor(x + dx, y + dy).rgb() == colour.rgb())
                return true;
        }
    }
    return false;
}

// Antialiased exports blend the edges: a pixel near (x, y) of the colour's
// hue, at half strength or more.
bool tintNear(const QImage &image, int x, int y, const QColor &colour)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            auto near = [](int got, int want) { return want > 127 ? got > 80 : got < 30; };
            if (near(c.red(), colour.red()) && near(c.green(), colour.green()) && near(c.blue(), colour.blue()))
                return true;
        }
    }
    return false;
}

} // namespace

class ShapeAppearanceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void kindSettings_data();
    void kindSettings();
    void absentKeys();
    void fillTransparency();
    void itemScaleBounds();
    void hiddenHandlesSizedWhenShown();
    void placedLabelReportsItsPlace();
    void shownHandlesReportTheirPlaces();
    void handleOutlineFollowsPen_data();
    void handleOutlineFollowsPen();
    void handlesShareOutlines();
    void handlePaintsAsAPathItem_data();
    void handlePaintsAsAPathItem();
    void handleColourLeavesParentsBoxes();
    void equalPensShared();
    void selectionHighlight();
    void highlightedLabelColour_data();
    void highlightedLabelColour();
    void guideLines();
    void guideBoxFollowsLineAndPen();
    void guideItemsMadeWhenShown_data();
    void guideItemsMadeWhenShown();
    void paintLineWithArrows();
    void paintCircleAndArc();
    void paintScaleBarAndExport();
    void calibrationStyle_data();
    void calibrationStyle();
    void repaintDoesNotAnnounce();
    void paintFindsWhatNobodyTold();
    void kindMeasuringAnywayIsAnnouncedOnce();
    void paintRelationAuxiliaryLines_data();
    void paintRelationAuxiliaryLines();
    void handlesShownThroughTheirHolder_data();
    void handlesShownThroughTheirHolder();
};

void ShapeAppearanceTest::kindSettings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("centre");
    QTest::newRow("line") << 4 << "Line" << QStringList{"ShowLength"} << QList<int>{0} << false << false;
    QTest::newRow("length probe") << 52 << "Line" << QStringList{"ShowLength"} << QList<int>{0} << false << false;
    QTest::newRow("three-point line") << 5 << "ThreePointLine" << QStringList{"ShowLength"} << QList<int>{0}
                                      << false << false;
    QTest::newRow("horizontal") << 6 << "HLine" << QStringList{"ShowLength"} << QList<int>{0} << false << false;
    QTest::newRow("vertical") << 7 << "VLine" << QStringList{"ShowLength"} << QList<int>{0} << false << false;
    QTest::newRow("polyline") << 8 << "AnyLine" << QStringList{"ShowLength", "ShowArea"} << QList<int>{0, 5}
                              << false << false;
    QTest::newRow("multi-parallel") << 11 << "AnyParLine" << QStringList{"ShowDistance", "ShowLength"}
                                    << QList<int>{2, 0} << false << false;
    QTest::newRow("multi-perpendicular") << 14 << "AnyVerLine" << QStringList{"ShowDistance", "ShowLength"}
                                         << QList<int>{2, 0} << false << false;
    const QStringList rect = {"ShowWidth", "ShowHeight", "ShowPerimeter", "ShowArea", "ShowCenter"};
    QTest::newRow("rectangle") << 17 << "Rect" << rect << QList<int>{8, 9, 4, 5, 15} << true << true;
    QTest::newRow("three-point rectangle") << 18 << "ThreePointRect" << rect << QList<int>{8, 9, 4, 5, 15} << true
                                           << true;
    QTest::newRow("arc") << 19 << "Arc" << QStringList{"ShowRadian", "ShowPerimeter", "ShowRadius"}
                         << QList<int>{10, 4, 3} << true << false;
    const QStringList circle = {"ShowRadius", "ShowDiameter", "ShowPerimeter", "ShowArea", "ShowCenter"};
    QTest::newRow("circle") << 20 << "Circle" << circle << QList<int>{3, 11, 4, 5, 15} << true << true;
    QTest::newRow("radius circle") << 21 << "RadiusCircle" << circle << QList<int>{3, 11, 4, 5, 15} << true << true;
    QTest::newRow("diameter circle") << 22 << "DiameterCircle" << circle << QList<int>{3, 11, 4, 5, 15} << true
                                     << true;
    const QStringList ellipse = {"ShowDiameter", "ShowPerimeter", "ShowArea", "ShowEccentricity"};
    QTest::newRow("two-point ellipse") << 23 << "TwoPointEllipse" << ellipse << QList<int>{11, 4, 5, 7} << true
                                       << false;
    QTest::newRow("three-point ellipse") << 24 << "ThreePointEllipse" << ellipse << QList<int>{11, 4, 5, 7} << true
                                         << false;
    QTest::newRow("five-point ellipse") << 25 << "FivePointEllipse" << ellipse << QList<int>{11, 4, 5, 7} << true
                                        << false;
    QTest::newRow("polygon") << 26 << "Poly" << QStringList{"ShowPerimeter", "ShowArea"} << QList<int>{4, 5} << true
                             << false;
    QTest::newRow("centre line circle") << 27 << "LineCircle"
                                        << QStringList{"ShowLength", "ShowRadius", "ShowPerimeter", "ShowArea",
                                                       "ShowCenter"}
                                        << QList<int>{0, 3, 4, 5, 15} << true << true;
    const QStringList twoCircles = {"ShowDistance", "ShowRadius", "ShowPerimeter", "ShowArea"};
    QTest::newRow("two circles") << 29 << "TwoCircle" << twoCircles << QList<int>{2, 3, 4, 5} << true << false;
    QTest::newRow("line distance circle") << 30 << "CircleCenterLine"
                                          << QStringList{"ShowLength", "ShowRadius", "ShowPerimeter", "ShowArea",
                                                         "ShowDistance", "ShowCenter"}
                                          << QList<int>{0, 3, 4, 5, 2, 15} << true << true;
    QTest::newRow("segmented") << 49 << "Line" << QStringList{"ShowLength"} << QList<int>{0} << false << false;
    QTest::newRow("two centre circles") << 31 << "FourPointTwoCircle" << twoCircles << QList<int>{2, 3, 4, 5} << true
                                        << false;
    QTest::newRow("four-point concentric")
        << 32 << "FourPointConcentricCircle"
        << QStringList{"ShowRadius", "ShowPerimeter", "ShowArea", "ShowDistance", "ShowCenter"}
        << QList<int>{3, 4, 5, 2, 15} << true << true;
    const QStringList rings = {"ShowRadius", "ShowPerimeter", "ShowArea", "ShowCenter"};
    QTest::newRow("centre-radius concentric") << 33 << "CenterRadiusConcentricCircle" << rings
                                              << QList<int>{3, 4, 5, 15} << true << true;
    QTest::newRow("any-point concentric") << 48 << "AnyPointConcentricCircle" << rings << QList<int>{3, 4, 5, 15}
                                          << true << true;
}

void ShapeAppearanceTest::kindSettings()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(QStringList, shows);
    QFETCH(QList<int>, kinds);
    QFETCH(bool, closed);
    QFETCH(bool, centre);
    MainScene scene;
    prepareScene(scene);
    QVariantMap values = {{"Color", QColor(10, 200, 30)}, {"Width", 3},       {"Style", int(Qt::DashLine)},
                          {"TextColor", QColor(1, 2, 3)},  {"TextSize", 20},   {"TextBold", true},
                          {"ShowDataType", false},         {"ShowSeriaNumber", false}};
    for (const QString &show : shows)
        values.insert(show, true);
    if (closed) {
        values.insert("FillColor", QColor(0, 128, 255));
        values.insert("FillTransparency", 64);
    }
    setKindProperties(scene, prefix, values);
    std::unique_ptr<GraphicsItemBase> shape(createGraphicsItem(kind, &scene));
    shape->addPoint(QPointF(100, 100), 1.0);
    QCOMPARE(shape->linePen().color(), QColor(10, 200, 30));
    QCOMPARE(shape->pointPen().color(), QColor(10, 200, 30));
    QCOMPARE(shape->linePen().widthF(), 3.0);
    QCOMPARE(shape->linePen().style(), Qt::DashLine);
    QCOMPARE(shape->lineWidth(), 3.0);
    QCOMPARE(shape->textSize(), 20.0);
    QCOMPARE(shape->textColor(), QColor(1, 2, 3));
    QCOMPARE(shape->label()->font().pixelSize(), 20);
    QCOMPARE(shape->label()->font().weight(), 75);
    for (int k : kinds)
        QVERIFY2(shape->isValueShown(k), qPrintable(QString::number(k)));
    bool serial = true, dataType = true, unit = false;
    shape->labelOptions(serial, dataType, unit);
    QVERIFY(!serial && !dataType && unit);
    QCOMPARE(shape->fillColor(), closed ? QColor(0, 128, 255, 64) : QColor(0, 0, 0, 0));
    // Clipped only while unfilled, and only the kinds that draw beyond their
    // hit outline (the outline-clip test compares the pictures).
    QCOMPARE(bool(shape->flags() & QGraphicsItem::ItemClipsToShape), !closed && shape->needsOutlineClip());
    QCOMPARE(shape->showCenter(), centre);
    // The add-shape command applies the item scale to the base values.
    scene.setItemScale(2.0);
    shape->setItemScale(2.0);
    QCOMPARE(shape->linePen().widthF(), 6.0);
    QCOMPARE(shape->label()->font().pixelSize(), 40);
}

void ShapeAppearanceTest::absentKeys()
{
    MainScene scene;
    prepareScene(scene);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2}});
    std::unique_ptr<GraphicsItemBase> line(createGraphicsItem(4, &scene));
    line->addPoint(QPointF(100, 100), 1.0);
    QVERIFY(!line->isValueShown(0));
    QCOMPARE(line->guideLineMode(), 0);
    QVERIFY(!line->showAuxiliaryLine());
    QVERIFY(!line->showPoints());
    QCOMPARE(line->points().at(0)->pointShape(), 0);
    QCOMPARE(line->linePen().color(), QColor(Qt::white));
    QCOMPARE(line->lineWidth(), 0.0);
    bool serial = false, dataType = false, unit = false;
    line->labelOptions(serial, dataType, unit);
    QVERIFY(serial && dataType && unit);
    // A base width of 0 becomes the lower bound with the item scale; a base
    // text size of 0 is no size, the label keeps its own.
    const int pixelSize = line->label()->font().pixelSize();
    line->setItemScale(1.0);
    QCOMPARE(line->linePen().widthF(), 1.0);
    QCOMPARE(line->label()->font().pixelSize(), pixelSize);
}

void ShapeAppearanceTest::fillTransparency()
{
    MainScene scene;
    prepareScene(scene);
    setKindProperties(scene, "Circle", {{"FillColor", QColor(0, 128, 255)}});
    std::unique_ptr<GraphicsItemBase> circle(createGraphicsItem(20, &scene));
    circle->addPoint(QPointF(100, 100), 1.0);
    QCOMPARE(circle->fillColor(), QColor(0, 128, 255, 0));
    QCOMPARE(bool(circle->flags() & QGraphicsItem::ItemClipsToShape), circle->needsOutlineClip());
    circle->setFillColor(QColor(1, 1, 1, 1));
    QVERIFY(!(circle->flags() & QGraphicsItem::ItemClipsToShape));
    circle->setFillColor(QStringLiteral("not a colour"));
    QCOMPARE(circle->fillColor(), QColor(1, 1, 1, 1));
}

void ShapeAppearanceTest::itemScaleBounds()
{
    MainScene scene;
    prepareScene(scene);
    std::unique_ptr<GraphicsItemBase> line(createGraphicsItem(4, &scene));
    line->addPoint(QPointF(100, 100), 1.0);
    line->setBaseLineWidth(2);
    line->setBaseTextSize(13);
    line->setItemScale(0.25);
    QCOMPARE(line->linePen().widthF(), 1.0);
    QCOMPARE(line->label()->font().pixelSize(), 3);
    QCOMPARE(line->points().at(0)->halfSize(), 7 * 0.25);
    // A zoom step that leaves the line at its least width still brings the
    // handles, and then the guides, in step with the line pen.
    line->setPointLineWidth(3);
    line->setItemScale(0.2);
    QCOMPARE(line->linePen().widthF(), 1.0);
    QCOMPARE(line->pointPen().widthF(), 1.0);
    for (GraphicsPoint *point : line->points())
        QCOMPARE(point->pen().widthF(), 1.0);
    line->setLineStyle(int(Qt::DashLine));
    line->setItemScale(0.15);
    line->setPaintGuideLineMode(2);
    line->setShowAuxiliaryLine(true);
    int guides = 0;
    for (QGraphicsItem *child : line->childItems()) {
        if (auto *guide = qgraphicsitem_cast<QGraphicsLineItem *>(child)) {
            QCOMPARE(guide->pen(), line->linePen());
            QCOMPARE(guide->pen().style(), Qt::DashLine);
            ++guides;
        }
    }
    QCOMPARE(guides, 2);
    scene.setItemScale(0.25);
    line->setLineWidth(2, true);
    QCOMPARE(line->lineWidth(), 2.0);
    QCOMPARE(line->linePen().widthF(), 0.5);
}

// While someone listens to the scene's changes (a view keeping what it
// drew), Qt reports an item's old box before a geometry change, and a box
// of no size at all as the whole scene: a parked label (no box) placed
// again must report its place only.
void ShapeAppearanceTest::placedLabelReportsItsPlace()
{
    MainScene scene;
    prepareScene(scene);
    QList<QRectF> reported;
    connect(&scene, &QGraphicsScene::changed, &scene, [&reported](const QList<QRectF> &rects) { reported += rects; });
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(line && line->label());
    GraphicsText *label = line->label();
    QCoreApplication::processEvents();
    label->parkOutOfSight(QPointF(-500, -500));
    QVERIFY(label->isParked());
    QCoreApplication::processEvents();
    reported.clear();
    label->setPos(QPointF(120, 140));
    QVERIFY(!label->isParked());
    QCoreApplication::processEvents();
    QVERIFY(!reported.isEmpty());
    for (const QRectF &rect : qAsConst(reported))
        QVERIFY2(!rect.contains(scene.sceneRect()),
                 qPrintable(QStringLiteral("the whole scene reported among %1 places").arg(reported.size())));
}

// The handles a selection shows, and a move of the selected shape, report
// the places of the shape's items, never the whole scene: the holder of the
// handles draws nothing, and a box of no size at all is the whole scene to
// Qt.
void ShapeAppearanceTest::shownHandlesReportTheirPlaces()
{
    MainScene scene;
    prepareScene(scene);
    // Larger than the picture: Qt reports a change of all of it as the
    // scene's rectangle.
    scene.setSceneRect(QRectF(-100, -100, 1200, 800));
    QList<QRectF> reported;
    connect(&scene, &QGraphicsScene::changed, &scene, [&reported](const QList<QRectF> &rects) { reported += rects; });
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(line);
    QCoreApplication::processEvents();
    reported.clear();
    line->setSelected(true);
    scene.highlightSelectedShapes();
    QCoreApplication::processEvents();
    line->moveBy(25, 15);
    QCoreApplication::processEvents();
    QVERIFY(!reported.isEmpty());
    for (const QRectF &rect : qAsConst(reported))
        QVERIFY2(rect != scene.sceneRect(),
                 qPrintable(QStringLiteral("the whole scene reported among %1 places").arg(reported.size())));
}

// Handles hidden while the scene zooms take the size of the last item scale
// when shown, and when asked for their outline while still hidden.
void ShapeAppearanceTest::hiddenHandlesSizedWhenShown()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *rect = draw(scene, 17, {QPointF(100, 100), QPointF(300, 200)});
    QVERIFY(rect);
    QVERIFY(!rect->points().isEmpty());
    for (GraphicsPoint *p : rect->points())
        QVERIFY(!p->isVisible());
    scene.setItemScale(0.5);
    scene.setItemScale(2.0);
    // Measuring the shape with its hidden handles (as a shape group's box
    // is measured) rebuilds no marker: the scene reports no change to its
    // views, which would draw the places again.
    QList<QRectF> reported;
    connect(&scene, &QGraphicsScene::changed, &scene, [&reported](const QList<QRectF> &rects) { reported += rects; });
    QCoreApplication::processEvents();
    reported.clear();
    rect->childrenBoundingRect();
    QCoreApplication::processEvents();
    QVERIFY2(reported.isEmpty(), qPrintable(QStringLiteral("%1 places reported").arg(reported.size())));
    // Half size 7 x 2: a 28-pixel square around the point.
    const QRectF square(-14, -14, 28, 28);
    GraphicsPoint *first = rect->points().at(0);
    // The outline is the square widened by half the pen.
    const QRectF outline = first->shape().boundingRect();
    QVERIFY(outline.contains(square));
    QVERIFY(square.adjusted(-2, -2, 2, 2).contains(outline));
    const QPointF corner = first->scenePos() + QPointF(13, 13);
    rect->setSelectedHighlight(true);
    for (GraphicsPoint *p : rect->points()) {
        QVERIFY(p->isVisible());
        QCOMPARE(p->halfSize(), 14.0);
        QCOMPARE(p->path().boundingRect(), square);
    }
    // Hit at 13 pixels from the centre, inside the new square only.
    QVERIFY(scene.items(corner).contains(first));
    // Shown handles follow at once.
    scene.setItemScale(0.5);
    QCOMPARE(first->path().boundingRect(), QRectF(-3.5, -3.5, 7, 7));
    QVERIFY(!scene.items(corner).contains(first));
}

// A handle's outline and bounds are those of a plain path item with the
// same marker and pen, through colour flips (kept) and changes of the pen's
// geometry or the marker (measured again).
void ShapeAppearanceTest::handleOutlineFollowsPen_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QPen>("changed");
    QTest::newRow("square, wider") << 1 << QPen(QColor(255, 0, 0), 5);
    QTest::newRow("cross, wider") << 2 << QPen(QColor(255, 0, 0), 4);
    QTest::newRow("square, flat cap miter join")
        << 1 << QPen(QBrush(QColor(0, 0, 255)), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    QTest::newRow("cross, round cap") << 2 << QPen(QBrush(QColor(0, 0, 255)), 3, Qt::SolidLine, Qt::RoundCap);
    QTest::newRow("square, no pen") << 1 << QPen(Qt::NoPen);
    QTest::newRow("square, hairline") << 1 << QPen(QColor(0, 255, 0), 0);
}

void ShapeAppearanceTest::handleOutlineFollowsPen()
{
    QFETCH(int, marker);
    QFETCH(QPen, changed);
    GraphicsPoint point(QPointF(10, 20), nullptr, 0, marker, 7.0, nullptr);
    QGraphicsPathItem plain;
    auto same = [&](const char *step) {
        plain.setPath(point.path());
        plain.setPen(point.pen());
        const QRectF got = point.boundingRect(), want = plain.boundingRect();
        if (got != want || point.shape() != plain.shape())
            QFAIL(qPrintable(QStringLiteral("outline differs %1: %2,%3 %4x%5 vs %6,%7 %8x%9")
                                 .arg(QLatin1String(step))
                                 .arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())
                                 .arg(want.x()).arg(want.y()).arg(want.width()).arg(want.height())));
    };
    point.setPen(QPen(QColor(255, 0, 0), 2));
    same("first");
    point.setColor(QColor(0, 255, 255));
    same("colour flipped");
    point.setPen(changed);
    same("pen changed");
    point.setColor(QColor(10, 20, 30));
    same("colour after pen change");
    point.setHalfSize(3.0);
    same("marker resized");
    point.setPointShape(marker == 1 ? 2 : 1);
    same("marker kind changed");
}

// Handles with one marker and pen share a stroked outline; a pen that
// differs from one before in a single part of its geometry (width, cap,
// join, stroking at all) or a marker of another size gets its own.
void ShapeAppearanceTest::handlesShareOutlines()
{
    const QPen base(QBrush(QColor(255, 0, 0)), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    auto with = [&](const std::function<void(QPen &)> &change) {
        QPen pen = base;
        change(pen);
        return pen;
    };
    const QList<QPen> pens = {
        base,
        with([](QPen &p) { p.setWidthF(6); }),
        base,
        with([](QPen &p) { p.setCapStyle(Qt::FlatCap); }),
        with([](QPen &p) { p.setJoinStyle(Qt::BevelJoin); }),
        with([](QPen &p) { p.setStyle(Qt::NoPen); }),
        base,
    };
    for (int marker : {1, 2}) {
        for (double halfSize : {7.0, 4.0}) {
            GraphicsPoint first(QPointF(10, 20), nullptr, 0, marker, halfSize, nullptr);
            GraphicsPoint second(QPointF(-40, 5), nullptr, 0, marker, halfSize, nullptr);
            for (int n = 0; n < pens.size(); ++n) {
                for (GraphicsPoint *point : {&first, &second}) {
                    point->setPen(pens.at(n));
                    QGraphicsPathItem plain;
                    plain.setPath(point->path());
                    plain.setPen(point->pen());
                    const QString where = QStringLiteral("marker %1, half size %2, pen %3").arg(marker).arg(halfSize).arg(n);
                    QVERIFY2(point->boundingRect() == plain.boundingRect(), qPrintable(where));
                    QVERIFY2(point->shape() == plain.shape(), qPrintable(where));
                }
            }
        }
    }
}

// A handle draws as Qt's path item with the same marker, pen and brush,
// selected (Qt's frame around it) or not, through colour flips, whatever
// colour Qt's item is left with.
void ShapeAppearanceTest::handlePaintsAsAPathItem_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<double>("scale");
    const QPen red(QColor(255, 0, 0), 2);
    const QPen dashed(QBrush(QColor(0, 0, 255)), 3, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
    const QPen hairline(QColor(0, 160, 0), 0);
    const QPen translucent(QColor(200, 100, 0, 120), 1.5);
    QTest::newRow("square, plain") << 1 << red << false << false << 1.0;
    QTest::newRow("square, selected") << 1 << red << true << false << 1.0;
    QTest::newRow("cross, selected, antialiased") << 2 << dashed << true << true << 1.0;
    QTest::newRow("square, hairline, selected, zoomed") << 1 << hairline << true << false << 3.0;
    QTest::newRow("cross, translucent, antialiased") << 2 << translucent << false << true << 0.5;
    QTest::newRow("square, selected, too small for the frame") << 1 << red << true << false << 0.05;
}

void ShapeAppearanceTest::handlePaintsAsAPathItem()
{
    QFETCH(int, marker);
    QFETCH(QPen, pen);
    QFETCH(bool, selected);
    QFETCH(bool, antialiased);
    QFETCH(double, scale);
    GraphicsPoint point(QPointF(0, 0), nullptr, 0, marker, 7.0, nullptr);
    const auto fresh = [] {
        QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(90, 90, 90));
        return image;
    };
    const auto draw = [&](QImage *image, QGraphicsItem &item, bool asSelected) {
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.translate(30, 30);
        painter.scale(scale, scale);
        QStyleOptionGraphicsItem option;
        option.state = asSelected ? QStyle::State_Selected : QStyle::State_None;
        item.paint(&painter, &option, nullptr);
    };
    const auto same = [&](const char *step) {
        QGraphicsPathItem plain(point.path());
        plain.setPen(point.pen());
        plain.setBrush(point.brush());
        QImage want = fresh();
        draw(&want, plain, false);
        if (selected) {
            // Qt's frame around a box, as its items of a kind it does not
            // know (or with a pen a pixel wide) draw it.
            QGraphicsRectItem box(point.boundingRect());
            box.setPen(QPen(Qt::NoPen));
            draw(&want, box, true);
        }
        QImage got = fresh();
        draw(&got, point, selected);
        QVERIFY2(got == want, step);
        QVERIFY2(point.pen() == plain.pen(), step);
    };
    point.setPen(pen);
    same("first");
    if (QTest::currentTestFailed())
        return;
    point.setColor(QColor(0, 255, 255));
    same("colour flipped");
    if (QTest::currentTestFailed())
        return;
    point.setColor(pen.color());
    same("colour back");
}

// A new colour is no change of a handle's box: its parents keep theirs as
// measured (a highlight flips thousands of handles, and the next hit test
// would otherwise measure every shape with all its children again). A
// new width is one.
void ShapeAppearanceTest::handleColourLeavesParentsBoxes()
{
    struct Counted : QGraphicsRectItem
    {
        using QGraphicsRectItem::QGraphicsRectItem;
        QRectF boundingRect() const override
        {
            ++asked;
            return QGraphicsRectItem::boundingRect();
        }
        mutable int asked = 0;
    };
    QGraphicsRectItem parent(QRectF(0, 0, 100, 100));
    auto *point = new GraphicsPoint(QPointF(10, 10), nullptr, 0, 1, 4.0, &parent);
    auto *sibling = new Counted(QRectF(50, 50, 5, 5), &parent);
    point->setPen(QPen(QColor(255, 0, 0), 1));
    const QRectF before = parent.childrenBoundingRect();
    const int measured = sibling->asked;
    point->setColor(QColor(0, 255, 255));
    QCOMPARE(parent.childrenBoundingRect(), before);
    QCOMPARE(sibling->asked, measured);
    QCOMPARE(point->pen().color(), QColor(0, 255, 255));
    QPen wider = point->pen();
    wider.setWidthF(6);
    point->setPen(wider);
    const QRectF after = parent.childrenBoundingRect();
    QVERIFY(sibling->asked > measured);
    QVERIFY(after.contains(before) && after != before);
    QCOMPARE(point->pen(), wider);
}

// Shapes of one colour share the data of their handles' pens and their
// labels' pens (thousands of shapes of a count would otherwise hold a copy
// each); a colour given to one shape later leaves the others as they were.
void ShapeAppearanceTest::equalPensShared()
{
    MainScene scene;
    prepareScene(scene);
    QList<GraphicsItemBase *> lines;
    for (int n = 0; n < 3; ++n) {
        GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100 + 50 * n), QPointF(300, 100 + 50 * n)});
        line->setPointColor(QColor(0, 255, 0));
        line->setTextColor(QColor(0, 0, 255));
        lines << line;
    }
    auto penData = [](QPen pen) { return pen.data_ptr(); };
    const auto handlePen = penData(lines[0]->points().at(0)->pen());
    const auto labelPen = penData(lines[0]->label()->pen());
    for (GraphicsItemBase *line : lines) {
        for (GraphicsPoint *p : line->points())
            QCOMPARE(penData(p->pen()), handlePen);
        QCOMPARE(penData(line->label()->pen()), labelPen);
    }

    // A zoom gives every shape the same new width: still one pen.
    for (GraphicsItemBase *line : lines)
        line->setLineWidth(2, true);
    scene.setItemScale(3.0);
    QCOMPARE(lines[0]->linePen().widthF(), 6.0);
    const auto zoomedHandlePen = penData(lines[0]->points().at(0)->pen());
    const auto zoomedLinePen = penData(lines[0]->linePen());
    for (GraphicsItemBase *line : lines) {
        for (GraphicsPoint *p : line->points())
            QCOMPARE(penData(p->pen()), zoomedHandlePen);
        QCOMPARE(penData(line->linePen()), zoomedLinePen);
    }

    lines[1]->setPointColor(QColor(10, 20, 30));
    lines[1]->setTextColor(QColor(40, 50, 60));
    for (int n = 0; n < lines.size(); ++n) {
        const bool changed = n == 1;
        for (GraphicsPoint *p : lines[n]->points())
            QCOMPARE(p->pen().color(), changed ? QColor(10, 20, 30) : QColor(0, 255, 0));
        QCOMPARE(lines[n]->label()->pen().color(), changed ? QColor(40, 50, 60) : QColor(0, 0, 255));
        QCOMPARE(lines[n]->label()->defaultTextColor(), changed ? QColor(40, 50, 60) : QColor(0, 0, 255));
    }
}

void ShapeAppearanceTest::selectionHighlight()
{
    MainScene scene;
    prepareScene(scene);
    GraphicsItemBase *line = draw(scene, 4, {QPointF(100, 100), QPointF(300, 100)});
    line->setLineColor(QColor(255, 0, 0));
    line->setPointColor(QColor(255, 0, 0));
    line->setTextColor(QColor(0, 0, 255));
    line->setSelectedHighlight(true);
    QCOMPARE(line->label()->defaultTextColor(), QColor(255, 255, 0));
    for (GraphicsPoint *p : line->points()) {
        QVERIFY(p->isVisible());
        QCOMPARE(p->zValue(), 999.0);
        QCOMPARE(p->pen().color(), QColor(0, 255, 255));
    }
    line->setSelectedHighlight(false);
    QCOMPARE(line->label()->defaultTextColor(), QColor(0, 0, 255));
    QVERIFY(!line->points().at(0)->isVisible());

    // Shapes of other pens and fills, painted in turn: each draws its own.
    GraphicsItemBase *other = draw(scene, 4, {QPointF(100, 200), QPointF(300, 200)});
    other->setLineColor(QColor(0, 255, 0));
    other->setLineWidth(5, false);
    other->setFillColor(QColor(1, 2, 3, 4));
    line->setFillColor(QColor(5, 6, 7, 8));
    line->setSelectedHighlight(true);
    other->setSelectedHighlight(true);
    for (int turn = 0; turn < 2; ++turn) {
        QCOMPARE(line->paintPen().color(), QColor(0, 255, 255));
        QCOMPARE(line->paintPen().widthF(), line->linePen().widthF());
        QCOMPARE(other->paintPen().color(), QColor(255, 0, 255));
        QCOMPARE(other->paintPen().widthF(), other->linePen().widthF());
        QCOMPARE(line->fillBrush().color(), QColor(5, 6, 7, 8));
        QCOMPARE(other->fillBrush().color(), QColor(1, 2, 3, 4));
        QCOMPARE(other->fillBrush().style(), Qt::SolidPattern);
    }
    QVERIFY(line->linePen().widthF() != other->linePen().widthF());
    other->setSelectedHighlight(false);
    QCOMPARE(other->paintPen(), other->linePen());
}

// A highlighted label draws its text colour inverted, through the shared
// layout and through Qt's own drawing alike; a text colour given while
// highlighted shows inverted at once, the plain colour when the highlight
// goes.
void ShapeAppearanceTest::highlightedLabelColour_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("shared layout") << true;
    QTest::newRow("Qt's layout") << false;
}

void ShapeAppearanceTest::highlightedLabelColour()
{
    QFETCH(bool, shared);
    GraphicsText::setLayoutCachingEnabled(shared);
    GraphicsText label;
    QFont font = label.font();
    font.setPixelSize(48);
    label.setFont(font);
    label.setPlainText(QStringLiteral("8888"));
    label.setTextColor(QColor(0, 0, 255));
    auto shows = [&](const QColor &colour) {
        QImage image(label.box().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        const QStyleOptionGraphicsItem option;
        label.paint(&painter, &option, nullptr);
        painter.end();
        // Fully covered glyph pixels: the colour, never another saturated one
        // (the colour before a change).
        int count = 0, other = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const bool saturated = qRed(pixel) % 255 == 0 && qGreen(pixel) % 255 == 0 && qBlue(pixel) % 255 == 0;
                if (pixel == colour.rgb())
                    ++count;
                else if (saturated && pixel != qRgb(0, 0, 0))
                    ++other;
            }
        }
        return count > 50 && other == 0;
    };
    QVERIFY(shows(QColor(0, 0, 255)));
    label.setHighlighted(true);
    QCOMPARE(label.defaultTextColor(), QColor(255, 255, 0));
    QVERIFY(shows(QColor(255, 255, 0)));
    label.setTextColor(QColor(255, 0, 0));
    QCOMPARE(label.defaultTextColor(), QColor(0, 255, 255));
    QVERIFY(shows(QColor(0, 255, 255)));
    label.setHighlighted(false);
    QCOMPARE(label.defaultTextColor(), QColor(255, 0, 0));
    QVERIFY(shows(QColor(255, 0, 0)));
    GraphicsText::setLayoutCachingEnabled(true);
}

void ShapeAppearanceTest::guideLines()
{
    MainScene scene;
    prepareScene(scene, 1000, 600);
    auto *line = static_cast<GraphicsLineItem *>(draw(scene, 4, {QPointF(200, 300), QPointF(600, 300)}));
    // Mode 2 without the auxiliary-line flag: the setters keep the guides
    // hidden, a change of the highlight shows them.
    line->setPaintGuideLineMode(2);
    line->setShowAuxiliaryLine(false);
    QVERIFY(!line->guidesVisible());
    line->setSelectedHighlight(true);
    QVERIFY(line->guidesVisible());
    // Exponent 2 in a 1000 x 600 scene: 600 / 8 each side of the end.
    line->setAuxiliaryLineLength(2);
    line->updateAuxiliaryLines(nullptr);
    QCOMPARE(line->guideLine1().length(), 150.0);
    QCOMPARE(line->mapToScene(line->guideLine2().center()), QPointF(600, 300));
    // Exponent 0: from border to border.
    line->setAuxiliaryLineLength(0);
    line->updateAuxiliaryLines(nullptr);
    QCOMPARE(line->guideLine1().length(), 600.0);
    // Mode 1 follows the highlight.
    line->setSelectedHighlight(false);
    line->setPaintGuideLineMode(1);
    line->setShowAuxiliaryLine(true);
    QVERIFY(!line->guidesVisible());
    line->setSelectedHighlight(true);
    QVERIFY(line->guidesVisible());
}

// A guide keeps its box between asks: the box still follows every new line
// and pen, as Qt measures them.
void ShapeAppearanceTest::guideBoxFollowsLineAndPen()
{
    const auto measured = [](const QLineF &line, const QPen &pen) {
        QGraphicsLineItem plain(line);
        plain.setPen(pen);
        return plain.boundingRect();
    };
    GuideLineItem guide(QLineF(0, 0, 100, 0));
    QPen pen(Qt::red, 1);
    guide.setPen(pen);
    QCOMPARE(guide.boundingRect(), measured(guide.line(), pen));
    guide.setLine(QLineF(10, 10, 40, 300));
    QCOMPARE(guide.boundingRect(), measured(guide.line(), pen));
    pen.setWidthF(6);
    pen.setCapStyle(Qt::SquareCap);
    guide.setPen(pen);
    QCOMPARE(guide.boundingRect(), measured(guide.line(), pen));
    const QRectF wide = guide.boundingRect();
    pen.setColor(Qt::blue);
    guide.setPen(pen);
    QCOMPARE(guide.boundingRect(), wide);
    // A line of no length under a parent stands within the parent.
    QGraphicsRectItem parent(QRectF(50, 50, 20, 20));
    guide.setLine(QLineF());
    guide.setParentItem(&parent);
    QVERIFY(parent.boundingRect().contains(guide.boundingRect().center()));
    guide.setParentItem(nullptr);
}

void ShapeAppearanceTest::guideItemsMadeWhenShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("auxiliary");
    QTest::addColumn<bool>("highlight");
    QTest::addColumn<bool>("shown");
    const QList<QPointF> line{{200, 300}, {600, 260}};
    const QList<QPointF> box{{200, 200}, {500, 400}};
    QTest::newRow("line, always") << 4 << line << 2 << true << false << true;
    QTest::newRow("line, with the highlight") << 4 << line << 1 << true << true << true;
    QTest::newRow("line, highlight without the flag") << 4 << line << 2 << false << true << true;
    QTest::newRow("line, off") << 4 << line << 0 << false << true << false;
    QTest::newRow("line, mode 1 unselected") << 4 << line << 1 << true << false << false;
    QTest::newRow("rectangle, highlighted in mode 2") << 17 << box << 2 << false << true << true;
    QTest::newRow("rectangle, unselected") << 17 << box << 1 << true << false << false;
}

// The guide line items are made the first time the guides show: a shape
// whose guide items were made with it (as every shape once had them) and
// one that makes them when needed paint the same picture, pixel for pixel,
// and a shape that never shows them has no guide items at all.
void ShapeAppearanceTest::guideItemsMadeWhenShown()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(int, mode);
    QFETCH(bool, auxiliary);
    QFETCH(bool, highlight);
    QFETCH(bool, shown);
    QImage pictures[2];
    int children[2] = {0, 0};
    for (int eager = 0; eager < 2; ++eager) {
        MainScene scene;
        prepareScene(scene, 800, 500);
        setKindProperties(scene, kind == 4 ? "Line" : "Rect", {{"Color", QColor(255, 0, 0)}, {"Width", 3}});
        GraphicsItemBase *shape = createGraphicsItem(kind, &scene);
        QVERIFY(shape);
        if (eager)
            shape->guideItem(0);
        for (int i = 0; i < clicks.size(); ++i) {
            if (i > 0)
                shape->setPointPos(shape->pointCount(), clicks.at(i));
            shape->addPoint(clicks.at(i), scene.micronsPerPixel());
        }
        shape->setDrawingFinished(true);
        scene.addShape(shape, false);
        shape->setPaintGuideLineMode(mode);
        shape->setShowAuxiliaryLine(auxiliary);
        shape->setSelectedHighlight(highlight);
        shape->setAuxiliaryLineLength(2);
        shape->updateAuxiliaryLines(nullptr);
        pictures[eager] = render(scene);
        children[eager] = shape->childItems().size();
    }
    QCOMPARE(pictures[0], pictures[1]);
    // Label and the handles' holder, and the two guides once shown.
    QCOMPARE(children[0], shown ? 4 : 2);
    QCOMPARE(children[1], 4);
    if (shown && kind == 4) {
        // The guides are in the picture: across the line's end at (600, 260).
        QVERIFY(colourNear(pictures[0], 600, 240, QColor(0, 255, 255)) || colourNear(pictures[0], 600, 240, Qt::red));
    }
}

void ShapeAppearanceTest::paintLineWithArrows()
{
    MainScene scene;
    prepareScene(scene, 400, 300);
    setKindProperties(scene, "Line", {{"Color", QColor(255, 0, 0)}, {"Width", 1}, {"PointShape", 3},
                                      {"ShowArrow", true}});
    GraphicsItemBase *line = draw(scene, 4, {QPointF(50, 150), QPointF(350, 150)});
    line->setItemScale(1.0);
    QImage image = render(scene);
    QVERIFY(colourNear(image, 200, 150, Qt::red));
    QVERIFY(!colourNear(image, 200, 140, Qt::red));
    // Filled arrow heads at both ends, pointing outwards.
    QCOMPARE(image.pixelColor(60, 152), QColor(Qt::red));
    QCOMPARE(image.pixelColor(340, 152), QColor(Qt::red));
    QCOMPARE(image.pixelColor(40, 152), QColor(Qt::black));
    line->setSelectedHighlight(true);
    image = render(scene);
    QVERIFY(colourNear(image, 200, 150, QColor(0, 255, 255)));
    QVERIFY(!colourNear(image, 200, 150, Qt::red));
}

void ShapeAppearanceTest::paintCircleAndArc()
{
    MainScene scene;
    prepareScene(scene, 400, 300);
    // One settings map for both kinds: a new map restyles the drawn shapes.
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2},
                           {DrawProperty::RadiusCircleColor, QColor(0, 255, 0)},
                           {DrawProperty::RadiusCircleWidth, 1},
                           {DrawProperty::RadiusCircleShowCenter, true},
                           {DrawProperty::ArcColor, QColor(255, 255, 0)},
                           {DrawProperty::ArcWidth, 1}});
    draw(scene, 21, {QPointF(100, 150), QPointF(150, 150)});
    draw(scene, 19, {QPointF(360, 150), QPointF(300 + 60 / std::sqrt(2.0), 150 - 60 / std::sqrt(2.0)),
                     QPointF(300, 90)});
    const QImage image = render(scene);
    const QColor green(0, 255, 0), yellow(255, 255, 0);
    // Circle outline, centre cross on its diagonals, nothing inside.
    for (const QPoint &p : {QPoint(150, 150), QPoint(50, 150), QPoint(100, 100), QPoint(100, 200)})
        QVERIFY2(colourNear(image, p.x(), p.y(), green), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    QVERIFY(colourNear(image, 104, 154, green));
    QVERIFY(colourNear(image, 104, 146, green));
    QCOMPARE(image.pixelColor(125, 150), QColor(Qt::black));
    QCOMPARE(image.pixelColor(100, 158), QColor(Qt::black));
    // The arc runs counter-clockwise from (360, 150) to (300, 90) only.
    QVERIFY(colourNear(image, 342, 108, yellow));
    QVERIFY(!colourNear(image, 258, 192, yellow));
    QVERIFY(!colourNear(image, 258, 108, yellow));
}

void ShapeAppearanceTest::paintScaleBarAndExport()
{
    MainScene scene;
    prepareScene(scene, 1000, 600);
    scene.setDrawProperty({{DrawProperty::OtherSetFloatNum, 2},
                           {DrawProperty::MeasureScaleColor, QColor(255, 0, 255)},
                           {DrawProperty::MeasureScaleLineWidth, 2},
                           {DrawProperty::MeasureScaleTextSize, 13},
                           {DrawProperty::MeasureScaleShow, true},
                           {DrawProperty::MeasureScaleDecimalPrecision, 2}});
    scene.loadImageMetadata();
    GraphicsMeasureScaleItem *bar = scene.measureScaleItem();
    QVERIFY(bar);
    bar->setDecimalPrecision(7);
    QCOMPARE(bar->decimalPrecision(), 4);
    bar->setDecimalPrecision(-1);
    QCOMPARE(bar->label()->toPlainText(), QStringLiteral("300pix"));
    bar->setDecimalPrecision(2);
    bar->setLineColor(QColor(255, 0, 255));
    bar->setShapeVisible(true);
    QCOMPARE(bar->label()->defaultTextColor(), QColor(255, 0, 255));
    const QPointF p0 = bar->scenePointAt(0);
    const QPointF p1 = bar->scenePointAt(1);
    QVERIFY(p1.x() > p0.x());
    QCOMPARE(bar->label()->toPlainText(), QStringLiteral("300.00pix"));
    QCOMPARE(bar->valueText(0), QStringLiteral("300.00"));
    const QImage image = render(scene);
    const QColor magenta(255, 0, 255);
    QVERIFY(colourNear(image, int((p0.x() + p1.x()) / 2), int(p0.y() + 10), magenta));
    QVERIFY(colourNear(image, int(p0.x()), int(p0.y() + 5), magenta));
    QVERIFY(!colourNear(image, int((p0.x() + p1.x()) / 2), int(p0.y() - 5), magenta));

    const double width = bar->linePen().widthF();
    const int pixelSize = bar->label()->font().pixelSize();
    for (double mergeScale : {-1.0, 2.0}) {
        SettingIni::instance()->setSnapProperty(SnapProperty::MergeScale, mergeScale);
        QImage exported(1000, 600, QImage::Format_ARGB32);
        exported.fill(Qt::black);
        QPainter painter(&exported);
        bar->renderTo(&painter);
        painter.end();
        QVERIFY(tintNear(exported, int((p0.x() + p1.x()) / 2), int(p0.y() + 10), magenta));
        QVERIFY(!tintNear(exported, int((p0.x() + p1.x()) / 2), int(p0.y() - 8), magenta));
        QCOMPARE(bar->linePen().widthF(), width);
        QCOMPARE(bar->label()->font().pixelSize(), pixelSize);
        QVERIFY(!bar->isSelectedHighlight());
        QCOMPARE(bar->scenePointAt(1), p1);
    }
}

void ShapeAppearanceTest::repaintDoesNotAnnounce()
{
    // A repaint without a change of label or outline tells nobody.
    MainScene scene;
    prepareScene(scene, 1000, 600);
    scene.loadImageMetadata();
    draw(scene, 20, {QPointF(110, 100), QPointF(100, 110), QPointF(90, 100)});
    draw(scene, 19, {QPointF(310, 100), QPointF(300, 110), QPointF(290, 100)});
    draw(scene, 4, {QPointF(10, 300), QPointF(200, 300)});
    // The relation kinds re-measure on every paint, with their auxiliary lines.
    scene.setDrawProperty({{keyOf(QStringLiteral("FourPointParLineShowAuxiliaryLine")), true},
                           {keyOf(QStringLiteral("VerLineShowAuxiliaryLine")), true},
                           {keyOf(QStringLiteral("FourPointVerLineShowAuxiliaryLine")), true}});
    draw(scene, 9, {QPointF(10, 400), QPointF(200, 400), QPointF(50, 450)});
    draw(scene, 10, {QPointF(300, 400), QPointF(400, 400), QPointF(320, 450), QPointF(380, 460)});
    draw(scene, 12, {QPointF(500, 400), QPointF(600, 400), QPointF(650, 450)});
    draw(scene, 13, {QPointF(700, 400), QPointF(800, 400), QPointF(720, 450), QPointF(760, 500)});
    draw(scene, 15, {QPointF(10, 500), QPointF(100, 500), QPointF(150, 520), QPointF(200, 580)});
    draw(scene, 16, {QPointF(300, 500), QPointF(350, 550), QPointF(400, 500)});
    render(scene);
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    for (int i = 0; i < 3; ++i)
        render(scene);
    QCOMPARE(updates.count(), 0);
}

void ShapeAppearanceTest::paintFindsWhatNobodyTold()
{
    // A new calibration unit reaches no shape: the next paint measures the
    // shapes again and announces each one whose label changed, and no
    // other. These kinds measure only when what they read changed, and
    // their settled paints keep nothing to compare with.
    const QString micrometre = QString(QChar(0x03BC)) + QStringLiteral("m");
    UnitConverter::instance()->setCalibrationUnit(micrometre);
    MainScene scene;
    prepareScene(scene, 1000, 600);
    scene.setMicronsPerPixel(2.0);
    scene.setScaleRatio(4.0);
    scene.setDrawProperty({{DrawProperty::LineShowLength, true},
                           {DrawProperty::RectShowWidth, true},
                           {DrawProperty::ThreeAngleShowAngle, true}});
    const QList<GraphicsItemBase *> shapes{
        draw(scene, 4, {QPointF(10, 300), QPointF(200, 300)}),
        draw(scene, 17, {QPointF(300, 100), QPointF(420, 180)}),
        draw(scene, 21, {QPointF(600, 300), QPointF(660, 300)}),
        draw(scene, 16, {QPointF(110, 500), QPointF(100, 510), QPointF(190, 500)})};
    // Measured in the calibrated unit.
    scene.remeasureAll(5);
    render(scene);
    render(scene);
    QStringList before;
    for (GraphicsItemBase *shape : shapes) {
        QVERIFY(shape && shape->label());
        before << shape->label()->plainText();
    }
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
    render(scene);
    UnitConverter::instance()->setCalibrationUnit(micrometre);
    QSet<GraphicsItemBase *> announced;
    for (const QList<QVariant> &update : qAsConst(updates))
        announced << update.at(0).value<GraphicsItemBase *>();
    // The line's length and the rectangle's width are in the unit now; the
    // circle's measure (kept for its table row) is too; the angle names
    // none and is not announced.
    for (int n : {0, 1})
        QVERIFY2(shapes[n]->label()->plainText() != before[n], qPrintable(before[n]));
    QCOMPARE(shapes[3]->label()->plainText(), before[3]);
    for (int n : {0, 1, 2})
        QVERIFY2(announced.contains(shapes[n]), qPrintable(QString::number(n)));
    QVERIFY(!announced.contains(shapes[3]));
}

namespace {

// A kind that asks whether its inputs changed and then measures all the
// same, as an override of an asking kind may.
class MeasuringAnyway : public GraphicsLineItem
{
public:
    using GraphicsLineItem::GraphicsLineItem;
    bool updateAuxiliaryLines(QPainter *painter) override
    {
        GraphicsLineItem::updateAuxiliaryLines(painter);
        updateMeasure();
        return true;
    }
};

} // namespace

void ShapeAppearanceTest::kindMeasuringAnywayIsAnnouncedOnce()
{
    // Its settled paint keeps nothing to compare with: the shape is
    // announced once, and its later paints compare and tell nobody.
    MainScene scene;
    prepareScene(scene, 1000, 600);
    GraphicsItemBase *shape = new MeasuringAnyway(&scene, 0, 2, nullptr);
    shape->setParentItem(scene.backgroundItem());
    clickPoints(scene, shape, {QPointF(10, 300), QPointF(200, 300)});
    shape->setDrawingFinished(true);
    QSignalSpy updates(&scene, &MainScene::itemUpdate);
    scene.addShape(shape, false);
    const int added = updates.count();
    for (int i = 0; i < 4; ++i)
        render(scene);
    QCOMPARE(updates.count(), added + 1);
}

void ShapeAppearanceTest::paintRelationAuxiliaryLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<bool>("auxiliary");
    QTest::addColumn<QList<QLineF>>("probes");
    QTest::addColumn<bool>("lit");
    const auto P = [](double x, double y) { return QPointF(x, y); };
    using Lines = QList<QLineF>;
    // The perpendicular: the base continued to the foot outside it, and the
    // guide through the third point parallel to the base.
    const QList<QPointF> ver{P(100, 100), P(200, 100), P(250, 140)};
    const Lines verProbes{QLineF(205, 100, 245, 100), QLineF(260, 140, 295, 140)};
    QTest::newRow("perpendicular") << 12 << "VerLine" << ver << true << verProbes << true;
    QTest::newRow("perpendicular, no auxiliary") << 12 << "VerLine" << ver << false << verProbes << false;
    // Two parallels: the second line continued to the foot from the first
    // line's middle.
    const QList<QPointF> par{P(100, 200), P(200, 200), P(300, 250), P(400, 270)};
    QTest::newRow("four-point parallel") << 10 << "FourPointParLine" << par << true << Lines{QLineF(160, 250, 290, 250)}
                                         << true;
    QTest::newRow("four-point parallel, no auxiliary")
        << 10 << "FourPointParLine" << par << false << Lines{QLineF(160, 250, 290, 250)} << false;
    // Perpendicular lines: the base continued to the foot and up to point 2.
    QTest::newRow("four-point perpendicular")
        << 13 << "FourPointVerLine" << QList<QPointF>{P(500, 100), P(600, 100), P(650, 150), P(660, 250)} << true
        << Lines{QLineF(610, 100, 640, 100), QLineF(650, 110, 650, 140)} << true;
    // The four-point angle extends both arms to their crossing, whatever the
    // auxiliary flag; arms crossing inside both draw nothing more.
    QTest::newRow("four-point angle") << 15 << "FourAngle"
                                      << QList<QPointF>{P(100, 300), P(200, 300), P(300, 250), P(300, 150)} << false
                                      << Lines{QLineF(210, 300, 290, 300), QLineF(300, 260, 300, 290)} << true;
    QTest::newRow("four-point angle, crossing arms")
        << 15 << "FourAngle" << QList<QPointF>{P(100, 300), P(300, 300), P(200, 200), P(200, 400)} << false
        << Lines{QLineF(200, 410, 200, 450), QLineF(310, 300, 350, 300)} << false;
}

void ShapeAppearanceTest::paintRelationAuxiliaryLines()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(bool, auxiliary);
    QFETCH(QList<QLineF>, probes);
    QFETCH(bool, lit);
    MainScene scene;
    prepareScene(scene, 800, 600);
    setKindProperties(scene, prefix, {{"Color", QColor(255, 0, 0)}, {"Width", 1}});
    if (auxiliary)
        setKindProperties(scene, prefix, {{"Color", QColor(255, 0, 0)}, {"Width", 1}, {"ShowAuxiliaryLine", true}});
    GraphicsItemBase *shape = draw(scene, kind, clicks);
    shape->setItemScale(1.0);
    shape->label()->setVisible(false);
    const QImage image = render(scene);
    for (const QLineF &probe : probes) {
        // Dashed lines leave gaps: count the red pixels along the probe.
        int red = 0;
        const int steps = int(probe.length());
        for (int i = 0; i <= steps; ++i) {
            const QPointF at = probe.pointAt(double(i) / steps);
            red += colourNear(image, int(at.x()), int(at.y()), Qt::red) ? 1 : 0;
        }
        if (lit)
            QVERIFY2(red > steps / 3, qPrintable(QString::number(red)));
        else
            QCOMPARE(red, 0);
    }
}

void ShapeAppearanceTest::calibrationStyle_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("nosepiece");
    QTest::addColumn<int>("written");
    QTest::newRow("in range") << 3 << false << 3;
    QTest::newRow("above 4") << 7 << true << 4;
    QTest::newRow("below 0") << -2 << false << 0;
}

void ShapeAppearanceTest::calibrationStyle()
{
    QFETCH(int, decimals);
    QFETCH(bool, nosepiece);
    QFETCH(int, written);
    CalibrateData calibration;
    calibration.scaleCurrentLength = QStringLiteral("3mm");
    calibration.scaleLineWidth = 4;
    calibration.scaleColor = QColor(0, 128, 255);
    calibration.scaleTextSize = 20;
    calibration.isNosepiece = nosepiece;
    calibration.scaleFontFamily = QStringLiteral("Courier");
    calibration.scaleDecimalPrecision = decimals;
    Props props = {{DrawProperty::MeasureScaleShow, true}, {DrawProperty::MeasureScaleLength, QStringLiteral("1mm")}};

    GraphicsMeasureScaleItem::writeCalibrationStyle(calibration, props);
    QCOMPARE(props.size(), 8);
    QCOMPARE(props.value(DrawProperty::MeasureScaleShow).toBool(), true);
    QCOMPARE(props.value(DrawProperty::MeasureScaleLength).toString(), QStringLiteral("3mm"));
    QCOMPARE(props.value(DrawProperty::MeasureScaleLineWidth).toInt(), 4);
    QCOMPARE(props.value(DrawProperty::MeasureScaleColor).value<QColor>(), QColor(0, 128, 255));
    QCOMPARE(props.value(DrawProperty::MeasureScaleTextSize).toInt(), 20);
    QCOMPARE(props.value(DrawProperty::MeasureScaleIsNotNosepiece).toBool(), !nosepiece);
    QCOMPARE(props.value(DrawProperty::MeasureScaleFontFamily).toString(), QStringLiteral("Courier"));
    QCOMPARE(props.value(DrawProperty::MeasureScaleDecimalPrecision).toInt(), written);
}

// Handles hang under one holder per shape, hidden with them: shown while
// drawing and when highlighted, each where the shape put it and above the
// label, and the picture the same as with the handles straight under the
// shape.
void ShapeAppearanceTest::handlesShownThroughTheirHolder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::newRow("line") << 4 << QList<QPointF>{{100, 100}, {300, 200}};
    QTest::newRow("circle") << 21 << QList<QPointF>{{400, 300}, {460, 300}};
    QTest::newRow("rectangle") << 17 << QList<QPointF>{{500, 100}, {700, 250}};
    QTest::newRow("outline") << 26 << QList<QPointF>{{100, 400}, {200, 380}, {250, 480}, {150, 520}};
}

void ShapeAppearanceTest::handlesShownThroughTheirHolder()
{
    QFETCH(int, kind);
    QFETCH(QList<QPointF>, clicks);
    MainScene scene;
    prepareScene(scene, 800, 600);
    GraphicsItemBase *shape = draw(scene, kind, clicks, false);
    QVERIFY(shape);
    // While drawing, the holder hides no handle that is shown.
    for (GraphicsPoint *point : shape->points())
        QCOMPARE(point->isVisible(), point->isVisibleTo(point->parentItem()));
    shape->setDrawingFinished(true);
    scene.addShape(shape, false);
    shape->updatePointsAppearance(false);
    // The outline's "finish drawing" tip, left by drawing without the tool.
    if (GraphicsText *tip = currentFinishTip())
        tip->hide();
    const QList<GraphicsPoint *> points = shape->points();
    QVERIFY(!points.isEmpty());
    for (GraphicsPoint *point : points) {
        QVERIFY(!point->isVisible());
        QCOMPARE(point->ownerShape(), shape);
        QVERIFY(!scene.items(point->scenePos()).contains(point));
    }
    QVERIFY(!points.first()->parentItem()->isVisible());

    shape->setSelectedHighlight(true);
    for (GraphicsPoint *point : points) {
        QCOMPARE(point->isVisible(), point->isMarked());
        if (!point->isVisible())
            continue;
        QVERIFY(points.first()->parentItem()->isVisible());
        // A handle (this one, or one of the shape's on the same place) is
        // the topmost item at its place, above the label.
        const QGraphicsItem *top = scene.items(point->scenePos()).value(0);
        QVERIFY(top && top->type() == GraphicsPoint::Type);
        QCOMPARE(static_cast<const GraphicsPoint *>(top)->ownerShape(), shape);
        QCOMPARE(top->scenePos(), point->scenePos());
        QCOMPARE(point->scenePos(), shape->mapToScene(point->pos()));
    }
    const QImage held = render(scene);
    // The same handles straight under the shape, as children of their own.
    for (GraphicsPoint *point : points)
        point->setParentItem(shape);
    QCOMPARE(render(scene), held);
    for (GraphicsPoint *point : points)
        QCOMPARE(point->ownerShape(), shape);

    shape->setSelectedHighlight(false);
    for (GraphicsPoint *point : points)
        QVERIFY(!point->isVisible());
}

QTEST_MAIN(ShapeAppearanceTest)
#include "test_shape_appearance.moc"
