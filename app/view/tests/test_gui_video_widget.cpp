// VideoWidget in both modes under Xvfb: structure and wiring, destruction,
// keys, wheel, enter/leave, the fit percentages and zoom, full screen, the
// stream and recording rules, the average colour and stitching outlines,
// camera regions with ROI origin, alignment and rotation, and the
// calibration ratio with its width table.
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QFrame>
#include <QGraphicsRectItem>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QSplitter>
#include <QtTest>

#include "camera/CameraMetaTypes.h"
#include "dialogs/MeasureFlowPanel.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/ZoomWidget.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/MeasureTabState.h"
#include "scene/MainScene.h"
#include "scene/flashitem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"
#include "render/GraphicsView.h"
#include "frame/I420Buffer.h"
#include "video/OpenGLVideoWidget.h"
#include "video/PictureRenderWidget.h"
#include "view/VideoWidget.h"
#include "testsupport/EventWait.h"

namespace {

// A finished line in the widget's scene, with its result row.
GraphicsItemBase *addLine(VideoWidget &widget)
{
    // The scene gets an image rect first, so the shape has a picture area to lie in. Calling the
    // helper again sets the same rect, which lets tests add several lines in a row.
    MainScene *scene = widget.scene();
    scene->setImageRect(0, 0, 400, 300);
    GraphicsItemBase *shape = createGraphicsItem(4, scene);
    shape->addPoint(QPointF(10, 10), 0.0);
    // Both ends have y = 10, so the finished line runs level for 100 scene units, from x = 10 to x
    // = 110.
    shape->setPointPos(2, QPointF(110, 10));
    shape->updateGeometry();
    // The shape is marked finished before the scene takes it over, so it is added as a complete
    // line and not as one still being drawn.
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
    return shape;
}

VideoFrame blackFrame(int width, int height)
{
    // Only the size is set up here; nothing is written into the planes. The tests that use the
    // frame look at regions, layout and rotation, which depend on width and height alone.
    return VideoFrame(I420Buffer::Create(width, height), 0);
}

QList<QPointF> corners(double x0, double y0, double x1, double y1)
{
    // The two points keep the order they are given in and are not sorted. The region tests rely on
    // this: corners(20, 5, 10.7, 9) must reach the widget with its x values reversed.
    return {QPointF(x0, y0), QPointF(x1, y1)};
}

// A widget whose view has exactly the given size, shown or not.
void sizeView(VideoWidget &widget, int width, int height)
{
    // A fixed size keeps the splitter and the layout from resizing the view later, so the
    // percentages worked out from it can be written down as constants.
    widget.graphicsView()->setFixedSize(width, height);
    widget.graphicsView()->resize(width, height);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and calls a
// test once for each row of its _data function. Each test builds its own widgets. What the tests
// do share is process-wide: the loaded dictionary, the registered types and the SettingIni values,
// so a test that changes a setting has to put it back.
class VideoWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void structureInBothModes_data();
    void structureInBothModes();
    void destructionJoinsTheRecorderThread();
    void resultTableTakesTheHeightDraggedTo();
    void deleteKeyRunsDeletionAndPassesOn();
    void wheelOverTheViewAsksForZoom();
    void enterLeaveShowsPanelOnlyInVideoMode();
    void doubleClickInFullScreenAsksToLeave();
    void fitPercentages_data();
    void fitPercentages();
    void scaleModeRules();
    void fitImageToViewScalesViewAndScene();
    void fullScreenRestoresSavedScale();
    void codecSettingsBySize_data();
    void codecSettingsBySize();
    void recordingNeedsAStartedVideoTab();
    void averageColour_data();
    void averageColour();
    void stillSelectionColourComesAtOnce();
    void stitchOutlinesKeepScreenWidth();
    void sceneRegionsToCamera_data();
    void sceneRegionsToCamera();
    void cameraRegionsToSceneSubtractRoiOrigin();
    void roiRecordFromCameraSettings();
    void relayoutOnNewFrameSize();
    void rotationTellsTheSceneAtTheRightFrame();
    void calibrationRatio_data();
    void calibrationRatio();
    void calibrationRatioOnceAfterRoiCrop();
    void unitScaleBarAndGridOperations();
    void showHideButtonTogglesTableAndBar();
    void contextMenuOnLayerAndItemRows();
};

void VideoWidgetTest::initTestCase()
{
    // Later tests compare English texts such as "Length", "Background" and "Show Data". If loading
    // fails here, Qt Test runs none of the test functions.
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Done before any widget or spy exists, because queued signals and QSignalSpy can only carry
    // argument types known to the meta-object system.
    registerCameraMetaTypes();
}

void VideoWidgetTest::structureInBothModes_data()
{
    // One test body serves both modes: a check either holds for both rows or compares against
    // videoMode.
    QTest::addColumn<bool>("videoMode");
    QTest::newRow("video") << true;
    QTest::newRow("image") << false;
}

void VideoWidgetTest::structureInBothModes()
{
    QFETCH(bool, videoMode);
    VideoWidget widget(nullptr, videoMode);
    // Children are looked up by object name here and in later tests, so renaming one in the widget
    // breaks these lookups even if the layout stays the same.
    auto *layout = widget.findChild<QVBoxLayout *>(QStringLiteral("videoWidget_verLayout_"));
    QVERIFY(layout);
    // The picture above the data, with a bar between them to drag.
    auto *split = qobject_cast<QSplitter *>(layout->itemAt(0)->widget());
    QVERIFY(split);
    QCOMPARE(split->objectName(), QStringLiteral("videoWidget_dataSplitter"));
    // QCOMPARE needs the same type on both sides, hence the cast to the base class pointer.
    QCOMPARE(split->widget(0), static_cast<QWidget *>(widget.graphicsView()));
    QCOMPARE(split->widget(1)->objectName(), QStringLiteral("measurementData_widget"));
    // The name doubles as the failure message, so a failed run says which button is missing.
    for (const char *name : {"ShowHide_Btn", "dataDisplay_btn"})
        QVERIFY2(widget.findChild<QPushButton *>(QString::fromLatin1(name)), name);
    QVERIFY(widget.findChild<QCheckBox *>(QStringLiteral("showLast_cBox")));
    // The result table comes with its first need, named as it always was.
    QVERIFY(!widget.findChild<ExpandableTableWidget *>(QStringLiteral("TableWidget_tWid")));
    // This call creates the table. The check that no such child exists has to come before it.
    ExpandableTableWidget *table = widget.tableWidget();
    QCOMPARE(widget.findChild<ExpandableTableWidget *>(QStringLiteral("TableWidget_tWid")), table);
    QVERIFY(widget.findChild<QFrame *>(QStringLiteral("measurementResult_frame")));

    QCOMPARE(widget.graphicsView()->scene(), static_cast<QGraphicsScene *>(widget.scene()));
    QCOMPARE(widget.scene()->view(), static_cast<QGraphicsView *>(widget.graphicsView()));
    QCOMPARE(widget.scene()->isVideoMode(), videoMode);
    QCOMPARE(widget.graphicsView()->property("pixmap").value<QPixmap>().isNull(), true);
    // The two modes draw with different widgets: the OpenGL one exists only in video mode, the
    // picture widget only in image mode.
    QCOMPARE(widget.openGLVideoWidget() != nullptr, videoMode);
    QCOMPARE(widget.graphicsView()->pictureWidget() != nullptr, !videoMode);
    if (!videoMode) {
        // The picture widget covers part of the view. Without this attribute it would take the
        // mouse events itself, and drawing and selecting in the scene below would not get them.
        QVERIFY(widget.graphicsView()->pictureWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // Recorder and recorder thread come as a pair with video mode; in image mode both pointers are
    // null, so callers must check before using them.
    QCOMPARE(widget.recorder() != nullptr, videoMode);
    QCOMPARE(widget.recorderThread() != nullptr, videoMode);
    if (videoMode)
        QVERIFY(widget.recorderThread()->isRunning());

    QVERIFY(widget.undoStack());
    // The widget is the parent and so the owner of the undo stack, which is deleted along with it.
    QCOMPARE(widget.undoStack()->parent(), static_cast<QObject *>(&widget));
    // The widget is not shown in this test, so isVisible() would be false for every child and
    // prove nothing. isHidden() reads the child's own state.
    QVERIFY(widget.zoomButtons()->isHidden());
    QVERIFY(widget.flowPanel()->isHidden());
    QVERIFY(widget.tableWidget()->isHidden());
    QVERIFY(widget.findChild<QWidget *>(QStringLiteral("measurementResult_widget"))->isHidden());
    // For a scene item isVisible() depends on the item and its parent items, not on a window being
    // shown, so it can be used here.
    QVERIFY(!widget.flashMarker()->isVisible());
    QCOMPARE(widget.flashMarker()->scene(), static_cast<QGraphicsScene *>(widget.scene()));
    QCOMPARE(widget.stitchReferenceItem()->scene(), static_cast<QGraphicsScene *>(widget.scene()));
    QCOMPARE(widget.stitchCurrentItem()->scene(), static_cast<QGraphicsScene *>(widget.scene()));
    // No stitch outline yet: nothing stands over the picture.
    QVERIFY(!widget.stitchReferenceItem()->isVisible());
    QVERIFY(!widget.stitchCurrentItem()->isVisible());
    QCOMPARE(widget.tableWidget()->columnCount(), 16);
    QCOMPARE(widget.tableWidget()->horizontalHeaderItem(2)->text(), QStringLiteral("Length"));
    // columnKeys() maps a key to a zero-based column, so 13 is the fourteenth of the 16 columns.
    // Inserting a column in front of it shifts this number.
    QCOMPARE(widget.columnKeys().value(QStringLiteral("SerialNumber")), 13);
    QCOMPARE(widget.sizeHint(), QSize(500, 350));
    QCOMPARE(widget.minimumSizeHint(), QSize(50, 35));
    // With no image set, the result is a null image, both with the default copy setting and with
    // deep copying switched off.
    QVERIFY(widget.grabImage().isNull());
    widget.setGrabDeepCopy(false);
    QVERIFY(widget.grabImage().isNull());

    // Relays of the scene arrive as the widget's own signals.
    QSignalSpy cali(&widget, &VideoWidget::caliOver);
    // Emitting the scene's signal directly tests just the connection to the widget, without going
    // through a calibration.
    Q_EMIT widget.scene()->caliOver(2.5);
    QCOMPARE(cali.count(), 1);
    QSignalSpy cleared(&widget, &VideoWidget::clearDrawType);
    // Another tool is checked first, so that the jump back to the setLocation button below is a
    // real change and not merely its state from the start.
    widget.flowPanel()->findChild<QPushButton *>(QStringLiteral("drawLine_btn"))->setChecked(true);
    Q_EMIT widget.scene()->clearDrawType();
    QCOMPARE(cleared.count(), 1);
    QVERIFY(widget.flowPanel()->findChild<QPushButton *>(QStringLiteral("setLocation_btn"))->isChecked());
    // This spy is created after the reset above, so it counts only the click that follows.
    QSignalSpy drawMode(&widget, &VideoWidget::signalSetDrawMode);
    // click() goes the way of a user's click, including the clicked() signal, which setChecked()
    // would not send.
    widget.flowPanel()->findChild<QPushButton *>(QStringLiteral("drawCircle_btn"))->click();
    QCOMPARE(drawMode.count(), 1);
    QCOMPARE(int(drawMode.at(0).at(0).value<DrawType>()), 20);
}

void VideoWidgetTest::destructionJoinsTheRecorderThread()
{
    auto *widget = new VideoWidget(nullptr, true);
    // The pointer must be fetched while the widget is alive; after the delete it must not be used
    // any more.
    QThread *thread = widget->recorderThread();
    // QSignalSpy connects directly, so it records finished() even though it comes from the other
    // thread and no event loop runs here. The recorded list belongs to the spy and can be read
    // after the thread object is gone.
    QSignalSpy finished(thread, &QThread::finished);
    delete widget;
    // The thread finished before the widget (and the thread object) went.
    QCOMPARE(finished.count(), 1);

    auto *still = new VideoWidget(nullptr, false);
    // Without a recorder thread the destructor has nothing to join and must cope with the null
    // pointer.
    QVERIFY(!still->recorderThread());
    delete still;
}

void VideoWidgetTest::deleteKeyRunsDeletionAndPassesOn()
{
    // The setting lives in a process-wide object, so the end of the test sets it to true again for
    // the tests that follow.
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetDisplayPopup, false);
    VideoWidget widget(nullptr, false);
    addLine(widget);
    addLine(widget);
    QCOMPARE(widget.scene()->shapeList().size(), 2);
    // The row is looked up from the shape because table rows are not shape indexes: the table also
    // holds rows that are not shapes, such as the background row.
    const int row = widget.findTableRowByItemId(widget.scene()->shapeList().first());
    widget.tableWidget()->selectRow(row);
    // Events start out accepted. Finding this one not accepted afterwards shows that the widget
    // called ignore() on it.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&widget, &other);
    QCOMPARE(widget.scene()->shapeList().size(), 2);
    QVERIFY(!other.isAccepted());
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&widget, &del);
    // Only the selected shape went, as one undo step.
    QCOMPARE(widget.scene()->shapeList().size(), 1);
    QCOMPARE(widget.tableWidget()->itemRowCount(), 1);
    // A single undo must bring the shape back, taking the scene from one shape to two again.
    widget.undoStack()->undo();
    QCOMPARE(widget.scene()->shapeList().size(), 2);
    // The widget ignores the key after deleting, so it travels on.
    QVERIFY(!del.isAccepted());
    SettingIni::instance()->setDrawProperty(DrawProperty::OtherSetDisplayPopup, true);
}

void VideoWidgetTest::wheelOverTheViewAsksForZoom()
{
    VideoWidget widget(nullptr, false);
    widget.resize(640, 480);
    widget.show();
    // The window has to be laid out before positions are mapped; otherwise the centre of the
    // viewport would come from a size that is not final.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QSignalSpy wheel(&widget, &VideoWidget::wheelAdd);
    QWidget *viewport = widget.graphicsView()->viewport();
    const QPoint inside = viewport->rect().center();
    // The view leaves the wheel to the widget (Qt propagates only
    // spontaneous wheel events, so the widget gets its own copy here).
    for (int delta : {120, -120}) {
        // First the viewport gets the event: it must come back not accepted, which means the view
        // has not used it for scrolling.
        QWheelEvent event(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        QVERIFY(!event.isAccepted());
        // The same spot is expressed in the widget's own coordinates, as the widget would see it
        // if the event had travelled up to it.
        const QPoint atWidget = viewport->mapTo(&widget, inside);
        QWheelEvent toWidget(atWidget, widget.mapToGlobal(atWidget), QPoint(), QPoint(0, delta), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &toWidget);
    }
    QCOMPARE(wheel.count(), 2);
    // The signal carries the direction: true for the turn by +120, false for -120.
    QCOMPARE(wheel.at(0).at(0).toBool(), true);
    QCOMPARE(wheel.at(1).at(0).toBool(), false);
    // Over the result bar: no zoom request.
    QWidget *bar = widget.findChild<QWidget *>(QStringLiteral("measurementData_widget"));
    QWheelEvent outside(QPointF(5, 5), bar->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar, &outside);
    QCOMPARE(wheel.count(), 2);
}

void VideoWidgetTest::enterLeaveShowsPanelOnlyInVideoMode()
{
    // On entering, the panel appears only if video mode, flow and panel flag are all on. The first
    // row has all three, and each of the other rows turns exactly one of them off.
    struct Row { bool video; bool flow; bool panelFlag; bool shownAfterEnter; };
    const Row rows[] = {
        {true, true, true, true}, {true, true, false, false}, {true, false, true, false}, {false, true, true, false},
    };
    for (const Row &row : rows) {
        VideoWidget widget(nullptr, row.video);
        widget.setFlowEnable(row.flow);
        widget.setDataColumnsFlag(row.panelFlag);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&widget, &enter);
        // isHidden() is negated instead of asking isVisible(), because the widget itself is not
        // shown and isVisible() would be false in every row.
        QCOMPARE(!widget.flowPanel()->isHidden(), row.shownAfterEnter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
        // Leaving hides the panel in every row, whether or not entering had shown it.
        QVERIFY(widget.flowPanel()->isHidden());
    }
}

void VideoWidgetTest::doubleClickInFullScreenAsksToLeave()
{
    VideoWidget widget(nullptr, false);
    QSignalSpy exit(&widget, &VideoWidget::signalExitFullScreen);
    // Outside full screen the double click sends no request. The same click after
    // setFullScreenMode(true) sends exactly one, so the mode alone makes the difference.
    QTest::mouseDClick(&widget, Qt::LeftButton);
    QCOMPARE(exit.count(), 0);
    widget.setFullScreenMode(true);
    QTest::mouseDClick(&widget, Qt::LeftButton);
    QCOMPARE(exit.count(), 1);
}

void VideoWidgetTest::fitPercentages_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("view");
    QTest::addColumn<double>("heightPercent");
    QTest::addColumn<double>("widthPercent");
    QTest::addColumn<double>("best");
    // Unlimited, the fits would be 500 / 100 = 500 percent by height and 1000 / 100 = 1000 percent
    // by width; both stop at 400.
    QTest::newRow("small image capped at 400") << QSize(100, 100) << QSize(1000, 500) << 400.0 << 400.0 << 400.0;
    QTest::newRow("exact half") << QSize(1920, 1080) << QSize(960, 540) << 50.0 << 50.0 << 50.0;
    // A plain width fit gives 961 / 1920 = 50.05 percent, but the picture would then be 540.5 high
    // in a view of 540. The width percentage therefore drops to 49.16, about 944 pixels. The best
    // fit is the smaller of the two percentages.
    QTest::newRow("width fit overflows") << QSize(1920, 1080) << QSize(961, 540) << 50.0 << 49.16 << 49.16;
}

void VideoWidgetTest::fitPercentages()
{
    QFETCH(QSize, image);
    QFETCH(QSize, view);
    QFETCH(double, heightPercent);
    QFETCH(double, widthPercent);
    QFETCH(double, best);
    VideoWidget widget(nullptr, false);
    sizeView(widget, view.width(), view.height());
    // Created after the view has its size, so the one signal counted below comes from
    // setImageSize() alone.
    QSignalSpy scale(&widget, &VideoWidget::videoWidgetScaleChanged);
    widget.setImageSize(image.width(), image.height());
    QCOMPARE(scale.count(), 1);
    // Argument 0 is the best-fit percentage, argument 1 the percentage in use, argument 2 the
    // mode. QCOMPARE allows doubles only a tiny relative difference, so 49.16 has to arrive
    // already cut to two decimals.
    QCOMPARE(scale.at(0).at(0).toDouble(), best);
    QCOMPARE(scale.at(0).at(1).toDouble(), best); // fit to window
    widget.setScaleMode(ScaleFitHeight);
    QCOMPARE(scale.last().at(1).toDouble(), heightPercent);
    widget.setScaleMode(ScaleFitWidth);
    QCOMPARE(scale.last().at(1).toDouble(), widthPercent);
    QCOMPARE(scale.last().at(2).toInt(), int(ScaleFitWidth));
}

void VideoWidgetTest::scaleModeRules()
{
    VideoWidget widget(nullptr, false);
    sizeView(widget, 960, 540);
    QSignalSpy scale(&widget, &VideoWidget::videoWidgetScaleChanged);
    widget.updateDisplayScale(); // no image yet
    QCOMPARE(scale.count(), 0);
    widget.setImageSize(1920, 1080);
    QCOMPARE(scale.count(), 1);
    widget.setScaleMode(ScaleFitWindow); // unchanged, non-zero: re-announced
    QCOMPARE(scale.count(), 2);
    // ScaleFree has the value 0, as the last check of this test shows, so it falls outside the
    // rule that setting an unchanged mode announces it again.
    widget.setScaleMode(ScaleFree);
    QCOMPARE(scale.count(), 2); // free zoom recomputes without announcing
    widget.setScaleMode(ScaleFree);
    QCOMPARE(scale.count(), 2);
    // Factors are fractions while the signal carries percentages: 1.25 comes out as 125.0. The two
    // calls together add only one signal.
    widget.fitImageToView(1.25);
    widget.announceScale();
    QCOMPARE(scale.count(), 3);
    QCOMPARE(scale.last().at(1).toDouble(), 125.0);
    QCOMPARE(scale.last().at(2).toInt(), 0);
}

void VideoWidgetTest::fitImageToViewScalesViewAndScene()
{
    VideoWidget widget(nullptr, false);
    sizeView(widget, 1000, 800);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.setImageSize(400, 300);
    // A factor this small is not taken: the display scale reads 1.0 afterwards, not 0.005.
    widget.fitImageToView(0.005);
    QCOMPARE(widget.displayScale(), 1.0);
    widget.fitImageToView(2.0);
    QCOMPARE(widget.displayScale(), 2.0);
    QCOMPARE(widget.graphicsView()->transform().m11(), 2.0);
    QCOMPARE(widget.graphicsView()->transform().m22(), 2.0);
    // The scene's item scale is the inverse of the zoom, 1 / 2.0 = 0.5, so anything sized with it
    // keeps its size on the screen.
    QCOMPARE(widget.scene()->itemScale(), 0.5);
    // 800 x 600 centred in 1000 x 800.
    QWidget *picture = widget.graphicsView()->pictureWidget();
    QCOMPARE(picture->size(), QSize(800, 600));
    // The free space is split evenly: (1000 - 800) / 2 = 100 at the left and (800 - 600) / 2 = 100
    // at the top.
    QCOMPARE(picture->pos(), QPoint(100, 100));
    widget.fitImageToView(3.0);
    QCOMPARE(widget.graphicsView()->transform().m11(), 3.0);
    // 1200 x 900 overflows both ways: at the origin.
    QCOMPARE(picture->size(), QSize(1200, 900));
}

void VideoWidgetTest::fullScreenRestoresSavedScale()
{
    VideoWidget widget(nullptr, true);
    sizeView(widget, 960, 540);
    widget.setImageSize(1920, 1080);
    widget.setScaleMode(ScaleFitHeight);
    // The fit would be 540 / 1080 = 50 percent. The scale of 0.75 differs from it on purpose, so a
    // restored scale can be told from a newly computed one.
    widget.fitImageToView(0.75);
    // This state is set before full screen so that hiding the parts and bringing them back are
    // both visible changes.
    widget.setOverlayWidgetVisible(true);
    widget.setDataColumnsFlag(true);
    QWidget *data = widget.findChild<QWidget *>(QStringLiteral("measurementData_widget"));

    widget.setFullScreenMode(true);
    QVERIFY(widget.isFullScreen());
    // Full screen switches to fitting the window, whatever mode was set before; the earlier mode
    // and scale have to be remembered for the way back.
    QCOMPARE(widget.scaleMode(), int(ScaleFitWindow));
    QVERIFY(widget.zoomButtons()->isHidden());
    QVERIFY(data->isHidden());
    // Flow is on during full screen and off again after leaving it, as the last check shows.
    QVERIFY(widget.flowEnable());
    // A mode set during full screen must not replace the remembered one: after leaving, the mode
    // is ScaleFitHeight again and not ScaleFitWidth.
    widget.setScaleMode(ScaleFitWidth); // the main window changes it meanwhile

    QSignalSpy scale(&widget, &VideoWidget::videoWidgetScaleChanged);
    widget.setFullScreenMode(false);
    // Leaving announces the scale exactly once, with the best fit of 50, the remembered 75 percent
    // and the remembered mode.
    QCOMPARE(scale.count(), 1);
    QCOMPARE(scale.at(0).at(0).toDouble(), 50.0);
    QCOMPARE(scale.at(0).at(1).toDouble(), 75.0);
    QCOMPARE(scale.at(0).at(2).toInt(), int(ScaleFitHeight));
    QVERIFY(!widget.zoomButtons()->isHidden());
    QVERIFY(!data->isHidden());
    QVERIFY(!widget.flowEnable());
}

void VideoWidgetTest::codecSettingsBySize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("qp");
    QTest::addColumn<float>("crf");
    QTest::addColumn<int>("bitRate");
    // 1920 x 1080 still belongs to the lower set of values. The next row adds a single line and
    // already gets the same values as 4K, which pins the limit exactly.
    QTest::newRow("1080p") << 1920 << 1080 << 27 << 25.0f << 30000000;
    QTest::newRow("one line more") << 1920 << 1081 << 32 << 28.0f << 120000000;
    QTest::newRow("4K") << 3840 << 2160 << 32 << 28.0f << 120000000;
}

void VideoWidgetTest::codecSettingsBySize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, qp);
    QFETCH(float, crf);
    QFETCH(int, bitRate);
    // The function is static and depends only on the size, so no widget is needed.
    const VideoCodecInfo info = VideoWidget::recordingCodecInfo(width, height);
    QCOMPARE(info.qp, qp);
    QCOMPARE(info.crf, crf);
    QCOMPARE(info.bit_rate, bitRate);
    // From here on the values are the same for every size. The quantiser range of 20 to 40
    // contains both qp values from the table, 27 and 32.
    QCOMPARE(info.fps, 60);
    QCOMPARE(info.gop_size, 30);
    QCOMPARE(info.qp_min, 20);
    QCOMPARE(info.qp_max, 40);
    QCOMPARE(info.type, 1);
}

void VideoWidgetTest::recordingNeedsAStartedVideoTab()
{
    QTemporaryDir dir;
    VideoWidget still(nullptr, false);
    QSignalSpy stillStart(&still, &VideoWidget::startRecording);
    // Even after onStart() an image tab must not ask for a recording, so here it is the mode that
    // blocks it. The video widget below is blocked because it was not started.
    still.onStart();
    still.onStartRecording(dir.filePath("a.mp4"));
    QCOMPARE(stillStart.count(), 0);

    VideoWidget video(nullptr, true);
    QSignalSpy start(&video, &VideoWidget::startRecording);
    QSignalSpy stop(&video, &VideoWidget::stopRecording);
    video.onStartRecording(dir.filePath("b.mp4")); // not started
    QCOMPARE(start.count(), 0);
    // Stopping when no recording runs stays silent as well, so a stop request does not go out
    // without a start before it.
    video.onStopRecording();
    QCOMPARE(stop.count(), 0);
}

void VideoWidgetTest::averageColour_data()
{
    QTest::addColumn<QRectF>("selection");
    QTest::addColumn<QColor>("expected");
    // The red values add up to 10 + 11 + 12 + 13 = 46, and 46 / 4 = 11.5 is cut to 11, not rounded
    // to 12. Green and blue behave alike: 21.5 becomes 21 and 31.5 becomes 31.
    QTest::newRow("2x2") << QRectF(0, 0, 2, 2) << QColor(11, 21, 31, 255);
    // Pixel (3, 3) does lie in the 4 x 4 image, but the selection reaches beyond it. Such a
    // selection is not clipped; it gives an invalid colour.
    QTest::newRow("outside") << QRectF(3, 3, 4, 4) << QColor();
    // With no pixels there is nothing to divide by, so the result is again the invalid colour.
    QTest::newRow("no pixels") << QRectF(1, 1, 0, 0) << QColor();
}

void VideoWidgetTest::averageColour()
{
    QFETCH(QRectF, selection);
    QFETCH(QColor, expected);
    QImage image(4, 4, QImage::Format_RGB888);
    // White around the four test pixels exposes a selection that is read too wide: a 3 x 3 area
    // would give a red value of (46 + 5 * 255) / 9, about 146, instead of 11.
    image.fill(Qt::white);
    image.setPixelColor(0, 0, QColor(10, 20, 30));
    image.setPixelColor(1, 0, QColor(11, 21, 31));
    image.setPixelColor(0, 1, QColor(12, 22, 32));
    image.setPixelColor(1, 1, QColor(13, 23, 33));
    QCOMPARE(VideoWidget::averageColor(image, selection), expected);
}

void VideoWidgetTest::stillSelectionColourComesAtOnce()
{
    VideoWidget widget(nullptr, false);
    QPixmap picture(8, 8);
    // One colour everywhere makes the average of any selection inside the picture that colour
    // itself, so only the signal path is under test.
    picture.fill(QColor(40, 50, 60));
    widget.setImage(picture, false);
    QSignalSpy colour(&widget, &VideoWidget::sendSelectionAvgColor);
    QSignalSpy frameRequest(&widget, &VideoWidget::getVideoFrame);
    // In image mode the picture is at hand, so the answer is sent within this call. No video frame
    // is requested, and the checks need no event loop.
    Q_EMIT widget.scene()->getSelectionAvgColor(QRectF(2, 2, 3, 3));
    QCOMPARE(frameRequest.count(), 0);
    QCOMPARE(colour.count(), 1);
    QCOMPARE(colour.at(0).at(0).value<QColor>(), QColor(40, 50, 60));
}

void VideoWidgetTest::stitchOutlinesKeepScreenWidth()
{
    VideoWidget widget(nullptr, false);
    sizeView(widget, 400, 300);
    widget.setImageSize(100, 100);
    widget.fitImageToView(2.0);
    widget.showStitchReferenceRect(QRect(1, 2, 30, 40), Qt::green);
    widget.showStitchCurrentRect(QRect(5, 6, 10, 10), Qt::blue);
    // Pen widths are in scene units. At zoom 2.0 a width of 1.0 covers two screen pixels, and the
    // 0.5 of the current outline covers one.
    QCOMPARE(widget.stitchReferenceItem()->pen().widthF(), 1.0);
    QCOMPARE(widget.stitchReferenceItem()->pen().style(), Qt::SolidLine);
    QCOMPARE(widget.stitchReferenceItem()->rect(), QRectF(1, 2, 30, 40));
    QCOMPARE(widget.stitchCurrentItem()->pen().widthF(), 0.5);
    QCOMPARE(widget.stitchCurrentItem()->pen().style(), Qt::DashLine);
    QCOMPARE(widget.stitchCurrentItem()->pen().color(), QColor(Qt::blue));
    QVERIFY(widget.stitchReferenceItem()->isVisible());
    // A null rectangle hides this outline only; the other one stays visible.
    widget.showStitchReferenceRect(QRect(), Qt::green);
    QVERIFY(!widget.stitchReferenceItem()->isVisible());
    QVERIFY(widget.stitchCurrentItem()->isVisible());
}

void VideoWidgetTest::sceneRegionsToCamera_data()
{
    QTest::addColumn<QString>("region");
    QTest::addColumn<bool>("enable");
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRect>("expected");
    // Width is 20 - 10.7 = 9.3, sent as 9. The left edge 10.7 becomes 10 here, with the right
    // corner given first, but 11 in the next row, where the left corner comes first.
    QTest::newRow("reversed x truncates") << QStringLiteral("exp") << true << corners(20.0, 5.0, 10.7, 9.0) << QRect(10, 5, 9, 4);
    QTest::newRow("forward x rounds") << QStringLiteral("exp") << true << corners(10.7, 5.0, 20.0, 9.0) << QRect(11, 5, 9, 4);
    // Each corner is limited to the image: -5 becomes 0 and 2000 becomes 1925, while y = 10 stays.
    // The size follows from the limited corners.
    QTest::newRow("clamped into the image") << QStringLiteral("bb") << true << corners(-5, -5, 2000, 10) << QRect(0, 0, 1925, 10);
    // When the region is switched off its points do not count; the camera gets the full frame.
    QTest::newRow("disabled: whole image") << QStringLiteral("wb") << false << corners(1, 1, 2, 2) << QRect(0, 0, 1925, 1080);
    // A ROI is cut down to aligned values in position and size: 13, 7 becomes 12, 6, and 100 x 50
    // becomes 96 x 48.
    QTest::newRow("roi aligned") << QStringLiteral("roi") << true << corners(13, 7, 113, 57) << QRect(12, 6, 96, 48);
    QTest::newRow("roi disabled aligned") << QStringLiteral("roi") << false << corners(0, 0, 1, 1) << QRect(0, 0, 1920, 1080);
    // One point does not make a rectangle. The null QRect in this row tells the test to expect no
    // signal at all.
    QTest::newRow("wrong point count ignored") << QStringLiteral("scan") << true << QList<QPointF>{QPointF(1, 1)} << QRect();
}

void VideoWidgetTest::sceneRegionsToCamera()
{
    QFETCH(QString, region);
    QFETCH(bool, enable);
    QFETCH(QList<QPointF>, points);
    QFETCH(QRect, expected);
    VideoWidget widget(nullptr, true);
    // A frame gives the widget its image size without a running stream. The width of 1925 is not
    // aligned on purpose: other regions may use all of it, while the ROI must come down to 1920.
    widget.relayoutRegions(blackFrame(1925, 1080));
    QSignalSpy exp(&widget, &VideoWidget::expRegionUpdate);
    QSignalSpy wb(&widget, &VideoWidget::wBRegionUpdate);
    QSignalSpy bb(&widget, &VideoWidget::bBRegionUpdate);
    QSignalSpy roi(&widget, &VideoWidget::roiRegionUpdate);
    QSignalSpy scan(&widget, &VideoWidget::scanRegionUpdate);
    // All five spies exist before the emit; the pointer then picks the one belonging to the region
    // of this row.
    QSignalSpy *spy = nullptr;
    if (region == "exp") {
        Q_EMIT widget.scene()->expRegionChanged(enable, points);
        spy = &exp;
    } else if (region == "wb") {
        Q_EMIT widget.scene()->wBRegionChanged(enable, points);
        spy = &wb;
    } else if (region == "bb") {
        Q_EMIT widget.scene()->bBRegionChanged(enable, points);
        spy = &bb;
    } else if (region == "roi") {
        Q_EMIT widget.scene()->roiRegionChanged(enable, points);
        spy = &roi;
    } else {
        Q_EMIT widget.scene()->scanRegionChanged(enable, points);
        spy = &scan;
    }
    if (expected.isNull()) {
        QCOMPARE(spy->count(), 0);
        return;
    }
    QCOMPARE(spy->count(), 1);
    const QList<QVariant> args = spy->at(0);
    QCOMPARE(args.at(0).toBool(), enable);
    // After the enable flag in argument 0 come x, y, width and height, in this order.
    QCOMPARE(QRect(args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt()), expected);
}

void VideoWidgetTest::cameraRegionsToSceneSubtractRoiOrigin()
{
    VideoWidget widget(nullptr, true);
    widget.relayoutRegions(blackFrame(800, 600));
    CameraControlRegion roi;
    roi.enable = true;
    roi.check = true;
    roi.displayRegion = true;
    // The picture now shows a part of the sensor that starts at (200, 100). Scene coordinates
    // count from that corner, camera coordinates from the corner of the sensor.
    roi.x = 200;
    roi.y = 100;
    roi.width = 800;
    roi.height = 600;
    widget.onRoiRegionChangedFromCamSettings(roi, roi, true);
    QCOMPARE(widget.roiRegion().x, 200);

    QSignalSpy toCamera(&widget, &VideoWidget::expRegionUpdate);
    Q_EMIT widget.scene()->expRegionChanged(true, corners(10, 10, 60, 40));
    // Towards the camera the origin is added: 10 + 200 = 210 and 10 + 100 = 110.
    QCOMPARE(toCamera.at(0).at(1).toInt(), 210);
    QCOMPARE(toCamera.at(0).at(2).toInt(), 110);

    QSignalSpy exp(&widget, &VideoWidget::setExpRegion);
    QSignalSpy bb(&widget, &VideoWidget::setBBRegion);
    QSignalSpy scan(&widget, &VideoWidget::setScanRegion);
    CameraControlRegion record;
    // The two flags differ on purpose, so the checks at the end can tell which of them each region
    // passes on.
    record.enable = false;
    record.check = true;
    record.displayRegion = true;
    record.x = 210;
    record.y = 110;
    record.width = 50;
    record.height = 30;
    widget.onExpRegionChangedFromCamSettings(record);
    widget.onBBRegionChangedFromCamSettings(record);
    widget.onScanRegionChangedFromMainWindow(record);
    // Towards the scene the origin is subtracted: 210 - 200 = 10 and 110 - 100 = 10. With 50 x 30
    // the opposite corner is (60, 40), the same region that was sent out above.
    QCOMPARE(exp.at(0).at(2).value<QList<QPointF>>(), corners(10, 10, 60, 40));
    // The BB region is passed on without the shift: from (210, 110) to 210 + 50 = 260 and 110 + 30
    // = 140.
    QCOMPARE(bb.at(0).at(2).value<QList<QPointF>>(), corners(210, 110, 260, 140));
    // Scan follows its enable flag, the others their check flag.
    QCOMPARE(exp.at(0).at(0).toBool(), true);
    QCOMPARE(scan.at(0).at(0).toBool(), false);
}

void VideoWidgetTest::roiRecordFromCameraSettings()
{
    VideoWidget still(nullptr, false);
    QSignalSpy stillRoi(&still, &VideoWidget::setRoiRegion);
    CameraControlRegion roi;
    roi.check = true;
    roi.x = 8;
    // An image tab ignores ROI records: no signal goes to the scene even though check is set.
    still.onRoiRegionChangedFromCamSettings(roi, roi, true);
    QCOMPARE(stillRoi.count(), 0);

    VideoWidget widget(nullptr, true);
    // The full resolution must be known first, because switching the ROI off below falls back to
    // it.
    widget.onCurResolution(CameraResolution(2592, 1944));
    roi.enable = true;
    roi.width = 640;
    roi.height = 480;
    roi.y = 4;
    widget.onRoiRegionChangedFromCamSettings(roi, roi, true);
    widget.onRoiRegionChangedFromCamSettings(roi, roi, true); // crops accumulate
    // Each crop counts from the corner of the picture already cropped, so the origins add up: 8 +
    // 8 = 16 and 4 + 4 = 8.
    QCOMPARE(widget.roiRegion().x, 16);
    QCOMPARE(widget.roiRegion().y, 8);
    roi.check = false;
    // Unchecking drops the accumulated origin and returns to the whole 2592 x 1944 frame.
    widget.onRoiRegionChangedFromCamSettings(roi, roi, false);
    QCOMPARE(widget.roiRegion().x, 0);
    QCOMPARE(widget.roiRegion().width, 2592);
    QCOMPARE(widget.roiRegion().height, 1944);
}

void VideoWidgetTest::relayoutOnNewFrameSize()
{
    VideoWidget widget(nullptr, true);
    // Qt holds back the resize event of a hidden widget until it is shown, so the resize further
    // down needs a visible window to take effect.
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.relayoutRegions(blackFrame(0, 480)); // dropped
    QCOMPARE(widget.imageWidth(), 0);
    // The first frame: the scene had no width, nothing is scaled by it.
    widget.relayoutRegions(blackFrame(640, 480));
    QCOMPARE(widget.imageWidth(), 640);
    QCOMPARE(widget.scene()->sceneRect(), QRectF(0, 0, 640, 480));
    QCOMPARE(widget.scene()->imageScaleFactor(), 1.0);
    // The marker sits 20 units in from the lower right corner: 640 - 20 = 620 and 480 - 20 = 460.
    QCOMPARE(widget.flashMarker()->pos(), QPointF(620, 460));
    widget.relayoutRegions(blackFrame(1280, 960));
    // The factor compares the new width with the previous one, 1280 / 640 = 2.
    QCOMPARE(widget.scene()->imageScaleFactor(), 2.0);
    QCOMPARE(widget.imageHeight(), 960);
    // A resize asks for a re-layout at the next frame.
    widget.resize(700, 500);
    QVERIFY(widget.forceRelayoutPending());
    // The size is the same as before, yet this frame clears the request: a pending re-layout does
    // not wait for a new size.
    widget.relayoutRegions(blackFrame(1280, 960));
    QVERIFY(!widget.forceRelayoutPending());
}

void VideoWidgetTest::rotationTellsTheSceneAtTheRightFrame()
{
    VideoWidget widget(nullptr, true);
    widget.relayoutRegions(blackFrame(640, 480));
    // A turn by 180 degrees leaves the frame size as it is, so no later frame could mark the
    // change and the scene is told at once.
    widget.onlCurVideoRotate(180);
    QVERIFY(!widget.isRotationPending());
    QCOMPARE(widget.scene()->rotateState(), 180);
    // At 90 degrees width and height change places. Until a frame of that shape arrives the old
    // picture is still showing, so the scene keeps 180 for the time being.
    widget.onlCurVideoRotate(90);
    QVERIFY(widget.isRotationPending());
    QCOMPARE(widget.scene()->rotateState(), 180);
    widget.relayoutRegions(blackFrame(480, 640)); // the exchanged size
    QVERIFY(!widget.isRotationPending());
    QCOMPARE(widget.scene()->rotateState(), 90);
    QCOMPARE(widget.imageWidth(), 480);

    // A reset does not wait for a frame: widget and scene are both at 0 right after the call.
    widget.onResetRotateState(0);
    QCOMPARE(widget.rotation(), 0);
    QCOMPARE(widget.scene()->rotateState(), 0);
    QVERIFY(!widget.isRotationPending());
}

void VideoWidgetTest::calibrationRatio_data()
{
    QTest::addColumn<QString>("calibrationResolution");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("family");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<double>("ratio");
    // The ratio is current width over calibration width, here about 0.667.
    QTest::newRow("plain widths") << QStringLiteral("1920x1080") << QStringLiteral("1280x720") << false << 0 << 1280.0 / 1920.0;
    // For this camera family, values from a table replace the pixel widths. The result is about
    // 0.6744 instead of 0.6667.
    QTest::newRow("family table") << QStringLiteral("1920x1080") << QStringLiteral("1280x720") << true << 0 << 844.7205 / 1252.588;
    // Turned by 90 degrees, the current height takes the place of the width, 720 / 1920 = 0.375,
    // and the family table is not used although the flag is set.
    QTest::newRow("rotated 90 uses height") << QStringLiteral("1920x1080") << QStringLiteral("1280x720") << true << 90 << 720.0 / 1920.0;
    QTest::newRow("no calibration resolution") << QStringLiteral("") << QStringLiteral("1280x720") << false << 0 << 1.0;
    QTest::newRow("image size stands in") << QStringLiteral("1920x1080") << QStringLiteral("") << false << 0 << 640.0 / 1920.0;
    // The text lacks the "x" between the numbers, so no width can be read and the old ratio stays.
    QTest::newRow("unusable text keeps ratio") << QStringLiteral("1920x1080") << QStringLiteral("1280*720") << false << 0 << 0.25;
    // A calibration width of 0 would be the divisor, so the ratio is left alone.
    QTest::newRow("zero calibration width keeps ratio") << QStringLiteral("0x1080") << QStringLiteral("1280x720") << false << 0 << 0.25;
}

void VideoWidgetTest::calibrationRatio()
{
    QFETCH(QString, calibrationResolution);
    QFETCH(QString, current);
    QFETCH(bool, family);
    QFETCH(int, rotation);
    QFETCH(double, ratio);
    VideoWidget widget(nullptr, false);
    widget.setImage(QPixmap(640, 480), false);
    // None of the computed ratios in the table equals 0.25, so the rows that expect it show that
    // the old value was kept.
    widget.setScaleRatio(0.25);
    widget.setCameraFamilyFlag(family);
    // Rotation and family flag must be set before the text is applied, since the ratio is worked
    // out in that call.
    widget.onResetRotateState(rotation);
    CalibrateData calibration;
    calibration.resolution = calibrationResolution;
    widget.applyCalibrationText(calibration, current);
    QVERIFY2(qAbs(widget.scaleRatio() - ratio) < 1e-9, qPrintable(QString::number(widget.scaleRatio())));
}

void VideoWidgetTest::calibrationRatioOnceAfterRoiCrop()
{
    VideoWidget widget(nullptr, false);
    widget.setScaleRatio(0.25);
    CalibrateData calibration;
    calibration.resolution = QStringLiteral("1920x1080");
    // After a ROI crop the next text is skipped once: the first call leaves 0.25, the second, with
    // the same text, gives 960 / 1920 = 0.5.
    widget.onCurRoiCropStatus(true);
    widget.applyCalibrationText(calibration, QStringLiteral("960x540"));
    QCOMPARE(widget.scaleRatio(), 0.25);
    widget.applyCalibrationText(calibration, QStringLiteral("960x540"));
    QCOMPARE(widget.scaleRatio(), 0.5);
    // With the sync flag set, texts no longer change the ratio. This one would give 1920 / 1920 =
    // 1.0, but 0.5 stays.
    widget.setCalibrationSyncFlag(true);
    widget.applyCalibrationText(calibration, QStringLiteral("1920x1080"));
    QCOMPARE(widget.scaleRatio(), 0.5);
    // Ignoring the sync flag once: the ratio follows the image size.
    widget.setImage(QPixmap(480, 270), false);
    widget.setCalibration(calibration, true);
    QCOMPARE(widget.scaleRatio(), 0.25);
    widget.applyCalibrationText(calibration, QStringLiteral("1920x1080"));
    QCOMPARE(widget.scaleRatio(), 0.25); // the flag was restored
    // With the text switched off a ratio can still be set directly: 0.3 is taken and outlives a
    // text that would give 0.5.
    widget.setCalibrationTextEnabled(false);
    widget.setScaleRatio(0.3);
    widget.applyCalibrationText(calibration, QStringLiteral("960x540"));
    QCOMPARE(widget.scaleRatio(), 0.3);

    VideoWidget video(nullptr, true);
    const double before = video.scaleRatio();
    // In video mode setScaleRatio() has no effect. Adding 1.0 makes sure the value offered differs
    // from the present one, whatever that is.
    video.setScaleRatio(before + 1.0);
    QCOMPARE(video.scaleRatio(), before);
}

void VideoWidgetTest::unitScaleBarAndGridOperations()
{
    VideoWidget widget(nullptr, false);
    widget.setImage(QPixmap(640, 480), false);
    MeasureTabState state;
    // A value that must not survive: saving sets the index to -1 and stores the unit by its key
    // instead.
    state.unitIndex = 7;
    widget.saveCalibrationState(state);
    QCOMPARE(state.unitIndex, -1);
    QCOMPARE(state.unitKey, widget.unitText());

    widget.setUnit(1);
    QCOMPARE(widget.scene()->unitIndex(), 1);

    // Enabling and showing the grid are two separate states in the scene, each with its own
    // setter.
    widget.setGridLinesEnabled(true);
    QVERIFY(widget.scene()->gridLinesEnabled());
    widget.setGridLinesVisible(true);
    QVERIFY(widget.scene()->gridVisible());

    QMap<DrawProperty, QVariant> settings;
    settings.insert(DrawProperty::OtherSetAntialiasing, true);
    widget.setDrawSettings(settings);
    QVERIFY(widget.graphicsView()->renderHints() & QPainter::Antialiasing);
    // A property missing from the map counts as off, so an empty map removes the antialiasing set
    // just before.
    widget.applyDrawProperties({});
    QVERIFY(!(widget.graphicsView()->renderHints() & QPainter::Antialiasing));

    // Moving the scale bar needs two points.
    const QList<QPointF> before = widget.measureScalePoints();
    widget.moveMeasureScale({QPointF(5, 5)});
    QCOMPARE(widget.measureScalePoints(), before);
    // The further check applies only if the bar had two points to begin with. Its first point then
    // moves to the first point passed in.
    if (before.size() >= 2) {
        widget.moveMeasureScale({QPointF(30, 40), QPointF(0, 0)});
        QCOMPARE(widget.measureScalePoints().first(), QPointF(30, 40));
    }
    // The property states the opposite of the calibration's isNosepiece, hence the negation.
    const QMap<DrawProperty, QVariant> props = widget.measureScaleProperties();
    QCOMPARE(props.value(DrawProperty::MeasureScaleIsNotNosepiece).toBool(), !widget.scene()->calibration().isNosepiece);
}

void VideoWidgetTest::showHideButtonTogglesTableAndBar()
{
    VideoWidget widget(nullptr, false);
    widget.resize(640, 480);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto *button = widget.findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"));
    QWidget *bar = widget.findChild<QWidget *>(QStringLiteral("measurementResult_widget"));
    QCOMPARE(button->toolTip(), QStringLiteral("Show Data"));
    QCOMPARE(widget.tableWidget()->rowCount(), 1); // the background row
    QCOMPARE(widget.tableWidget()->item(0, 0)->text(), QStringLiteral("Background"));
    // One click switches the table and the result bar together, and the tooltip names what the
    // next click will do.
    button->click();
    QVERIFY(widget.tableWidget()->isVisible());
    QVERIFY(bar->isVisible());
    QCOMPARE(button->toolTip(), QStringLiteral("Hide Data"));
    widget.retranslateContextMenu();
    QCOMPARE(button->toolTip(), QStringLiteral("Show Data")); // until the next click
    button->click();
    QVERIFY(widget.tableWidget()->isHidden());
    QVERIFY(bar->isHidden());
    QCOMPARE(button->toolTip(), QStringLiteral("Show Data"));
}

void VideoWidgetTest::contextMenuOnLayerAndItemRows()
{
    VideoWidget widget(nullptr, false);
    widget.resize(640, 480);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"))->click();
    ExpandableTableWidget *table = widget.tableWidget();
    // Row 0 is the background, so the layer goes to row 1 and the item below it to row 2. The
    // selections further down use these numbers.
    table->insertLayerRow(QStringLiteral("L1"), true, 1, ExpandableTableWidget::LayerRow);
    table->insertItemRow(2, 7, QStringLiteral("Line"));
    QMenu *menu = widget.tableMenu();
    QCOMPARE(menu->actions().size(), 7);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("New layer"));
    QCOMPARE(menu->actions().at(2)->text(), QStringLiteral("Delete graphics"));

    // A point just inside the given row, in viewport coordinates. It is worked out at each call,
    // so it follows the row's present position.
    const auto rowPoint = [&](int row) { return QPoint(5, table->rowViewportPosition(row) + 2); };
    widget.menuRequest(rowPoint(1)); // nothing selected
    QVERIFY(!menu->isVisible());
    table->selectRow(1);
    widget.menuRequest(rowPoint(1));
    // The menu may open only after the event loop has run, so the check waits instead of asking
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kEventWaitMs);
    // On a layer row the menu opens, but deleting graphics is disabled; on the item row below it
    // is enabled.
    QVERIFY(!menu->actions().at(2)->isEnabled());
    menu->hide();
    table->selectRow(2);
    widget.menuRequest(rowPoint(2));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kEventWaitMs);
    QVERIFY(menu->actions().at(2)->isEnabled());
    // The menu is closed before the next request, so that the check afterwards sees only what that
    // request does.
    menu->hide();
    // Row 2 is still selected at this point, so it is the background row under the pointer that
    // keeps the menu closed.
    widget.menuRequest(rowPoint(0)); // the background row
    QVERIFY(!menu->isVisible());
}

// The bar between picture and data is dragged up: the table gets that much
// more height (more rows), the picture that much less; hiding and showing
// the table keeps the height, and hidden it leaves the picture its room.
void VideoWidgetTest::resultTableTakesTheHeightDraggedTo()
{
    VideoWidget widget(nullptr, false);
    widget.resize(900, 700);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    for (int i = 0; i < 20; ++i)
        addLine(widget);
    // The table appears by itself once shapes are added; the button is not clicked. Only after
    // that does it have a height to measure.
    QTRY_VERIFY(widget.tableWidget()->isVisible());
    QCoreApplication::processEvents();
    ExpandableTableWidget *table = widget.tableWidget();
    auto *split = widget.findChild<QSplitter *>(QStringLiteral("videoWidget_dataSplitter"));
    QVERIFY(split);
    const int tableBefore = table->height();
    const int viewBefore = widget.graphicsView()->height();
    QVERIFY(tableBefore > 40);
    // Rows wholly in sight.
    auto shownRows = [table] {
        // A row counts only if it is not hidden, starts at or below the top of the viewport and
        // ends within it. A row cut off at the edge is left out.
        int rows = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            if (!table->isRowHidden(row) && table->rowViewportPosition(row) >= 0
                && table->rowViewportPosition(row) + table->rowHeight(row) <= table->viewport()->height())
                ++rows;
        return rows;
    };
    const int rowsBefore = shownRows();

    // QSplitter numbers its handles by the widget after them; handle 0 is not shown, so handle 1
    // is the bar between picture and data.
    QSplitterHandle *handle = split->handle(1);
    const QPoint grip = handle->rect().center();
    // The handle moves along with the drag, so its local coordinates shift at every step. The path
    // is kept in global coordinates and mapped back for each event.
    const QPoint start = handle->mapToGlobal(grip);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
    for (int dy = 20; dy <= 200; dy += 20) {
        const QPoint global = start - QPoint(0, dy);
        // A move has no button of its own, hence NoButton; the button held down goes in the next
        // argument, and without it the handle would not drag.
        QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start - QPoint(0, 200)));
    QCoreApplication::processEvents();
    QCOMPARE(table->height(), tableBefore + 200);
    QCOMPARE(widget.graphicsView()->height(), viewBefore - 200);
    // Whole-number division gives the fewest rows that 200 pixels must add: with rows 30 high, for
    // example, at least 6 more.
    QVERIFY2(shownRows() >= rowsBefore + 200 / table->rowHeight(table->rowCount() - 1),
             qPrintable(QStringLiteral("%1 rows, then %2").arg(rowsBefore).arg(shownRows())));

    auto *showHide = widget.findChild<QPushButton *>(QStringLiteral("ShowHide_Btn"));
    showHide->click();
    QCoreApplication::processEvents();
    QVERIFY(table->isHidden());
    // With the table hidden the picture gets even more height than before the drag, because the
    // room of the table is freed altogether.
    QVERIFY(widget.graphicsView()->height() > viewBefore);
    showHide->click();
    QCoreApplication::processEvents();
    QCOMPARE(table->height(), tableBefore + 200);
}

// Builds the main function with an application object and runs the slots. The moc file is included
// below it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(VideoWidgetTest)
#include "test_gui_video_widget.moc"
