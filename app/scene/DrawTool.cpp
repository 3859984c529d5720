// The behaviour every drawing tool inherits: press, move, release and
// double-click bookkeeping, right-button cancel and the mode clear.
#include "scene/DrawTool.h"

#include "scene/MainScene.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/GraphicsItemFactory.h"

#include <algorithm>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>

// Gives the tools their common event handling and the life cycle of one shape under construction.
// A derived handler calls the base version first, which records the position in the scene's
// registry and handles the right button, and then adds points or moves the last one. A ready shape
// leaves the tool through finishShape or a tool's own completeShape; until then the tool owns it
// and deletes it on cancel or destruction.
DrawTool::DrawTool(int mode)
    : m_mode(mode)
{
}

DrawTool::~DrawTool()
{
    discardShape();
}

void DrawTool::discardShape()
{
    // Deleting a graphics item also takes it out of its scene, and deleting null does nothing, so
    // this may be called when idle.
    delete m_item;
    m_item = nullptr;
}

QPointF DrawTool::pressPos() const
{
    // Without a scene the result is (0, 0), which is also a valid position.
    return m_scene ? m_scene->toolRegistry()->pressPos : QPointF();
}

QPointF DrawTool::lastPos() const
{
    return m_scene ? m_scene->toolRegistry()->lastPos : QPointF();
}

DrawTool *DrawTool::findTool(MainScene *scene, int mode)
{
    return scene ? scene->toolRegistry()->findTool(mode) : nullptr;
}

void DrawTool::resetAllTools(MainScene *scene)
{
    if (scene)
        scene->toolRegistry()->resetAllTools();
}

namespace {

// For these modes a press leaves the measure frame alone, and a right press does not ask to clear
// the draw type.
bool isPlainMode(int mode)
{
    return mode == 53 || mode == 1 || mode == 2 || mode == 3;
}

} // namespace

void DrawTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    ToolRegistry *state = scene->toolRegistry();
    state->pressPos = event->scenePos();
    state->lastPos = event->scenePos();
    emit scene->sendSceneMousePressedPos(event->scenePos());
    // Leaving a mode in mid-drawing takes two right presses: the first drops the shape, the next
    // finds none and clears the draw type.
    if (event->button() == Qt::RightButton) {
        if (m_item) {
            removeFlashItem();
            discardShape();
            scene->update();
            emit scene->signalDisableMeasureframe(false);
        } else if (!isPlainMode(m_mode)) {
            emit scene->clearDrawType();
        }
        return;
    }
    // Derived tools create their shape after this call, so m_item is still null on the press that
    // starts one.
    if (!m_item && !isPlainMode(m_mode))
        emit scene->signalDisableMeasureframe(true);
}

void DrawTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    ToolRegistry *state = scene->toolRegistry();
    state->lastPos = event->scenePos();
    emit scene->sendSceneMouseMovePos(state->lastPos);
    if (m_item && m_item->isFinishTipPending())
        moveFinishTip(state->lastPos);
}

void DrawTool::mouseReleaseEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    // Runs before the m_item test below, so a shape finished by this release also re-enables the
    // measure frame.
    if (dragDraws())
        finishDraggedShape(event, scene);
    scene->refreshSelection();
    if (scene->isVideoMode())
        scene->storeShapeSettings();
    if (!m_item)
        emit scene->signalDisableMeasureframe(false);
}

void DrawTool::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *, MainScene *)
{
    if (!m_item)
        return;
    removeFlashItem();
    m_item->clearFinishTipPending();
}

void DrawTool::keyPressEvent(QKeyEvent *, MainScene *)
{
}

void DrawTool::keyReleaseEvent(QKeyEvent *, MainScene *)
{
}

// ---- point-by-point drawing protocol ----

ToolRegistry *DrawTool::state(MainScene *scene)
{
    return scene->toolRegistry();
}

bool DrawTool::addClickPoint(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    if (!m_item) {
        m_item = createGraphicsItem(m_mode, scene);
        if (!m_item)
            return false;
        // The factory may already have put the shape into the scene; it is added only if not.
        if (!m_item->QGraphicsItem::scene())
            scene->addItem(m_item);
    }
    m_item->addPoint(event->scenePos(), scene->micronsPerPixel());
    return true;
}

bool DrawTool::shapeReady() const
{
    return m_item && m_item->hasDistinctPoints() && m_item->isComplete();
}

void DrawTool::finishShape(MainScene *scene)
{
    GraphicsItemBase *shape = m_item;
    // Ownership passes to the scene here. Clearing m_item before addShape leaves the tool idle
    // while the scene reacts, so a reset at that moment cannot delete the finished shape.
    m_item = nullptr;
    shape->updatePointsAppearance(false);
    shape->updateGeometry();
    shape->setDrawingFinished(true);
    scene->addShape(shape, false);
}

void DrawTool::finishDraggedShape(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    if (event->button() != Qt::LeftButton || !m_item || m_item->pointCount() != 2)
        return;
    // Screen pixels keep the drag threshold independent of the zoom. With a start distance of 10,
    // a move of (6, -5) measures 11 and counts as a drag, while (4, 5) measures 9 and does not.
    const QPoint moved = event->screenPos() - event->buttonDownScreenPos(Qt::LeftButton);
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    m_item->setPointPos(m_item->pointCount(), event->scenePos());
    if (shapeReady())
        completeShape(scene);
}

void DrawTool::rubberBandMove(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    // The qualified call avoids virtual dispatch; a plain one would re-enter the derived handler
    // that called this method and recurse without end.
    DrawTool::mouseMoveEvent(event, scene);
    if (m_item)
        m_item->setPointPos(m_item->pointCount(), state(scene)->lastPos);
}

void DrawTool::endOpenShape(QGraphicsSceneMouseEvent *event, MainScene *scene, std::initializer_list<int> openKinds,
                            int minPoints)
{
    DrawTool::mouseDoubleClickEvent(event, scene);
    if (!m_item || std::find(openKinds.begin(), openKinds.end(), m_item->typeId()) == openKinds.end())
        return;
    event->accept();
    // The count still includes the point removed below: with minPoints 2, a count of 1 drops the
    // shape and a count of 4 finishes it with 3.
    if (m_item->pointCount() < minPoints) {
        discardShape();
        return;
    }
    // The press that began the double click put a point on top of the
    // rubber-band point.
    m_item->removeLastPoint();
    finishShape(scene);
}
