// DrawData: what a tool panel's preview computation hands to its preview:
// label texts with their boxes (same length), the sample shape and the
// dashed auxiliary lines.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QStringList>

struct DrawData
{
    QStringList labels;
    QList<QRect> labelRects;
    QPainterPath path;
    QPainterPath auxiliaryPath;
};
