// The tools of one scene.
#include "scene/ToolRegistry.h"

#include "scene/DrawTool.h"

ToolRegistry::ToolRegistry(MainScene *scene)
    : m_scene(scene)
{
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

void ToolRegistry::resetAllTools()
{
    for (const auto &tool : m_tools)
        tool->discardShape();
}
