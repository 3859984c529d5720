// QcpCursorPlot: the plot library's QCustomPlot with pairs of vertical cursor
// lines that the user drags sideways, drawn for an ECustomPlot (PlotCanvas). Each pair marks a key range (a histogram's stretch bounds, for
// one); the plot keeps a pair's cursors in order and apart, keeps them inside
// the visible key range and away from neighbouring pairs, and reports moves.
#pragma once

#include "foundation/PlotLibrary.h"

#include <qcustomplot.h>

#include <vector>

class QcpCursorPlot : public QCustomPlot, public PlotCanvas
{
    Q_OBJECT

public:
    // The left and the right cursor of one pair; the plot owns both items.
    struct CursorPair
    {
        QCPItemStraightLine *left = nullptr;
        QCPItemStraightLine *right = nullptr;
    };

    explicit QcpCursorPlot(QWidget *parent = nullptr);

    void addCursorPair(double leftKey, double rightKey, const QColor &color) override;
    int cursorPairCount() const;
    // Moves one cursor under program control; a key that would cross the
    // partner is ignored.
    void setCursorKey(int index, bool leftCursor, double key) override;
    void setCursorMargins(double lower, double upper);
    // A histogram of 256 levels with its stretch cursors: keys 0 to 256, no
    // value ticks, labels or grid, only items (the cursors) selectable.
    void setHistogramLook() override;
    void setCursorsVisible(bool visible) override;
    // Report moves while dragging (true) or once at the release (false).
    void setLiveCursorUpdate(bool live) override;

    // The rest of the canvas.
    QWidget *canvasWidget() override { return this; }
    void addCurve() override;
    void setCurvePen(int graph, const QPen &pen) override;
    void setCurveName(int graph, const QString &name) override;
    void setCurveVisible(int graph, bool visible) override;
    void setCurveData(int graph, const QVector<double> &keys, const QVector<double> &values,
                      bool alreadySorted) override;
    void setValueRange(double lower, double upper) override;
    void replotLater() override;

Q_SIGNALS:
    void cursorChanged(int index, bool leftCursor, double key);
    void hiddenStatusChanged(bool isHidden);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double cursorDistance(QCPItemStraightLine *cursor, const QPointF &pos) const;
    bool inDataArea(const QPointF &pos) const;
    void dragTo(QMouseEvent *event);

    std::vector<CursorPair> m_cursorPairs;
    bool m_cursorsVisible = true;
    bool m_dragging = false;
    bool m_dragLeft = false;
    int m_dragIndex = 0;
    double m_pickTolerance = 5.0;   // pixels between pointer and line that still grab it
    double m_lowerMargin = 1.0;     // key distance kept from the axis ends while dragging
    double m_upperMargin = 1.0;
    bool m_liveCursorUpdate = true;
    bool m_pendingChange = false;   // a drag moved a cursor while live update was off
    double m_pendingKey = 0.0;
};
