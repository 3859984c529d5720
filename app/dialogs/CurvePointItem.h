// CurvePointItem: one control point of the tone-curve editor, a 9 x 9 pixel
// square that keeps its size at any zoom (it ignores view transformations,
// so its centre is in viewport pixels from the scene origin). Dragging it
// tells the owning view, which moves or drops the point.
#pragma once

#include <QGraphicsRectItem>

class SColorCurveChartView;

class CurvePointItem : public QGraphicsRectItem
{
public:
    CurvePointItem(SColorCurveChartView *view, const QPointF &centre);
    ~CurvePointItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QPointF centre() const { return QPointF(m_centreX, m_centreY); }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void setFillAlpha(int alpha);

    int m_squareSize = 9;
    int m_boundingSize = 9;
    qreal m_centreX = 0;
    qreal m_centreY = 0;
    SColorCurveChartView *m_view = nullptr;
};
