// VideoWidget: camera regions between the scene (image coordinates, corner
// points) and the camera (integer rectangles with the ROI origin), rotation,
// resolution and the re-layout for every new frame size.
#include "view/VideoWidget.h"

#include <QDebug>
#include <QFrame>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/GeometryHelpers.h"
#include "scene/MainScene.h"
#include "scene/flashitem.h"
#include "render/GraphicsView.h"
#include "video/OpenGLVideoWidget.h"

// Turns pairs of scene points into integer camera rectangles, and camera rectangles back into
// points. The ROI origin in m_roi is added on the way to the camera and subtracted on the way back
// for the focus, exposure and white-balance regions; the BB and scan regions pass unshifted. These
// conversions use m_imageWidth and m_imageHeight, which relayoutRegions sets from the incoming
// frame. A quarter turn is only noted by the rotation slot and reaches the scene's regions when a
// frame is laid out in relayoutRegions, while a half turn is applied at once.
QRect VideoWidget::regionRectFromPoints(bool enable, QList<QPointF> points, bool clamp) const
{
    // A switched-off region stands for the whole image, so the points are not read at all. When it
    // is on, the list must hold two points; the slots below check that before they call.
    if (!enable)
        return QRect(0, 0, m_imageWidth, m_imageHeight);
    QPointF p0 = points.at(0);
    QPointF p1 = points.at(1);
    // Both corners are limited, not the finished rectangle, so a drag past the edge shrinks the
    // region instead of moving it.
    if (clamp) {
        for (QPointF *p : {&p0, &p1}) {
            p->setX(std::clamp(p->x(), 0.0, double(m_imageWidth)));
            p->setY(std::clamp(p->y(), 0.0, double(m_imageHeight)));
        }
    }
    // The points may come in any drag order. The origin is rounded when p0 is the smaller corner
    // and truncated when p1 is. For p0 (300.6, 50.2) and p1 (100.7, 150.4), x is 100, y is 50, the
    // width is 200 and the height 100.
    int x = int(p0.x() + 0.5);
    int y = int(p0.y() + 0.5);
    const int width = int(std::abs(p0.x() - p1.x()) + 0.5);
    const int height = int(std::abs(p0.y() - p1.y()) + 0.5);
    if (p0.x() > p1.x())
        x = int(p1.x());
    if (p0.y() > p1.y())
        y = int(p1.y());
    return QRect(x, y, width, height);
}

void VideoWidget::onFocusRegionV2Changed(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    const QRect r = regionRectFromPoints(enable, points, true);
    // With the ROI origin at (320, 200), a region at (10, 20) in the image goes out as (330, 220).
    // A disabled region becomes the image rectangle moved to the ROI origin.
    Q_EMIT focusRegionV2Update(enable, r.x() + m_roi.x, r.y() + m_roi.y, r.width(), r.height());
}

void VideoWidget::onExpRegionChanged(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    const QRect r = regionRectFromPoints(enable, points, true);
    Q_EMIT expRegionUpdate(enable, r.x() + m_roi.x, r.y() + m_roi.y, r.width(), r.height());
}

void VideoWidget::onWBRegionChanged(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    const QRect r = regionRectFromPoints(enable, points, true);
    Q_EMIT wBRegionUpdate(enable, r.x() + m_roi.x, r.y() + m_roi.y, r.width(), r.height());
}

void VideoWidget::onBBRegionChanged(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    const QRect r = regionRectFromPoints(enable, points, true);
    // No ROI origin is added here or for the scan region: both stay in the coordinates of the
    // image on display.
    Q_EMIT bBRegionUpdate(enable, r.x(), r.y(), r.width(), r.height());
}

void VideoWidget::onScanRegionChanged(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    const QRect r = regionRectFromPoints(enable, points, true);
    Q_EMIT scanRegionUpdate(enable, r.x(), r.y(), r.width(), r.height());
}

void VideoWidget::onRoiRegionChanged(bool enable, QList<QPointF> points)
{
    if (points.size() != 2)
        return;
    // The points are not limited to the image here. The masks below round down, so 101, 57, 645 x
    // 483 goes out as 100, 56, 640 x 480, and a side shorter than 8 becomes 0.
    const QRect r = regionRectFromPoints(enable, points, false);
    // The camera takes an even origin and a size in multiples of 8.
    Q_EMIT roiRegionUpdate(enable, r.x() & ~1, r.y() & ~1, r.width() & ~7, r.height() & ~7);
}

namespace {
// The second corner is origin plus size, not the last pixel. That matches regionRectFromPoints,
// which takes the size as the difference of the corners: (10, 20, 100, 50) gives (10, 20) and
// (110, 70), and comes back with size 100 x 50.
QList<QPointF> cornerPoints(double x, double y, double width, double height)
{
    return {QPointF(x, y), QPointF(x + width, y + height)};
}
} // namespace

void VideoWidget::onFocusRegionV2ChangedFromCamSettings(CameraControlRegion region)
{
    // Inverse of the shift in onFocusRegionV2Changed. Both directions must use the same m_roi
    // origin, or the region would wander with each round trip.
    Q_EMIT setFocusRegionV2(region.check, region.displayRegion, region.sizeEditable,
                            cornerPoints(region.x - m_roi.x, region.y - m_roi.y, region.width, region.height));
}

void VideoWidget::onExpRegionChangedFromCamSettings(CameraControlRegion region)
{
    Q_EMIT setExpRegion(region.check, region.displayRegion,
                        cornerPoints(region.x - m_roi.x, region.y - m_roi.y, region.width, region.height));
}

void VideoWidget::onWBRegionChangedFromCamSettings(CameraControlRegion region)
{
    Q_EMIT setWBRegion(region.check, region.displayRegion,
                       cornerPoints(region.x - m_roi.x, region.y - m_roi.y, region.width, region.height));
}

void VideoWidget::onBBRegionChangedFromCamSettings(CameraControlRegion region)
{
    Q_EMIT setBBRegion(region.check, region.displayRegion,
                       cornerPoints(region.x, region.y, region.width, region.height));
}

void VideoWidget::onScanRegionChangedFromMainWindow(CameraControlRegion region)
{
    // The scan region is switched by the enable member, where the other regions use check.
    Q_EMIT setScanRegion(region.enable, region.displayRegion,
                         cornerPoints(region.x, region.y, region.width, region.height));
}

void VideoWidget::onRoiRegionChangedFromCamSettings(CameraControlRegion region, CameraControlRegion, bool isCrop)
{
    if (!m_videoMode)
        return;
    qDebug() << "onRoiRegionChangedFromCamSettings, " << region << ", isCrop=" << isCrop;
    m_roi.enable = region.enable;
    m_roi.check = region.check;
    m_roi.displayRegion = region.displayRegion;
    // An unchecked ROI is the full resolution at the origin, so onCurResolution has to have
    // delivered the resolution before this.
    if (!region.check) {
        m_roi.x = 0;
        m_roi.y = 0;
        m_roi.width = m_resolution.width;
        m_roi.height = m_resolution.height;
    } else {
        // A crop is given relative to the current ROI, so the origins add up: an ROI at x 100
        // cropped at x 40 then starts at 140. Without a crop the stored origin stays and only the
        // size is taken.
        if (isCrop) {
            m_roi.x += region.x;
            m_roi.y += region.y;
        }
        m_roi.width = region.width;
        m_roi.height = region.height;
    }
    Q_EMIT setRoiRegion(region.check, region.displayRegion,
                        cornerPoints(region.x, region.y, region.width, region.height));
}

void VideoWidget::onCurResolution(CameraResolution curResolution)
{
    m_resolution = curResolution;
}

void VideoWidget::onCurRoiCropStatus(bool isCrop)
{
    m_roiCropStatus = isCrop;
}

// Turns the stored ROI by the previous rotation and then by minus the new one, with the same
// m_resolution size for both steps. m_previousRotation must hold the old angle before the call.
void VideoWidget::rotateRoi(int rotateVal)
{
    if (!m_roi.check)
        return;
    const QRect turned = rotateRect(m_roi.x, m_roi.y, m_roi.width, m_roi.height, m_previousRotation,
                                    m_resolution.width, m_resolution.height);
    const QRect back = rotateRect(turned.x(), turned.y(), turned.width(), turned.height(), -rotateVal,
                                  m_resolution.width, m_resolution.height);
    m_roi.x = back.x();
    m_roi.y = back.y();
    m_roi.width = back.width();
    m_roi.height = back.height();
}

void VideoWidget::onlCurVideoRotate(int rotateVal)
{
    m_rotationPending = true;
    m_previousRotation = m_rotation;
    if (rotateVal == m_rotation)
        return;
    rotateRoi(rotateVal);
    m_rotation = rotateVal;
    // 0 to 180 and 90 to 270 differ by 180 and keep the frame's sides. 270 to 0 differs by 270, a
    // quarter turn, so m_rotationPending stays set until relayoutRegions knows the new size.
    if (std::abs(rotateVal - m_previousRotation) == 180) {
        // The frame size stays: the regions turn at once.
        m_scene->onRegionPosChange(rotateVal, m_imageWidth, m_imageHeight);
        m_rotationPending = false;
    }
}

void VideoWidget::onResetRotateState(int rotateVal)
{
    m_previousRotation = m_rotation;
    m_rotation = rotateVal;
    m_scene->setRotateState(rotateVal);
    rotateRoi(rotateVal);
}

void VideoWidget::onSetClickFocus(bool clickFocus, bool isBigFocusRect, bool isShowFocusRect)
{
    m_scene->setLocalFocusState(clickFocus, isBigFocusRect, isShowFocusRect);
    m_scene->setDrawType(m_scene->drawType(), false);
}

void VideoWidget::onSetFocusRegionUI(int mode, int x, int y)
{
    m_scene->setFocusRegionGrid(mode, x, y);
}

void VideoWidget::onSetFocusRegionFollowCursorPos(bool enable)
{
    m_scene->focusRegionFollowCursor(enable);
}

void VideoWidget::onEnableMeasureframe(bool enable)
{
    // The frame is looked up by object name, and nothing happens if there is none. The flag is
    // inverted: measuring on disables the frame.
    if (QFrame *frame = findChild<QFrame *>(QStringLiteral("measurementResult_frame")))
        frame->setEnabled(!enable);
}

// Runs for each frame, but does the layout only when the size changed, the sides swapped or a
// re-layout was asked for through m_forceRelayout. The frame goes to the OpenGL view last, after
// the scene has its size.
void VideoWidget::relayoutRegions(const VideoFrame &frame)
{
    const int width = frame.width();
    const int height = frame.height();
    if (width < 1 || height < 1)
        return;
    m_sizeChanged = width != m_imageWidth || height != m_imageHeight;
    // 1920 x 1080 followed by 1080 x 1920 is a turn, not a new resolution. Clearing m_sizeChanged
    // keeps the ROI block below from running for it.
    const bool swapped = width == m_imageHeight && height == m_imageWidth;
    if (swapped)
        m_sizeChanged = false;
    if (m_forceRelayout.load() || m_sizeChanged || swapped) {
        // Before the first picture the scene has no width of its own (its
        // rectangle is only the items' bounds).
        const double previousWidth = m_imageWidth > 0 ? m_scene->sceneRect().width() : 0.0;
        m_imageWidth = width;
        m_imageHeight = height;
        // On the first frame the scene has no width yet: shapes and regions
        // stay as they are.
        const bool scalable = previousWidth > 0.0 && std::isfinite(width / previousWidth);
        // The old width was read before setImageRect replaces it. Going from 1920 to 960 gives
        // 0.5.
        m_scene->setImageScaleFactor(scalable ? width / previousWidth : 1.0);
        m_scene->setImageRect(0, 0, width, height);
        updateDisplayScale();
        m_forceRelayout.exchange(false);
        // Needs the m_displayScale just updated: at a display scale of 0.5 the items get 2, which
        // cancels the view's shrinking.
        m_scene->setItemScale(1.0 / m_displayScale);
        m_scene->updateLocalFocusRect();
        if (swapped)
            m_scene->updateOverlayScale();
        else if (scalable)
            m_scene->applyImageScaleFactor();
        const double s = m_displayScale;
        // The indicator ends 20 image pixels from the right and bottom edges. Its side is divided
        // by the scale, so at 0.5 it is 40 scene units.
        m_flashItem->setPos(width - 20, height - 20);
        m_flashItem->setRect(QRectF(-20 / s, -20 / s, 20 / s, 20 / s));
        if (m_rotationPending)
            m_scene->onRegionPosChange(m_rotation, width, height);
        if (m_roi.enable && m_sizeChanged && !m_rotationPending) {
            QPoint offset(m_roi.x, m_roi.y);
            const bool quarter = m_rotation == 90 || m_rotation == 270;
            // A frame of the ROI's own size is already the crop, so the region starts at (0, 0) in
            // it. At 90 or 270 degrees the sides are compared crosswise: an 800 x 600 ROI arrives
            // as 600 x 800.
            if ((width == m_roi.width && height == m_roi.height)
                || (quarter && width == m_roi.height && height == m_roi.width))
                offset = QPoint(0, 0);
            if (!m_roi.check) {
                m_roi.x = 0;
                m_roi.y = 0;
                offset = QPoint(0, 0);
                m_roi.width = width;
                m_roi.height = height;
                m_focusRegionRect = QRect(0, 0, 0, 0);
            } else {
                // QRect::setLeft keeps the right edge, so the width read below has already changed
                // and the order matters. From an empty rectangle at 0, left 100 gives width -100,
                // and an 800 wide frame then gives 700.
                m_focusRegionRect.setLeft(m_roi.x);
                m_focusRegionRect.setTop(m_roi.y);
                m_focusRegionRect.setWidth(width + m_focusRegionRect.width());
                m_focusRegionRect.setHeight(height + m_focusRegionRect.height());
            }
            m_scene->setFocusRegionRect(m_focusRegionRect);
            Q_EMIT setRoiRegion(m_roi.check, m_roi.displayRegion,
                                cornerPoints(offset.x(), offset.y(), m_roi.width, m_roi.height));
        }
        m_rotationPending = false;
    }
    m_sizeChanged = false;
    if (OpenGLVideoWidget *gl = openGLVideoWidget())
        gl->onFrame(frame);
}
