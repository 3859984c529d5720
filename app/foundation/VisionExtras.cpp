// Opening liborvant_vision.so on first use (see VisionExtras.h).
#include "foundation/VisionExtras.h"
#include "foundation/LibraryOnDemand.h"

namespace {
// The entry point the library exports; it returns its one instance.
using EntryPoint = VisionExtras *(*)();
const char *const kEntryPoint = "orvantVisionExtras";

VisionExtras *load()
{
    const auto entry = reinterpret_cast<EntryPoint>(
        openLibraryEntry(visionLibraryPath(), kEntryPoint, QStringLiteral("Vision library")));
    return entry ? entry() : nullptr;
}
} // namespace

QString visionLibraryPath()
{
    return besideCoreLibrary(QStringLiteral("liborvant_vision.so"));
}

VisionExtras *visionExtras()
{
    static VisionExtras *const extras = load();
    return extras;
}
