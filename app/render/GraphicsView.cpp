// GraphicsView: creation of the picture child and its placement under the
// scrolled, scaled scene.
#include "render/GraphicsView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

#include "scene/MainScene.h"
#include "shapes/SelectionBurst.h"
#include "video/OpenGLVideoWidget.h"
#include "video/PictureRenderWidget.h"
#include "render/BandedRedraw.h"

// Creates the one picture child the mode calls for and leaves the other pointer null, so the later
// methods choose their behaviour by testing those pointers instead of a stored mode. Scroll bar
// changes and scene rectangle changes both end in updateVideoWidgetPosition, which works from the
// stored scale and the view's current mapping. The setters for scale and fit scale only store
// their values, so a caller must set them before asking for a new size or position.
GraphicsView::GraphicsView(bool videoMode, QWidget *parent)
    : QGraphicsView(parent)
    , m_liveItemOption(std::make_unique<QStyleOptionGraphicsItem>())
{
    if (videoMode) {
        m_openGLView = new OpenGLVideoWidget(this, true, true);
        m_openGLView->hide();
        m_openGLView->lower();
    } else {
        m_pictureWidget = new PictureRenderWidget(this);
        m_pictureWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pictureWidget->setAttribute(Qt::WA_OpaquePaintEvent);
        m_pictureWidget->lower();
    }
    // A redraw hands its recording over in parts of a few milliseconds each.
    m_recording.setSizedAsLast(true);
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    connect(m_redrawTimer, &QTimer::timeout, this, &GraphicsView::redrawSlice);
    m_indexTimer = new QTimer(this);
    m_indexTimer->setSingleShot(true);
    connect(m_indexTimer, &QTimer::timeout, this, &GraphicsView::measureIndexPart);
    // The pointer's moves show the cursor of the items under it (the items
    // keep theirs apart from Qt's, see PointerCursor).
    viewport()->setMouseTracking(true);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &GraphicsView::updateVideoWidgetPosition);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GraphicsView::updateVideoWidgetPosition);
}

GraphicsView::~GraphicsView()
{
    if (m_quietScene)
        SelectionBurst::setTaker(m_quietScene, false);
    // Cleared only while this view is still the registered locator, so a locator set since then
    // stays in place.
    if (m_drawingScene && m_drawingScene->shapeLocator() == this)
        m_drawingScene->setShapeLocator(nullptr);
}

void GraphicsView::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    if (m_pictureWidget)
        m_pictureWidget->setPixmap(pixmap);
}

QWidget *GraphicsView::pictureChild() const
{
    if (m_openGLView)
        return m_openGLView;
    return m_pictureWidget;
}

// With a 1920x1080 scene at fit scale 0.5, a request for 1920x1080 is cut to 960x540. An empty
// scene rectangle gives a limit of 0, which is ignored, so the request passes unchanged. Stills
// are not limited.
void GraphicsView::resizeContent(int width, int height)
{
    if (m_openGLView) {
        // Never larger than the area that covers the view: beyond the fit
        // scale the renderer shows the zoomed part itself.
        const QRectF rect = sceneRect();
        const int fw = int(std::floor(rect.width() * m_fitScale + 0.5));
        const int fh = int(std::floor(rect.height() * m_fitScale + 0.5));
        if (width > fw && fw > 0)
            width = fw;
        if (height > fh && fh > 0)
            height = fh;
        m_openGLView->resize(width, height);
    } else if (m_pictureWidget) {
        m_pictureWidget->resize(width, height);
    }
}

void GraphicsView::onSceneRectChanged(QRectF rect)
{
    resizeContent(int(rect.width() * m_scale), int(rect.height() * m_scale));
    // Runs after the resize because, at or beyond the fit scale, it sets the video child's size
    // itself.
    updateVideoWidgetPosition();
}

void GraphicsView::updateVideoWidgetPosition()
{
    // With both bars hidden the child stays where it is, and signalSendOffset is not emitted.
    if (horizontalScrollBar()->isHidden() && verticalScrollBar()->isHidden())
        return;
    const QPointF p = mapToScene(QPoint(0, 0));
    // The child's origin goes where scene point (0, 0) appears: at scale 2 with scene point (100,
    // 50) in the viewport's corner, the offset is (-200, -100).
    const QPoint offset(-int(m_scale * p.x()), -int(m_scale * p.y()));
    if (m_openGLView) {
        // Equal scales take the other branch, which pins the child to the corner at its fit size.
        if (m_fitScale > m_scale) {
            m_openGLView->move(offset);
        } else {
            const QRectF rect = sceneRect();
            m_openGLView->resize(int(std::floor(rect.width() * m_fitScale + 0.5)),
                                 int(std::floor(rect.height() * m_fitScale + 0.5)));
            m_openGLView->move(0, 0);
        }
        Q_EMIT signalSendOffset();
    }
    if (m_pictureWidget)
        m_pictureWidget->move(offset);
}

void GraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    Q_EMIT sizeChanged();
}

void GraphicsView::wheelEvent(QWheelEvent *event)
{
    // Without the base class call the wheel does not scroll the view, and the ignored event passes
    // on to the parent widget.
    event->ignore();
}

#include "moc_GraphicsView.cpp"
