// BandedRedraw: a worker thread per band, each with its own queue of
// chunks and its own picture. A new drawing (or a cancel) empties the
// queues: chunks of an older one still queued are dropped, and the one
// being replayed is finished before the pictures change.
#include "render/BandedRedraw.h"

#include <QPixmap>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

constexpr int MostBands = 4;

// The cores this process may run on (a process bound to some of them counts
// only those).
int usableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
#endif
    return QThread::idealThreadCount();
}

} // namespace

struct BandedRedraw::Band
{
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    std::deque<PaintRecording> queue;
    // Chunks replayed in the drawing being made. Their memory goes once the
    // drawing is finished or dropped: freeing them as they are replayed
    // took a twentieth of a band's time while the view waited for it.
    std::vector<PaintRecording> replayed;
    bool sweepAsked = false;
    // The band's part is cleared before its first chunk is replayed (by
    // the worker: half a window of pixels each, off the GUI thread).
    bool clearFirst = false;
    bool busy = false;
    bool quit = false;
    // Set on the GUI thread between drawings (the worker is idle then).
    QImage picture;
    QRect part;
    QRect clip;
    QPainter::RenderHints hints;
};

BandedRedraw::BandedRedraw()
{
    const int cores = usableCores();
    if (cores < 2)
        return;
    const int bands = std::min(cores, MostBands);
    for (int i = 0; i < bands; ++i) {
        m_bands.push_back(std::make_unique<Band>());
        Band *band = m_bands.back().get();
        band->thread = std::thread([this, band] { run(band); });
    }
}

BandedRedraw::~BandedRedraw()
{
    for (auto &band : m_bands) {
        {
            std::lock_guard<std::mutex> lock(band->mutex);
            band->quit = true;
            band->queue.clear();
        }
        band->wake.notify_one();
    }
    for (auto &band : m_bands)
        band->thread.join();
}

void BandedRedraw::run(Band *band)
{
    for (;;) {
        PaintRecording chunk;
        bool clear = false;
        {
            std::unique_lock<std::mutex> lock(band->mutex);
            band->wake.wait(lock, [band] { return band->quit || !band->queue.empty() || band->sweepAsked; });
            if (band->quit)
                return;
            if (band->sweepAsked && band->queue.empty()) {
                std::vector<PaintRecording> done;
                done.swap(band->replayed);
                band->sweepAsked = false;
                lock.unlock();
                done.clear();
                continue;
            }
            chunk = band->queue.front();
            band->queue.pop_front();
            band->busy = true;
            clear = band->clearFirst;
            band->clearFirst = false;
        }
        if (clear)
            clearPart(band);
        {
            QPainter painter(&band->picture);
            painter.setRenderHints(band->hints);
            // A band draws only its own rows where that gives the same
            // pixels there: a line across the layer is then stepped, not
            // drawn, through the other bands' rows.
            painter.setClipRect(chunk.drawsAlikeInAnyClip() ? band->clip & band->part : band->clip);
            chunk.replay(&painter, PaintRecording::cullFor(band->part));
        }
        {
            std::lock_guard<std::mutex> lock(band->mutex);
            band->replayed.push_back(std::move(chunk));
            band->busy = false;
        }
        band->idle.notify_all();
    }
}

void BandedRedraw::clearPart(Band *band)
{
    // Only the band's own part is read back, so only it is cleared.
    QPainter clear(&band->picture);
    clear.setCompositionMode(QPainter::CompositionMode_Source);
    clear.fillRect(band->part, Qt::transparent);
}

void BandedRedraw::sweep()
{
    for (auto &band : m_bands) {
        {
            std::lock_guard<std::mutex> lock(band->mutex);
            band->sweepAsked = true;
        }
        band->wake.notify_one();
    }
}

void BandedRedraw::cancel()
{
    for (auto &band : m_bands) {
        std::lock_guard<std::mutex> lock(band->mutex);
        band->queue.clear();
    }
    sweep();
}

void BandedRedraw::start(const QSize &pixels, const QRect &clip, QPainter::RenderHints hints, const QRect &area)
{
    cancel();
    m_clip = clip;
    const QRect shared = area.isNull() ? clip : area & clip;
    const int count = int(m_bands.size());
    for (int i = 0; i < count; ++i) {
        Band *band = m_bands[size_t(i)].get();
        // The band's worker finishes what it replays before the picture
        // changes.
        std::unique_lock<std::mutex> lock(band->mutex);
        band->idle.wait(lock, [band] { return !band->busy; });
        if (band->picture.size() != pixels)
            band->picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        const int top = shared.top() + shared.height() * i / count;
        const int bottom = shared.top() + shared.height() * (i + 1) / count;
        band->part = QRect(shared.left(), top, shared.width(), bottom - top);
        band->clip = clip;
        band->hints = hints;
        band->clearFirst = true;
    }
}

void BandedRedraw::add(const PaintRecording &chunk)
{
    if (chunk.isEmpty())
        return;
    for (auto &band : m_bands) {
        {
            std::lock_guard<std::mutex> lock(band->mutex);
            band->queue.push_back(chunk);
        }
        band->wake.notify_one();
    }
}

void BandedRedraw::finish(QPixmap *layer)
{
    for (auto &band : m_bands) {
        std::unique_lock<std::mutex> lock(band->mutex);
        band->idle.wait(lock, [&band] { return !band->busy && band->queue.empty(); });
        // A band given no chunk still lays its part down: cleared.
        if (band->clearFirst) {
            band->clearFirst = false;
            clearPart(band.get());
        }
    }
    // The replayed chunks are freed while the bands are put together.
    sweep();
    QPainter painter(layer);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A band's part may be empty (a strip lower than the bands are many):
    // Qt reads an empty source as "to the picture's edge".
    for (auto &band : m_bands) {
        if (!band->part.isEmpty())
            painter.drawImage(band->part.topLeft(), band->picture, band->part);
    }
}
