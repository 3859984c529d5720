// Objective styles: the objective colour table and its lookup.
#include "calibration/SObjectiveButton.h"

namespace {
ObjectiveStyle objectiveRow(double magnification, const QColor &color)
{
    return ObjectiveStyle{magnification, magnificationText(magnification), color};
}

// Ascending by magnification; the lookup relies on that order.
const ObjectiveStyle ObjectiveColorTable[] = {
    objectiveRow(1, QColor(20, 20, 20, 220)),
    objectiveRow(1.25, QColor(20, 20, 20, 220)),
    objectiveRow(2, QColor(200, 200, 200, 220)),
    objectiveRow(2.5, QColor(222, 121, 14, 220)),
    objectiveRow(4, QColor(235, 61, 0, 220)),
    objectiveRow(5, QColor(235, 61, 0, 220)),
    objectiveRow(10, QColor(220, 220, 0, 220)),
    objectiveRow(20, QColor(106, 195, 52, 220)),
    objectiveRow(25, QColor(0, 144, 73, 220)),
    objectiveRow(30, QColor(30, 143, 110, 220)),
    objectiveRow(40, QColor(0, 124, 207, 220)),
    objectiveRow(50, QColor(0, 112, 184, 220)),
    objectiveRow(60, QColor(0, 137, 225, 220)),
    objectiveRow(80, QColor(113, 93, 157, 220)),
    objectiveRow(100, QColor(220, 220, 220, 220)),
};

const QColor BeyondTableColor(220, 220, 220, 220);
} // namespace

QString magnificationText(double magnification)
{
    // QString::number always formats in the C locale.
    QString text = QString::number(magnification, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char('X');
}

ObjectiveStyle objectiveStyle(double magnification)
{
    ObjectiveStyle style{magnification, magnificationText(magnification), BeyondTableColor};
    for (const ObjectiveStyle &row : ObjectiveColorTable) {
        if (row.magnification >= magnification) {
            style.color = row.color;
            break;
        }
    }
    return style;
}
