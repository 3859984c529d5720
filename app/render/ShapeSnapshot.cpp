// ShapeSnapshot: recording follows QGraphicsScene's own drawing of an item
// subtree (children stacked behind first, the item's clip to its shape,
// clipping of children to a parent's shape, effective opacity); the
// background's clip of every shape is the tile layer's.
#include "render/ShapeSnapshot.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QStyleOptionGraphicsItem>

class ShapeSnapshot::Recorder
{
public:
    Recorder(ShapeSnapshot *out, const QTransform &zoom, QPainter::RenderHints hints, QWidget *widget)
        : m_out(out)
        , m_zoom(zoom)
        , m_hints(hints)
        , m_widget(widget)
    {
    }

    void recordSubtree(QGraphicsItem *item, const QVector<QPainterPath> &clips, const QVector<QTransform> &clipTransforms)
    {
        if (!item->isVisible() || item->effectiveOpacity() <= 0.0)
            return;
        const QList<QGraphicsItem *> children = item->childItems();
        int i = 0;
        for (; i < children.size(); ++i) {
            QGraphicsItem *child = children.at(i);
            if (!((child->flags() & QGraphicsItem::ItemStacksBehindParent) || child->zValue() < 0))
                break;
            recordChildren(item, child, clips, clipTransforms);
        }
        recordItem(item, clips, clipTransforms);
        for (; i < children.size(); ++i)
            recordChildren(item, children.at(i), clips, clipTransforms);
    }

private:
    void recordChildren(QGraphicsItem *parent, QGraphicsItem *child, QVector<QPainterPath> clips,
                        QVector<QTransform> clipTransforms)
    {
        if (parent->flags() & QGraphicsItem::ItemClipsChildrenToShape) {
            clips.append(parent->shape());
            clipTransforms.append(parent->sceneTransform() * m_zoom);
        }
        recordSubtree(child, clips, clipTransforms);
    }

    void recordItem(QGraphicsItem *item, const QVector<QPainterPath> &clips, const QVector<QTransform> &clipTransforms)
    {
        if (item->flags() & QGraphicsItem::ItemHasNoContents)
            return;
        const QTransform transform = item->sceneTransform() * m_zoom;
        m_out->m_sceneBounds |= item->sceneTransform().mapRect(item->boundingRect());
        // One recording device for every item recorded (GUI thread only).
        static PaintRecording::Device device;
        {
            QPainter painter(&device);
            painter.setRenderHints(m_hints);
            for (int c = 0; c < clips.size(); ++c) {
                painter.setWorldTransform(clipTransforms.at(c));
                painter.setClipPath(clips.at(c), Qt::IntersectClip);
            }
            painter.setWorldTransform(transform);
            painter.setOpacity(item->effectiveOpacity());
            if (item->flags() & QGraphicsItem::ItemClipsToShape)
                painter.setClipPath(item->shape(), Qt::IntersectClip);
            QStyleOptionGraphicsItem option;
            initItemOption(item, &option);
            item->paint(&painter, &option, m_widget);
        }
        const PaintRecording drawing = device.take();
        m_out->m_cost += drawing.cost();
        if (!drawing.isEmpty())
            m_out->m_steps.append(drawing);
    }

    ShapeSnapshot *m_out;
    QTransform m_zoom;
    QPainter::RenderHints m_hints;
    QWidget *m_widget;
};

std::shared_ptr<const ShapeSnapshot> ShapeSnapshot::record(QGraphicsItem *shape, const QTransform &zoom,
                                                           QPainter::RenderHints hints, QWidget *widget)
{
    auto snapshot = std::make_shared<ShapeSnapshot>();
    Recorder recorder(snapshot.get(), zoom, hints, widget);
    // The clips the shape's parents give it, outermost first.
    QVector<QPainterPath> clips;
    QVector<QTransform> clipTransforms;
    for (QGraphicsItem *p = shape->parentItem(); p; p = p->parentItem()) {
        if (p->flags() & QGraphicsItem::ItemClipsChildrenToShape) {
            clips.prepend(p->shape());
            clipTransforms.prepend(p->sceneTransform() * zoom);
        }
    }
    recorder.recordSubtree(shape, clips, clipTransforms);
    snapshot->m_cost += 128;
    return snapshot;
}

void ShapeSnapshot::initItemOption(const QGraphicsItem *item, QStyleOptionGraphicsItem *option)
{
    // The states Qt's scene gives an item it paints.
    option->state = QStyle::State_None;
    const QRectF bounds = item->boundingRect();
    option->rect = bounds.toRect();
    option->exposedRect = bounds;
    if (item->isSelected())
        option->state |= QStyle::State_Selected;
    if (item->isEnabled())
        option->state |= QStyle::State_Enabled;
    if (item->hasFocus())
        option->state |= QStyle::State_HasFocus;
    // Qt's scene marks the items it sent a hover to, and it hovers only
    // items that take hover events; asking where the cursor is costs a
    // round trip to the window system, for every item drawn.
    if (item->acceptHoverEvents() && item->isUnderMouse())
        option->state |= QStyle::State_MouseOver;
    if (item->scene() && item->scene()->mouseGrabberItem() == item)
        option->state |= QStyle::State_Sunken;
}

void ShapeSnapshot::replay(QPainter *painter, const QRectF &cull) const
{
    for (const PaintRecording &step : m_steps)
        step.replay(painter, cull);
}
