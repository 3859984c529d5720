#include "video/SplitImageDraw.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> Splitting{true};
std::atomic<int> SplitDraws{0};

// One thread of its own, kept: a frame's half never waits behind other work.
QThreadPool &helper()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

// The picture the raster painter draws on, or null.
QImage *pixelsOf(QPainter *painter)
{
    QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    auto *pixels = static_cast<QImage *>(engine->paintDevice());
    if (pixels->format() != QImage::Format_RGB32 && pixels->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return pixels;
}

// Whether `t` only shifts by whole pixels, but for the rounding of working
// it out as the world transform's inverse times the device transform.
bool shiftsByWholePixels(const QTransform &t)
{
    constexpr qreal Off = 1e-9;
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < Off; };
    return t.isAffine() && near(t.m11(), 1) && near(t.m22(), 1) && near(t.m12(), 0) && near(t.m21(), 0)
           && near(t.dx(), std::round(t.dx())) && near(t.dy(), std::round(t.dy()));
}

} // namespace

void SplitImageDraw::setSplitting(bool on)
{
    Splitting = on;
}

int SplitImageDraw::splitDraws()
{
    return SplitDraws;
}

void SplitImageDraw::draw(QPainter *painter, const QRectF &target, const QImage &image, const QRectF &source,
                          const QRegion &area)
{
    // Qt's device transform already holds the world transform; what it adds
    // after it (a widget's offset in the window) is the rest.
    const QTransform world = painter->worldTransform();
    const QTransform combined = painter->deviceTransform();
    bool invertible = false;
    const QTransform device = world.inverted(&invertible) * combined;
    const auto drawClipped = [&](const QRegion &clip) {
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->setClipRegion(clip, Qt::IntersectClip);
        painter->setWorldTransform(world);
        painter->drawImage(target, image, source);
        painter->restore();
    };
    // The painter's rows before its world transform are the device's rows.
    const bool shifts = invertible && shiftsByWholePixels(device);
    // A picture shown as large as it is is a copy of rows, over before a
    // second thread would be under way.
    const QRectF onDevice = combined.mapRect(target);
    const bool stretched = onDevice.width() != source.width() || onDevice.height() != source.height();
    QImage *pixels = Splitting && shifts && stretched && !painter->hasClipping() ? pixelsOf(painter) : nullptr;
    if (!pixels) {
        drawClipped(area);
        return;
    }
    const QPoint offset(int(std::lround(device.dx())), int(std::lround(device.dy())));
    const QRegion system = painter->paintEngine()->systemClip();
    const QRegion reach =
        area.translated(offset) & (system.isEmpty() ? QRegion(pixels->rect()) : system) & pixels->rect();
    const QRect box = reach.boundingRect();
    if (qint64(box.width()) * box.height() < SplitFromPixels || box.height() < 2) {
        drawClipped(area);
        return;
    }
    ++SplitDraws;
    // The lower rows on the helper, through an image of its own over the
    // same pixels; the helper paints nothing above them.
    const int middle = box.top() + box.height() / 2;
    const QRegion lower = reach & QRect(box.left(), middle, box.width(), box.bottom() - middle + 1);
    const QRegion upper = reach - lower;
    const QPainter::RenderHints hints = painter->renderHints();
    const QPainter::CompositionMode mode = painter->compositionMode();
    const qreal opacity = painter->opacity();
    QSemaphore done;
    helper().start([&] {
        QImage over(const_cast<uchar *>(pixels->constBits()), pixels->width(), pixels->height(),
                    pixels->bytesPerLine(), pixels->format());
        {
            QPainter half(&over);
            half.setClipRegion(lower);
            half.setRenderHints(hints);
            half.setCompositionMode(mode);
            half.setOpacity(opacity);
            half.setTransform(combined);
            half.drawImage(target, image, source);
        }
        done.release();
    });
    drawClipped(upper.translated(-offset));
    done.acquire();
}
