// Renderer set-up, frame arrival, the two passes, settings and corrections.
// Read-back lives in RendererReadBack.cpp, watermark text in RendererText.cpp.
#include "video/Renderer.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLVertexArrayObject>
#include <QOpenGLWidget>

#include <algorithm>
#include <cstring>
#include <string>

#include "frame/I420BufferInterface.h"
#include "frame/RGB24Buffer.h"
#include "video/ShaderProgram.h"

namespace {

// Full-screen quads (x, y, z, u, v): pass 1 flips the texture vertically so
// that the frame buffer holds the picture bottom row first, as OpenGL reads
// it back; pass 2 samples that buffer unflipped.
const float FirstPassQuad[] = {-1, -1, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1, 0, 1, 0, -1, 1, 0, 0, 0};
const float SecondPassQuad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
// Two triangles sharing the diagonal from corner 0 to corner 2; the corners run bottom left,
// bottom right, top right, top left.
const GLuint QuadIndices[] = {0, 1, 2, 0, 2, 3};
// Each vertex is five floats: three for the position, two for the texture coordinates.
constexpr int QuadStride = 5 * sizeof(float);

// BT.601 limited range, rows red, green, blue from (Y, U, V, 1).
const QMatrix4x4 YuvToRgb(1.164f, 0.f, 1.596f, -0.8713f, //
                          1.164f, -0.392f, -0.813f, 0.5292f, //
                          1.164f, 2.017f, 0.f, -1.0818f, //
                          0.f, 0.f, 0.f, 1.f);

// The order matters: modes up to ScaleBilinear can be drawn straight from the planes, while those
// above it sample the picture made by pass 1. The code tests this with comparisons against
// ScaleBilinear, and the numbers are those stored in m_scaleMode.
enum ScaleMode { ScalePoint = 0, ScaleBilinear = 1, ScaleBicubic = 2, ScaleLanczos = 3, ScaleArea = 4 };

// The next multiple of 4: 1921 becomes 1924, 1920 stays.
int roundUp4(int value)
{
    return (value + 3) & ~3;
}

// Returns with the vertex array and both buffers bound. The caller needs that for
// setQuadAttributes and must release the vertex array itself; the index buffer's binding is
// recorded in the array, so a later draw only has to bind the array.
void buildQuad(QOpenGLVertexArrayObject &vao, QOpenGLBuffer &vbo, QOpenGLBuffer &ibo, const float *vertices)
{
    vao.create();
    vao.bind();
    vbo.create();
    vbo.setUsagePattern(QOpenGLBuffer::StaticDraw);
    vbo.bind();
    vbo.allocate(vertices, 20 * sizeof(float));
    ibo.create();
    ibo.setUsagePattern(QOpenGLBuffer::StaticDraw);
    ibo.bind();
    ibo.allocate(QuadIndices, sizeof QuadIndices);
}

// Expects the program, the vertex array and the vertex buffer to be bound, since the attribute
// pointers are recorded for whatever is bound at the call.
void setQuadAttributes(QOpenGLShaderProgram &program)
{
    program.enableAttributeArray(PositionAttribute);
    program.setAttributeBuffer(PositionAttribute, GL_FLOAT, 0, 3, QuadStride);
    program.enableAttributeArray(TexCoordsAttribute);
    program.setAttributeBuffer(TexCoordsAttribute, GL_FLOAT, 3 * sizeof(float), 2, QuadStride);
}

} // namespace

// Makes no OpenGL call, so no context is needed yet; initializeGL builds the resources. Any
// anti-aliasing mode above 0 starts with 4 samples, and the initial bounds of 0 to 255 stretch
// nothing.
Renderer::Renderer(bool frameBufferMode, bool watermarkText, QOpenGLWidget *widget, int antiAliasingMode,
                   int scaleMode)
    : m_widget(widget)
    , m_frameBufferMode(frameBufferMode)
    , m_watermarkText(watermarkText)
    , m_boundaries{{0, 0, 255}, {1, 0, 255}, {2, 0, 255}}
    , m_antiAliasingMode(antiAliasingMode)
    , m_samples(antiAliasingMode > 0 ? 4 : 0)
    , m_scaleMode(scaleMode)
{
}

// OpenGL objects can only be deleted with their context current, so they are released here by hand
// instead of being left to the members' own destructors, which run after doneCurrent. A renderer
// that was not fully set up just gives back its font.
Renderer::~Renderer()
{
    if (m_widget && m_initialized) {
        makeCurrentAndBind();
        m_glyphs.clear();
        m_planeTextures.clear();
        m_ffcTexture.reset();
        releaseFont();
        m_pbos.clear();
        m_vao.reset();
        m_cameraVao.reset();
        m_textVao.reset();
        m_vbo.destroy();
        m_ibo.destroy();
        m_cameraVbo.destroy();
        m_cameraIbo.destroy();
        m_textVbo.destroy();
        m_yuvProgram.reset();
        m_textProgram.reset();
        m_rgbProgram.reset();
        m_bicubicProgram.reset();
        m_lanczosProgram.reset();
        m_areaProgram.reset();
        m_planesProgram.reset();
        m_resolveFbo.reset();
        m_fbo.reset();
        m_widget->doneCurrent();
    } else {
        releaseFont();
    }
}

// Whoever calls this from outside a paint has to call doneCurrent when finished. Before the first
// frame buffer exists it only makes the context current.
void Renderer::makeCurrentAndBind()
{
    m_widget->makeCurrent();
    if (m_fbo)
        m_fbo->bind();
}

void Renderer::bindWidgetFramebuffer()
{
    // Inside a QOpenGLWidget "the default frame buffer" is the widget's own.
    QOpenGLContext::currentContext()->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                     m_widget->defaultFramebufferObject());
}

// Builds everything once; later calls return at the flag. The flag is set last, so the methods
// that test it leave OpenGL alone until both passes are built. If the pass 1 program cannot be
// made, it stays false and no frame is drawn.
void Renderer::initializeGL()
{
    qDebug("Renderer initializeGL");
    if (m_initialized)
        return;
    makeCurrentAndBind();
    if (!buildFirstPass())
        return;
    // A size announced before the set-up gets its resources now. It is called directly because
    // setVideoSizeLocked skips this step while m_initialized is still false. After
    // deferSizeResources the size counts as unknown and this waits.
    if (m_sizeKnown)
        resetForResolutionChangde();
    if (m_watermarkText && !m_textReady)
        setUpText();
    buildSecondPass();
    m_initialized = true;
    bindWidgetFramebuffer();
}

// Builds the quad and the program that turns the three planes into a corrected RGB picture. The
// result tells initializeGL whether to go on.
bool Renderer::buildFirstPass()
{
    m_vao = std::make_unique<QOpenGLVertexArrayObject>();
    buildQuad(*m_vao, m_vbo, m_ibo, FirstPassQuad);
    m_yuvProgram = createShaderProgram(QStringLiteral(":/shaders/video.vert"), QStringLiteral(":/shaders/video_yuv.frag"));
    if (m_yuvProgram) {
        m_yuvProgram->bind();
        setQuadAttributes(*m_yuvProgram);
        m_yuvProgram->release();
    }
    m_vao->release();
    return m_yuvProgram != nullptr;
}

// The scaling programs share one quad and one vertex shader and differ in their fragment shader.
// The first that fails ends the loop, leaving it and those after it null; blitToDefualtFramebuffer
// draws nothing for a null program.
void Renderer::buildSecondPass()
{
    m_cameraVao = std::make_unique<QOpenGLVertexArrayObject>();
    buildQuad(*m_cameraVao, m_cameraVbo, m_cameraIbo, SecondPassQuad);
    const QString vertex = QStringLiteral(":/shaders/video_camera.vert");
    struct
    {
        std::unique_ptr<QOpenGLShaderProgram> *program;
        const char *fragment;
    } const programs[] = {
        {&m_rgbProgram, ":/shaders/video_rgb.frag"},
        {&m_bicubicProgram, ":/shaders/bicubic_scale.frag"},
        {&m_lanczosProgram, ":/shaders/lanczos_scale.frag"},
        {&m_areaProgram, ":/shaders/area_scale.frag"},
    };
    for (const auto &entry : programs) {
        *entry.program = createShaderProgram(vertex, QString::fromLatin1(entry.fragment));
        if (!*entry.program)
            break;
        (*entry.program)->bind();
        setQuadAttributes(**entry.program);
        (*entry.program)->release();
    }
    // Without it every frame goes through pass 1, as before.
    m_planesProgram = createShaderProgram(vertex, QStringLiteral(":/shaders/video_yuv_view.frag"));
    if (m_planesProgram) {
        m_planesProgram->bind();
        setQuadAttributes(*m_planesProgram);
        m_planesProgram->release();
    }
    m_cameraVao->release();
}

// Rebuilds what depends on the picture size: text projection, textures, read-back buffers, frame
// buffers and text scale. Needs the context current and m_videoWidth and m_videoHeight already
// set.
void Renderer::resetForResolutionChangde()
{
    qDebug("Renderer resetForResolutionChangde");
    m_textProjection.setToIdentity();
    m_textProjection.ortho(0.f, float(m_videoWidth), 0.f, float(m_videoHeight), 0.f, 1.f);
    RecreateTextures();

    // Four bytes a pixel with the width rounded up: 1918 x 1080 gives 1920 * 1080 * 4 = 8294400
    // bytes.
    const int packBytes = roundUp4(m_videoWidth) * m_videoHeight * 4;
    if (m_pbos.empty())
        m_pbos.assign(2, QOpenGLBuffer(QOpenGLBuffer::PixelPackBuffer));
    // A buffer is created once and afterwards only given a new size.
    for (QOpenGLBuffer &pbo : m_pbos) {
        if (!pbo.isCreated()) {
            pbo.create();
            pbo.setUsagePattern(QOpenGLBuffer::StreamRead);
        }
        pbo.bind();
        pbo.allocate(packBytes);
        pbo.release();
    }
    if (m_frameBufferMode)
        recreateFramebuffers();
    // From here on, frames of this size are drawn without another rebuild; onFrame and onDrawToFBO
    // both test this flag.
    m_sizeResourcesReady = true;
    m_textScale = watermarkTextScale(m_videoWidth, m_videoHeight);
}

// Makes one single-channel texture for each plane and one RGB texture for the flat field. For 1918
// x 1079 the luma texture is 1920 x 1079 and the chroma textures are 960 x 540: half the size
// rounded up, then the width taken to a multiple of 4.
void Renderer::RecreateTextures()
{
    qDebug("RecreateTextures");
    m_lumaTextureWidth = roundUp4(m_videoWidth);
    m_chromaTextureWidth = roundUp4((m_videoWidth + 1) / 2);
    const int chromaHeight = (m_videoHeight + 1) / 2;
    m_planeTextures.clear();
    const int widths[3] = {m_lumaTextureWidth, m_chromaTextureWidth, m_chromaTextureWidth};
    const int heights[3] = {m_videoHeight, chromaHeight, chromaHeight};
    for (int i = 0; i < 3; ++i) {
        auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
        texture->setFormat(QOpenGLTexture::R8_UNorm);
        // Clamped, not repeated: with linear filtering a repeating chroma
        // plane would blend the first row and column with the last.
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        texture->setSize(widths[i], heights[i]);
        // One level: the passes never sample below the full size.
        texture->setMipLevels(1);
        texture->allocateStorage(QOpenGLTexture::Red, QOpenGLTexture::UInt8);
        m_planeTextures.push_back(std::move(texture));
    }
    m_ffcTexture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    m_ffcTexture->setFormat(QOpenGLTexture::RGBA8_UNorm);
    m_ffcTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
    m_ffcTexture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
    m_ffcTexture->setSize(m_videoWidth, m_videoHeight);
    m_ffcTexture->setMipLevels(1);
    m_ffcTexture->allocateStorage(QOpenGLTexture::RGB, QOpenGLTexture::UInt8);
    // The new texture is empty, so an average frame set earlier has to be uploaded again by the
    // next pass that uses it.
    if (!m_ffcAverageFrame.isEmpty())
        m_ffcUploadPending = true;
}

// A multisampled buffer cannot be sampled as an ordinary 2D texture, so it gets a plain companion
// into which pass 1 copies its result. Needs the context current and leaves the widget's own frame
// buffer bound.
void Renderer::recreateFramebuffers()
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setInternalTextureFormat(GL_RGBA);
    format.setMipmap(false);
    format.setSamples(m_samples);
    format.setTextureTarget(GL_TEXTURE_2D);
    m_resolveFbo.reset();
    m_fbo = std::make_unique<QOpenGLFramebufferObject>(m_videoWidth, m_videoHeight, format);
    // The buffer itself is asked for its sample count, since the driver may grant another number
    // than requested. With none, m_fbo is sampled directly and there is no second buffer.
    if (m_fbo->format().samples() >= 1)
        m_resolveFbo = std::make_unique<QOpenGLFramebufferObject>(m_videoWidth, m_videoHeight, GL_TEXTURE_2D);
    bindWidgetFramebuffer();
}

// Lets the set-up run without picture-size resources: initializeGL then skips them, and the next
// announced size or first frame makes them. Once the renderer is initialized this changes nothing.
void Renderer::deferSizeResources()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized)
        m_sizeKnown = false;
}

// Before the set-up the size is merely remembered for initializeGL; afterwards the resources are
// made here, with the context current for that time.
void Renderer::onVideoSizeAnnounced(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    if (m_initialized)
        makeCurrentAndBind();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An unchanged size still goes through when the set-up ran without its resources, as after
        // deferSizeResources.
        if (width != m_videoWidth || height != m_videoHeight || (m_initialized && !m_sizeResourcesReady))
            setVideoSizeLocked(width, height);
    }
    if (m_initialized)
        m_widget->doneCurrent();
}

// The caller holds m_mutex and, once the renderer is initialized, has the context current. Called
// with an unchanged size it just builds the resources and leaves the flat-field setting as it is.
void Renderer::setVideoSizeLocked(int width, int height)
{
    const bool changed = width != m_videoWidth || height != m_videoHeight;
    m_videoWidth = width;
    m_videoHeight = height;
    m_sizeKnown = true;
    if (m_initialized)
        resetForResolutionChangde();
    if (!changed)
        return;
    // An average frame fits one picture size only, so flat-field correction is switched off here,
    // in the CPU mirror and by signal for the controls. The signal goes out with m_mutex held: a
    // directly connected slot must not call back into a method that takes it.
    if (m_ffcAverageFrame.width() != m_videoWidth || m_ffcAverageFrame.height() != m_videoHeight) {
        if (m_ffcEnabled) {
            m_ffcEnabled = false;
            m_imageProcess.onSetFFCStatus(false);
            Q_EMIT changeFFCStatus(false);
        }
    }
}

// Stores the frame, adapts to its size, then either uploads just its planes or runs pass 1. The
// widget is drawn later, by blitToDefualtFramebuffer. An empty frame replaces the stored one
// without a draw, and renderDone is sent for it too.
void Renderer::onFrame(VideoFrame frame)
{
    makeCurrentAndBind();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_latestFrame = frame;
        // The planes on the graphics side belong to the previous frame from here on.
        m_planesUploaded = false;
        if (!frame.isEmpty()
            && (frame.width() != m_videoWidth || frame.height() != m_videoHeight || !m_sizeResourcesReady))
            setVideoSizeLocked(frame.width(), frame.height());
    }
    if (m_frameBufferMode) {
        bool direct = false;
        {
            // A frame that no pass-1 step would change is only uploaded: pass
            // 2 converts it from its planes, and the full-size draw (most of
            // the cost with a software rasteriser) is left out.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_initialized && m_sizeResourcesReady && !m_latestFrame.isEmpty() && !firstPassNeededLocked())
                direct = uploadPlanesLocked();
            // The frame buffer still holds an older picture. The flag tells the paint to draw from
            // the planes, or to run pass 1 first if its filter needs that picture.
            if (direct)
                m_firstPassStale = true;
        }
        // Called after the lock is released, because onDrawToFBO takes m_mutex itself.
        if (!direct)
            onDrawToFBO();
    }
    m_widget->doneCurrent();
    Q_EMIT renderDone();
}

// Uploads the average frame when one is pending. The setter only marks it, as no context need be
// current there; the upload waits for a pass 1 with the correction on.
void Renderer::uploadFlatFieldLocked()
{
    if (!m_ffcUploadPending || m_ffcAverageFrame.isEmpty())
        return;
    // The texture is sized to the video; an average frame of another size
    // would be read past its end.
    if (m_ffcAverageFrame.width() != m_videoWidth || m_ffcAverageFrame.height() != m_videoHeight) {
        qDebug("Flat-field frame %dx%d does not match the video %dx%d, not uploaded", m_ffcAverageFrame.width(),
               m_ffcAverageFrame.height(), m_videoWidth, m_videoHeight);
        m_ffcUploadPending = false;
        return;
    }
    const auto &rgb = static_cast<const RGB24BufferInterface &>(*m_ffcAverageFrame.videoFrameBuffer());
    QOpenGLPixelTransferOptions options;
    QByteArray packed;
    const std::uint8_t *pixels = rgb.Data();
    // Rows padded to 4 bytes need just an alignment: a width of 1001 gives 3003 bytes, padded to
    // 3004.
    if (rgb.Stride() == roundUp4(3 * rgb.width())) {
        options.setAlignment(4);
        options.setRowLength(0);
    } else if (rgb.Stride() % 3 == 0) {
        // Otherwise the stride can be told as a row length in whole pixels: 3072 bytes are 1024
        // pixels.
        options.setAlignment(1);
        options.setRowLength(rgb.Stride() / 3);
    } else {
        // A stride of its own that OpenGL cannot describe: pack the rows once.
        packed.resize(3 * rgb.width() * rgb.height());
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(packed.data() + 3 * rgb.width() * y, rgb.Data() + std::ptrdiff_t(rgb.Stride()) * y,
                        std::size_t(3 * rgb.width()));
        // The packed array is declared outside this branch because the pixels must live until
        // setData below has read them.
        pixels = reinterpret_cast<const std::uint8_t *>(packed.constData());
        options.setAlignment(1);
    }
    m_ffcTexture->setData(0, QOpenGLTexture::RGB, QOpenGLTexture::UInt8, pixels, &options);
    m_ffcUploadPending = false;
}

// Brings the latest frame's planes to the textures at most once per frame, so a paint after
// onFrame costs no second upload. Returns false when the frame cannot be had as I420 or the
// textures do not exist yet. Needs m_mutex, the current context and a frame that is not empty.
bool Renderer::uploadPlanesLocked()
{
    if (m_planesUploaded)
        return true;
    const auto i420 = m_latestFrame.videoFrameBuffer()->ToI420();
    if (!i420 || m_planeTextures.size() < 3)
        return false;
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    const std::uint8_t *planes[3] = {i420->DataY(), i420->DataU(), i420->DataV()};
    const int strides[3] = {i420->StrideY(), i420->StrideU(), i420->StrideV()};
    for (int i = 0; i < 3; ++i) {
        // Set every time: glyph uploads leave their own row length behind.
        QOpenGLPixelTransferOptions options;
        options.setAlignment(1);
        // One byte a pixel, so the stride is also the row length in pixels.
        options.setRowLength(strides[i]);
        f->glActiveTexture(GL_TEXTURE0 + i);
        m_planeTextures[i]->bind();
        m_planeTextures[i]->setData(0, QOpenGLTexture::Red, QOpenGLTexture::UInt8, planes[i], &options);
    }
    // The rest of the code expects unit 0 to be the active one.
    f->glActiveTexture(GL_TEXTURE0);
    m_planesUploaded = true;
    return true;
}

// Tells whether the frame must go through pass 1, by looking for a step that would change the
// picture or a reader of the frame buffer. A new correction in drawFirstPassLocked needs its test
// here as well; otherwise the view would leave it out whenever it is the only one on.
bool Renderer::firstPassNeededLocked() const
{
    // Recordings and requested frames are read back from the frame buffer, and the filters above
    // bilinear sample it.
    if (!m_fbo || !m_planesProgram || m_recording || m_renderedFrameRequested || m_scaleMode > ScaleBilinear)
        return true;
    if (m_negative)
        return true;
    for (int c = 0; c < 3; ++c) {
        // A negative value means no change, so the value the shader last received counts: -1 with
        // 0.1 in force still needs the pass.
        const float inForce = m_blackBalance[c] >= 0.f ? m_blackBalance[c] : m_blackBalanceInForce[c];
        if (inForce != 0.f)
            return true;
    }
    if (m_ffcEnabled && !m_ffcAverageFrame.isEmpty())
        return true;
    if (m_histogramEnabled) {
        // Bounds 0 and the maximum stretch nothing.
        const int max = m_boundaryMax != 0 ? m_boundaryMax : 255;
        for (const HistogramBoundaryInfo &b : m_boundaries) {
            if (b.channel >= 0 && b.channel < 3 && (b.lower != 0 || b.upper != max))
                return true;
        }
    }
    if (m_dyeEnabled && (m_dye[0] != 1.f || m_dye[1] != 1.f || m_dye[2] != 1.f))
        return true;
    if (m_textReady) {
        // Just the lines that would show count: enabled, with text and in one of the four corners.
        for (const RenderTextInfo &info : m_texts) {
            if (info.enabled && !info.text.isEmpty() && info.position >= 0 && info.position <= 3)
                return true;
        }
    }
    return false;
}

// Draws the corrected picture, then the text, and reads back on the way if readBacks is set; an
// output not read stays empty. The caller holds m_mutex with the context current, and has to bind
// its own frame buffer again afterwards.
void Renderer::drawFirstPassLocked(bool readBacks, VideoFrame &rendered, VideoFrame &recorded)
{
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    if (m_fbo) {
        m_fbo->bind();
        f->glViewport(0, 0, m_videoWidth, m_videoHeight);
    }
    f->glClearColor(0.f, 0.f, 0.f, 1.f);
    f->glClear(GL_COLOR_BUFFER_BIT);

    m_yuvProgram->bind();
    m_vao->bind();
    // Without planes the pass ends here, before the stale flag is cleared.
    if (!uploadPlanesLocked()) {
        m_vao->release();
        m_yuvProgram->release();
        return;
    }
    ++m_firstPassCount;
    m_firstPassStale = false;
    m_yuvProgram->setUniformValue("u_Texture0", 0);
    m_yuvProgram->setUniformValue("u_Texture1", 1);
    m_yuvProgram->setUniformValue("u_Texture2", 2);
    // Bound here again, since uploadPlanesLocked returns early when the planes are already there
    // and other draws may have changed the units meanwhile.
    for (int i = 0; i < 3; ++i) {
        f->glActiveTexture(GL_TEXTURE0 + i);
        m_planeTextures[i]->bind();
    }

    m_yuvProgram->setUniformValue("u_colorMatrix", YuvToRgb);
    m_yuvProgram->setUniformValue("u_colorRangeMin", QVector3D(0.f, 0.f, 0.f));
    m_yuvProgram->setUniformValue("u_colorRangeMax", QVector3D(1.f, 1.f, 1.f));
    m_yuvProgram->setUniformValue("u_negative", GLint(m_negative));
    const char *blackBalanceNames[3] = {"u_blackBalanceR", "u_blackBalanceG", "u_blackBalanceB"};
    // A uniform keeps its value between draws, so skipping a negative entry leaves the earlier
    // balance working. m_blackBalanceInForce records what the shader holds, for
    // firstPassNeededLocked.
    for (int c = 0; c < 3; ++c) {
        if (m_blackBalance[c] >= 0.f) {
            m_yuvProgram->setUniformValue(blackBalanceNames[c], m_blackBalance[c]);
            m_blackBalanceInForce[c] = m_blackBalance[c];
        }
    }
    // Switched on without an average frame, the correction stays out of the shader until a frame
    // is set.
    const bool ffc = m_ffcEnabled && !m_ffcAverageFrame.isEmpty();
    m_yuvProgram->setUniformValue("u_enableFFC", GLint(ffc));
    if (ffc) {
        m_yuvProgram->setUniformValue("u_ffcTexture", 3);
        m_yuvProgram->setUniformValue("u_ffcGlobalAverageR", m_ffcMean[0]);
        m_yuvProgram->setUniformValue("u_ffcGlobalAverageG", m_ffcMean[1]);
        m_yuvProgram->setUniformValue("u_ffcGlobalAverageB", m_ffcMean[2]);
        f->glActiveTexture(GL_TEXTURE3);
        m_ffcTexture->bind();
        // Follows the bind, so the upload and the draw both use unit 3 and the plane textures on
        // units 0 to 2 stay in place.
        uploadFlatFieldLocked();
    }

    m_yuvProgram->setUniformValue("u_histogramEnable", GLint(m_histogramEnabled));
    if (m_histogramEnabled) {
        float lower[3] = {0.f, 0.f, 0.f};
        float upper[3] = {1.f, 1.f, 1.f};
        // Bounds become shares of the maximum: 51 and 204 of 255 give 0.2 and 0.8. A maximum of 0
        // stands for 255, and a channel without an entry keeps 0 to 1.
        const float max = m_boundaryMax != 0 ? float(m_boundaryMax) : 255.f;
        for (const HistogramBoundaryInfo &b : m_boundaries) {
            if (b.channel >= 0 && b.channel < 3) {
                lower[b.channel] = b.lower / max;
                upper[b.channel] = b.upper / max;
            }
        }
        m_yuvProgram->setUniformValue("u_histogramRLower", lower[0]);
        m_yuvProgram->setUniformValue("u_histogramRUpper", upper[0]);
        m_yuvProgram->setUniformValue("u_histogramGLower", lower[1]);
        m_yuvProgram->setUniformValue("u_histogramGUpper", upper[1]);
        m_yuvProgram->setUniformValue("u_histogramBLower", lower[2]);
        m_yuvProgram->setUniformValue("u_histogramBUpper", upper[2]);
    }
    m_yuvProgram->setUniformValue("u_dyeEnable", GLint(m_dyeEnabled));
    if (m_dyeEnabled) {
        m_yuvProgram->setUniformValue("u_dyeRed", m_dye[0]);
        m_yuvProgram->setUniformValue("u_dyeGreen", m_dye[1]);
        m_yuvProgram->setUniformValue("u_dyeBlue", m_dye[2]);
    }

    f->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    f->glActiveTexture(GL_TEXTURE0);

    // The samples are merged before anything reads the picture. From here the plain buffer is
    // bound, so the read-backs and the text use it too.
    if (m_resolveFbo) {
        const QRect rect(0, 0, m_videoWidth, m_videoHeight);
        QOpenGLFramebufferObject::blitFramebuffer(m_resolveFbo.get(), rect, m_fbo.get(), rect, GL_COLOR_BUFFER_BIT,
                                                  GL_NEAREST);
        m_resolveFbo->bind();
    }
    // The order decides what each reader gets: the requested frame is read before the text is
    // drawn, the recorded one after it with the watermark.
    if (readBacks && m_renderedFrameRequested)
        rendered = readBackFrame();
    m_vao->release();
    m_yuvProgram->release();
    if (m_textReady)
        drawTexts();
    if (readBacks && m_recording)
        recorded = readBackFrameForRecording();
}

// Runs pass 1 for the latest frame, with read-backs, and sends the results. The signals follow
// once the lock is released, so a slot connected directly may call the renderer's locking methods.
void Renderer::onDrawToFBO()
{
    VideoFrame rendered;
    VideoFrame recorded;
    bool renderedRequested = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized || !m_sizeResourcesReady || m_latestFrame.isEmpty())
            return;
        renderedRequested = m_renderedFrameRequested;
        drawFirstPassLocked(true, rendered, recorded);
        bindWidgetFramebuffer();
    }
    // An empty read-back leaves the request standing, and the next pass tries again.
    if (renderedRequested && !rendered.isEmpty()) {
        m_renderedFrameRequested = false;
        Q_EMIT sendRenderedFrame(rendered);
    }
    if (m_recording && !recorded.isEmpty())
        Q_EMIT sendFrameForRecording(recorded);
}

// Draws the widget straight from the planes, without the corrections. Returns false before
// touching any state when program or planes are missing, so the caller can fall back to pass 1.
// The viewport and the target buffer are set by the caller.
bool Renderer::drawPlanesToWidgetLocked()
{
    if (!m_planesProgram || !m_planesUploaded || m_planeTextures.size() < 3)
        return false;
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    m_planesProgram->bind();
    // The first pass's quad: its texture coordinates are flipped for planes
    // stored top row first, so the shader samples them as they come.
    m_vao->bind();
    m_planesProgram->setUniformValue("u_cameraMatrix", m_cameraMatrix);
    // The planes are made with linear filtering; point scaling switches it
    // for this draw only (a filter change costs a software renderer a new
    // sampler set-up, so bilinear leaves it alone).
    const bool point = m_scaleMode == ScalePoint;
    for (int i = 0; i < 3; ++i) {
        m_planesProgram->setUniformValue(("u_Texture" + std::to_string(i)).c_str(), i);
        f->glActiveTexture(GL_TEXTURE0 + i);
        m_planeTextures[i]->bind();
        if (point) {
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    f->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    // Counts down so that unit 0 is the active one at the end; the linear filters are put back for
    // pass 1, which samples the same textures.
    for (int i = 2; i >= 0; --i) {
        f->glActiveTexture(GL_TEXTURE0 + i);
        if (point) {
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        f->glBindTexture(GL_TEXTURE_2D, 0);
    }
    m_vao->release();
    m_planesProgram->release();
    return true;
}

// True when a paint would draw from the planes and its quad would fill the whole view, leaving no
// background visible. The answer is false where pass 1 would have to run. An unscaled picture
// shifted by 0.1 begins at -0.9, so the left edge is uncovered and the result is false.
bool Renderer::secondPassCoversView() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized || !m_fbo || m_latestFrame.isEmpty() || !m_firstPassStale || !m_planesUploaded
        || !m_planesProgram || m_scaleMode > ScaleBilinear)
        return false;
    // The quad spans -1..1 before the camera matrix; pixel centres lie half a
    // pixel inside the view's edges, far more than the rounding allowed here.
    constexpr float Slack = 1e-5f;
    const QVector3D low = m_cameraMatrix.map(QVector3D(-1.f, -1.f, 0.f));
    const QVector3D high = m_cameraMatrix.map(QVector3D(1.f, 1.f, 0.f));
    return low.x() <= -1.f + Slack && low.y() <= -1.f + Slack && high.x() >= 1.f - Slack && high.y() >= 1.f - Slack;
}

// Pass 2: puts the latest picture on the widget, to be called while the widget's context is
// current and its frame buffer bound. Without a frame buffer or a frame it draws nothing.
void Renderer::blitToDefualtFramebuffer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized || !m_fbo || m_latestFrame.isEmpty())
        return;
    QOpenGLExtraFunctions *f = QOpenGLContext::currentContext()->extraFunctions();
    const qreal ratio = m_widget->devicePixelRatioF();
    // In device pixels, as the frame buffer is: a widget 800 wide at a ratio of 1.5 gives 1200.
    const QRect viewport(0, 0, int(m_widget->width() * ratio), int(m_widget->height() * ratio));
    if (m_firstPassStale) {
        f->glViewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());
        if (m_scaleMode <= ScaleBilinear && drawPlanesToWidgetLocked())
            return;
        // The filter now chosen samples the corrected picture: make it. The
        // paint's own frame buffer is bound again afterwards.
        const GLint target = [f] {
            GLint bound = 0;
            f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            return bound;
        }();
        // Placeholders for the outputs: with readBacks false a repaint neither answers a request
        // nor records the frame a second time.
        VideoFrame unusedRendered, unusedRecorded;
        drawFirstPassLocked(false, unusedRendered, unusedRecorded);
        f->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    }
    // Set again because pass 1 may just have changed the viewport to the picture's size.
    f->glViewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());
    QOpenGLShaderProgram *program = nullptr;
    switch (m_scaleMode) {
    case ScaleBicubic:
        program = m_bicubicProgram.get();
        break;
    case ScaleLanczos:
        program = m_lanczosProgram.get();
        break;
    case ScaleArea:
        program = m_areaProgram.get();
        break;
    default:
        program = m_rgbProgram.get();
        break;
    }
    if (!program)
        return;
    program->bind();
    m_cameraVao->bind();
    // With multisampling the picture to sample is in the plain buffer, not in m_fbo.
    const GLuint texture = m_resolveFbo ? m_resolveFbo->texture() : m_fbo->texture();
    program->setUniformValue("u_cameraMatrix", m_cameraMatrix);
    program->setUniformValue("u_Texture0", 0);
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, texture);
    // Set at each draw, since the scale mode can change between paints while the texture keeps its
    // last filter.
    const GLint filter = m_scaleMode == ScalePoint ? GL_NEAREST : GL_LINEAR;
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    f->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (m_scaleMode > ScaleBilinear) {
        // The larger filters step from texel to texel, so they get the picture size and the size
        // of one texel.
        program->setUniformValue("u_baseDimension", QVector2D(float(m_videoWidth), float(m_videoHeight)));
        program->setUniformValue("u_baseDimensionI", QVector2D(1.f / m_videoWidth, 1.f / m_videoHeight));
    }
    // Where text was burnt in, the frame buffer's alpha is below 1 at the
    // glyphs' soft edges; the view has them blended over its black.
    if (m_textReady)
        f->glEnable(GL_BLEND);
    f->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    if (m_textReady)
        f->glDisable(GL_BLEND);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    m_cameraVao->release();
    program->release();
}

void Renderer::setViewTransform(const ViewTransform &transform)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_viewTransform = transform;
    updateCameraMatrix();
}

ViewTransform Renderer::viewTransform() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_viewTransform;
}

QMatrix4x4 Renderer::cameraMatrix() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cameraMatrix;
}

// Called with m_mutex held. The widget is only asked for a repaint through update, which does not
// paint at once; a direct paint would lock the mutex again.
void Renderer::updateCameraMatrix()
{
    m_cameraMatrix.setToIdentity();
    const ViewTransform &t = m_viewTransform;
    // A scale below the fitted one shows the picture fitted, by the identity matrix. The second
    // test also keeps the divisions below away from 0.
    if (t.scale < t.fitScale || t.fitScale == 0.f)
        return;
    const double r = double(t.scale) / t.fitScale;
    const double nx = 2.0 * t.scrollX - 1.0;
    const double ny = 1.0 - 2.0 * t.scrollY;
    // The last term keeps the scrolled-to edge in place. With scale 2, fit 1 and scrollX 0, r = 2
    // and nx = -1 give a shift of 1, so the left edge lands at -1 * 2 + 1 = -1, the view's border.
    // The first term is 0 at scroll 0 and grows with it where the view's own scale differs from
    // the fitted one.
    const double tx = (double(t.viewScaleX) - t.fitScale) * (nx + 1.0) / t.fitScale + (nx - r * nx);
    const double ty = (double(t.viewScaleY) - t.fitScale) * (ny - 1.0) / t.fitScale + (ny - r * ny);
    m_cameraMatrix.translate(float(tx), float(ty));
    m_cameraMatrix.scale(float(r), float(r));
    if (m_widget)
        m_widget->update();
}

void Renderer::setPaused(bool paused)
{
    m_paused = paused;
}

// Like the other correction setters, this stores the value for the shader and passes it to
// m_imageProcess, so the CPU result follows the view. A setter changed on one side has to be
// changed on the other.
void Renderer::onSetNegative(bool negative)
{
    m_negative = negative;
    m_imageProcess.onSetNegative(negative);
}

void Renderer::onSetBlackBalance(float red, float green, float blue)
{
    m_blackBalance[0] = red;
    m_blackBalance[1] = green;
    m_blackBalance[2] = blue;
    m_imageProcess.onSetBlackBalance(int(red * 255), int(green * 255), int(blue * 255));
}

void Renderer::onSetBlackBalanceR(float red)
{
    m_blackBalance[0] = red;
    m_imageProcess.onSetBlackBalanceR(int(red * 255));
}

void Renderer::onSetBlackBalanceG(float green)
{
    m_blackBalance[1] = green;
    m_imageProcess.onSetBlackBalanceG(int(green * 255));
}

void Renderer::onSetBlackBalanceB(float blue)
{
    m_blackBalance[2] = blue;
    m_imageProcess.onSetBlackBalanceB(int(blue * 255));
}

// Accepts packed RGB frames and ignores others. It works out each channel's mean as a share of
// full brightness, which the shader needs along with the picture: a 2 x 2 frame with red 51
// throughout sums to 204, and 204 / (4 * 255) = 0.2.
void Renderer::onSetFFCAverageFrame(VideoFrame frame)
{
    if (frame.isEmpty() || frame.bufferType() != int(VideoFrameBuffer::Type::RGB24))
        return;
    const auto &rgb = static_cast<const RGB24BufferInterface &>(*frame.videoFrameBuffer());
    float sum[3] = {0.f, 0.f, 0.f};
    for (int y = 0; y < rgb.height(); ++y) {
        const std::uint8_t *p = rgb.Data() + std::ptrdiff_t(y) * rgb.Stride();
        for (int x = 0; x < rgb.width(); ++x, p += 3) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
        }
    }
    const float scale = float(rgb.width()) * float(rgb.height()) * 255.f;
    {
        // The frame, its means and the upload mark change together under the lock, so a draw does
        // not pair one frame with another's means. The summing above is done outside it to keep
        // drawing from waiting.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ffcAverageFrame = frame;
        for (int c = 0; c < 3; ++c)
            m_ffcMean[c] = sum[c] / scale;
        m_ffcUploadPending = true;
    }
    m_imageProcess.onSetFFCAverageFrame(frame);
}

void Renderer::onSetFFCStatus(bool enable)
{
    m_ffcEnabled = enable;
    m_imageProcess.onSetFFCStatus(enable);
}

void Renderer::onSetHistogramStatus(bool enable)
{
    m_histogramEnabled = enable;
    m_imageProcess.onSetHistogramStatus(enable);
}

// The maximum sets the scale of the bounds for the shader; 0 is read as 255 when drawing.
void Renderer::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max)
{
    m_boundaries = infos;
    m_boundaryMax = max;
    m_imageProcess.onSetHistogramBoundaries(std::move(infos));
}

void Renderer::onSetDye(bool enable, float red, float green, float blue)
{
    m_dyeEnabled = enable;
    m_dye[0] = red;
    m_dye[1] = green;
    m_dye[2] = blue;
    m_imageProcess.onSetDye(enable, red, green, blue);
}

// Mode 0 means no samples, but the last count is remembered: with 8 samples in use, switching off
// stores 8 and sets 0, and switching on again with a count of 0 brings 8 back.
void Renderer::onSetAntiAliasing(VideoAntiAliasingMode mode, int samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (int(mode) == m_antiAliasingMode && samples == m_samples)
        return;
    m_antiAliasingMode = int(mode);
    if (m_antiAliasingMode == 0) {
        if (m_samples > 0)
            m_lastSamples = m_samples;
        m_samples = 0;
    } else {
        // Switching back on without a count of its own: the last working one.
        m_samples = samples > 0 ? samples : m_lastSamples;
        m_lastSamples = m_samples;
    }
    // Rebuilt here only if the buffers exist already; otherwise the new count is picked up when
    // recreateFramebuffers first runs.
    if (m_initialized && m_frameBufferMode && m_sizeResourcesReady) {
        m_widget->makeCurrent();
        recreateFramebuffers();
        m_widget->doneCurrent();
    }
}

// Mode and sample count arrive as separate properties, so each is passed on with the current value
// of the other. While anti-aliasing is off that count is 0, which makes onSetAntiAliasing use the
// remembered one.
void Renderer::onBasePropertyChanged(BaseProperty property, QVariant var)
{
    switch (property) {
    case BaseProperty::VideoAntiAliasingMode:
        onSetAntiAliasing(VideoAntiAliasingMode(var.toInt()), m_samples);
        break;
    case BaseProperty::VideoAntiAliasingSamples:
        onSetAntiAliasing(VideoAntiAliasingMode(m_antiAliasingMode), var.toInt());
        break;
    case BaseProperty::VideoScaleMode:
        m_scaleMode = var.toInt();
        break;
    default:
        break;
    }
}

#include "moc_Renderer.cpp"
