// The tools of one scene and the table of which tool serves which mode.
#include "scene/ToolRegistry.h"

#include <algorithm>

#include "constants/DrawType.h"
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

// Builds one DrawTool per mode from two tables, the shape kinds first and the other modes after
// them, and hands each to registerTool(), which refuses a mode already served; on a clash the
// kinds table therefore wins. Lookups walk the resulting list. A drag is kept apart from the
// tools, as guarded pointers that turn null when a shape is deleted before the drag ends.
struct ToolRow
{
    std::function<std::unique_ptr<DrawTool>(int)> make;
    std::vector<int> modes;
};

// Gives every tool class a maker of the same signature, so that the tables can hold them side by
// side; a class serving several modes gets a separate object for each.
template <typename Tool>
std::unique_ptr<DrawTool> makeTool(int mode)
{
    return std::make_unique<Tool>(mode);
}

// The modes that are no shape kind and their tools. Mode 0 is the
// edge-snapping tool, which the scene picks while snapping applies.
const std::vector<ToolRow> &toolTable()
{
    static const std::vector<ToolRow> table = {
        {makeTool<ClickFocusTool>, {DrawClickFocus}},
        {makeTool<TrackTool>, {DrawTrack}},
        {makeTool<SelectTool>, {DrawSelect}},
        {makeTool<RotationTool>, {DrawRotation}},
        {makeTool<ColorSelectionTool>, {DrawColorSelection}},
        {makeTool<EdgeDetectTool>, {DrawEdgeSnap}},
    };
    return table;
}

using ToolMaker = std::unique_ptr<DrawTool> (*)(int);

// Each shape kind's tool, from the kinds table; kinds whose tool is None
// (and modes 28, 37, 38, 53) have none.
#define TOOL_None nullptr
// The tool column of a kinds row is pasted onto TOOL_, so Line becomes makeTool<LineTool>; a new
// word in that column needs its own macro here to compile.
#define TOOL_Line makeTool<LineTool>
#define TOOL_Circle makeTool<CircleTool>
#define TOOL_Polygon makeTool<PolygonTool>
#define TOOL_Angle makeTool<AngleTool>
#define TOOL_Annotation makeTool<AnnotationTool>
#define TOOL_Calibration makeTool<CalibrationTool>
const std::pair<int, ToolMaker> kKindTools[] = {
#define SHAPE_KIND(name, number, completeAt, cls, make, tool, ...) {Draw##name, TOOL_##tool},
#include "constants/ShapeKinds.def"
#undef SHAPE_KIND
};

} // namespace

ToolRegistry::ToolRegistry(MainScene *scene)
    : m_scene(scene)
{
    for (const auto &[kind, make] : kKindTools) {
        // Kinds without a tool have a null maker, which must not be called.
        if (make)
            registerTool(make(kind));
    }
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

// Defined here, where DrawTool is complete: the header only declares it, and destroying the
// unique_ptrs needs the full type.
ToolRegistry::~ToolRegistry() = default;

bool ToolRegistry::registerTool(std::unique_ptr<DrawTool> tool)
{
    if (!tool || findTool(tool->mode()))
        return false;
    // Has to precede the move below, which leaves `tool` null.
    tool->m_scene = m_scene;
    m_tools.push_back(std::move(tool));
    return true;
}

DrawTool *ToolRegistry::findTool(int mode) const
{
    // Modes are unique in the list, so the first match is the only one.
    for (const auto &tool : m_tools) {
        if (tool->mode() == mode)
            return tool.get();
    }
    return nullptr;
}

bool ToolRegistry::isDrawing(const GraphicsItemBase *shape) const
{
    // Without the null check, a null shape would match a tool whose shapeInProgress() is null.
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
    // A deleted shape's entry compares equal to null, so a null argument is ruled out first.
    return shape && std::any_of(m_dragged.cbegin(), m_dragged.cend(),
                                [shape](const QPointer<GraphicsItemBase> &dragged) { return dragged == shape; });
}

QList<GraphicsItemBase *> ToolRegistry::draggedShapes() const
{
    QList<GraphicsItemBase *> shapes;
    for (const QPointer<GraphicsItemBase> &dragged : m_dragged) {
        // Shapes deleted during the drag are left out, so the list can be shorter than
        // draggedCount().
        if (dragged)
            shapes << dragged.data();
    }
    return shapes;
}

void ToolRegistry::resetAllTools()
{
    endDrag();
    // The tools stay registered and give up just their shapes, unlike in clear(), which destroys
    // them.
    for (const auto &tool : m_tools)
        tool->discardShape();
}
