// The renderer under a real OpenGL context: every program builds for the
// detected GLSL version; a known frame rendered in pass 1 and read back
// matches the CPU corrections, for I420 and RGB input and each correction;
// the read-back is the right way up; pass 2 reproduces the frame with each
// scaling filter; recording lags one frame; anti-aliasing switches keep a
// working sample count; flat-field frames of the wrong size are refused;
// watermark text is laid out by its corners and burnt into the picture;
// frames that nothing changes are shown from their planes without pass 1,
// in pass 1's colours, and the view is cleared only where the picture does
// not cover it.
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstdint>

#include "frame/I420Buffer.h"
#include "frame/ImageProcess.h"
#include "video/OpenGLVideoWidget.h"
#include "frame/RGB24Buffer.h"
#include "video/Renderer.h"
#include "video/ShaderProgram.h"
#include "frame/VideoFrameConversions.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;

// A smooth colour gradient, so that 4:2:0 chroma and filtering barely
// change it.
VideoFrame gradientRgb(int w = W, int h = H)
{
    auto b = RGB24Buffer::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t *p = b->MutableData() + y * b->Stride() + 3 * x;
            p[0] = std::uint8_t(40 + 160 * x / w);
            p[1] = std::uint8_t(60 + 120 * y / h);
            p[2] = std::uint8_t(180 - 100 * (x + y) / (w + h));
        }
    return VideoFrame(b, 1);
}

// A luma ramp under one fixed colour: coloured, varying in every channel,
// and with nothing for chroma filtering to change.
VideoFrame tintedRamp()
{
    auto b = I420Buffer::Create(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            b->MutableDataY()[y * b->StrideY() + x] = std::uint8_t(30 + 2 * x + y);
    memset(b->MutableDataU(), 150, size_t(b->StrideU() * H / 2));
    memset(b->MutableDataV(), 110, size_t(b->StrideV() * H / 2));
    return VideoFrame(b, 1);
}

VideoFrame asRgb(const VideoFrame &i420)
{
    return VideoFrame(i420ToRGB24Buffer(*i420.videoFrameBuffer()->GetI420()), i420.timestampUs());
}

VideoFrame asI420(const VideoFrame &rgb)
{
    return VideoFrame(rgb.videoFrameBuffer()->ToI420(), rgb.timestampUs());
}

// The CPU's corrected picture as RGB24 (uncorrected I420 comes back as is).
VideoFrame cpuReference(ImageProcess &cpu, const VideoFrame &frame)
{
    const VideoFrame out = cpu.processVideoFrame(frame);
    if (const I420BufferInterface *yuv = out.videoFrameBuffer()->GetI420())
        return VideoFrame(i420ToRGB24Buffer(*yuv), out.timestampUs());
    return out;
}

// The largest per-byte difference between two RGB24 frames of equal size.
int maxDifference(const VideoFrame &a, const VideoFrame &b)
{
    const auto &x = static_cast<const RGB24BufferInterface &>(*a.videoFrameBuffer());
    const auto &y = static_cast<const RGB24BufferInterface &>(*b.videoFrameBuffer());
    int worst = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < 3 * x.width(); ++c)
            worst = std::max(worst, std::abs(int(x.Data()[r * x.Stride() + c]) - int(y.Data()[r * y.Stride() + c])));
    return worst;
}

} // namespace

class RendererTest : public QObject
{
    Q_OBJECT

    OpenGLVideoWidget *m_view = nullptr;
    Renderer *m_renderer = nullptr;

    // Renders one frame and returns the read-back of pass 1.
    VideoFrame renderAndReadBack(const VideoFrame &frame)
    {
        QSignalSpy spy(m_view, &OpenGLVideoWidget::sendRenderedFrame);
        Q_EMIT m_view->getRenderedFrame();
        m_view->onFrame(frame);
        return spy.count() == 1 ? spy[0][0].value<VideoFrame>() : VideoFrame();
    }

    void resetCorrections()
    {
        m_view->onSetNegative(false);
        m_view->onSetBlackBalance(0.f, 0.f, 0.f);
        m_view->onSetFFCStatus(false);
        m_view->onSetHistogramStatus(false);
        m_view->onSetDye(false, 1.f, 1.f, 1.f);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_view = new OpenGLVideoWidget(nullptr, true, true);
        m_view->resize(W, H);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
        QTRY_VERIFY(m_view->context() && m_view->context()->isValid());
        m_view->onStart();
        QVERIFY(m_view->isStarted());
        m_renderer = m_view->renderer();
        QTRY_VERIFY(m_renderer->isInitialized());
    }

    void cleanupTestCase()
    {
        delete m_view;
    }

    void cleanup()
    {
        resetCorrections();
    }

    void programsBuild_data()
    {
        QTest::addColumn<QString>("vertex");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("yuv") << "video.vert" << "video_yuv.frag";
        QTest::newRow("rgb") << "video_camera.vert" << "video_rgb.frag";
        QTest::newRow("bicubic") << "video_camera.vert" << "bicubic_scale.frag";
        QTest::newRow("lanczos") << "video_camera.vert" << "lanczos_scale.frag";
        QTest::newRow("area") << "video_camera.vert" << "area_scale.frag";
        QTest::newRow("text") << "text.vert" << "text.frag";
    }
    void programsBuild()
    {
        QFETCH(QString, vertex);
        QFETCH(QString, fragment);
        m_view->makeCurrent();
        QVERIFY(GLSLVersion() >= 330);
        const QString prologue = shaderPrologue(QOpenGLShader::Fragment);
        QVERIFY(prologue.startsWith(QStringLiteral("#version %1\n").arg(GLSLVersion())));
        QVERIFY(prologue.contains("out vec4 gl_FragColor;"));
        const auto program = createShaderProgram(":/shaders/" + vertex, ":/shaders/" + fragment);
        QVERIFY(program);
        QVERIFY(program->isLinked());
        m_view->doneCurrent();
    }

    void missingSourceGivesNoProgram()
    {
        m_view->makeCurrent();
        QTest::ignoreMessage(QtDebugMsg, "Open fragrament source file failed");
        QVERIFY(!createShaderProgram(":/shaders/video.vert", ":/shaders/none.frag"));
        m_view->doneCurrent();
    }

    void firstPassMatchesCpu_data()
    {
        QTest::addColumn<bool>("i420");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<int>("tolerance");
        const char *corrections[] = {"none", "negative", "blackbalance", "stretch", "flatstretch", "dye", "flatfield"};
        // Rounding only, scaled by the gain of the stretch (up to 2.55).
        const int tolerances[] = {2, 2, 2, 6, 6, 2, 4};
        for (bool i420 : {true, false})
            for (int i = 0; i < 7; ++i)
                QTest::newRow(qPrintable(QString("%1 %2").arg(i420 ? "i420" : "rgb", corrections[i])))
                    << i420 << QString(corrections[i]) << tolerances[i] + (i420 ? 0 : 1); // RGB: 4:2:0 round trip
    }
    void firstPassMatchesCpu()
    {
        QFETCH(bool, i420);
        QFETCH(QString, correction);
        QFETCH(int, tolerance);
        ImageProcess cpu;
        if (correction == "negative") {
            m_view->onSetNegative(true);
            cpu.onSetNegative(true);
        } else if (correction == "blackbalance") {
            m_view->onSetBlackBalance(30 / 255.f, 10 / 255.f, 50 / 255.f);
            cpu.onSetBlackBalance(30, 10, 50);
        } else if (correction == "stretch" || correction == "flatstretch") {
            const std::vector<HistogramBoundaryInfo> bounds{{0, 50, 220}, {1, 70, 170}, {2, 80, 80}};
            m_view->onSetHistogramBoundaries(bounds, 255);
            m_view->onSetHistogramStatus(true);
            cpu.onSetHistogramBoundaries(bounds);
            cpu.onSetHistogramStatus(true);
        } else if (correction == "dye") {
            m_view->onSetDye(true, 0.5f, 1.2f, 0.8f);
            cpu.onSetDye(true, 0.5f, 1.2f, 0.8f);
        }
        if (correction == "flatfield" || correction == "flatstretch") {
            // A vignette: bright centre, darker corners.
            auto avg = RGB24Buffer::Create(W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const int v = 200 - int(std::hypot(x - W / 2, y - H / 2) * 2);
                    std::uint8_t *p = avg->MutableData() + y * avg->Stride() + 3 * x;
                    p[0] = p[1] = p[2] = std::uint8_t(v);
                }
            m_view->onSetFFCAverageFrame(VideoFrame(avg, 0));
            m_view->onSetFFCStatus(true);
            cpu.onSetFFCAverageFrame(VideoFrame(avg, 0));
            cpu.onSetFFCStatus(true);
        }
        const VideoFrame source = i420 ? tintedRamp() : asRgb(tintedRamp());
        const VideoFrame gpu = renderAndReadBack(source);
        QVERIFY(!gpu.isEmpty());
        QCOMPARE(gpu.width(), W);
        QCOMPARE(gpu.height(), H);
        // The CPU reference takes the same I420 picture the GPU saw.
        const VideoFrame expected = cpuReference(cpu, i420 ? tintedRamp() : asI420(asRgb(tintedRamp())));
        QVERIFY2(maxDifference(gpu, expected) <= tolerance,
                 qPrintable(QString("max difference %1").arg(maxDifference(gpu, expected))));
    }

    void readBackIsRightWayUp()
    {
        // Top half red, bottom half blue, left quarter of the top green.
        auto b = RGB24Buffer::Create(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                std::uint8_t *p = b->MutableData() + y * b->Stride() + 3 * x;
                const bool top = y < H / 2;
                p[0] = top && x >= W / 4 ? 220 : 20;
                p[1] = top && x < W / 4 ? 220 : 20;
                p[2] = top ? 20 : 220;
            }
        const VideoFrame gpu = renderAndReadBack(VideoFrame(b, 0));
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*gpu.videoFrameBuffer());
        const std::uint8_t *topRight = rgb.Data() + 2 * rgb.Stride() + 3 * (W - 3);
        const std::uint8_t *topLeft = rgb.Data() + 2 * rgb.Stride() + 3 * 2;
        const std::uint8_t *bottom = rgb.Data() + (H - 3) * rgb.Stride() + 3 * (W / 2);
        QVERIFY(topRight[0] > 180 && topRight[2] < 60);
        QVERIFY(topLeft[1] > 180 && topLeft[0] < 60);
        QVERIFY(bottom[2] > 180 && bottom[0] < 60);
    }

    void secondPassFilters_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("tolerance");
        const char *names[] = {"point", "bilinear", "bicubic", "lanczos", "area"};
        for (int mode = 0; mode < 5; ++mode) {
            QTest::newRow(qPrintable(QString("%1 same size").arg(names[mode]))) << mode << W << 4;
            QTest::newRow(qPrintable(QString("%1 half size").arg(names[mode]))) << mode << W / 2 << 8;
        }
        QTest::newRow("unknown mode as bilinear") << 7 << W << 4;
    }
    void secondPassFilters()
    {
        QFETCH(int, mode);
        QFETCH(int, viewWidth);
        QFETCH(int, tolerance);
        const int viewHeight = viewWidth * H / W;
        m_view->resize(viewWidth, viewHeight);
        m_renderer->onBasePropertyChanged(BaseProperty::VideoScaleMode, mode);
        QCOMPARE(m_renderer->scaleMode(), mode);
        const VideoFrame gpu = renderAndReadBack(asI420(gradientRgb()));
        QVERIFY(!gpu.isEmpty());
        const QImage shown = m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
        const qreal ratio = m_view->devicePixelRatioF();
        QCOMPARE(shown.width(), int(viewWidth * ratio));
        // Reference: pass 1's picture scaled smoothly to the view.
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*gpu.videoFrameBuffer());
        const QImage reference = QImage(rgb.Data(), W, H, rgb.Stride(), QImage::Format_RGB888)
                                     .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int worst = 0;
        // Borders differ by filter edge handling; compare the inside.
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x) {
                const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(worst <= tolerance, qPrintable(QString("max difference %1").arg(worst)));
        m_view->resize(W, H);
        m_renderer->onBasePropertyChanged(BaseProperty::VideoScaleMode, 1);
    }

    // What the view shows, compared with the CPU's picture of a frame scaled
    // to it (the inside only: filters treat the edges each their own way).
    int shownDifference(const VideoFrame &expected)
    {
        const QImage shown = m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*expected.videoFrameBuffer());
        const QImage reference = QImage(rgb.Data(), rgb.width(), rgb.height(), rgb.Stride(), QImage::Format_RGB888)
                                     .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int worst = 0;
        for (int y = 2; y < shown.height() - 2; ++y)
            for (int x = 2; x < shown.width() - 2; ++x) {
                const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        return worst;
    }

    // Frames no correction changes go to the view from their planes, without
    // pass 1, and look as pass 1 would make them; a correction, a request
    // or a filter that needs the corrected picture brings pass 1 back, and
    // what the view shows is never a stale picture of either path.
    void neutralFramesSkipTheFirstPass_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("negated");
        QTest::newRow("all off") << "none" << true << false;
        QTest::newRow("dye 1, 1, 1") << "unit dye" << true << false;
        QTest::newRow("stretch 0 to max") << "full stretch" << true << false;
        QTest::newRow("point scaling") << "point" << true << false;
        QTest::newRow("negative") << "negative" << false << true;
        QTest::newRow("black balance") << "black balance" << false << false;
        QTest::newRow("bicubic scaling") << "bicubic" << false << false;
        QTest::newRow("recording") << "recording" << false << false;
        QTest::newRow("watermark text") << "text" << false << false;
    }
    void neutralFramesSkipTheFirstPass()
    {
        QFETCH(QString, setting);
        QFETCH(bool, direct);
        QFETCH(bool, negated);
        m_view->resize(W / 2, H / 2);
        RenderTextInfo text;
        text.id = 5; // an id the layout test gives its own line later
        text.text = QStringLiteral("T");
        text.position = 3;
        text.fontSize = 8;
        text.color = Qt::white;
        if (setting == "unit dye")
            m_view->onSetDye(true, 1.f, 1.f, 1.f);
        else if (setting == "full stretch") {
            m_view->onSetHistogramBoundaries({{0, 0, 255}, {1, 0, 255}, {2, 0, 255}}, 255);
            m_view->onSetHistogramStatus(true);
        } else if (setting == "point")
            m_renderer->onBasePropertyChanged(BaseProperty::VideoScaleMode, 0);
        else if (setting == "negative")
            m_view->onSetNegative(true);
        else if (setting == "black balance")
            m_view->onSetBlackBalance(0.f, 0.1f, 0.f);
        else if (setting == "bicubic")
            m_renderer->onBasePropertyChanged(BaseProperty::VideoScaleMode, 2);
        else if (setting == "recording")
            m_view->onStartRecording();
        else if (setting == "text") {
            text.enabled = true;
            m_view->onUpdateWatermarkText(text);
        }

        const VideoFrame frame = asI420(gradientRgb());
        const int before = m_renderer->firstPassCount();
        m_view->onFrame(frame);
        QCOMPARE(m_renderer->firstPassCount() - before, direct ? 0 : 1);
        QCOMPARE(m_renderer->showsPlanesDirectly(), direct);
        ImageProcess cpu;
        cpu.onSetNegative(negated);
        if (setting != "black balance" && setting != "text")
            QVERIFY2(shownDifference(cpuReference(cpu, frame)) <= 8,
                     qPrintable(QString("max difference %1").arg(shownDifference(cpuReference(cpu, frame)))));

        // The watermark frame and a rendered frame are the picture of now,
        // whichever way the view was drawn.
        if (direct) {
            QSignalSpy watermark(m_view, &OpenGLVideoWidget::sendWatermarkFrame);
            Q_EMIT m_view->getWatermarkFrame();
            QCOMPARE(watermark.count(), 1);
            const int watermarkDifference = maxDifference(watermark[0][0].value<VideoFrame>(), cpuReference(cpu, frame));
            // Chroma filtered by the GPU, not by the CPU's conversion: a few
            // steps on this gradient; a stale or empty picture is far off.
            QVERIFY2(watermarkDifference <= 8, qPrintable(QString("max difference %1").arg(watermarkDifference)));
            QVERIFY(maxDifference(renderAndReadBack(frame), cpuReference(cpu, frame)) <= 8);
            m_view->onFrame(frame);
            QVERIFY(m_renderer->showsPlanesDirectly());
            // A correction from here on: pass 1 again, and the view shows it.
            m_view->onSetNegative(true);
            m_view->onFrame(frame);
            QVERIFY(!m_renderer->showsPlanesDirectly());
            ImageProcess negative;
            negative.onSetNegative(true);
            QVERIFY(shownDifference(cpuReference(negative, frame)) <= 8);
            m_view->onSetNegative(false);
            m_view->onFrame(frame);
            QVERIFY(shownDifference(cpuReference(cpu, frame)) <= 8);
        }

        m_view->onStopRecording();
        text.enabled = false;
        m_view->onUpdateWatermarkText(text);
        m_renderer->onBasePropertyChanged(BaseProperty::VideoScaleMode, 1);
        m_view->resize(W, H);
    }

    // The planes' own conversion gives pass 1's colours: at the frame's
    // size both sample the planes at the same points, and with nothing to
    // correct pass 1 is the colour matrix alone. Every Y, U and V value.
    void planesConvertAsTheColourMatrix()
    {
        auto b = I420Buffer::Create(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                b->MutableDataY()[y * b->StrideY() + x] = std::uint8_t(4 * x + (y & 3));
        for (int y = 0; y < H / 2; ++y)
            for (int x = 0; x < W / 2; ++x) {
                b->MutableDataU()[y * b->StrideU() + x] = std::uint8_t(8 * x + (y & 7));
                b->MutableDataV()[y * b->StrideV() + x] = std::uint8_t(255 - 10 * y - (x & 7));
            }
        const VideoFrame frame(b, 1);
        const VideoFrame firstPass = renderAndReadBack(frame);
        QVERIFY(!firstPass.isEmpty());
        m_view->onFrame(frame);
        QVERIFY(m_renderer->showsPlanesDirectly());
        const QImage shown = m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
        QCOMPARE(shown.size(), QSize(W, H));
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*firstPass.videoFrameBuffer());
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < 3 * W; ++x)
                worst = std::max(worst, std::abs(int(shown.constScanLine(y)[x]) - int(rgb.Data()[y * rgb.Stride() + x])));
        // Float rounding of a differently grouped sum may move a colour that
        // sits on a rounding edge by one step, no more.
        QVERIFY2(worst <= 1, qPrintable(QString("max difference %1").arg(worst)));
    }

    // A frame shown from its planes over the whole view is not cleared
    // first; a picture moved off part of the view still leaves black there,
    // not what the view showed before.
    void viewClearedWhereThePictureLeavesIt_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("viewScaleX");
        QTest::addColumn<bool>("covers");
        QTest::newRow("fitted") << 1.f << 1.f << true;
        QTest::newRow("zoomed in") << 2.f << 1.f << true;
        QTest::newRow("moved right by a quarter of the view") << 1.f << 1.5f << false;
    }
    void viewClearedWhereThePictureLeavesIt()
    {
        QFETCH(float, scale);
        QFETCH(float, viewScaleX);
        QFETCH(bool, covers);
        auto white = I420Buffer::Create(W, H);
        memset(white->MutableDataY(), 235, size_t(white->StrideY() * H));
        memset(white->MutableDataU(), 128, size_t(white->StrideU() * H / 2));
        memset(white->MutableDataV(), 128, size_t(white->StrideV() * H / 2));
        m_view->onFrame(VideoFrame(white, 1));
        QVERIFY(m_renderer->secondPassCoversView());
        m_view->grabFramebuffer(); // the view now holds white everywhere

        ViewTransform t;
        t.scale = scale;
        t.viewScaleX = viewScaleX;
        t.scrollX = t.scrollY = 0.5f;
        m_view->setViewTransform(t);
        m_view->onFrame(asI420(gradientRgb()));
        QCOMPARE(m_renderer->secondPassCoversView(), covers);
        const QImage shown = m_view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
        m_view->setViewTransform(ViewTransform());
        // The gradient's brightest byte is 200: white anywhere is a stale picture.
        int stale = 0, black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                stale += qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
                black += qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
            }
        QCOMPARE(stale, 0);
        if (covers)
            QCOMPARE(black, 0);
        else // the left quarter, every row
            QVERIFY2(black >= shown.width() / 4 * shown.height() - shown.height(), qPrintable(QString::number(black)));
    }

    void recordingLagsOneFrame()
    {
        QSignalSpy recorded(m_view, &OpenGLVideoWidget::sendFrameForRecording);
        m_view->onStartRecording();
        m_view->onFrame(asI420(gradientRgb()));
        QCOMPARE(recorded.count(), 0);
        m_view->onFrame(asI420(gradientRgb()));
        m_view->onFrame(asI420(gradientRgb()));
        QCOMPARE(recorded.count(), 2);
        const VideoFrame frame = recorded.last()[0].value<VideoFrame>();
        QCOMPARE(frame.width(), W);
        QVERIFY(std::abs(frame.timestampUs() / 1000 - QDateTime::currentMSecsSinceEpoch()) < 5000);
        m_view->onStopRecording();
        m_view->onFrame(asI420(gradientRgb()));
        QCOMPARE(recorded.count(), 2);
    }

    void antiAliasingKeepsWorkingSamples()
    {
        m_renderer->onSetAntiAliasing(AntiAliasingMultisample, 4);
        QCOMPARE(m_renderer->sampleCount(), 4);
        QVERIFY(m_renderer->hasResolveFramebuffer());
        ImageProcess plain;
        QVERIFY(maxDifference(renderAndReadBack(tintedRamp()), cpuReference(plain, tintedRamp())) <= 2);
        m_renderer->onBasePropertyChanged(BaseProperty::VideoAntiAliasingMode, 0);
        QCOMPARE(m_renderer->sampleCount(), 0);
        QVERIFY(!m_renderer->hasResolveFramebuffer());
        // Back on through the mode alone: the last working count returns.
        m_renderer->onBasePropertyChanged(BaseProperty::VideoAntiAliasingMode, 1);
        QCOMPARE(m_renderer->sampleCount(), 4);
        QVERIFY(m_renderer->hasResolveFramebuffer());
        m_renderer->onBasePropertyChanged(BaseProperty::VideoAntiAliasingSamples, 2);
        QCOMPARE(m_renderer->sampleCount(), 2);
        const VideoFrame gpu = renderAndReadBack(tintedRamp());
        QVERIFY(maxDifference(gpu, cpuReference(plain, tintedRamp())) <= 2);
        m_renderer->onSetAntiAliasing(AntiAliasingOff, 0);
    }

    void resolutionChangeAndFlatFieldSize()
    {
        QSignalSpy ffc(m_view, &OpenGLVideoWidget::changeFFCStatus);
        auto avg = RGB24Buffer::Create(W, H);
        memset(avg->MutableData(), 128, size_t(avg->size()));
        m_view->onSetFFCAverageFrame(VideoFrame(avg, 0));
        m_view->onSetFFCStatus(true);
        // Same size: flat field stays on.
        renderAndReadBack(asI420(gradientRgb()));
        QCOMPARE(ffc.count(), 0);
        // A frame of another size: textures re-made, flat field switched off.
        const VideoFrame wider = asI420(gradientRgb(W + 8, H));
        QVERIFY(!renderAndReadBack(wider).isEmpty());
        QCOMPARE(m_renderer->videoWidth(), W + 8);
        QCOMPARE(m_renderer->lumaTextureWidth(), W + 8);
        QCOMPARE(ffc.count(), 1);
        QCOMPARE(ffc[0][0].toBool(), false);
        QVERIFY(!m_renderer->flatFieldEnabled());
        // Switched on again with the old, smaller average: never uploaded.
        m_view->onSetFFCAverageFrame(VideoFrame(avg, 0));
        m_view->onSetFFCStatus(true);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not match the video"));
        QVERIFY(!renderAndReadBack(wider).isEmpty());
        m_view->onFrame(asI420(gradientRgb(1281, 8)));
        QCOMPARE(m_renderer->lumaTextureWidth(), 1284);
        QCOMPARE(m_renderer->chromaTextureWidth(), 644);
        m_view->onFrame(asI420(gradientRgb()));
    }

    void pausedViewAnswersFromCpu()
    {
        m_view->onFrame(asI420(gradientRgb()));
        m_view->setPaused(true);
        m_view->onSetNegative(true);
        QSignalSpy spy(m_view, &OpenGLVideoWidget::sendRenderedFrame);
        Q_EMIT m_view->getRenderedFrame();
        QCOMPARE(spy.count(), 1);
        const VideoFrame frame = spy[0][0].value<VideoFrame>();
        QCOMPARE(frame.bufferType(), 8);
        ImageProcess cpu;
        cpu.onSetNegative(true);
        QCOMPARE(maxDifference(frame, cpuReference(cpu, asI420(gradientRgb()))), 0);
        m_view->setPaused(false);
    }

    void cameraMatrix_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<float>("fit");
        QTest::addColumn<float>("view");
        QTest::addColumn<bool>("identity");
        QTest::newRow("smaller than fit") << 0.5f << 1.f << 1.f << true;
        QTest::newRow("at fit") << 1.f << 1.f << 1.f << true;
        QTest::newRow("zoomed in") << 2.f << 1.f << 1.f << false;
    }
    void cameraMatrix()
    {
        QFETCH(float, scale);
        QFETCH(float, fit);
        QFETCH(float, view);
        QFETCH(bool, identity);
        ViewTransform t;
        t.scale = scale;
        t.fitScale = fit;
        t.viewScaleX = t.viewScaleY = view;
        t.scrollX = t.scrollY = 0.5f;
        m_view->setViewTransform(t);
        QCOMPARE(m_view->viewTransform().scale, scale);
        QCOMPARE(m_renderer->cameraMatrix().isIdentity(), identity);
        if (!identity) // centred: only the zoom
            QCOMPARE(m_renderer->cameraMatrix().map(QVector3D(0.5f, 0.5f, 0.f)), QVector3D(1.f, 1.f, 0.f));
        m_view->setViewTransform(ViewTransform());
    }

    void watermarkLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("scale");
        QTest::newRow("1920x1080") << 1920 << 1080 << 1.f;
        QTest::newRow("3840x2160") << 3840 << 2160 << 2.f;
        QTest::newRow("640x360") << 640 << 360 << 0.4f;
    }
    void watermarkLayout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, scale);
        m_view->onFrame(asI420(gradientRgb(width, height)));
        QCOMPARE(m_renderer->textScale(), scale);
        auto line = [](int id, const QString &text, int position) {
            RenderTextInfo info;
            info.id = id;
            info.text = text;
            info.position = position;
            info.enabled = true;
            return info;
        };
        m_view->onUpdateWatermarkText(line(2, "ii", 1));
        m_view->onUpdateWatermarkText(line(1, "WWWWW", 1));
        m_view->onUpdateWatermarkText(line(3, "WWWWW", 2));
        m_view->onUpdateWatermarkText(line(4, "ii", 2));
        m_view->onUpdateWatermarkText(line(5, "hidden", 9)); // no corner: skipped
        m_view->makeCurrent();
        const auto placements = m_renderer->layoutTexts();
        m_view->doneCurrent();
        QCOMPARE(int(placements.size()), 4);
        // Corner 1: ascending id, baseline 25 above the bottom, the second
        // line 35.2 higher; the narrower centred on the wider.
        const auto &wide = placements[0];
        const auto &narrow = placements[1];
        QCOMPARE(wide.id, 1);
        QCOMPARE(narrow.id, 2);
        QVERIFY(wide.width > narrow.width && narrow.width > 0);
        QVERIFY(qFuzzyCompare(wide.x, 25 * scale));
        QVERIFY(qFuzzyCompare(wide.y, 25 * scale));
        QVERIFY(qAbs(narrow.y - (25 + 35.2f) * scale) < 1e-3f);
        QVERIFY(qAbs(narrow.x - (25 * scale + (wide.width - narrow.width) / 2)) < 1e-3f);
        // Corner 2 is right-anchored: the narrower is shifted left instead.
        QCOMPARE(placements[2].id, 3);
        QVERIFY(qAbs(placements[3].x - (-25 * scale - (placements[2].width - placements[3].width) / 2)) < 1e-3f);
        QVERIFY(qAbs(placements[3].y - (-25 - 35.2f) * scale) < 1e-3f);
        // Hide them again for the other tests.
        for (int id = 1; id <= 5; ++id) {
            RenderTextInfo off = line(id, "", 0);
            off.enabled = false;
            m_view->onUpdateWatermarkText(off);
        }
        QCOMPARE(m_renderer->textCount(), 5);
        m_view->onFrame(asI420(gradientRgb()));
    }

    void watermarkIsBurntIn()
    {
        RenderTextInfo info;
        info.id = 10;
        info.text = QStringLiteral("HH");
        info.position = 0;
        info.fontSize = 96;
        info.color = Qt::white;
        info.enabled = true;
        // A black picture: text pixels are the only bright ones.
        auto black = I420Buffer::Create(640, 360);
        memset(black->MutableDataY(), 16, size_t(black->StrideY() * 360));
        memset(black->MutableDataU(), 128, size_t(black->StrideU() * 180));
        memset(black->MutableDataV(), 128, size_t(black->StrideV() * 180));
        const VideoFrame frame(black, 0);
        m_view->onUpdateWatermarkText(info);
        const VideoFrame rendered = renderAndReadBack(frame); // without text
        QSignalSpy watermark(m_view, &OpenGLVideoWidget::sendWatermarkFrame);
        Q_EMIT m_view->getWatermarkFrame();
        QCOMPARE(watermark.count(), 1);
        const VideoFrame marked = watermark[0][0].value<VideoFrame>();
        auto brightTopLeft = [](const VideoFrame &f) {
            const auto &b = static_cast<const RGB24BufferInterface &>(*f.videoFrameBuffer());
            int count = 0;
            for (int y = 0; y < b.height() / 3; ++y)
                for (int x = 0; x < b.width() / 3; ++x)
                    count += b.Data()[y * b.Stride() + 3 * x] > 128;
            return count;
        };
        QCOMPARE(brightTopLeft(rendered), 0);
        QVERIFY(brightTopLeft(marked) > 100);
        info.enabled = false;
        m_view->onUpdateWatermarkText(info);
        m_view->onFrame(frame);
        Q_EMIT m_view->getWatermarkFrame();
        QCOMPARE(brightTopLeft(watermark.last()[0].value<VideoFrame>()), 0);
    }
};

QTEST_MAIN(RendererTest)
#include "test_gui_renderer.moc"
