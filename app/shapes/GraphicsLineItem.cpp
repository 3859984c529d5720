// Straight-line family: geometry, length, end guides and paint.
#include "shapes/GraphicsLineItem.h"

#include "calibration/UnitConverter.h"
#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Lays out, measures and paints shapes made of up to four straight lines held in m_line1 to
// m_line4. A control point change ends in updateGeometry, which rebuilds m_line1 from the first
// two points, measures it and notifies the host. Painting goes through paintLines, which places
// the label before drawing, while boundingRect and buildPath read the same stored lines. A line
// with all coordinates 0 marks an unused slot. The remaining helpers do the foot, crossing and
// angle geometry on points in shape coordinates.
bool GraphicsLineItem::isNull(const QLineF &line)
{
    return line.x1() == 0 && line.y1() == 0 && line.x2() == 0 && line.y2() == 0;
}

// The index counts from 1, so index 2 moves m_points.at(1); 0 or anything above the point count is
// ignored. The position arrives in scene coordinates and is mapped, because the points and lines
// live in the shape's own system.
void GraphicsLineItem::setPointPos(int index, const QPointF &scenePos)
{
    if (index < 1 || index > m_points.size())
        return;
    m_points.at(index - 1)->setPos(mapFromScene(scenePos));
    setPointShape(m_pointShape);
    updateGeometry();
}

void GraphicsLineItem::setShowPoints(bool on)
{
    m_showPoints = on;
    updatePointsAppearance(m_selectedHighlight);
    updateEndMarkers();
    update();
}

// The passed position is not used: updateGeometry reads the current positions from the points
// themselves.
void GraphicsLineItem::reactToPointMove(const QPointF &)
{
    updateEndMarkers();
    updateGeometry();
}

void GraphicsLineItem::updateGeometry()
{
    // Has to come before m_line1 changes, since boundingRect is computed from the lines and Qt
    // needs the old box to keep its scene index right.
    prepareGeometryChange();
    if (m_points.size() < 2)
        return;
    const QPointF p0 = m_points.at(0)->pos();
    const QPointF p1 = m_points.at(1)->pos();
    // While the shape is still being drawn, modes 2 and 3 both show the guides. They part
    // afterwards: updateAuxiliaryLines hides them for mode 3 once drawing has finished.
    if (!m_drawingFinished) {
        const bool visible = m_guideLineMode == 2 || m_guideLineMode == 3;
        if (guidesVisible() != visible)
            setGuidesVisible(visible);
    }
    m_line1 = QLineF(p0, p1);
    if (updateMeasure().toBool()) {
        if (m_scene)
            m_scene->notifyItemUpdate(this);
        update();
    }
}

QPainterPath GraphicsLineItem::buildPath() const
{
    QPainterPath path;
    for (const QLineF &line : {m_line1, m_line2, m_line3, m_line4}) {
        // The first null line ends the path, so the slots must be filled in order: with m_line2
        // null, m_line3 and m_line4 are not added even if set.
        if (isNull(line))
            break;
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
    return path;
}

QVariant GraphicsLineItem::updateMeasure()
{
    if (!m_label)
        return false;
    MeasureEntry entry;
    entry.format = QStringLiteral("Len = %1%2");
    entry.value = m_line1.length();
    return setMeasureText(entry, m_label);
}

bool GraphicsLineItem::layoutEndGuides(const QPointF &a, const QPointF &b, bool sceneCoordinates)
{
    // A vertical line divides by zero, which gives an infinite slope and a theta of plus or minus
    // 90 degrees, still usable. Coinciding ends give 0/0, a NaN that the check below catches.
    const double theta = std::atan((b.y() - a.y()) / (b.x() - a.x()));
    const QRectF rect = m_scene ? m_scene->graphicsScene()->sceneRect() : QRectF();
    const double k = m_auxiliaryLineLength;
    // Half the guide's length, halved again for each step of k: in an 800 by 600 scene k = 0 gives
    // 300 and k = 1 gives 150.
    const double length = std::min(rect.width(), rect.height()) / std::pow(2.0, k + 1);
    const double s = length * std::sin(theta);
    const double c = length * std::cos(theta);
    // The offset (-s, c) is at right angles to the line's direction (c, s). For a horizontal line
    // theta is 0, so the guide through a runs from (a.x, a.y + length) to (a.x, a.y - length).
    QLineF guides[2] = {QLineF(a.x() - s, a.y() + c, a.x() + s, a.y() - c),
                        QLineF(b.x() - s, b.y() + c, b.x() + s, b.y() - c)};
    for (QLineF &guide : guides) {
        if (k == 0)
            extendLineToRect(rect, guide);
        if (sceneCoordinates)
            guide = QLineF(mapFromScene(guide.p1()), mapFromScene(guide.p2()));
        // Both guides are checked before setGuideLines, so a failed layout leaves the earlier
        // guides as they were.
        for (double v : {guide.x1(), guide.y1(), guide.x2(), guide.y2()}) {
            if (std::isnan(v))
                return false;
        }
    }
    setGuideLines(guides[0], guides[1]);
    return true;
}

bool GraphicsLineItem::updateAuxiliaryLines(QPainter *)
{
    if (m_guideLineMode != 0 && m_points.size() >= 2) {
        if (m_guideLineMode == 3 && m_drawingFinished)
            setGuidesVisible(false);
        if (!layoutEndGuides(m_points.at(0)->scenePos(), m_points.at(1)->scenePos(), true))
            return false;
    }
    // Guides are laid out before this test, so they follow the shape even when no new measurement
    // is wanted.
    if (!measureWanted())
        return false;
    const bool changed = updateMeasure().toBool();
    keepMeasureInputs();
    return changed;
}

void GraphicsLineItem::applyProperties()
{
    applyKindStyle();
}

QLineF GraphicsLineItem::guideLine1() const
{
    return guideLine(0);
}

QLineF GraphicsLineItem::guideLine2() const
{
    return guideLine(1);
}

bool GraphicsLineItem::guidesVisible() const
{
    return m_auxLine1 && m_auxLine1->isVisible() && m_auxLine2->isVisible();
}

QRectF GraphicsLineItem::boundingRect() const
{
    // Before its lines are laid out the shape draws nothing, and a box at
    // the scene's origin would be reported as a place it left.
    if (isNull(m_line1) && isNull(m_line2) && isNull(m_line3) && isNull(m_line4))
        return noOutlineBox();
    // Asked for by every paint: the corners' extent without a polygon.
    double left = std::min(m_line1.x1(), m_line1.x2()), right = std::max(m_line1.x1(), m_line1.x2());
    double top = std::min(m_line1.y1(), m_line1.y2()), bottom = std::max(m_line1.y1(), m_line1.y2());
    // m_line1 seeds the extent without a null test; the other lines and the crossing only widen
    // it.
    auto take = [&](const QPointF &p) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    for (const QLineF *line : {&m_line2, &m_line3, &m_line4}) {
        if (!isNull(*line)) {
            take(line->p1());
            take(line->p2());
        }
    }
    const QPointF cross = intersectionPoint();
    // A crossing at (0, 0) stands for none and must not stretch the box to the shape's origin.
    if (!(qFuzzyIsNull(cross.x()) && qFuzzyIsNull(cross.y())))
        take(cross);
    return QRectF(left, top, right - left, bottom - top).adjusted(-10, -10, 10, 10);
}

QPainterPath GraphicsLineItem::shape() const
{
    return cachedShape(buildPath());
}

void GraphicsLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintLines(painter);
}

void GraphicsLineItem::placeLabels()
{
    // This runs from every paint, so a selected label is left alone; otherwise each repaint would
    // pull it back to the anchor.
    if (isNull(m_line1) || !m_label || m_label->isSelected())
        return;
    const QLineF line = labelLine();
    m_label->moveToAnchor((line.p1() + line.p2()) / 2);
}

void GraphicsLineItem::paintLines(QPainter *painter)
{
    if (isNull(m_line1))
        return;
    placeLabels();
    painter->setPen(paintPen());
    painter->drawLine(m_line1);
    for (const QLineF &line : {m_line2, m_line3}) {
        if (!isNull(line))
            painter->drawLine(line);
    }
    paintAuxiliaryLines(painter);
}

bool GraphicsLineItem::footOn(const QPointF &a, const QPointF &b, const QPointF &pos, QPointF &foot)
{
    if (fuzzyPointEqual(a, b))
        return false;
    // The result goes through a local, so the caller's foot changes only once both coordinates are
    // known to be finite.
    const QPointF f = perpendicularFoot(a, b, pos);
    if (!std::isfinite(f.x()) || !std::isfinite(f.y()))
        return false;
    foot = f;
    return true;
}

bool GraphicsLineItem::outsideByX(const QLineF &base, const QPointF &foot, QLineF &segment)
{
    const double x1 = base.x1();
    const double x2 = base.x2();
    if ((x1 < foot.x() && foot.x() < x2) || (x2 < foot.x() && foot.x() <= x1))
        return false;
    // With a base from x = 0 to 10, a foot at x = 14 is 4 from the second end and 14 from the
    // first, so the segment starts at p2; a foot at x = -3 makes it start at p1.
    segment = QLineF(std::abs(x2 - foot.x()) > std::abs(x1 - foot.x()) ? base.p1() : base.p2(), foot);
    return true;
}

QPen GraphicsLineItem::dashedPen() const
{
    QPen pen = paintPen();
    pen.setStyle(Qt::DashLine);
    return pen;
}

QPointF GraphicsLineItem::p(int i) const
{
    return m_points.at(i)->pos();
}

int GraphicsLineItem::pointAt(const QPointF &pos) const
{
    for (int i = 0; i < std::min<int>(4, m_points.size()); ++i) {
        if (fuzzyPointEqual(pos, p(i)))
            return i;
    }
    return -1;
}

bool GraphicsLineItem::slidePointOnto(int i, const QPointF &a, const QPointF &b)
{
    QPointF foot;
    if (!footOn(a, b, p(i), foot))
        return false;
    GraphicsPoint *point = m_points.at(i);
    // With the flag off Qt sends the point no position change notifications for this move. The
    // flag is then switched on outright, not put back to an earlier state.
    point->setFlag(ItemSendsGeometryChanges, false);
    point->placeAt(foot);
    point->setFlag(ItemSendsGeometryChanges, true);
    return true;
}

void GraphicsLineItem::updateParallelGeometry()
{
    prepareGeometryChange();
    if (m_points.size() < 2)
        return;
    const QLineF before = m_line1;
    m_line1 = QLineF(p(0), p(1));
    // The line is compared as well because a shift can keep the length: (0,0)-(10,0) moved to
    // (0,5)-(10,5) measures the same but still needs a repaint and a notification.
    if (updateMeasure().toBool() || m_line1 != before) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

void GraphicsLineItem::placeLastPoint(int index, const QPointF &scenePos, const QPointF &direction)
{
    if (index < 1 || index > m_points.size())
        return;
    const QPointF local = mapFromScene(scenePos);
    if (m_points.size() != 4) {
        m_points.at(index - 1)->setPos(local);
    } else {
        // With point 2 at (0, 50), direction (10, 0) and the cursor at (30, 80), the last point
        // lands on (30, 50). A direction without length makes footOn fail, and nothing is updated.
        QPointF target;
        if (!footOn(p(2), p(2) + direction, local, target))
            return;
        m_points.last()->setPos(target);
    }
    updateGeometry();
}

QPointF GraphicsLineItem::crossingOfLines() const
{
    QPointF cross;
    // Only NoIntersection is refused, so a crossing beyond the ends of the drawn segments counts
    // too.
    if (isNull(m_line1) || isNull(m_line2) || m_line1.intersects(m_line2, &cross) == QLineF::NoIntersection)
        return QPointF();
    if (!std::isfinite(cross.x()) || !std::isfinite(cross.y()))
        return QPointF();
    return cross;
}

double GraphicsLineItem::directedAngle(const QLineF &a, const QLineF &b)
{
    if (a.length() == 0 || b.length() == 0)
        return 0;
    const double angle = a.angleTo(b);
    // Keeps the result below 360, where rounding could turn a tiny negative difference into a full
    // turn. With a pointing right and b pointing up on the screen the result is 90; swapped it is
    // 270.
    return angle >= 360 ? 0 : angle;
}

QString GraphicsLineItem::summaryText(const QList<MeasuredValue> &values, const QString &word) const
{
    // Each value as its line shows it, without the zeros after the point.
    const int precision = valuePrecision();
    const QString unit = UnitConverter::instance()->convertedUnitName(m_unitIndex);
    QStringList texts;
    for (const MeasuredValue &value : values) {
        if (value.numbers.isEmpty())
            continue;
        // Rounding to the precision comes first, then the 'g' format drops trailing zeros: with
        // precision 2, 12.3456 becomes 12.35 and 7.001 becomes 7.
        const double shown = std::round(value.numbers.first() * std::pow(10.0, precision)) / std::pow(10.0, precision);
        texts << QString::number(float(shown), 'g', 6) + unit;
    }
    return QStringLiteral("[%1] %2 = %3").arg(graphicNumber()).arg(word, texts.join(QStringLiteral(", ")));
}

#include "moc_GraphicsLineItem.cpp"
