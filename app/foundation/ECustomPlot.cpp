// ECustomPlot: the plot's state, handed to the drawn plot once it is made.
#include "foundation/ECustomPlot.h"

#include "foundation/PlotLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// Keeps the plot's settings in members and passes each change on to the canvas if there is one, so
// the setters can be called before or after the drawn plot exists. The first show event runs
// makeCanvas(), which replays the stored state into the new canvas; from then on the setters keep
// the two in step. Moves made in the drawn plot come back through canvasCursorChanged(), which
// updates the stored pair before listeners hear of it. Graphs and cursor pairs are addressed by
// position, and a position has to mean the same here and in the canvas.
ECustomPlot::ECustomPlot(QWidget *parent, LibrarySource library)
    : QWidget(parent), m_library(library ? library : &plotLibrary)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void ECustomPlot::setHistogramLook()
{
    m_histogramLook = true;
    if (m_canvas)
        m_canvas->setHistogramLook();
}

int ECustomPlot::addGraph()
{
    // Entry and curve are added in the same call, and makeCanvas() adds curves in list order, so
    // the returned number (0 for the first graph) fits both.
    m_graphs.emplace_back();
    if (m_canvas)
        m_canvas->addCurve();
    return graphCount() - 1;
}

void ECustomPlot::setGraphPen(int graph, const QPen &pen)
{
    if (!hasGraph(graph))
        return;
    m_graphs[size_t(graph)].pen = pen;
    if (m_canvas)
        m_canvas->setCurvePen(graph, pen);
}

void ECustomPlot::setGraphName(int graph, const QString &name)
{
    if (!hasGraph(graph))
        return;
    m_graphs[size_t(graph)].name = name;
    if (m_canvas)
        m_canvas->setCurveName(graph, name);
}

void ECustomPlot::setGraphVisible(int graph, bool visible)
{
    if (!hasGraph(graph))
        return;
    m_graphs[size_t(graph)].visible = visible;
    if (m_canvas)
        m_canvas->setCurveVisible(graph, visible);
}

bool ECustomPlot::graphVisible(int graph) const
{
    return hasGraph(graph) && m_graphs[size_t(graph)].visible;
}

void ECustomPlot::setGraphData(int graph, const QVector<double> &keys, const QVector<double> &values,
                               bool alreadySorted)
{
    if (!hasGraph(graph))
        return;
    Graph &g = m_graphs[size_t(graph)];
    g.keys = keys;
    g.values = values;
    g.sorted = alreadySorted;
    if (m_canvas)
        m_canvas->setCurveData(graph, keys, values, alreadySorted);
}

int ECustomPlot::graphDataCount(int graph) const
{
    // Only complete key/value pairs count: 256 keys with 200 values give 200.
    return hasGraph(graph) ? int(std::min(m_graphs[size_t(graph)].keys.size(), m_graphs[size_t(graph)].values.size()))
                           : 0;
}

void ECustomPlot::setValueRange(double lower, double upper)
{
    // The flag keeps the default of 0 to 5 away from the canvas: makeCanvas() passes a range on
    // only if one was set here.
    m_valueRangeSet = true;
    m_valueLower = lower;
    m_valueUpper = upper;
    if (m_canvas)
        m_canvas->setValueRange(lower, upper);
}

void ECustomPlot::addCursorPair(double leftKey, double rightKey, const QColor &color)
{
    m_pairs.push_back({leftKey, rightKey, color});
    if (m_canvas)
        m_canvas->addCursorPair(leftKey, rightKey, color);
}

void ECustomPlot::setCursorKey(int index, bool leftCursor, double key)
{
    if (index < 0 || index >= cursorPairCount())
        return;
    CursorPair &pair = m_pairs[size_t(index)];
    // Equal keys are allowed: in a pair 10/50 the left cursor may go to 50, while 51 is dropped
    // without a message. No cursorChanged is emitted here; that signal reports moves coming from
    // the canvas.
    if (leftCursor ? key > pair.right : key < pair.left)
        return;
    (leftCursor ? pair.left : pair.right) = key;
    if (m_canvas)
        m_canvas->setCursorKey(index, leftCursor, key);
}

double ECustomPlot::cursorKey(int index, bool leftCursor) const
{
    if (index < 0 || index >= cursorPairCount())
        return 0;
    return leftCursor ? m_pairs[size_t(index)].left : m_pairs[size_t(index)].right;
}

void ECustomPlot::setCursorsVisible(bool visible)
{
    m_cursorsVisible = visible;
    if (m_canvas)
        m_canvas->setCursorsVisible(visible);
}

void ECustomPlot::setLiveCursorUpdate(bool live)
{
    m_liveCursorUpdate = live;
    if (m_canvas)
        m_canvas->setLiveCursorUpdate(live);
}

void ECustomPlot::replot()
{
    // Nothing is lost without a canvas, as makeCanvas() ends with a replot of its own.
    if (m_canvas)
        m_canvas->replotLater();
}

QWidget *ECustomPlot::canvas() const
{
    return m_canvas ? m_canvas->canvasWidget() : nullptr;
}

void ECustomPlot::makeCanvas()
{
    // Set before anything can fail, so a missing library is tried and warned about once and not at
    // every show.
    m_canvasTried = true;
    PlotLibrary *library = m_library();
    if (!library) {
        qWarning().noquote() << "Plot" << objectName() << "left empty: the plot library is missing";
        return;
    }
    m_canvas = library->makeCanvas(this);
    if (!m_canvas)
        return;
    QWidget *widget = m_canvas->canvasWidget();
    // The look goes in first, so that the stored pens, data and value range are applied on top of
    // it.
    if (m_histogramLook)
        m_canvas->setHistogramLook();
    for (int i = 0; i < graphCount(); ++i) {
        const Graph &g = m_graphs[size_t(i)];
        m_canvas->addCurve();
        if (g.pen)
            m_canvas->setCurvePen(i, *g.pen);
        m_canvas->setCurveName(i, g.name);
        m_canvas->setCurveVisible(i, g.visible);
        // A new curve starts without data, so an empty graph needs no call.
        if (!g.keys.isEmpty())
            m_canvas->setCurveData(i, g.keys, g.values, g.sorted);
    }
    if (m_valueRangeSet)
        m_canvas->setValueRange(m_valueLower, m_valueUpper);
    for (const CursorPair &pair : m_pairs)
        m_canvas->addCursorPair(pair.left, pair.right, pair.color);
    m_canvas->setCursorsVisible(m_cursorsVisible);
    m_canvas->setLiveCursorUpdate(m_liveCursorUpdate);
    // Connected by name because the canvas is known here only as a QWidget. It comes after the
    // replay, so nothing signalled during the replay reaches the listeners.
    connect(widget, SIGNAL(cursorChanged(int, bool, double)), this, SLOT(canvasCursorChanged(int, bool, double)));
    layout()->addWidget(widget);
    widget->show();
    m_canvas->replotLater();
}

void ECustomPlot::canvasCursorChanged(int index, bool leftCursor, double key)
{
    // Stored without the crossing test of setCursorKey(): the canvas has already made the move,
    // and cursorKey() has to agree with what is drawn.
    if (index >= 0 && index < cursorPairCount())
        (leftCursor ? m_pairs[size_t(index)].left : m_pairs[size_t(index)].right) = key;
    Q_EMIT cursorChanged(index, leftCursor, key);
}

void ECustomPlot::showEvent(QShowEvent *event)
{
    if (!m_canvasTried)
        makeCanvas();
    QWidget::showEvent(event);
    Q_EMIT hiddenStatusChanged(false);
}

void ECustomPlot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    Q_EMIT hiddenStatusChanged(true);
}

void ECustomPlot::wheelEvent(QWheelEvent *event)
{
    // A spontaneous event reaches the parent by Qt's own propagation.
    if (!event->spontaneous() && parent())
        QCoreApplication::sendEvent(parent(), event);
    // The base class marks the event as ignored, which is what lets Qt carry a spontaneous one on
    // to the parent.
    QWidget::wheelEvent(event);
}
