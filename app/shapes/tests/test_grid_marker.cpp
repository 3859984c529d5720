// Grid lines and the cross marker: layout from the drawing settings (even
// and fixed spacing, re-showing without moving), positions saved to and
// restored from the settings store, a hand-edited config.ini with counts and
// positions the grid cannot honour; the marker's parts per interface index,
// its geometry, rotation and scale; pixel checks of the grid on screen and of
// both overlays' export (offscreen).
#include <QtTest>

#include "foundation/SettingIni.h"
#include "scene/MainScene.h"
#include "shapes/CrossShapeMarkerGroup.h"
#include "shapes/GraphicsCross.h"
#include "shapes/GraphicsGridLine.h"
#include "shapes/GraphicsMarkerRectItem.h"
#include "shapes/GraphicsRectItem.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsItemGroup>
#include <QPainter>

namespace {

using Props = QMap<DrawProperty, QVariant>;

// A global because a Qt message handler is a plain function with no object to write to.
// handEditedConfig empties it before use and searches it at the end.
QStringList g_warnings;

// Keeps warnings and swallows other messages for as long as it is installed.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// Returns the y positions in the order of the grid's list, which is not sorted from top to bottom.
// A line under a hidden parent counts as invisible, so hiding the grid empties the default result.
QList<double> rowPositions(GraphicsGridLine *grid, bool visibleOnly = true)
{
    QList<double> ys;
    for (GraphicsCross *line : grid->horizontalLines()) {
        if (!visibleOnly || line->isVisible())
            ys << line->pos().y();
    }
    return ys;
}

// A scene of 800 x 600 whose grid is laid out from the given settings.
void prepareGrid(MainScene &scene, const Props &extra)
{
    scene.setImageRect(0, 0, 800, 600);
    Props props = scene.drawProperties();
    // The settings store is shared by the test functions, so positions, counts and spacings are
    // reset here and a test does not start from what an earlier one left.
    props.insert(DrawProperty::DrawGridlinesShow, true);
    props.insert(DrawProperty::DrawGridHlinesPos, QString());
    props.insert(DrawProperty::DrawGridVlinesPos, QString());
    props.insert(DrawProperty::DrawGridlinesHLines, 0);
    props.insert(DrawProperty::DrawGridlinesVLines, 0);
    props.insert(DrawProperty::DrawGridHlinesSpac, 0);
    props.insert(DrawProperty::DrawGridVlinesSpac, 0);
    // The placed-line counts are taken out of the map rather than set to 0, so no earlier count is
    // handed over with the settings.
    props.remove(DrawProperty::DrawGridHlineRealNum);
    props.remove(DrawProperty::DrawGridVlineRealNum);
    // The caller's values go in last and so override the resets above.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        props.insert(it.key(), it.value());
    // rebuildFromProperties takes no arguments, so the settings must be in the scene before it is
    // called.
    scene.setDrawProperty(props);
    scene.gridLine()->rebuildFromProperties();
}

// Reads the shared store directly rather than a scene's copy, so it shows what was really saved.
// If the store fills in nothing, the result is an invalid QVariant, whose toInt() is 0.
QVariant stored(DrawProperty property)
{
    QVariant value;
    SettingIni::instance()->getDrawProperty(property, value);
    return value;
}

// The fractional width 2.7 tells the parts apart: the tests expect a pen of 2 for the cross and
// circle, but the rectangle shrinks by the full 2.7. The offsets differ in size and sign, so
// swapped axes would show.
Props markerProps(int index)
{
    return {{DrawProperty::DrawAuxiliaryMarkerShow, true},
            {DrawProperty::DrawAuxiliaryMarkerInterfaceIndex, index},
            {DrawProperty::DrawAuxiliaryMarkerColor, QColor(0, 255, 0)},
            {DrawProperty::DrawAuxiliaryMarkerWidth, 2.7},
            {DrawProperty::DrawAuxiliaryMarkerStyle, 1},
            {DrawProperty::DrawAuxiliaryMarkerCorssWidthPCT, 50},
            {DrawProperty::DrawAuxiliaryMarkerCorssHeightPCT, 25},
            {DrawProperty::DrawAuxiliaryMarkerRadiusPCT, 50},
            {DrawProperty::DrawAuxiliaryMarkerRectangleWidthPCT, 50},
            {DrawProperty::DrawAuxiliaryMarkerRectangleHeightPCT, 50},
            {DrawProperty::DrawAuxiliaryMarkerXOffsetPCT, 10},
            {DrawProperty::DrawAuxiliaryMarkerYOffsetPCT, -5},
            {DrawProperty::DrawAuxiliaryMarkerRotate, 30}};
}

// Merges the given settings into those the scene already has, so a grid prepared earlier on the
// same scene keeps its settings, as sceneExport needs.
CrossShapeMarkerGroup *prepareMarker(MainScene &scene, const Props &props)
{
    scene.setImageRect(0, 0, 800, 600);
    Props all = scene.drawProperties();
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        all.insert(it.key(), it.value());
    scene.setDrawProperty(all);
    scene.crossMarker()->rebuildFromProperties();
    return scene.crossMarker();
}

// As large as the test scenes, so a scene rendered into it maps one unit to one pixel and scene
// coordinates can be used as pixel positions.
QImage blackPicture()
{
    QImage image(800, 600, QImage::Format_ARGB32);
    image.fill(Qt::black);
    return image;
}

// Looks at the 3 x 3 pixels around the point, which forgives a line that is one pixel off. A
// negative check therefore needs a point at least two pixels from anything green, and the point
// must not lie on the picture's border.
bool greenAt(const QImage &image, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            if (c.green() > 100 && c.red() < 60 && c.blue() < 60)
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared. handEditedConfig must
// stay ahead of the others: it expects the values written to config.ini, and later tests write to
// the same store. Each function builds its own scenes, so the store is what they share.
class GridMarkerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handEditedConfig();
    void layout_data();
    void layout();
    void reshowKeepsPositions();
    void savedAndRestored();
    void markerParts_data();
    void markerParts();
    void markerGeometry();
    void markerRectangle();
    void markerScale();
    void gridPixels();
    void markerExport();
    void sceneExport();
};

void GridMarkerTest::initTestCase()
{
    // A config.ini as a user or another program version may leave it:
    // written before the settings store first reads it.
    const QString folder = SettingIni::dataFolder();
    QVERIFY(QDir().mkpath(folder));
    // Truncate discards the config.ini already in the data folder, so the test begins with exactly
    // the text below.
    QFile file(folder + QStringLiteral("/config.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each entry is off in its own way: 40 rows against a limit of ten, 25 placed lines but three
    // positions, a negative count, a y of 1e308 and a scale that is no number.
    file.write("[draw]\n"
               "DrawGridlinesShow=true\n"
               "DrawGridlinesHLines=40\n"
               "DrawGridlinesVLines=3\n"
               "DrawGridHlineRealNum=25\n"
               "DrawGridVlineRealNum=-7\n"
               "DrawGridHlinesPos=\"[{\\\"x\\\":0,\\\"y\\\":100},{\\\"x\\\":0,\\\"y\\\":1e308},{\\\"x\\\":0,\\\"y\\\":200}]\"\n"
               "DrawGridVideoScale=abc\n");
    // Closing flushes the text to disk before the store reads it in the next test.
    file.close();
}

void GridMarkerTest::handEditedConfig()
{
    // The store hands out the raw values, 25 and three points; they are brought into range later,
    // when the scene loads them.
    QCOMPARE(stored(DrawProperty::DrawGridHlineRealNum).toInt(), 25);
    QCOMPARE(SettingIni::pointsFromJson(stored(DrawProperty::DrawGridHlinesPos).toString()).size(), 3);
    g_warnings.clear();
    // Installed before the scene is built, so warnings given during its construction are collected
    // as well.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    MainScene scene;
    // The image size comes before the load, because the height of 600 decides where a point too
    // far down is held: row 599.
    scene.setImageRect(0, 0, 800, 600);
    scene.loadImageMetadata();
    GraphicsGridLine *grid = scene.gridLine();
    QCOMPARE(grid->rowCount(), 10);
    // The stored column count of -7 reads back as -1.
    QCOMPARE(grid->columnsShown(), -1);
    QCOMPARE(grid->horizontalLines().size(), 10);
    // The stored 25 placed lines meet three saved points: three are placed,
    // unscaled (the corrupt factor counts as 1), the one far below the image
    // held at its bottom row.
    QCOMPARE(grid->rowsShown(), 3);
    QCOMPARE(rowPositions(grid), (QList<double>{100, 599, 200}));
    // Laid out anew, the grid places its ten lines inside the image.
    grid->rebuild();
    QCOMPARE(grid->rowsShown(), 10);
    // Laying out anew also writes the count back, so the 25 from the file is replaced by 10.
    QCOMPARE(stored(DrawProperty::DrawGridHlineRealNum).toInt(), 10);
    const QList<double> ys = rowPositions(grid);
    QCOMPARE(ys.size(), 10);
    for (double y : ys)
        QVERIFY(y > 0 && y < 600);
    // Asking for 25 rows leaves the limit of ten and the placed lines as they were, and adds the
    // warning looked for last below.
    scene.setGridRowCount(25);
    QCOMPARE(grid->rowCount(), 10);
    QCOMPARE(rowPositions(grid), ys);
    // A factor that overflows a saved point: that point is skipped.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridVideoScale, 1e300);
    // 1 * 1e300 is still finite and is held at row 599, while 1e10 * 1e300 is beyond the range of
    // a double and becomes infinite. One row remains.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridHlinesPos,
                                            SettingIni::pointsToJson({QPointF(0, 1), QPointF(0, 1e10)}));
    scene.loadImageMetadata();
    QCOMPARE(grid->rowsShown(), 1);
    QCOMPARE(rowPositions(grid), (QList<double>{599}));
    qInstallMessageHandler(previous);
    const QString log = g_warnings.join(QLatin1Char('\n'));
    // Each piece names a setting with the refused value, so the warnings may be reworded around
    // it. Position 1 counts from zero: it is the second point of the overflowing pair.
    for (const char *word : {"DrawGridlinesHLines 40", "DrawGridHlineRealNum 25", "DrawGridVlineRealNum -7",
                             "DrawGridVideoScale abc", "10 lines placed but 3 positions saved",
                             "position 1 unusable", "DrawGridlinesHLines 25"})
        QVERIFY2(log.contains(QLatin1String(word)), qPrintable(log));
}

// A spacing of 0 means even division. The expected rows follow the grid's list: pairs from the
// centre outward, and the centre line of an odd count last.
void GridMarkerTest::layout_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<double>>("rows");
    // Height 600, both factors 1; positions in list order.
    QTest::newRow("three, even") << 3 << 0 << QList<double>{150, 450, 300};
    // Four lines divide 600 into five parts of 120; the inner pair 240 and 360 comes first, then
    // 120 and 480.
    QTest::newRow("four, even") << 4 << 0 << QList<double>{240, 360, 120, 480};
    // An even count has no centre line, so the pair lies half a spacing, 50, on either side of
    // 300.
    QTest::newRow("two at 100") << 2 << 100 << QList<double>{250, 350};
    // The pairs lie 200 and 400 from the centre 300. The second pair would be at -100 and 700,
    // outside the image, so three lines are left.
    QTest::newRow("five at 200, outer two left out") << 5 << 200 << QList<double>{100, 500, 300};
    QTest::newRow("one through the centre") << 1 << 0 << QList<double>{300};
    // Cut to ten, the count is even: the first pair lies 25 from the centre and each further pair
    // 50 more, out to 75 and 525.
    QTest::newRow("eleven asked, ten placed") << 11 << 50 << QList<double>{275, 325, 225, 375, 175, 425, 125, 475,
                                                                             75,  525};
}

void GridMarkerTest::layout()
{
    QFETCH(int, count);
    QFETCH(int, spacing);
    QFETCH(QList<double>, rows);
    MainScene scene;
    // The line counts stay 0 here, so the rows compared come from the explicit build below.
    prepareGrid(scene, {{DrawProperty::DrawGridHlinesSpac, spacing}});
    GraphicsGridLine *grid = scene.gridLine();
    grid->setRowSpacing(spacing);
    grid->buildHorizontalLines(count);
    QCOMPARE(rowPositions(grid), rows);
    QCOMPARE(grid->rowsShown(), int(rows.size()));
    // The stored count is that of the lines placed, not asked for: 3 for the row that asks for
    // five.
    QCOMPARE(stored(DrawProperty::DrawGridHlineRealNum).toInt(), int(rows.size()));
    // A line is drawn at y 0 of its own coordinates and its place lies in pos(), which is why
    // rowPositions reads pos().
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(grid->horizontalLines().at(i)->line(), QLineF(0, 0, 800, 0));
}

void GridMarkerTest::reshowKeepsPositions()
{
    MainScene scene;
    prepareGrid(scene, {});
    GraphicsGridLine *grid = scene.gridLine();
    grid->buildHorizontalLines(3);
    grid->horizontalLines().at(1)->setPos(0, 420); // a drag
    // The same count again must not lay the lines out anew: the second line stays at 420 instead
    // of returning to 450.
    grid->buildHorizontalLines(3);
    QCOMPARE(rowPositions(grid), (QList<double>{150, 420, 300}));
    // Hiding and showing the grid keeps them too; a changed count re-lays.
    grid->setVisible(false);
    QVERIFY(rowPositions(grid).isEmpty());
    grid->setVisible(true);
    QCOMPARE(rowPositions(grid), (QList<double>{150, 420, 300}));
    // Two lines divide the height into three parts of 200, and the dragged position is gone.
    grid->setRowCount(2);
    grid->buildHorizontalLines(2);
    QCOMPARE(rowPositions(grid), (QList<double>{200, 400}));
}

void GridMarkerTest::savedAndRestored()
{
    {
        // The inner scope destroys this scene before the store is read, so the second scene has
        // nothing but the saved values to go by.
        MainScene scene;
        prepareGrid(scene, {{DrawProperty::DrawGridlinesHLines, 2}, {DrawProperty::DrawGridlinesVLines, 1}});
        GraphicsGridLine *grid = scene.gridLine();
        grid->rebuild();
        QCOMPARE(rowPositions(grid), (QList<double>{200, 400}));
        grid->horizontalLines().at(0)->setPos(0, 120);
        grid->verticalLines().at(0)->setPos(333, 0);
        // Comes after both moves, so that the moved positions are what the store holds afterwards.
        grid->updateLines();
    }
    QCOMPARE(stored(DrawProperty::DrawGridVideoScale).toDouble(), 1.0);
    // Ten positions are saved although two rows are shown, so the placed count is needed to tell
    // which of them to show again.
    QCOMPARE(SettingIni::pointsFromJson(stored(DrawProperty::DrawGridHlinesPos).toString()).size(), 10);
    // A new scene restores the placed lines from the store, scaled by the
    // stored factor.
    SettingIni::instance()->setDrawProperty(DrawProperty::DrawGridVideoScale, 0.5);
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.loadImageMetadata();
    GraphicsGridLine *grid = scene.gridLine();
    QCOMPARE(grid->rowsShown(), 2);
    QCOMPARE(grid->columnsShown(), 1);
    // The saved 120 and 400 are halved by the factor 0.5; the column at 333 becomes 166.5 in the
    // same way.
    QCOMPARE(rowPositions(grid), (QList<double>{60, 200}));
    QCOMPARE(grid->verticalLines().at(0)->pos(), QPointF(166.5, 0));
    QVERIFY(grid->verticalLines().at(0)->isVisible());
    QVERIFY(!grid->verticalLines().at(1)->isVisible());
}

// The rectangle has no column: markerParts derives it from the index, 1 or 3. The circle alone
// expects rotation 0 although markerProps asks for 30.
void GridMarkerTest::markerParts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("cross");
    QTest::addColumn<bool>("circle");
    QTest::addColumn<double>("rotation");
    QTest::newRow("0 cross") << 0 << true << false << 30.0;
    QTest::newRow("1 rectangle") << 1 << false << false << 30.0;
    QTest::newRow("2 circle, no rotation") << 2 << false << true << 0.0;
    QTest::newRow("3 rectangle and cross") << 3 << true << false << 30.0;
    QTest::newRow("4 circle and cross") << 4 << true << true << 30.0;
}

void GridMarkerTest::markerParts()
{
    QFETCH(int, index);
    QFETCH(bool, cross);
    QFETCH(bool, circle);
    QFETCH(double, rotation);
    MainScene scene;
    CrossShapeMarkerGroup *marker = prepareMarker(scene, markerProps(index));
    QVERIFY(marker->group()->isVisible());
    QCOMPARE(marker->horizontalLine()->isVisible(), cross);
    QCOMPARE(marker->verticalLine()->isVisible(), cross);
    QCOMPARE(marker->circle()->isVisible(), circle);
    // markerRect() may be null, and the check is then passed over.
    if (marker->markerRect())
        QCOMPARE(marker->markerRect()->isVisible(), index == 1 || index == 3);
    QCOMPARE(marker->group()->rotation(), rotation);
    // The group turns about the marker's centre: 400 + 10 % of 800 and 300 - 5 % of 600.
    if (index != 2)
        QCOMPARE(marker->group()->transformOriginPoint(), QPointF(480, 270));
    // Index 7 changes nothing; the show flag off hides the whole marker.
    Props props = markerProps(7);
    // An angle other than the 30 in force, so that a marker wrongly following index 7 would be
    // noticed.
    props.insert(DrawProperty::DrawAuxiliaryMarkerRotate, 75);
    Props all = scene.drawProperties();
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        all.insert(it.key(), it.value());
    scene.setDrawProperty(all);
    QCOMPARE(marker->circle()->isVisible(), circle);
    QCOMPARE(marker->group()->rotation(), rotation);
    all.insert(DrawProperty::DrawAuxiliaryMarkerShow, false);
    // The valid index is put back, so that the marker is hidden by the show flag and not left
    // alone because of index 7.
    all.insert(DrawProperty::DrawAuxiliaryMarkerInterfaceIndex, index);
    scene.setDrawProperty(all);
    QVERIFY(!marker->group()->isVisible());
}

void GridMarkerTest::markerGeometry()
{
    // 800 x 600, offsets 10 % and -5 %: centre (480, 270); cross 50 % x 25 %;
    // circle diameter 50 % of 600 less half the pen width 2.
    MainScene scene;
    CrossShapeMarkerGroup *marker = prepareMarker(scene, markerProps(4));
    GraphicsCross *h = marker->horizontalLine();
    GraphicsCross *v = marker->verticalLine();
    QCOMPARE(h->line(), QLineF(0, 0, 400, 0));
    // The line starts half its length before the centre: 480 - 200 = 280 across and, for the
    // vertical one, 270 - 75 = 195 down.
    QCOMPARE(h->pos(), QPointF(280, 270));
    QCOMPARE(v->line(), QLineF(0, 0, 0, 150));
    QCOMPARE(v->pos(), QPointF(480, 195));
    // The corner is that of the full circle of 300, at (330, 120); the pen takes 1 off the width
    // and height without moving it.
    QCOMPARE(marker->circle()->rect(), QRectF(400 - 150 + 80, 300 - 150 - 30, 299, 299));
    for (const QPen &pen : {h->pen(), v->pen(), marker->circle()->pen()}) {
        QCOMPARE(pen.color(), QColor(0, 255, 0));
        QCOMPARE(pen.width(), 2);
        QCOMPARE(pen.style(), Qt::SolidLine);
    }
    QVERIFY(!marker->isMovable());
    QVERIFY(!h->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QVERIFY(!marker->group()->flags().testFlag(QGraphicsItem::ItemIsMovable));
    QCOMPARE(marker->group()->parentItem(), scene.backgroundItem());
}

void GridMarkerTest::markerRectangle()
{
    MainScene scene;
    CrossShapeMarkerGroup *marker = prepareMarker(scene, markerProps(3));
    GraphicsRectItem *rect = marker->markerRect();
    if (!rect)
        QSKIP("the program has no marker rectangle kind yet");
    // 50 % of 800 x 600 less the pen width 2.7, centred on (480, 270).
    const double w = 400 - 2.7, h = 300 - 2.7;
    // That is 397.3 x 297.3 with its corner at (281.35, 121.35).
    QCOMPARE(rect->rect(), QRectF(480 - w / 2, 270 - h / 2, w, h));
    QCOMPARE(rect->linePen().color(), QColor(0, 255, 0));
    QVERIFY(!rect->flags().testFlag(QGraphicsItem::ItemIsSelectable));
    // The cast gives both sides the same pointer type, which QCOMPARE requires.
    QCOMPARE(rect->parentItem(), static_cast<QGraphicsItem *>(marker->group()));

    // The marker's scale reaches the rectangle, whose ticks point outward
    // from its sides: more green a little left of the left side with the scale.
    auto *ticked = dynamic_cast<GraphicsMarkerRectItem *>(rect);
    QVERIFY(ticked);
    // Counts rows, not ticks: greenAt also looks one pixel up and down, so one thin tick can count
    // in several rows. The rows near the centre line at y 270 are left out.
    const auto greenLeftOfRect = [&] {
        QImage screen = blackPicture();
        QPainter painter(&screen);
        scene.render(&painter, screen.rect(), scene.sceneRect());
        painter.end();
        int found = 0;
        const int left = int(rect->rect().left());
        for (int y = int(rect->rect().top()) + 2; y < int(rect->rect().bottom()) - 2; ++y) {
            if (std::abs(y - 270) > 4)
                found += greenAt(screen, left - 8, y) ? 1 : 0;
        }
        return found;
    };
    marker->setScale(40, false, false);
    // Other green parts are counted here too, so this first number is the base that the count with
    // ticks must exceed by more than five.
    const int without = greenLeftOfRect(); // the marker circle crosses there too
    marker->setScale(40, true, false);
    QCOMPARE(ticked->scaleUnit(), 40.0);
    QVERIFY(ticked->showScale());
    QVERIFY2(greenLeftOfRect() > without + 5, qPrintable(QString::number(without)));
}

void GridMarkerTest::markerScale()
{
    MainScene scene;
    CrossShapeMarkerGroup *marker = prepareMarker(scene, markerProps(0));
    // The scale is set on the marker as a whole, and both lines of the cross must receive it.
    marker->setScale(40, true, true);
    marker->setScaleFormat(0.5, 2);
    for (GraphicsCross *line : {marker->horizontalLine(), marker->verticalLine()}) {
        QCOMPARE(line->scaleUnit(), 40.0);
        QVERIFY(line->showScale());
        QVERIFY(line->showScaleValues());
        QCOMPARE(line->scaleFactor(), 0.5);
        QCOMPARE(line->scaleDecimals(), 2);
    }
    // With the ticks off the line is handed -1, the unit that means off, whatever the unit and
    // values flag say.
    marker->setScale(40, false, true);
    QCOMPARE(marker->horizontalLine()->scaleUnit(), -1.0);
    // A rebuild keeps the scale last handed over.
    marker->setScale(25, true, false);
    marker->rebuildFromProperties();
    QCOMPARE(marker->verticalLine()->scaleUnit(), 25.0);
    // The factor set by setScaleFormat outlasts the two later setScale calls as well as the
    // rebuild.
    QCOMPARE(marker->verticalLine()->scaleFactor(), 0.5);
}

void GridMarkerTest::gridPixels()
{
    MainScene scene;
    prepareGrid(scene, {{DrawProperty::DrawGridlinesColor, QColor(0, 255, 0)},
                        {DrawProperty::DrawGridlinesWidth, 1},
                        {DrawProperty::DrawGridlinesStyle, 1}});
    GraphicsGridLine *grid = scene.gridLine();
    grid->setPen(QPen(QColor(0, 255, 0), 1));
    grid->buildHorizontalLines(3);
    grid->buildVerticalLines(1);
    QImage screen = blackPicture();
    {
        // The scope ends the painter before the picture's pixels are read.
        QPainter painter(&screen);
        scene.render(&painter, screen.rect(), scene.sceneRect());
    }
    for (int y : {150, 300, 450})
        QVERIFY2(greenAt(screen, 100, y), qPrintable(QString::number(y)));
    // x 400 is the single column, and y 50 is clear of the rows; the next check lies midway
    // between rows 150 and 300.
    QVERIFY(greenAt(screen, 400, 50));
    QVERIFY(!greenAt(screen, 100, 225));
    // The export draws placed lines only, with DrawGridlinesWidth, and leaves
    // the on-screen pen alone.
    Props props = scene.drawProperties();
    // Width 9 reaches about 4.5 pixels to each side of row 150, so 154 is green with this width
    // but would not be with the screen's 1, and 140 stays black.
    props.insert(DrawProperty::DrawGridlinesWidth, 9);
    scene.applyDrawSettingsToItems(props);
    QImage exported = blackPicture();
    grid->renderTo(&exported);
    QVERIFY(greenAt(exported, 100, 154));
    QVERIFY(!greenAt(exported, 100, 140));
    QVERIFY(!greenAt(exported, 100, 225));
    QCOMPARE(grid->horizontalLines().at(0)->pen().width(), 1);
    QPixmap none;
    // No check follows: the test passes when the call returns.
    grid->renderTo(&none); // a null picture is left alone
}

void GridMarkerTest::markerExport()
{
    MainScene scene;
    CrossShapeMarkerGroup *marker = prepareMarker(scene, markerProps(0));
    Props props = scene.drawProperties();
    // Without rotation the horizontal line stays on row 270, where the pixels are probed.
    props.insert(DrawProperty::DrawAuxiliaryMarkerRotate, 0);
    props.insert(DrawProperty::DrawAuxiliaryMarkerWidth, 6.9);
    scene.setDrawProperty(props);
    const QPen before = marker->horizontalLine()->pen();
    QImage exported = blackPicture();
    marker->renderTo(&exported);
    // Horizontal line at y 270 from x 280 to 680, exported 6 wide.
    QVERIFY(greenAt(exported, 400, 272));
    // Six wide, the line ends about 3 below row 270; the probe covers rows 275 to 277. The next
    // one, at x 200, lies left of the line's start at 280.
    QVERIFY(!greenAt(exported, 400, 276));
    QVERIFY(!greenAt(exported, 200, 270));
    QCOMPARE(marker->horizontalLine()->pen(), before);
    // A hidden marker contributes nothing.
    props.insert(DrawProperty::DrawAuxiliaryMarkerShow, false);
    scene.setDrawProperty(props);
    // The picture is blackened again, or the cross from the first export would still be found.
    exported.fill(Qt::black);
    marker->renderTo(&exported);
    QVERIFY(!greenAt(exported, 400, 270));
}

void GridMarkerTest::sceneExport()
{
    // The scene's export reaches both overlays, each only when the settings
    // ask for it to be fused into the picture.
    MainScene scene;
    Props props = markerProps(0);
    props.insert(DrawProperty::DrawAuxiliaryMarkerRotate, 0);
    props.insert(DrawProperty::DrawGridlinesColor, QColor(0, 255, 0));
    props.insert(DrawProperty::DrawGridlinesWidth, 3);
    props.insert(DrawProperty::DrawGridlinesStyle, int(Qt::SolidLine));
    prepareGrid(scene, props);
    prepareMarker(scene, props);
    scene.gridLine()->buildHorizontalLines(3);
    SettingIni *store = SettingIni::instance();
    // Both values run on the same scene, so the second pass also shows that switching the flags
    // off takes effect.
    for (bool fuse : {true, false}) {
        store->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerShow, true);
        // The two fuse flags are written to the store, not to the scene's settings; the export
        // must pick them up from there.
        store->setDrawProperty(DrawProperty::DrawAuxiliaryMarkerFuseToPic, fuse);
        store->setDrawProperty(DrawProperty::DrawGridLineFuseToPic, fuse);
        QImage exported = blackPicture();
        scene.paintItemsToImage(&exported, false);
        QCOMPARE(greenAt(exported, 100, 150), fuse); // grid row
        // No grid line lies near this point: the rows are at 150, 300 and 450 and no columns are
        // built, so green here comes from the marker.
        QCOMPARE(greenAt(exported, 400, 270), fuse); // marker cross
        QVERIFY(!greenAt(exported, 100, 225));
    }
}

QTEST_MAIN(GridMarkerTest)
#include "test_grid_marker.moc"
