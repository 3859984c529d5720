// CurvePointItem: painting, hover highlight and dragging of a tone-curve
// control point.
#include "dialogs/CurvePointItem.h"

#include <QBrush>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

#include "dialogs/SColorCurveChartView.h"

CurvePointItem::CurvePointItem(SColorCurveChartView *view, const QPointF &centre)
    : m_centreX(centre.x())
    , m_centreY(centre.y())
    , m_view(view)
{
    setFlag(QGraphicsItem::ItemIgnoresTransformations);
    setFlag(QGraphicsItem::ItemIsMovable);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeAllCursor);
    setRect(boundingRect());
    setFillAlpha(150);
}

CurvePointItem::~CurvePointItem() = default;

QRectF CurvePointItem::boundingRect() const
{
    const qreal half = m_boundingSize / 2.0;
    return QRectF(m_centreX - half, m_centreY - half, m_boundingSize, m_boundingSize);
}

void CurvePointItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen());
    painter->setBrush(brush());
    const qreal half = m_squareSize / 2.0;
    painter->drawRect(QRectF(m_centreX - half, m_centreY - half, m_squareSize, m_squareSize));
}

void CurvePointItem::setFillAlpha(int alpha)
{
    QColor fill(104, 228, 246);
    fill.setAlpha(alpha);
    setBrush(fill);
}

void CurvePointItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    setFillAlpha(250);
    QGraphicsRectItem::hoverEnterEvent(event);
}

void CurvePointItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setFillAlpha(250);
    QGraphicsRectItem::hoverMoveEvent(event);
}

void CurvePointItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setFillAlpha(150);
    QGraphicsRectItem::hoverLeaveEvent(event);
}

void CurvePointItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The square follows the mouse inside the viewport; the view decides
    // what happens to the point itself.
    const QSize viewport = m_view ? m_view->viewport()->size() : QSize();
    prepareGeometryChange();
    m_centreX = qBound<qreal>(0, event->pos().x(), viewport.width());
    m_centreY = qBound<qreal>(0, event->pos().y(), viewport.height());
    setRect(boundingRect());
    if (scene())
        scene()->update();
    if (m_view)
        m_view->onPointItemMoved(this, event->scenePos()); // may retire this item; nothing after
}
