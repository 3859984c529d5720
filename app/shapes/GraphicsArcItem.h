// GraphicsArcItem: the arc shape (kind 19) and the base of the shapes drawn
// as one outline path (circles, ellipses, polygons, text marks, the scale
// bar). The kinds keep their outline in m_path.
#pragma once

#include "shapes/GraphicsItemBase.h"

class GraphicsArcItem : public GraphicsItemBase
{
    Q_OBJECT

public:
    using GraphicsItemBase::GraphicsItemBase;

    bool isComplete() const override { return pointCount() >= 3; }
    int typeId() const override { return 19; }
    QString typeName() const override { return QStringLiteral("Arc"); }
    void updateGeometry() override;
    QPainterPath buildPath() const override { return m_path; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QPainterPath m_path;
};
