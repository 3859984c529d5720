// MainScene, edge snapping: the switch, mode and range, the gate that hands
// the mouse to the edge tool, applying detector results to the shape in
// progress, and the cursor cross.
#include "scene/MainScene.h"

#include "constants/DrawType.h"
#include "foundation/Logger.h"
#include "scene/DrawTool.h"
#include "shapes/GraphicsCCaliItem.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"

#include <QGraphicsLineItem>
#include <QLineF>

#include <utility>

namespace {

// The edge modes that snap each kind, from the kinds table.
enum EdgeGate { ShapeGate = 1, RegionGate = 2, SpotGate = 4 };
#define EDGE_None 0
#define EDGE_Shape ShapeGate
#define EDGE_ShapeRegion (ShapeGate | RegionGate)
#define EDGE_ShapeSpot (ShapeGate | SpotGate)
#define EDGE_ShapeRegionSpot (ShapeGate | RegionGate | SpotGate)
// Each row of the kinds table becomes one pair: the name pasted after Draw gives the kind, and the
// edge column pasted after EDGE_ gives the mask of gates. An edge value with no EDGE_ macro above
// does not compile.
const std::pair<int, int> kKindGates[] = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, drawName, edge, ...) {Draw##name, EDGE_##edge},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

// Turns a mode into a single gate bit. Both snap modes share ShapeGate, and an unknown mode gives
// 0, which matches no mask and so keeps the assist off.
int gateOfMode(int mode)
{
    switch (mode) {
    case SnapPoint:
    case SnapShape:
        return ShapeGate;
    case RegionShape:
        return RegionGate;
    case LineSpot:
        return SpotGate;
    default:
        return 0;
    }
}

} // namespace

// Needs both the switch and a common bit between the mode and the current kind's mask. A ShapeSpot
// kind has mask 1 | 4 = 5: LineSpot gives 5 & 4 = 4 and is active, RegionShape gives 5 & 2 = 0 and
// is not. A kind absent from the table is never active.
bool MainScene::isEdgeAssistActive() const
{
    if (!m_edgeDetectEnable)
        return false;
    const int gate = gateOfMode(m_edgeDetectMode);
    for (const auto &[kind, gates] : kKindGates) {
        if (kind == m_fDrawType)
            return gates & gate;
    }
    return false;
}

void MainScene::setEdgeDetectEnable(bool enable)
{
    m_edgeDetectEnable = enable;
    Logger::instance()->logger()->trace("setEdgeDetectEnable= {}", enable);
}

void MainScene::setEdgeDetectMode(int mode)
{
    m_edgeDetectMode = mode;
    Logger::instance()->logger()->trace("setEdgeDetectMode= {}", mode);
}

void MainScene::setEdgeDetectRange(int range)
{
    m_edgeDetectRange = range;
    Logger::instance()->logger()->trace("setEdgeDetectRange= {}", range);
}

// Does nothing unless the edge tool holds a shape in progress. The two snap modes move that
// shape's points; RegionShape and LineSpot drop it and build new shapes from the result.
void MainScene::createSnappedItem(const EdgeDetectInfo &result)
{
    DrawTool *tool = DrawTool::findTool(this, DrawEdgeSnap);
    GraphicsItemBase *shape = tool ? tool->shapeInProgress() : nullptr;
    if (!shape)
        return;

    // A complete calibration shape reports its length and goes; any other
    // complete shape joins the scene. Either way the tool is idle again.
    auto complete = [&] {
        // A circle reports its diameter, the other kind the distance between its first two points,
        // or 0 with fewer than two.
        if (shape->isType(DrawLCali) || shape->isType(DrawCCali)) {
            double length = 0.0;
            if (auto *circle = dynamic_cast<GraphicsCCaliItem *>(shape)) {
                length = circle->diameter();
            } else {
                const QList<QPointF> points = shape->scenePoints();
                if (points.size() >= 2)
                    length = QLineF(points.at(0), points.at(1)).length();
            }
            emit caliOver(length);
            tool->discardShape();
            return;
        }
        // The tool lets go of the shape before the scene takes it, so the shape is no longer in
        // progress once added.
        tool->setShapeInProgress(nullptr);
        addShape(shape, false);
    };
    // New shapes from a point list; a shape's first added point also makes
    // its second, moving point, which is therefore only positioned.
    auto buildShape = [&](int kind, const QVector<QPointF> &points, int from, int count) {
        GraphicsItemBase *item = createGraphicsItem(kind, this);
        if (!item)
            return;
        item->setScaleRatio(m_scaleRatio);
        // List indexes start at 0, point numbers at 1. Three points run as: add and place 1, place
        // 2, add and place 3.
        for (int j = 0; j < count; ++j) {
            const QPointF &p = points.at(from + j);
            if (j != 1)
                item->addPoint(p, m_micronsPerPixel);
            item->setPointPos(j + 1, p);
        }
        addShape(item, false);
    };

    switch (result.mode) {
    case SnapShape:
        // A full result must match the shape's point count exactly, else the shape stays as it
        // was. Without fullPoint the points only follow the detector, and just the calibration
        // kinds are completed.
        if (result.fullPoint && shape->pointCount() != result.points.size())
            return;
        for (int i = 0; i < result.points.size(); ++i)
            shape->setPointPos(i + 1, result.points.at(i));
        if (shape->isType(DrawLCali) || shape->isType(DrawCCali) || result.fullPoint)
            complete();
        break;
    case SnapPoint:
        // Point numbers start at 1, so pointCount() addresses the last point, the one still
        // moving. If the shape needs more, the next point is added at the same place and the shape
        // stays in progress.
        shape->setPointPos(shape->pointCount(), result.lastPoint);
        if (!shape->isComplete() && !shape->isDrawingFinished()) {
            shape->addPoint(result.lastPoint, m_micronsPerPixel);
            return;
        }
        complete();
        break;
    case RegionShape: {
        tool->discardShape();
        const int n = result.shapeCount;
        if (n <= 0)
            return;
        // The points of all shapes lie one after another: 8 points for 2 shapes give 4 each,
        // starting at 0 and 4. The check above also keeps this division from a zero count.
        const int per = result.points.size() / n;
        for (int k = 0; k < n; ++k)
            buildShape(m_fDrawType, result.points, k * per, per);
        break;
    }
    case LineSpot: {
        tool->discardShape();
        // Vertical and horizontal lines keep their direction in the segmented kind; any other kind
        // becomes a plain segmented line.
        const int kind = m_fDrawType == DrawVLine ? DrawSegmentedVLine
                         : m_fDrawType == DrawHLine ? DrawSegmentedHLine
                                                    : DrawSegmentedLine;
        buildShape(kind, result.points, 0, result.points.size());
        break;
    }
    default:
        break;
    }
}

void MainScene::updateCursorCross(const QPointF &position)
{
    // All lines are hidden first, so going from a double cross to a single one, or to none, leaves
    // no line behind.
    for (QGraphicsLineItem *line : m_cursorCross)
        line->hide();
    if (m_fDrawType == DrawClickFocus || m_fDrawType == DrawTrack)
        return;
    const int type = m_drawProperties.value(DrawProperty::OtherSetCursorCrossType, 0).toInt();
    if (type <= 0)
        return;
    const double width = sceneRect().width(), height = sceneRect().height();
    auto place = [](QGraphicsLineItem *line, const QPointF &from, const QPointF &to) {
        // The end points are scene positions, but a line item stores its line in its own
        // coordinates.
        line->setLine(QLineF(line->mapFromScene(from), line->mapFromScene(to)));
        line->show();
    };
    const double x = position.x(), y = position.y();
    if (type == 1) {
        place(m_cursorCross[0], QPointF(x, 0), QPointF(x, height));
        place(m_cursorCross[2], QPointF(0, y), QPointF(width, y));
    } else {
        // A double cross with a gap of 2t - 3 pixels.
        const int gap = 2 * type - 3;
        // Type 3 gives gap 3, before 2 and after 3, so the lines stand at x - 2 and x + 3. The gap
        // is odd for every type from 2 up, so the halving leaves no fraction to cut off.
        const int before = int((gap - 1) / 2.0 + 1);
        const int after = int(gap - before + 2);
        place(m_cursorCross[0], QPointF(x - before, 0), QPointF(x - before, height));
        place(m_cursorCross[1], QPointF(x + after, 0), QPointF(x + after, height));
        place(m_cursorCross[2], QPointF(0, y - before), QPointF(width, y - before));
        place(m_cursorCross[3], QPointF(0, y + after), QPointF(width, y + after));
    }
    update();
}
