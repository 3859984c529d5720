// DrawTool: the base of the drawing tools. Every mouse and key event of a
// scene goes to the tool registered for the scene's current mode; a tool
// keeps at most one shape under construction. Each scene has its own tools
// (ToolRegistry), so a shape or a press position never crosses tabs.
#pragma once

#include <QPointF>

class GraphicsItemBase;
class MainScene;
class QGraphicsSceneMouseEvent;
class QKeyEvent;

class DrawTool
{
public:
    explicit DrawTool(int mode);
    virtual ~DrawTool();

    int mode() const { return m_mode; }
    // The shape being drawn, owned by the tool; null when idle.
    GraphicsItemBase *shapeInProgress() const { return m_item; }
    void setShapeInProgress(GraphicsItemBase *item) { m_item = item; }
    // Deletes the shape in progress, if any.
    void discardShape();

    virtual void mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene);
    virtual void mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene);
    virtual void mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene);
    virtual void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event, MainScene *scene);
    virtual void keyPressEvent(QKeyEvent *event, MainScene *scene);
    virtual void keyReleaseEvent(QKeyEvent *event, MainScene *scene);

    // The scene's tool of a mode; null when none.
    static DrawTool *findTool(MainScene *scene, int mode);
    // Drops the shape in progress of every tool of the scene.
    static void resetAllTools(MainScene *scene);

    // Press and move positions of the scene's tools.
    QPointF pressPos() const;
    QPointF lastPos() const;

protected:
    int m_mode;
    GraphicsItemBase *m_item = nullptr;
    MainScene *m_scene = nullptr; // the scene whose registry holds the tool
    friend class ToolRegistry;
};
