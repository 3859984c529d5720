// GraphicsMarkAnyLineItem: the marker polyline (kind 44), drawn free-hand as
// an open polyline without label.
#pragma once

#include "shapes/GraphicsArcItem.h"

class GraphicsMarkAnyLineItem : public GraphicsArcItem
{
    Q_OBJECT

public:
    GraphicsMarkAnyLineItem(ShapeHost *scene, int pointMoveMode, int pointShape, QGraphicsItem *parent = nullptr);

    int typeId() const override { return 44; }
    bool isMarker() const override { return true; }
    // Free-hand sampling: index is the point count, scenePos the cursor.
    void setPointPos(int index, const QPointF &scenePos) override;
    QVariant updateMeasure() override;
    bool updateAuxiliaryLines(QPainter *painter) override;
    bool isFinishTipPending() const override;
    void clearFinishTipPending() override;
    void applyProperties() override;

private:
    QPointF m_lastSample;
};
