// The shape factory: for each DrawType that names a shape its type name, the
// point count that completes it and the class the factory builds, all made
// from the rows of constants/ShapeKinds.def.
#pragma once

#include <QString>

class GraphicsItemBase;
class ShapeHost;

// A new shape of that kind bound to the scene, without points, with the
// scene's background item as parent; null for the values that name no shape
// class (below 4, above 52, 28, 37, 38), for the region rectangle (45) and
// the scale bar (46), which the scene builds itself, and for the kinds whose
// class is not in the program yet. The caller owns the result until it hands
// it to the scene.
GraphicsItemBase *createGraphicsItem(int drawType, ShapeHost *scene);

// The type name of a kind; empty for a value that names no kind.
QString shapeKindName(int drawType);
// The point count at which a kind is complete; -1 for the open kinds that a
// double click ends, and for values that name no kind.
int shapeKindCompleteAt(int drawType);
