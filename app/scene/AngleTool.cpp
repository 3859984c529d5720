// The angle tool: the drawing protocol with the Shift constraints on the
// last point.
#include "scene/AngleTool.h"

#include "constants/DrawType.h"
#include "foundation/GeometryHelpers.h"
#include "scene/MainScene.h"
#include "scene/ToolRegistry.h"
#include "shapes/GraphicsItemBase.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// Draws an angle through the base class's click protocol and bends its last point to the Shift
// constraint. Every handler works on the shape in progress: a move swaps the shared position
// before writing it to the last point, a key press rewrites the last point at once, and a key
// release can put it back under the cursor. The constraint itself is computed in one place from
// m_constrained, m_key and m_pointer, so a handler must set those before asking for it.
const QPointF NoConstraint(-1, -1);

bool shiftHeld()
{
    return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
}

} // namespace

QPointF AngleTool::constrainedPoint() const
{
    GraphicsItemBase *shape = m_constrained.data();
    if (!shape || (shape->typeId() != DrawFourAng && shape->typeId() != DrawThreeAng))
        return NoConstraint;
    // Either sign of Shift is enough: the current modifier state or Shift as the last key that
    // keyPressEvent recorded.
    if (!shiftHeld() && m_key != Qt::Key_Shift)
        return NoConstraint;
    const QList<QPointF> points = shape->scenePoints();
    // The first arm keeps the x of its start: from (10, 20) with the pointer at (14, 80) the
    // result is (10, 80).
    if (points.size() == 2)
        return QPointF(points.at(0).x(), m_pointer.y());
    // Slides the pointer parallel to the first arm until its foot meets the vertex, points.at(1).
    // With the arm from (0, 0) to (0, 10) and the pointer at (7, 4), the foot is (0, 4), the shift
    // (0, 6) and the result (7, 10).
    if (points.size() == 3 && shape->typeId() == DrawThreeAng)
        return m_pointer + (points.at(1) - perpendicularFoot(points.at(0), points.at(1), m_pointer));
    return NoConstraint;
}

void AngleTool::mousePressEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    // With Shift the press only fixes the constrained point: the shape may
    // finish only when it was complete before this press.
    const bool wasComplete = m_item && m_item->isComplete();
    if (!addClickPoint(event, scene))
        return;
    m_constrained = m_item;
    if (shiftHeld() ? (wasComplete && shapeReady()) : shapeReady())
        finishShape(scene);
}

void AngleTool::mouseMoveEvent(QGraphicsSceneMouseEvent *event, MainScene *scene)
{
    DrawTool::mouseMoveEvent(event, scene);
    if (!m_item)
        return;
    ToolRegistry *shared = state(scene);
    if (shiftHeld()) {
        m_constrained = m_item;
        m_pointer = shared->lastPos;
        const QPointF constrained = constrainedPoint();
        if (constrained != NoConstraint)
            shared->lastPos = constrained;
    }
    // setPointPos names the last point by pointCount(), whereas setPointScenePos in the key
    // handlers takes pointCount() - 1.
    m_item->setPointPos(m_item->pointCount(), shared->lastPos);
}

void AngleTool::keyPressEvent(QKeyEvent *event, MainScene *scene)
{
    if (!m_item)
        return;
    m_constrained = m_item;
    m_key = event->key();
    m_pointer = state(scene)->lastPos;
    const QPointF constrained = constrainedPoint();
    if (constrained == NoConstraint)
        return;
    m_item->setPointScenePos(m_item->pointCount() - 1, constrained);
    m_item->updateGeometry();
}

void AngleTool::keyReleaseEvent(QKeyEvent *, MainScene *scene)
{
    if (!m_item)
        return;
    if (shiftHeld() && scene->views().size() > 0) {
        QGraphicsView *view = scene->views().first();
        const QPointF pointer = view->mapToScene(view->viewport()->mapFromGlobal(QCursor::pos()));
        m_item->setPointScenePos(m_item->pointCount() - 1, pointer);
        m_item->updateGeometry();
    }
    m_key = -1;
}
