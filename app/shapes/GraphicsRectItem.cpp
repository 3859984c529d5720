// Rectangle family: box of the points, its measurement and paint.
#include "shapes/GraphicsRectItem.h"

#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QLine>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Reduces the points to the smallest upright box around them and derives outline, label values and
// painting from that box. updateGeometry refreshes the box, then the measurement, and notifies the
// scene when the measurement reports true. A default-constructed m_rect stands for a rectangle not
// laid out yet, which has no outline.
QRectF GraphicsRectItem::pointsBox() const
{
    if (m_points.isEmpty())
        return QRectF();
    QPointF first = m_points.first()->pos();
    double left = first.x(), right = left, top = first.y(), bottom = top;
    for (GraphicsPoint *p : m_points) {
        left = std::min(left, p->pos().x());
        right = std::max(right, p->pos().x());
        top = std::min(top, p->pos().y());
        bottom = std::max(bottom, p->pos().y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void GraphicsRectItem::updateGeometry()
{
    // The box first, so that the label measures the rectangle as it is now.
    const QRectF box = pointsBox();
    if (box != m_rect) {
        // Must come before m_rect changes: boundingRect is computed from it, and the scene has to
        // see the old box first.
        prepareGeometryChange();
        m_rect = box;
        update();
    }
    // Runs even when the box is unchanged; measureWanted decides whether to measure again. This
    // override ignores the painter, so null is fine.
    if (updateAuxiliaryLines(nullptr) && m_scene)
        m_scene->notifyItemUpdate(this);
}

// One entry object is refilled and copied into the list at each step, so fields not set again
// carry over. For 4 by 3 the perimeter is 14 and the area 12.
QList<MeasureEntry> GraphicsRectItem::rectangleEntries(double width, double height)
{
    QList<MeasureEntry> entries;
    MeasureEntry e;
    e.format = QStringLiteral("GraphicsRect\n");
    entries << e;
    e.format = QStringLiteral("Wid = %1%2\n");
    e.value = width;
    entries << e;
    e.format = QStringLiteral("Hei = %1%2\n");
    e.value = height;
    entries << e;
    e.format = QStringLiteral("CLen = %1%2\n");
    e.value = 2 * (width + height);
    entries << e;
    e.format = QStringLiteral("Area = %1%2\n");
    e.value = std::abs(width * height);
    // Set only for the last entry; set earlier, the flag would carry over to the lengths.
    e.isArea = true;
    entries << e;
    return entries;
}

QVariant GraphicsRectItem::updateMeasure()
{
    // A missing label counts as success, so updateGeometry can still notify the scene.
    if (!m_label)
        return true;
    QList<MeasureEntry> entries = rectangleEntries(m_rect.width(), m_rect.height());
    entries << centreEntry(m_rect.center());
    return setMeasureTexts(entries, m_label);
}

bool GraphicsRectItem::updateAuxiliaryLines(QPainter *)
{
    if (!measureWanted())
        return false;
    const bool changed = updateMeasure().toBool();
    keepMeasureInputs();
    return changed;
}

void GraphicsRectItem::applyProperties()
{
    applyKindStyle();
}

// Replaces the box without moving the points or measuring again; the next updateGeometry takes the
// box from the points once more.
void GraphicsRectItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

QPainterPath GraphicsRectItem::buildPath() const
{
    QPainterPath path;
    if (m_rect == QRectF())
        return path;
    path.addRect(m_rect);
    return path;
}

QRectF GraphicsRectItem::boundingRect() const
{
    // Not yet laid out: no box at the scene's origin (see GraphicsLineItem).
    if (m_rect == QRectF())
        return noOutlineBox();
    // Room for the pen plus 10 units on each side: a 100 by 50 box with a pen of width 2 becomes
    // 124 by 74.
    const double margin = m_linePen.widthF() + 10;
    return m_rect.normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath GraphicsRectItem::shape() const
{
    QPainterPath outline = buildPath();
    // The centre cross joins the hit outline only while it is shown, matching what paint draws.
    if (m_showCenter)
        addCross(outline, m_rect.center());
    return cachedShape(outline);
}

void GraphicsRectItem::placeLabels()
{
    if (!m_rect.isValid() || !m_label || m_label->isSelected())
        return;
    const int mode = labelAnchorMode();
    m_label->moveToAnchor(mode == 1 ? m_rect.topLeft() : mode == 2 ? m_rect.bottomLeft() : m_rect.center());
}

void GraphicsRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A valid QRectF needs width and height above zero, so a box flattened to a line paints
    // nothing and leaves its label in place.
    if (!m_rect.isValid())
        return;
    placeLabels();
    painter->setPen(paintPen());
    painter->setBrush(fillBrush());
    painter->drawPath(buildPath());
    paintAuxiliaryLines(painter);
    if (m_showCenter)
        drawCross(painter, m_rect.center());
}

#include "moc_GraphicsRectItem.cpp"
