// GraphicsCCaliItem: the circle calibration (kind 40): a circle through three
// points whose diameter the calibration tool reads once it is complete.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsCCaliItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    using GraphicsArcItem::GraphicsArcItem;
    int typeId() const override { return 40; }
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *) override { return true; }
    void applyProperties() override;
    double diameter() const { return 2 * m_radius; }

private:
    double m_radius = 0.0;
};
