// PointHolderItem: an invisible child of a shape that holds the shape's
// control points. Most shapes show none of their points most of the time;
// hidden as a whole, the holder is the one child a paint or hit test visits
// for them instead of every point. It sits at the shape's origin
// untransformed (points keep their coordinates in the shape) and at the
// points' height, above the shape's other children. GUI thread only.
#pragma once

#include <QGraphicsItem>

class PointHolderItem : public QGraphicsItem
{
public:
    enum { Type = QGraphicsItem::UserType + 7 };

    explicit PointHolderItem(QGraphicsItem *shape);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
