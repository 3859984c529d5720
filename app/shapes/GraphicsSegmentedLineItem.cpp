// Segmented line: placing on the line, insert and remove, per-segment
// labels and their summary, ticks and paint.
#include "shapes/GraphicsSegmentedLineItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Keeps the points of one straight line collinear while they are added, inserted, dragged or
// removed, and measures and draws the segments between them. Each placing path passes the wanted
// position through constrainToLine, with neighbouring or end points as the line. The geometry
// update then measures every labelled segment and tells the scene only when the summary text
// changed. Label i belongs to segment i, between points i and i + 1, so inserting and removing
// must change both lists together. Points are kept in item coordinates, while the public calls
// take scene positions.
QPointF GraphicsSegmentedLineItem::constrainToLine(const QPointF &a, const QPointF &b, const QPointF &p, bool clamp)
{
    // The coefficients satisfy ca * x + cb * y + cc = 0; each return below solves this for one
    // coordinate.
    const std::array<float, 3> k = lineCoefficients(a, b);
    const float ca = k[0], cb = k[1], cc = k[2];
    // Coincident ends give no line: nothing to slide onto.
    if (ca == 0 && cb == 0)
        return clamp ? a : p;
    auto constrainX = [&](double x) {
        if (clamp)
            return std::clamp(x, std::min(a.x(), b.x()), std::max(a.x(), b.x()));
        // Unclamped, b is the limit and the side away from a is open: with a.x 0 and b.x 10, an x
        // of 4 becomes 10 and an x of 15 stays.
        return b.x() > a.x() ? std::max(b.x(), x) : std::min(b.x(), x);
    };
    auto constrainY = [&](double y) {
        if (clamp)
            return std::clamp(y, std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        return a.y() > b.y() ? std::min(b.y(), y) : std::max(b.y(), y);
    };
    if (ca == 0) {
        return QPointF(constrainX(p.x()), cc / -cb);
    } else if (cb == 0) {
        return QPointF(cc / -ca, constrainY(p.y()));
    } else if (std::abs(ca / cb) > 1) {
        // On a steep line y leads and x follows, so the division is by the larger coefficient.
        // This is no perpendicular projection: for a (0,0), b (10,20) and p (3,30) without clamp,
        // y stays 30 and x becomes 15.
        const double y = constrainY(p.y());
        return QPointF((cb * y + cc) / -ca, y);
    }
    const double x = constrainX(p.x());
    return QPointF(x, (ca * x + cc) / -cb);
}

void GraphicsSegmentedLineItem::appendExtraLabel(const QColor &textColour)
{
    if (GraphicsText *label = createExtraLabel(textColour))
        m_extraLabels.append(label);
}

void GraphicsSegmentedLineItem::addPoint(const QPointF &scenePos, double micronsPerPixel)
{
    // The first two points define the line and are taken as given; from the third on, a point can
    // only land at or beyond the last one.
    QPointF at = scenePos;
    if (m_points.size() >= 2)
        at = mapToScene(constrainToLine(p(0), m_points.last()->pos(), mapFromScene(scenePos), false));
    GraphicsItemBase::addPoint(at, micronsPerPixel);
    if (m_label)
        appendExtraLabel(m_label->defaultTextColor());
    updateLabelPosition();
    update();
}

void GraphicsSegmentedLineItem::fitExtraLabels()
{
    // With no points the bound is -1 and with one it is 0, so no label is made before there is a
    // segment.
    while (m_label && m_extraLabels.size() < m_points.size() - 1)
        appendExtraLabel(m_label->pen().color());
}

bool GraphicsSegmentedLineItem::insertPointAt(const QPointF &scenePos)
{
    const QPointF local = mapFromScene(scenePos);
    QList<QPointF> positions;
    for (GraphicsPoint *point : qAsConst(m_points))
        positions << point->pos();
    if (positions.size() < 2)
        return false;
    const QPoint first = positions.first().toPoint();
    const QPoint last = positions.last().toPoint();
    // A level or upright line gives segment boxes of no height or width, which contain no point.
    // Five units on each side make them hittable; the ends are compared rounded, so y 10.2 and
    // 10.4 count as level.
    const double my = first.y() == last.y() ? 5 : 0;
    const double mx = first.x() == last.x() ? 5 : 0;
    int segment = -1;
    for (int i = 0; i + 1 < positions.size() && segment < 0; ++i) {
        const QRectF box(QPointF(positions.at(i).x() - mx, positions.at(i).y() - my),
                         QPointF(positions.at(i + 1).x() + mx, positions.at(i + 1).y() + my));
        if (box.normalized().contains(local))
            segment = i;
    }
    if (segment < 0)
        return false;
    // Clamping keeps the new point between its neighbours, so list order stays the order along the
    // line.
    const QPointF at = constrainToLine(positions.at(segment), positions.at(segment + 1), local, true);
    auto *point = new GraphicsPoint(at, m_scene, m_pointMoveMode, m_pointShape, itemScale() * 7.0, pointParent());
    point->setPen(m_pointPen);
    point->setZValue(100);
    const QColor c = m_pointPen.color();
    point->setColor(QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()));
    m_points.insert(segment + 1, point);
    setPointHolderShown(true);
    point->setMoveListener(this);
    emit pointAdded(segment + 1);
    if (GraphicsText *label = createExtraLabel(m_label ? m_label->pen().color() : QColor())) {
        label->setHighlighted(true);
        // The old label keeps the first half of the split segment and the new one takes the
        // second: a split of segment 1 inserts point 2 and label 2. The minimum covers a label
        // list shorter than the segments.
        m_extraLabels.insert(std::min(segment + 1, int(m_extraLabels.size())), label);
    }
    prepareGeometryChange();
    updateLabelPosition();
    update();
    return true;
}

bool GraphicsSegmentedLineItem::removePointAt(const QPointF &scenePos)
{
    // Two points must remain, since they define the line.
    if (m_points.size() < 3)
        return false;
    int index = -1;
    for (int i = 0; i < m_points.size() && index < 0; ++i) {
        // The handle's square counts, whatever marker it draws: an empty or
        // thin marker would otherwise make its point impossible to remove.
        GraphicsPoint *point = m_points.at(i);
        const double h = point->halfSize();
        const QPointF local = point->mapFromScene(scenePos);
        if (QRectF(-h, -h, 2 * h, 2 * h).contains(local) || point->shape().contains(local))
            index = i;
    }
    if (index < 0)
        return false;
    GraphicsPoint *point = m_points.takeAt(index);
    if (point->scene())
        point->scene()->removeItem(point);
    delete point;
    updateGeometry();
    emit pointRemoved(index);
    // Removing a point merges two segments or drops an end one, so one label goes: points 0 and 1
    // both take label 0, point 2 takes label 1.
    const int labelIndex = std::max(0, index - 1);
    if (labelIndex < m_extraLabels.size()) {
        GraphicsText *label = m_extraLabels.takeAt(labelIndex);
        if (label->scene())
            label->scene()->removeItem(label);
        delete label;
    }
    updateLabelPosition();
    update();
    return true;
}

void GraphicsSegmentedLineItem::setPointPos(int index, const QPointF &scenePos)
{
    // The index counts from 1 here, so index 3 is list slot 2 and is held beyond slot 1.
    if (index < 1 || index > m_points.size())
        return;
    QPointF at = mapFromScene(scenePos);
    if (index == 2)
        at = alignSecondPoint(at);
    else if (index > 2)
        at = constrainToLine(p(0), p(index - 2), at, false);
    m_points.at(index - 1)->setPos(at);
    updateGeometry();
}

void GraphicsSegmentedLineItem::setShowValue(int kind, bool)
{
    GraphicsItemBase::setShowValue(kind, true);
}

void GraphicsSegmentedLineItem::reactToPointMove(const QPointF &pos)
{
    const int count = m_points.size();
    int k = m_points.indexOf(movedPoint());
    // Without a known moved point, the first point lying at the reported position is taken.
    if (k < 0) {
        for (int i = 0; i < count && k < 0; ++i) {
            if (fuzzyPointEqual(p(i), pos))
                k = i;
        }
    }
    // With only two points there is no line to keep, so either end moves freely. With more, an end
    // may not pass its neighbour and an inner point stays between its two neighbours.
    if (count > 2 && k >= 0) {
        QPointF at;
        if (k == 0)
            at = constrainToLine(p(2), p(1), pos, false);
        else if (k == count - 1)
            at = constrainToLine(p(k - 2), p(k - 1), pos, false);
        else
            at = constrainToLine(p(k - 1), p(k + 1), pos, true);
        GraphicsPoint *point = m_points.at(k);
        // Qt sends position change notices to an item only while this flag is set, so the
        // correction is not reported as another move.
        point->setFlag(ItemSendsGeometryChanges, false);
        point->placeAt(at);
        point->setFlag(ItemSendsGeometryChanges, true);
    }
    updateGeometry();
}

void GraphicsSegmentedLineItem::updateGeometry()
{
    prepareGeometryChange();
    if (m_points.size() < 2)
        return;
    m_line1 = QLineF(p(0), m_points.last()->pos());
    // A shift of the whole line leaves the formatted lengths alone, and then the scene is not
    // notified.
    if (updateMeasure().toBool()) {
        if (m_scene)
            m_scene->notifyItemUpdate(this);
        update();
    }
}

QVariant GraphicsSegmentedLineItem::updateMeasure()
{
    if (m_points.size() < 2 || !m_formatter)
        return false;
    // The loop reuses the formatter for each segment, so the old summary must be read before it.
    const QString before = m_formatter->text();
    const QPointF first = p(0);
    const QPointF last = m_points.last()->pos();
    const float a = float(last.y() - first.y());
    const float b = float(first.x() - last.x());
    // Flatter lines get the stacked text, steeper ones the single line: ends 40 apart in x and 30
    // in y are lying, 30 and 40 are not.
    const bool lying = a == 0 || std::abs(b) > std::abs(a);
    QList<MeasuredValue> values;
    for (int i = 0; i < m_extraLabels.size() && i < m_points.size() - 1; ++i) {
        MeasureEntry entry;
        entry.format = lying ? QStringLiteral("\nLen\n = \n%1\n%2") : QStringLiteral("Len = %1%2");
        entry.value = QLineF(p(i), p(i + 1)).length();
        setMeasureText(entry, m_extraLabels.at(i));
        values << m_formatter->values();
    }
    // Compared with the summary from before: a repaint that changes nothing
    // reports nothing.
    const QString summary = summaryText(values, QStringLiteral("Len"));
    m_formatter->setText(summary);
    m_formatter->setValues(values);
    return summary != before;
}

bool GraphicsSegmentedLineItem::updateAuxiliaryLines(QPainter *)
{
    return updateMeasure().toBool();
}

QLineF GraphicsSegmentedLineItem::tickAt(const QPointF &at) const
{
    const double h = std::trunc(2 * m_points.at(0)->halfSize());
    const QPointF first = p(0);
    const QPointF last = m_points.last()->pos();
    const float dx = float(first.x() - last.x());
    const float dy = float(last.y() - first.y());
    if (dx == 0)
        return QLineF(at.x() - h, at.y(), at.x() + h, at.y());
    if (dy == 0)
        return QLineF(at.x(), at.y() - h, at.x(), at.y() + h);
    // The offset is perpendicular to the line: from (0,0) to (30,40) with h 10, d is (8,-6), and
    // 30 * 8 - 40 * 6 = 0. The case above keeps dy from being zero here.
    const double phi = std::atan(double(dx) / double(dy));
    const QPointF d(h * std::cos(phi), h * std::sin(phi));
    auto single = [](const QPointF &q) { return QPointF(float(q.x()), float(q.y())); };
    return QLineF(single(at - d), single(at + d));
}

QPainterPath GraphicsSegmentedLineItem::buildPath() const
{
    QPainterPath path;
    if (m_points.size() < 2)
        return path;
    path.moveTo(p(0));
    path.lineTo(m_points.last()->pos());
    for (GraphicsPoint *point : m_points) {
        const QLineF tick = tickAt(point->pos());
        path.moveTo(tick.p1());
        path.lineTo(tick.p2());
    }
    return path;
}

QRectF GraphicsSegmentedLineItem::boundingRect() const
{
    if (m_points.size() < 2)
        return noOutlineBox();
    // Ticks reach at most two half sizes from their point; the third leaves room for the pen.
    // Longer ticks need a larger margin.
    const double margin = 3 * m_points.at(0)->halfSize();
    return QRectF(p(0), m_points.last()->pos()).normalized().adjusted(-margin, -margin, margin, margin);
}

void GraphicsSegmentedLineItem::placeLabels()
{
    // A selected label stays where it is, and an offset from earlier dragging is added to the
    // midpoint.
    for (int i = 0; i < m_extraLabels.size() && i < m_points.size() - 1; ++i)
        m_extraLabels.at(i)->moveToAnchor((p(i) + p(i + 1)) / 2);
}

void GraphicsSegmentedLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_points.size() < 2)
        return;
    placeLabels();
    painter->setPen(paintPen());
    painter->drawLine(QLineF(p(0), m_points.last()->pos()));
    for (GraphicsPoint *point : m_points)
        painter->drawLine(tickAt(point->pos()));
    paintAuxiliaryLines(painter);
}

#include "moc_GraphicsSegmentedLineItem.cpp"
