// GlyphSink: the attachments, few at a time.
#include "shapes/GlyphSink.h"

#include <QHash>

namespace {

// Finds sinks through one process-wide table keyed by device address; it owns nothing, so a sink
// has to be detached before it or its device goes away.
QHash<const QPaintDevice *, GlyphSink *> &sinks()
{
    static QHash<const QPaintDevice *, GlyphSink *> all;
    return all;
}

} // namespace

GlyphSink *GlyphSink::forDevice(const QPaintDevice *device)
{
    const auto &all = sinks();
    if (all.isEmpty())
        return nullptr;
    return all.value(device, nullptr);
}

void GlyphSink::attach(const QPaintDevice *device, GlyphSink *sink)
{
    if (sink)
        sinks().insert(device, sink);
    else
        sinks().remove(device);
}
