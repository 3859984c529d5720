// Shared by the benchmarks of the program: binding to two cores, timing one
// run of the ffmpeg tool, the median time of repeated runs, processor time.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace bench {

// Binds this process (and the ffmpeg it starts) to the first two cores
// unless the arguments hold --all-cores. Started already bound to two
// cores (taskset), it keeps those: on a shared machine the caller picks
// the idle ones.
inline void bindToTwoCores(const QStringList &arguments)
{
    if (arguments.contains("--all-cores"))
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) != 2) {
        CPU_ZERO(&set);
        CPU_SET(0, &set);
        CPU_SET(1, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    // OpenMP (the engines' parallel loops) sized its team from the cores it
    // saw when it was loaded, before the binding: it gets the two cores'
    // count, as on a two-core machine (OpenCV's own pool sizes itself at
    // first use).
#ifdef _OPENMP
    omp_set_num_threads(2);
#endif
    int first = -1, second = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            (first < 0 ? first : second) = cpu;
    std::printf("bound to cores %d,%d (pass --all-cores to use all)\n", first, second);
}

// Runs ffmpeg with the arguments; the wall time in seconds, 0 on failure.
inline double timeFfmpeg(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start("ffmpeg", arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", process.readAllStandardError().constData());
        return 0;
    }
    return timer.nsecsElapsed() / 1e9;
}

// Median wall time in milliseconds of runs calls of run, after one
// unmeasured warm-up call.
inline double medianMs(const std::function<void()> &run, int runs)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Processor seconds of this process (all threads) and of its finished
// children (tools it ran and waited for): figures that load from other
// programs disturbs less than the wall time.
inline double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// Minor page faults of this process so far: fresh memory first touched.
inline long processMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

inline double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
