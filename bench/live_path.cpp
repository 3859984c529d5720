// Live path benchmark: frames from the simulated camera through the C
// interface, wrapped as VideoFrames (no copy), at 1920x1080 and 3840x2160,
// shown on a 1280x720 view. Two tables:
// - as shipped (every correction neutral, no recording, bilinear scaling):
//   the program's view per frame beside a plain upload-and-draw written
//   directly against OpenGL with shaders of its own (three plane uploads,
//   one YUV-to-RGB quad onto the view's size);
// - every correction on and recording: the view corrects in pass 1 (flat
//   field, black balance, stretch, dye), reads back through the recording
//   pixel buffers and scales in pass 2, beside a baseline doing the same work
//   with the same shaders and settings, made once, uniforms set once.
// Prints ms per frame of both, the ratio, and how often each pass ran.
// Needs a display: run under xvfb-run.
//   bench_live_path [rounds] [shipped [ours|plain]]
// "shipped" runs the first table only; "ours" or "plain" after it times one
// side alone (for profiling the common case).
#include <QApplication>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>

#include <libyuv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchCamera.h"
#include "BenchCorrections.h"
#include "ktcam.h"
#include "frame/I420BufferInterface.h"
#include "video/OpenGLVideoWidget.h"
#include "frame/RGB24Buffer.h"
#include "video/Renderer.h"
#include "video/ShaderProgram.h"
#include "frame/VideoFrameConversions.h"

namespace {

constexpr int SourceFrames = 8;
constexpr int RenderFrames = 60;
constexpr int ViewWidth = 1280;
constexpr int ViewHeight = 720;

// Frames from an unpaced simulated camera of the given size, and the mean
// time one record took to become a VideoFrame.
std::vector<VideoFrame> captureFrames(int width, int height, double &makeMs)
{
    bench::useSimulatedCamera(width, height, "\"unpaced\": true, ", "live_path");
    std::vector<VideoFrame> frames;
    CameraHandle *h = bench::openMjpegCapture(width, height);
    if (!h)
        return frames;
    double total = 0;
    while (int(frames.size()) < SourceFrames) {
        SdkFrame f{};
        if (ktcam_read_frame(h, &f) != KTCAM_OK) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        QElapsedTimer t;
        t.start();
        VideoFrame frame = wrapVideoFrame(f);
        total += t.nsecsElapsed() / 1e6;
        if (!frame.isEmpty())
            frames.push_back(frame);
    }
    makeMs = total / SourceFrames;
    ktcam_close(h);
    return frames;
}

// The program's view with pass 2 callable directly, counting both passes.
class BenchView : public OpenGLVideoWidget
{
public:
    BenchView()
        : OpenGLVideoWidget(nullptr, true, true)
    {
        connect(this, &OpenGLVideoWidget::renderDone, this, [this] { ++firstPasses; });
    }
    // What a repaint of the widget runs: pass 2 into the widget's buffer.
    void drawSecondPass()
    {
        makeCurrent();
        paintGL();
        doneCurrent();
    }
    int firstPasses = 0;
    int secondPasses = 0;

protected:
    void paintGL() override
    {
        OpenGLVideoWidget::paintGL();
        ++secondPasses;
    }
};

// The same work written directly against OpenGL.
class PlainPath
{
public:
    bool init(int width, int height, const VideoFrame &ffc)
    {
        m_width = width;
        m_height = height;
        m_surface.create();
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            return false;
        m_gl = m_context.extraFunctions();
        m_yuv = createShaderProgram(":/shaders/video.vert", ":/shaders/video_yuv.frag");
        m_rgb = createShaderProgram(":/shaders/video_camera.vert", ":/shaders/video_rgb.frag");
        if (!m_yuv || !m_rgb)
            return false;

        const float quad[] = {-1, -1, 0, 0, 1, 1, -1, 0, 1, 1, 1, 1, 0, 1, 0, -1, 1, 0, 0, 0};
        const float quad2[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        const unsigned indices[] = {0, 1, 2, 0, 2, 3};
        m_gl->glGenVertexArrays(2, m_vao);
        m_gl->glGenBuffers(3, m_buffers);
        for (int i = 0; i < 2; ++i) {
            m_gl->glBindVertexArray(m_vao[i]);
            m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_buffers[i]);
            m_gl->glBufferData(GL_ARRAY_BUFFER, sizeof quad, i ? quad2 : quad, GL_STATIC_DRAW);
            m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[2]);
            m_gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
            m_gl->glEnableVertexAttribArray(PositionAttribute);
            m_gl->glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
            m_gl->glEnableVertexAttribArray(TexCoordsAttribute);
            m_gl->glVertexAttribPointer(TexCoordsAttribute, 2, GL_FLOAT, GL_FALSE, 20,
                                        reinterpret_cast<const void *>(12));
        }
        m_gl->glBindVertexArray(0);

        // Plane textures, the flat-field texture and both targets, made once.
        const int lumaWidth = (width + 3) & ~3, chromaWidth = (((width + 1) / 2) + 3) & ~3;
        const int sizes[3][2] = {{lumaWidth, height}, {chromaWidth, (height + 1) / 2}, {chromaWidth, (height + 1) / 2}};
        m_gl->glGenTextures(6, m_textures);
        for (int i = 0; i < 3; ++i)
            makeTexture(m_textures[i], GL_R8, GL_RED, sizes[i][0], sizes[i][1], nullptr);
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*ffc.videoFrameBuffer());
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, rgb.Stride() / 3);
        makeTexture(m_textures[3], GL_RGBA8, GL_RGB, width, height, rgb.Data());
        makeTexture(m_textures[4], GL_RGBA8, GL_RGBA, width, height, nullptr);
        makeTexture(m_textures[5], GL_RGBA8, GL_RGBA, ViewWidth, ViewHeight, nullptr);
        m_gl->glGenFramebuffers(2, m_fbos);
        for (int i = 0; i < 2; ++i) {
            m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbos[i]);
            m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[4 + i], 0);
        }
        m_gl->glGenBuffers(2, m_pbos);
        for (GLuint pbo : m_pbos) {
            m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
            m_gl->glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(width) * height * 4, nullptr, GL_STREAM_READ);
        }
        m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);

        // The settings of bench::correctionsOn, set once.
        const GLuint p = m_yuv->programId();
        m_gl->glUseProgram(p);
        const auto loc = [&](const char *name) { return m_gl->glGetUniformLocation(p, name); };
        for (int i = 0; i < 3; ++i)
            m_gl->glUniform1i(loc(("u_Texture" + std::to_string(i)).c_str()), i);
        m_gl->glUniform1i(loc("u_ffcTexture"), 3);
        const float matrix[16] = {1.164f, 1.164f, 1.164f, 0.f,   0.f,     -0.392f, 2.017f,  0.f,
                                  1.596f, -0.813f, 0.f,   0.f,   -0.8708f, 0.5296f, -1.0813f, 1.f};
        m_gl->glUniformMatrix4fv(loc("u_colorMatrix"), 1, GL_FALSE, matrix);
        m_gl->glUniform3f(loc("u_colorRangeMin"), 0, 0, 0);
        m_gl->glUniform3f(loc("u_colorRangeMax"), 1, 1, 1);
        m_gl->glUniform1i(loc("u_negative"), 0);
        for (const char *n : {"u_blackBalanceR", "u_blackBalanceG", "u_blackBalanceB"})
            m_gl->glUniform1f(loc(n), 0.02f);
        m_gl->glUniform1i(loc("u_enableFFC"), 1);
        for (const char *n : {"u_ffcGlobalAverageR", "u_ffcGlobalAverageG", "u_ffcGlobalAverageB"})
            m_gl->glUniform1f(loc(n), 0.6f);
        m_gl->glUniform1i(loc("u_histogramEnable"), 1);
        for (const char *n : {"u_histogramRLower", "u_histogramGLower", "u_histogramBLower"})
            m_gl->glUniform1f(loc(n), 10 / 255.f);
        for (const char *n : {"u_histogramRUpper", "u_histogramGUpper", "u_histogramBUpper"})
            m_gl->glUniform1f(loc(n), 240 / 255.f);
        m_gl->glUniform1i(loc("u_dyeEnable"), 1);
        m_gl->glUniform1f(loc("u_dyeRed"), 1.0f);
        m_gl->glUniform1f(loc("u_dyeGreen"), 0.9f);
        m_gl->glUniform1f(loc("u_dyeBlue"), 1.1f);
        const GLuint q = m_rgb->programId();
        m_gl->glUseProgram(q);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_gl->glUniformMatrix4fv(m_gl->glGetUniformLocation(q, "u_cameraMatrix"), 1, GL_FALSE, identity);
        m_gl->glUniform1i(m_gl->glGetUniformLocation(q, "u_Texture0"), 0);
        m_gl->glUseProgram(0);
        return true;
    }

    // Upload, pass 1, read-back of the frame before, pass 2.
    void draw(const VideoFrame &frame)
    {
        if (QOpenGLContext::currentContext() != &m_context)
            m_context.makeCurrent(&m_surface);
        const auto i420 = frame.videoFrameBuffer()->ToI420();
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbos[0]);
        m_gl->glViewport(0, 0, m_width, m_height);
        m_gl->glUseProgram(m_yuv->programId());
        const std::uint8_t *planes[3] = {i420->DataY(), i420->DataU(), i420->DataV()};
        const int strides[3] = {i420->StrideY(), i420->StrideU(), i420->StrideV()};
        const int heights[3] = {m_height, (m_height + 1) / 2, (m_height + 1) / 2};
        for (int i = 0; i < 3; ++i) {
            m_gl->glActiveTexture(GL_TEXTURE0 + i);
            m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, strides[i]);
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, strides[i], heights[i], GL_RED, GL_UNSIGNED_BYTE,
                                  planes[i]);
        }
        m_gl->glActiveTexture(GL_TEXTURE3);
        m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[3]);
        m_gl->glBindVertexArray(m_vao[0]);
        m_gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);

        // Start reading this frame; convert the one read a pass earlier.
        m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, m_pbos[m_index]);
        m_gl->glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (m_frames++ > 0) {
            m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, m_pbos[1 - m_index]);
            const auto *mapped = static_cast<const std::uint8_t *>(
                m_gl->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(m_width) * m_height * 4, GL_MAP_READ_BIT));
            if (mapped) {
                auto rgb = RGB24Buffer::Create(m_width, m_height);
                libyuv::ARGBToRGB24(mapped, m_width * 4, rgb->MutableData(), rgb->Stride(), m_width, -m_height);
                m_recorded = VideoFrame(rgb, 0);
                ++recorded;
            }
            m_gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        m_gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        m_index = 1 - m_index;

        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbos[1]);
        m_gl->glViewport(0, 0, ViewWidth, ViewHeight);
        m_gl->glUseProgram(m_rgb->programId());
        m_gl->glActiveTexture(GL_TEXTURE0);
        m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[4]);
        m_gl->glBindVertexArray(m_vao[1]);
        m_gl->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    void finish()
    {
        m_context.makeCurrent(&m_surface);
        m_gl->glFinish();
    }
    int recorded = 0;

private:
    void makeTexture(GLuint id, GLint internal, GLenum format, int w, int h, const void *data)
    {
        m_gl->glBindTexture(GL_TEXTURE_2D, id);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, data);
    }

    int m_width = 0, m_height = 0, m_index = 0, m_frames = 0;
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    QOpenGLExtraFunctions *m_gl = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> m_yuv, m_rgb;
    GLuint m_vao[2] = {}, m_buffers[3] = {}, m_textures[6] = {}, m_fbos[2] = {}, m_pbos[2] = {};
    VideoFrame m_recorded;
};

// Upload and draw, nothing more: the three planes into textures made once,
// one quad converting BT.601 YUV to RGB, sampled bilinearly onto a target of
// the view's size. Its shaders are its own, not the program's.
class PlainUploadDraw
{
public:
    bool init(int width, int height)
    {
        m_width = width;
        m_height = height;
        m_surface.create();
        if (!m_context.create() || !m_context.makeCurrent(&m_surface))
            return false;
        m_gl = m_context.extraFunctions();
        // Only the version glue of the program (a #version line and the
        // GLSL 1.x/3.x spellings) is borrowed.
        static const char vertex[] = "attribute vec2 a_Position;\n"
                                     "varying vec2 v_uv;\n"
                                     "void main() {\n"
                                     "  v_uv = vec2(a_Position.x * 0.5 + 0.5, 0.5 - a_Position.y * 0.5);\n"
                                     "  gl_Position = vec4(a_Position, 0.0, 1.0);\n"
                                     "}\n";
        static const char fragment[] = "varying vec2 v_uv;\n"
                                       "uniform sampler2D y_plane;\n"
                                       "uniform sampler2D u_plane;\n"
                                       "uniform sampler2D v_plane;\n"
                                       "void main() {\n"
                                       "  float y = 1.164 * (texture(y_plane, v_uv).r - 0.0625);\n"
                                       "  float u = texture(u_plane, v_uv).r - 0.5;\n"
                                       "  float v = texture(v_plane, v_uv).r - 0.5;\n"
                                       "  gl_FragColor = vec4(clamp(vec3(y + 1.596 * v, y - 0.392 * u - 0.813 * v,\n"
                                       "                                 y + 2.017 * u), 0.0, 1.0), 1.0);\n"
                                       "}\n";
        m_program = std::make_unique<QOpenGLShaderProgram>();
        m_program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                                           shaderPrologue(QOpenGLShader::Vertex).toUtf8() + vertex);
        m_program->addShaderFromSourceCode(QOpenGLShader::Fragment,
                                           shaderPrologue(QOpenGLShader::Fragment).toUtf8() + fragment);
        m_program->bindAttributeLocation("a_Position", 0);
        if (!m_program->link())
            return false;
        m_program->bind();
        m_program->setUniformValue("y_plane", 0);
        m_program->setUniformValue("u_plane", 1);
        m_program->setUniformValue("v_plane", 2);
        m_program->release();

        const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        m_gl->glGenVertexArrays(1, &m_vao);
        m_gl->glGenBuffers(1, &m_vbo);
        m_gl->glBindVertexArray(m_vao);
        m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        m_gl->glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        m_gl->glEnableVertexAttribArray(0);
        m_gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        m_gl->glBindVertexArray(0);

        const int sizes[3][2] = {{width, height}, {(width + 1) / 2, (height + 1) / 2}, {(width + 1) / 2, (height + 1) / 2}};
        m_gl->glGenTextures(4, m_textures);
        for (int i = 0; i < 3; ++i)
            makeTexture(m_textures[i], GL_R8, GL_RED, sizes[i][0], sizes[i][1]);
        makeTexture(m_textures[3], GL_RGBA8, GL_RGBA, ViewWidth, ViewHeight);
        m_gl->glGenFramebuffers(1, &m_fbo);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        m_gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[3], 0);
        return m_gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void draw(const VideoFrame &frame)
    {
        if (QOpenGLContext::currentContext() != &m_context)
            m_context.makeCurrent(&m_surface);
        const auto i420 = frame.videoFrameBuffer()->ToI420();
        const std::uint8_t *planes[3] = {i420->DataY(), i420->DataU(), i420->DataV()};
        const int strides[3] = {i420->StrideY(), i420->StrideU(), i420->StrideV()};
        const int widths[3] = {m_width, (m_width + 1) / 2, (m_width + 1) / 2};
        const int heights[3] = {m_height, (m_height + 1) / 2, (m_height + 1) / 2};
        m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < 3; ++i) {
            m_gl->glActiveTexture(GL_TEXTURE0 + i);
            m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, strides[i]);
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, widths[i], heights[i], GL_RED, GL_UNSIGNED_BYTE, planes[i]);
        }
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        m_gl->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        m_gl->glViewport(0, 0, ViewWidth, ViewHeight);
        m_program->bind();
        m_gl->glBindVertexArray(m_vao);
        m_gl->glDrawArrays(GL_TRIANGLES, 0, 6);
        m_gl->glBindVertexArray(0);
        m_gl->glActiveTexture(GL_TEXTURE0);
        // A frame that is shown is handed to the GPU when drawn, as the
        // view's paint (and any swap) does; without it a software renderer
        // would batch the whole run into one.
        m_gl->glFlush();
    }
    void finish()
    {
        m_context.makeCurrent(&m_surface);
        m_gl->glFinish();
    }

private:
    void makeTexture(GLuint id, GLint internal, GLenum format, int w, int h)
    {
        m_gl->glBindTexture(GL_TEXTURE_2D, id);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_gl->glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    }

    int m_width = 0, m_height = 0;
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    QOpenGLExtraFunctions *m_gl = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    GLuint m_vao = 0, m_vbo = 0, m_textures[4] = {}, m_fbo = 0;
};

std::string listOf(const std::vector<double> &values)
{
    std::string s;
    for (double v : values)
        s += std::to_string(v).substr(0, 6) + " ";
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ktcam_api_init();
    ktcam_log_set_level(4);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const bool shippedOnly = argc > 2 && std::string(argv[2]) == "shipped";
    const std::string side = shippedOnly && argc > 3 ? argv[3] : "";

    const std::pair<int, int> sizes[] = {{1920, 1080}, {3840, 2160}};
    std::printf("as shipped (corrections neutral, no recording, bilinear) against a plain upload-and-draw\n");
    std::printf("%-10s %12s %12s %7s %9s %14s\n", "size", "ours ms/fr", "plain ms/fr", "ratio", "target", "passes 1/2");
    for (const auto &size : sizes) {
        const int w = size.first, h = size.second;
        double makeMs = 0;
        const std::vector<VideoFrame> frames = captureFrames(w, h, makeMs);
        if (frames.empty()) {
            std::fprintf(stderr, "no frames from the simulated camera at %dx%d\n", w, h);
            continue;
        }
        BenchView view;
        view.resize(ViewWidth, ViewHeight);
        view.show();
        while (!view.renderer()->isInitialized())
            app.processEvents();
        view.onStart();
        PlainUploadDraw plain;
        if (!plain.init(w, h)) {
            std::fprintf(stderr, "plain upload-and-draw could not be set up\n");
            return 1;
        }
        std::vector<double> ours, theirs;
        int firstPasses = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            if (side != "plain") {
                for (int i = 0; i < 3; ++i) {
                    view.onFrame(frames[std::size_t(i) % frames.size()]);
                    view.drawSecondPass();
                }
                view.secondPasses = 0;
                const int passesBefore = view.renderer()->firstPassCount();
                t.start();
                for (int i = 0; i < RenderFrames; ++i) {
                    view.onFrame(frames[std::size_t(i) % frames.size()]);
                    view.drawSecondPass();
                }
                view.makeCurrent();
                QOpenGLContext::currentContext()->functions()->glFinish();
                view.doneCurrent();
                ours.push_back(t.nsecsElapsed() / 1e6 / RenderFrames);
                firstPasses = view.renderer()->firstPassCount() - passesBefore;
            }
            if (side == "ours")
                continue;
            plain.draw(frames[0]);
            plain.finish();
            t.start();
            for (int i = 0; i < RenderFrames; ++i)
                plain.draw(frames[std::size_t(i) % frames.size()]);
            plain.finish();
            theirs.push_back(t.nsecsElapsed() / 1e6 / RenderFrames);
        }
        const double a = median(ours), b = median(theirs);
        std::printf("%4dx%-5d %12.2f %12.2f %7.2f %9s %7d/%d\n", w, h, a, b, b > 0 ? a / b : 0,
                    b > 0 && a / b <= 1.15 ? "<=1.15 met" : "NOT met", firstPasses, view.secondPasses);
        std::printf("           rounds: ours %s ms, plain %s ms (median of %d shown)\n", listOf(ours).c_str(),
                    listOf(theirs).c_str(), rounds);
        // Each round's two sides ran back to back: their ratio shares the
        // machine's load of the moment.
        if (ours.size() == theirs.size() && !ours.empty()) {
            std::vector<double> ratios;
            for (std::size_t i = 0; i < ours.size(); ++i)
                ratios.push_back(theirs[i] > 0 ? ours[i] / theirs[i] : 0);
            std::sort(ratios.begin(), ratios.end());
            std::printf("           ratio by round: min %.2f median %.2f max %.2f\n", ratios.front(), median(ratios),
                        ratios.back());
        }
    }

    if (shippedOnly) {
        ktcam_api_destroy();
        return 0;
    }
    std::printf("\nevery correction on and recording, against the same work written directly\n");
    std::printf("%-10s %12s %12s %7s %14s %16s\n", "size", "ours ms/fr", "plain ms/fr", "ratio", "wrap ms/frame",
                "passes 1/2, rec");
    for (const auto &size : sizes) {
        const int w = size.first, h = size.second;
        double makeMs = 0;
        const std::vector<VideoFrame> frames = captureFrames(w, h, makeMs);
        if (frames.empty()) {
            std::fprintf(stderr, "no frames from the simulated camera at %dx%d\n", w, h);
            continue;
        }
        BenchView view;
        view.resize(ViewWidth, ViewHeight);
        view.show();
        while (!view.renderer()->isInitialized())
            app.processEvents();
        view.onStart();
        bench::correctionsOn(view, w, h);
        int recorded = 0;
        QObject::connect(&view, &OpenGLVideoWidget::sendFrameForRecording, [&](VideoFrame) { ++recorded; });
        view.onStartRecording();

        auto ffc = RGB24Buffer::Create(w, h);
        for (int y = 0; y < h; ++y)
            std::fill_n(ffc->MutableData() + std::size_t(y) * ffc->Stride(), 3 * w, std::uint8_t(100 + y * 100 / h));
        PlainPath plain;
        if (!plain.init(w, h, VideoFrame(ffc, 0))) {
            std::fprintf(stderr, "plain OpenGL path could not be set up\n");
            return 1;
        }

        // Rounds alternate between the two, against the noise of a shared machine.
        std::vector<double> ours, theirs;
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < 3; ++i) { // warm-up: resolution set-up, flat-field upload
                view.onFrame(frames[std::size_t(i) % frames.size()]);
                view.drawSecondPass();
            }
            view.firstPasses = view.secondPasses = recorded = 0;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < RenderFrames; ++i) {
                view.onFrame(frames[std::size_t(i) % frames.size()]); // upload, pass 1, read-back
                view.drawSecondPass();                                 // pass 2
            }
            view.makeCurrent();
            QOpenGLContext::currentContext()->functions()->glFinish();
            view.doneCurrent();
            ours.push_back(t.nsecsElapsed() / 1e6 / RenderFrames);

            plain.draw(frames[0]);
            plain.finish();
            plain.recorded = 0;
            t.restart();
            for (int i = 0; i < RenderFrames; ++i)
                plain.draw(frames[std::size_t(i) % frames.size()]);
            plain.finish();
            theirs.push_back(t.nsecsElapsed() / 1e6 / RenderFrames);
        }
        const double a = median(ours), b = median(theirs);
        std::printf("%4dx%-5d %12.2f %12.2f %7.2f %14.3f %7d/%d, %d/%d\n", w, h, a, b, b > 0 ? a / b : 0, makeMs,
                    view.firstPasses, view.secondPasses, recorded, plain.recorded);
        std::printf("           rounds: ours %s ms, plain %s ms (median of %d shown)\n", listOf(ours).c_str(),
                    listOf(theirs).c_str(), rounds);
        view.onStopRecording();
    }
    ktcam_api_destroy();
    return 0;
}
