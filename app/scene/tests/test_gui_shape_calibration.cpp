// Shapes that enter an image tab without being drawn with the mouse (put in
// with addShape, loaded from saved layers or a template, made by the edge
// tool, brought back by undo or redo) measure with the tab's calibration and
// unit, whether the calibration came before or after them: the shape's
// values and its result-table cells.
#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>
#include <QtTest>

#include "calibration/UnitConverter.h"
#include "testsupport/CalibrationRecords.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/DrawTool.h"
#include "scene/EdgeDetectInfo.h"
#include "scene/MainScene.h"
#include "view/RemoveLayerCommand.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/MeasureTextFormatter.h"
#include "view/VideoWidget.h"

#include <memory>

namespace {

enum Route { AddShape, SavedLayers, Template, EdgeTool };

struct ShapeCase
{
    int kind;
    QList<QPointF> points;
    // Value kind and result column with the expected millimetres.
    QList<std::tuple<int, int, QString>> values;
};

// 1 mm = 500 pixels (2 um per pixel): a 200 pixel length is 0.40 mm.
const QList<ShapeCase> &shapeCases()
{
    static const QList<ShapeCase> cases = {
        {4, {{100, 100}, {300, 100}}, {{MeasureLength, 2, "0.40"}}},
        {17, {{100, 150}, {300, 250}}, {{MeasureWidth, 8, "0.40"}, {MeasureHeight, 9, "0.20"}}},
        // Three points of the circle about (300, 300) with radius 100.
        {20, {{200, 300}, {300, 200}, {400, 300}}, {{MeasureRadius, 10, "0.20"}, {MeasureDiameter, 11, "0.40"}}},
    };
    return cases;
}

// What the main window does with a chosen calibration and unit.
void applyCalibration(VideoWidget &view)
{
    const CalibrateData c = millimetreCalibration(QStringLiteral("C"), 1.0, 500.0);
    view.setUnit(UnitConverter::instance()->unitId(QStringLiteral("mm")));
    view.refreshItems(c.real);
    view.setCalibration(c, true);
}

// A shape put together in code as a drawing tool does it, point by point
// with the scene's calibration, then handed to the scene.
GraphicsItemBase *buildShape(MainScene *scene, const ShapeCase &c)
{
    GraphicsItemBase *shape = createGraphicsItem(c.kind, scene);
    for (int i = 0; i < c.points.size(); ++i) {
        if (i > 0)
            shape->setPointPos(shape->pointCount(), c.points.at(i));
        if (!shape->isComplete())
            shape->addPoint(c.points.at(i), scene->micronsPerPixel());
    }
    shape->updateGeometry();
    return shape;
}

// The shape objects of the cases, as a template or a layer document keeps
// them; built in a scene of their own.
QJsonArray shapeObjects()
{
    MainScene scene;
    scene.setImageRect(0, 0, 640, 480);
    QJsonArray objects;
    int id = 1;
    for (const ShapeCase &c : shapeCases()) {
        std::unique_ptr<GraphicsItemBase> shape(buildShape(&scene, c));
        shape->setGraphicsId(id++);
        shape->setLayerName(QStringLiteral("Layer 01"));
        objects.append(shape->toJson(1.0));
    }
    return objects;
}

QString layerDocument()
{
    QJsonArray info;
    info.append(QJsonObject{{"Name", "Layer 01"}, {"Checked", true}, {"Expandable", true}, {"Show", true}});
    for (const QJsonValue &shape : shapeObjects())
        info.append(shape);
    const QJsonObject document{{"LayerInfo", info}, {"LayerVersion", QJsonObject{{"LayerVersion", "V1.0.1"}}}};
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

// The detector's answer in region mode: one shape of the scene's kind from
// the found points; the edge tool's rectangle in progress is what it answers.
void snapFromRegion(MainScene *scene, const ShapeCase &c)
{
    scene->setDrawType(c.kind);
    scene->setEdgeDetectMode(RegionShape);
    scene->setEdgeDetectEnable(true);
    DrawTool *tool = DrawTool::findTool(scene, DrawEdgeSnap);
    QVERIFY(tool);
    GraphicsItemBase *region = createGraphicsItem(41, scene);
    region->addPoint(QPointF(10, 10), scene->micronsPerPixel());
    region->setPointPos(2, QPointF(600, 450));
    tool->setShapeInProgress(region);
    EdgeDetectInfo result;
    result.mode = RegionShape;
    result.shapeType = c.kind;
    result.shapeCount = 1;
    result.points = c.points.toVector();
    scene->createSnappedItem(result);
    QVERIFY(!tool->shapeInProgress());
}

void putShapes(VideoWidget &view, Route route)
{
    MainScene *scene = view.scene();
    switch (route) {
    case AddShape:
        for (const ShapeCase &c : shapeCases()) {
            GraphicsItemBase *shape = buildShape(scene, c);
            shape->setDrawingFinished(true);
            scene->addShape(shape, false);
        }
        break;
    case SavedLayers:
        view.loadGraphics(layerDocument());
        break;
    case Template:
        view.loadGraphics(QString::fromUtf8(QJsonDocument(shapeObjects()).toJson()));
        break;
    case EdgeTool:
        for (const ShapeCase &c : shapeCases())
            snapFromRegion(scene, c);
        break;
    }
}

// Compares every shape's values and result cells with the cases.
void checkMillimetres(VideoWidget &view)
{
    const QList<GraphicsItemBase *> shapes = view.scene()->shapeList();
    QCOMPARE(shapes.size(), shapeCases().size());
    ExpandableTableWidget *table = view.tableWidget();
    for (int i = 0; i < shapes.size(); ++i) {
        GraphicsItemBase *shape = shapes.at(i);
        const ShapeCase &c = shapeCases().at(i);
        QCOMPARE(shape->typeId(), c.kind);
        const int row = view.findTableRowByItemId(shape);
        QVERIFY2(row > 0, qPrintable(shape->typeName()));
        for (const auto &[valueKind, column, millimetres] : c.values) {
            const QTableWidgetItem *cell = table->item(row, column);
            const QString what = QStringLiteral("%1 value %2: label %3, cell %4")
                                     .arg(shape->typeName())
                                     .arg(valueKind)
                                     .arg(shape->measurementText(), cell ? cell->text() : QString());
            QVERIFY2(shape->valueText(valueKind) == millimetres, qPrintable(what));
            QVERIFY2(cell && cell->text() == millimetres + "mm", qPrintable(what));
        }
    }
}

enum Restore { RedoneAdd, UndoneDelete, UndoneLayerRemoval };

// A shown 640 x 480 image tab, the unit converter's current view meanwhile.
struct ImageTab
{
    ImageTab()
    {
        view.setImage(QPixmap(640, 480), false);
        view.resize(900, 700);
        view.show();
        UnitConverter::instance()->setCurrentView(&view);
    }
    ~ImageTab() { UnitConverter::instance()->setCurrentView(nullptr); }
    VideoWidget view{nullptr, false};
};

} // namespace

class ShapeCalibrationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
        QMap<int, QVariant> columns;
        for (int column = 2; column < 16; ++column)
            columns.insert(column, true);
        SettingIni::instance()->setMeasurementSheetProperties(columns);
    }
    void cleanup() { UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix")); }
    void valuesFollowCalibration_data();
    void valuesFollowCalibration();
    void restoredShapesFollowCalibration_data();
    void restoredShapesFollowCalibration();
};

void ShapeCalibrationTest::valuesFollowCalibration_data()
{
    QTest::addColumn<int>("route");
    QTest::addColumn<bool>("calibrateFirst");
    const std::pair<const char *, Route> routes[] = {
        {"addShape", AddShape}, {"saved layers", SavedLayers}, {"template", Template}, {"edge tool", EdgeTool}};
    for (const auto &[name, route] : routes) {
        QTest::addRow("%s, then calibration", name) << int(route) << false;
        QTest::addRow("calibration, then %s", name) << int(route) << true;
    }
}

void ShapeCalibrationTest::valuesFollowCalibration()
{
    QFETCH(int, route);
    QFETCH(bool, calibrateFirst);
    ImageTab tab;
    QVERIFY(QTest::qWaitForWindowExposed(&tab.view));
    VideoWidget &view = tab.view;

    if (calibrateFirst)
        applyCalibration(view);
    putShapes(view, Route(route));
    if (!calibrateFirst)
        applyCalibration(view);

    checkMillimetres(view);
}

void ShapeCalibrationTest::restoredShapesFollowCalibration_data()
{
    QTest::addColumn<int>("restore");
    QTest::newRow("redone add") << int(RedoneAdd);
    QTest::newRow("undone delete") << int(UndoneDelete);
    QTest::newRow("undone layer removal") << int(UndoneLayerRemoval);
}

// Shapes out of the scene on the undo stack while the calibration changes
// measure with the new one when they come back.
void ShapeCalibrationTest::restoredShapesFollowCalibration()
{
    QFETCH(int, restore);
    ImageTab tab;
    QVERIFY(QTest::qWaitForWindowExposed(&tab.view));
    VideoWidget &view = tab.view;
    putShapes(view, AddShape);
    QUndoStack *stack = view.undoStack();
    switch (Restore(restore)) {
    case RedoneAdd:
        while (stack->canUndo())
            stack->undo();
        break;
    case UndoneDelete:
        view.delAllItem();
        break;
    case UndoneLayerRemoval:
        QCOMPARE(view.tableWidget()->layerName(1), QStringLiteral("Layer 01"));
        stack->push(new RemoveLayerCommand({1}, view.scene(), &view));
        break;
    }
    QVERIFY(view.scene()->shapeList().isEmpty());

    applyCalibration(view);
    if (restore == RedoneAdd) {
        while (stack->canRedo())
            stack->redo();
    } else {
        stack->undo();
    }
    checkMillimetres(view);
}

QTEST_MAIN(ShapeCalibrationTest)
#include "test_gui_shape_calibration.moc"
