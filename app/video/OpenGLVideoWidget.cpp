// The live video widget: version check, start and stop, and the relay of
// frames, corrections and read-back signals to and from its renderer.
#include "video/OpenGLVideoWidget.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <cstdio>

#include "foundation/FirstExpose.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "video/Renderer.h"

namespace {
int baseSetting(BaseProperty property, int fallback)
{
    QVariant value(fallback);
    SettingIni::instance()->getBaseProperty(property, value);
    return value.toInt();
}
} // namespace

OpenGLVideoWidget::OpenGLVideoWidget(QWidget *parent, bool frameBufferMode, bool watermarkText)
    : QOpenGLWidget(parent)
    , m_frameBufferMode(frameBufferMode)
    , m_watermarkText(watermarkText)
{
    const int antiAliasing = baseSetting(BaseProperty::VideoAntiAliasingMode, 0);
    const int scaleMode = baseSetting(BaseProperty::VideoScaleMode, 1);
    m_renderer = new Renderer(frameBufferMode, watermarkText, this, antiAliasing, scaleMode);
    connect(SettingIni::instance(), &SettingIni::basePropertyChanged, m_renderer, &Renderer::onBasePropertyChanged);
}

OpenGLVideoWidget::~OpenGLVideoWidget()
{
    delete m_renderer;
}

bool OpenGLVideoWidget::checkOpenGLVersion(float required)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context) {
        qWarning("%s: current context is null", "OpenGLVideoWidget::checkOpenGLVersion");
        return false;
    }
    const char *text = reinterpret_cast<const char *>(context->functions()->glGetString(GL_VERSION));
    int major = 0, minor = 0;
    float version = 1.0f;
    if (text && (std::sscanf(text, "%d.%d", &major, &minor) == 2 || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) == 2))
        version = major + minor / 10.0f;
    else
        qWarning("Failed to detect opengl version using GL_VERSION!");
    qDebug("OpenGL Version: %f", version);
    if (required > version) {
        qWarning("Current OpenGL version %f does not meet the required min version %f", version, required);
        TranslationManager *tr = TranslationManager::instance();
        QMessageBox::warning(nullptr, tr->translate(QStringLiteral("id_warning")),
                             tr->translate(QStringLiteral("id_opengl_version_warning"))
                                 .arg(QString::number(version, 'g', QLocale::FloatingPointShortest))
                                 .arg(QString::number(required, 'g', QLocale::FloatingPointShortest)),
                             QMessageBox::Ok);
    }
    return version >= required;
}

void OpenGLVideoWidget::onStart()
{
    // The version check asks the driver and may show a modal box: it runs
    // once the first frame of this start is on the screen, never ahead of it.
    m_versionCheckPending = true;
    m_frameArrived = false;
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    m_started = true;
}

void OpenGLVideoWidget::checkVersionOfStart()
{
    if (!m_versionCheckPending)
        return;
    m_versionCheckPending = false;
    // Once the view has a context, check against it.
    if (m_initialized)
        makeCurrent();
    const QOpenGLContext *current = QOpenGLContext::currentContext();
    const float required = current && current->isOpenGLES() ? 3.0f : 3.3f;
    // Below the minimum the user is warned and the view still draws.
    checkOpenGLVersion(required);
    if (m_initialized)
        doneCurrent();
}

void OpenGLVideoWidget::onStop()
{
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
    if (m_initialized) {
        makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        const qreal ratio = devicePixelRatioF();
        glViewport(0, 0, int(width() * ratio), int(height() * ratio));
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        doneCurrent();
    }
    m_started = false;
}

void OpenGLVideoWidget::prepareWhenShown()
{
    if (m_initialized || m_prepareRequested)
        return;
    m_prepareRequested = true;
    // No stream yet: the picture-size resources wait for its size.
    m_renderer->deferSizeResources();
    QWidget *top = window();
    if (top->isVisible() && top->windowHandle())
        prepareAfterFirstExpose();
    else
        top->installEventFilter(this);
}

bool OpenGLVideoWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The top-level window has its platform window from its show event on.
    if (event->type() == QEvent::Show && watched == window()) {
        watched->removeEventFilter(this);
        prepareAfterFirstExpose();
    }
    return QOpenGLWidget::eventFilter(watched, event);
}

void OpenGLVideoWidget::prepareAfterFirstExpose()
{
    QPointer<OpenGLVideoWidget> self(this);
    const auto task = [self] {
        if (self)
            self->prepare();
    };
    QWidget *top = window();
    if (top->windowHandle() && top->windowHandle()->isExposed())
        QTimer::singleShot(0, this, task);
    else
        runAfterFirstExpose(top, task);
}

void OpenGLVideoWidget::prepare()
{
    // Without the top-level's platform window the context could not share
    // with it and would be made anew when shown.
    if (m_initialized || !window()->windowHandle() || size().isEmpty())
        return;
    // A hidden QOpenGLWidget makes its context and runs initializeGL when
    // its picture is asked for; nothing is drawn before the start.
    QElapsedTimer timer;
    timer.start();
    grabFramebuffer();
    doneCurrent();
    if (m_frameBufferMode && isHidden())
        composeWindowOnce();
    qDebug("Live view set up ahead in %lld ms", static_cast<long long>(timer.elapsed()));
}

void OpenGLVideoWidget::composeWindowOnce()
{
    // A window shows its OpenGL widgets by composing itself with OpenGL; its
    // first composition (the window's own context and buffers) otherwise
    // falls between the camera's start and its first frame. Shown at no size
    // for one synchronous repaint, the view draws nothing and the window
    // looks the same.
    const QRect kept = geometry();
    setGeometry(QRect(kept.topLeft(), QSize(0, 0)));
    show();
    window()->repaint(QRect(0, 0, 1, 1));
    hide();
    setGeometry(kept);
}

void OpenGLVideoWidget::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    if (!m_frameBufferMode)
        onStart();
}

void OpenGLVideoWidget::hideEvent(QHideEvent *event)
{
    QOpenGLWidget::hideEvent(event);
    if (!m_frameBufferMode)
        onStop();
}

void OpenGLVideoWidget::initializeGL()
{
    qDebug("InitializeGL");
    initializeOpenGLFunctions();
    qDebug("Vendor: %s\n Renderer: %s\n OpenGL Version: %s\n", reinterpret_cast<const char *>(glGetString(GL_VENDOR)),
           reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
           reinterpret_cast<const char *>(glGetString(GL_VERSION)));
    doneCurrent();
    makeCurrent();
    m_renderer->initializeGL();

    connect(m_renderer, &Renderer::renderDone, this, [this] { update(); });
    connect(this, &OpenGLVideoWidget::renderFrame, m_renderer, &Renderer::onFrame);
    connect(m_renderer, &Renderer::sendFrameForRecording, this, &OpenGLVideoWidget::sendFrameForRecording);
    connect(m_renderer, &Renderer::sendWatermarkFrame, this, &OpenGLVideoWidget::sendWatermarkFrame);
    connect(m_renderer, &Renderer::sendRenderedFrame, this, &OpenGLVideoWidget::sendRenderedFrame);
    connect(m_renderer, &Renderer::renderDone, this, &OpenGLVideoWidget::renderDone);
    connect(m_renderer, &Renderer::changeFFCStatus, this, &OpenGLVideoWidget::changeFFCStatus);
    connect(this, &OpenGLVideoWidget::getWatermarkFrame, m_renderer, &Renderer::onGetWatermarkFrame);
    connect(this, &OpenGLVideoWidget::getRenderedFrame, m_renderer, &Renderer::onGetRenderedFrame);

    qDebug() << "OpenGL surface format:" << format();
    m_initialized = true;
}

void OpenGLVideoWidget::resizeGL(int w, int h)
{
    glViewport(0, 0, w, h);
    update();
}

void OpenGLVideoWidget::paintGL()
{
    if (!m_initialized || !m_started)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, int(width() * ratio), int(height() * ratio));
    if (m_frameBufferMode) {
        // A clear costs a software renderer a pass over the whole view.
        if (!m_renderer->secondPassCoversView()) {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        m_renderer->blitToDefualtFramebuffer();
    } else {
        m_renderer->onDrawToFBO();
    }
    if (m_frameArrived && m_versionCheckPending) {
        // This paint shows the start's first frame; the check follows it.
        m_frameArrived = false;
        QTimer::singleShot(0, this, &OpenGLVideoWidget::checkVersionOfStart);
    }
}

void OpenGLVideoWidget::onVideoSizeAnnounced(int width, int height)
{
    if (m_renderer)
        m_renderer->onVideoSizeAnnounced(width, height);
}

void OpenGLVideoWidget::onFrame(VideoFrame videoFrame)
{
    if (m_initialized && m_started) {
        m_frameArrived = true;
        Q_EMIT renderFrame(videoFrame);
        return;
    }
    // Dropped, but answered all the same: the capture thread hands over the
    // next frame only after an answer, and would otherwise hold it for its
    // one-second watchdog.
    Q_EMIT renderDone();
}

void OpenGLVideoWidget::setViewTransform(const ViewTransform &transform)
{
    if (m_renderer)
        m_renderer->setViewTransform(transform);
}

ViewTransform OpenGLVideoWidget::viewTransform() const
{
    return m_renderer ? m_renderer->viewTransform() : ViewTransform();
}

void OpenGLVideoWidget::setPaused(bool paused)
{
    if (m_renderer)
        m_renderer->setPaused(paused);
}

void OpenGLVideoWidget::onStartRecording()
{
    if (m_renderer)
        m_renderer->onStartRecording();
}

void OpenGLVideoWidget::onStopRecording()
{
    if (m_renderer)
        m_renderer->onStopRecording();
}

void OpenGLVideoWidget::onSetNegative(bool negative)
{
    if (m_renderer)
        m_renderer->onSetNegative(negative);
}

void OpenGLVideoWidget::onSetBlackBalance(float red, float green, float blue)
{
    if (m_renderer)
        m_renderer->onSetBlackBalance(red, green, blue);
}

void OpenGLVideoWidget::onSetBlackBalanceR(float red)
{
    if (m_renderer)
        m_renderer->onSetBlackBalanceR(red);
}

void OpenGLVideoWidget::onSetBlackBalanceG(float green)
{
    if (m_renderer)
        m_renderer->onSetBlackBalanceG(green);
}

void OpenGLVideoWidget::onSetBlackBalanceB(float blue)
{
    if (m_renderer)
        m_renderer->onSetBlackBalanceB(blue);
}

void OpenGLVideoWidget::onUpdateWatermarkText(RenderTextInfo info)
{
    if (!m_renderer)
        return;
    RenderTextInfo existing;
    for (int i = 0; m_renderer->textAt(i, existing); ++i) {
        if (existing.id == info.id) {
            m_renderer->replaceText(i, info);
            return;
        }
    }
    m_renderer->appendText(info);
}

void OpenGLVideoWidget::onSetFFCStatus(bool enable)
{
    if (m_renderer)
        m_renderer->onSetFFCStatus(enable);
}

void OpenGLVideoWidget::onSetFFCAverageFrame(VideoFrame frame)
{
    if (m_renderer)
        m_renderer->onSetFFCAverageFrame(frame);
}

void OpenGLVideoWidget::onSetHistogramStatus(bool enable)
{
    if (m_renderer)
        m_renderer->onSetHistogramStatus(enable);
}

void OpenGLVideoWidget::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max)
{
    if (m_renderer)
        m_renderer->onSetHistogramBoundaries(std::move(infos), max);
}

void OpenGLVideoWidget::onSetDye(bool enable, float red, float green, float blue)
{
    if (m_renderer)
        m_renderer->onSetDye(enable, red, green, blue);
}

#include "moc_OpenGLVideoWidget.cpp"
