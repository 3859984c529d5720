// Opening liborvant_panorama.so on first use (see PanoramaFunctions.h).
#include "Smart/PanoramaFunctions.h"

#include "foundation/LibraryOnDemand.h"

#include <stdexcept>

namespace {
const QString kFileName = QStringLiteral("liborvant_panorama.so");
} // namespace

QString panoramaLibraryPath()
{
    return besideCoreLibrary(kFileName);
}

PanoramaFunctions *panoramaFunctions()
{
    // The library exports "orvantPanoramaFunctions", which returns its one instance.
    static PanoramaFunctions *const functions = openLibraryInstance<PanoramaFunctions>(
        kFileName, "orvantPanoramaFunctions", QStringLiteral("Panorama library"));
    return functions;
}

PanoramaFunctions &requirePanoramaFunctions()
{
    PanoramaFunctions *functions = panoramaFunctions();
    if (!functions)
        throw std::runtime_error("the panorama library cannot be opened");
    return *functions;
}
