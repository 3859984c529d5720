// The shapes' measuring formulas.
#include "shapes/MeasureArithmetic.h"

#include <algorithm>
#include <cmath>

namespace MeasureArithmetic {

double ellipsePerimeter(double d1, double d2)
{
    // Signs are dropped, so negative diameters measure as positive ones. For 10 and 6 the half
    // axes are 5 and 3, h is 4 / 64 = 0.0625 and the result is about 25.53.
    const double a = std::abs(d1) / 2;
    const double b = std::abs(d2) / 2;
    // Without this a shape of no size would divide 0 by 0 in h.
    if (a + b <= 0)
        return 0.0;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return Pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

double ellipseArea(double d1, double d2)
{
    return Pi * std::abs(d1) * std::abs(d2) * 0.25;
}

double ellipseEccentricity(double d1, double d2)
{
    const double major = std::max(std::abs(d1), std::abs(d2));
    const double minor = std::min(std::abs(d1), std::abs(d2));
    // Written as a negation so that a NaN major diameter ends here too.
    if (!(major > 0))
        return 0.0;
    // For 10 and 6 this is sqrt(1 - 36 / 100) = 0.8.
    return std::sqrt(std::max(0.0, 1 - minor * minor / (major * major)));
}

// value is written only when the answer is true, so a caller can preset it to the entry's own
// value.
bool derivedValue(const QString &name, int shapeMode, double first, double second, double &value)
{
    const auto is = [&name](const char *word) { return name == QLatin1String(word); };
    if (is("D")) {
        value = 2 * first;
        return true;
    }
    if (is("Area")) {
        switch (shapeMode) {
        case RectangleShape: value = second * first; return true;
        case CircleShape: value = first * first * Pi; return true;
        case EllipseShape: value = ellipseArea(first, second); return true;
        default: return false;
        }
    }
    if (is("CLen")) {
        switch (shapeMode) {
        case RectangleShape: value = 2 * (second + first); return true;
        case CircleShape: value = 2 * (first * Pi); return true;
        case EllipseShape: value = ellipsePerimeter(first, second); return true;
        default: return false;
        }
    }
    return false;
}

} // namespace MeasureArithmetic
