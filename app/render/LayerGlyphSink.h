// LayerGlyphSink: the labels' glyphs of a place of the view drawn straight
// onto its layer (a pan's strip, a changed shape's place) laid by the glyph
// compositor. The view tells it the clips it sets: the place drawn and the
// picture's rectangle its shapes are clipped to. A run under any other clip,
// or one the compositor cannot lay, is drawn by Qt. GUI thread only.
#pragma once

#include <QRect>
#include <QRegion>
#include <QVector>

#include <vector>

#include "shapes/GlyphSink.h"

class QPaintDevice;
class QRectF;
class QTransform;

class LayerGlyphSink : public GlyphSink
{
public:
    // Takes the runs drawn on `device` (a pixmap of one device pixel to a
    // pixel), clipped to `place` (its pixels), until end().
    void begin(const QPaintDevice *device, const QRegion &place);
    void end();
    bool isActive() const { return m_device != nullptr; }

    // A clip set within: a rectangle under a transform that shifts or
    // scales, or (`known` false) anything else. Each ends with popClip().
    void pushClip(const QTransform &transform, const QRectF &rect, bool known);
    void popClip();

    void takeGlyphRun(QPainter &painter, const QGlyphRun &run) override;

private:
    const QPaintDevice *m_device = nullptr;
    QVector<QRect> m_place;
    // The clips pushed: each rectangle within the one before, and whether
    // it is known.
    struct Clip
    {
        QRect rect;
        bool known;
    };
    std::vector<Clip> m_clips;
    int m_unknown = 0;
};
