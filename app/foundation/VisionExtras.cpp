// Opening liborvant_vision.so on first use (see VisionExtras.h).
#include "foundation/VisionExtras.h"
#include "foundation/LibraryOnDemand.h"

namespace {
const QString kFileName = QStringLiteral("liborvant_vision.so");
} // namespace

QString visionLibraryPath()
{
    return besideCoreLibrary(kFileName);
}

VisionExtras *visionExtras()
{
    // The library exports "orvantVisionExtras", which returns its one instance.
    static VisionExtras *const extras =
        openLibraryInstance<VisionExtras>(kFileName, "orvantVisionExtras", QStringLiteral("Vision library"));
    return extras;
}
