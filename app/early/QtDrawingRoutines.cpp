// Qt picks its raster drawing routines once, while its library starts (before
// main), from the processor's features less those named in the environment
// variable QT_NO_CPU_FEATURE. On a processor that penalises the way Qt's
// AVX2 routines are called, this hook has Qt leave them out.
//
// Why: Qt 5.15's AVX2 span fill returns with the upper halves of the vector
// registers still in use, and the raster painter calls it from SSE code for
// every fully covered span. Where the processor makes SSE code pay for that
// state, every such call pays: about 260 cycles (130 ns) on the machines we
// build on, against 2 with the halves cleared. An antialiased stroke one or
// two pixels wide is made mostly of such spans; a view's redraw of 10 000
// shapes spent a third of its drawing time there. Qt's SSE routines are
// then used instead (its smooth scaling of pictures is slower with them, by
// about 3 ms a view of 1920x1080). A processor without that penalty keeps
// the AVX2 routines: the penalty is measured here, in a fraction of a
// millisecond.
//
// Linked into each executable of ours that draws (the program, the tests,
// the benchmarks), never into a library: only an executable's
// pre-initialisation array runs before the libraries' own start-up. At that
// point the C library has not yet made the process environment its own, so
// Qt is asked to read its features now, from an environment of this one
// setting; it keeps what it read. A value the user set is left to Qt.
#include "early/QtDrawingRoutines.h"

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unistd.h>

// Exported by QtCore (declared in its private qsimd_p.h): reads the
// processor's features and the variable, and keeps the result.
quint64 qDetectCpuFeatures();

namespace {

long long s_mixingPenalty = -1;
bool s_avx2LeftOut = false;

#if defined(__x86_64__)

// Extra cycles a call beyond which Qt's AVX2 routines cost more than they
// give (a state change of a few cycles is no penalty).
constexpr long long MostMixingCycles = 50;

// The cycles one round takes of a 256-bit store, then one SSE instruction
// (this file is built without AVX, so its SSE code is encoded as Qt's is),
// with or without the upper halves cleared between: the least of a few
// runs, so that an interruption does not count.
std::uint64_t cyclesOf(bool clearHalves, std::uint32_t *eight)
{
    constexpr int Calls = 200;
    std::uint64_t least = UINT64_MAX;
    for (int run = 0; run < 5; ++run) {
        const std::uint64_t start = __rdtsc();
        for (int i = 0; i < Calls; ++i) {
            asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0\n\tvmovdqu %%ymm0, (%0)" ::"r"(eight) : "xmm0", "memory");
            if (clearHalves)
                asm volatile("vzeroupper" ::: "memory");
            asm volatile("paddd %%xmm1, %%xmm1" ::: "xmm1");
        }
        least = std::min<std::uint64_t>(least, __rdtsc() - start);
    }
    asm volatile("vzeroupper" ::: "memory");
    return least / Calls;
}

void chooseQtDrawingRoutines(int, char **, char **envp)
{
    static const char name[] = "QT_NO_CPU_FEATURE=";
    for (char **entry = envp; entry && *entry; ++entry) {
        if (std::strncmp(*entry, name, sizeof name - 1) == 0)
            return;
    }
    // Constructors have not run yet: the processor's features are read here.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        return;
    alignas(32) static std::uint32_t eight[8];
    // Where there is no penalty the two differ only by noise, either way: a
    // difference below 0 is none (and -1 stays "not measured").
    s_mixingPenalty = std::max(0LL, (long long)cyclesOf(false, eight) - (long long)cyclesOf(true, eight));
    if (s_mixingPenalty <= MostMixingCycles)
        return;
    static char setting[] = "QT_NO_CPU_FEATURE=avx2";
    QtDrawingRoutines::readQtFeatures(setting);
    s_avx2LeftOut = true;
}

__attribute__((section(".preinit_array"), used)) void (*const s_chooseQtDrawingRoutines)(int, char **, char **) =
    chooseQtDrawingRoutines;

#endif

} // namespace

long long QtDrawingRoutines::mixingPenalty()
{
    return s_mixingPenalty;
}

bool QtDrawingRoutines::avx2LeftOut()
{
    return s_avx2LeftOut;
}

quint64 QtDrawingRoutines::readQtFeatures(char *setting)
{
    char *alone[] = {setting, nullptr};
    char **kept = environ;
    environ = alone;
    const quint64 features = qDetectCpuFeatures();
    environ = kept;
    return features;
}
