// QcpCursorPlot: cursor pairs, their hit test and the drag rules.
#include "plot/QcpCursorPlot.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Least key distance a dragged cursor keeps from its partner and neighbours.
const double MinCursorGap = 1.0;

// Reading point1 is enough: addCursorPair and moveCursor give both points of a line the same key.
double cursorKey(const QCPItemStraightLine *cursor)
{
    return cursor->point1->key();
}

// Shifts both points to one key, so the line stays vertical. Their values are kept because the two
// points must differ to give the line a direction.
void moveCursor(QCPItemStraightLine *cursor, double key)
{
    cursor->point1->setCoords(key, cursor->point1->value());
    cursor->point2->setCoords(key, cursor->point2->value());
}
} // namespace

QcpCursorPlot::QcpCursorPlot(QWidget *parent)
    : QCustomPlot(parent)
{
}

// A pair's index is its place in the order of adding. dragTo takes index neighbours for neighbours
// on the axis, so the caller adds pairs from low keys to high ones, with leftKey below rightKey.
void QcpCursorPlot::addCursorPair(double leftKey, double rightKey, const QColor &color)
{
    CursorPair pair;
    pair.left = new QCPItemStraightLine(this);
    pair.right = new QCPItemStraightLine(this);
    QPen pen = pair.left->pen();
    pen.setColor(color);
    pen.setWidth(2);
    // A vertical line through the whole data area at x = key.
    pair.left->point1->setCoords(leftKey, 0.0);
    pair.left->point2->setCoords(leftKey, 1.0);
    pair.right->point1->setCoords(rightKey, 0.0);
    pair.right->point2->setCoords(rightKey, 1.0);
    pair.left->setPen(pen);
    pair.right->setPen(pen);
    m_cursorPairs.push_back(pair);
}

int QcpCursorPlot::cursorPairCount() const
{
    return int(m_cursorPairs.size());
}

// A change from 10 and 50 to 60 and 90 has to set the right cursor first: with the left one first,
// 60 lies beyond 50 and is ignored. A key equal to the partner's is accepted, since MinCursorGap
// binds drags, not this call. It neither replots nor emits cursorChanged.
void QcpCursorPlot::setCursorKey(int index, bool leftCursor, double key)
{
    if (index < 0 || index >= cursorPairCount())
        return;
    const CursorPair &pair = m_cursorPairs[size_t(index)];
    if (leftCursor) {
        if (key > cursorKey(pair.right))
            return;
        moveCursor(pair.left, key);
    } else {
        if (key < cursorKey(pair.left))
            return;
        moveCursor(pair.right, key);
    }
}

void QcpCursorPlot::setCursorMargins(double lower, double upper)
{
    m_lowerMargin = lower;
    m_upperMargin = upper;
}

void QcpCursorPlot::setHistogramLook()
{
    yAxis->setTicks(false);
    yAxis->setTickLabels(false);
    xAxis->grid()->setVisible(false);
    yAxis->grid()->setVisible(false);
    xAxis->setRange(0, 256);
    // This replaces the whole set of interactions, so dragging or zooming the axis ranges with the
    // mouse is off.
    setInteractions(QCP::iSelectItems);
    setSelectionRectMode(QCP::srmNone);
    // With the range 0 to 256 a dragged cursor stays between 0.4 and 255.0.
    setCursorMargins(0.4, 1.0);
}

void QcpCursorPlot::setCursorsVisible(bool visible)
{
    m_cursorsVisible = visible;
    for (const CursorPair &pair : m_cursorPairs) {
        pair.left->setVisible(visible);
        pair.right->setVisible(visible);
    }
    // Once the cursors are hidden, mouseMoveEvent returns before its own reset, so a resize
    // pointer still showing has to be dropped here.
    if (!visible)
        unsetCursor();
}

void QcpCursorPlot::setLiveCursorUpdate(bool live)
{
    m_liveCursorUpdate = live;
}

// A curve's index is the number of curves added before it, starting at 0. The curve setters below
// do nothing for an index without a graph, as graph() returns null for it.
void QcpCursorPlot::addCurve()
{
    addGraph();
}

void QcpCursorPlot::setCurvePen(int index, const QPen &pen)
{
    if (QCPGraph *g = graph(index))
        g->setPen(pen);
}

void QcpCursorPlot::setCurveName(int index, const QString &name)
{
    if (QCPGraph *g = graph(index))
        g->setName(name);
}

void QcpCursorPlot::setCurveVisible(int index, bool visible)
{
    if (QCPGraph *g = graph(index))
        g->setVisible(visible);
}

void QcpCursorPlot::setCurveData(int index, const QVector<double> &keys, const QVector<double> &values,
                                 bool alreadySorted)
{
    if (QCPGraph *g = graph(index))
        g->setData(keys, values, alreadySorted);
}

void QcpCursorPlot::setValueRange(double lower, double upper)
{
    yAxis->setRange(lower, upper);
}

// A queued replot runs in the next pass of the event loop, so several calls in a row cost one
// drawing.
void QcpCursorPlot::replotLater()
{
    replot(QCustomPlot::rpQueuedReplot);
}

double QcpCursorPlot::cursorDistance(QCPItemStraightLine *cursor, const QPointF &pos) const
{
    // The false matters: with true, an unselectable line gives -1, which would pass the comparison
    // with m_pickTolerance as a hit.
    return cursor->selectTest(pos, false);
}

bool QcpCursorPlot::inDataArea(const QPointF &pos) const
{
    QCPAxisRect *rect = axisRect(0);
    return rect && rect->rect().contains(pos.toPoint());
}

void QcpCursorPlot::mousePressEvent(QMouseEvent *event)
{
    if (m_cursorsVisible && !m_cursorPairs.empty()) {
        const QPointF pos(event->pos());
        const bool inside = inDataArea(pos);
        for (size_t i = 0; inside && i < m_cursorPairs.size(); ++i) {
            const double dL = cursorDistance(m_cursorPairs[i].left, pos);
            const double dR = cursorDistance(m_cursorPairs[i].right, pos);
            // The nearer line of the pair wins and a tie goes to the left one: distances 3 and 3
            // grab the left, 4 and 2 the right. The search stops at the first pair within reach,
            // even if a later pair lies closer.
            if (dL <= m_pickTolerance && dR >= dL) {
                m_dragLeft = true;
            } else if (dR <= m_pickTolerance && dL >= dR) {
                m_dragLeft = false;
            } else {
                continue;
            }
            m_dragIndex = int(i);
            m_dragging = true;
            break;
        }
    }
    QCustomPlot::mousePressEvent(event);
}

void QcpCursorPlot::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        dragTo(event);
        return;
    }
    if (!m_cursorsVisible) {
        QCustomPlot::mouseMoveEvent(event);
        return;
    }

    const QPointF pos(event->pos());
    bool overCursor = false;
    if (inDataArea(pos)) {
        for (const CursorPair &pair : m_cursorPairs) {
            if (cursorDistance(pair.left, pos) <= m_pickTolerance
                || cursorDistance(pair.right, pos) <= m_pickTolerance) {
                overCursor = true;
                break;
            }
        }
    }
    if (overCursor)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
    QCustomPlot::mouseMoveEvent(event);
}

// The limits apply in a fixed order: axis margins, neighbouring pair, partner. With the histogram
// range and a right cursor at 100, a left cursor pulled to 120 stops at 99.
void QcpCursorPlot::dragTo(QMouseEvent *event)
{
    QCPAxis *keyAxis = axisRect(0)->axis(QCPAxis::atBottom);
    double x = keyAxis->pixelToCoord(event->pos().x());
    const double lo = keyAxis->range().lower + m_lowerMargin;
    const double hi = keyAxis->range().upper - m_upperMargin;
    x = lo > x ? lo : std::min(hi, x);

    const size_t i = size_t(m_dragIndex);
    const CursorPair &pair = m_cursorPairs[i];
    double key = 0.0;
    if (m_dragLeft) {
        if (i > 0) {
            // A hidden right cursor of the previous pair does not limit.
            const CursorPair &prev = m_cursorPairs[i - 1];
            const QCPItemStraightLine *limit = prev.right->visible() ? prev.right : prev.left;
            x = std::max(x, cursorKey(limit) + MinCursorGap);
        }
        // The partner rule comes last, so a pair never collapses.
        key = std::min(cursorKey(pair.right) - MinCursorGap, x);
        moveCursor(pair.left, key);
    } else {
        if (i + 1 < m_cursorPairs.size())
            x = std::min(x, cursorKey(m_cursorPairs[i + 1].left) - MinCursorGap);
        key = std::max(cursorKey(pair.left) + MinCursorGap, x);
        moveCursor(pair.right, key);
    }
    event->accept();
    replot(QCustomPlot::rpQueuedReplot);

    if (m_liveCursorUpdate) {
        emit cursorChanged(m_dragIndex, m_dragLeft, key);
    } else {
        m_pendingChange = true;
        m_pendingKey = key;
    }
}

void QcpCursorPlot::mouseReleaseEvent(QMouseEvent *event)
{
    // This has to precede the reset below, which clears the index, side and key being sent. A
    // click without a move leaves m_pendingChange false and reports nothing.
    if (!m_liveCursorUpdate && m_pendingChange)
        emit cursorChanged(m_dragIndex, m_dragLeft, m_pendingKey);
    m_dragging = false;
    m_dragLeft = false;
    m_dragIndex = 0;
    m_pendingChange = false;
    m_pendingKey = 0.0;
    QCustomPlot::mouseReleaseEvent(event);
}

void QcpCursorPlot::wheelEvent(QWheelEvent *event)
{
    // The surrounding panel scrolls first; the plot may still zoom.
    if (parent())
        QCoreApplication::sendEvent(parent(), event);
    QCustomPlot::wheelEvent(event);
}

void QcpCursorPlot::showEvent(QShowEvent *event)
{
    QCustomPlot::showEvent(event);
    emit hiddenStatusChanged(false);
}

void QcpCursorPlot::hideEvent(QHideEvent *event)
{
    QCustomPlot::hideEvent(event);
    emit hiddenStatusChanged(true);
}

#include "moc_QcpCursorPlot.cpp"
