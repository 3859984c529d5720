// GraphicsCustomRectItem: a camera region rectangle (kind 45) with eight
// handles; every change is reported as its two corners in scene coordinates.
// The scene creates one per camera region.
#pragma once

#include "shapes/GraphicsRectItem.h"

class GraphicsCustomRectItem : public GraphicsRectItem
{
    Q_OBJECT

public:
    GraphicsCustomRectItem(ShapeHost *scene, int pointMoveMode, int pointShape, bool outlineHit,
                           QGraphicsItem *parent = nullptr);

    bool isComplete() const override { return pointCount() >= 8; }
    int typeId() const override { return 45; }
    QString typeName() const override { return QStringLiteral("CustomRect"); }
    QVariant updateMeasure() override { return true; }
    void addPoint(const QPointF &scenePos, double micronsPerPixel) override;
    QPainterPath shape() const override;

    // Creates the eight handles around the points (once).
    void setRegionRect(const QList<QPointF> &points);
    void updateHandleCursors();

signals:
    void itemPosChanged(bool enable, QList<QPointF> points);

public slots:
    void onPosChanged(QPointF pos);

protected:
    int labelAnchorMode() const override { return 2; }
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    bool m_outlineHit;
};
