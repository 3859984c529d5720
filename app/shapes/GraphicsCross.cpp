// Grid and marker lines: axis-bound drags, hit band and scale ticks.
#include "shapes/GraphicsCross.h"

#include "scene/MainScene.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

GraphicsCross::GraphicsCross(int kind, MainScene *scene, QGraphicsItem *parent)
    : QGraphicsLineItem(parent)
    , m_kind(kind)
    , m_scene(scene)
{
    if (kind == VerticalGridLine || kind == HorizontalGridLine)
        setMovable(true);
}

void GraphicsCross::setMovable(bool movable)
{
    if (m_kind != VerticalGridLine && m_kind != HorizontalGridLine)
        return;
    setFlag(ItemIsMovable, movable);
    setFlag(ItemIsSelectable, movable);
    setFlag(ItemSendsGeometryChanges, movable);
    setCursor(movable ? Qt::SizeAllCursor : Qt::ArrowCursor);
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
    if (m_kind == HorizontalGridLine)
        path.addRect(QRectF(0, -4, line().x2(), 8));
    else if (m_kind == VerticalGridLine)
        path.addRect(QRectF(-4, 0, 8, line().y2()));
    else
        return QGraphicsLineItem::shape();
    return path;
}

int GraphicsCross::scaleTickStep(double minorStep)
{
    const double target = std::max(1.0, 12.0 / minorStep);
    static const int steps[] = {1, 2, 5, 10, 20, 50, 100};
    int best = steps[0];
    for (int k : steps) {
        if (std::abs(k - target) < std::abs(best - target))
            best = k;
    }
    return best;
}

void GraphicsCross::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(pen());
    painter->drawLine(line());
    if (m_scaleUnit == -1 || !m_showScale)
        return;
    QFont f = painter->font();
    f.setPointSize(std::max(1, int(10 * (m_scene ? m_scene->itemScale() : 1.0))));
    painter->setFont(f);
    paintTicks(painter);
}

void GraphicsCross::paintTicks(QPainter *painter) const
{
    if (m_kind != MarkerHorizontal && m_kind != MarkerVertical)
        return;
    const double minor = m_scaleUnit / 10;
    if (minor <= 0)
        return;
    const int k = scaleTickStep(minor);
    const double base = m_scaleUnit / 5 * k;
    const double spacing = k * minor;
    const bool horizontal = m_kind == MarkerHorizontal;
    const double length = horizontal ? line().length() : std::abs(line().y2() - line().y1());
    const double start = horizontal ? std::min(line().x1(), line().x2()) : std::min(line().y1(), line().y2());
    const double middle = start + length / 2;
    const QFontMetrics metrics(painter->font());
    static const QRegularExpression zeros(QStringLiteral("0+$"));
    static const QRegularExpression point(QStringLiteral("\\.$"));
    for (int i = 0;; ++i) {
        const double d = i * spacing;
        bool drew = false;
        for (int side : {1, -1}) {
            if (i == 0 && side == -1)
                continue;
            const double at = middle + side * d;
            if (at < start || at > start + length)
                continue;
            drew = true;
            const double tick = (i % 10 == 0 ? 0.8 : i % 5 == 0 ? 0.5 : 0.3) * base;
            if (horizontal)
                painter->drawLine(QLine(int(at), 0, int(at), int(-tick)));
            else
                painter->drawLine(QLine(0, int(at), int(tick), int(at)));
            if (!m_showScaleValues || i == 0 || i % 5 != 0)
                continue;
            QString text = QString::number((i * k) / 10.0 * m_scaleFactor, 'f', m_scaleDecimals);
            if (text.contains(QLatin1Char('.'))) {
                text.remove(zeros);
                text.remove(point);
            }
            const QRect box = metrics.boundingRect(text);
            if (horizontal)
                painter->drawText(QPoint(int(at) - box.width() / 2, box.height() + 5), text);
            else
                painter->drawText(QPoint(-5 - box.width(), int(at) + box.height() / 4), text);
        }
        if (!drew)
            break;
    }
}

QVariant GraphicsCross::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change != ItemPositionChange)
        return QGraphicsLineItem::itemChange(change, value);
    if (m_scene)
        m_scene->emitCrossStatusChanged(nullptr);
    QPointF p = value.toPointF();
    if (m_kind == HorizontalGridLine)
        p.setX(0);
    else if (m_kind == VerticalGridLine)
        p.setY(0);
    else
        return p;
    if (m_scene && !m_scene->sceneRect().contains(p)) {
        const double w = m_scene->sceneRect().width();
        const double h = m_scene->sceneRect().height();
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
