// GraphicsMarkerRectItem: the marker rectangle (kind 41): a plain outline
// without label. The cross marker overlay uses it with scale ticks on.
#pragma once

#include "shapes/GraphicsRectItem.h"
#include "shapes/ScaleTicks.h"

class GraphicsMarkerRectItem : public GraphicsRectItem, public ScaleTickOwner
{
    Q_OBJECT

public:
    GraphicsMarkerRectItem(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);

    int typeId() const override { return 41; }
    // Draws its mark partly beyond the hit outline.
    bool needsOutlineClip() const override { return true; }
    QString typeName() const override { return GraphicsItemBase::typeName(); }
    bool isMarker() const override { return true; }
    void applyProperties() override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // Scale ticks: pixels per scale unit, shown or not, values or not.
    void setScale(double unitPixels, bool showScale, bool showValues);
    // The cross marker group's switches of the graduation.
    void setScaleUnit(double unit) override;
    void setShowScale(bool on) override;
    void setShowScaleValues(bool on) override;
    void setScaleFormat(double factor, int decimals) override;
    double scaleUnit() const { return m_scaleUnit; }
    bool showScale() const { return m_showScale; }
    bool showScaleValues() const { return m_showScaleValues; }
    double scaleFactor() const { return m_scaleFactor; }
    int scaleDecimals() const { return m_scaleDecimals; }
    // How far the box reaches beyond the rectangle: 2, or room for the
    // ticks and their values while the scale is on.
    double margin() const;

private:
    double m_scaleUnit = 100.0;
    bool m_showScale = false;
    bool m_showScaleValues = true;
    double m_scaleFactor = 1.0;
    int m_scaleDecimals = 1;
};
