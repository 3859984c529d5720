// Two-point shapes drawn by press, drag and release in a shown still tab, as
// a user drags one out: the shape seen at the release is the one kept (in
// the scene, in the result table, one undo step that takes it back), it
// survives the next tool; the consumed kinds report what was dragged. A
// press and release on one spot (or a jitter below the drag distance) is
// still a click that the next click finishes.
#include <QtTest>

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/DrawTool.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "testsupport/ViewMouse.h"
#include "render/GraphicsView.h"
#include "view/VideoWidget.h"

#include <QLineF>
#include <QPixmap>
#include <QUndoStack>

#include <cmath>

namespace {

enum Outcome { Kept, LineLength, CropRect, Calibration, ColourSelection };

// Within the rounding of a scene point to a viewport pixel and back.
bool near(const QPointF &a, const QPointF &b) { return QLineF(a, b).length() < 1.5; }
bool near(double a, double b) { return std::abs(a - b) < 1.5; }
bool near(const QRectF &a, const QRectF &b) { return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight()); }

struct Tab
{
    Tab()
        : widget(&window, false)
    {
        window.resize(900, 700);
        widget.setGeometry(10, 10, 860, 660);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        QPixmap pixmap(800, 600);
        pixmap.fill(QColor(90, 90, 90));
        widget.setImage(pixmap, false);
        widget.fitImageToView(1.0);
        scene = widget.scene();
    }
    ViewMouse mouse() { return ViewMouse{widget.graphicsView()}; }
    // The result table's item row of the shape, -1 when it has none.
    int tableRow(const GraphicsItemBase *shape) const
    {
        ExpandableTableWidget *table = widget.tableWidget();
        for (int row = 1; row < table->rowCount(); ++row)
            if (!table->isLayerRow(row) && table->item(row, 1)
                && table->item(row, 1)->data(Qt::UserRole).toInt() == shape->graphicsId())
                return row;
        return -1;
    }

    QWidget window;
    bool exposed = false;
    VideoWidget widget;
    MainScene *scene = nullptr;
};

} // namespace

class DrawingByDragTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml"))); }
    void pressDragRelease_data();
    void pressDragRelease();
    void clickStaysAClick_data();
    void clickStaysAClick();
};

void DrawingByDragTest::pressDragRelease_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("outcome");
    const struct { const char *name; int mode; Outcome outcome; } rows[] = {
        {"line", 4, Kept},
        {"horizontal line", 6, Kept},
        {"vertical line", 7, Kept},
        {"arrow mark", 43, Kept},
        {"rectangle", 17, Kept},
        {"rectangle mark", 41, Kept},
        {"radius circle", 21, Kept},
        {"diameter circle", 22, Kept},
        {"two-point ellipse", 23, Kept},
        {"measured length", 52, LineLength},
        {"crop rectangle", 47, CropRect},
        {"calibration line", 39, Calibration},
        {"colour selection", -3, ColourSelection},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.mode << int(row.outcome);
}

void DrawingByDragTest::pressDragRelease()
{
    QFETCH(int, mode);
    QFETCH(int, outcome);
    Tab tab;
    QVERIFY(tab.exposed);
    QSignalSpy length(tab.scene, &MainScene::signalGetLineLength);
    QSignalSpy crop(tab.scene, &MainScene::signalSendCropRect);
    QSignalSpy calibration(tab.scene, &MainScene::caliOver);
    QSignalSpy colour(tab.scene, &MainScene::getSelectionAvgColor);
    QUndoStack *undo = tab.widget.undoStack();
    const QPointF from(60, 50), to(180, 140);
    tab.scene->setDrawType(DrawType(mode));
    tab.mouse().drag(from, to);

    DrawTool *tool = DrawTool::findTool(tab.scene, mode);
    QVERIFY(tool);
    QVERIFY2(!tool->shapeInProgress(), "the dragged shape is still being drawn");
    switch (Outcome(outcome)) {
    case LineLength:
        QCOMPARE(length.size(), 1);
        QVERIFY(near(length.at(0).at(0).toDouble(), QLineF(from, to).length()));
        break;
    case CropRect:
        QCOMPARE(crop.size(), 1);
        QVERIFY(near(crop.at(0).at(0).toRectF(), QRectF(from, to)));
        break;
    case Calibration:
        QCOMPARE(calibration.size(), 1);
        QVERIFY(near(calibration.at(0).at(0).toDouble(), QLineF(from, to).length()));
        break;
    case ColourSelection:
        QCOMPARE(colour.size(), 1);
        QVERIFY(near(colour.at(0).at(0).toRectF(), QRectF(from, to)));
        break;
    case Kept:
        break;
    }
    if (outcome != Kept) {
        QVERIFY(tab.scene->shapeList().isEmpty());
        QCOMPARE(undo->count(), 0);
        return;
    }

    QCOMPARE(tab.scene->shapeList().size(), 1);
    QPointer<GraphicsItemBase> shape = tab.scene->shapeList().first();
    QCOMPARE(shape->typeId(), mode);
    QVERIFY(shape->isDrawingFinished());
    const QList<QPointF> points = shape->scenePoints();
    QCOMPARE(points.size(), 2);
    QVERIFY(near(points.first(), from));
    // The constrained lines keep one coordinate of the first point.
    if (mode == 6)
        QVERIFY(near(points.last().x(), to.x()));
    else if (mode == 7)
        QVERIFY(near(points.last().y(), to.y()));
    else
        QVERIFY(near(points.last(), to));
    QVERIFY(tab.tableRow(shape) > 0);

    // The next tool keeps it.
    tab.scene->setDrawType(DrawSelect);
    QVERIFY(shape && tab.scene->shapeList().contains(shape.data()));
    QVERIFY(tab.tableRow(shape) > 0);

    // One undo step takes it out of the scene and the table, redo brings
    // it back (the first shape's layer is a step of its own).
    QVERIFY(undo->canUndo());
    undo->undo();
    QVERIFY(tab.scene->shapeList().isEmpty());
    QCOMPARE(tab.tableRow(shape), -1);
    undo->redo();
    QCOMPARE(tab.scene->shapeList(), QList<GraphicsItemBase *>{shape.data()});
    QVERIFY(tab.tableRow(shape) > 0);
}

void DrawingByDragTest::clickStaysAClick_data()
{
    QTest::addColumn<QPointF>("releaseOffset");
    QTest::newRow("same spot") << QPointF();
    QTest::newRow("jitter below the drag distance") << QPointF(1, 0);
}

void DrawingByDragTest::clickStaysAClick()
{
    QFETCH(QPointF, releaseOffset);
    Tab tab;
    QVERIFY(tab.exposed);
    tab.scene->setDrawType(DrawType(17));
    ViewMouse mouse = tab.mouse();
    const QPointF from(60, 50), to(180, 140);
    mouse.move(from);
    mouse.press(from);
    mouse.move(from + releaseOffset, Qt::LeftButton);
    mouse.release(from + releaseOffset);
    DrawTool *tool = DrawTool::findTool(tab.scene, 17);
    QVERIFY(tool->shapeInProgress());
    QVERIFY(tab.scene->shapeList().isEmpty());
    mouse.move(to);
    QVERIFY(tool->shapeInProgress());
    mouse.click(to);
    QVERIFY(!tool->shapeInProgress());
    QCOMPARE(tab.scene->shapeList().size(), 1);
    const QList<QPointF> points = tab.scene->shapeList().first()->scenePoints();
    QVERIFY(near(points.last(), to));
}

QTEST_MAIN(DrawingByDragTest)
#include "test_gui_drawing_by_drag.moc"
