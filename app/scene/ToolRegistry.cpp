// The tools of one scene and the table of which tool serves which mode.
#include "scene/ToolRegistry.h"

#include <algorithm>

#include "scene/AngleTool.h"
#include "scene/AnnotationTool.h"
#include "scene/CalibrationTool.h"
#include "scene/CircleTool.h"
#include "scene/ClickFocusTool.h"
#include "scene/ColorSelectionTool.h"
#include "scene/DrawTool.h"
#include "scene/EdgeDetectTool.h"
#include "scene/LineTool.h"
#include "scene/PolygonTool.h"
#include "scene/RotationTool.h"
#include "scene/SelectTool.h"
#include "scene/TrackTool.h"
#include "shapes/GraphicsItemBase.h"

#include <functional>

namespace {

struct ToolRow
{
    std::function<std::unique_ptr<DrawTool>(int)> make;
    std::vector<int> modes;
};

template <typename Tool>
std::unique_ptr<DrawTool> makeTool(int mode)
{
    return std::make_unique<Tool>(mode);
}

// Mode 0 is the edge-snapping tool, which the scene picks while snapping
// applies. Modes 28, 37, 38, 45, 46, 49-51 and 53 have none.
const std::vector<ToolRow> &toolTable()
{
    static const std::vector<ToolRow> table = {
        {makeTool<LineTool>, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 43, 44, 52}},
        {makeTool<CircleTool>, {19, 20, 21, 22, 23, 24, 25, 27, 29, 30, 31, 32, 33, 42, 48}},
        {makeTool<PolygonTool>, {17, 18, 26, 41, 47}},
        {makeTool<AngleTool>, {15, 16}},
        {makeTool<AnnotationTool>, {34, 35, 36}},
        {makeTool<CalibrationTool>, {39, 40}},
        {makeTool<ClickFocusTool>, {1}},
        {makeTool<TrackTool>, {2}},
        {makeTool<SelectTool>, {3}},
        {makeTool<RotationTool>, {-1}},
        {makeTool<ColorSelectionTool>, {-3}},
        {makeTool<EdgeDetectTool>, {0}},
    };
    return table;
}

} // namespace

ToolRegistry::ToolRegistry(MainScene *scene)
    : m_scene(scene)
{
    for (const ToolRow &row : toolTable()) {
        for (int mode : row.modes)
            registerTool(row.make(mode));
    }
}

void ToolRegistry::clear()
{
    endDrag();
    m_tools.clear();
}

ToolRegistry::~ToolRegistry() = default;

bool ToolRegistry::registerTool(std::unique_ptr<DrawTool> tool)
{
    if (!tool || findTool(tool->mode()))
        return false;
    tool->m_scene = m_scene;
    m_tools.push_back(std::move(tool));
    return true;
}

DrawTool *ToolRegistry::findTool(int mode) const
{
    for (const auto &tool : m_tools) {
        if (tool->mode() == mode)
            return tool.get();
    }
    return nullptr;
}

bool ToolRegistry::isDrawing(const GraphicsItemBase *shape) const
{
    return shape && std::any_of(m_tools.cbegin(), m_tools.cend(),
                                [shape](const auto &tool) { return tool->shapeInProgress() == shape; });
}

void ToolRegistry::startDrag(const QList<GraphicsItemBase *> &shapes)
{
    m_dragged.clear();
    for (GraphicsItemBase *shape : shapes)
        m_dragged << shape;
}

bool ToolRegistry::isDragging(const GraphicsItemBase *shape) const
{
    return shape && std::any_of(m_dragged.cbegin(), m_dragged.cend(),
                                [shape](const QPointer<GraphicsItemBase> &dragged) { return dragged == shape; });
}

QList<GraphicsItemBase *> ToolRegistry::draggedShapes() const
{
    QList<GraphicsItemBase *> shapes;
    for (const QPointer<GraphicsItemBase> &dragged : m_dragged) {
        if (dragged)
            shapes << dragged.data();
    }
    return shapes;
}

void ToolRegistry::resetAllTools()
{
    endDrag();
    for (const auto &tool : m_tools)
        tool->discardShape();
}
