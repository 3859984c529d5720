// Linked into the tests of app/ in the ThreadSanitizer build (ORVANT_TSAN_RUN)
// and into nothing else, beside TsanQtSync.cpp. Debian's OpenCV runs each
// cv::parallel_for_ on TBB: the loop's stripes go to TBB's workers and the
// caller waits for them inside libtbb, which is not instrumented. Most of what
// the workers touch is OpenCV's own memory, unchecked, but templates the
// library shares with our libraries (std::vector's growth among them) are
// bound to our instrumented copies: a match found by a worker and read by the
// caller after the loop was reported as a race.
// cv::parallel_for_ is interposed (the test program's definition comes first
// in the dynamic linker's search order, so OpenCV's calls reach it). It
// forwards with the body wrapped: each stripe acquires on a mark the caller
// released on before the loop, and releases on a mark of the loop's own when
// done, which the caller acquires once the loop returns. The loop stays
// parallel.
#include <opencv2/core/utility.hpp>

#include <dlfcn.h>

extern "C" {
void __tsan_acquire(void *addr);
void __tsan_release(void *addr);
}

namespace {

using ParallelFor = void (*)(const cv::Range &, const cv::ParallelLoopBody &, double);

// One start mark for every loop: a stripe must acquire before it reads
// anything the caller wrote, this wrapper's own members included.
char startMark;

// The caller's work before the loop is ordered before each stripe, each
// stripe before the caller's work after it.
class OrderedBody : public cv::ParallelLoopBody
{
public:
    OrderedBody(const cv::ParallelLoopBody &body, char *end)
        : m_body(body)
        , m_end(end)
    {
    }

    void operator()(const cv::Range &range) const override
    {
        __tsan_acquire(&startMark);
        m_body(range);
        __tsan_release(m_end);
    }

private:
    const cv::ParallelLoopBody &m_body;
    char *m_end;
};

} // namespace

extern "C" {
// cv::parallel_for_(const Range &, const ParallelLoopBody &, double nstripes)
void _ZN2cv13parallel_for_ERKNS_5RangeERKNS_16ParallelLoopBodyEd(const cv::Range &range,
                                                                  const cv::ParallelLoopBody &body, double nstripes)
{
    static const auto real =
        reinterpret_cast<ParallelFor>(dlsym(RTLD_NEXT, "_ZN2cv13parallel_for_ERKNS_5RangeERKNS_16ParallelLoopBodyEd"));
    char end = 0;
    const OrderedBody ordered(body, &end);
    __tsan_release(&startMark);
    try {
        real(range, ordered, nstripes);
    } catch (...) {
        // A stripe's error comes back once every stripe has ended.
        __tsan_acquire(&end);
        throw;
    }
    __tsan_acquire(&end);
}
}
