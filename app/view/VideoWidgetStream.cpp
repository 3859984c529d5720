// VideoWidget: start and stop of the view, the display corrections, pause,
// rendered-frame routing, the selection's average colour, the stitching
// rectangles.
#include "view/VideoWidget.h"

#include <QDebug>
#include <QGraphicsRectItem>
#include <QPen>

#include "scene/MainScene.h"
#include "render/GraphicsView.h"
#include "video/OpenGLVideoWidget.h"
#include "frame/VideoFrameConversions.h"

// Passes stream control and display settings on to the OpenGL video widget; without one, those
// calls are skipped. Frames come back through onGetRenderedFrame, where two pending flags decide
// whether a frame serves edge snapping, the selection's colour or the ordinary receivers. In video
// mode a colour request therefore spans two calls, joined by m_selectionRect and
// m_selectionColorRequested, while a still picture is answered at once. The stitching setters
// store their values, and drawStitchRect lays out both outlines from them.
void VideoWidget::onStart()
{
    m_started = true;
    if (OpenGLVideoWidget *gl = openGLVideoWidget()) {
        gl->show();
        gl->onStart();
    }
}

void VideoWidget::onStop()
{
    // A recording ends with the stream, so its file is finished here and
    // the next recording starts its own.
    onStopRecording();
    m_started = false;
    if (OpenGLVideoWidget *gl = openGLVideoWidget()) {
        gl->hide();
        gl->onStop();
    }
    // The region rectangles belong to the stopped stream.
    m_scene->clearRegionItems();
}

void VideoWidget::setPaused(bool paused)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->setPaused(paused);
}

void VideoWidget::onSetVideoNegative(bool negative)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetNegative(negative);
}

// The level is sent as a fraction of max. The casts come before the division: 64 of 256 gives
// 0.25, where integer division would give 0.
void VideoWidget::onSetVideoBlackBalanceR(int red, int max)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetBlackBalanceR(float(red) / float(max));
}

void VideoWidget::onSetVideoBlackBalanceG(int green, int max)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetBlackBalanceG(float(green) / float(max));
}

void VideoWidget::onSetVideoBlackBalanceB(int blue, int max)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetBlackBalanceB(float(blue) / float(max));
}

void VideoWidget::onSetDye(bool enable, int red, int green, int blue, int max)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetDye(enable, float(red) / float(max), float(green) / float(max), float(blue) / float(max));
}

void VideoWidget::onSetFFCStatus(bool enable)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetFFCStatus(enable);
}

void VideoWidget::onSetFFCAverageFrame(VideoFrame ainData)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetFFCAverageFrame(ainData);
}

void VideoWidget::onSetHistogramStatus(bool enable)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetHistogramStatus(enable);
}

// Unlike the black balance, nothing is scaled here: the boundaries travel in their own units,
// together with max.
void VideoWidget::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos, int max)
{
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onSetHistogramBoundaries(infos, max);
}

void VideoWidget::onGetRenderedFrame(VideoFrame frame)
{
    // Edge snapping goes first. A colour request waiting at the same time keeps its flag and is
    // answered by a later frame.
    if (m_edgeDetectPending) {
        // The frame asked for edge snapping serves that request only.
        onEdgeDetectFrame(frame);
        return;
    }
    if (!m_selectionColorRequested) {
        Q_EMIT sendVideoFrame(frame);
        return;
    }
    // Cleared before the signal, so that a directly connected slot may ask for another selection
    // without its new request being wiped.
    m_selectionColorRequested = false;
    Q_EMIT sendSelectionAvgColor(averageColor(videoFrameToQImage(frame), m_selectionRect));
}

void VideoWidget::onGetSelectionAvgColor(QRectF selection)
{
    qDebug() << "onGetSelectionAvgColor:" << selection;
    m_selectionRect = selection;
    if (m_videoMode) {
        // Set before the signal, because a direct connection could deliver the frame during the
        // emit. A second request before the frame arrives replaces the rectangle, and one answer
        // serves both.
        m_selectionColorRequested = true;
        Q_EMIT getVideoFrame();
        return;
    }
    Q_EMIT sendSelectionAvgColor(averageColor(m_view->pixmap().toImage(), selection));
}

QColor VideoWidget::averageColor(QImage image, QRectF selection)
{
    const QRect rect = selection.toRect();
    // A selection reaching even one pixel outside the image gives an invalid colour, not the
    // average of the part inside.
    if (!image.rect().contains(rect))
        return QColor();
    // 64 bits, since 4096 x 2160 white pixels already add up to 2,256,076,800 per channel, more
    // than a 32-bit int holds.
    std::int64_t red = 0;
    std::int64_t green = 0;
    std::int64_t blue = 0;
    std::int64_t count = 0;
    for (int y = rect.top(); y < rect.top() + rect.height(); ++y) {
        for (int x = rect.left(); x < rect.left() + rect.width(); ++x) {
            if (!image.valid(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    // A selection without pixels has no average.
    if (count == 0)
        return QColor();
    // Integer division drops the remainder: channel values 10 and 11 average to 10.
    return QColor(int(red / count), int(green / count), int(blue / count), 255);
}

void VideoWidget::showStitchReferenceRect(QRect rect, QColor color)
{
    m_stitchRefRect = rect;
    m_stitchRefColor = color;
    drawStitchRect();
}

void VideoWidget::showStitchCurrentRect(QRect rect, QColor color)
{
    m_stitchCurRect = rect;
    m_stitchCurColor = color;
    drawStitchRect();
}

void VideoWidget::drawStitchRect()
{
    // Divided by the display scale so the outlines stay 2 and 1 screen
    // pixels wide at any zoom.
    QPen reference(QBrush(m_stitchRefColor), 2.0 / m_displayScale, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_stitchRefItem->setPen(reference);
    m_stitchRefItem->setRect(QRectF(m_stitchRefRect));
    // A null rectangle hides its outline, so passing QRect() to the setter removes it.
    m_stitchRefItem->setVisible(!m_stitchRefRect.isNull());
    // This reduces to 1 / scale: at display scale 4 the pens are 0.5 and 0.25 scene units wide.
    QPen current(m_stitchCurColor, 2.0 / (2.0 * m_displayScale), Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    m_stitchCurItem->setPen(current);
    m_stitchCurItem->setRect(QRectF(m_stitchCurRect));
    m_stitchCurItem->setVisible(!m_stitchCurRect.isNull());
}
