// ShapeSnapshot: a shape with its labels and handles, as the view would
// paint it at one zoom, recorded on the GUI thread into data that never
// changes afterwards, so that tile workers can replay it while the shape
// itself changes. Each item of the shape's subtree is recorded in Qt's
// painting order with the transform, opacity and clip the view would give
// it (scene coordinates times the zoom, no pan), as a PaintRecording, label
// glyphs included.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <memory>

#include "render/PaintRecording.h"

class QGraphicsItem;
class QStyleOptionGraphicsItem;
class QWidget;

class ShapeSnapshot
{
public:
    // Records `shape` and its visible descendants. `zoom` maps scene
    // coordinates to the zoomed picture; `widget` is handed to the items'
    // paint as the view's viewport would be.
    static std::shared_ptr<const ShapeSnapshot> record(QGraphicsItem *shape, const QTransform &zoom,
                                                       QPainter::RenderHints hints, QWidget *widget);

    // Replays onto `painter`, whose transform maps the zoomed picture onto
    // its device. Safe on any thread, any number at once. With `cull` (in
    // the painter's device coordinates), drawing calls that cannot reach
    // into it are passed over.
    void replay(QPainter *painter, const QRectF &cull = QRectF()) const;

    // The style option Qt's scene paints an item with.
    static void initItemOption(const QGraphicsItem *item, QStyleOptionGraphicsItem *option);

    // Where the drawing lies, in scene coordinates.
    QRectF sceneBounds() const { return m_sceneBounds; }
    // Bytes held, for the cache's limit.
    qint64 cost() const { return m_cost; }

private:
    class Recorder;

    // What each item drew, in painting order.
    QVector<PaintRecording> m_steps;
    QRectF m_sceneBounds;
    qint64 m_cost = 0;
};
