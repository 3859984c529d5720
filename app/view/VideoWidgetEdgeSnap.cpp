// VideoWidget, edge snapping and the view cursor: the detector fed from the
// "edge_detect" settings, requests from the scene served with the next
// rendered frame (video mode) or the shown picture (image mode), results
// handed back to the scene, and the cursor for each draw mode.
#include "view/VideoWidget.h"

#include <QColor>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "scene/EdgeDetector.h"
#include "scene/MainScene.h"
#include "render/GraphicsView.h"
#include "video/OpenGLVideoWidget.h"
#include "frame/VideoFrameConversions.h"

namespace {

// Modes 2 to 4 need at least two points; mode 1 may carry none (a single
// press position is snapped).
bool requestIsValid(const EdgeDetectInfo &info)
{
    // The range test relies on the enumerators being numbered in order from SnapPoint to LineSpot;
    // a mode added outside that span is refused here.
    if (info.mode < SnapPoint || info.mode > LineSpot)
        return false;
    if (info.mode != SnapPoint && info.points.size() < 2)
        return false;
    return info.shapeType != DrawNone;
}

} // namespace

const EdgeDetector &VideoWidget::edgeDetector() const
{
    return *m_edgeDetector;
}

// Reads the stored settings once. Later changes arrive one property at a time in
// onEdgeDetectPropertyChanged, which has a case for each key read here, so a new setting needs
// both places.
void VideoWidget::initEdgeSnapping()
{
    connect(m_scene, &MainScene::sendPointsForEdgeDetect, this, &VideoWidget::onEdgeDetect);
    connect(m_scene, &MainScene::sendModeMouse, this, &VideoWidget::setModeMouse);
    connect(m_scene, &MainScene::signalCursorType, this, &VideoWidget::setModeMouse);
    connect(SettingIni::instance(), &SettingIni::edgeDetectPropertyChanged, this,
            &VideoWidget::onEdgeDetectPropertyChanged);

    const QMap<int, QVariant> values = SettingIni::instance()->getEdgeDetectProperties();
    // A key missing from the map gives an invalid QVariant, which converts to 0, false or a
    // default colour whose red, green and blue are 0.
    auto value = [&values](EdgeDetectProperty key) { return values.value(int(key)); };
    const int range = value(EdgeDetectProperty::Range).toInt();
    m_scene->setEdgeDetectEnable(value(EdgeDetectProperty::Enable).toBool());
    m_scene->setEdgeDetectMode(value(EdgeDetectProperty::Mode).toInt());
    m_scene->setEdgeDetectRange(range);
    // The same range goes to the scene and, as both border values, to the detector. The cursor is
    // sized from the scene's copy, so the two have to change together.
    m_edgeDetector->setBorder(range, range);
    m_edgeDetector->setEnableColor(value(EdgeDetectProperty::EnableEdgeColor).toBool());
    m_edgeDetector->setDisThr(value(EdgeDetectProperty::MinInterval).toDouble());
    const QColor colour = value(EdgeDetectProperty::EdgeColor).value<QColor>();
    // Converted when first needed: every view is built at start, no snap yet.
    m_edgeDetector->setRefColorOnFirstUse(colour.red(), colour.green(), colour.blue());
    m_edgeDetector->setDeltaERank(value(EdgeDetectProperty::ColorDiffGrade).toInt());
    m_edgeDetector->setLineSpotMethod(value(EdgeDetectProperty::LineSpotMethod).toInt());
}

// Only stores the request in video mode; detection then waits for onEdgeDetectFrame. A second
// request before that frame replaces the first, and as the pending mark is a plain flag, the two
// give one detection.
void VideoWidget::onEdgeDetect(EdgeDetectInfo info)
{
    m_edgeDetectInfo = info;
    if (m_videoMode) {
        // One frame serves the newest request; the widget's frame routing
        // keeps that frame from its other receivers.
        m_edgeDetectPending = true;
        // The flag has to be up before this signal: with a direct connection the frame can come
        // back inside the emit, and onEdgeDetectFrame would drop it.
        Q_EMIT getVideoFrame();
        return;
    }
    // An empty pixmap turns into a null image, which edgeDetectForImg refuses.
    edgeDetectForImg(m_view->pixmap().toImage());
}

void VideoWidget::onEdgeDetectFrame(VideoFrame frame)
{
    if (!m_edgeDetectPending)
        return;
    // Lowered before the detection, so one request uses one frame even if the detection fails.
    m_edgeDetectPending = false;
    edgeDetectForImg(videoFrameToQImage(frame));
}

// Common end of both routes: checks the stored request, runs the detector on the image and hands
// the result to the scene.
void VideoWidget::edgeDetectForImg(const QImage &image)
{
    if (!requestIsValid(m_edgeDetectInfo) || image.isNull()) {
        qWarning() << "edgeDetectForImg failed!";
        showStatusText(translated("id_edge_snap_failed"));
        return;
    }
    EdgeDetectInfo result;
    m_edgeDetector->detect(result, image, m_edgeDetectInfo, m_displayScale);
    // A failed detection only adds the message: the result still goes to createSnappedItem below,
    // unlike a refused request, which returned above.
    if (m_edgeDetector->lastDetectionFailed())
        showStatusText(translated("id_edge_snap_failed"));
    for (const QPointF &p : qAsConst(m_edgeDetectInfo.points))
        qDebug() << "input point: " << p.x() << "x" << p.y();
    qDebug() << "input lastPoint x=" << m_edgeDetectInfo.lastPoint.x() << ", y=" << m_edgeDetectInfo.lastPoint.y();
    for (const QPointF &p : qAsConst(result.points))
        qDebug() << "res point: " << p.x() << "x" << p.y();
    qDebug() << "res lastPoint x=" << result.lastPoint.x() << ", y=" << result.lastPoint.y();
    m_scene->createSnappedItem(result);
    // The request is used up; its points must not be taken for part of a later one.
    m_edgeDetectInfo = EdgeDetectInfo();
}

// The label and its timer are built with the first message and reused afterwards, so both pointers
// are null until then and are set together.
void VideoWidget::showStatusText(const QString &text)
{
    if (!m_statusText) {
        // Over the picture's top-left corner, on the viewport.
        m_statusText = new QLabel(m_view->viewport());
        m_statusText->setObjectName(QStringLiteral("statusText_label"));
        m_statusText->setStyleSheet(
            QStringLiteral("QLabel{background-color: rgba(0,0,0,160); color: white; padding: 4px;}"));
        // The label lies over the viewport and would otherwise take the mouse presses meant for
        // the scene beneath it.
        m_statusText->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_statusTextTimer = new QTimer(this);
        m_statusTextTimer->setSingleShot(true);
        m_statusTextTimer->setInterval(4000);
        connect(m_statusTextTimer, &QTimer::timeout, m_statusText, &QLabel::hide);
    }
    m_statusText->setText(text);
    // The size depends on the text, so this has to follow setText.
    m_statusText->adjustSize();
    m_statusText->move(8, 8);
    m_statusText->show();
    m_statusText->raise();
    // Starting a running timer restarts it: a message at 0 s followed by another at 3 s leaves the
    // second one up until 7 s.
    m_statusTextTimer->start();
}

// isVisible() is also false while a parent is hidden, so a view that is not on screen reports an
// empty text even within the four seconds.
QString VideoWidget::statusText() const
{
    return m_statusText && m_statusText->isVisible() ? m_statusText->text() : QString();
}

void VideoWidget::onEdgeDetectPropertyChanged(EdgeDetectProperty property, QVariant value)
{
    switch (property) {
    case EdgeDetectProperty::Mode:
        // The scene takes the new value before the cursor is refreshed, because updateCursor asks
        // the scene for its state. The same order holds for Range and Enable; the other properties
        // concern the detector alone.
        m_scene->setEdgeDetectMode(value.toInt());
        updateCursor(m_scene->drawType());
        break;
    case EdgeDetectProperty::Range:
        m_edgeDetector->setBorder(value.toInt(), value.toInt());
        m_scene->setEdgeDetectRange(value.toInt());
        updateCursor(m_scene->drawType());
        break;
    case EdgeDetectProperty::Enable:
        m_scene->setEdgeDetectEnable(value.toBool());
        updateCursor(m_scene->drawType());
        break;
    case EdgeDetectProperty::MinInterval:
        m_edgeDetector->setDisThr(value.toDouble());
        break;
    case EdgeDetectProperty::EnableEdgeColor:
        m_edgeDetector->setEnableColor(value.toBool());
        break;
    case EdgeDetectProperty::EdgeColor: {
        const QColor colour = value.value<QColor>();
        m_edgeDetector->setRefColor(colour.red(), colour.green(), colour.blue());
        break;
    }
    case EdgeDetectProperty::LineSpotMethod:
        m_edgeDetector->setLineSpotMethod(value.toInt());
        break;
    case EdgeDetectProperty::ColorDiffGrade:
        m_edgeDetector->setDeltaERank(value.toInt());
        break;
    default:
        break;
    }
}

void VideoWidget::setModeMouse(DrawType type)
{
    updateCursor(type);
    // The cross kind may have changed with the drawing properties: lay it
    // out at the pointer.
    m_scene->updateCursorCross(m_view->mapToScene(m_view->viewport()->mapFromGlobal(QCursor::pos())));
}

// Sets drag mode and cursor together for a draw mode. The cursor must come second: leaving
// ScrollHandDrag makes QGraphicsView unset the viewport's cursor, which would undo one set
// earlier.
void VideoWidget::updateCursor(int drawType)
{
    if (m_view->testAttribute(Qt::WA_TransparentForMouseEvents))
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QWidget *viewport = m_view->viewport();
    switch (drawType) {
    case DrawClickFocus:
        m_view->setDragMode(QGraphicsView::RubberBandDrag);
        // The hand appears only for live video with click focus switched on; a still picture keeps
        // the arrow.
        viewport->setCursor(m_videoMode && m_scene->isClickFocus() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        break;
    case DrawTrack:
        m_view->setDragMode(QGraphicsView::ScrollHandDrag);
        viewport->setCursor(Qt::OpenHandCursor);
        m_scene->updateCursorCross(QPointF(0, 0));
        m_scene->update();
        break;
    case DrawSelect:
        m_view->setDragMode(QGraphicsView::RubberBandDrag);
        viewport->setCursor(Qt::ArrowCursor);
        break;
    default:
        // With no drag mode the view neither scrolls nor opens a rubber band, so a drag is left to
        // the drawing.
        m_view->setDragMode(QGraphicsView::NoDrag);
        applyDrawingCursor();
        break;
    }
}

void VideoWidget::applyDrawingCursor()
{
    QWidget *viewport = m_view->viewport();
    if (m_scene->isEdgeAssistActive()) {
        // As large as the snapping range, so the cursor shows it (at least
        // two pixels, so a range of 0 still gives a cursor).
        const int side = std::max(2 * m_scene->edgeDetectRange(), 2);
        // A range of 15 gives a 30 by 30 pixmap with the hot spot at 15, 15, so the range lies
        // evenly around the pointer; a range of 0 gives 2 by 2 with the hot spot at 1, 1.
        QPixmap icon(side, side);
        // A new pixmap has undefined content, and the drawing may leave parts of it uncovered.
        icon.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/pic/shape_detection_mouse.svg"));
        QPainter painter(&icon);
        renderer.render(&painter);
        // Painting has to be finished before the pixmap is passed on to the cursor.
        painter.end();
        viewport->setCursor(QCursor(icon, side / 2, side / 2));
        return;
    }
    // The kind comes with the drawing properties applied to the scene; the
    // stored setting until the scene has any.
    QVariant type = m_scene->drawProperties().value(DrawProperty::OtherSetCursorType);
    if (!type.isValid())
        SettingIni::instance()->getDrawProperty(DrawProperty::OtherSetCursorType, type);
    // A value that is missing or not a number converts to 0 and so gives the cross.
    switch (type.toInt()) {
    case 0:
        viewport->setCursor(Qt::CrossCursor);
        break;
    case 1: {
        QPixmap dot(2, 2);
        dot.fill(Qt::black);
        viewport->setCursor(QCursor(dot, 1, 1));
        break;
    }
    case 2:
        viewport->setCursor(Qt::BlankCursor);
        break;
    // An unknown kind sets nothing; the viewport keeps the cursor that setDragMode left.
    default:
        break;
    }
}
