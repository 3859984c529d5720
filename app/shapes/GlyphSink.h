// GlyphSink: takes the laid-out glyphs a label would draw on a given paint
// device. A recording of a label (a QPicture) keeps glyph runs only as
// outlines, which fill differently from glyphs; a sink attached to the
// recording device receives the runs themselves with the painter's state
// instead. GUI thread only.
#pragma once

#include <QGlyphRun>

class QPaintDevice;
class QPainter;

class GlyphSink
{
public:
    virtual ~GlyphSink() = default;
    virtual void takeGlyphRun(QPainter &painter, const QGlyphRun &run) = 0;

    // The sink attached to a device, or null.
    static GlyphSink *forDevice(const QPaintDevice *device);
    // Attaches (or, with null, detaches) the sink of a device.
    static void attach(const QPaintDevice *device, GlyphSink *sink);
};
