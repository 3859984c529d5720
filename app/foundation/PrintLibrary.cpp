// Opening liborvant_print.so on first use (see PrintLibrary.h).
#include "foundation/PrintLibrary.h"
#include "foundation/LibraryOnDemand.h"

namespace {
const QString kPrintLibraryFile = QStringLiteral("liborvant_print.so");
} // namespace

QString printLibraryPath()
{
    return besideCoreLibrary(kPrintLibraryFile);
}

PrintLibrary *printLibrary()
{
    // The library exports "orvantPrintLibrary", which returns its one instance.
    static PrintLibrary *const library =
        openLibraryInstance<PrintLibrary>(kPrintLibraryFile, "orvantPrintLibrary", QStringLiteral("Print library"));
    return library;
}
