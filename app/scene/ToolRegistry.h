// ToolRegistry: the drawing tools of one scene, one per mode, with the press
// state they share. The scene owns it; tools are added once and kept for the
// scene's life.
#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <vector>

class DrawTool;
class GraphicsItemBase;
class MainScene;

class ToolRegistry
{
public:
    // Starts with the standard tool of every mode that has one.
    explicit ToolRegistry(MainScene *scene);
    ~ToolRegistry();

    // Takes the tool; a second tool for a mode already served is refused
    // (false) and deleted.
    bool registerTool(std::unique_ptr<DrawTool> tool);
    DrawTool *findTool(int mode) const;
    // Whether one of the tools is drawing `shape` (it holds it in progress).
    bool isDrawing(const GraphicsItemBase *shape) const;
    void resetAllTools();

    // The shapes a drag with the select tool moves or reshapes, from its
    // first move with the button held to the release (a view draws them
    // over what it keeps, as the shape being drawn).
    void startDrag(const QList<GraphicsItemBase *> &shapes);
    void endDrag() { m_dragged.clear(); }
    bool hasDrag() const { return !m_dragged.isEmpty(); }
    int draggedCount() const { return m_dragged.size(); }
    bool isDragging(const GraphicsItemBase *shape) const;
    QList<GraphicsItemBase *> draggedShapes() const;
    // Drops every tool (tests put their own in place).
    void clear();
    int toolCount() const { return int(m_tools.size()); }

    // Shared by the scene's tools: last press, last press or move, and what
    // the last left press hit (0 nothing draggable, 2 a selected item).
    QPointF pressPos;
    QPointF lastPos;
    int pressTarget = 0;

private:
    MainScene *m_scene;
    std::vector<std::unique_ptr<DrawTool>> m_tools;
    QList<QPointer<GraphicsItemBase>> m_dragged;
};
