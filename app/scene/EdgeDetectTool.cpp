// The edge-snapping tool: when a press becomes a snapping request and what
// the request carries, per edge-snapping mode.
#include "scene/EdgeDetectTool.h"

#include "constants/DrawType.h"
#include "scene/EdgeDetectInfo.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <utility>

namespace {

// Open kinds that a double click ends.
constexpr int kOpenKinds[] = {DrawPoly, DrawAnyLine, DrawAnyPar, DrawAnyVerLine, DrawMarkAnyLine,
                              DrawAnyPointConcentricCir};

// The point count after which each kind's part drawn so far is fitted, from
// the kinds table (0: never).
#define PART_AT_None 0
// The table below pastes a kind's part column onto PART_AT_, so each value used in that column
// needs a define here or the build fails.
#define PART_AT_PartLine 2
#define PART_AT_PartRadiusCir 2
#define PART_AT_PartCir 3
// The included list expands to one pair per kind; a kind whose part is PartCir becomes its Draw
// constant paired with 3.
const std::pair<int, int> kPartFitAt[] = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, edge, part, ...) {Draw##name, PART_AT_##part},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

} // namespace

bool EdgeDetectTool::fitsPartNow(int drawType, int pointCount)
{
    for (const auto &[kind, at] : kPartFitAt) {
        // The count must match exactly: for a kind fitted at 3, counts 2 and 4 both give false.
        // Kinds absent from the table give false too.
        if (kind == drawType)
            return at != 0 && pointCount == at;
    }
    return false;
}

void EdgeDetectTool::send(MainScene *scene, bool dropLast, int mode, const QPointF &lastPoint, bool fullPoint)
{
    EdgeDetectInfo info;
    QList<QPointF> points = m_item->scenePoints();
    // With dropLast, three points are sent as two; an empty list stays empty.
    if (dropLast && !points.isEmpty())
        points.removeLast();
    info.points = points.toVector();
    // The kind comes from the scene, not from the shape, because in RegionShape mode the shape
    // drawn is only a rectangle mark.
    info.shapeType = scene->drawType();
    info.shapeCount = 0;
    info.fullPoint = fullPoint;
    info.mode = EdgeDetectMode(mode);
    info.lastPoint = lastPoint;
    emit scene->sendPointsForEdgeDetect(info);
}

void EdgeDetectTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    const int edgeMode = scene->edgeDetectMode();
    if (!m_item) {
        // RegionShape drags out a search rectangle whatever kind is selected; the other modes
        // build the selected kind.
        m_item = createGraphicsItem(edgeMode == RegionShape ? DrawMarkRect : scene->drawType(), scene);
        if (!m_item)
            return;
        m_item->setScaleRatio(scene->scaleRatio());
        if (!m_item->QGraphicsItem::scene())
            scene->addItem(m_item);
    }
    emit scene->signalDisableMeasureframe(true);
    const QPointF click = event->scenePos();

    // A complete rectangle or line is sent with all its points and gets no further one. While
    // incomplete, both modes fall through to the plain addPoint at the end.
    if ((edgeMode == RegionShape || edgeMode == LineSpot) && m_item->isComplete()) {
        send(scene, false, edgeMode, QPointF());
        return;
    }
    if (edgeMode == SnapPoint) {
        const QList<QPointF> points = m_item->scenePoints();
        const bool complete = m_item->isComplete() && !points.isEmpty();
        // The point to be snapped travels in lastPoint and is left out of the list. An unfinished
        // shape holding A, B and a rubber-band point sends A and B with the click; a complete one
        // sends its own last point instead of the click.
        send(scene, true, SnapPoint, complete ? points.last() : click);
        return;
    }
    if (edgeMode == SnapShape) {
        if (m_item->isComplete()) {
            // fullPoint marks a request for the whole outline; partial and single-point requests
            // leave it false.
            send(scene, false, SnapShape, QPointF(), true);
            return;
        }
        // This kind takes its clicks unsnapped and sends nothing until it is complete.
        if (scene->drawType() == DrawThreePointEllipse) {
            m_item->addPoint(click, scene->micronsPerPixel());
            return;
        }
        if (fitsPartNow(scene->drawType(), m_item->pointCount())) {
            // The request carries the points from before this press.
            EdgeDetectInfo info;
            info.points = m_item->scenePoints().toVector();
            // Adding the click must follow the copy above, or it would appear both in the list and
            // as lastPoint. Unlike the single-point requests, this branch places the click itself.
            m_item->addPoint(click, scene->micronsPerPixel());
            info.shapeType = scene->drawType();
            info.mode = SnapShape;
            info.lastPoint = click;
            emit scene->sendPointsForEdgeDetect(info);
            return;
        }
        // Where no part is due for fitting, the press is snapped as a single point, just as in
        // SnapPoint mode.
        send(scene, true, SnapPoint, click);
        return;
    }
    m_item->addPoint(click, scene->micronsPerPixel());
}

void EdgeDetectTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    rubberBandMove(event, scene);
}

void EdgeDetectTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    // The base handler returns quietly without a shape, but the code after it reads m_item, so the
    // test is needed here as well.
    if (!m_item)
        return;
    DrawTool::mouseDoubleClickEvent(event, scene);
    const int kind = m_item->typeId();
    if (std::find(std::begin(kOpenKinds), std::end(kOpenKinds), kind) == std::end(kOpenKinds))
        return;
    event->accept();
    // The count includes the point removed below, so a count of 4 leaves three points and a count
    // of 3 drops the shape. The concentric circles are exempt from this minimum.
    if (m_item->pointCount() < 4 && kind != DrawAnyPointConcentricCir) {
        if (m_item->QGraphicsItem::scene())
            scene->removeItem(m_item);
        discardShape();
        return;
    }
    // Removed before either request is built, so the detector does not receive the double click's
    // extra point.
    m_item->removeLastPoint();
    const int edgeMode = scene->edgeDetectMode();
    if (edgeMode == SnapPoint || edgeMode == SnapShape) {
        m_item->setDrawingFinished(true);
        // Fitting the whole shape (edge mode 2) needs its whole outline: a
        // polygon is complete only now, so it is sent whole here, like a
        // shape that completes by its point count.
        if (edgeMode == SnapShape && kind == DrawPoly) {
            send(scene, false, SnapShape, QPointF(), true);
            return;
        }
        const QList<QPointF> points = m_item->scenePoints();
        // The final point is offered for snapping and the ones before it go as the list: A, B, C
        // sends A and B with C as lastPoint.
        send(scene, true, SnapPoint, points.isEmpty() ? QPointF() : points.last());
    }
}
