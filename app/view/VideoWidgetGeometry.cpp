// VideoWidget: display scale and fit percentages, applying a zoom, keeping
// the picture child under the scene, the renderer's view transform, full
// screen, the zoom buttons and the floating tool panel.
#include "view/VideoWidget.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "dialogs/MeasureFlowPanel.h"
#include "foundation/ZoomWidget.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "view/ResultTableController.h"
#include "scene/flashitem.h"
#include "render/GraphicsView.h"
#include "view/DataPanelSplitter.h"
#include "video/OpenGLVideoWidget.h"

namespace {
// Room taken by a scroll bar.
constexpr int kScrollBarExtent = 17;

// Cuts to two decimals instead of rounding, so the percentage does not exceed the real fit:
// 0.64778 becomes 6477.8, then 6477, then 64.77. Rounding up could make the picture slightly too
// large for the view and bring up a scroll bar.
double truncatedPercent(double fit)
{
    return std::trunc(fit * 10000.0) / 100.0;
}
} // namespace

// The fallback keeps the result above zero, as applyZoomPercent divides by it.
double VideoWidget::devicePixelsPerPoint() const
{
    const double ratio = m_view->devicePixelRatioF();
    return ratio > 0 ? ratio : 1.0;
}

// At a device ratio of 2, 100 % becomes a scale of 0.5. announceScale multiplies the other way,
// 0.5 * 2 * 100, and gets 100 again.
void VideoWidget::applyZoomPercent(double percent)
{
    // The zoom box counts device pixels: 100 % shows one picture pixel on
    // one pixel of the screen, whatever the desktop's scaling.
    fitImageToView(percent / 100.0 / devicePixelsPerPoint());
}

// Works out the fit percentages and announces them, but applies no zoom itself: m_displayScale
// stays as it is unless a receiver of the signal changes it.
void VideoWidget::updateDisplayScale()
{
    const int w = m_imageWidth;
    const int h = m_imageHeight;
    if (w <= 0 || h <= 0)
        return;
    const double vw = m_view->width();
    const double vh = m_view->height();
    const double ry = vh / h;
    const double rx = vw / w;
    // The larger ratio, at which the picture covers the view in both directions. An 800 by 600
    // view and a 1600 by 900 picture give 0.5 and 0.667, so 0.667 is stored. The window fit below
    // uses the smaller one.
    m_view->setFitScale(std::max(ry, rx));
    if (OpenGLVideoWidget *gl = m_view->openGLVideoWidget()) {
        // Starts from the renderer's present transform so that only the fit scale changes and the
        // scroll position and zoom stay.
        ViewTransform transform = gl->viewTransform();
        transform.fitScale = float(m_view->fitScale());
        gl->setViewTransform(transform);
        m_view->updateVideoWidgetPosition();
    }
    // The percentages are of device pixels (see applyZoomPercent).
    const double r = devicePixelsPerPoint();
    double fh = ry;
    // Fitting one direction can overflow the other, and that scroll bar takes room from the fit.
    // In the example above, full height makes the picture 1067 wide in a view of 800, so the
    // height fit is (600 - 17) / 900, or 64.77 % at a device ratio of 1.
    if (ry * w > vw)
        fh = (vh - kScrollBarExtent) / h;
    // Capped at 400 % after the device ratio is applied, so the limit counts device pixels like
    // the percentages.
    fh = std::min(fh * r, 4.0);
    double fw = rx;
    if (rx * h > vh)
        fw = (vw - kScrollBarExtent) / w;
    fw = std::min(fw * r, 4.0);
    const double heightPercent = truncatedPercent(fh);
    const double widthPercent = truncatedPercent(fw);
    m_bestScale = std::min(heightPercent, widthPercent);
    switch (m_scaleMode) {
    case ScaleFitHeight:
        m_showScale = heightPercent;
        break;
    case ScaleFitWidth:
        m_showScale = widthPercent;
        break;
    case ScaleFitWindow:
        m_showScale = m_bestScale;
        break;
    case ScaleFree:
        // A free zoom is the user's own: m_bestScale is renewed, but the shown percentage stays
        // and nothing is emitted. announceScale reports it instead.
        return;
    default:
        break;
    }
    Q_EMIT videoWidgetScaleChanged(m_bestScale, m_showScale, m_scaleMode);
}

void VideoWidget::setScaleMode(int mode)
{
    if (mode != m_scaleMode) {
        m_scaleMode = mode;
        updateDisplayScale();
    } else if (mode != ScaleFree) {
        // Choosing the same fit again is still announced, so receivers can apply it again; the
        // percentages have not changed.
        Q_EMIT videoWidgetScaleChanged(m_bestScale, m_showScale, m_scaleMode);
    }
}

void VideoWidget::announceScale()
{
    if (m_scaleMode == ScaleFree)
        m_showScale = m_displayScale * devicePixelsPerPoint() * 100.0;
    Q_EMIT videoWidgetScaleChanged(m_bestScale, m_showScale, m_scaleMode);
}

// Centres the picture child in the view and sizes the scrollable content. Without a picture the
// view's own size stands in, and setEmptyRect decides whether the scene is given that rectangle
// too.
void VideoWidget::placePictureChild(bool setEmptyRect)
{
    const double s = m_displayScale;
    const int vw = m_view->width();
    const int vh = m_view->height();
    double iw = vw;
    double ih = vh;
    if (m_imageWidth > 0 && m_imageHeight > 0) {
        iw = m_imageWidth;
        ih = m_imageHeight;
    } else if (setEmptyRect) {
        m_scene->setImageRect(0, 0, vw, vh);
    }
    const double sw = iw * s;
    const double sh = ih * s;
    // A direction that overflows starts at 0; the other is centred in what its scroll bar leaves.
    // A 1600 by 900 picture at 0.6 in an 800 by 600 view is 960 by 540: x is 0 and y is (600 - 540
    // - 17) / 2, cut to 21.
    const int x = sw > vw ? 0 : int((vw - sw - (sh > vh ? kScrollBarExtent : 0)) / 2);
    const int y = sh > vh ? 0 : int((vh - sh - (sw > vw ? kScrollBarExtent : 0)) / 2);
    if (QWidget *child = m_view->pictureChild())
        child->move(x, y);
    m_view->resizeContent(int(sw), int(sh));
}

void VideoWidget::fitImageToView(double scale)
{
    // Refuses zooms below 1 %, which also keeps zero out of the division below.
    if (scale < 0.01)
        return;
    // Stored first, because placePictureChild reads it.
    m_displayScale = scale;
    m_scene->setItemScale(1.0 / scale);
    m_scene->updateLocalFocusRect();
    placePictureChild(true);
    m_view->setScale(scale);
    const QTransform t = m_view->transform();
    // scale() multiplies the current transform, so only the missing factor is passed: from 0.5 to
    // 2 it is 4, and 1 if the transform is already right. The base class is named to bypass any
    // scale() of GraphicsView.
    m_view->QGraphicsView::scale(scale / t.m11(), scale / t.m22());
    m_view->updateVideoWidgetPosition();
}

void VideoWidget::onViewSizeChanged()
{
    placePictureChild(false);
    m_view->updateVideoWidgetPosition();
}

void VideoWidget::onUpdateScrollAreaPos()
{
    OpenGLVideoWidget *gl = m_view->openGLVideoWidget();
    if (!gl)
        return;
    ViewTransform transform;
    // Below the fit scale, or without a picture, the renderer gets a default transform.
    if (m_displayScale >= m_view->fitScale() && m_imageWidth > 0 && m_imageHeight > 0) {
        const QScrollBar *hs = m_view->horizontalScrollBar();
        const QScrollBar *vs = m_view->verticalScrollBar();
        transform.scale = float(m_displayScale);
        // The position is sent as a fraction, 50 of 200 being 0.25; a bar with nothing to scroll
        // has a maximum of 0 and must not be divided by.
        transform.scrollX = hs->maximum() < 1 ? 0.f : float(double(hs->value()) / hs->maximum());
        transform.scrollY = vs->maximum() <= 0 ? 0.f : float(double(vs->value()) / vs->maximum());
        transform.viewScaleX = float(double(m_view->width() - kScrollBarExtent) / m_imageWidth);
        transform.viewScaleY = float(double(m_view->height() - kScrollBarExtent) / m_imageHeight);
        transform.fitScale = float(m_view->fitScale());
    }
    gl->setViewTransform(transform);
}

void VideoWidget::setImageSize(int width, int height)
{
    if (width == m_imageWidth && height == m_imageHeight)
        return;
    // Set before updateDisplayScale, which reads both. The zoom is used only after that call,
    // since a receiver of its signal may have changed it.
    m_imageWidth = width;
    m_imageHeight = height;
    m_scene->setImageScaleFactor(1.0);
    m_scene->setImageRect(0, 0, width, height);
    updateDisplayScale();
    m_scene->setItemScale(1.0 / m_displayScale);
    m_scene->updateLocalFocusRect();
    // A square of 20 screen pixels whose far corner lies 20 screen pixels
    // inside the picture's bottom-right corner.
    const double d = 20.0 / m_displayScale;
    // At a zoom of 0.5, d is 40: in a 1600 by 900 picture the item sits at 1560, 860 and its
    // rectangle reaches back to 1520, 820.
    m_flashItem->setPos(width - d, height - d);
    m_flashItem->setRect(QRectF(-d, -d, d, d));
}

void VideoWidget::scrollToOrigin()
{
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
}

void VideoWidget::setOverlayWidgetVisible(bool visible)
{
    m_zoomWidget->setVisible(visible);
}

// bottomSpace is the height to keep free below the buttons, on top of the fixed 60. For a 800 by
// 600 widget, 100 by 40 buttons and a space of 30, they land at 680, 470.
void VideoWidget::placeZoomButtons(int bottomSpace)
{
    m_zoomWidget->move(width() - 20 - m_zoomWidget->width(), height() - 60 - bottomSpace - m_zoomWidget->height());
}

// Entering saves the zoom state and leaving restores it, so the calls have to alternate: entering
// twice would save the full-screen state over the earlier one.
void VideoWidget::setFullScreenMode(bool on)
{
    if (on) {
        // The buttons' own state: a tab not on screen still has them shown.
        m_savedZoomVisible = !m_zoomWidget->isHidden();
        m_savedScaleMode = m_scaleMode;
        m_savedShowScale = m_displayScale * devicePixelsPerPoint() * 100.0;
        m_savedBestScale = m_bestScale;
        // Assigned directly, so nothing is announced here; the next updateDisplayScale works out
        // the window fit.
        m_scaleMode = ScaleFitWindow;
        m_zoomWidget->hide();
        m_flowEnable = m_panelInFullScreen;
    } else {
        m_zoomWidget->setVisible(m_savedZoomVisible);
        m_bestScale = m_savedBestScale;
        m_showScale = m_savedShowScale;
        m_scaleMode = m_savedScaleMode;
        // Emitted once all three values are back, so receivers get a consistent set.
        Q_EMIT videoWidgetScaleChanged(m_bestScale, m_showScale, m_scaleMode);
        m_flowEnable = false;
    }
    // Delayed so the layout can settle at the new size before the panel is checked against it.
    QTimer::singleShot(100, this, &VideoWidget::clampFlowPanel);
    m_measurementDataWidget->setVisible(!on);
    if (m_flowPanel)
        m_flowPanel->hide();
    m_fullScreen = on;
}

// Keeps the panel inside the view with its margin. With a view 800 wide, a margin of 10 and a
// panel of 300, x is held between 10 and 490. If the panel is too wide, the outer max wins and the
// left margin is kept.
void VideoWidget::clampFlowPanel()
{
    if (!m_flowPanel)
        return;
    const QPoint o = m_view->mapTo(this, QPoint(0, 0));
    const int m = m_panelMargin;
    const QPoint p = m_flowPanel->pos();
    const int x = o.x() + std::max(m, std::min(p.x() - o.x(), m_view->width() - m - m_flowPanel->width()));
    const int y = o.y() + std::max(m, std::min(p.y() - o.y(), m_view->height() - m - m_flowPanel->height()));
    if (QPoint(x, y) != p)
        m_flowPanel->move(x, y);
}

// Moves the panel between a strip 70 high at the top and one at the bottom. For an 800 by 600 view
// and a margin of 10, the lower one is at 10, 520 and 780 wide. The panel must already exist.
void VideoWidget::slotChangePos()
{
    const bool wasTop = m_panelAtTop;
    m_panelAtTop = !m_panelAtTop;
    const int m = m_panelMargin;
    const int vw = m_view->width();
    const int vh = m_view->height();
    if (wasTop)
        m_flowPanel->setGeometry(m, vh - 70 - m, vw - 2 * m, 70);
    else
        m_flowPanel->setGeometry(m, m, vw - 2 * m, 70);
}

void VideoWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_flowPanel) {
        m_flowPanel->m_parentWidth = width();
        m_flowPanel->m_parentHeight = height();
    }
    const ExpandableTableWidget *table = m_resultTable->builtTable();
    // A narrower view may wrap the data panel's bar into more rows.
    fitDataPanel(m_measurementDataWidget, table && table->isVisible(), false);
    placeZoomButtons(table && table->isVisible() ? table->height() : 30);
    // Video mode only raises a flag here and leaves the layout for later; a still picture has its
    // percentages worked out at once.
    if (m_videoMode)
        m_forceRelayout.exchange(true);
    else
        updateDisplayScale();
}
