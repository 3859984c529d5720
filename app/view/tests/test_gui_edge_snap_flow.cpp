// Edge snapping through the video widget under Xvfb: a still picture with
// known edges, the edge tool driven by mouse events on the view in the four
// edge modes, points snapped onto the drawn edges, calibration reports,
// region results and rejected requests; a live tab on ktcam's simulated
// camera serving a request with its next rendered frame; the settings
// reaching detector, scene and cursor; the cursor for each draw mode and
// the gate, and the cursor cross.
#include <QtTest>

#include "testsupport/CameraThreadRig.h"
#include "testsupport/EventWait.h"
#include "LiveVideoTab.h"
#include "EdgeSnapTab.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "camera/CameraMetaTypes.h"
#include "scene/DrawTool.h"
#include "scene/EdgeDetector.h"
#include "scene/MainScene.h"
#include "scene/tests/EdgeSnapKinds.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "frame/VideoFrameConversions.h"

#include <QGraphicsLineItem>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// 640 x 480: dark left of a vertical edge, light right of it, and a
// lighter block below a horizontal edge on the dark side; the edges lie
// inside pixels (those pixels mix both sides by area), as a camera sees
// them. Pixel (x, y) covers [x - 0.5, x + 0.5] in the detector's and these
// coordinates, [x, x + 1] in the painter's.
constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
constexpr double EdgeX = 319.8;
constexpr double EdgeY = 300.1;
// LSD places a step within a quarter pixel; half a pixel leaves room for
// the whole-pixel mouse positions the view delivers.
constexpr double SnapBound = 0.5;
// Whole-shape fitting and the region search rest on whole-pixel edge maps
// (Canny, edge drawing): up to half a pixel of quantisation, a quarter more
// for the least-squares fit.
constexpr double FitBound = 0.75;

QImage edgePicture()
{
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < PictureHeight; ++y) {
        // Shares of the pixel right of the vertical and below the
        // horizontal edge.
        const double below = std::clamp(y + 0.5 - EdgeY, 0.0, 1.0);
        for (int x = 0; x < PictureWidth; ++x) {
            const double right = std::clamp(x + 0.5 - EdgeX, 0.0, 1.0);
            const int grey = int(std::lround(right * 210 + (1 - right) * (below * 170 + (1 - below) * 50)));
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

// The snapping cursor: the range icon, 2r x 2r, hot spot in the middle.
bool isSnapCursor(const QWidget *viewport, int range)
{
    const QCursor cursor = viewport->cursor();
    return cursor.shape() == Qt::BitmapCursor && cursor.pixmap().size() == QSize(2 * range, 2 * range)
           && cursor.hotSpot() == QPoint(range, range);
}

QString pointsText(const QList<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts << QString("(%1, %2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
    return parts.join(' ');
}

} // namespace

class EdgeSnapFlowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { resetEdgeSettings(); }
    void cleanupTestCase();
    void snapPointsOnEdges_data();
    void snapPointsOnEdges();
    void calibrationLineReportsSnappedLength();
    void regionResults_data();
    void regionResults();
    void lineSpotMakesSegmentedLine();
    void rejectedRequestsStayStored();
    void failedSnapSaysSoOnScreen();
    void videoModeServesRequestWithRenderedFrame();
    void settingsReachDetectorSceneAndCursor();
    void constructionReadsSettings();
    void cursorFollowsGate_data();
    void cursorFollowsGate();
    void cursorForDrawModes();
    void cursorCrossFollowsView();

private:
    QTemporaryDir m_dir;
    QString m_cameraPath;
};

void EdgeSnapFlowTest::initTestCase()
{
    registerCameraMetaTypes();
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    QVERIFY(m_dir.isValid());
    m_cameraPath = startSimulatedCamera(m_dir.path(), "edge", "2203", "1-3");
    QVERIFY(!m_cameraPath.isEmpty());
}

void EdgeSnapFlowTest::cleanupTestCase()
{
    UvcCamera::destroySdk();
}

void EdgeSnapFlowTest::snapPointsOnEdges_data()
{
    QTest::addColumn<int>("edgeMode");
    QTest::addColumn<QList<QPointF>>("clicks");
    QTest::addColumn<bool>("vertical"); // which edge the clicks are near
    QTest::addColumn<QList<int>>("requestModes");
    QTest::addColumn<bool>("lastIsFull");
    QTest::addColumn<double>("bound");
    const QList<QPointF> nearX = {{EdgeX - 5, 100}, {EdgeX + 4, 200}};
    const QList<QPointF> nearY = {{100, EdgeY - 4}, {250, EdgeY + 6}};
    QTest::newRow("snap point, vertical edge") << int(SnapPoint) << nearX << true << QList<int>{1, 1} << false
                                                << SnapBound;
    QTest::newRow("snap point, horizontal edge") << int(SnapPoint) << nearY << false << QList<int>{1, 1} << false
                                                  << SnapBound;
    // The second press completes the line and asks for the whole of it.
    QTest::newRow("snap shape, vertical edge") << int(SnapShape) << nearX << true << QList<int>{1, 2} << true
                                                << FitBound;
    QTest::newRow("snap shape, horizontal edge") << int(SnapShape) << nearY << false << QList<int>{1, 2} << true
                                                  << FitBound;
}

void EdgeSnapFlowTest::snapPointsOnEdges()
{
    QFETCH(int, edgeMode);
    QFETCH(QList<QPointF>, clicks);
    QFETCH(bool, vertical);
    QFETCH(QList<int>, requestModes);
    QFETCH(bool, lastIsFull);
    QFETCH(double, bound);
    StillTab tab(edgeMode, 4, edgePicture());
    QVERIFY(tab.exposed);
    QSignalSpy requests(tab.scene(), &MainScene::sendPointsForEdgeDetect);
    QSignalSpy added(tab.scene(), &MainScene::itemAdded);
    for (const QPointF &p : clicks)
        tab.mouse().click(p);

    QCOMPARE(requests.count(), requestModes.size());
    for (int i = 0; i < requests.count(); ++i) {
        const auto info = requests.at(i).at(0).value<EdgeDetectInfo>();
        QCOMPARE(int(info.mode), requestModes.at(i));
        QCOMPARE(info.shapeType, 4);
        QCOMPARE(info.shapeCount, 0);
    }
    QCOMPARE(requests.last().at(0).value<EdgeDetectInfo>().fullPoint, lastIsFull);
    // The request was served at once: the record is empty again.
    QCOMPARE(tab.widget.edgeDetectInfo().shapeType, 53);
    QCOMPARE(added.count(), 1);
    QVERIFY(!inProgress(tab.scene()));
    QVERIFY2(tab.widget.statusText().isEmpty(), qPrintable(tab.widget.statusText()));
    QCOMPARE(tab.scene()->shapeList().size(), 1);
    const QList<QPointF> points = tab.scene()->shapeList().first()->scenePoints();
    QCOMPARE(points.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const double across = vertical ? points[i].x() - EdgeX : points[i].y() - EdgeY;
        const double along = vertical ? points[i].y() - clicks[i].y() : points[i].x() - clicks[i].x();
        QVERIFY2(std::fabs(across) <= bound, qPrintable(pointsText(points)));
        // Snapped across the edge, not slid along it (one view pixel of
        // rounding).
        QVERIFY2(std::fabs(along) <= 1.0, qPrintable(pointsText(points)));
    }
}

void EdgeSnapFlowTest::calibrationLineReportsSnappedLength()
{
    StillTab tab(SnapPoint, 39, edgePicture());
    QVERIFY(tab.exposed);
    QSignalSpy cali(&tab.widget, &VideoWidget::caliOver);
    // Both ends snap across onto the vertical edge: the length is the
    // vertical distance, not the 100.4 px between the clicks.
    tab.mouse().click({EdgeX - 4, 100});
    tab.mouse().click({EdgeX + 5, 200});
    QCOMPARE(cali.count(), 1);
    const double length = cali.at(0).at(0).toDouble();
    QVERIFY2(std::fabs(length - 100.0) <= 0.1, qPrintable(QString::number(length, 'f', 4)));
    QVERIFY(!inProgress(tab.scene()));
    QVERIFY(tab.scene()->shapeList().isEmpty());
    QVERIFY(!hasItemOfKind(tab.scene(), 39));
}

void EdgeSnapFlowTest::regionResults_data()
{
    QTest::addColumn<int>("drawType");
    QTest::addColumn<int>("created");
    // The rectangle holds only the vertical edge.
    QTest::newRow("line found") << 4 << 1;
    // Passes the gate, but no region search exists for it: the rectangle
    // goes and nothing is made.
    QTest::newRow("four-point angle refused") << 15 << 0;
}

void EdgeSnapFlowTest::regionResults()
{
    QFETCH(int, drawType);
    QFETCH(int, created);
    StillTab tab(RegionShape, drawType, edgePicture());
    QVERIFY(tab.exposed);
    QSignalSpy requests(tab.scene(), &MainScene::sendPointsForEdgeDetect);
    const QPointF from(EdgeX - 40, 40), to(EdgeX + 40, 250);
    tab.mouse().click(from);
    QVERIFY(requests.isEmpty());
    QVERIFY(inProgress(tab.scene()) && inProgress(tab.scene())->isType(41));
    tab.mouse().move(to);
    tab.mouse().click(to);
    QCOMPARE(requests.count(), 1);
    const auto request = requests.at(0).at(0).value<EdgeDetectInfo>();
    QCOMPARE(request.mode, RegionShape);
    QCOMPARE(request.points.size(), 2);
    QCOMPARE(request.shapeType, drawType);

    QVERIFY(!inProgress(tab.scene()));
    QVERIFY(!hasItemOfKind(tab.scene(), 41));
    QCOMPARE(tab.scene()->shapeList().size(), created);
    if (created == 0)
        return;
    GraphicsItemBase *line = tab.scene()->shapeList().first();
    QCOMPARE(line->typeId(), 4);
    const QList<QPointF> points = line->scenePoints();
    QCOMPARE(points.size(), 2);
    // The search looks a range (10 px at 100 %) beyond the rectangle.
    const double margin = tab.scene()->edgeDetectRange() + 1;
    for (const QPointF &p : points)
        QVERIFY2(std::fabs(p.x() - EdgeX) <= FitBound && p.y() >= from.y() - margin && p.y() <= to.y() + margin,
                 qPrintable(pointsText(points)));
    QVERIFY2(std::fabs(points[0].y() - points[1].y()) >= 100, qPrintable(pointsText(points)));
}

void EdgeSnapFlowTest::lineSpotMakesSegmentedLine()
{
    // Which crossings the tracer finds is its own affair; the flow makes a
    // segmented line of the answer in place of the drawn line.
    StillTab tab(LineSpot, 4, edgePicture());
    QVERIFY(tab.exposed);
    QSignalSpy requests(tab.scene(), &MainScene::sendPointsForEdgeDetect);
    tab.mouse().click({EdgeX - 60, 150});
    QVERIFY(requests.isEmpty());
    tab.mouse().move({EdgeX + 60, 150});
    tab.mouse().click({EdgeX + 60, 150});
    QCOMPARE(requests.count(), 1);
    const auto request = requests.at(0).at(0).value<EdgeDetectInfo>();
    QCOMPARE(request.mode, LineSpot);
    QCOMPARE(request.points.size(), 2);
    QVERIFY(!inProgress(tab.scene()));
    QCOMPARE(tab.scene()->shapeList().size(), 1);
    QCOMPARE(tab.scene()->shapeList().first()->typeId(), 49);
    QVERIFY(!hasItemOfKind(tab.scene(), 4));
}

void EdgeSnapFlowTest::failedSnapSaysSoOnScreen()
{
    // A flat picture holds no edge to fit the line to: the line keeps its
    // clicked points and the view says that no edge was found.
    QImage flat(PictureWidth, PictureHeight, QImage::Format_RGB32);
    flat.fill(qRgb(90, 90, 90));
    StillTab tab(SnapShape, 4, flat);
    QVERIFY(tab.exposed);
    QVERIFY(tab.widget.statusText().isEmpty());
    tab.mouse().click(QPointF(200, 100));
    tab.mouse().click(QPointF(300, 200));
    QTRY_COMPARE_WITH_TIMEOUT(tab.widget.statusText(), translated("id_edge_snap_failed"), kEventWaitMs);
    QCOMPARE(tab.scene()->shapeList().size(), 1);
    QCOMPARE(tab.scene()->shapeList().first()->scenePoints().size(), 2);
    // The text goes by itself after a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(tab.widget.statusText().isEmpty(), 20000);
}

void EdgeSnapFlowTest::rejectedRequestsStayStored()
{
    StillTab tab(SnapShape, 4, edgePicture());
    QVERIFY(tab.exposed);
    struct Case
    {
        const char *name;
        int mode;
        int points;
        int shapeType;
    };
    const Case cases[] = {
        {"snap shape with one point", SnapShape, 1, 4}, {"region without points", RegionShape, 0, 4},
        {"line spot with one point", LineSpot, 1, 4},   {"mode 0", 0, 2, 4},
        {"mode 5", 5, 2, 4},                            {"no shape kind", SnapPoint, 0, 53},
    };
    QSignalSpy added(tab.scene(), &MainScene::itemAdded);
    for (const Case &c : cases) {
        EdgeDetectInfo info;
        info.mode = EdgeDetectMode(c.mode);
        info.shapeType = c.shapeType;
        info.lastPoint = QPointF(EdgeX - 3, 50);
        for (int i = 0; i < c.points; ++i)
            info.points << QPointF(EdgeX - 3, 50 + 30 * i);
        QTest::ignoreMessage(QtWarningMsg, "edgeDetectForImg failed!");
        tab.widget.onEdgeDetect(info);
        QVERIFY2(tab.widget.edgeDetectInfo().points == info.points, c.name);
        QVERIFY2(int(tab.widget.edgeDetectInfo().mode) == c.mode, c.name);
        QVERIFY2(tab.widget.edgeDetectInfo().shapeType == c.shapeType, c.name);
    }
    QCOMPARE(added.count(), 0);

    // A valid request (mode 1, a press position only) on a tab that shows
    // no picture yet is refused the same way.
    VideoWidget empty(nullptr, false);
    QSignalSpy noFrame(&empty, &VideoWidget::getVideoFrame);
    EdgeDetectInfo valid;
    valid.shapeType = 4;
    valid.lastPoint = QPointF(EdgeX - 3, 50);
    QTest::ignoreMessage(QtWarningMsg, "edgeDetectForImg failed!");
    empty.onEdgeDetect(valid);
    QCOMPARE(empty.edgeDetectInfo().lastPoint, valid.lastPoint);
    QCOMPARE(empty.edgeDetectInfo().shapeType, 4);
    QCOMPARE(noFrame.count(), 0); // image mode never asks for a frame
}

void EdgeSnapFlowTest::videoModeServesRequestWithRenderedFrame()
{
    CameraThreadRig<UvcCamera> rig(m_cameraPath, 640, 480);
    QVERIFY(rig.connected);
    LiveTab tab(rig.camera, QSize(900, 700));
    QSignalSpy rendered(&tab.widget, &VideoWidget::renderDone);
    QVERIFY(tab.start(rendered));
    setEdgeSetting(EdgeDetectProperty::Mode, int(SnapPoint));
    setEdgeSetting(EdgeDetectProperty::Enable, true);
    tab.widget.setMouseMode(4);
    MainScene *scene = tab.widget.scene();
    QCOMPARE(scene->sceneRect().size(), QSizeF(640, 480));

    QSignalSpy requests(scene, &MainScene::sendPointsForEdgeDetect);
    QSignalSpy frameAsked(&tab.widget, &VideoWidget::getVideoFrame);
    QSignalSpy passedOn(&tab.widget, &VideoWidget::sendVideoFrame);
    QSignalSpy served(tab.widget.openGLVideoWidget(), &OpenGLVideoWidget::sendRenderedFrame);
    // Below the black high cells of the camera's counter band: its lower
    // border (y = 15.5) is the nearest edge.
    const QPointF click(40, 19);
    ViewMouse{tab.widget.graphicsView()}.click(click);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(frameAsked.count(), 1);
    QVERIFY(tab.widget.isEdgeDetectPending());
    const EdgeDetectInfo request = tab.widget.edgeDetectInfo();
    QCOMPARE(request.shapeType, 4);

    QTRY_VERIFY_WITH_TIMEOUT(!tab.widget.isEdgeDetectPending(), kEventWaitMs);
    QCOMPARE(served.count(), 1);
    QCOMPARE(passedOn.count(), 0); // the frame served the request only
    QCOMPARE(tab.widget.edgeDetectInfo().shapeType, 53);
    GraphicsItemBase *line = inProgress(scene);
    QVERIFY(line);
    const QPointF snapped = line->scenePoints().first();

    // The point is where the detector puts it on that very frame, and it
    // lies on an edge of it: a step far above the camera's luma ramp
    // (1 grey level per pixel) across the snapped point.
    const QImage frame = videoFrameToQImage(served.at(0).at(0).value<VideoFrame>());
    QCOMPARE(frame.size(), QSize(640, 480));
    EdgeDetector detector = tab.widget.edgeDetector();
    EdgeDetectInfo expected;
    detector.detect(expected, frame, request, tab.widget.displayScale());
    QCOMPARE(snapped, expected.lastPoint);
    QVERIFY2(snapped != click, qPrintable(pointsText({snapped})));
    int step = 0;
    const QPoint c = snapped.toPoint();
    for (const QPoint d : {QPoint(3, 0), QPoint(0, 3)}) {
        const QPoint a = c - d, b = c + d;
        if (frame.rect().contains(a) && frame.rect().contains(b))
            step = std::max(step, std::abs(qGray(frame.pixel(a)) - qGray(frame.pixel(b))));
    }
    QVERIFY2(step >= 14, qPrintable(QString("step %1 at %2").arg(step).arg(pointsText({snapped}))));

    // Later frames reach their usual receivers again.
    Q_EMIT tab.widget.getVideoFrame();
    QTRY_VERIFY_WITH_TIMEOUT(passedOn.count() >= 1, kEventWaitMs);
}

void EdgeSnapFlowTest::settingsReachDetectorSceneAndCursor()
{
    StillTab tab(SnapPoint, 4, edgePicture());
    QVERIFY(tab.exposed);
    const EdgeDetectParams &params = tab.widget.edgeDetector().params();
    QVERIFY(isSnapCursor(tab.viewport(), 10));

    setEdgeSetting(EdgeDetectProperty::Range, 20);
    QCOMPARE(tab.scene()->edgeDetectRange(), 20);
    QCOMPARE(params.m_border, 20.0);
    QCOMPARE(params.m_bandWidth, 20.0);
    QVERIFY(isSnapCursor(tab.viewport(), 20));

    // The detector's own setters give the expected parameter values.
    EdgeDetector reference;
    reference.setDisThr(7.5);
    reference.setEnableColor(true);
    reference.setRefColor(0, 128, 255);
    reference.setDeltaERank(5);
    reference.setLineSpotMethod(0);
    setEdgeSetting(EdgeDetectProperty::MinInterval, 7.5);
    setEdgeSetting(EdgeDetectProperty::EnableEdgeColor, true);
    setEdgeSetting(EdgeDetectProperty::EdgeColor, QColor(0, 128, 255));
    setEdgeSetting(EdgeDetectProperty::ColorDiffGrade, 5);
    setEdgeSetting(EdgeDetectProperty::LineSpotMethod, 0);
    QCOMPARE(params.m_disThr, 7.5);
    QCOMPARE(params.m_enableColor, true);
    QVERIFY(params.m_refLab != EdgeDetector().params().m_refLab);
    QCOMPARE(params.m_refLab, reference.params().m_refLab);
    QVERIFY(params.m_deltaE != EdgeDetector().params().m_deltaE);
    QCOMPARE(params.m_deltaE, reference.params().m_deltaE);
    QCOMPARE(params.m_lineSpotByEdge, reference.params().m_lineSpotByEdge);
    QVERIFY(params.m_lineSpotByEdge != EdgeDetector().params().m_lineSpotByEdge);
    QVERIFY(isSnapCursor(tab.viewport(), 20)); // detector-only keys leave the cursor

    // Mode: a circle passes the snap-point gate but not the line-spot gate.
    tab.widget.setMouseMode(20);
    QVERIFY(isSnapCursor(tab.viewport(), 20));
    setEdgeSetting(EdgeDetectProperty::Mode, int(LineSpot));
    QCOMPARE(tab.scene()->edgeDetectMode(), int(LineSpot));
    QCOMPARE(tab.viewport()->cursor().shape(), Qt::CrossCursor);
    setEdgeSetting(EdgeDetectProperty::Mode, int(SnapPoint));
    QVERIFY(isSnapCursor(tab.viewport(), 20));

    // Enable off: the ordinary drawing cursor at once.
    setEdgeSetting(EdgeDetectProperty::Enable, false);
    QVERIFY(!tab.scene()->edgeDetectEnabled());
    QCOMPARE(tab.viewport()->cursor().shape(), Qt::CrossCursor);
    // A click now draws with the circle's own tool: no request.
    QSignalSpy requests(tab.scene(), &MainScene::sendPointsForEdgeDetect);
    tab.mouse().click({100, 100});
    QCOMPARE(requests.count(), 0);
}

void EdgeSnapFlowTest::constructionReadsSettings()
{
    setEdgeSetting(EdgeDetectProperty::Enable, true);
    setEdgeSetting(EdgeDetectProperty::Mode, int(RegionShape));
    setEdgeSetting(EdgeDetectProperty::Range, 14);
    setEdgeSetting(EdgeDetectProperty::MinInterval, 4);
    setEdgeSetting(EdgeDetectProperty::ColorDiffGrade, 1);
    EdgeDetector reference;
    reference.setDeltaERank(1);
    for (bool videoMode : {false, true}) {
        VideoWidget widget(nullptr, videoMode);
        QVERIFY(widget.scene()->edgeDetectEnabled());
        QCOMPARE(widget.scene()->edgeDetectMode(), int(RegionShape));
        QCOMPARE(widget.scene()->edgeDetectRange(), 14);
        QCOMPARE(widget.edgeDetector().params().m_border, 14.0);
        QCOMPARE(widget.edgeDetector().params().m_disThr, 4.0);
        QCOMPARE(widget.edgeDetector().params().m_deltaE, reference.params().m_deltaE);
        QVERIFY(!widget.isEdgeDetectPending());
        QCOMPARE(widget.edgeDetectInfo().shapeType, 53);
    }
}

void EdgeSnapFlowTest::cursorFollowsGate_data()
{
    QTest::addColumn<bool>("enable");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("snapping");
    addEdgeSnapKindRows();
}

void EdgeSnapFlowTest::cursorFollowsGate()
{
    QFETCH(bool, enable);
    QFETCH(int, mode);
    QFETCH(QList<int>, snapping);
    StillTab tab(mode, 3, edgePicture());
    QVERIFY(tab.exposed);
    setEdgeSetting(EdgeDetectProperty::Enable, enable);
    // Drawing kinds only: modes 1 to 3 have cursors of their own.
    for (int kind = 4; kind <= 52; ++kind) {
        tab.widget.setMouseMode(kind);
        const bool snap = isSnapCursor(tab.viewport(), 10);
        QVERIFY2(snap == snapping.contains(kind), qPrintable(QString("kind %1").arg(kind)));
        if (!snap)
            QVERIFY2(tab.viewport()->cursor().shape() == Qt::CrossCursor, qPrintable(QString("kind %1").arg(kind)));
        QCOMPARE(tab.widget.graphicsView()->dragMode(), QGraphicsView::NoDrag);
    }
}

void EdgeSnapFlowTest::cursorForDrawModes()
{
    struct Case
    {
        const char *name;
        bool videoMode;
        bool clickFocus;
        int drawType;
        int cursorType;
        Qt::CursorShape shape;
        QGraphicsView::DragMode drag;
    };
    const Case cases[] = {
        {"track", false, false, 2, 0, Qt::OpenHandCursor, QGraphicsView::ScrollHandDrag},
        {"select", false, false, 3, 0, Qt::ArrowCursor, QGraphicsView::RubberBandDrag},
        {"click focus, still", false, true, 1, 0, Qt::ArrowCursor, QGraphicsView::RubberBandDrag},
        {"click focus, live, off", true, false, 1, 0, Qt::ArrowCursor, QGraphicsView::RubberBandDrag},
        {"click focus, live, on", true, true, 1, 0, Qt::PointingHandCursor, QGraphicsView::RubberBandDrag},
        {"drawing, cross", false, false, 20, 0, Qt::CrossCursor, QGraphicsView::NoDrag},
        {"drawing, dot", false, false, 20, 1, Qt::BitmapCursor, QGraphicsView::NoDrag},
        {"drawing, none", false, false, 20, 2, Qt::BlankCursor, QGraphicsView::NoDrag},
    };
    for (const Case &c : cases) {
        VideoWidget widget(nullptr, c.videoMode);
        GraphicsView *view = widget.graphicsView();
        // A view left transparent for the mouse takes it again.
        view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        QMap<DrawProperty, QVariant> properties;
        properties.insert(DrawProperty::OtherSetCursorType, c.cursorType);
        widget.applyDrawProperties(properties);
        widget.onSetClickFocus(c.clickFocus, false, true);
        widget.setMouseMode(c.drawType);
        QVERIFY2(!view->testAttribute(Qt::WA_TransparentForMouseEvents), c.name);
        QVERIFY2(view->viewport()->cursor().shape() == c.shape, c.name);
        QVERIFY2(view->dragMode() == c.drag, c.name);
        if (c.shape == Qt::BitmapCursor) {
            const QCursor dot = view->viewport()->cursor();
            QVERIFY2(dot.pixmap().size() == QSize(2, 2) && dot.hotSpot() == QPoint(1, 1), c.name);
            QVERIFY2(dot.pixmap().toImage().pixelColor(0, 0) == QColor(Qt::black), c.name);
        }
    }
}

void EdgeSnapFlowTest::cursorCrossFollowsView()
{
    StillTab tab(SnapPoint, 4, edgePicture());
    QVERIFY(tab.exposed);
    auto shownLines = [&] {
        QList<QLineF> shown;
        for (QGraphicsLineItem *line : tab.scene()->cursorCrossLines()) {
            if (line->isVisible())
                shown << QLineF(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
        }
        return shown;
    };
    // The pointer rests over scene point (200, 150).
    const QPoint pointer = tab.viewport()->mapToGlobal(tab.mouse().at({200, 150}));
    QCursor::setPos(pointer);
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), pointer, kEventWaitMs);

    // Drawing properties applied to the view lay the cross out at once.
    QMap<DrawProperty, QVariant> properties;
    properties.insert(DrawProperty::OtherSetCursorCrossType, 1);
    tab.widget.applyDrawProperties(properties);
    QCOMPARE(shownLines(), (QList<QLineF>{{200, 0, 200, 480}, {0, 150, 640, 150}}));
    properties.insert(DrawProperty::OtherSetCursorCrossType, 2);
    tab.widget.applyDrawProperties(properties);
    QCOMPARE(shownLines(), (QList<QLineF>{{199, 0, 199, 480}, {202, 0, 202, 480}, {0, 149, 640, 149},
                                          {0, 152, 640, 152}}));
    // Track mode hides it whatever the kind.
    tab.widget.setMouseMode(2);
    QVERIFY(shownLines().isEmpty());
    // Back to drawing, the mouse over the view brings it back.
    tab.widget.setMouseMode(4);
    tab.mouse().move({100, 50});
    QCOMPARE(shownLines().size(), 4);
    QCOMPARE(shownLines().first(), QLineF(99, 0, 99, 480));
}

QTEST_MAIN(EdgeSnapFlowTest)
#include "test_gui_edge_snap_flow.moc"
