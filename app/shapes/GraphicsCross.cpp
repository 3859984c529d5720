// Grid and marker lines: axis-bound drags, hit band and scale ticks.
#include "shapes/GraphicsCross.h"

#include "shapes/PointerCursor.h"
#include "shapes/ShapeHost.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

// Draws one straight line as a grid line or a marker and lets only grid lines be dragged. The
// kind, fixed at construction, decides hit shape, drag axis and ticks. A drag reaches itemChange,
// which tells the host and then returns the position from boundedPosition, so Qt places the line
// there. Setters that alter the look only store values and ask for a repaint.
GraphicsCross::GraphicsCross(int kind, ShapeHost *scene, QGraphicsItem *parent)
    : QGraphicsLineItem(parent)
    , m_kind(kind)
    , m_scene(scene)
{
    if (kind == VerticalGridLine || kind == HorizontalGridLine)
        setMovable(true);
}

void GraphicsCross::setMovable(bool movable)
{
    // Marker lines ignore the call, so they never get the drag flags or the cursor here.
    if (m_kind != VerticalGridLine && m_kind != HorizontalGridLine)
        return;
    setFlag(ItemIsMovable, movable);
    setFlag(ItemIsSelectable, movable);
    // Qt reports position changes to itemChange only with this flag; without it a drag would skip
    // boundedPosition.
    setFlag(ItemSendsGeometryChanges, movable);
    PointerCursor::set(this, movable ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void GraphicsCross::setPenColor(const QColor &color)
{
    QPen p = pen();
    p.setColor(color);
    setPen(p);
    prepareGeometryChange();
    update();
}

void GraphicsCross::setPenWidth(int width)
{
    QPen p = pen();
    p.setWidth(width);
    setPen(p);
    prepareGeometryChange();
    update();
}

void GraphicsCross::removeGridLineItem()
{
    if (m_scene)
        m_scene->removeGridLine(this);
}

void GraphicsCross::setScaleFormat(double factor, int decimals)
{
    m_scaleFactor = factor;
    m_scaleDecimals = decimals;
    update();
}

QRectF GraphicsCross::boundingRect() const
{
    return QGraphicsLineItem::boundingRect().adjusted(-m_margin, -m_margin, m_margin, m_margin);
}

QPainterPath GraphicsCross::shape() const
{
    QPainterPath path;
    // Grid lines are grabbed in a band 8 units wide centred on the line, since the thin stroke is
    // hard to hit. The band starts at the item's origin.
    if (m_kind == HorizontalGridLine)
        path.addRect(QRectF(0, -4, line().x2(), 8));
    else if (m_kind == VerticalGridLine)
        path.addRect(QRectF(-4, 0, 8, line().y2()));
    else
        return QGraphicsLineItem::shape();
    return path;
}

void GraphicsCross::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(pen());
    painter->drawLine(line());
    // A unit of -1 turns the ticks off even while the scale is shown.
    if (m_scaleUnit == -1 || !m_showScale)
        return;
    if (m_kind != MarkerHorizontal && m_kind != MarkerVertical)
        return;
    // Below item scale 0.1 the size would be 0, which a font refuses.
    QFont f = painter->font();
    f.setPointSize(std::max(1, int(10 * (m_scene ? m_scene->itemScale() : 1.0))));
    painter->setFont(f);
    const bool horizontal = m_kind == MarkerHorizontal;
    const QLineF l = line();
    // Start is the smaller end, whichever way the line was drawn: from x 300 to x 100 gives start
    // 100 and length 200.
    const double start = horizontal ? std::min(l.x1(), l.x2()) : std::min(l.y1(), l.y2());
    const double length = horizontal ? std::abs(l.x2() - l.x1()) : std::abs(l.y2() - l.y1());
    ScaleTickSettings settings;
    settings.unit = m_scaleUnit;
    settings.show = m_showScale;
    settings.showValues = m_showScaleValues;
    settings.decimals = m_scaleDecimals;
    settings.factor = m_scaleFactor;
    ScaleTicks::paintAlongLine(painter, settings, horizontal, start, length);
}

QPointF GraphicsCross::boundedPosition(const QPointF &pos) const
{
    QPointF p = pos;
    if (m_kind == HorizontalGridLine)
        p.setX(0);
    else if (m_kind == VerticalGridLine)
        p.setY(0);
    else
        return p;
    // In an 800 by 600 scene at the origin, a horizontal line dragged to y 700 ends at 599, and
    // one dragged to -5 ends at 0.
    if (m_scene && !m_scene->graphicsScene()->sceneRect().contains(p)) {
        const double w = m_scene->graphicsScene()->sceneRect().width();
        const double h = m_scene->graphicsScene()->sceneRect().height();
        if (p.x() < 0)
            p.setX(0);
        if (p.y() < 0)
            p.setY(0);
        if (p.x() >= w)
            p.setX(w - 1);
        if (p.y() >= h)
            p.setY(h - 1);
    }
    return p;
}

QVariant GraphicsCross::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Only a proposed position can still be replaced by the return value; other changes go to the
    // base.
    if (change != ItemPositionChange)
        return QGraphicsLineItem::itemChange(change, value);
    if (m_scene)
        m_scene->emitCrossStatusChanged(nullptr);
    return boundedPosition(value.toPointF());
}
