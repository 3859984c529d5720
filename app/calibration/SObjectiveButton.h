// Objective styles: the label and colour that stand for an objective of the
// nosepiece, looked up by magnification in the objective colour table. The
// objective buttons and the rotating nosepiece panel show them.
#pragma once

#include <QColor>
#include <QString>

struct ObjectiveStyle
{
    double magnification = 0.0;
    QString label;
    QColor color;
};

// The label of a magnification: at most two decimals, trailing zeros and a
// bare point dropped, then "X" (1 -> "1X", 1.25 -> "1.25X", 2.5 -> "2.5X").
QString magnificationText(double magnification);

// The nosepiece code knows the same label under this name.
inline QString objectiveMagnificationText(double magnification)
{
    return magnificationText(magnification);
}

// The style of the first table row whose magnification is at least the
// given one, labelled with the given magnification; grey above the table.
ObjectiveStyle objectiveStyle(double magnification);
