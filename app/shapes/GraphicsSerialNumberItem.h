// GraphicsSerialNumberItem: the serial number mark (kind 36): a small filled
// square whose label shows the running number that the scene assigns.
#pragma once

#include "shapes/GraphicsItemBase.h"

class GraphicsSerialNumberItem : public GraphicsItemBase
{
    Q_OBJECT
    Q_PROPERTY(bool ShowSerialNumber READ showSerialNumber WRITE setShowSerialNumber)
    Q_PROPERTY(QPointF Point1 READ point1 WRITE setPoint1)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(int LineWidth READ lineWidthValue WRITE setLineWidthValue)

public:
    GraphicsSerialNumberItem(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);

    int typeId() const override { return 36; }
    // The point moves only through setPoint1 or a drag.
    void setPointPos(int, const QPointF &) override {}
    void setSerialNumber(int number) override;
    void updateGeometry() override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    void setItemScale(double itemScale) override;
    QRectF boundingRect() const override { return markBox(); }
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The label at the mark's point.
    void placeLabels() override;

    bool showSerialNumber() const;
    void setShowSerialNumber(bool on);
    QPointF point1() const { return scenePointAt(0); }
    void setPoint1(const QPointF &scenePos);
    QColor color() const { return m_linePen.color(); }
    void setColor(const QColor &colour) { setLineColor(colour); }
    int lineWidthValue() const { return int(m_linePen.widthF()); }
    void setLineWidthValue(int width) { setLineWidth(width, false); }
    double markSize() const { return m_markSize; }

private:
    // The filled square about point 0.
    QRectF square() const;

    double m_markSize = 3.0;
};
