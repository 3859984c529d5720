// Control points: handle outline, axis constraint and scene clamping.
#include "shapes/GraphicsPoint.h"

#include "scene/MainScene.h"

#include <QBrush>
#include <QCursor>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

GraphicsPoint::GraphicsPoint(const QPointF &pos, MainScene *scene, int moveMode, int shape, double halfSize,
                             QGraphicsItem *parent)
    : QGraphicsPathItem(parent)
    , m_anchorPos(pos)
    , m_scene(scene)
    , m_moveMode(moveMode)
    , m_shape(shape)
    , m_halfSize(halfSize)
{
    rebuildPath();
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsGeometryChanges);
    setCursor(Qt::SizeAllCursor);
    setPos(pos);
}

void GraphicsPoint::placeAt(const QPointF &pos)
{
    m_anchorPos = pos;
    setPos(pos);
}

void GraphicsPoint::setPointShape(int shape)
{
    m_shape = shape;
    rebuildPath();
}

void GraphicsPoint::setHalfSize(double halfSize)
{
    m_halfSize = halfSize;
    rebuildPath();
}

void GraphicsPoint::setColor(const QColor &color)
{
    QPen p = pen();
    p.setColor(color);
    setPen(p);
    setBrush(m_shape == 3 ? QBrush(color) : QBrush(Qt::NoBrush));
}

void GraphicsPoint::rebuildPath()
{
    const double h = m_halfSize;
    QPainterPath path;
    if (m_shape == 1) {
        path.addRect(QRectF(-h, -h, 2 * h, 2 * h));
    } else if (m_shape == 2) {
        path.moveTo(0, 0);
        path.lineTo(-h, h);
        path.moveTo(h, -h);
        path.lineTo(0, 0);
        path.lineTo(-h, -h);
        path.moveTo(h, h);
        path.lineTo(0, 0);
    }
    setPath(path);
}

QVariant GraphicsPoint::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && scene()) {
        QPointF proposed = value.toPointF();
        QPointF inScene = parentItem() ? parentItem()->mapToScene(proposed) : proposed;
        const QPointF anchor = parentItem() ? parentItem()->mapToScene(m_anchorPos) : m_anchorPos;
        if (m_moveMode == 2)
            inScene.setY(anchor.y());
        else if (m_moveMode == 1)
            inScene.setX(anchor.x());
        const QRectF r = scene()->sceneRect();
        inScene.setX(std::max(r.left(), std::min(inScene.x(), r.right())));
        inScene.setY(std::max(r.top(), std::min(inScene.y(), r.bottom())));
        return parentItem() ? parentItem()->mapFromScene(inScene) : inScene;
    }
    if (change == ItemPositionHasChanged && m_emitsPosChanged)
        emit posChanged(value.toPointF());
    return QGraphicsPathItem::itemChange(change, value);
}
