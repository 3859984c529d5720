// Multi-parallel: lines, distances, per-distance labels and their summary,
// dashed guides and paint; the measuring shared with the multi-perpendicular.
#include "shapes/GraphicsAnyParItem.h"

#include "foundation/GeometryHelpers.h"
#include "shapes/GraphicsPoint.h"
#include "shapes/GraphicsText.h"
#include "shapes/ShapeHost.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Shown until the user has ended one multi-parallel by double click.
bool finishTipPending = true;

} // namespace

bool GraphicsAnyParItem::isFinishTipPending() const
{
    return finishTipPending;
}

// This flag is apart from the free polyline's of the same name, so ending one kind leaves the
// other's tip pending.
void GraphicsAnyParItem::clearFinishTipPending()
{
    finishTipPending = false;
}

// The base takes two points and its length goes to the main label; each later point adds a line
// and a distance, and so one more label.
void GraphicsAnyParItem::addPoint(const QPointF &scenePos, double micronsPerPixel)
{
    GraphicsLineItem::addPoint(scenePos, micronsPerPixel);
    if (m_points.size() > 2 && m_label) {
        if (GraphicsText *label = createExtraLabel(m_label->defaultTextColor()))
            m_extraLabels.append(label);
    }
}

void GraphicsAnyParItem::fitExtraLabels()
{
    while (m_label && m_extraLabels.size() < m_points.size() - 2) {
        if (GraphicsText *label = createExtraLabel(m_label->pen().color()))
            m_extraLabels.append(label);
    }
}

void GraphicsAnyParItem::updateGeometry()
{
    // The box is computed from the lines, so Qt must be told before they change.
    prepareGeometryChange();
    if (m_points.size() < 2)
        return;
    m_line1 = QLineF(p(0), p(1));
    if (updateMeasure().toBool()) {
        update();
        if (m_scene)
            m_scene->notifyItemUpdate(this);
    }
}

// Expects the base in m_lines. Each new line is centred on its point and copies the half vector of
// the one before, so all share length and direction: base (0,0) to (10,0) and point (5,8) give
// (0,8) to (10,8).
void GraphicsAnyParItem::buildLines()
{
    for (int k = 2; k < m_points.size(); ++k) {
        const QLineF previous = m_lines.last();
        const QPointF half = (previous.p1() - previous.p2()) / 2;
        m_lines << QLineF(p(k) + half, p(k) - half);
    }
}

// For parallels at heights 0, 8 and 20, the distances are 8 and 20 in cumulative mode, measured
// from the base, and 8 and 12 otherwise, measured from the line before.
QLineF GraphicsAnyParItem::referenceLine(int i) const
{
    return m_lines.at(m_cumulativeMode ? 0 : i);
}

// Distance i belongs to line i + 1 and starts at that line's midpoint; guideSegments and buildPath
// rely on p1 being that midpoint.
void GraphicsAnyParItem::buildDistanceLines()
{
    m_distanceLines.clear();
    for (int i = 0; i + 1 < m_lines.size(); ++i) {
        const QPointF middle = m_lines.at(i + 1).center();
        const QLineF reference = referenceLine(i);
        QPointF foot = middle;
        footOn(reference.p1(), reference.p2(), middle, foot);
        m_distanceLines << QLineF(middle, foot);
    }
}

QLineF GraphicsAnyParItem::measuredDistance(int i, QPointF &corner) const
{
    const QLineF d = i < m_distanceLines.size() ? m_distanceLines.at(i) : QLineF();
    corner = d.center();
    return d;
}

QVariant GraphicsAnyParItem::updateMeasure()
{
    // Taken first, because formatting below overwrites the formatter's text.
    const QString before = m_formatter ? m_formatter->text() : QString();
    m_lines.clear();
    m_labelRecords.clear();
    if (m_points.size() < 2)
        return false;
    // A base without length has no feet: only its length until it has one.
    const bool baseOnly = m_points.size() < 3 || fuzzyPointEqual(p(0), p(1));
    // buildLines needs the base in place and buildDistanceLines needs all the lines, so the order
    // is fixed.
    if (!baseOnly) {
        m_lines << m_line1;
        buildLines();
        buildDistanceLines();
    } else {
        m_distanceLines.clear();
    }
    if (!m_label || !m_formatter)
        return true;

    const QSizeF box = m_label->box().size();
    MeasureEntry base;
    base.format = baseOnly ? QStringLiteral("Len = %1%2\n") : QStringLiteral("Len = %1%2");
    base.value = m_line1.length();
    setMeasureText(base, m_label);
    // Text and values are copied out at once, since each distance formatted later replaces them in
    // the formatter.
    const QString t0 = m_formatter->text();
    QList<MeasuredValue> values = m_formatter->values();
    m_labelRecords << LabelRecord{QRectF(m_line1.center(), QSizeF(std::abs(box.width()), std::abs(box.height()))),
                                  t0};
    if (baseOnly) {
        // Without distances their labels would keep old numbers on the picture, so they are
        // hidden.
        for (GraphicsText *label : qAsConst(m_extraLabels))
            label->hide();
        return false;
    }

    const bool hideWhileDrawing =
        m_properties.value(static_cast<int>(DrawProperty::OtherSetHideTextOnDrawing), false).toBool();
    const QFontMetricsF metrics(m_label->font());
    QList<MeasuredValue> distances;
    for (int i = 0; i + 1 < m_lines.size(); ++i) {
        QPointF corner;
        MeasureEntry entry;
        entry.format = QStringLiteral("Dis = %1%2\n");
        entry.value = measuredDistance(i, corner).length();
        QString shown;
        m_formatter->formatEntry(entry, shown);
        // The label holds a single entry, so the closing line break is cut off.
        if (shown.endsWith(QLatin1Char('\n')))
            shown.chop(1);
        const QString english = m_formatter->text();
        m_labelRecords << LabelRecord{
            QRectF(corner, QSizeF(metrics.horizontalAdvance(shown) + 20, box.height())), english};
        distances << m_formatter->values();
        if (i < m_extraLabels.size()) {
            // A finished drawing shows its labels; until then the setting may hide them.
            GraphicsText *label = m_extraLabels.at(i);
            label->setVisible(m_drawingFinished || !hideWhileDrawing);
            label->updateText(shown);
        }
    }
    // Compared with the text from before, so that a repaint that changes
    // nothing reports nothing.
    const QString text = t0 + QLatin1Char('\n') + summaryText(distances, QStringLiteral("Dis"));
    // The base and all distances go back into the formatter as one text and one list of values,
    // replacing the last distance left there by the loop.
    m_formatter->setText(text);
    m_formatter->setValues(values + distances);
    return text != before;
}

QList<QLineF> GraphicsAnyParItem::guideSegments() const
{
    QList<QLineF> segments;
    for (int i = 0; i + 1 < m_lines.size() && i < m_distanceLines.size(); ++i) {
        segments << extendLineToFoot(referenceLine(i), m_distanceLines.at(i).p1());
        segments << m_distanceLines.at(i);
    }
    return segments;
}

bool GraphicsAnyParItem::updateAuxiliaryLines(QPainter *painter)
{
    if (m_lines.isEmpty())
        return false;
    // Without a painter the call only measures.
    if (painter && m_showAuxiliaryLine) {
        painter->setPen(dashedPen());
        for (const QLineF &segment : guideSegments())
            painter->drawLine(segment);
    }
    updateMeasure();
    return true;
}

QPainterPath GraphicsAnyParItem::buildPath() const
{
    QPainterPath path;
    auto add = [&path](const QLineF &line) {
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    };
    if (!isNull(m_line1))
        add(m_line1);
    for (int j = 0; j < m_lines.size(); ++j) {
        add(m_lines.at(j));
        if (j >= 1 && j - 1 < m_distanceLines.size()) {
            add(extendLineToFoot(referenceLine(j - 1), m_distanceLines.at(j - 1).p1()));
            add(m_distanceLines.at(j - 1));
        }
    }
    return path;
}

QRectF GraphicsAnyParItem::boundingRect() const
{
    // Not yet laid out: no box at the scene's origin (see GraphicsLineItem).
    const QPainterPath path = buildPath();
    if (path.isEmpty())
        return noOutlineBox();
    return path.controlPointRect().adjusted(-20, -20, 20, 20);
}

void GraphicsAnyParItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (isNull(m_line1))
        return;
    painter->setPen(paintPen());
    // The guides set a dashed pen; restoring keeps it off the parallels drawn next.
    painter->save();
    paintAuxiliaryLines(painter);
    painter->restore();
    // With only a base measured m_lines is empty, and the base is drawn from m_line1.
    if (m_lines.isEmpty())
        painter->drawLine(m_line1);
    for (const QLineF &line : qAsConst(m_lines))
        painter->drawLine(line);
    placeLabels();
}

void GraphicsAnyParItem::placeLabels()
{
    if (isNull(m_line1))
        return;
    // Only the main label is left alone while selected; the distance labels follow their lines at
    // each call.
    if (m_label && !m_label->isSelected())
        m_label->moveToAnchor(m_line1.center());
    for (int i = 0; i < m_extraLabels.size() && i < m_distanceLines.size(); ++i)
        m_extraLabels.at(i)->moveToAnchor(m_distanceLines.at(i).center());
}

#include "moc_GraphicsAnyParItem.cpp"
