// GraphicsPoint: one control point (handle) of a shape. A child item of its
// shape that stays inside the scene, may be tied to one axis and reports its
// moves with posChanged.
#pragma once

#include <QGraphicsPathItem>
#include <QObject>

#include "shapes/PointerCursor.h"

class GraphicsItemBase;
class ShapeHost;

class GraphicsPoint : public QObject, public QGraphicsPathItem, public PointerCursor
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = QGraphicsItem::UserType + 2 };

    // moveMode 0 free, 1 x fixed, 2 y fixed; shape 1 square, 2 cross,
    // 3 and 4 arrow heads, 5 ticks.
    GraphicsPoint(const QPointF &pos, ShapeHost *scene, int moveMode, int shape, double halfSize,
                  QGraphicsItem *parent);

    int type() const override { return Type; }
    // The shape the point belongs to (through the shape's point holder).
    GraphicsItemBase *ownerShape() const;

    // Moves the point programmatically: anchor and position together.
    void placeAt(const QPointF &pos);
    int moveMode() const { return m_moveMode; }
    void setMoveMode(int mode) { m_moveMode = mode; }
    int pointShape() const { return m_shape; }
    void setPointShape(int shape);
    void setEmitsPosChanged(bool on) { m_emitsPosChanged = on; }
    // The shape told of every move that posChanged reports, after the
    // signal's listeners (GraphicsItemBase::reportPointMove). The point is
    // the shape's grandchild (through its point holder): the shape
    // outlives it.
    void setMoveListener(GraphicsItemBase *shape) { m_moveListener = shape; }
    bool isMarked() const { return m_marked; }
    void setMarked(bool on) { m_marked = on; }
    double halfSize() const { return m_halfSize; }
    // A hidden point keeps the size and rebuilds its marker when it is shown
    // (or asked for its outline): zooming resizes thousands of hidden ones.
    void setHalfSize(double halfSize);
    // The handle's pen. Qt's path item holds only its geometry (in a fixed
    // colour): Qt takes every new pen for a change of the item's box and
    // marks its parents' boxes stale, and a highlight flips the colour of
    // thousands of handles at once, after which the next hit test or paint
    // would measure every shape with all its children again. The colour is
    // kept here; paint() draws with the whole pen.
    QPen pen() const { return m_pen; }
    void setPen(const QPen &pen);
    void setColor(const QColor &color);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // Rebuilds the marker from the point shape and half size: 1 square,
    // 2 cross, 3/4 filled/open arrow heads and 5 ticks on the shape's
    // first two points; other values leave the outline as it is.
    void updateMarker();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The band test of the shapes (GraphicsItemBase::bandCollision).
    bool collidesWithPath(const QPainterPath &path, Qt::ItemSelectionMode mode) const override;
    bool collidesWithItem(const QGraphicsItem *other, Qt::ItemSelectionMode mode) const override;

    // What a handle's outline is stroked from: the marker path and the
    // pen's geometry (handles with equal keys share one outline).
    struct OutlineKey
    {
        QPainterPath source;
        double width = -1.0;
        double miterLimit = 0.0;
        int style = -1;
        int cap = -1;
        int join = -1;
        bool stroked = false;
        bool operator==(const OutlineKey &o) const;
    };

signals:
    void posChanged(QPointF pos);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void rebuildPath();
    void rebuildIfStale() const;
    // The stroked outline and its bounds depend on the marker and the pen's
    // geometry only: a highlight flips the colour of thousands of handles,
    // and Qt would stroke each again for its bounds.
    void refreshOutline() const;

    QPen m_pen;
    QPointF m_anchorPos;
    ShapeHost *m_scene;
    int m_moveMode;
    int m_shape;
    bool m_emitsPosChanged = true;
    GraphicsItemBase *m_moveListener = nullptr;
    bool m_marked = true;
    double m_halfSize;
    bool m_markerStale = false;
    mutable OutlineKey m_outlineKey;
    mutable QPainterPath m_outline;
    mutable QRectF m_outlineBounds;
    mutable bool m_outlineValid = false;
};
