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

#include <algorithm>
#include <vector>

namespace {

// Which kinds snapping applies to, per edge mode.
struct GateRow
{
    std::vector<int> modes;
    std::vector<int> kinds;
};

const std::vector<GateRow> &gateTable()
{
    static const std::vector<GateRow> table = {
        {{SnapPoint, SnapShape},
         {DrawLine, DrawThreePointLine, DrawHLine, DrawVLine, DrawPar, DrawFourPointParLine, DrawAnyPar, DrawVer,
          DrawFourPointVerLine, DrawAnyVerLine, DrawFourAng, DrawThreeAng, DrawRect, DrawThreePointRect, DrawArc,
          DrawCir, DrawRadiusCir, DrawDiameterCir, DrawTwoPointEllipse, DrawThreePointEllipse, DrawFivePointEllipse,
          DrawPoly, DrawLCir, DrawTCir, DrawCCir, DrawFourPointTCir, DrawFourPointConcentricCir,
          DrawCenterRadiusConcentricCir, DrawLCali, DrawCCali, DrawAnyPointConcentricCir}},
        {{RegionShape}, {DrawLine, DrawFourPointVerLine, DrawFourAng, DrawThreeAng, DrawThreePointRect, DrawCir,
                         DrawRadiusCir, DrawDiameterCir, DrawTwoPointEllipse, DrawThreePointEllipse,
                         DrawFivePointEllipse}},
        {{LineSpot}, {DrawLine, DrawHLine, DrawVLine}},
    };
    return table;
}

bool contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

constexpr int kLineCalibration = 39;
constexpr int kCircleCalibration = 40;
constexpr int kSegmentedLine = 49;
constexpr int kSegmentedVLine = 50;
constexpr int kSegmentedHLine = 51;

} // namespace

bool MainScene::isEdgeAssistActive() const
{
    if (!m_edgeDetectEnable)
        return false;
    for (const GateRow &row : gateTable()) {
        if (contains(row.modes, m_edgeDetectMode))
            return contains(row.kinds, m_fDrawType);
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

void MainScene::createSnappedItem(const EdgeDetectInfo &result)
{
    DrawTool *tool = DrawTool::findTool(this, DrawEdgeSnap);
    GraphicsItemBase *shape = tool ? tool->shapeInProgress() : nullptr;
    if (!shape)
        return;

    // A complete calibration shape reports its length and goes; any other
    // complete shape joins the scene. Either way the tool is idle again.
    auto complete = [&] {
        if (shape->isType(kLineCalibration) || shape->isType(kCircleCalibration)) {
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
        if (result.fullPoint && shape->pointCount() != result.points.size())
            return;
        for (int i = 0; i < result.points.size(); ++i)
            shape->setPointPos(i + 1, result.points.at(i));
        if (shape->isType(kLineCalibration) || shape->isType(kCircleCalibration) || result.fullPoint)
            complete();
        break;
    case SnapPoint:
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
        const int per = result.points.size() / n;
        for (int k = 0; k < n; ++k)
            buildShape(m_fDrawType, result.points, k * per, per);
        break;
    }
    case LineSpot: {
        tool->discardShape();
        const int kind = m_fDrawType == DrawVLine ? kSegmentedVLine
                         : m_fDrawType == DrawHLine ? kSegmentedHLine
                                                    : kSegmentedLine;
        buildShape(kind, result.points, 0, result.points.size());
        break;
    }
    default:
        break;
    }
}

void MainScene::updateCursorCross(const QPointF &position)
{
    for (QGraphicsLineItem *line : m_cursorCross)
        line->hide();
    if (m_fDrawType == DrawClickFocus || m_fDrawType == DrawTrack)
        return;
    const int type = m_drawProperties.value(DrawProperty::OtherSetCursorCrossType, 0).toInt();
    if (type <= 0)
        return;
    const double width = sceneRect().width(), height = sceneRect().height();
    auto place = [](QGraphicsLineItem *line, const QPointF &from, const QPointF &to) {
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
        const int before = int((gap - 1) / 2.0 + 1);
        const int after = int(gap - before + 2);
        place(m_cursorCross[0], QPointF(x - before, 0), QPointF(x - before, height));
        place(m_cursorCross[1], QPointF(x + after, 0), QPointF(x + after, height));
        place(m_cursorCross[2], QPointF(0, y - before), QPointF(width, y - before));
        place(m_cursorCross[3], QPointF(0, y + after), QPointF(width, y + after));
    }
    update();
}
