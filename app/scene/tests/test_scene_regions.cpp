// MainScene camera regions, local focus grid and selection bookkeeping:
// validation and the default rectangle, the changed signals, display
// options, the ROI differences, rotations, follow-cursor, captions and
// clearing; fine and coarse focus cells, rotation, clamping and signals;
// highlights, ids in select mode only, the next serial number.
#include <QtTest>

#include "SceneTestDoubles.h"
#include "foundation/TranslationManager.h"
#include "foundation/SettingIni.h"
#include "shapes/GraphicsCustomRectItem.h"
#include "shapes/GraphicsMeasureScaleItem.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"

#include <QGraphicsRectItem>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using Points = QList<QPointF>;

// Each test has a scene of its own and follows it mostly through signal spies. The display options
// sit in the shared settings store, so init() switches them on again before every test.
class SceneRegionsTest : public QObject
{
    Q_OBJECT

private slots:
    // Region captions are compared with their English wording, so the language table must be
    // loaded before any region is made.
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void init();
    void defaultRect_data();
    void defaultRect();
    void validation_data();
    void validation();
    void newRegionReportsTwice();
    void disabledRegionIsNotCreated();
    void displayOptionAndFollowCursor();
    void roiDiffers();
    void rotation();
    void moveFocusRegionClamps();
    void focusStateColours();
    void captionsAndClearing();
    void userDragReportsCorners();

    void focusCellFine();
    void focusCellCoarseClick();
    void coarseSwitchClamps();
    void focusGridWithoutSignal();
    void focusGridRotated();
    void tinySceneKeepsCell();
    void cellBeyondRightEdgeMovesLeft();

    void selection();
    void manySelectedRepaintWholeScene();
};

void SceneRegionsTest::init()
{
    SettingIni *store = SettingIni::instance();
    // displayOptionAndFollowCursor leaves the focus option off, which would hide focus regions in
    // the tests that follow.
    store->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, true);
    store->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionExposure, true);
}

void SceneRegionsTest::defaultRect_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("expected");
    // Both boxes are centred. The large scene gives a fifth of each side: 1920 / 5 = 384 wide,
    // starting at (1920 - 384) / 2 = 768. The small one gives two fifths: 80 of 200 and 160 of
    // 400.
    QTest::newRow("1920x1080") << QSizeF(1920, 1080) << QRectF(768, 432, 384, 216);
    QTest::newRow("200x400") << QSizeF(200, 400) << QRectF(60, 120, 80, 160);
}

void SceneRegionsTest::defaultRect()
{
    QFETCH(QSizeF, size);
    QFETCH(QRectF, expected);
    MainScene scene;
    scene.setImageRect(0, 0, size.width(), size.height());
    QPointF tl, br;
    scene.defaultRegionRect(tl, br);
    QCOMPARE(QRectF(tl, br), expected);
}

void SceneRegionsTest::validation_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<Points>("emitted");
    // The default rectangle for the 1920 by 1080 scene used in validation(), as corners: 768 + 384
    // = 1152 and 432 + 216 = 648.
    const Points fallback{QPointF(768, 432), QPointF(1152, 648)};
    QTest::newRow("inside") << Points{QPointF(10, 20), QPointF(200, 100)} << Points{QPointF(10, 20), QPointF(200, 100)};
    // One coordinate past the edge (2000 > 1920) discards the whole rectangle. It is not clipped.
    QTest::newRow("beyond the scene") << Points{QPointF(10, 20), QPointF(2000, 100)} << fallback;
    // The zero is used for checking only. The signal carries the negative values unchanged.
    QTest::newRow("negative counts as 0") << Points{QPointF(-5, -5), QPointF(200, 100)}
                                          << Points{QPointF(-5, -5), QPointF(200, 100)};
    QTest::newRow("empty") << Points{} << fallback;
    // Both points have y = 20, so the height is 0.
    QTest::newRow("flat") << Points{QPointF(10, 20), QPointF(200, 20)} << fallback;
}

void SceneRegionsTest::validation()
{
    QFETCH(Points, points);
    QFETCH(Points, emitted);
    MainScene scene;
    scene.setImageRect(0, 0, 1920, 1080);
    // The spy must exist before the call, as the signal is sent from within it.
    QSignalSpy changed(&scene, &MainScene::expRegionChanged);
    scene.onSetExpRegion(true, true, points);
    QVERIFY(changed.count() >= 1);
    QCOMPARE(changed.first().at(0).toBool(), true);
    // A newly made region may report more than once, so the first signal is the one examined: it
    // carries the checked points.
    QCOMPARE(changed.first().at(1).value<Points>(), emitted);
}

void SceneRegionsTest::newRegionReportsTwice()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    QSignalSpy changed(&scene, &MainScene::wBRegionChanged);
    scene.onSetWBRegion(true, true, {QPointF(100, 50), QPointF(300, 150)});
    // The first signal carries the checked points, the second comes from the new item with its own
    // corners. Both are sent before the setter returns.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(1).value<Points>(), (Points{QPointF(100, 50), QPointF(300, 150)}));
    GraphicsCustomRectItem *item = scene.regionItem(MainScene::WhiteBalanceRegion);
    QVERIFY(item);
    QCOMPARE(item->label()->toPlainText(), QStringLiteral("White Balance Region"));
    // Below Qt's default z of 0. The scan region lies at -2 and the ROI at -3, so the kinds of
    // region stack in a fixed order.
    QCOMPARE(item->zValue(), -1.0);
    QCOMPARE(item->linePen().color(), QColor(85, 255, 255));
    QCOMPARE(item->fillColor(), QColor(0, 0, 0, 0));
    // Eight points run round the rectangle starting at the top left. Index 2 is the top right and
    // index 4, half way round, the bottom right.
    QCOMPARE(item->scenePoints().size(), 8);
    QCOMPARE(item->scenePointAt(0), QPointF(100, 50));
    QCOMPARE(item->scenePointAt(4), QPointF(300, 150));
    // The existing item is moved and not replaced, so the pointer fetched above stays valid for
    // the last check.
    scene.onSetWBRegion(true, true, {QPointF(10, 10), QPointF(20, 20)});
    // An existing region reports the checked points, then its own corners.
    QCOMPARE(changed.at(2).at(1).value<Points>(), (Points{QPointF(10, 10), QPointF(20, 20)}));
    QCOMPARE(changed.last().at(1).value<Points>(), (Points{QPointF(10, 10), QPointF(20, 20)}));
    QCOMPARE(item->scenePointAt(4), QPointF(20, 20));
}

void SceneRegionsTest::disabledRegionIsNotCreated()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    QSignalSpy changed(&scene, &MainScene::bBRegionChanged);
    const Points points{QPointF(1, 1), QPointF(5, 5)};
    scene.onSetBBRegion(false, true, points);
    // One signal only: with no item made, there is nothing to send the second report.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toBool(), false);
    QCOMPARE(changed.first().at(1).value<Points>(), points);
    QVERIFY(!scene.regionItem(MainScene::BlackBalanceRegion));
}

void SceneRegionsTest::displayOptionAndFollowCursor()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1920, 1080);
    SettingIni::instance()->setDisplayOptionProperty(DisplayOptionProperty::EnableOptionFocus, false);
    scene.onSetFocusRegionV2(true, true, true, {QPointF(10, 10), QPointF(100, 100)});
    GraphicsCustomRectItem *focus = scene.regionItem(MainScene::FocusRegion);
    QVERIFY(focus->isVisible()); // a new item shows by display alone
    QVERIFY(focus->isSelectable());
    // Now that the item exists, the display option counts too. It is off, so the region is hidden.
    scene.onSetFocusRegionV2(true, true, false, {QPointF(10, 10), QPointF(100, 100)});
    QVERIFY(!focus->isVisible());
    QVERIFY(!focus->isSelectable());
    // Following shows the region despite the option and moves its centre to the middle of the
    // scene, 1920 / 2 = 960 and 1080 / 2 = 540. It cannot be selected meanwhile.
    scene.focusRegionFollowCursor(true);
    QVERIFY(focus->isVisible());
    QVERIFY(!focus->isSelectable());
    QPointF tl, br;
    // Reduces the eight points to the top-left and bottom-right corners, returned through the last
    // two arguments.
    MainScene::regionBounds(focus->scenePoints(), tl, br);
    QCOMPARE((tl + br) / 2, QPointF(960, 540));
    scene.onSetFocusRegionV2(true, true, false, focus->scenePoints());
    QVERIFY(focus->isVisible()); // following overrides the option
}

void SceneRegionsTest::roiDiffers()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    QSignalSpy changed(&scene, &MainScene::roiRegionChanged);
    const Points inside{QPointF(10, 10), QPointF(50, 40)};
    // Making a ROI gives one signal where the white balance region gives two.
    scene.onSetRoiRegion(true, true, inside);
    // The item's own first report is not forwarded.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(1).value<Points>(), inside);
    GraphicsCustomRectItem *roi = scene.regionItem(MainScene::RoiRegion);
    // No validation: points beyond the scene are reported as given.
    const Points outside{QPointF(10, 10), QPointF(5000, 5000)};
    scene.onSetRoiRegion(true, true, outside);
    QCOMPARE(changed.at(1).at(1).value<Points>(), outside);
    QCOMPARE(roi->zValue(), -3.0);
    QCOMPARE(roi->linePen().color(), QColor(255, 0, 0));
    scene.onSetRoiRegion(true, false, {QPointF(1, 1), QPointF(9, 9)});
    QVERIFY(!roi->isVisible());
    // Enabled but not displayed is reported as off.
    QCOMPARE(changed.last().at(0).toBool(), false);
    scene.clearRegionItems();
    // The ROI survives clearing as the very same item, while captionsAndClearing shows the scan
    // and exposure regions being removed.
    QCOMPARE(scene.regionItem(MainScene::RoiRegion), roi);
}

void SceneRegionsTest::rotation()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1920, 1080);
    scene.onSetExpRegion(true, true, {QPointF(100, 50), QPointF(300, 150)});
    scene.onSetRoiRegion(true, true, {QPointF(0, 0), QPointF(10, 10)});
    // The scene takes its turned size before the regions are turned, and the call below is given
    // that same new size.
    scene.setImageRect(0, 0, 1080, 1920);
    // Attached after the regions are set, so it records only what the turn sends.
    QSignalSpy roi(&scene, &MainScene::roiRegionChanged);
    scene.onRegionPosChange(90, 1080, 1920);
    GraphicsCustomRectItem *exposure = scene.regionItem(MainScene::ExposureRegion);
    QPointF tl, br;
    MainScene::regionBounds(exposure->scenePoints(), tl, br);
    // A quarter turn maps (x, y) to (1080 - y, x). The y range 50 to 150 becomes x 930 to 1030,
    // and the x range 100 to 300 becomes y 100 to 300.
    QCOMPARE(QRectF(tl, br), QRectF(QPointF(930, 100), QPointF(1030, 300)));
    QCOMPARE(scene.rotateState(), 90);
    QVERIFY(roi.count() >= 1);
    // By the same rule the corner box (0, 0) to (10, 10) ends at the right edge, x from 1080 - 10
    // = 1070 to 1080.
    QCOMPARE(roi.last().at(1).value<Points>(), (Points{QPointF(1070, 0), QPointF(1080, 10)}));
    // The angle is the state to reach and not a step to add. The scene is already at 90, so
    // nothing moves.
    scene.onRegionPosChange(90, 1080, 1920); // no further turn
    MainScene::regionBounds(exposure->scenePoints(), tl, br);
    QCOMPARE(QRectF(tl, br), QRectF(QPointF(930, 100), QPointF(1030, 300)));
}

void SceneRegionsTest::moveFocusRegionClamps()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1000, 800);
    scene.moveFocusRegionTo(QPointF(5, 5)); // no region: nothing
    scene.onSetFocusRegionV2(true, true, true, {QPointF(100, 100), QPointF(200, 180)});
    scene.moveFocusRegionTo(QPointF(990, 400));
    QPointF tl, br;
    MainScene::regionBounds(scene.regionItem(MainScene::FocusRegion)->scenePoints(), tl, br);
    // The given point becomes the centre. A box 100 wide around x = 990 would reach 1040, so it is
    // pushed back to end at 1000 with its size kept. Vertically 400 - 40 = 360 fits as it is.
    QCOMPARE(QRectF(tl, br), QRectF(900, 360, 100, 80));
    scene.moveFocusRegionTo(QPointF(-50, -50));
    MainScene::regionBounds(scene.regionItem(MainScene::FocusRegion)->scenePoints(), tl, br);
    QCOMPARE(tl, QPointF(0, 0));
}

void SceneRegionsTest::focusStateColours()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.onSetFocusRegionV2(true, true, true, {QPointF(10, 10), QPointF(100, 100)});
    GraphicsCustomRectItem *focus = scene.regionItem(MainScene::FocusRegion);
    scene.onRecvCameraFocusState(true);
    QCOMPARE(focus->linePen().color(), QColor(170, 255, 0));
    // The focus state colours the pen only until the next selection refresh, which restores the
    // region's own colour.
    scene.refreshSelection();
    QCOMPARE(focus->linePen().color(), QColor(85, 0, 255));
    // While the region is selected, the focus state leaves its pen alone.
    focus->setSelected(true);
    scene.onRecvCameraFocusState(true);
    QCOMPARE(focus->linePen().color(), QColor(85, 0, 255));
    scene.refreshSelection();
    QVERIFY(focus->isSelectedHighlight());
}

void SceneRegionsTest::captionsAndClearing()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.onSetScanRegion(true, true, {QPointF(10, 10), QPointF(100, 100)});
    scene.onSetExpRegion(true, true, {QPointF(10, 10), QPointF(100, 100)});
    GraphicsCustomRectItem *scan = scene.regionItem(MainScene::ScanRegion);
    QCOMPARE(scan->zValue(), -2.0);
    // Overwrites the caption so that the check proves translateRegionCaptions sets it anew.
    scan->setLabelText("x");
    scene.translateRegionCaptions();
    QCOMPARE(scan->label()->toPlainText(), QStringLiteral("Scan Region"));
    // The caption cannot be dragged away from its region.
    QVERIFY(!scan->label()->flags().testFlag(QGraphicsItem::ItemIsMovable));
    scene.clearRegionItems();
    QVERIFY(!scene.regionItem(MainScene::ScanRegion));
    QVERIFY(!scene.regionItem(MainScene::ExposureRegion));
}

void SceneRegionsTest::userDragReportsCorners()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    scene.onSetExpRegion(true, true, {QPointF(100, 100), QPointF(200, 200)});
    GraphicsCustomRectItem *item = scene.regionItem(MainScene::ExposureRegion);
    // Attached after the region is made, so the signals of its creation are not counted.
    QSignalSpy changed(&scene, &MainScene::expRegionChanged);
    // Drag the top-right handle left of the left side: the rectangle flips.
    item->points().at(2)->setPos(item->mapFromScene(QPointF(50, 120)));
    QVERIFY(changed.count() >= 1);
    // The corner opposite the dragged one, (100, 200), stays fixed. With the handle at (50, 120)
    // the box spans x 50 to 100 and y 120 to 200, and it is reported in order, top left first.
    QCOMPARE(changed.last().at(1).value<Points>(), (Points{QPointF(50, 120), QPointF(100, 200)}));
    // The points are renumbered after the flip: the position given to handle 2 is now that of
    // point 0.
    QCOMPARE(item->scenePointAt(0), QPointF(50, 120));
}

void SceneRegionsTest::focusCellFine()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1700, 1500);
    scene.setLocalFocusState(false, false, true);
    // The scene divides into 17 by 15 cells of 100 pixels. The focus point starts near the centre,
    // 1700 / 2 - 1 = 849 and 1500 / 2 - 1 = 749, which falls in column 8, row 7.
    QCOMPARE(scene.localFocusRectItem()->rect(), QRectF(800, 700, 100, 100));
    QCOMPARE(scene.focusPoint(), QPointF(849, 749));
    QVERIFY(scene.localFocusRectItem()->isVisible());
}

void SceneRegionsTest::focusCellCoarseClick()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1200, 1000);
    scene.setLocalFocusState(true, true, true);
    scene.setFocusPoint(QPointF(150, 10));
    // Turns the stored focus point into a column and row and moves the frame there. Setting the
    // point comes first, as it is the input.
    scene.updateLocalFocusRect();
    QCOMPARE(scene.focusColumn(), 0);
    QCOMPARE(scene.focusRow(), 0);
    // Coarse cells are 200 pixels here. Five columns take 1000 of the 1200 pixels and the rest is
    // split, so column 0 starts at x = 100 and the click at 150 lies inside it.
    QCOMPARE(scene.localFocusRectItem()->rect(), QRectF(100, 0, 200, 200));
}

void SceneRegionsTest::coarseSwitchClamps()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1200, 1000);
    QSignalSpy changed(&scene, &MainScene::clickFocusRegionChanged);
    scene.setLocalFocusState(true, true, true);
    QCOMPARE(changed.count(), 1);
    // The signal carries the grid kind (1 for coarse, 0 for fine), the column and the row. Five
    // cells each way make 4 the highest index, and both values are held to it.
    QCOMPARE(changed.first(), (QList<QVariant>{1, 4, 4}));
    scene.setLocalFocusState(false, true, false); // the grid did not change
    QCOMPARE(changed.count(), 1);
}

void SceneRegionsTest::focusGridWithoutSignal()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1700, 1500);
    QSignalSpy changed(&scene, &MainScene::clickFocusRegionChanged);
    scene.setFocusRegionGrid(0, 3, 2);
    // Setting the cell by numbers moves the frame silently, unlike setFocusRegionRect below.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(scene.focusColumn(), 3);
    QCOMPARE(scene.focusRow(), 2);
    QCOMPARE(scene.localFocusRectItem()->rect(), QRectF(300, 200, 100, 100));
    // An empty rectangle at the origin leaves the cell where it is but reports it.
    scene.setFocusRegionRect(QRect(0, 0, 0, 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first(), (QList<QVariant>{0, 3, 2}));
}

void SceneRegionsTest::focusGridRotated()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1500, 1700);
    // Sets only the state, without turning any item. The grid then counts its columns and rows for
    // the turned picture.
    scene.setRotateState(90);
    QRect cell;
    // Both numbers lie beyond the grid and are brought back to the last column and row by the time
    // the cell has been asked for.
    scene.setFocusRegionGrid(0, 20, 20);
    scene.focusCellRect(cell);
    // 15 columns and 17 rows: highest column 14, row 16.
    QCOMPARE(scene.focusColumn(), 14);
    QCOMPARE(scene.focusRow(), 16);
    // 1500 / 15 and 1700 / 17 both give 100, so the cells stay square after the turn.
    QCOMPARE(cell.size(), QSize(100, 100));

    MainScene turned;
    turned.setImageRect(0, 0, 1700, 1500);
    turned.setLocalFocusState(false, false, true);
    // Attached after the grid is set up, so the single signal counted below belongs to the turn.
    QSignalSpy changed(&turned, &MainScene::clickFocusRegionChanged);
    turned.setImageRect(0, 0, 1500, 1700);
    // The focus point follows the same rule as the regions: (x, y) becomes (1500 - y, x), and 1500
    // - 749 = 751.
    turned.onRegionPosChange(90, 1500, 1700);
    QCOMPARE(turned.rotateState(), 90);
    QCOMPARE(changed.count(), 1);
    // The focus point (849, 749) turns to (751, 849).
    QCOMPARE(turned.focusPoint(), QPointF(751, 849));
}

void SceneRegionsTest::tinySceneKeepsCell()
{
    MainScene scene;
    scene.setImageRect(0, 0, 10, 10);
    scene.setFocusRegionGrid(0, 3, 2);
    // A point normally picks the cell by division by the cell size. That size is 0 here, so the
    // point is ignored and column 3, row 2 remain.
    scene.setFocusPoint(QPointF(5, 5));
    QRect cell;
    scene.focusCellRect(cell); // cells of 0 pixels: no division
    QCOMPARE(scene.focusColumn(), 3);
    QCOMPARE(scene.focusRow(), 2);
    QCOMPARE(cell.size(), QSize(0, 0));
}

void SceneRegionsTest::cellBeyondRightEdgeMovesLeft()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1700, 1500);
    // The rectangle's origin is subtracted from the cell position, so -50 shifts the grid 50
    // pixels to the right.
    scene.setFocusRegionRect(QRect(-50, 0, 0, 0));
    QRect cell;
    scene.setFocusRegionGrid(0, 16, 0);
    // Moving left by one cell of 100 turns 1650.5 into 1550.5, which the integer rectangle holds
    // as 1550.
    scene.focusCellRect(cell);
    // x = 1600 + 0.5 + 50 would end at 1750 > 1700: one cell to the left.
    QCOMPARE(cell.x(), 1550);
}

void SceneRegionsTest::selection()
{
    MainScene scene;
    scene.setImageRect(0, 0, 800, 600);
    auto *a = new RecordingShape(&scene, 17);
    auto *b = new RecordingShape(&scene, 17);
    scene.addShape(a, false);
    scene.addShape(b, false);
    scene.loadImageMetadata();
    scene.measureScaleItem()->setShapeVisible(true);
    QSignalSpy selected(&scene, &MainScene::itemSelected);
    scene.setDrawType(DrawTrack);
    // Drops whatever the change of mode sent, so that the count below concerns the refresh alone.
    selected.clear();
    // Selecting a label counts as selecting its shape, which is why the shape turns up in
    // selectedShapes().
    b->label()->setSelected(true);
    // Outside select mode the refresh returns no ids and sends no signal, though selectedShapes()
    // and selectedScaleBar() still find what is selected.
    QVERIFY(scene.refreshSelection().isEmpty());
    QCOMPARE(selected.count(), 0);
    QCOMPARE(scene.selectedShapes(), QList<GraphicsItemBase *>{b});
    scene.measureScaleItem()->setSelected(true);
    scene.refreshSelection();
    QVERIFY(!scene.measureScaleItem()->isSelectedHighlight());
    QVERIFY(scene.selectedScaleBar());
    scene.setDrawType(DrawSelect);
    selected.clear();
    // Both are selected again after the change of mode, so the checks do not depend on whether the
    // change keeps a selection.
    b->label()->setSelected(true);
    scene.measureScaleItem()->setSelected(true);
    // The scale bar is highlighted but has no place in the list of ids.
    QCOMPARE(scene.refreshSelection(), QList<int>{b->graphicsId()});
    QCOMPARE(selected.count(), 1);
    QVERIFY(scene.measureScaleItem()->isSelectedHighlight());
    scene.clearSelection();
    scene.refreshSelection();
    QCOMPARE(selected.count(), 2);
    // An emptied selection is reported too, as an empty list.
    QVERIFY(selected.last().first().value<QList<int>>().isEmpty());

    for (int n : {1, 2, 5}) {
        auto *mark = new RecordingShape(&scene, DrawSerialNumber);
        mark->setSerialNumber(n);
        scene.addShape(mark, false);
    }
    // One more than the highest number in use. The gaps at 3 and 4 are not filled.
    QCOMPARE(scene.nextSerialNumber(), 6);
}

// Hundreds of shapes selected or cleared at once are reported as one change
// of the whole scene (Qt then drops the requests of every shape and label);
// a few as the rectangles of their own items.
void SceneRegionsTest::manySelectedRepaintWholeScene()
{
    MainScene scene;
    scene.setImageRect(0, 0, 1000, 700);
    // Switched on before the import so that lines and rectangles come with labels, which ask for
    // repaints of their own.
    scene.setDrawProperty({{DrawProperty::LineShowLength, true}, {DrawProperty::RectShowWidth, true}});
    QJsonArray shapes;
    for (int n = 0; n < 300; ++n) {
        // Twenty per row in 15 rows. The last shape starts at x = 30 + 19 * 47 = 923 and y = 30 +
        // 14 * 43 = 632, so all of them fit the 1000 by 700 scene.
        const double x = 30 + (n % 20) * 47, y = 30 + (n / 20) * 43;
        const QJsonArray points{QJsonObject{{"x", x}, {"y", y}}, QJsonObject{{"x", x + 20}, {"y", y + 12}}};
        shapes.append(QJsonObject{{"type", n % 2 ? 4 : 17}, {"point", points}});
    }
    scene.importItemsJson(QString::fromUtf8(QJsonDocument(shapes).toJson()), 1);
    QCOMPARE(scene.shapeList().size(), 300);
    scene.setDrawType(DrawSelect);
    QSignalSpy changed(&scene, &QGraphicsScene::changed);
    // The scene sends its changes from the event loop. Those of the import are let through and
    // dropped before anything is measured.
    QCoreApplication::processEvents();
    changed.clear();
    auto selectArea = [&scene](const QRectF &rect) {
        QPainterPath area;
        area.addRect(rect);
        scene.setSelectionArea(area, Qt::IntersectsItemShape);
        // Selecting alone does not update the highlights or give the ids, so each selection is
        // followed by a refresh. The new area replaces the previous selection.
        return scene.refreshSelection().size();
    };
    // Every rectangle the scene reports from the event loop after a change.
    auto reported = [&changed] {
        changed.clear();
        // Waits up to five seconds for the first signal. The extra rounds afterwards collect
        // changes that arrive later, so a stray small rectangle would not go unseen.
        changed.wait(5000);
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
        QList<QRectF> rects;
        for (const QList<QVariant> &signal : qAsConst(changed))
            rects += signal.first().value<QList<QRectF>>();
        return rects;
    };
    const QList<QRectF> whole{scene.sceneRect()};

    QCOMPARE(selectArea(QRectF(0, 0, 1000, 700)), 300);
    QCOMPARE(reported(), whole);
    // From all to a few: hundreds cleared.
    const int few = selectArea(QRectF(25, 25, 60, 20));
    QVERIFY(few > 0 && few < 5);
    QCOMPARE(reported(), whole);
    scene.clearSelection();
    QVERIFY(scene.refreshSelection().isEmpty());
    // The result is not used. The call flushes the repaints of the clearing, so that the next
    // measurement holds only the step from none to a few.
    reported();
    // From none to a few.
    QCOMPARE(selectArea(QRectF(25, 25, 60, 20)), few);
    const QList<QRectF> rects = reported();
    // Without this check an empty list would pass the loop below unnoticed.
    QVERIFY(!rects.isEmpty());
    for (const QRectF &r : rects)
        QVERIFY(r.width() < 200 && r.height() < 200);
    // No refresh follows, so the next one sees the change from a few to all in a single step.
    scene.clearSelection();
    QCOMPARE(selectArea(QRectF(0, 0, 1000, 700)), 300);
    QCOMPARE(reported(), whole);
    scene.clearSelection();
    QVERIFY(scene.refreshSelection().isEmpty());
    // Clearing all 300 is reported like selecting them, as one rectangle equal to the scene.
    QCOMPARE(reported(), whole);
}

QTEST_MAIN(SceneRegionsTest)
#include "test_scene_regions.moc"
