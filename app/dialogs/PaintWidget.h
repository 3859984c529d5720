// PaintWidget: the grid-line dialog's preview. It draws a grid with the
// public values below, symmetric about its centre; the dialog writes them
// and asks for a repaint.
#pragma once

#include <QColor>
#include <QWidget>

class PaintWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PaintWidget(QWidget *parent = nullptr);

    QColor color;
    int penStyle = 1;
    int penWidth = 1;
    int hLineCount = 1;
    int vLineCount = 1;
    int hSpacing = 0;
    int vSpacing = 0;

    // Positions of the lines across a side of the given length; spacing 0
    // spreads count lines evenly, a negative count gives none.
    static QList<int> linePositions(int length, int count, int spacing);

protected:
    void paintEvent(QPaintEvent *event) override;
};
