// PaintRecording: what a painter drew, kept as data that never changes
// afterwards, so that any thread can replay it, any number at once. A
// QPicture does the same through a byte stream, which costs the GUI thread
// more to write than drawing the shapes does; this keeps the painter's own
// values (paths, pens, transforms, clips) as they are.
//
// Record by painting on a PaintRecording::Device with a QPainter, then take
// the recording. Replayed, each drawing call is made again with the state
// it was made in, mapped by the replaying painter's transform and inside
// its clip. Text drawn with drawText is kept as text and font. Glyph runs
// reach a QPainter on a device like this one as text items without their
// glyphs: the labels hand theirs to the device itself (GlyphSink), which
// keeps their glyphs, positions and font.
#pragma once

#include <QPaintDevice>

#include "shapes/GlyphSink.h"

#include <memory>

class QPainter;

class PaintRecording
{
public:
    class Device;

    PaintRecording() = default;

    bool isEmpty() const { return !m_data; }
    // Bytes held, roughly, for a cache's limit.
    qint64 cost() const;
    // Draws the recording with `painter`: its world transform maps the
    // recording's coordinates, its clip bounds every call. The painter's
    // state is as before afterwards. With `cull` (in the painter's device
    // coordinates), drawing calls that cannot reach into it are passed
    // over.
    void replay(QPainter *painter, const QRectF &cull = QRectF()) const;
    // The cull for a replay that draws into `area` (device pixels): a few
    // pixels beyond it, for the rounding of the calls' own boxes.
    static QRectF cullFor(const QRect &area);
    // Whether Qt's raster engine draws every call of the recording alike
    // under any clip rectangle, inside it: true unless some call strokes
    // with a pen wider than a pixel on the device (or draws text, whose
    // underlines are such strokes). Qt steps the outline of a wide line
    // from where the clip cuts it, a pixel off the unclipped one; a thin
    // pen's line is stepped from the device's edges whatever the clip.
    bool drawsAlikeInAnyClip() const;

private:
    struct Data;
    // Kept lists of dropped recordings, for the next ones.
    class SpareData;
    std::shared_ptr<const Data> m_data;
};

// A paint device that records; take() ends a recording and starts the
// next. Its resolution is the one a QPicture reports, so that text and
// fonts are laid out as on a picture.
class PaintRecording::Device : public QPaintDevice, private GlyphSink
{
public:
    Device();
    ~Device() override;
    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

    // What was painted since the last take (no painter may be active).
    PaintRecording take();
    // Recordings of about the same size follow one another: each is given
    // room for as much as the one before it from the start.
    void setSizedAsLast(bool on);

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    void takeGlyphRun(QPainter &painter, const QGlyphRun &run) override;

    class Engine;
    std::unique_ptr<Engine> m_engine;
};
