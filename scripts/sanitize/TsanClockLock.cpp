// Linked into every test of the ThreadSanitizer build (ORVANT_TSAN_RUN) and
// into nothing else. libstdc++ takes a std::timed_mutex with a time limit
// (try_lock_for, try_lock_until on the steady clock) through
// pthread_mutex_clocklock, which the ThreadSanitizer of this toolchain does
// not intercept: such a lock is invisible to it, while the unlock is seen,
// so two callers taking turns under the lock (the network library's
// connection, held for one whole exchange) are reported as a race. This
// definition comes first in the dynamic linker's search order: it forwards
// to the C library's function and tells ThreadSanitizer of the lock taken,
// as its own interceptor of pthread_mutex_timedlock does.
#include <sanitizer/tsan_interface.h>

#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

extern "C" int pthread_mutex_clocklock(pthread_mutex_t *mutex, clockid_t clock, const struct timespec *deadline)
{
    using ClockLock = int (*)(pthread_mutex_t *, clockid_t, const struct timespec *);
    static const auto real = reinterpret_cast<ClockLock>(dlsym(RTLD_NEXT, "pthread_mutex_clocklock"));
    __tsan_mutex_pre_lock(mutex, __tsan_mutex_try_lock);
    const int result = real(mutex, clock, deadline);
    __tsan_mutex_post_lock(mutex, result == 0 ? __tsan_mutex_try_lock : __tsan_mutex_try_lock | __tsan_mutex_try_lock_failed,
                           0);
    return result;
}
