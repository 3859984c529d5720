// The recording feed: camera frames corrected and watermarked on the CPU.
// The text is drawn as the view's text shader draws it: the glyphs' signed
// distance fields (FreeType, 32 pixels) sampled bilinearly at the line's
// scale, edge at 0.5, blended over the picture by their coverage.
#include "video/RecordingFeed.h"

#include <QDebug>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <libyuv.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/I420Buffer.h"
#include "frame/ImageProcess.h"
#include "frame/RGB24Buffer.h"
#include "video/WatermarkLayout.h"

namespace {

// The shader language's smoothstep on the CPU: 0 up to edge0, 1 from edge1 on, a soft curve
// between. With edges 0.49 and 0.5, x = 0.495 gives t = 0.5 and the result 0.5. The edges must
// differ, as their distance is the divisor.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

} // namespace

RecordingFeed::RecordingFeed(QObject *parent)
    : QObject(parent)
{
}

// The face is released before the library it belongs to. The font bytes are a member and so still
// exist while this body runs.
RecordingFeed::~RecordingFeed()
{
    if (m_fontLoaded) {
        FT_Done_Face(m_ftFace);
        FT_Done_FreeType(m_ftLibrary);
    }
}

// The search stops at direct children, so a feed nested deeper below the recorder is not found.
RecordingFeed *RecordingFeed::of(QObject *recorder)
{
    return recorder ? recorder->findChild<RecordingFeed *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void RecordingFeed::setCorrections(ImageProcess *corrections)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_corrections = corrections;
}

// Takes m_mutex, which is not recursive, so code that already holds it must read m_recording
// directly.
bool RecordingFeed::isRecording() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recording;
}

void RecordingFeed::onStart()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_recording = true;
}

// Stops the intake of frames. Those already waiting are still composed and sent, since drain does
// not look at the flag.
void RecordingFeed::onStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_recording = false;
}

int RecordingFeed::droppedFrames() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_dropped;
}

// Runs on the capture thread, so it does no picture work: it queues the frame and makes sure one
// drain is on its way. The state check uses m_mutex and the queue its own m_queueMutex, so a long
// compose does not block the queue itself.
void RecordingFeed::onCameraFrame(VideoFrame frame)
{
    if (!isRecording() || frame.isEmpty())
        return;
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // With 8 frames waiting, the ninth pushes out the oldest and the queue stays at 8. The
        // count of dropped frames is kept under the same lock.
        if (int(m_waiting.size()) >= MaxWaitingFrames) {
            m_waiting.pop_front();
            ++m_dropped;
            qWarning("Recording falls behind the camera, drop frame");
        }
        m_waiting.push_back(std::move(frame));
        // Only the call that finds no drain pending posts one; later frames are picked up by that
        // same drain. Without the flag every frame would leave an event of its own in the queue.
        post = !m_drainPosted;
        m_drainPosted = true;
    }
    if (post)
        QMetaObject::invokeMethod(this, &RecordingFeed::drain, Qt::QueuedConnection);
}

// Empties the queue on the feed's own thread, oldest frame first. The queue lock is held just to
// take a frame out, not while composing or sending it, so the capture thread can go on adding
// frames meanwhile.
void RecordingFeed::drain()
{
    for (;;) {
        VideoFrame frame;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_waiting.empty()) {
                // Cleared under the same lock as the test for an empty queue. A frame added right
                // after it finds the flag down and posts a new drain, so no frame is left waiting
                // without one.
                m_drainPosted = false;
                return;
            }
            frame = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        const VideoFrame recorded = compose(frame);
        if (!recorded.isEmpty())
            Q_EMIT sendFrameForRecording(recorded);
    }
}

void RecordingFeed::onUpdateWatermarkText(RenderTextInfo info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (RenderTextInfo &existing : m_texts) {
        if (existing.id == info.id) {
            existing = info;
            return;
        }
    }
    m_texts.push_back(info);
}

bool RecordingFeed::loadFont()
{
    // A failed opening leaves the flag false, so the next glyph asked for tries again.
    if (!m_fontLoaded)
        m_fontLoaded = openWatermarkFace(&m_ftLibrary, &m_ftFace, &m_fontBytes);
    return m_fontLoaded;
}

// Returns the cached glyph or renders and caches it; a failure gives null and is not remembered.
// The pointers stay valid while more glyphs are added, because a std::map does not move its
// entries, and the boxes of layOut rely on that. Called with m_mutex held through compose.
const RecordingFeed::Glyph *RecordingFeed::glyph(char16_t code)
{
    const auto found = m_glyphs.find(code);
    if (found != m_glyphs.end())
        return &found->second;
    if (!loadFont())
        return nullptr;
    if (FT_Load_Char(m_ftFace, code, FT_LOAD_RENDER)) {
        qWarning() << "Failed to load Glyph for character code:" << int(code);
        return nullptr;
    }
    // The load above has made a plain coverage bitmap; this call replaces it with the distance
    // field. The sizes and bearings must therefore be read after it.
    FT_Render_Glyph(m_ftFace->glyph, FT_RENDER_MODE_SDF);
    const FT_GlyphSlot slot = m_ftFace->glyph;
    Glyph g;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    g.bearingLeft = slot->bitmap_left;
    g.bearingTop = slot->bitmap_top;
    g.advance = int(slot->advance.x);
    if (g.width > 0 && g.rows > 0) {
        // Rows are copied one by one because the bitmap's pitch may differ from its width, while
        // the stored field is tightly packed. A glyph without pixels keeps an empty field and
        // still has its advance.
        g.field.resize(std::size_t(g.width) * std::size_t(g.rows));
        for (int y = 0; y < g.rows; ++y)
            std::memcpy(g.field.data() + std::size_t(y) * g.width, slot->bitmap.buffer + std::ptrdiff_t(y) * slot->bitmap.pitch,
                        std::size_t(g.width));
    }
    return &m_glyphs.emplace(code, std::move(g)).first->second;
}

// Turns the enabled lines into glyph quads in picture coordinates. The width given to the layout
// is the sum of whole-pixel advances times the scale, and a glyph that cannot be loaded counts as
// nothing.
std::vector<RecordingFeed::GlyphBox> RecordingFeed::layOut(int width, int height)
{
    std::vector<GlyphBox> boxes;
    const float textScale = watermarkTextScale(width, height);
    const auto widthOf = [this](const QString &text, float scale) {
        float w = 0.f;
        for (const QChar ch : text) {
            if (const Glyph *g = glyph(ch.unicode()))
                w += float(g->advance / 64) * scale;
        }
        return w;
    };
    for (const WatermarkPlacement &p : layoutWatermark(m_texts, textScale, widthOf)) {
        const auto line = std::find_if(m_texts.begin(), m_texts.end(),
                                       [&](const RenderTextInfo &info) { return info.id == p.id && info.enabled; });
        if (line == m_texts.end() || line->text.isEmpty())
            continue;
        // The steps of the view's line drawing, in its y-up coordinates.
        float x = p.x;
        float y = p.y;
        // A negative x is a distance from the right edge: the line is then laid from its last
        // character back to its first, so its end keeps its place whatever its length.
        const bool rightAnchored = x < 0;
        // A negative y counts down from the top in these y-up coordinates: -20 in a picture 1080
        // high becomes 1035.
        if (y < 0)
            y = height + y - 25;
        const int count = line->text.size();
        for (int n = 0; n < count; ++n) {
            const Glyph *g = glyph(line->text.at(rightAnchored ? count - 1 - n : n).unicode());
            if (!g)
                continue;
            const float w = g->width * p.scale;
            const float h = g->rows * p.scale;
            // For the right-hand case, width 1920, x = -20, bearing 0 and a glyph 10 wide give
            // left = 1890, so the glyph ends at 1900, 20 pixels from the edge.
            const float left = rightAnchored ? width - (g->bearingLeft * p.scale - x) - w : x + g->bearingLeft * p.scale;
            // The part of the glyph below the baseline: 40 rows with a top bearing of 32 at scale
            // 1 put the bottom 8 pixels under y.
            const float bottom = y - (g->rows - g->bearingTop) * p.scale;
            if (!g->field.empty())
                boxes.push_back({g, left, height - (bottom + h), w, h, line->color});
            const int advance = rightAnchored ? -g->advance : g->advance;
            // The floor is taken after the sign, so an advance of 700 (10.94 pixels) moves 10
            // pixels to the right but 11 to the left.
            x += float(int(std::floor(advance / 64.0))) * p.scale;
        }
    }
    return boxes;
}

// Blends the boxes in their order into a patch of three-byte pixels. The pointer rgb is the
// patch's first pixel, which lies at (originX, originY) of the picture; boxes are in picture
// coordinates and are clipped to the patch.
void RecordingFeed::blend(std::uint8_t *rgb, int stride, int originX, int originY, int patchWidth, int patchHeight,
                          const std::vector<GlyphBox> &boxes)
{
    for (const GlyphBox &box : boxes) {
        const Glyph &g = *box.glyph;
        // Pixels whose centres lie inside the quad, as the rasteriser takes them.
        const int x0 = std::max(int(std::ceil(box.left - 0.5f)), originX);
        // The end is exclusive: a quad from 10.4 to 15.4 gives x0 = 10 and x1 = 15, so pixels 10
        // to 14 are drawn.
        const int x1 = std::min(int(std::ceil(box.left + box.width - 0.5f)), originX + patchWidth);
        const int y0 = std::max(int(std::ceil(box.top - 0.5f)), originY);
        const int y1 = std::min(int(std::ceil(box.top + box.height - 0.5f)), originY + patchHeight);
        const float colour[3] = {float(box.color.redF()), float(box.color.greenF()), float(box.color.blueF())};
        for (int py = y0; py < y1; ++py) {
            // Bilinear, clamped to the edge, texel centres at half steps.
            const float ty = std::clamp((py + 0.5f - box.top) / box.height * g.rows - 0.5f, 0.f, float(g.rows - 1));
            // The two nearest field rows and the share of the second. A box 16 high over 32 rows
            // gives ty = 0.5 for a first pixel centre half a pixel down: halfway between rows 0
            // and 1. In the last row both are the same, so nothing past the field is read.
            const int r0 = int(ty);
            const int r1 = std::min(r0 + 1, g.rows - 1);
            const float fy = ty - r0;
            std::uint8_t *row = rgb + std::ptrdiff_t(py - originY) * stride;
            for (int px = x0; px < x1; ++px) {
                const float tx =
                    std::clamp((px + 0.5f - box.left) / box.width * g.width - 0.5f, 0.f, float(g.width - 1));
                const int c0 = int(tx);
                const int c1 = std::min(c0 + 1, g.width - 1);
                const float fx = tx - c0;
                const std::uint8_t *f0 = g.field.data() + std::size_t(r0) * g.width;
                const std::uint8_t *f1 = g.field.data() + std::size_t(r1) * g.width;
                const float top = f0[c0] + (f0[c1] - f0[c0]) * fx;
                const float bottom = f1[c0] + (f1[c1] - f1[c0]) * fx;
                const float a = (top + (bottom - top) * fy) / 255.f;
                const float alpha2 = smoothstep(0.49f, 0.5f, a);
                if (alpha2 <= 0.f)
                    continue;
                // Two ramps added and capped: a = 0.495 gives 0 + 0.5, a = 0.5 gives 1 + 1, held
                // at 1. Values up to 0.49 have left the loop above.
                const float alpha = std::min(1.f, smoothstep(0.499f, 0.5f, a) + alpha2);
                std::uint8_t *p = row + 3 * (px - originX);
                for (int c = 0; c < 3; ++c)
                    p[c] = std::uint8_t(std::lround(std::clamp(colour[c] * 255.f * alpha + p[c] * (1.f - alpha), 0.f, 255.f)));
            }
        }
    }
}

// Corrects first, then burns in the text, so the corrections do not alter the text's colour. Where
// no text is enabled, none falls inside the picture or a copy cannot be made, the corrected frame
// is returned without text.
VideoFrame RecordingFeed::compose(const VideoFrame &frame)
{
    if (frame.isEmpty())
        return frame;
    ImageProcess *corrections = nullptr;
    {
        // Just the pointer is read under the lock; the correction itself runs without it, so the
        // slots that start, stop or set up the feed need not wait for it.
        std::lock_guard<std::mutex> lock(m_mutex);
        corrections = m_corrections;
    }
    const VideoFrame corrected = corrections ? corrections->processVideoFrame(frame) : frame;
    const int width = corrected.width();
    const int height = corrected.height();

    // Held to the end, because the boxes point into m_glyphs and the layout reads m_texts, which
    // another thread may be updating.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::none_of(m_texts.begin(), m_texts.end(), [](const RenderTextInfo &t) { return t.enabled; }))
        return corrected;
    const std::vector<GlyphBox> boxes = layOut(width, height);
    if (boxes.empty())
        return corrected;
    // The part of the picture the text covers, on even pixels (4:2:0).
    float left = width, top = height, right = 0, bottom = 0;
    for (const GlyphBox &b : boxes) {
        left = std::min(left, b.left);
        top = std::min(top, b.top);
        right = std::max(right, b.left + b.width);
        bottom = std::max(bottom, b.top + b.height);
    }
    // An even origin lets a chroma sample start exactly at the patch: left = 101.3 becomes 100.
    // The far side is rounded up past the text, 204.3 to 206. It can be odd only where it is cut
    // at the edge of an odd-sized picture.
    const int x0 = std::max(0, int(std::floor(left)) & ~1);
    const int y0 = std::max(0, int(std::floor(top)) & ~1);
    const int x1 = std::min(width, (int(std::ceil(right)) + 2) & ~1);
    const int y1 = std::min(height, (int(std::ceil(bottom)) + 2) & ~1);
    if (x1 <= x0 || y1 <= y0)
        return corrected;

    const VideoFrameBuffer &source = *corrected.videoFrameBuffer();
    if (corrected.bufferType() == int(VideoFrameBuffer::Type::RGB24)) {
        // The text goes into a copy, as the source is read-only here and other holders of the
        // frame may share it.
        auto copy = RGB24Buffer::Copy(static_cast<const RGB24BufferInterface &>(source));
        if (!copy)
            return corrected;
        // The pointer is moved to pixel (x0, y0), the same origin that blend is told.
        blend(copy->MutableData() + std::ptrdiff_t(y0) * copy->Stride() + 3 * x0, copy->Stride(), x0, y0, x1 - x0,
              y1 - y0, boxes);
        return VideoFrame(copy, corrected.timestampUs());
    }
    const I420BufferInterface *yuv = source.GetI420();
    if (!yuv)
        return corrected;
    auto copy = I420Buffer::Copy(width, height, yuv->DataY(), yuv->StrideY(), yuv->DataU(), yuv->StrideU(),
                                 yuv->DataV(), yuv->StrideV());
    if (!copy)
        return corrected;
    // Only the covered part goes to RGB and back.
    const int patchWidth = x1 - x0, patchHeight = y1 - y0;
    std::vector<std::uint8_t> patch(std::size_t(patchWidth) * 3 * std::size_t(patchHeight));
    const int patchStride = patchWidth * 3;
    // The planes are entered at the patch's corner. Halving x0 and y0 for chroma loses nothing
    // because both are even.
    std::uint8_t *planeY = copy->MutableDataY() + std::ptrdiff_t(y0) * copy->StrideY() + x0;
    std::uint8_t *planeU = copy->MutableDataU() + std::ptrdiff_t(y0 / 2) * copy->StrideU() + x0 / 2;
    std::uint8_t *planeV = copy->MutableDataV() + std::ptrdiff_t(y0 / 2) * copy->StrideV() + x0 / 2;
    // libyuv's "RAW" is the byte order red, green, blue.
    libyuv::I420ToRAW(planeY, copy->StrideY(), planeU, copy->StrideU(), planeV, copy->StrideV(), patch.data(),
                      patchStride, patchWidth, patchHeight);
    blend(patch.data(), patchStride, x0, y0, patchWidth, patchHeight, boxes);
    libyuv::RAWToI420(patch.data(), patchStride, planeY, copy->StrideY(), planeU, copy->StrideU(), planeV,
                      copy->StrideV(), patchWidth, patchHeight);
    return VideoFrame(copy, corrected.timestampUs());
}

#include "moc_RecordingFeed.cpp"
