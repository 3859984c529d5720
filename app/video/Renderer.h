// Renderer: the OpenGL drawing engine behind one OpenGL video view. It keeps
// the latest frame, uploads it as three plane textures, corrects it in a
// first pass into an off-screen frame buffer (multisampled when
// anti-aliasing is on), scales that buffer onto the widget in a second pass
// with point, bilinear, bicubic, Lanczos or area filtering, burns in the
// watermark text, and reads rendered frames back for stills and recording.
// In direct mode (small previews) there is no frame buffer and the widget's
// paint runs the first pass straight into the widget.
// Everything runs in the GUI thread inside the widget's context; one mutex
// serialises drawing, read-back, buffer re-creation, the text list and the
// view transform.
#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QOpenGLBuffer>
#include <QVariant>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/BaseProperty.h"
#include "frame/HistogramInfo.h"
#include "frame/ImageProcess.h"
#include "video/RenderTextInfo.h"
#include "video/VideoAntiAliasingMode.h"
#include "frame/VideoFrame.h"
#include "video/ViewTransform.h"
#include "video/WatermarkLayout.h"

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLVertexArrayObject;
class QOpenGLWidget;

// FreeType handles, kept opaque here.
typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

// One cached watermark glyph: a distance-field texture and its metrics.
struct GlyphInfo
{
    std::unique_ptr<QOpenGLTexture> texture;
    int width = 0;
    int rows = 0;
    int bearingLeft = 0;
    int bearingTop = 0;
    int advance = 0; // 1/64 pixel
};

class Renderer : public QObject
{
    Q_OBJECT

public:
    Renderer(bool frameBufferMode, bool watermarkText, QOpenGLWidget *widget, int antiAliasingMode, int scaleMode);
    ~Renderer() override;

    // One-time set-up; the widget's context must be current.
    void initializeGL();
    // For a set-up ahead of any stream: the planes, read-back buffers and
    // frame buffers, which depend on the picture size, wait for the stream's
    // announced size (or its first frame) instead of being made at the
    // default size first. Call before initializeGL.
    void deferSizeResources();
    // The size the next frames will have, as announced by the stream before
    // its first frame: the size-dependent resources are made now, so that
    // the first frame finds them. The widget's context is made current here.
    void onVideoSizeAnnounced(int width, int height);
    // Whether the size-dependent resources exist (for tests).
    bool hasSizeResources() const { return m_sizeResourcesReady; }

    void setViewTransform(const ViewTransform &transform);
    ViewTransform viewTransform() const;
    void setPaused(bool paused);

    // The watermark text list, each operation under the renderer's mutex.
    int textCount() const;
    bool textAt(int index, RenderTextInfo &info) const;
    bool replaceText(int index, const RenderTextInfo &info);
    void appendText(const RenderTextInfo &info);

    // Inspection for the view and tests.
    int videoWidth() const { return m_videoWidth; }
    int lumaTextureWidth() const { return m_lumaTextureWidth; }
    int chromaTextureWidth() const { return m_chromaTextureWidth; }
    int sampleCount() const { return m_samples; }
    bool hasResolveFramebuffer() const { return m_resolveFbo != nullptr; }
    int scaleMode() const { return m_scaleMode; }
    bool isInitialized() const { return m_initialized; }
    bool flatFieldEnabled() const { return m_ffcEnabled; }
    // The corrections as last set (channel 0 red, 1 green, 2 blue).
    bool negative() const { return m_negative; }
    float blackBalance(int channel) const { return m_blackBalance[channel]; }
    bool histogramEnabled() const { return m_histogramEnabled; }
    const std::vector<HistogramBoundaryInfo> &histogramBoundaries() const { return m_boundaries; }
    bool dyeEnabled() const { return m_dyeEnabled; }
    float dye(int channel) const { return m_dye[channel]; }
    float textScale() const { return m_textScale; }
    // The CPU mirror of the corrections, thread-safe: for pictures made
    // outside the view (paused stills, recorded frames).
    ImageProcess &cpuCorrections() { return m_imageProcess; }
    QMatrix4x4 cameraMatrix() const;
    // Pass 1 draws since construction, and whether the last frame is shown
    // straight from its planes (every correction neutral, nothing to burn in
    // or read back), for tests and the benchmark.
    int firstPassCount() const { return m_firstPassCount; }
    // Whether the next pass 2 draws every pixel of the view opaquely (a
    // frame shown from its planes, the zoomed picture over the whole view):
    // the view's clear before it would be overwritten unseen.
    bool secondPassCoversView() const;
    bool showsPlanesDirectly() const { return m_firstPassStale; }
    // Text layout of one pass, in video pixels (x, y of each drawn line).
    using TextPlacement = WatermarkPlacement;
    std::vector<TextPlacement> layoutTexts();
    float textWidth(const QString &text, float scale);

Q_SIGNALS:
    void renderDone();
    void sendRenderedFrame(VideoFrame frame);
    void sendWatermarkFrame(VideoFrame frame);
    void sendFrameForRecording(VideoFrame frame);
    void changeFFCStatus(bool enable);

public Q_SLOTS:
    void onFrame(VideoFrame frame);
    void blitToDefualtFramebuffer();
    void onDrawToFBO();
    void onSetNegative(bool negative);
    void onSetBlackBalance(float red, float green, float blue);
    void onSetBlackBalanceR(float red);
    void onSetBlackBalanceG(float green);
    void onSetBlackBalanceB(float blue);
    void onStartRecording();
    void onStopRecording();
    void onGetRenderedFrame();
    void onGetWatermarkFrame();
    void onSetFFCAverageFrame(VideoFrame frame);
    void onSetFFCStatus(bool enable);
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max);
    void onSetDye(bool enable, float red, float green, float blue);
    void onSetAntiAliasing(VideoAntiAliasingMode mode, int samples);
    void onBasePropertyChanged(BaseProperty property, QVariant var);

private:
    void makeCurrentAndBind();
    void bindWidgetFramebuffer();
    bool buildFirstPass();
    void buildSecondPass();
    void resetForResolutionChangde();
    // A new picture size: resources and the flat-field check; m_mutex held.
    void setVideoSizeLocked(int width, int height);
    void RecreateTextures();
    void recreateFramebuffers();
    void uploadFlatFieldLocked();
    // The three planes of the latest frame into their textures; m_mutex held.
    bool uploadPlanesLocked();
    // Whether the frame buffer must hold the corrected picture: a correction
    // changes it, text is burnt in, a read-back wants it, or the scaling
    // filter samples it. Otherwise pass 2 draws from the planes. m_mutex held.
    bool firstPassNeededLocked() const;
    // Pass 1 into the frame buffer; with read-backs, the requested and the
    // recorded frame come back. m_mutex held, the context current.
    void drawFirstPassLocked(bool readBacks, VideoFrame &rendered, VideoFrame &recorded);
    bool drawPlanesToWidgetLocked();
    void updateCameraMatrix();

    VideoFrame readBackFrame();
    VideoFrame readBackFrameForRecording();
    VideoFrame frameFromPackBuffer(QOpenGLBuffer &buffer);

    void setUpText();
    bool loadGlyph(char16_t code);
    void drawTexts();
    void renderText(QOpenGLShaderProgram *program, const QString &text, float x, float y, float scale,
                    const QColor &color);
    void releaseFont();

    mutable std::mutex m_mutex;
    QOpenGLWidget *m_widget;
    bool m_frameBufferMode;
    bool m_watermarkText;
    int m_videoWidth = 1920;
    int m_videoHeight = 1080;
    int m_lumaTextureWidth = 1920;
    int m_chromaTextureWidth = 960;
    bool m_negative = false;
    float m_blackBalance[3] = {0.f, 0.f, 0.f};
    // The offsets the shader holds: a negative one leaves the last in force.
    float m_blackBalanceInForce[3] = {0.f, 0.f, 0.f};
    // The planes hold the latest frame; the frame buffer does not.
    bool m_planesUploaded = false;
    bool m_firstPassStale = false;
    int m_firstPassCount = 0;
    bool m_initialized = false;
    // m_videoWidth x m_videoHeight is a size to make resources for (the
    // default one until deferSizeResources), and they exist.
    bool m_sizeKnown = true;
    bool m_sizeResourcesReady = false;

    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    std::unique_ptr<QOpenGLFramebufferObject> m_resolveFbo;

    std::unique_ptr<QOpenGLVertexArrayObject> m_vao;
    QOpenGLBuffer m_vbo{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_ibo{QOpenGLBuffer::IndexBuffer};
    std::vector<std::unique_ptr<QOpenGLTexture>> m_planeTextures;

    std::unique_ptr<QOpenGLShaderProgram> m_yuvProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_textProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_rgbProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_bicubicProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_lanczosProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_areaProgram;
    // Pass 2 from the planes, converting as pass 1 does.
    std::unique_ptr<QOpenGLShaderProgram> m_planesProgram;

    std::unique_ptr<QOpenGLVertexArrayObject> m_cameraVao;
    QOpenGLBuffer m_cameraVbo{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer m_cameraIbo{QOpenGLBuffer::IndexBuffer};

    std::unique_ptr<QOpenGLVertexArrayObject> m_textVao;
    QOpenGLBuffer m_textVbo{QOpenGLBuffer::VertexBuffer};

    int m_pboIndex = 0;
    int m_pboNextIndex = 1;
    std::vector<QOpenGLBuffer> m_pbos;

    bool m_recording = false;
    bool m_renderedFrameRequested = false;
    bool m_firstRecordingFrame = true;

    float m_textScale = 1.f;
    std::map<char16_t, GlyphInfo> m_glyphs;
    bool m_textReady = false;
    QMatrix4x4 m_textProjection;
    std::vector<RenderTextInfo> m_texts;
    FT_Library m_ftLibrary = nullptr;
    FT_Face m_ftFace = nullptr;
    QByteArray m_fontBytes;
    bool m_fontLoaded = false;

    std::unique_ptr<QOpenGLTexture> m_ffcTexture;
    bool m_ffcEnabled = false;
    VideoFrame m_ffcAverageFrame;
    float m_ffcMean[3] = {0.f, 0.f, 0.f};
    bool m_ffcUploadPending = false;

    bool m_histogramEnabled = false;
    std::vector<HistogramBoundaryInfo> m_boundaries;
    int m_boundaryMax = 255;

    bool m_dyeEnabled = false;
    float m_dye[3] = {1.f, 1.f, 1.f};

    bool m_paused = false;
    VideoFrame m_latestFrame;
    ImageProcess m_imageProcess;

    int m_antiAliasingMode = 0;
    int m_samples = 0;
    // The sample count to come back to when anti-aliasing is switched on
    // again without a count of its own.
    int m_lastSamples = 4;
    int m_scaleMode = 1;

    ViewTransform m_viewTransform;
    QMatrix4x4 m_cameraMatrix;
};
