// DrawType: the integer that names both a shape kind and the drawing mode of
// a scene. The named values are the modes that are no shape and the kinds
// that the scene treats specially; every value from 4 to 52 (but 28, 37 and
// 38) names one shape kind.
#pragma once

#include <QMetaType>

enum DrawType : int {
    DrawColorSelection = -3,
    DrawRotation = -1,
    DrawEdgeSnap = 0,
    DrawClickFocus = 1,
    DrawTrack = 2,
    DrawSelect = 3,
    DrawLine = 4,
    DrawHLine = 6,
    DrawVLine = 7,
    DrawLText = 34,
    DrawSerialNumber = 36,
    DrawCustomRect = 45,
    DrawMeasureScale = 46,
    DrawCropRect = 47,
    DrawNone = 53,
};

Q_DECLARE_METATYPE(DrawType)
