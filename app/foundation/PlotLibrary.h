// The histogram plots' drawing: QCustomPlot with cursor pairs, which pulls in
// Qt Print Support and binds all its symbols when it is loaded. It lives in
// liborvant_plot.so beside the core library, opened when the first plot is
// shown, so that the program's start maps neither (ECustomPlot.h is the
// widget the pages hold).
#pragma once

#include <QString>
#include <QVector>

class QColor;
class QPen;
class QWidget;

// One plot made by the library: a child widget of the ECustomPlot it draws
// for, deleted with it. Graphs are numbered in the order they are added.
// The canvas signals cursorChanged(int index, bool leftCursor, double key)
// when the user drags a cursor.
class PlotCanvas
{
public:
    virtual QWidget *canvasWidget() = 0;
    virtual void setHistogramLook() = 0;
    virtual void addCurve() = 0;
    virtual void setCurvePen(int graph, const QPen &pen) = 0;
    virtual void setCurveName(int graph, const QString &name) = 0;
    virtual void setCurveVisible(int graph, bool visible) = 0;
    virtual void setCurveData(int graph, const QVector<double> &keys, const QVector<double> &values,
                              bool alreadySorted) = 0;
    virtual void setValueRange(double lower, double upper) = 0;
    virtual void addCursorPair(double leftKey, double rightKey, const QColor &color) = 0;
    virtual void setCursorKey(int index, bool leftCursor, double key) = 0;
    virtual void setCursorsVisible(bool visible) = 0;
    virtual void setLiveCursorUpdate(bool live) = 0;
    // Drawn again at the next event loop pass.
    virtual void replotLater() = 0;

protected:
    ~PlotCanvas() = default;
};

class PlotLibrary
{
public:
    virtual ~PlotLibrary() = default;
    virtual PlotCanvas *makeCanvas(QWidget *parent) = 0;
};

// The library, loaded on the first call; nullptr when it cannot be opened
// (logged once), and the plots then stay empty.
PlotLibrary *plotLibrary();
// The library's file: liborvant_plot.so in the core library's folder.
QString plotLibraryPath();
