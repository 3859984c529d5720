// Defaults of the camera state's sub-records that are not plain values.
#include "camera/CameraInfo.h"

FocusGridRegion::FocusGridRegion()
{
    // The fine grid: 17 columns, 15 rows, centred by default.
    x.max = 16;
    x.defaultValue = 8;
    y.max = 14;
    y.defaultValue = 7;
}
