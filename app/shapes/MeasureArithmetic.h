// MeasureArithmetic: the measuring arithmetic of the shapes as pure
// functions (diameters, perimeters, areas, ratios in; numbers out), apart
// from drawing and labels, so that the items, the label formatter and the
// tests share one formula each.
#pragma once

#include <QString>

namespace MeasureArithmetic {

constexpr double Pi = 3.141592653589793;

// Perimeter of an ellipse of diameters d1 and d2 (either order), by
// Ramanujan's second approximation: exact for a circle, within 1e-4 % for
// axis ratios up to 5.
double ellipsePerimeter(double d1, double d2);
// pi * d1 * d2 / 4.
double ellipseArea(double d1, double d2);
// sqrt(1 - minor^2 / major^2); 0 for a major diameter of 0.
double ellipseEccentricity(double d1, double d2);

// Shape modes of the label formatter's kind markers.
enum ShapeMode : int { NoShape = 0, RectangleShape = 1, CircleShape = 2, EllipseShape = 3 };

// A value the label derives from its shape's dimensions (width and height,
// radius, or the two diameters): area, perimeter or diameter of the shape
// mode. False when the value is the entry's own (any other name or mode).
bool derivedValue(const QString &name, int shapeMode, double first, double second, double &value);

} // namespace MeasureArithmetic
