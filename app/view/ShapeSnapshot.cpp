// ShapeSnapshot: recording follows QGraphicsScene's own drawing of an item
// subtree (children stacked behind first, the item's clip to its shape,
// clipping of children to a parent's shape, effective opacity); the
// background's clip of every shape is the tile layer's.
#include "view/ShapeSnapshot.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QPicture>
#include <QRawFont>
#include <QStyleOptionGraphicsItem>
#include <QThreadStorage>

#include "shapes/GlyphSink.h"

// Turns an item subtree into steps: recordSubtree walks it in drawing order, recordItem paints
// each item into one device, and takeGlyphRun collects the glyph runs handed over during that
// paint. The steps are in the coordinates of the zoomed scene.
class ShapeSnapshot::Recorder : public GlyphSink
{
public:
    Recorder(ShapeSnapshot *out, const QTransform &zoom, QPainter::RenderHints hints, QWidget *widget)
        : m_out(out)
        , m_zoom(zoom)
        , m_hints(hints)
        , m_widget(widget)
    {
    }

    // Reached from within item->paint(), through the sink attached to the device. The font is kept
    // as names and numbers, since a QRawFont could not be used by a replay in another thread.
    void takeGlyphRun(const QPainter &painter, const QGlyphRun &run) override
    {
        auto glyphs = std::make_shared<Glyphs>();
        glyphs->transform = painter.worldTransform();
        glyphs->pen = painter.pen();
        glyphs->opacity = painter.opacity();
        if (painter.hasClipping()) {
            glyphs->clipped = true;
            // The clip is mapped out of the painter's current coordinates into those of the
            // recording, so replay can set it without the run's own transform.
            glyphs->clip = painter.worldTransform().map(painter.clipPath());
        }
        const QRawFont raw = run.rawFont();
        glyphs->family = raw.familyName();
        glyphs->styleName = raw.styleName();
        glyphs->weight = raw.weight();
        glyphs->style = int(raw.style());
        // Turns pixels back into points, because replay rebuilds the font from a point size: 16 px
        // at 96 dpi give 16 * 72 / 96 = 12 pt.
        glyphs->pointSize = raw.pixelSize() * 72.0 / m_dpi;
        glyphs->hinting = int(m_itemFont.hintingPreference());
        glyphs->strategy = int(m_itemFont.styleStrategy());
        glyphs->indexes = run.glyphIndexes();
        glyphs->positions = run.positions();
        glyphs->overline = run.overline();
        glyphs->underline = run.underline();
        glyphs->strikeOut = run.strikeOut();
        m_pendingGlyphs.append(glyphs);
    }

    void recordSubtree(QGraphicsItem *item, const QVector<QPainterPath> &clips, const QVector<QTransform> &clipTransforms)
    {
        // Leaving here drops the whole subtree, not just this item.
        if (!item->isVisible() || item->effectiveOpacity() <= 0.0)
            return;
        const QList<QGraphicsItem *> children = item->childItems();
        int i = 0;
        // childItems() is in stacking order, so the children behind the item come first. The loop
        // stops at the first other child and i carries on into the second loop: with z values -1,
        // 0 and 2 and no flags set, one child is recorded before the item and two after it.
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
    // The clip lists are taken by value, so a clip added here holds for this child's subtree and
    // not for the caller's list. Both lists must grow together, as entry c of one belongs to entry
    // c of the other.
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
        // Only the item's own drawing is left out; recordSubtree still records its children.
        if (item->flags() & QGraphicsItem::ItemHasNoContents)
            return;
        const QTransform transform = item->sceneTransform() * m_zoom;
        // The bounds are kept in plain scene coordinates, without the zoom that the steps contain.
        m_out->m_sceneBounds |= item->sceneTransform().mapRect(item->boundingRect());
        // One recording device for every item recorded (GUI thread only).
        static PaintRecording::Device device;
        m_pendingGlyphs.clear();
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item))
            m_itemFont = text->font();
        {
            QPainter painter(&device);
            GlyphSink::attach(&device, this);
            painter.setRenderHints(m_hints);
            // Each clip is set under the transform of the item it came from, and intersecting
            // leaves only the area common to all. The item's own transform replaces the last of
            // these afterwards.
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
            painter.end();
            // The device is static and outlives this recorder, so the sink has to be taken off
            // again or it would be left dangling.
            GlyphSink::attach(&device, nullptr);
        }
        Step step;
        step.drawing = device.take();
        m_out->m_cost += step.drawing.cost();
        if (!step.drawing.isEmpty())
            m_out->m_steps.append(step);
        // The runs become steps of their own after the item's picture, so the text lies over
        // whatever else the item painted. A run of 10 glyphs adds 64 + 10 * 20 = 264 to the cost.
        for (const auto &glyphs : qAsConst(m_pendingGlyphs)) {
            Step g;
            g.glyphs = glyphs;
            // The glyph run keeps the clip of the item's picture: none but
            // the parents', which the labels' boxes lie inside.
            m_out->m_cost += 64 + glyphs->indexes.size() * 20;
            m_out->m_steps.append(g);
        }
        m_pendingGlyphs.clear();
    }

    ShapeSnapshot *m_out;
    QTransform m_zoom;
    QPainter::RenderHints m_hints;
    QWidget *m_widget;
    QFont m_itemFont;
public:
    // Used by takeGlyphRun to convert pixels to points; record() replaces the default before
    // anything is recorded.
    qreal m_dpi = 96.0;
private:
    QVector<std::shared_ptr<Glyphs>> m_pendingGlyphs;
};

std::shared_ptr<const ShapeSnapshot> ShapeSnapshot::record(QGraphicsItem *shape, const QTransform &zoom,
                                                           QPainter::RenderHints hints, QWidget *widget)
{
    auto snapshot = std::make_shared<ShapeSnapshot>();
    Recorder recorder(snapshot.get(), zoom, hints, widget);
    recorder.m_dpi = QPicture().logicalDpiY();
    // The clips the shape's parents give it, outermost first.
    QVector<QPainterPath> clips;
    QVector<QTransform> clipTransforms;
    // recordSubtree starts at the shape itself, so the clips of its ancestors are gathered here.
    // The walk upwards meets the innermost first, hence the prepending.
    for (QGraphicsItem *p = shape->parentItem(); p; p = p->parentItem()) {
        if (p->flags() & QGraphicsItem::ItemClipsChildrenToShape) {
            clips.prepend(p->shape());
            clipTransforms.prepend(p->sceneTransform() * zoom);
        }
    }
    recorder.recordSubtree(shape, clips, clipTransforms);
    // A flat share, so even a snapshot without steps has a cost.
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

namespace {

// Raw fonts belong to the thread that made them: each worker keeps its own.
QRawFont rawFontFor(const QString &family, const QString &styleName, int weight, int style, qreal pointSize,
                    int hinting, int strategy)
{
    // QThreadStorage deletes the hash when its thread ends; until then the entries stay.
    static QThreadStorage<QHash<QString, QRawFont> *> cache;
    if (!cache.hasLocalData())
        cache.setLocalData(new QHash<QString, QRawFont>());
    QHash<QString, QRawFont> *fonts = cache.localData();
    // Each property that goes into the font is part of the key. With 17 significant digits two
    // different doubles never give the same text, so close sizes do not share a font.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(family, styleName)
                            .arg(weight)
                            .arg(style)
                            .arg(pointSize, 0, 'g', 17)
                            .arg(hinting)
                            .arg(strategy);
    auto it = fonts->find(key);
    if (it == fonts->end()) {
        QFont font(family);
        if (!styleName.isEmpty())
            font.setStyleName(styleName);
        font.setWeight(weight);
        font.setStyle(QFont::Style(style));
        font.setPointSizeF(pointSize);
        font.setHintingPreference(QFont::HintingPreference(hinting));
        font.setStyleStrategy(QFont::StyleStrategy(strategy));
        it = fonts->insert(key, QRawFont::fromFont(font));
    }
    return it.value();
}

} // namespace

// A step without glyphs is a picture. The transform the painter comes with is applied on top of
// the recorded coordinates, so the caller can move or scale the whole snapshot.
void ShapeSnapshot::replay(QPainter *painter) const
{
    const QTransform base = painter->worldTransform();
    for (const Step &step : m_steps) {
        if (!step.glyphs) {
            step.drawing.replay(painter);
            continue;
        }
        const Glyphs &g = *step.glyphs;
        QGlyphRun run;
        run.setRawFont(rawFontFor(g.family, g.styleName, g.weight, g.style, g.pointSize, g.hinting, g.strategy));
        run.setGlyphIndexes(g.indexes);
        run.setPositions(g.positions);
        run.setOverline(g.overline);
        run.setUnderline(g.underline);
        run.setStrikeOut(g.strikeOut);
        painter->save();
        if (g.clipped) {
            // The clip is already in the recording's coordinates, so it must be set before the
            // run's transform comes in.
            painter->setWorldTransform(base);
            painter->setClipPath(g.clip, Qt::IntersectClip);
        }
        // The left matrix applies first: if the run is moved by (10, 0) and base scales by 2, its
        // origin lands at (20, 0).
        painter->setWorldTransform(g.transform * base);
        painter->setPen(g.pen);
        painter->setOpacity(g.opacity);
        painter->drawGlyphRun(QPointF(), run);
        painter->restore();
    }
}
