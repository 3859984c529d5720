// GraphicsLCaliItem: the calibration line (kind 39): a line between two
// points with a long tick across each end. The calibration dialog reads its
// length; it shows no label.
#pragma once

#include "shapes/GraphicsLineItem.h"

class GraphicsLCaliItem : public GraphicsLineItem
{
    Q_OBJECT

public:
    using GraphicsLineItem::GraphicsLineItem;

    int typeId() const override { return 39; }
    void updateGeometry() override;
    QVariant updateMeasure() override { return QVariant(); }
    bool updateAuxiliaryLines(QPainter *painter) override;
    void applyProperties() override;
    QLineF calibrationLine() const { return m_calibrationLine; }

private:
    QLineF m_calibrationLine;
};
