// Watermark text: up to four corner blocks of text lines burnt into the
// rendered picture in pass 1. Glyphs are rasterised once at 32 pixels as
// signed-distance fields and scaled in the shader, so they stay sharp at any
// frame size.
#include "video/Renderer.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "video/ShaderProgram.h"
#include "video/WatermarkLayout.h"

namespace {

// Keeps the list of watermark texts and draws it with OpenGL. The list accessors lock m_mutex,
// while the drawing side reads m_texts without taking a lock and needs a current context.
// setUpText builds the program, a vertex buffer for one quad and the ASCII glyphs; other
// characters are loaded when first measured or drawn. drawTexts gets its placements from
// layoutTexts, which measures lines through textWidth, and hands them to renderText, so measuring
// and drawing share the glyphs in m_glyphs.
constexpr int TextVertexBytes = 96; // six vertices of (x, y, u, v)

} // namespace

int Renderer::textCount() const
{
    // The mutex is not recursive, so a thread already holding it must not call these accessors.
    // The count may be out of date once the lock is released, which is why textAt and replaceText
    // check the index themselves.
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_texts.size());
}

bool Renderer::textAt(int index, RenderTextInfo &info) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // On a bad index info is left untouched, so the caller has to look at the result first.
    if (index < 0 || index >= int(m_texts.size()))
        return false;
    info = m_texts[std::size_t(index)];
    return true;
}

bool Renderer::replaceText(int index, const RenderTextInfo &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (index < 0 || index >= int(m_texts.size()))
        return false;
    m_texts[std::size_t(index)] = info;
    return true;
}

void Renderer::appendText(const RenderTextInfo &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_texts.push_back(info);
}

void Renderer::setUpText()
{
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    f->glEnable(GL_CULL_FACE);
    // Blending is switched on only while text is drawn: the opaque passes
    // would otherwise read back every pixel they write (a software renderer
    // does that work on the processor).
    f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_textProgram = createShaderProgram(QStringLiteral(":/shaders/text.vert"), QStringLiteral(":/shaders/text.frag"));
    // Without a program no vertex objects or glyphs are made, and drawTexts returns at once
    // because m_textProgram is null.
    if (!m_textProgram) {
        qWarning("Create text shaders failed");
        return;
    }
    m_textProgram->bind();
    m_textProgram->setUniformValue("text", 0);
    m_textVao = std::make_unique<QOpenGLVertexArrayObject>();
    m_textVao->create();
    m_textVao->bind();
    m_textVbo.create();
    m_textVbo.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    // The buffer must be bound before setAttributeBuffer, since the vertex array records whichever
    // buffer is bound at that moment.
    m_textVbo.bind();
    m_textVbo.allocate(TextVertexBytes);
    m_textProgram->enableAttributeArray(PositionAttribute);
    m_textProgram->setAttributeBuffer(PositionAttribute, GL_FLOAT, 0, 4, 4 * sizeof(float));
    m_textVao->release();
    m_textVbo.release();
    m_textProgram->release();

    // Makes the first loadGlyph call below open the font face.
    m_fontLoaded = false;
    for (char16_t code = 0; code < 128; ++code)
        loadGlyph(code);
    m_textReady = true;
}

void Renderer::releaseFont()
{
    if (!m_fontLoaded)
        return;
    // The face goes before the library that owns it. Glyphs already in m_glyphs stay usable, and
    // the next loadGlyph call opens the font again.
    FT_Done_Face(m_ftFace);
    FT_Done_FreeType(m_ftLibrary);
    m_ftFace = nullptr;
    m_ftLibrary = nullptr;
    m_fontLoaded = false;
}

bool Renderer::loadGlyph(char16_t code)
{
    // A failed open leaves the flag false, so the next call tries again.
    if (!m_fontLoaded)
        m_fontLoaded = openWatermarkFace(&m_ftLibrary, &m_ftFace, &m_fontBytes);
    if (!m_fontLoaded)
        return false;
    QOpenGLContext::currentContext()->functions()->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (FT_Load_Char(m_ftFace, code, FT_LOAD_RENDER)) {
        qWarning() << "Failed to load Glyph for character code:" << int(code);
        return false;
    }
    // Turns the rendered bitmap into a distance field in the same slot. The size and bearings are
    // read only afterwards, because they must describe the bitmap that is uploaded.
    FT_Render_Glyph(m_ftFace->glyph, FT_RENDER_MODE_SDF);
    const FT_GlyphSlot slot = m_ftFace->glyph;
    if (m_glyphs.count(code))
        return true;
    GlyphInfo glyph;
    glyph.width = int(slot->bitmap.width);
    glyph.rows = int(slot->bitmap.rows);
    glyph.bearingLeft = slot->bitmap_left;
    glyph.bearingTop = slot->bitmap_top;
    glyph.advance = int(slot->advance.x);
    // Blank glyphs (space) have no bitmap; they only advance.
    if (glyph.width > 0 && glyph.rows > 0) {
        glyph.texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
        glyph.texture->setFormat(QOpenGLTexture::R8_UNorm);
        glyph.texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        glyph.texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        glyph.texture->setSize(glyph.width, glyph.rows);
        glyph.texture->setMipLevels(1);
        glyph.texture->allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
        QOpenGLPixelTransferOptions options;
        options.setAlignment(1);
        // The row length counts pixels; with one byte per pixel the pitch in bytes is the same
        // number, and any padding at the row ends is skipped.
        options.setRowLength(slot->bitmap.pitch);
        glyph.texture->setData(0, QOpenGLTexture::Red, QOpenGLTexture::UInt8, static_cast<const void *>(slot->bitmap.buffer), &options);
    }
    m_glyphs.emplace(code, std::move(glyph));
    return true;
}

float Renderer::textWidth(const QString &text, float scale)
{
    float width = 0.f;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (!m_glyphs.count(code))
            loadGlyph(code);
        const auto it = m_glyphs.find(code);
        if (it == m_glyphs.end())
            continue;
        // Advances are in 1/64 pixel: 1152 / 64 = 18 pixels, which at scale 0.5 adds 9. A
        // character without a glyph adds nothing, just as renderText skips it.
        width += float(it->second.advance / 64) * scale;
    }
    return width;
}

std::vector<Renderer::TextPlacement> Renderer::layoutTexts()
{
    // The callback may load glyphs and create textures, so even the layout needs the current
    // context.
    return layoutWatermark(m_texts, m_textScale,
                           [this](const QString &text, float scale) { return textWidth(text, scale); });
}

void Renderer::drawTexts()
{
    if (!m_textProgram)
        return;
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    f->glEnable(GL_BLEND);
    for (const TextPlacement &p : layoutTexts()) {
        // A placement carries only an id; text and colour come from the first enabled entry with
        // that id, and a placement without one is not drawn.
        const auto it = std::find_if(m_texts.begin(), m_texts.end(),
                                     [&](const RenderTextInfo &info) { return info.id == p.id && info.enabled; });
        if (it != m_texts.end())
            renderText(m_textProgram.get(), it->text, p.x, p.y, p.scale, it->color);
    }
    f->glDisable(GL_BLEND);
}

void Renderer::renderText(QOpenGLShaderProgram *program, const QString &text, float x, float y, float scale,
                          const QColor &color)
{
    if (!program || text.isEmpty())
        return;
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    program->bind();
    program->setUniformValue("projection", m_textProjection);
    program->setUniformValue("textColor", QVector4D(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    m_textVao->bind();
    f->glActiveTexture(GL_TEXTURE0);
    m_textVbo.bind();

    // Decided once, before x moves. A negative x is a distance from the right edge, and the line
    // is then drawn from its last character leftwards.
    const bool rightAnchored = x < 0;
    // A negative y counts down from the top edge: with height 1080 and y = -20 the baseline is at
    // 1080 - 20 - 25 = 1035.
    if (y < 0)
        y = m_videoHeight + y - 25;
    const int count = text.size();
    for (int n = 0; n < count; ++n) {
        const char16_t code = text.at(rightAnchored ? count - 1 - n : n).unicode();
        if (!m_glyphs.count(code))
            loadGlyph(code);
        const auto it = m_glyphs.find(code);
        if (it == m_glyphs.end())
            continue;
        const GlyphInfo &g = it->second;
        const float w = g.width * scale;
        const float h = g.rows * scale;
        // Right-anchored example: width 1920, x = -20, scaled bearing 2 and w = 18 give 1920 - 22
        // - 18 = 1880.
        const float left = rightAnchored ? m_videoWidth - (g.bearingLeft * scale - x) - w : x + g.bearingLeft * scale;
        // Drops the quad by the rows below the baseline: rows 30, bearingTop 24, scale 0.5 and y =
        // 100 give 97.
        const float bottom = y - (g.rows - g.bearingTop) * scale;
        if (g.texture) {
            // Both triangles run counter-clockwise with y upwards, which matters because setUpText
            // enables face culling. Texture row 0 is the glyph's top.
            const float vertices[6][4] = {{left, bottom + h, 0, 0}, {left, bottom, 0, 1}, {left + w, bottom, 1, 1},
                                          {left, bottom + h, 0, 0}, {left + w, bottom, 1, 1},
                                          {left + w, bottom + h, 1, 0}};
            // Each glyph has its own texture, so the single quad is rewritten and drawn once per
            // character.
            m_textVbo.write(0, vertices, sizeof vertices);
            g.texture->bind(0);
            f->glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        const int advance = rightAnchored ? -g.advance : g.advance;
        x += float(int(std::floor(advance / 64.0))) * scale;
    }
    f->glBindTexture(GL_TEXTURE_2D, 0);
    m_textVbo.release();
    m_textVao->release();
    program->release();
}
