// ECustomPlot: a histogram plot with pairs of vertical cursor lines that the
// user drags sideways. Each pair marks a key range (a histogram's stretch
// bounds, for one); the drawn plot keeps a pair's cursors in order and apart,
// inside the visible key range and away from neighbouring pairs, and reports
// moves. This widget keeps the plot's state; the drawing comes from the plot
// library (PlotLibrary.h), made when the widget is first shown. Without the
// library the area stays empty and the state is still kept.
#pragma once

#include <QColor>
#include <QPen>
#include <QVector>
#include <QWidget>

#include <optional>
#include <vector>

class PlotCanvas;
class PlotLibrary;

class ECustomPlot : public QWidget
{
    Q_OBJECT

public:
    using LibrarySource = PlotLibrary *(*)();
    // library: where the drawing comes from (the plot library by default).
    explicit ECustomPlot(QWidget *parent = nullptr, LibrarySource library = nullptr);

    // A histogram of 256 levels with its stretch cursors: keys 0 to 256, no
    // value ticks, labels or grid, only items (the cursors) selectable.
    void setHistogramLook();

    // Graphs, numbered in the order they are added.
    int addGraph();
    int graphCount() const { return int(m_graphs.size()); }
    void setGraphPen(int graph, const QPen &pen);
    void setGraphName(int graph, const QString &name);
    void setGraphVisible(int graph, bool visible);
    bool graphVisible(int graph) const;
    void setGraphData(int graph, const QVector<double> &keys, const QVector<double> &values,
                      bool alreadySorted = false);
    int graphDataCount(int graph) const;
    // The value axis; 0 to 5 until set.
    void setValueRange(double lower, double upper);
    double valueUpper() const { return m_valueUpper; }

    void addCursorPair(double leftKey, double rightKey, const QColor &color);
    int cursorPairCount() const { return int(m_pairs.size()); }
    // Moves one cursor under program control; a key that would cross the
    // partner is ignored.
    void setCursorKey(int index, bool leftCursor, double key);
    double cursorKey(int index, bool leftCursor) const;
    void setCursorsVisible(bool visible);
    // Report moves while dragging (true) or once at the release (false).
    void setLiveCursorUpdate(bool live);

    // Drawn again at the next event loop pass.
    void replot();
    // The drawn plot, once made (nullptr before the first show or without
    // the library).
    QWidget *canvas() const;

Q_SIGNALS:
    void cursorChanged(int index, bool leftCursor, double key);
    void hiddenStatusChanged(bool isHidden);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The drawn plot hands its wheel events here first; they go on to the
    // surrounding panel, as they did when the plot was its child.
    void wheelEvent(QWheelEvent *event) override;

private Q_SLOTS:
    void canvasCursorChanged(int index, bool leftCursor, double key);

private:
    struct Graph
    {
        std::optional<QPen> pen; // the library's default until set
        QString name;
        bool visible = true;
        QVector<double> keys;
        QVector<double> values;
        bool sorted = false;
    };
    struct CursorPair
    {
        double left = 0;
        double right = 0;
        QColor color;
    };
    void makeCanvas();
    bool hasGraph(int graph) const { return graph >= 0 && graph < graphCount(); }

    LibrarySource m_library;
    bool m_canvasTried = false;
    PlotCanvas *m_canvas = nullptr;
    bool m_histogramLook = false;
    std::vector<Graph> m_graphs;
    bool m_valueRangeSet = false;
    double m_valueLower = 0;
    double m_valueUpper = 5;
    std::vector<CursorPair> m_pairs;
    bool m_cursorsVisible = true;
    bool m_liveCursorUpdate = true;
};
