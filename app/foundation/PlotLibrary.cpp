// Opening liborvant_plot.so on first use (see PlotLibrary.h).
#include "foundation/PlotLibrary.h"
#include "foundation/LibraryOnDemand.h"

namespace {
const QString kPlotLibraryFile = QStringLiteral("liborvant_plot.so");
} // namespace

QString plotLibraryPath()
{
    return besideCoreLibrary(kPlotLibraryFile);
}

PlotLibrary *plotLibrary()
{
    // The library exports "orvantPlotLibrary", which returns its one instance.
    static PlotLibrary *const library =
        openLibraryInstance<PlotLibrary>(kPlotLibraryFile, "orvantPlotLibrary", QStringLiteral("Plot library"));
    return library;
}
