// LayerGlyphSink: a place of several rectangles is laid rectangle by
// rectangle (each pixel lies in one of them, so it is blended once), the
// run placed once for all.
#include "render/LayerGlyphSink.h"

#include <QPainter>
#include <QTransform>
#include <QVarLengthArray>

#include "render/GlyphCompositor.h"

// Between begin() and end() the sink is attached to the device, and takeGlyphRun() lays each run
// in the place's rectangles, cut to the innermost clip. A single unknown clip anywhere on the
// stack sends runs to the painter instead. Pushes and pops must pair, or a stale clip lasts until
// the next begin().
void LayerGlyphSink::begin(const QPaintDevice *device, const QRegion &place)
{
    m_device = device;
    m_place.clear();
    for (const QRect &r : place)
        m_place.append(r);
    m_clips.clear();
    m_unknown = 0;
    GlyphSink::attach(device, this);
}

void LayerGlyphSink::end()
{
    if (m_device)
        GlyphSink::attach(m_device, nullptr);
    m_device = nullptr;
}

void LayerGlyphSink::pushClip(const QTransform &transform, const QRectF &rect, bool known)
{
    known = known && transform.type() <= QTransform::TxScale;
    // An unknown clip is kept as an empty rectangle, which empties those pushed within it too;
    // none is used while m_unknown is above zero.
    QRect clip = known ? GlyphCompositor::clipOfRect(transform, rect) : QRect();
    if (!m_clips.empty())
        clip &= m_clips.back().rect;
    m_clips.push_back({clip, known});
    m_unknown += known ? 0 : 1;
}

void LayerGlyphSink::popClip()
{
    if (m_clips.empty())
        return;
    // The count must drop before the entry goes, since its flag is read here.
    m_unknown -= m_clips.back().known ? 0 : 1;
    m_clips.pop_back();
}

void LayerGlyphSink::takeGlyphRun(QPainter &painter, const QGlyphRun &run)
{
    QImage *image = m_unknown == 0 ? GlyphCompositor::imageOf(painter) : nullptr;
    if (image) {
        QVarLengthArray<QRect, 16> areas;
        for (const QRect &r : qAsConst(m_place))
            areas.append(m_clips.empty() ? r : r & m_clips.back().rect);
        if (GlyphCompositor::forThisThread().draw(image, areas.constData(), areas.size(), painter, run))
            return;
    }
    painter.drawGlyphRun(QPointF(), run);
}
