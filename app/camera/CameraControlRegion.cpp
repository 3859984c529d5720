// Debug text of a picture region.
#include "camera/CameraControlRegion.h"

// Builds one run of unquoted text without automatic spaces; the state saver gives the caller's
// stream its own formatting back on return. The region's colour is not part of the text.
QDebug operator<<(QDebug debug, const CameraControlRegion &r)
{
    QDebugStateSaver saver(debug);
    const auto b = [](bool v) { return v ? "true" : "false"; };
    debug.nospace().noquote() << "CameraControlRegion, enable=" << b(r.enable) << ", check=" << b(r.check)
                              << ", prevCheckStatus=" << b(r.prevCheckStatus)
                              << ", displayRegion=" << b(r.displayRegion) << ", sizeEditable=" << b(r.sizeEditable)
                              << ", (" << r.x << "," << r.y << " " << r.width << "x" << r.height << ")";
    return debug;
}
