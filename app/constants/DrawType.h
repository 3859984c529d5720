// DrawType: the integer that names both a shape kind and the drawing mode of
// a scene. The modes that are no shape are named here; every shape kind
// (every value from 4 to 52 but 28, 37 and 38) comes from ShapeKinds.def and
// is named Draw plus its type name. The enum reads only their names and
// numbers, a table the build copies from ShapeKinds.def when they change, so
// an edit of the kinds' other columns leaves the users of DrawType alone.
#pragma once

#include <QMetaType>

enum DrawType : int {
    DrawColorSelection = -3,
    DrawRotation = -1,
    DrawEdgeSnap = 0,
    DrawClickFocus = 1,
    DrawTrack = 2,
    DrawSelect = 3,
#define SHAPE_KIND_NUMBER(name, number) Draw##name = number,
#include "ShapeKindNumbers.def"
#undef SHAPE_KIND_NUMBER
    DrawNone = 53,
};

Q_DECLARE_METATYPE(DrawType)
