// GraphicsCross: one line of the grid (kinds 1 vertical, 2 horizontal, which
// the user drags along one axis) or of the cross marker (3 horizontal, 4
// vertical, which may carry scale ticks).
#pragma once

#include "shapes/PointerCursor.h"
#include "shapes/ScaleTicks.h"

#include <QGraphicsLineItem>

class ShapeHost;

class GraphicsCross : public QGraphicsLineItem, public ScaleTickOwner, public PointerCursor
{
public:
    enum { Type = QGraphicsItem::UserType + 4 };
    enum Kind { VerticalGridLine = 1, HorizontalGridLine = 2, MarkerHorizontal = 3, MarkerVertical = 4 };

    GraphicsCross(int kind, ShapeHost *scene, QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    int kind() const { return m_kind; }
    void setMovable(bool movable);
    void setPenColor(const QColor &color);
    void setPenWidth(int width);
    // Hands the line to its scene, which lowers the grid's count and hides it.
    void removeGridLineItem();

    void setScaleUnit(double unit) override { m_scaleUnit = unit; update(); }
    double scaleUnit() const { return m_scaleUnit; }
    void setShowScale(bool on) override { m_showScale = on; update(); }
    bool showScale() const { return m_showScale; }
    void setShowScaleValues(bool on) override { m_showScaleValues = on; update(); }
    bool showScaleValues() const { return m_showScaleValues; }
    void setScaleFormat(double factor, int decimals) override;
    double scaleFactor() const { return m_scaleFactor; }
    int scaleDecimals() const { return m_scaleDecimals; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Where a drag to `pos` leaves the line: a grid line keeps to its axis
    // and inside the scene; marker lines go anywhere.
    QPointF boundedPosition(const QPointF &pos) const;

    // The tick step multiplier nearest to 12 pixels for a minor step.
    static int scaleTickStep(double minorStep) { return ScaleTicks::tickStep(minorStep); }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    int m_kind;
    ShapeHost *m_scene;
    double m_scaleUnit = 100.0;
    double m_margin = 3.0;
    bool m_showScale = false;
    bool m_showScaleValues = false;
    int m_scaleDecimals = 1;
    double m_scaleFactor = 1.0;
};
