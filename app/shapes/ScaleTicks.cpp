// Scale graduation of the cross marker lines and the marker rectangle.
#include "shapes/ScaleTicks.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>

#include <cmath>

namespace {

// Minor step, step multiplier and base tick length of a graduation; false
// when nothing is to be drawn. Ticks closer than a pixel would fill the side
// (and a tiny unit would take forever to walk), so they are left out.
bool tickGeometry(const ScaleTickSettings &settings, double &spacing, int &k, double &base)
{
    // NaN is refused here because it would slip past the minor <= 0 test below, where every
    // comparison with it is false.
    if (!settings.show || settings.unit == -1 || !std::isfinite(settings.unit))
        return false;
    const double minor = settings.unit / 10;
    // Zero and the other negative units stop here, before tickStep divides by the minor step.
    if (minor <= 0)
        return false;
    // With unit 40 the minor step is 4, tickStep gives 2, ticks lie 8 pixels apart and the base
    // length is 40 / 5 * 2 = 16.
    k = ScaleTicks::tickStep(minor);
    spacing = k * minor;
    base = settings.unit / 5 * k;
    // The multiplier is at most 100, so a unit below 0.1 pixel cannot reach a spacing of one pixel
    // and draws nothing.
    return spacing >= 1.0;
}

double tickLength(int i, double base)
{
    // Ten is tested before five because its multiples are multiples of five too. A base of 20
    // gives lengths 16, 10 and 6.
    return (i % 10 == 0 ? 0.8 : i % 5 == 0 ? 0.5 : 0.3) * base;
}

bool writesValue(const ScaleTickSettings &settings, int i)
{
    // Tick 0 stays without a value: it is the middle of a line, or a corner of the rectangle that
    // two sides share.
    return settings.showValues && i != 0 && i % 5 == 0;
}

} // namespace

namespace ScaleTicks {

int tickStep(double minorStep)
{
    // A minor step of 4 asks for 12 / 4 = 3, and one wider than 12 pixels for the smallest
    // multiplier, 1. The step must be positive; tickGeometry sees to that.
    const double target = std::max(1.0, 12.0 / minorStep);
    static const int steps[] = {1, 2, 5, 10, 20, 50, 100};
    int best = steps[0];
    for (int k : steps) {
        // The strict comparison keeps the earlier, smaller multiplier on a tie: a minor step of 8
        // has target 1.5, equally far from 1 and 2, and gets 1.
        if (std::abs(k - target) < std::abs(best - target))
            best = k;
    }
    return best;
}

QString valueText(int i, int k, double factor, int decimals)
{
    static const QRegularExpression zeros(QStringLiteral("0+$"));
    static const QRegularExpression point(QStringLiteral("\\.$"));
    // i * k counts minor divisions, tenths of a unit. Tick 5 with k 2, factor 0.5 and two decimals
    // is 1.0 * 0.5, "0.50", then "0.5".
    QString text = QString::number((i * k) / 10.0 * factor, 'f', decimals);
    // Without a point the zeros are part of the number, and "10" would become "1". The zeros go
    // before the point, so that "2.00" passes through "2." to "2".
    if (text.contains(QLatin1Char('.'))) {
        text.remove(zeros);
        text.remove(point);
    }
    return text;
}

void paintAlongLine(QPainter *painter, const ScaleTickSettings &settings, bool horizontal, double start,
                    double length)
{
    double spacing = 0, base = 0;
    int k = 1;
    if (!painter || !tickGeometry(settings, spacing, k, base))
        return;
    const double middle = start + length / 2;
    const QFontMetrics metrics(painter->font());
    // The loop has no upper bound of its own: it ends at the first i whose two positions both lie
    // outside the line.
    for (int i = 0;; ++i) {
        bool inside = false;
        for (int side : {1, -1}) {
            // At i 0 both sides fall on the middle, which is drawn once.
            if (i == 0 && side == -1)
                continue;
            const double at = middle + side * i * spacing;
            if (at < start || at > start + length)
                continue;
            inside = true;
            const int tick = int(tickLength(i, base));
            const int a = int(at);
            if (horizontal)
                painter->drawLine(QLine(a, 0, a, -tick));
            else
                painter->drawLine(QLine(0, a, tick, a));
            if (!writesValue(settings, i))
                continue;
            // The text takes i without its side, so both halves of the line carry the same
            // positive values.
            const QString text = valueText(i, k, settings.factor, settings.decimals);
            const QRect box = metrics.boundingRect(text);
            if (horizontal)
                painter->drawText(QPoint(a - box.width() / 2, box.height() + 5), text);
            else
                painter->drawText(QPoint(-5 - box.width(), a + box.height() / 4), text);
        }
        if (!inside)
            break;
    }
}

void paintAroundRect(QPainter *painter, const ScaleTickSettings &settings, const QRectF &rect)
{
    double spacing = 0, base = 0;
    int k = 1;
    if (!painter || !tickGeometry(settings, spacing, k, base))
        return;
    const QFontMetrics metrics(painter->font());
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    // Along the top and bottom sides.
    for (int i = 0; left + i * spacing <= right; ++i) {
        // Positions are computed afresh from i and cut to whole pixels last, so rounding does not
        // add up along the side.
        const int x = int(left + i * spacing);
        const double length = tickLength(i, base);
        painter->drawLine(QLine(x, int(top), x, int(top - length)));
        painter->drawLine(QLine(x, int(bottom), x, int(bottom + length)));
        if (!writesValue(settings, i))
            continue;
        const QString text = valueText(i, k, settings.factor, settings.decimals);
        const QRect box = metrics.boundingRect(text);
        painter->drawText(QPoint(x - box.width() / 2, int(top - length - 5)), text);
        // The point given to drawText is the text's baseline, so the height of the text is added
        // below the rectangle but not above it.
        painter->drawText(QPoint(x - box.width() / 2, int(bottom + length + 5 + box.height())), text);
    }
    // Along the left and right sides.
    for (int i = 0; top + i * spacing <= bottom; ++i) {
        const int y = int(top + i * spacing);
        const double length = tickLength(i, base);
        painter->drawLine(QLine(int(left), y, int(left - length), y));
        painter->drawLine(QLine(int(right), y, int(right + length), y));
        if (!writesValue(settings, i))
            continue;
        const QString text = valueText(i, k, settings.factor, settings.decimals);
        const QRect box = metrics.boundingRect(text);
        painter->drawText(QPoint(int(left - length - box.width() - 5), y + box.height() / 2), text);
        painter->drawText(QPoint(int(right + length + 5), y + box.height() / 2), text);
    }
}

} // namespace ScaleTicks
