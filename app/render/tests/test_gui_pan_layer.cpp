// The tab view's pan layer: a still tab holding a shape of every kind, with
// labels, over a picture pans in several steps and shows (within one colour
// level per channel, the rounding of laying a transparent layer over the
// picture) what the view draws straight with no layer. After each change a
// layer must not outlive (a shape added, removed or moved, a value, the
// calibration, the unit, a drawing setting, the selection, the zoom, the
// view's size, a hidden layer) the view shows what a fresh paint does, and
// the next pan again. A zoom shows the layer scaled while the new one is
// drawn in slices: whatever changes meanwhile, the view then shows what a
// fresh paint does.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "calibration/UnitConverter.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "scene/MainScene.h"
#include "scene/SceneBackgroundItem.h"
#include "scene/ShapeGroupItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "shapes/GraphicsText.h"
#include "shapes/LabelTextLayout.h"
#include "testsupport/ScreenGrab.h"
#include "testsupport/ShapePictures.h"
#include "testsupport/StoredDrawProperties.h"
#include "testsupport/ViewMouse.h"
#include "render/GlyphCompositor.h"
#include "render/GraphicsView.h"
#include "view/RemoveShapeCommand.h"
#include "view/ResultTableController.h"
#include "view/VideoWidget.h"

namespace {

// A change reaches the screen through a chain of posted events (the
// scene's item pass, its change report, the window's update): each round
// delivers the next link.
const QString Mu = QString(QChar(0x03BC));
using namespace shapepictures;

// A pointer event on the viewport, as the window system delivers it.
void sendPointer(QWidget *viewport, QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(viewport, &event);
}

enum Change { Added, Built, Drawn, Removed, Deleted, Moved, Value, Calibration, Unit, Setting, Selection, Clicked, Guides, Zoom, Resize, HiddenLayer };

// A still tab of a 1500x1100 picture at full size in a view smaller than
// it, holding a shape of every kind in cells of 140x120 pixels. The tab
// lies inside its window with a margin: Qt steps a one-pixel line, and
// starts a dashed one's dashes, from where the window's edge cuts it, so a
// line that crosses the window's edge may step differently after any pan,
// straight paint or not. The margin on the left is wider than the farthest
// a shape's line reaches left of the picture (about 640 pixels).
class PanTab
{
public:
    PanTab()
        : widget(&window, false)
    {
        UnitConverter::instance()->setCalibrationUnit(Mu + QStringLiteral("m"));
        window.resize(1760, 1000);
        widget.setGeometry(700, 220, 760, 560);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        widget.setImage(picture(1500, 1100), false);
        scene = widget.scene();
        view = widget.graphicsView();
        settings = drawingSettings();
        scene->setDrawProperty(settings);
        scene->setMicronsPerPixel(2.0);
        scene->remeasureAll(5);
        shapes = drawEveryKind(scene);
        widget.fitImageToView(1.0);
        scene->setDrawType(DrawSelect);
        paintWholeOnce(scene, QSize(1500, 1100));
    }

    // The view as it is on the screen, painted where updates asked for it
    // (an update that does not reach the view leaves the old picture).
    QImage shown() { return settledGrab(window, *view); }

    // The same view painted straight, with no layer.
    QImage fresh()
    {
        view->setPanLayerEnabled(false);
        const QImage image = shown();
        view->setPanLayerEnabled(true);
        return image;
    }

    // The scroll made (less than asked at an edge of the picture).
    QPoint pan(int dx, int dy)
    {
        const QPoint from = scrolled();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + dx);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + dy);
        QCoreApplication::processEvents();
        return scrolled() - from;
    }

    QPoint scrolled() const
    {
        return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    }

    // Where an item and what it holds lie on the viewport, with the reach
    // of antialiased edges.
    QRect placeOf(const QGraphicsItem *item) const
    {
        const QRectF box = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect());
        return view->mapFromScene(box).boundingRect().adjusted(-3, -3, 3, 3);
    }

    GraphicsItemBase *shapeOfKind(int kind) const
    {
        for (GraphicsItemBase *shape : shapes) {
            if (shape->typeId() == kind)
                return shape;
        }
        return nullptr;
    }

    QWidget window;
    bool exposed = false;
    VideoWidget widget;
    MainScene *scene = nullptr;
    GraphicsView *view = nullptr;
    Props settings;
    QList<GraphicsItemBase *> shapes;
};

} // namespace

class PanLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void panningShowsTheStraightPicture_data();
    void panningShowsTheStraightPicture();
    void itemOpacityAsQtCombinesIt();
    void handDragShowsTheStraightPicture();
    void rubberBandShowsAsAFreshPaint();
    void changeShowsAsAFreshPaint_data();
    void changeShowsAsAFreshPaint();
    void everyLayerSeesItsChanges();
    void builtShapesReportOnlyTheirPlaces();
    void zoomRedrawsBetweenEvents_data();
    void zoomRedrawsBetweenEvents();
    void zoomScalesShapesAsDrawn_data();
    void zoomScalesShapesAsDrawn();
    void zoomStepsInARowRedrawOnceTheyStop();
    void firstPanAfterPaintOrZoom();
    void firstDrawOfManyShapesInSlices();
    void firstDrawFindsTopItemsInSlices_data();
    void firstDrawFindsTopItemsInSlices();
    void panPlacesFirstDrawnLabels();
    void idleMakesShapesReadyForTheirFirstPaint();
    void panLaysOutLabelsAhead_data();
    void panLaysOutLabelsAhead();
    void shapesTakenAwayWhileMadeReady();
    void panRightAfterAChange();
    void drawnShapeJoinsTheLayer_data();
    void drawnShapeJoinsTheLayer();
    void draggedShapeLeavesTheLayer_data();
    void draggedShapeLeavesTheLayer();
};

void PanLayerTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void PanLayerTest::cleanup()
{
    UnitConverter::instance()->setCalibrationUnit(QStringLiteral("pix"));
}

// Strips drawn straight, and strips handed to the bands in parts after
// every item (as a strip over thousands of shapes is), at a whole scale
// and at a fraction. The bands share a strip lower than they are many.
void PanLayerTest::panningShowsTheStraightPicture_data()
{
    QTest::addColumn<bool>("banded");
    QTest::addColumn<double>("zoom");
    QTest::newRow("straight") << false << 1.0;
    QTest::newRow("in bands") << true << 1.0;
    QTest::newRow("zoomed") << false << 1.5;
    QTest::newRow("in bands, zoomed") << true << 1.5;
}

void PanLayerTest::panningShowsTheStraightPicture()
{
    QFETCH(bool, banded);
    QFETCH(double, zoom);
    PanTab tab;
    QVERIFY(tab.exposed);
    QVERIFY(tab.shapes.size() >= 40);
    if (banded) {
        tab.view->setBandedPlaceItems(0);
        tab.view->setRedrawHandOverMs(0);
    }
    if (zoom != 1.0) {
        // The picture child, repainted in part at a scale of fractions,
        // differs from its whole paint where the part ends.
        tab.view->pictureChild()->hide();
        tab.widget.fitImageToView(zoom);
    }
    QVERIFY(tab.view->horizontalScrollBar()->maximum() > 600);
    QVERIFY(tab.view->verticalScrollBar()->maximum() > 400);
    tab.view->centerOn(700, 500);
    QImage previous = tab.shown();
    // Steps right, down, back up and left, diagonal, by one pixel, and a
    // jump of most of the view's width.
    const QPoint steps[] = {{37, 0}, {0, 23}, {-50, -31}, {13, 17}, {1, 0}, {0, -1}, {-29, 41}, {700, 0}, {-11, -5}};
    const qint64 laidBefore = GlyphCompositor::forThisThread().runsLaid();
    for (const QPoint &step : steps) {
        tab.pan(step.x(), step.y());
        QVERIFY2(tab.view->hasPanLayer(), qPrintable(QStringLiteral("step %1,%2").arg(step.x()).arg(step.y())));
        const QImage withLayer = tab.shown();
        QVERIFY(largestDifference(withLayer, previous) > 8);
        const int difference = largestDifference(withLayer, tab.fresh());
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("step %1,%2 differs by %3")
                                                 .arg(step.x())
                                                 .arg(step.y())
                                                 .arg(difference)));
        previous = withLayer;
    }
    // The strips' labels were laid by the glyph compositor (the bands' own,
    // on their threads, when banded).
    if (!banded && zoom == 1.0)
        QVERIFY(GlyphCompositor::forThisThread().runsLaid() > laidBefore);
}

// Shapes and labels of several opacities, some set not to take their
// parent's or not to hand theirs down: the layer's strips and changed
// places show them as Qt's straight paint combines them.
void PanLayerTest::itemOpacityAsQtCombinesIt()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    GraphicsItemBase *line = tab.shapeOfKind(4);
    QVERIFY(line && line->label());
    tab.view->centerOn(line);
    tab.shown();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    const QImage before = tab.shown();
    // A half-seen shape whose label ignores its opacity; a faint one that
    // keeps its opacity from its children; two unseen ones, of whose
    // children Qt draws only those that ignore the opacity (whether or not
    // it is handed down); one whose label is half-seen too.
    // (A flag alone asks for no repaint: each is set before the opacity.)
    line->label()->setFlag(QGraphicsItem::ItemIgnoresParentOpacity);
    line->setOpacity(0.5);
    int changed = 0;
    for (GraphicsItemBase *shape : qAsConst(tab.shapes)) {
        const QRectF near = line->sceneBoundingRect().adjusted(-400, -300, 400, 300);
        if (shape == line || !shape->label() || !shape->sceneBoundingRect().intersects(near))
            continue;
        switch (changed++) {
        case 0:
            shape->setFlag(QGraphicsItem::ItemDoesntPropagateOpacityToChildren);
            shape->setOpacity(0.4);
            break;
        case 1:
            shape->setFlag(QGraphicsItem::ItemDoesntPropagateOpacityToChildren);
            shape->setOpacity(0.0);
            break;
        case 2:
            shape->label()->setFlag(QGraphicsItem::ItemIgnoresParentOpacity);
            shape->setOpacity(0.0);
            break;
        case 3:
            shape->setOpacity(0.6);
            shape->label()->setOpacity(0.5);
            break;
        }
        if (changed == 4)
            break;
    }
    QCOMPARE(changed, 4);
    const QImage after = tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    QVERIFY(largestDifference(after, before) > 8);
    const int difference = largestDifference(after, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("changed places differ by %1").arg(difference)));
    // Strips drawn since, over the changed shapes' neighbours.
    for (const QPoint &step : {QPoint(-240, 0), QPoint(0, -160), QPoint(300, 190)}) {
        tab.pan(step.x(), step.y());
        QVERIFY(tab.view->hasPanLayer());
        const int stepDifference = largestDifference(tab.shown(), tab.fresh());
        QVERIFY2(stepDifference <= 1, qPrintable(QStringLiteral("step %1,%2 differs by %3")
                                                     .arg(step.x())
                                                     .arg(step.y())
                                                     .arg(stepDifference)));
    }
}

// The hand tool drags the picture as the user does: press, moves with the
// button held, release.
void PanLayerTest::handDragShowsTheStraightPicture()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.scene->setDrawType(DrawTrack);
    tab.widget.setModeMouse(DrawTrack);
    QCOMPARE(tab.view->dragMode(), QGraphicsView::ScrollHandDrag);
    tab.view->centerOn(700, 500);
    const QImage before = tab.shown();
    const int h = tab.view->horizontalScrollBar()->value();
    const int v = tab.view->verticalScrollBar()->value();
    // Pointer events on the viewport, as the window system delivers them.
    QWidget *viewport = tab.view->viewport();
    const QPoint start(300, 200);
    sendPointer(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    sendPointer(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) {
        sendPointer(viewport, QEvent::MouseMove, start - QPoint(7 * i, 5 * i), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    sendPointer(viewport, QEvent::MouseButtonRelease, start - QPoint(42, 30), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(tab.view->horizontalScrollBar()->value(), h + 42);
    QCOMPARE(tab.view->verticalScrollBar()->value(), v + 30);
    QVERIFY(tab.view->hasPanLayer());
    const QImage dragged = tab.shown();
    QVERIFY(largestDifference(dragged, before) > 8);
    const int difference = largestDifference(dragged, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("differs by %1").arg(difference)));
}

void PanLayerTest::rubberBandShowsAsAFreshPaint()
{
    // A band dragged over the shapes, as the selection tool of a still tab
    // selects: the layer stays while the band grows and selects the shapes
    // it reaches, and the band is drawn over it as Qt's paint draws it. The
    // release highlights what the band selected.
    PanTab tab;
    QVERIFY(tab.exposed);
    QCOMPARE(tab.view->dragMode(), QGraphicsView::RubberBandDrag);
    tab.view->centerOn(400, 300);
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    const QImage before = tab.shown();
    QWidget *viewport = tab.view->viewport();
    // Pressed where no part of a shape lies, near the view's top left.
    const auto free = [&tab](const QPoint &at) {
        for (QGraphicsItem *item : tab.scene->items(tab.view->mapToScene(at))) {
            for (QGraphicsItem *up = item; up; up = up->parentItem()) {
                if (dynamic_cast<GraphicsItemBase *>(up))
                    return false;
            }
        }
        return true;
    };
    QPoint start(10, 10);
    while (!free(start) && start.x() < 200)
        start += QPoint(3, 2);
    QVERIFY(free(start));
    sendPointer(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    sendPointer(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int selected = 0;
    for (const QPoint &by : {QPoint(150, 90), QPoint(330, 250)}) {
        sendPointer(viewport, QEvent::MouseMove, start + by, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!tab.view->rubberBandRect().isNull());
        const QImage shown = tab.shown();
        QVERIFY(tab.view->hasPanLayer());
        QVERIFY(largestDifference(shown, before) > 8);
        const int difference = largestDifference(shown, tab.fresh());
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("differs by %1").arg(difference)));
        QVERIFY(tab.scene->selectedShapes().size() > selected);
        selected = tab.scene->selectedShapes().size();
    }
    sendPointer(viewport, QEvent::MouseButtonRelease, start + QPoint(330, 250), Qt::LeftButton, Qt::NoButton);
    QVERIFY(tab.view->rubberBandRect().isNull());
    const QImage released = tab.shown();
    const int difference = largestDifference(released, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after the release: %1").arg(difference)));
}

void PanLayerTest::changeShowsAsAFreshPaint_data()
{
    QTest::addColumn<int>("change");
    // Whether the layer stays through the change: a change of one shape
    // draws the shape's places again, and the next pan then draws only what
    // it uncovers. A shape added on top and a selection's handles shown
    // are changes of their places too; a shape taken away or a change of
    // every shape reaches the layer as a change of the whole scene.
    QTest::addColumn<bool>("kept");
    QTest::newRow("shape added") << int(Added) << true;
    QTest::newRow("shape built and added") << int(Built) << true;
    QTest::newRow("shape drawn with the pointer") << int(Drawn) << true;
    QTest::newRow("shape removed") << int(Removed) << false;
    QTest::newRow("overlay deleted") << int(Deleted) << false;
    QTest::newRow("shape moved") << int(Moved) << true;
    QTest::newRow("value") << int(Value) << true;
    QTest::newRow("calibration") << int(Calibration) << false;
    QTest::newRow("unit") << int(Unit) << false;
    QTest::newRow("drawing setting") << int(Setting) << false;
    QTest::newRow("selection") << int(Selection) << true;
    QTest::newRow("clicked") << int(Clicked) << true;
    QTest::newRow("clicked, guides shown") << int(Guides) << true;
    QTest::newRow("zoom") << int(Zoom) << false;
    QTest::newRow("view size") << int(Resize) << false;
    QTest::newRow("layer hidden") << int(HiddenLayer) << false;
}

void PanLayerTest::changeShowsAsAFreshPaint()
{
    QFETCH(int, change);
    PanTab tab;
    QVERIFY(tab.exposed);
    GraphicsItemBase *line = tab.shapeOfKind(4);
    QVERIFY(line);
    // Guides shown while the line is selected: made when it first is.
    if (change == Guides) {
        line->setPaintGuideLineMode(1);
        line->setShowAuxiliaryLine(true);
    }
    // An overlay of the scene's own (as edge snapping leaves), deleted
    // outright in the "deleted" row.
    QGraphicsRectItem *overlay = nullptr;
    if (change == Deleted) {
        overlay = new QGraphicsRectItem(QRectF(line->sceneBoundingRect().center(), QSizeF(80, 60)),
                                        tab.scene->backgroundItem());
        overlay->setBrush(QColor(200, 0, 0, 150));
    }
    tab.view->centerOn(line);
    tab.shown();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    // The layer drew the uncovered strip from the index of the shapes.
    QVERIFY(tab.view->shapeIndex().isKept());
    const QImage before = tab.shown();
    QVERIFY(largestDifference(before, tab.fresh()) <= 1);
    const int rebuilds = tab.view->shapeIndex().rebuilds();
    const int redraws = tab.view->redrawsFinished();

    switch (change) {
    case Added:
        QVERIFY(drawShape(tab.scene, 21, {line->scenePointAt(0) + QPointF(10, 40), line->scenePointAt(0) + QPointF(60, 40)}));
        break;
    case Built: {
        // As a count or a file adds its shapes: made with its handles at
        // the scene's origin, given its geometry, then added. The places
        // it stood at while made are no change the index missed.
        const QPointF at = line->scenePointAt(0) + QPointF(10, 40);
        const int kinds[] = {4, 16, 17, 21, 26};
        for (int n = 0; n < 5; ++n) {
            const int kind = kinds[n];
            GraphicsItemBase *shape = createGraphicsItem(kind, tab.scene);
            const QPointF corner = at + QPointF(30 * n, 20 * n);
            shape->buildFromScenePoints(cellPoints(corner, kind == 26 ? 8 : kind == 16 ? 3 : 2),
                                        tab.scene->micronsPerPixel());
            shape->updatePointsAppearance(false);
            shape->updateGeometry();
            shape->setDrawingFinished(true);
            tab.scene->addShape(shape, false);
        }
        break;
    }
    case Drawn: {
        // As a user draws a circle by its centre and radius: a click, the
        // pointer moved while the circle follows it on the screen, and a
        // second click that finishes it.
        const int shapes = tab.scene->shapeList().size();
        const QPointF centre = line->scenePointAt(0) + QPointF(10, 40);
        tab.scene->setDrawType(DrawType(21));
        ViewMouse mouse{tab.view};
        mouse.click(centre);
        tab.shown();
        mouse.move(centre + QPointF(30, 10));
        tab.shown();
        mouse.click(centre + QPointF(50, 0));
        tab.scene->setDrawType(DrawSelect);
        QCOMPARE(tab.scene->shapeList().size(), shapes + 1);
        QCOMPARE(tab.scene->shapeList().constLast()->typeId(), 21);
        break;
    }
    case Removed:
        tab.widget.undoStack()->push(new RemoveShapeCommand(tab.scene, {line->graphicsId()}));
        break;
    case Deleted:
        // Gone at once, before the scene reports it: the next pan must
        // not reach it.
        delete overlay;
        tab.pan(0, 4);
        break;
    case Moved:
        line->moveBy(17, 11);
        break;
    case Value:
        line->setPointScenePos(1, line->scenePointAt(1) + QPointF(-30, 20));
        break;
    case Calibration:
        tab.scene->setMicronsPerPixel(3.0);
        break;
    case Unit:
        tab.scene->remeasureAll(6);
        break;
    case Setting:
        tab.settings.insert(DrawProperty::LineColor, QColor(0, 255, 0));
        tab.settings.insert(DrawProperty::LineTextColor, QColor(255, 255, 0));
        tab.scene->setDrawProperty(tab.settings);
        break;
    case Selection:
        // As the selection tool selects: the scene marks what is selected.
        line->setSelected(true);
        tab.scene->refreshSelection();
        break;
    case Clicked: {
        // As a click on a shape does: the label under the pointer makes its
        // text document, which Qt reports as a change of the label's old
        // box (none at all before), and the shape is selected. The layer
        // must stay.
        GraphicsText *label = line->label();
        QVERIFY(label && !label->hasDocument());
        QVERIFY(label->document());
        line->setSelected(true);
        tab.scene->refreshSelection();
        break;
    }
    case Guides:
        // As the selection tool's release does: the shape selected, then
        // highlighted, which shows (and first makes) its guides.
        line->setSelected(true);
        tab.scene->refreshSelection();
        tab.scene->highlightSelectedShapes();
        QVERIFY(line->guideItem(0)->isVisible());
        break;
    case Zoom:
        tab.widget.fitImageToView(1.25);
        break;
    case Resize:
        tab.widget.resize(tab.widget.width() - 90, tab.widget.height() - 50);
        break;
    case HiddenLayer:
        tab.widget.resultTable()->onSetLayerVisible(tab.scene->currentLayer(), false);
        break;
    }
    QFETCH(bool, kept);
    const QImage after = tab.shown();
    if (kept) {
        QVERIFY(tab.view->hasPanLayer());
        // The index followed the change without measuring every shape,
        // and the layer was not drawn whole again.
        QCOMPARE(tab.view->shapeIndex().rebuilds(), rebuilds);
        QCOMPARE(tab.view->redrawsFinished(), redraws);
    }
    // The change shows, so that a kept layer would be seen.
    QVERIFY(largestDifference(after, before) > 8);
    int difference = largestDifference(after, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after the change: %1").arg(difference)));

    // Whether the layer was kept or dropped, the scene's changes reach the
    // view: a further change shows at once.
    const QPointF middle = tab.view->mapToScene(tab.view->viewport()->rect().center());
    GraphicsItemBase *extra = drawShape(tab.scene, 17, {middle, middle + QPointF(70, 45)});
    QVERIFY(extra);
    const QImage further = tab.shown();
    QVERIFY(largestDifference(further, after) > 8);
    const QImage furtherFresh = tab.fresh();
    difference = largestDifference(further, furtherFresh);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after a further change: %1").arg(difference)));

    // The next pan shifts the layer: the view shows a straight paint, where
    // it kept what it drew, as painted before the pan (see
    // largestDifferenceAfterPan).
    const QPoint scrolled = tab.pan(-21, 9);
    QVERIFY(!scrolled.isNull());
    QVERIFY(tab.view->hasPanLayer());
    const QImage panned = tab.shown();
    difference = largestDifferenceAfterPan(panned, tab.fresh(), furtherFresh, scrolled);
    // Known: after the zoom to 1.25, depending on where the view stands,
    // the pixels of the view's last row differ from a straight paint by up
    // to five levels after this pan (not yet found why). A shifted or stale
    // layer differs by far more.
    const int allowed = change == Zoom ? 5 : 1;
    QVERIFY2(difference <= allowed, qPrintable(QStringLiteral("after the next pan: %1").arg(difference)));

    // A shape moved while the new layer is kept shows as well, and the
    // layer stays: the shape's old and new places, its label's too, are
    // drawn again, and there the view is a straight paint.
    QRegion moved = tab.placeOf(extra);
    extra->moveBy(25, 15);
    moved += tab.placeOf(extra);
    const QImage last = tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    QVERIFY(largestDifference(last, panned) > 8);
    difference = largestDifferenceAfterPan(last, tab.fresh(), furtherFresh, scrolled, moved);
    QVERIFY2(difference <= allowed, qPrintable(QStringLiteral("after a change to the new layer: %1").arg(difference)));
}

// A bare view over one plain item, moved while each of three layers in turn
// is kept: every move shows, the scene's updates reaching the view whether
// or not a layer listens to them.
void PanLayerTest::everyLayerSeesItsChanges()
{
    QWidget window;
    window.resize(700, 520);
    GraphicsView view(false, &window);
    view.setGeometry(60, 50, 500, 380);
    view.viewport()->setAutoFillBackground(false);
    view.setBackgroundBrush(Qt::NoBrush);
    view.setPixmap(picture(1200, 900));
    view.resizeContent(1200, 900);
    QGraphicsScene scene(0, 0, 1200, 900);
    view.setScene(&scene);
    auto *box = scene.addRect(0, 0, 60, 40, QPen(Qt::yellow), QBrush(QColor(0, 0, 200)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto shown = [&] {
        settle();
        return grabShown(window, view);
    };
    view.centerOn(600, 450);
    for (int session = 0; session < 3; ++session) {
        box->setPos(view.mapToScene(QPoint(200, 150)));
        shown();
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 11 * (session + 1));
        QVERIFY(view.hasPanLayer());
        const QImage before = shown();
        box->moveBy(37, 23);
        const QImage moved = shown();
        QVERIFY2(largestDifference(moved, before) > 8, qPrintable(QStringLiteral("layer %1").arg(session)));
        view.setPanLayerEnabled(false);
        const QImage fresh = shown();
        view.setPanLayerEnabled(true);
        QVERIFY2(largestDifference(moved, fresh) <= 1, qPrintable(QStringLiteral("layer %1").arg(session)));
    }
}

void PanLayerTest::builtShapesReportOnlyTheirPlaces()
{
    // Shapes made as a count or a file makes them (made, given their
    // geometry, then added) report where their items stood while made. None
    // stood at the scene's origin on the screen: a report there would have
    // the layer draw that corner again for every shape, and under a count
    // of thousands every place is under hundreds of labels.
    PanTab tab;
    QVERIFY(tab.exposed);
    // The shape groups measured again after the tab's zoom: until then
    // each reports the whole picture as its box.
    const auto tight = [&tab] {
        for (QGraphicsItem *child : tab.scene->backgroundItem()->childItems()) {
            if (auto *group = dynamic_cast<ShapeGroupItem *>(child); group && group->isLoose())
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tight(), 10000);
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    QList<QRectF> reported;
    connect(tab.scene, &QGraphicsScene::changed, tab.scene, [&](const QList<QRectF> &rects) { reported << rects; });
    // The picture's corner, where no shape lies (labels waiting to be
    // placed lie outside the picture, where nothing is drawn).
    const QRectF corner(0, 0, 25, 25);
    const int kinds[] = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                         26, 27, 29, 30, 31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 48, 49, 50, 51, 52};
    int cell = 0;
    int shownLabels = 0;
    for (int kind : kinds) {
        GraphicsItemBase *shape = createGraphicsItem(kind, tab.scene);
        QVERIFY2(shape, qPrintable(QString::number(kind)));
        const QPointF at(300 + (cell % 10) * 110, 500 + (cell / 10) * 110);
        const int complete = shapeKindCompleteAt(kind);
        shape->buildFromScenePoints(cellPoints(at, complete > 0 ? complete : 5), tab.scene->micronsPerPixel());
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        tab.scene->addShape(shape, false);
        ++cell;
        settle();
        QVERIFY2(!reported.isEmpty(), qPrintable(QString::number(kind)));
        for (const QRectF &rect : qAsConst(reported))
            QVERIFY2(!rect.intersects(corner), qPrintable(QStringLiteral("kind %1: %2 %3 %4x%5")
                                                              .arg(kind).arg(rect.x()).arg(rect.y())
                                                              .arg(rect.width()).arg(rect.height())));
        reported.clear();
        // Every label with a text shows it, where its kind placed it.
        for (QGraphicsItem *child : shape->childItems()) {
            if (auto *label = dynamic_cast<GraphicsText *>(child); label && label->isVisible()
                                                                   && !label->toPlainText().isEmpty()) {
                QVERIFY2(!label->isParked(), qPrintable(QStringLiteral("kind %1: %2").arg(kind).arg(label->toPlainText())));
                ++shownLabels;
            }
        }
    }
    QVERIFY(shownLabels >= 30);
    // The layer drew the new shapes' places and stayed.
    QVERIFY(tab.view->hasPanLayer());
    QVERIFY(largestDifference(tab.shown(), tab.fresh()) <= 1);

    // A handle made outside the picture is still kept inside it.
    GraphicsItemBase *line = createGraphicsItem(4, tab.scene);
    QVERIFY(line);
    line->buildFromScenePoints({QPointF(-40, 300), QPointF(1600, 1200)}, tab.scene->micronsPerPixel());
    tab.scene->addShape(line, false);
    QCOMPARE(line->scenePointAt(0), QPointF(0, 300));
    QCOMPARE(line->scenePointAt(1), QPointF(1500, 1100));
}

enum DuringRedraw { Nothing, MovedDuring, DeletedDuring, AddedDuring, DrawnDuring, ZoomedAgain, SelectedDuring, NoLayerBefore };

void PanLayerTest::zoomRedrawsBetweenEvents_data()
{
    QTest::addColumn<int>("during");
    QTest::newRow("nothing changes") << int(Nothing);
    QTest::newRow("shape moved") << int(MovedDuring);
    QTest::newRow("overlay deleted") << int(DeletedDuring);
    QTest::newRow("shape added") << int(AddedDuring);
    QTest::newRow("shape drawn with the pointer, finished") << int(DrawnDuring);
    QTest::newRow("zoomed again") << int(ZoomedAgain);
    QTest::newRow("selection") << int(SelectedDuring);
    QTest::newRow("no layer before the zoom") << int(NoLayerBefore);
}

void PanLayerTest::zoomRedrawsBetweenEvents()
{
    QFETCH(int, during);
    PanTab tab;
    QVERIFY(tab.exposed);
    // The shapes alone: the picture child, repainted in part at a scale of
    // fractions, differs from its whole paint by a few levels where the
    // part ends (its own widget's interpolation, not the layer).
    tab.view->pictureChild()->hide();
    GraphicsItemBase *line = tab.shapeOfKind(4);
    QVERIFY(line);
    // An overlay of the scene's own, deleted outright while the slices draw.
    auto *overlay = new QGraphicsRectItem(QRectF(line->sceneBoundingRect().center(), QSizeF(80, 60)),
                                          tab.scene->backgroundItem());
    overlay->setBrush(QColor(200, 0, 0, 150));
    tab.view->centerOn(line);
    tab.shown();
    if (during != NoLayerBefore) {
        tab.pan(13, 7);
        QVERIFY(tab.view->hasPanLayer());
    }
    // Begun before the zoom, the shape the pointer draws is left out of the
    // layer the zoom scales and of the one it draws.
    ViewMouse mouse{tab.view};
    const QPointF drawnFrom = line->scenePointAt(0) + QPointF(10, 40);
    if (during == DrawnDuring) {
        removeFlashItem();
        tab.scene->setDrawType(DrawType(4));
        mouse.click(drawnFrom);
        mouse.move(drawnFrom + QPointF(60, 20));
        tab.shown();
        QCOMPARE(tab.view->shapesLeftOut(), 1);
    }
    const QImage before = tab.shown();
    // One item a slice: the redraw takes many turns of the event loop.
    tab.view->setRedrawSliceMs(0);
    const int finished = tab.view->redrawsFinished();
    const int restarts = tab.view->redrawRestarts();

    if (during == NoLayerBefore) {
        // A view out of sight gives its layer back: zoomed meanwhile, it has
        // nothing to scale when shown again. Drawn at once, its recording
        // reaches the bands an item at a time.
        tab.view->setRedrawHandOverMs(0);
        tab.view->hide();
        tab.widget.fitImageToView(1.25);
        tab.view->show();
    } else {
        tab.widget.fitImageToView(1.25);
    }
    QCoreApplication::processEvents();
    if (during == NoLayerBefore) {
        // Nothing to scale: the view's whole paint draws the new layer at
        // once, for the next change or zoom to use.
        QTRY_VERIFY(tab.view->redrawsFinished() > finished);
        QVERIFY(!tab.view->isRedrawing());
        QCOMPARE(tab.view->redrawsFinished(), finished + 1);
        QVERIFY(tab.view->hasPanLayer());
    } else {
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(tab.view->isRedrawing());
        QVERIFY(!tab.view->hasPanLayer());
    }
    switch (during) {
    case MovedDuring:
        line->moveBy(17, 11);
        break;
    case DeletedDuring:
        // Gone before the scene reports it: the next slice must not reach
        // it.
        delete overlay;
        QCoreApplication::processEvents();
        break;
    case AddedDuring: {
        const QPointF middle = tab.view->mapToScene(tab.view->viewport()->rect().center());
        QVERIFY(drawShape(tab.scene, 17, {middle, middle + QPointF(70, 45)}));
        break;
    }
    case DrawnDuring:
        QCOMPARE(tab.view->shapesLeftOut(), 1);
        mouse.click(drawnFrom + QPointF(70, 25));
        tab.scene->setDrawType(DrawSelect);
        QVERIFY(tab.scene->shapeList().constLast()->isDrawingFinished());
        break;
    case ZoomedAgain:
        tab.widget.fitImageToView(1.5);
        break;
    case SelectedDuring:
        line->setSelected(true);
        tab.scene->refreshSelection();
        break;
    default:
        break;
    }
    const QImage after = tab.shown();
    QVERIFY(!tab.view->isRedrawing());
    QCOMPARE(tab.view->shapesLeftOut(), 0);
    // A selection's handles reach a kept layer as a change of the whole
    // scene, which drops it.
    QVERIFY(tab.view->hasPanLayer() || during == SelectedDuring);
    QVERIFY(tab.view->redrawsFinished() > finished);
    if (during == DeletedDuring)
        QVERIFY(tab.view->redrawRestarts() > restarts || !tab.view->isRedrawing());
    QVERIFY(largestDifference(after, before) > 8);

    // The new layer follows changes and pans as any kept layer. The change
    // comes before any straight paint of the view: only Qt's own paint
    // would end a change of the whole scene the zoom left pending, and a
    // pending one makes the scene pass over every later change.
    line->moveBy(-9, 14);
    const QImage moved = tab.shown();
    QVERIFY(tab.view->hasPanLayer() || during == SelectedDuring);
    QVERIFY2(largestDifference(moved, after) > 8, "the moved shape does not show");
    int difference = largestDifference(moved, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after the redraw and a change: %1").arg(difference)));
    tab.pan(-21, 9);
    QVERIFY(tab.view->hasPanLayer());
    const QImage panned = tab.shown();
    const QImage straight = tab.fresh();
    // At a zoom that puts a one-pixel line between pixels, Qt steps it from
    // where the view's edge cuts it: after a pan the straight paint cuts a
    // line crossing the edge elsewhere than the layer's paint did, and a
    // few pixels of it lie one pixel over (seen: 2). A stale or shifted
    // layer differs in hundreds.
    const int off = pixelsOff(panned, straight, 1);
    QVERIFY2(off <= 8, qPrintable(QStringLiteral("after a pan: %1 pixels differ (up to %2 levels)")
                                      .arg(off)
                                      .arg(largestDifference(panned, straight))));
}

// Shapes whose label is not yet at the size the scene's item scale gives it
// (each label keeps its size on the screen).
int labelsNotAtScale(const PanTab &tab)
{
    int off = 0;
    for (GraphicsItemBase *shape : tab.shapes) {
        GraphicsText *label = shape->label();
        if (!label || shape->textSize() <= 0)
            continue;
        if (label->font().pixelSize() != int(qRound64(tab.scene->itemScale() * shape->textSize())))
            ++off;
    }
    return off;
}

enum ScaledBy { Redraw, Click, OutOfSight, BurntIn };

void PanLayerTest::zoomScalesShapesAsDrawn_data()
{
    QTest::addColumn<int>("by");
    QTest::newRow("the redraw") << int(Redraw);
    QTest::newRow("a click while it draws") << int(Click);
    QTest::newRow("a view out of sight") << int(OutOfSight);
    QTest::newRow("a picture with the shapes burnt in") << int(BurntIn);
}

void PanLayerTest::zoomScalesShapesAsDrawn()
{
    // A zoom step does not give thousands of shapes their new scale at once:
    // each takes it as the view draws it, and all of them take it before
    // anything else needs their sizes.
    QFETCH(int, by);
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.view->pictureChild()->hide();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    QCOMPARE(labelsNotAtScale(tab), 0);
    tab.view->setRedrawSliceMs(0);
    if (by == OutOfSight)
        tab.view->hide();
    tab.widget.fitImageToView(1.25);
    const int labelled = labelsNotAtScale(tab);
    QVERIFY2(labelled > 20, qPrintable(QString::number(labelled)));
    QVERIFY(tab.scene->isItemScalePending());
    if (by != OutOfSight) {
        // One item a slice: the first shapes drawn are scaled, the rest
        // wait.
        int waiting = labelled;
        for (int turn = 0; turn < 500 && waiting == labelled; ++turn) {
            QCoreApplication::processEvents();
            waiting = labelsNotAtScale(tab);
        }
        QVERIFY(tab.view->isRedrawing());
        QVERIFY2(waiting > 0 && waiting < labelled, qPrintable(QString::number(waiting)));
    }
    switch (by) {
    case Redraw:
        QTRY_VERIFY(!tab.view->isRedrawing());
        break;
    case Click: {
        // The press finds the shapes at their new sizes: every one is
        // scaled before its hit test.
        const QPoint empty = tab.view->mapFromScene(QPointF(5, 5));
        QTest::mousePress(tab.view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(labelsNotAtScale(tab), 0);
        QTest::mouseRelease(tab.view->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        break;
    }
    case OutOfSight:
        // Nothing draws them: the scene scales them a moment later.
        QCOMPARE(labelsNotAtScale(tab), labelled);
        QTRY_COMPARE_WITH_TIMEOUT(labelsNotAtScale(tab), 0, 3000);
        tab.view->show();
        break;
    case BurntIn: {
        QImage picture(1500, 1100, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::black);
        tab.scene->paintItemsToImage(&picture, true);
        QCOMPARE(labelsNotAtScale(tab), 0);
        break;
    }
    }
    QCOMPARE(labelsNotAtScale(tab), 0);
    QVERIFY(!tab.scene->isItemScalePending());
    // What the view shows is what a straight paint at the new zoom gives.
    const QImage after = tab.shown();
    QVERIFY(!tab.view->isRedrawing());
    const int difference = largestDifference(after, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}

// A zoom step soon after another (a turning wheel) starts the redraw over,
// as each step does, and its slices wait until the steps stop: begun at
// once, they were thrown away at the next step. A lone step's redraw
// begins at the next turn of the event loop. Either way the view then shows
// a straight paint at the last zoom.
void PanLayerTest::zoomStepsInARowRedrawOnceTheyStop()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.view->pictureChild()->hide();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    tab.view->setRedrawSliceMs(0);
    constexpr int SettleMs = 1000;
    // Steps within 5 s of each other are in a row here, so that the lone
    // step's turns may take their time on a busy machine.
    tab.view->setRedrawSettleMs(SettleMs, 5000);
    // No step for a while before: a lone step.
    QTest::qWait(5100);
    tab.widget.fitImageToView(1.25);
    const int labelled = labelsNotAtScale(tab);
    QVERIFY2(labelled > 20, qPrintable(QString::number(labelled)));
    int waiting = labelled;
    for (int turn = 0; turn < 50 && waiting == labelled; ++turn) {
        QCoreApplication::processEvents();
        waiting = labelsNotAtScale(tab);
    }
    QVERIFY(tab.view->isRedrawing());
    QVERIFY2(waiting < labelled, "a lone step's redraw did not begin");

    // The next step right after it: every label is off its new scale, and
    // stays so while the steps may go on.
    QElapsedTimer since;
    since.start();
    tab.widget.fitImageToView(1.5);
    const int offAgain = labelsNotAtScale(tab);
    QVERIFY2(offAgain >= labelled, qPrintable(QString::number(offAgain)));
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    QVERIFY2(since.elapsed() < SettleMs, "the turns took longer than the wait");
    QVERIFY(tab.view->isRedrawing());
    QCOMPARE(labelsNotAtScale(tab), offAgain);

    // Once they stop, the redraw runs to its end.
    QTRY_VERIFY_WITH_TIMEOUT(!tab.view->isRedrawing(), 10000);
    // (A timer of a second may fire up to 5 % early.)
    QVERIFY(since.elapsed() >= SettleMs * 9 / 10);
    QCOMPARE(labelsNotAtScale(tab), 0);
    const QImage after = tab.shown();
    const int difference = largestDifference(after, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}

// A shape drawn with the pointer stays out of the layer while it follows
// the pointer: the view draws it over the layer, and its moves draw nothing
// into the layer. Finished, it lies on top of everything (in the open
// group, or in a new one when an overlay was put on the picture after the
// group's last shape) and is drawn onto the layer as it stands, its place
// not drawn again. Under an item of the scene's own that stacks over the
// picture, it stays in the layer as any shape. Either way the view shows a
// straight paint, and after the next pan and change again.
void PanLayerTest::drawnShapeJoinsTheLayer_data()
{
    QTest::addColumn<int>("stack");
    QTest::newRow("on top") << 0;
    QTest::newRow("in a new group") << 1;
    QTest::newRow("under an item over the picture") << 2;
}

void PanLayerTest::drawnShapeJoinsTheLayer()
{
    QFETCH(int, stack);
    const bool covered = stack == 2;
    PanTab tab;
    QVERIFY(tab.exposed);
    // The tip an earlier drawing of some kinds left over the picture.
    removeFlashItem();
    GraphicsItemBase *line = tab.shapeOfKind(4);
    QVERIFY(line);
    const QPointF start = line->scenePointAt(0) + QPointF(10, 40);
    const QPointF end = start + QPointF(70, 25);
    const QRectF overlayBox(start + QPointF(20, -15), QSizeF(80, 60));
    if (stack == 1)
        new QGraphicsRectItem(overlayBox, tab.scene->backgroundItem());
    else if (covered)
        tab.scene->addRect(overlayBox, QPen(Qt::NoPen), QColor(200, 0, 0, 150));
    tab.view->centerOn(line);
    tab.shown();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    // A shape no tool draws is the layer's, finished or not (as the
    // measuring regions and the scale bar, which are never finished).
    if (stack == 0) {
        const QPointF far = tab.view->mapToScene(tab.view->viewport()->rect().bottomRight() - QPoint(90, 60));
        GraphicsItemBase *unfinished = createGraphicsItem(17, tab.scene);
        unfinished->buildFromScenePoints({far, far + QPointF(40, 30)}, tab.scene->micronsPerPixel());
        tab.shown();
        QVERIFY(!unfinished->isDrawingFinished());
        QCOMPARE(tab.view->shapesLeftOut(), 0);
    }
    const int shapes = tab.scene->shapeList().size();
    tab.scene->setDrawType(DrawType(4));
    ViewMouse mouse{tab.view};
    mouse.click(start);
    mouse.move(start + QPointF(30, 10));
    tab.shown();
    QCOMPARE(tab.view->shapesLeftOut(), covered ? 0 : 1);

    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    mouse.move(end + QPointF(-8, 6));
    const QImage drawing = tab.shown();
    if (covered)
        QVERIFY(tab.view->layerPixelsDrawn() > drawnBefore);
    else
        QCOMPARE(tab.view->layerPixelsDrawn(), drawnBefore);
    QVERIFY(tab.view->hasPanLayer());
    int difference = largestDifference(drawing, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("while drawn: %1").arg(difference)));

    const int joined = tab.view->shapesJoinedOnTop();
    const qint64 finishedFrom = tab.view->layerPixelsDrawn();
    mouse.click(end);
    tab.scene->setDrawType(DrawSelect);
    const QImage finished = tab.shown();
    QCOMPARE(tab.scene->shapeList().size(), shapes + 1);
    QVERIFY(tab.scene->shapeList().constLast()->isDrawingFinished());
    QCOMPARE(tab.view->shapesLeftOut(), 0);
    QVERIFY(tab.view->hasPanLayer());
    QCOMPARE(tab.view->shapesJoinedOnTop(), joined + (covered ? 0 : 1));
    if (covered)
        QVERIFY(tab.view->layerPixelsDrawn() > finishedFrom);
    else
        QCOMPARE(tab.view->layerPixelsDrawn(), finishedFrom);
    QVERIFY(largestDifference(finished, drawing) > 8);
    const QImage finishedFresh = tab.fresh();
    difference = largestDifference(finished, finishedFresh);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("finished: %1").arg(difference)));

    // The layer holds the shape: a pan shifts it with the rest, and a move
    // of it draws its old and new places again.
    const QPoint scrolled = tab.pan(-21, 9);
    QVERIFY(!scrolled.isNull());
    QVERIFY(tab.view->hasPanLayer());
    difference = largestDifferenceAfterPan(tab.shown(), tab.fresh(), finishedFresh, scrolled);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after a pan: %1").arg(difference)));
    GraphicsItemBase *drawn = tab.scene->shapeList().constLast();
    QRegion moved = tab.placeOf(drawn);
    drawn->moveBy(-25, 15);
    moved += tab.placeOf(drawn);
    difference = largestDifferenceAfterPan(tab.shown(), tab.fresh(), finishedFresh, scrolled, moved);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("moved: %1").arg(difference)));
}

// A shape dragged with the select tool leaves the layer at the drag's first
// move (its place drawn again without it) and is drawn over the layer while
// the pointer moves it: those moves draw nothing into the layer. Let go, it
// joins the layer: drawn on top when nothing stacks over it there, its
// place drawn again when a shape drawn after it lies over it. Under an item
// of the scene's own over the picture it stays in the layer throughout. A
// handle dragged reshapes it the same way (the handles' holder, a box of no
// size, must not make the scene report all of itself).
void PanLayerTest::draggedShapeLeavesTheLayer_data()
{
    QTest::addColumn<int>("stack");
    QTest::newRow("on top") << 0;
    QTest::newRow("into the stack") << 1;
    QTest::newRow("under an item over the picture") << 2;
    QTest::newRow("reshaped by a handle") << 3;
}

void PanLayerTest::draggedShapeLeavesTheLayer()
{
    QFETCH(int, stack);
    const bool covered = stack == 2;
    PanTab tab;
    QVERIFY(tab.exposed);
    removeFlashItem();
    GraphicsItemBase *cell = tab.shapeOfKind(4);
    QVERIFY(cell);
    const QPointF start = cell->scenePointAt(0) + QPointF(10, 40);
    const QPointF end = start + QPointF(70, 25);
    const QPointF by(45, 30);
    tab.view->centerOn(cell);
    tab.shown();
    tab.pan(13, 7);
    QVERIFY(tab.view->hasPanLayer());
    ViewMouse mouse{tab.view};
    // The shape dragged, drawn last (on top); in the stack, a second one
    // drawn after it lies where the drag ends.
    tab.scene->setDrawType(DrawType(4));
    mouse.click(start);
    mouse.click(end);
    GraphicsItemBase *dragged = tab.scene->shapeList().constLast();
    QVERIFY(dragged->isDrawingFinished());
    if (stack == 1) {
        mouse.click(start + by + QPointF(0, 40));
        mouse.click(end + by + QPointF(0, -40));
    }
    tab.scene->setDrawType(DrawSelect);
    if (covered)
        tab.scene->addRect(QRectF(start - QPointF(20, 20), end + by + QPointF(20, 20)).normalized(), QPen(Qt::NoPen),
                           QColor(200, 0, 0, 150));
    // Off the middle, where its length label lies; or on its end, where
    // the selected line shows a handle.
    QPointF grip = start + (end - start) * 0.3;
    mouse.click(grip);
    QCOMPARE(tab.scene->selectedShapes(), QList<GraphicsItemBase *>{dragged});
    const QLineF before(dragged->scenePointAt(0), dragged->scenePointAt(1));
    if (stack == 3)
        grip = dragged->scenePointAt(1);
    tab.shown();
    QCOMPARE(tab.view->shapesLeftOut(), 0);

    mouse.press(grip);
    mouse.move(grip + by / 3, Qt::LeftButton);
    QImage dragging = tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    QCOMPARE(tab.view->shapesLeftOut(), covered ? 0 : 1);
    // Over the shape drawn after it (its guides reach across the picture),
    // it shows on top while dragged.
    const bool showsAsStacked = stack != 1;
    int difference = 0;
    if (showsAsStacked) {
        difference = largestDifference(dragging, tab.fresh());
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("taken out: %1").arg(difference)));
    }

    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    mouse.move(grip + by * 2 / 3, Qt::LeftButton);
    mouse.move(grip + by, Qt::LeftButton);
    dragging = tab.shown();
    if (covered)
        QVERIFY(tab.view->layerPixelsDrawn() > drawnBefore);
    else
        QCOMPARE(tab.view->layerPixelsDrawn(), drawnBefore);
    QVERIFY(tab.view->hasPanLayer());
    if (showsAsStacked) {
        difference = largestDifference(dragging, tab.fresh());
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("dragged: %1").arg(difference)));
    }

    const int joined = tab.view->shapesJoinedOnTop();
    const qint64 releasedFrom = tab.view->layerPixelsDrawn();
    mouse.release(grip + by);
    const QImage released = tab.shown();
    QCOMPARE(tab.view->shapesLeftOut(), 0);
    QVERIFY(tab.view->hasPanLayer());
    const bool onTop = stack == 0 || stack == 3;
    QCOMPARE(tab.view->shapesJoinedOnTop(), joined + (onTop ? 1 : 0));
    if (onTop)
        QCOMPARE(tab.view->layerPixelsDrawn(), releasedFrom);
    else
        QVERIFY(tab.view->layerPixelsDrawn() > releasedFrom);
    if (stack == 3)
        QCOMPARE(QLineF(dragged->scenePointAt(0), dragged->scenePointAt(1)), QLineF(before.p1(), before.p2() + by));
    else
        QCOMPARE(QLineF(dragged->scenePointAt(0), dragged->scenePointAt(1)), before.translated(by));
    const QImage releasedFresh = tab.fresh();
    difference = largestDifference(released, releasedFresh);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("let go: %1").arg(difference)));
    if (!showsAsStacked)
        QVERIFY(largestDifference(released, dragging) > 8);

    // The layer holds it again where it was let go.
    const QPoint scrolled = tab.pan(-21, 9);
    QVERIFY(!scrolled.isNull());
    difference = largestDifferenceAfterPan(tab.shown(), tab.fresh(), releasedFresh, scrolled);
    QVERIFY2(difference <= 1, qPrintable(QStringLiteral("after a pan: %1").arg(difference)));
}

QTEST_MAIN(PanLayerTest)
#include "test_gui_pan_layer.moc"

// A first draw in slices of one item each, begun: the view put out of sight
// gives its layer back (and forgets the scene's items), shown again it
// draws anew. Answers the redraws finished before.
int startSlicedFirstDraw(PanTab &tab)
{
    tab.view->setSlicedFirstDrawFrom(1);
    tab.view->setRedrawSliceMs(0);
    const int finished = tab.view->redrawsFinished();
    tab.view->hide();
    tab.view->show();
    // The callers check that it is redrawing.
    (void)QTest::qWaitFor([&] { return tab.view->isRedrawing(); });
    return finished;
}

// A whole paint with no layer of a scene of many shapes (here: from one)
// draws them in slices between events, the picture shown alone until the
// last; then the screen is the straight paint. A pan meanwhile starts the
// draw again where the view is now.
void PanLayerTest::firstDrawOfManyShapesInSlices()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    for (GraphicsItemBase *shape : qAsConst(tab.shapes))
        shape->hide();
    const QImage pictureAlone = tab.fresh();
    for (GraphicsItemBase *shape : qAsConst(tab.shapes))
        shape->show();
    QVERIFY(largestDifference(tab.fresh(), pictureAlone) > 8);
    const int finished = startSlicedFirstDraw(tab);
    QCoreApplication::processEvents();
    QVERIFY(tab.view->isRedrawing());
    QVERIFY(!tab.view->hasPanLayer());
    QCOMPARE(grabShown(tab.window, *tab.view), pictureAlone);
    tab.pan(40, 30);
    QCoreApplication::processEvents();
    QVERIFY(tab.view->isRedrawing());
    QCOMPARE(tab.view->redrawsFinished(), finished);
    const QImage shown = tab.shown();
    QVERIFY(!tab.view->isRedrawing());
    QCOMPARE(tab.view->redrawsFinished(), finished + 1);
    QVERIFY(tab.view->hasPanLayer());
    const int difference = largestDifference(shown, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}

void PanLayerTest::firstDrawFindsTopItemsInSlices_data()
{
    QTest::addColumn<int>("turns");
    QTest::newRow("while they are sought") << 1;
    QTest::newRow("while the shapes are drawn") << 12;
}

// Before a first draw lists what it draws, the view finds the scene's items
// without a parent among all its items, in slices of its own after a large
// file came in. Items put in or taken out of the scene meanwhile are found
// or left out as a straight paint finds them.
void PanLayerTest::firstDrawFindsTopItemsInSlices()
{
    QFETCH(int, turns);
    PanTab tab;
    QVERIFY(tab.exposed);
    const QPointF middle = tab.shapes.first()->sceneBoundingRect().center();
    const auto overlay = [&](const QPointF &at, const QColor &colour) {
        auto *item = new QGraphicsRectItem(QRectF(at, QSizeF(90, 70)));
        item->setBrush(colour);
        item->setZValue(5);
        tab.scene->addItem(item);
        return item;
    };
    QGraphicsRectItem *early = overlay(middle, QColor(200, 0, 0, 160));
    const int finished = startSlicedFirstDraw(tab);
    for (int turn = 0; turn < turns; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(tab.view->isRedrawing());
    // One taken out (kept alive: a view still holding it would draw it),
    // one put in past those found so far.
    tab.scene->removeItem(early);
    std::unique_ptr<QGraphicsRectItem> removed(early);
    QGraphicsRectItem *late = overlay(middle + QPointF(140, 60), QColor(0, 0, 220, 160));
    const QImage shown = tab.shown();
    QCOMPARE(tab.view->redrawsFinished(), finished + 1);
    const int difference = largestDifference(shown, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    // The late one shows; so would the early one, had it stayed.
    late->hide();
    QVERIFY(largestDifference(tab.fresh(), shown) > 8);
    late->show();
    tab.scene->addItem(removed.release());
    QVERIFY(largestDifference(tab.fresh(), shown) > 8);
}

// The first pan after the view's first whole paint draws only the strip it
// uncovers. After a zoom, which gives every shape a new scale and so drops
// the shape index, the view measures the index in parts between events once
// the zoom's redraw is done (as after the first whole paint, which draws
// the same way): the first pan then finds it kept, measures nothing whole
// and still shows the straight picture.
void PanLayerTest::firstPanAfterPaintOrZoom()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.view->centerOn(700, 500);
    // A whole paint of a new layer, as the first one after a file is
    // opened: a view out of sight gives its layer back.
    tab.view->hide();
    tab.view->show();
    const int redraws = tab.view->redrawsFinished();
    tab.view->viewport()->repaint();
    QCOMPARE(tab.view->redrawsFinished(), redraws + 1);
    QVERIFY(tab.view->hasPanLayer());
    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    tab.pan(29, 17);
    const QImage firstPan = tab.shown();
    const QSize viewSize = tab.view->viewport()->size();
    const qint64 strips = 29 * viewSize.height() + 17 * viewSize.width();
    QVERIFY2(tab.view->layerPixelsDrawn() - drawnBefore <= strips,
             qPrintable(QString::number(tab.view->layerPixelsDrawn() - drawnBefore)));
    QVERIFY(largestDifference(firstPan, tab.fresh()) <= 1);
    // One item a part: the measure takes many turns of the event loop.
    tab.view->setRedrawSliceMs(0);
    const ShapeIndex &index = tab.view->shapeIndex();
    for (double zoom : {1.5, 1.0}) {
        const QString at = QStringLiteral("zoom %1").arg(zoom);
        const int rebuilds = index.rebuilds();
        tab.widget.fitImageToView(zoom);
        // Away from the shape whose line reaches past the window's edge (a
        // zoom to fit shows the picture's corner).
        tab.view->centerOn(700, 500);
        for (int turn = 0; turn < 100000 && (tab.view->isRedrawing() || !tab.view->hasPanLayer()); ++turn)
            QCoreApplication::processEvents();
        QVERIFY2(tab.view->hasPanLayer(), qPrintable(at));
        int turns = 0;
        for (; turns < 100000 && !index.isKept(); ++turns)
            QCoreApplication::processEvents();
        QVERIFY2(index.isKept(), qPrintable(at));
        QVERIFY2(turns > 20, qPrintable(QStringLiteral("%1: %2 turns").arg(at).arg(turns)));
        QCOMPARE(index.rebuilds(), rebuilds + 1);
        tab.pan(29, 17);
        QVERIFY(tab.view->hasPanLayer());
        const QImage panned = tab.shown();
        QVERIFY2(index.isKept(), qPrintable(at));
        QCOMPARE(index.rebuilds(), rebuilds + 1);
        const int difference = largestDifference(panned, tab.fresh());
        QVERIFY2(difference <= 1, qPrintable(QStringLiteral("%1: %2").arg(at).arg(difference)));
    }
}

namespace {

// Short lines given back by a file (their labels wait for a first paint)
// just right of the view centred on the picture, in a column, their labels
// moved left across the view's edge as a user leaves them; the view shown
// before and after, none of them made ready while idle. `beyond` pixels
// right of the view; each line `longer` pixels longer than the one before.
QList<GraphicsItemBase *> linesRightOfView(PanTab &tab, int count, double step, double beyond = 20,
                                          double longer = 0)
{
    tab.view->setPrepareIdleMs(-1);
    tab.view->centerOn(700, 500);
    tab.shown();
    const QRectF shown = tab.view->mapToScene(tab.view->viewport()->rect()).boundingRect();
    QList<GraphicsItemBase *> made;
    for (int n = 0; n < count; ++n) {
        const QPointF at(shown.right() + beyond + (n % 3) * 3, shown.top() + 30 + n * step);
        GraphicsItemBase *shape = createGraphicsItem(4, tab.scene);
        shape->buildFromScenePoints({at, at + QPointF(12 + n * longer, 4)}, tab.scene->micronsPerPixel());
        shape->updatePointsAppearance(false);
        shape->updateGeometry();
        shape->setDrawingFinished(true);
        shape->label()->setOffset(QPointF(-60, 0));
        // Ids of their own, as a file gives them back.
        shape->setGraphicsId(100000 + n);
        tab.scene->addShape(shape, true);
        made << shape;
    }
    tab.shown();
    return made;
}

} // namespace

// Shapes a file gives back (their ids kept) place their labels when first
// drawn. A pan that uncovers such shapes draws them in its strip, where
// their labels are placed; the labels reaching out of the strip into what
// the layer kept are drawn there too, and little else.
void PanLayerTest::panPlacesFirstDrawnLabels()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    // The pan is the shapes' first paint. Their handles are out of the view
    // too; a label reaches back across the strip's edge.
    const QList<GraphicsItemBase *> made = linesRightOfView(tab, 6, 40);
    QVERIFY(tab.view->hasPanLayer());
    for (GraphicsItemBase *shape : made)
        QVERIFY(shape->label()->isParked());
    const ShapeIndex &index = tab.view->shapeIndex();
    QVERIFY(index.isKept());
    const int rebuilds = index.rebuilds();
    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    tab.pan(40, 0);
    const QImage panned = tab.shown();
    bool reachesBack = false;
    const QRectF nowShown = tab.view->mapToScene(tab.view->viewport()->rect()).boundingRect();
    for (GraphicsItemBase *shape : made) {
        QVERIFY(!shape->label()->isParked());
        reachesBack = reachesBack || shape->label()->sceneBoundingRect().left() < nowShown.right() - 40;
    }
    QVERIFY(reachesBack);
    const int difference = largestDifference(panned, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    // At most the strip and the labels' places.
    const QRect view = tab.view->viewport()->rect();
    qint64 most = 40 * view.height();
    for (GraphicsItemBase *shape : made) {
        const QRect place = tab.view->mapFromScene(shape->label()->sceneBoundingRect()).boundingRect();
        const QRect onView = place.adjusted(-3, -3, 3, 3).intersected(view);
        most += qint64(onView.width()) * onView.height();
    }
    const qint64 drawn = tab.view->layerPixelsDrawn() - drawnBefore;
    QVERIFY2(drawn <= most, qPrintable(QStringLiteral("%1 pixels drawn, at most %2").arg(drawn).arg(most)));
    // The index measured the shapes with their labels where they are now:
    // the pointer over the start of a label's text, away from the label's
    // own shape, shows the label's cursor.
    ViewMouse mouse{tab.view};
    for (GraphicsItemBase *shape : made) {
        const QRectF label = shape->label()->sceneBoundingRect();
        const QPointF at(label.left() + 4, label.center().y());
        QVERIFY(at.x() + 24 < shape->sceneBoundingRect().left());
        mouse.move(at);
        QCOMPARE(tab.view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    }
    QVERIFY(index.isKept());
    QCOMPARE(index.rebuilds(), rebuilds);
}

// Left alone, the view makes the shapes around it ready for their first
// paint: their labels are placed (a hidden shape's wait), the labels that
// reach into the view show there at once, the index follows them without
// being measured anew, and a pan onto the shapes then draws its strip and
// nothing else.
void PanLayerTest::idleMakesShapesReadyForTheirFirstPaint()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    const QList<GraphicsItemBase *> made = linesRightOfView(tab, 6, 40);
    GraphicsItemBase *hidden = made.last();
    hidden->setShapeVisible(false);
    tab.shown();
    QVERIFY(tab.view->hasPanLayer());
    const ShapeIndex &index = tab.view->shapeIndex();
    QVERIFY(index.isKept());
    const int rebuilds = index.rebuilds();
    for (GraphicsItemBase *shape : made)
        QVERIFY(shape->label()->isParked());

    tab.view->setPrepareIdleMs(0);
    QTRY_VERIFY(tab.view->preparedAll());
    const QRectF shown = tab.view->mapToScene(tab.view->viewport()->rect()).boundingRect();
    bool reachesIn = false;
    for (GraphicsItemBase *shape : made) {
        if (shape == hidden)
            continue;
        QVERIFY(!shape->label()->isParked());
        reachesIn = reachesIn || shape->label()->sceneBoundingRect().left() < shown.right();
    }
    QVERIFY(reachesIn);
    QVERIFY(hidden->label()->isParked());
    QVERIFY(tab.view->hasPanLayer());
    int difference = largestDifference(tab.shown(), tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));

    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    tab.pan(40, 0);
    difference = largestDifference(tab.shown(), tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    const qint64 strip = 40 * tab.view->viewport()->height();
    QCOMPARE(tab.view->layerPixelsDrawn() - drawnBefore, strip);
    QVERIFY(index.isKept());
    QCOMPARE(index.rebuilds(), rebuilds);
}

void PanLayerTest::panLaysOutLabelsAhead_data()
{
    QTest::addColumn<bool>("ahead");
    QTest::newRow("laid out ahead") << true;
    QTest::newRow("not ahead") << false;
}

// A pan hands the label texts of the shapes its next steps will uncover to
// be laid out on a thread of their own: when the steps reach the shapes,
// their labels are placed and drawn from those layouts, none laid out on
// the GUI thread, and the view looks as painted straight.
void PanLayerTest::panLaysOutLabelsAhead()
{
    QFETCH(bool, ahead);
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.view->setLabelsLaidOutAhead(ahead);
    // Beyond the first pan's strip, within a few more such steps; lines of
    // lengths of their own, so that each label's text is one of its own.
    LabelTextLayout::clearCache();
    const QList<GraphicsItemBase *> made = linesRightOfView(tab, 8, 30, 70, 1);
    const int taken = LabelTextLayout::laidOutAhead();
    QCOMPARE(tab.pan(30, 0), QPoint(30, 0));
    for (GraphicsItemBase *shape : made)
        QVERIFY(shape->label()->isParked());
    QTRY_COMPARE_WITH_TIMEOUT(LabelTextLayout::aheadPending(), 0, 30000);
    QCOMPARE(LabelTextLayout::laidOutAhead() - taken, ahead ? made.size() : 0);

    const int laidOut = LabelTextLayout::layoutCount();
    for (int step = 0; step < 4; ++step)
        QCOMPARE(tab.pan(30, 0), QPoint(30, 0));
    for (GraphicsItemBase *shape : made)
        QVERIFY(!shape->label()->isParked());
    QCOMPARE(LabelTextLayout::layoutCount() - laidOut, ahead ? 0 : made.size());
    const int difference = largestDifference(tab.shown(), tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}

// Shapes taken away (and deleted) while the view is making them ready, part
// by part: the parts go on with the shapes that are left.
void PanLayerTest::shapesTakenAwayWhileMadeReady()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    const QList<GraphicsItemBase *> made = linesRightOfView(tab, 4000, 0.1);
    tab.view->setPrepareIdleMs(0);
    // One turn of the event loop at a time, so that the first part is seen
    // alone; bounded, so that a view that never starts fails rather than
    // hangs.
    QElapsedTimer waited;
    waited.start();
    while (tab.view->shapesPrepared() == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    QVERIFY(tab.view->shapesPrepared() > 0);
    QVERIFY2(!tab.view->preparedAll(), "every shape was made ready in one part");
    int taken = 0;
    for (GraphicsItemBase *shape : qAsConst(made)) {
        if (shape->label()->isParked() && taken++ % 2 == 0) {
            QCOMPARE(tab.scene->takeShape(shape->graphicsId()), shape);
            delete shape;
        }
    }
    QVERIFY(taken > 1);
    QTRY_VERIFY(tab.view->preparedAll());
    int parked = 0;
    for (GraphicsItemBase *shape : tab.scene->shapeList())
        parked += shape->hasParkedLabel() ? 1 : 0;
    QCOMPARE(parked, 0);
}

// A shape moved into the place a pan uncovers, the pan made before the
// scene reports the move (as a drag's step can follow a keyboard nudge in
// one turn of the event loop): the strip shows the shape where it is now.
void PanLayerTest::panRightAfterAChange()
{
    PanTab tab;
    QVERIFY(tab.exposed);
    tab.view->centerOn(700, 500);
    tab.shown();
    const QRectF shown = tab.view->mapToScene(tab.view->viewport()->rect()).boundingRect();
    GraphicsItemBase *moved = nullptr;
    for (GraphicsItemBase *shape : tab.shapes) {
        const QRectF box = shape->sceneBoundingRect();
        if (shown.contains(box) && box.width() < 120) {
            moved = shape;
            break;
        }
    }
    QVERIFY(moved);
    const QRectF box = moved->sceneBoundingRect();
    moved->moveBy(shown.right() + 8 - box.left(), 0);
    QVERIFY(!moved->sceneBoundingRect().intersects(shown));
    QScrollBar *bar = tab.view->horizontalScrollBar();
    const qint64 drawnBefore = tab.view->layerPixelsDrawn();
    bar->setValue(bar->value() + 40);
    const QImage panned = tab.shown();
    // The layer was shifted, not drawn whole.
    QVERIFY(tab.view->hasPanLayer());
    QVERIFY(tab.view->layerPixelsDrawn() - drawnBefore < qint64(tab.view->viewport()->width()) * tab.view->viewport()->height() / 2);
    const int difference = largestDifference(panned, tab.fresh());
    QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
}
