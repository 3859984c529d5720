// ScaleTicks: the graduation drawn along the cross marker's lines and around
// the marker rectangle. Ticks sit about 12 pixels apart, every fifth and tenth
// one longer, optionally labelled with its value. ScaleTickOwner is what the
// cross marker group sets on the items that carry a graduation.
#pragma once

#include <QString>

class QPainter;
class QRectF;

struct ScaleTickSettings
{
    double unit = 100.0;    // pixels of one scale unit (ten minor divisions); -1: off
    bool show = false;      // draw the ticks
    bool showValues = false;
    int decimals = 1;
    double factor = 1.0;    // multiplier of the written values
};

namespace ScaleTicks {

// The step multiplier among 1, 2, 5, 10, 20, 50, 100 that brings the tick
// spacing nearest to 12 pixels; the smaller one on a tie.
int tickStep(double minorStep);
// The text written at tick i with step multiplier k: trailing zeros and a
// trailing point dropped when the text has a decimal point.
QString valueText(int i, int k, double factor, int decimals);
// Ticks from the middle of a line outward, inside the line's ends. A
// horizontal line runs along x from `start`, its ticks point up and its values
// sit below; a vertical one runs along y, ticks to the right, values on the
// left.
void paintAlongLine(QPainter *painter, const ScaleTickSettings &settings, bool horizontal, double start,
                    double length);
// Ticks along each side of the rectangle from its left or top end, pointing
// outward, values outside the ticks.
void paintAroundRect(QPainter *painter, const ScaleTickSettings &settings, const QRectF &rect);

} // namespace ScaleTicks

// An item that carries a graduation the cross marker group switches on.
class ScaleTickOwner
{
public:
    virtual ~ScaleTickOwner() = default;
    virtual void setScaleUnit(double unit) = 0;
    virtual void setShowScale(bool on) = 0;
    virtual void setShowScaleValues(bool on) = 0;
    virtual void setScaleFormat(double factor, int decimals) = 0;
};
