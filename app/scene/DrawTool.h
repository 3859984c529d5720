// DrawTool: the base of the drawing tools. Every mouse and key event of a
// scene goes to the tool registered for the scene's current mode; a tool
// keeps at most one shape under construction. Each scene has its own tools
// (ToolRegistry), so a shape or a press position never crosses tabs.
#pragma once

#include <QPointF>

#include <initializer_list>

class GraphicsItemBase;
class MainScene;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
class ToolRegistry;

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
    // The scene's shared press state.
    static ToolRegistry *state(MainScene *scene);
    // Point-by-point drawing: creates the shape on the first left press and
    // adds the click; false when the factory has no shape for the mode.
    bool addClickPoint(QGraphicsSceneMouseEvent *event, MainScene *scene);
    // All points placed and no two on the same spot.
    bool shapeReady() const;
    // Hands the finished shape to the scene, which announces it.
    void finishShape(MainScene *scene);
    // Two-point kinds also end by press, drag and release: what the user
    // saw drawn is kept as a second click would keep it.
    virtual bool dragDraws() const { return false; }
    // The tool's ending of a ready shape: kept, or reported and dropped.
    virtual void completeShape(MainScene *scene) { finishShape(scene); }
    // On release after a drag from the first press: the second point goes
    // under the pointer and a ready shape ends. A click without a drag
    // leaves the shape to the next click.
    void finishDraggedShape(QGraphicsSceneMouseEvent *event, MainScene *scene);
    // The base move, then the last control point follows the pointer.
    void rubberBandMove(QGraphicsSceneMouseEvent *event, MainScene *scene);
    // Double-click ending of the open kinds: with at least minPoints points
    // the shape is finished without the double-click's own point, with fewer
    // it is dropped. Other kinds leave the event unaccepted.
    void endOpenShape(QGraphicsSceneMouseEvent *event, MainScene *scene, std::initializer_list<int> openKinds,
                      int minPoints);

    int m_mode;
    GraphicsItemBase *m_item = nullptr;
    MainScene *m_scene = nullptr; // the scene whose registry holds the tool
    friend class ToolRegistry;
};
