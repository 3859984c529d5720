// BandedRedraw: the view's layer drawn again on worker threads. The GUI
// thread records what the items draw (PaintRecording, a chunk at a time) and
// hands each chunk over; every worker replays the chunks in order for one
// horizontal band of the layer, and the bands are put together at the end.
// Drawing a label's glyphs and a shape's antialiased outline takes most of
// a redraw of thousands of shapes; recording them takes a third of that.
//
// Each band is drawn on a picture of the layer's whole size. Qt steps a
// wide line's outline from where the clip cuts it, so a chunk that strokes
// with a wide pen is drawn with the layer's own clip, not clipped to the
// band: only then are a band's pixels those the layer itself would get. A
// chunk of thin strokes, fills, images and glyphs draws the same under any
// clip (PaintRecording::drawsAlikeInAnyClip) and is clipped to its band's
// rows: a line across the layer is stepped, not drawn, through the other
// bands. Drawing whose bounds miss a band is passed over there.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/PaintRecording.h"

class QPixmap;

class BandedRedraw
{
public:
    // One band per core the program may use (none below two cores).
    BandedRedraw();
    ~BandedRedraw();
    BandedRedraw(const BandedRedraw &) = delete;
    BandedRedraw &operator=(const BandedRedraw &) = delete;

    // Whether bands are drawn on workers at all (two cores or more).
    bool isAvailable() const { return !m_bands.empty(); }

    // Starts a drawing of `pixels` (the layer's size) clipped to `clip`,
    // with the hints the layer's painter has; whatever was queued before is
    // dropped. The bands share `area` (the clip when null), the only part
    // of the layer drawn again.
    void start(const QSize &pixels, const QRect &clip, QPainter::RenderHints hints, const QRect &area = QRect());
    // Queues a chunk for every band.
    void add(const PaintRecording &chunk);
    // Waits for that, then draws the bands onto `layer` in place of what it
    // held within the area.
    void finish(QPixmap *layer);
    // Drops what is queued; a chunk being replayed is finished.
    void cancel();

private:
    struct Band;
    void run(Band *band);
    static void clearPart(Band *band);
    // Has each worker free the chunks it replayed, once its queue is empty.
    void sweep();

    std::vector<std::unique_ptr<Band>> m_bands;
    QRect m_clip;
};
