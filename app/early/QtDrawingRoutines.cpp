// Qt picks its raster drawing routines once, while its library starts (before
// main), from the processor's features less those named in the environment
// variable QT_NO_CPU_FEATURE. This file has it leave out its AVX2 routines.
//
// Why: Qt 5.15's AVX2 span fill returns with the upper halves of the vector
// registers still in use, and the raster painter calls it from SSE code for
// every fully covered span. Each call then pays the processor's penalty for
// mixing the two kinds of code: about 130 ns a call on the machines we build
// on, against 5 ns once the registers are cleared. An antialiased stroke one
// or two pixels wide is made mostly of such spans; a view's redraw of 10 000
// shapes spent a third of its drawing time there. Qt's SSE4 routines, used
// instead, draw the same pixels.
//
// Linked into each executable of ours that draws (the program, the tests,
// the benchmarks), never into a library: only an executable's
// pre-initialisation array runs before the libraries' own start-up. At that
// point the C library has not yet made the process environment its own, so
// Qt is asked to read its features now, from an environment of this one
// setting; it keeps what it read. A value the user set is left to Qt.
#include <QtGlobal>

#include <cstring>
#include <unistd.h>

// Exported by QtCore (declared in its private qsimd_p.h): reads the
// processor's features and the variable, and keeps the result.
quint64 qDetectCpuFeatures();

namespace {

void chooseQtDrawingRoutines(int, char **, char **envp)
{
    static const char name[] = "QT_NO_CPU_FEATURE=";
    for (char **entry = envp; entry && *entry; ++entry) {
        if (std::strncmp(*entry, name, sizeof name - 1) == 0)
            return;
    }
    static char setting[] = "QT_NO_CPU_FEATURE=avx2";
    char *alone[] = {setting, nullptr};
    char **kept = environ;
    environ = alone;
    qDetectCpuFeatures();
    environ = kept;
}

} // namespace

__attribute__((section(".preinit_array"), used)) static void (*const s_chooseQtDrawingRoutines)(int, char **, char **) =
    chooseQtDrawingRoutines;
