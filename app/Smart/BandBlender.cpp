#include "Smart/BandBlender.h"
#include "Smart/ParallelFailure.h"

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/blenders.hpp>
#include <opencv2/stitching/detail/util.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

constexpr float kWeightEps = 1e-5f; // the library's
// Blocks of at least this size are mapped on their own.
constexpr std::size_t kLarge = std::size_t(2) << 20;
// Rows of level 0 made and added at a time, and the rows of level 1 read
// beyond them each way (enlarging reads two).
constexpr int kAddStripe = 64, kAddMore = 2;
// Rows of level 1's weights reduced at a time from the mask.
constexpr int kWeightStripe = 64;

// A mask value's weight as converting the mask to weights gives it
// (mask / 255 in single precision).
const float *maskWeights()
{
    static const std::vector<float> table = [] {
        cv::Mat ramp(1, 256, CV_8U), weight;
        for (int v = 0; v < 256; ++v)
            ramp.at<uchar>(v) = static_cast<uchar>(v);
        ramp.convertTo(weight, CV_32F, 1. / 255.);
        return std::vector<float>(weight.ptr<float>(), weight.ptr<float>() + 256);
    }();
    return table.data();
}

// Whether 16 mask values are all 0 (0), all 255 (255) or neither (-1): a
// seam mask is one or the other nearly everywhere.
inline int uniformMask(const uchar *mask)
{
#if CV_SIMD128
    const cv::v_uint8x16 v = cv::v_load(mask);
    if (cv::v_check_all(v == cv::v_setall_u8(255)))
        return 255;
    if (cv::v_check_all(v == cv::v_setzero_u8()))
        return 0;
#else
    (void)mask;
#endif
    return -1;
}

void toWeights(const uchar *mask, float *weight, int n)
{
    const float *table = maskWeights();
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= n; x += 16) {
        const int uniform = uniformMask(mask + x);
        if (uniform < 0) {
            for (int i = x; i < x + 16; ++i)
                weight[i] = table[mask[i]];
            continue;
        }
        const cv::v_float32x4 w = cv::v_setall_f32(table[uniform]);
        for (int i = 0; i < 16; i += 4)
            cv::v_store(weight + x + i, w);
    }
#endif
    for (; x < n; ++x)
        weight[x] = table[mask[x]];
}

// sum += the mask's weights over n values, each sum in the same single
// precision addition as one at a time (adding a weight of 0 to a sum of
// weights leaves it as it is).
void addWeights(const uchar *mask, float *sum, int n)
{
    const float *table = maskWeights();
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= n; x += 16) {
        const int uniform = uniformMask(mask + x);
        if (uniform == 0)
            continue;
        if (uniform < 0) {
            for (int i = x; i < x + 16; ++i)
                sum[i] += table[mask[i]];
            continue;
        }
        const cv::v_float32x4 w = cv::v_setall_f32(table[255]);
        for (int i = 0; i < 16; i += 4)
            cv::v_store(sum + x + i, cv::v_load(sum + x + i) + w);
    }
#endif
    for (; x < n; ++x)
        sum[x] += table[mask[x]];
}

// Grows a length to a multiple of 2^bands.
int padded(int length, int bands)
{
    const int unit = 1 << bands;
    return length + (unit - length % unit) % unit;
}

#if CV_SIMD128
// short(v * w) for eight values, the low four weighted by wLow, the high four by wHigh.
inline cv::v_int16x8 weightedShorts(const cv::v_int16x8 &v, const cv::v_float32x4 &wLow, const cv::v_float32x4 &wHigh)
{
    cv::v_int32x4 low, high;
    cv::v_expand(v, low, high);
    return cv::v_pack(cv::v_trunc(cv::v_cvt_f32(low) * wLow), cv::v_trunc(cv::v_cvt_f32(high) * wHigh));
}
#endif

#if CV_SIMD128
// 0 when eight weights are all 0, 1 when all 1, else -1: where they are, a
// product is 0 or the value itself, and adding 0 leaves a sum as it is.
inline int uniformWeights(const cv::v_float32x4 &low, const cv::v_float32x4 &high)
{
    const cv::v_float32x4 zero = cv::v_setzero_f32(), one = cv::v_setall_f32(1.f);
    if (cv::v_check_all((low == zero) & (high == zero)))
        return 0;
    if (cv::v_check_all((low == one) & (high == one)))
        return 1;
    return -1;
}
#endif

// dst += short(src * weight) per channel and dstWeight += weight (when
// given), over one row of n pixels: the library's per-pixel sums, eight
// pixels at a time.
// Single-precision products truncated to 16 bits as the scalar cast does
// (a Laplacian times a weight of at most 1 stays in range, so the packing's
// saturation never acts); the sums wrap as 16-bit additions do.
void addRow(const short *src, const float *weight, short *dst, float *dstWeight, int n)
{
    int x = 0;
#if CV_SIMD128
    for (; x + 8 <= n; x += 8) {
        const cv::v_float32x4 wLow = cv::v_load(weight + x), wHigh = cv::v_load(weight + x + 4);
        const int uniform = uniformWeights(wLow, wHigh);
        if (uniform == 0)
            continue; // adds 0 to each sum
        cv::v_int16x8 s0, s1, s2, d0, d1, d2;
        cv::v_load_deinterleave(src + 3 * x, s0, s1, s2);
        cv::v_load_deinterleave(dst + 3 * x, d0, d1, d2);
        auto weighted = [&](const cv::v_int16x8 &v) { return uniform == 1 ? v : weightedShorts(v, wLow, wHigh); };
        cv::v_store_interleave(dst + 3 * x, cv::v_add_wrap(d0, weighted(s0)), cv::v_add_wrap(d1, weighted(s1)),
                               cv::v_add_wrap(d2, weighted(s2)));
        if (dstWeight) {
            cv::v_store(dstWeight + x, cv::v_load(dstWeight + x) + wLow);
            cv::v_store(dstWeight + x + 4, cv::v_load(dstWeight + x + 4) + wHigh);
        }
    }
#endif
    for (; x < n; ++x) {
        for (int c = 0; c < 3; ++c)
            dst[3 * x + c] += static_cast<short>(src[3 * x + c] * weight[x]);
        if (dstWeight)
            dstWeight[x] += weight[x];
    }
}

// dst += short((picture - enlarged) * weight) per channel over one row of n
// pixels of two 8-bit pictures: addRow() of their 16-bit difference (as
// subtracting them to 16 bits gives it) without writing that difference out.
void addDifferenceRow(const uchar *picture, const uchar *enlarged, const float *weight, short *dst, int n)
{
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= n; x += 16) {
        cv::v_uint8x16 p[3], e[3];
        cv::v_load_deinterleave(picture + 3 * x, p[0], p[1], p[2]);
        cv::v_load_deinterleave(enlarged + 3 * x, e[0], e[1], e[2]);
        cv::v_int16x8 low[3], high[3];
        for (int c = 0; c < 3; ++c) {
            cv::v_uint16x8 pl, ph, el, eh;
            cv::v_expand(p[c], pl, ph);
            cv::v_expand(e[c], el, eh);
            low[c] = cv::v_reinterpret_as_s16(pl) - cv::v_reinterpret_as_s16(el);
            high[c] = cv::v_reinterpret_as_s16(ph) - cv::v_reinterpret_as_s16(eh);
        }
        for (int half = 0; half < 2; ++half) {
            const int at = x + 8 * half;
            const cv::v_int16x8 *v = half == 0 ? low : high;
            const cv::v_float32x4 wLow = cv::v_load(weight + at), wHigh = cv::v_load(weight + at + 4);
            const int uniform = uniformWeights(wLow, wHigh);
            if (uniform == 0)
                continue;
            cv::v_int16x8 d0, d1, d2;
            cv::v_load_deinterleave(dst + 3 * at, d0, d1, d2);
            auto weighted = [&](const cv::v_int16x8 &value) {
                return uniform == 1 ? value : weightedShorts(value, wLow, wHigh);
            };
            cv::v_store_interleave(dst + 3 * at, cv::v_add_wrap(d0, weighted(v[0])), cv::v_add_wrap(d1, weighted(v[1])),
                                   cv::v_add_wrap(d2, weighted(v[2])));
        }
    }
#endif
    for (; x < n; ++x)
        for (int c = 0; c < 3; ++c) {
            const short difference = static_cast<short>(picture[3 * x + c] - enlarged[3 * x + c]);
            dst[3 * x + c] += static_cast<short>(difference * weight[x]);
        }
}

// One value divided by its weight as the library normalises a 16-bit
// picture: the single-precision quotient cast to 16 bits.
inline short normalizedShort(short v, float weight)
{
    return static_cast<short>(v / (weight + kWeightEps));
}

#if CV_SIMD128
// Eight weights from `weight` on: all ones in a lane where the weight
// covers its pixel (more than the epsilon), else 0.
inline cv::v_int16x8 coveredShorts(const float *weight)
{
    const cv::v_float32x4 eps = cv::v_setall_f32(kWeightEps);
    return cv::v_pack(cv::v_reinterpret_as_s32(cv::v_load(weight) > eps),
                      cv::v_reinterpret_as_s32(cv::v_load(weight + 4) > eps));
}
#endif

#if CV_SIMD128 && (defined(__x86_64__) || defined(__i386__))
// Eight values of one channel divided by their weights as
// normalizeRows() divides them: `ones` when the weights are all exactly 1,
// else low and high are the weights plus the epsilon. A weight of exactly 1
// (one picture, fully) divides every 16-bit value v to
// trunc(v / (1 + eps)) = v - sign(v), as all 65536 of them do: the same
// without the divisions. Else the quotient's low 16 bits are kept.
inline cv::v_int16x8 normalizedShorts(const cv::v_int16x8 &v, bool ones, const cv::v_float32x4 &low,
                                      const cv::v_float32x4 &high)
{
    if (ones)
        return v + (v > cv::v_setzero_s16()) - (v < cv::v_setzero_s16());
    cv::v_int32x4 l, h;
    cv::v_expand(v, l, h);
    l = cv::v_trunc(cv::v_cvt_f32(l) / low);
    h = cv::v_trunc(cv::v_cvt_f32(h) / high);
    return cv::v_pack((l << 16) >> 16, (h << 16) >> 16);
}
#endif

// Each pixel of the rows divided by its weight (plus the library's epsilon),
// as the library's normalisation does for 16-bit pictures: the quotient in
// single precision cast to 16 bits (on x86 a truncating 32-bit conversion
// whose low 16 bits are kept), eight pixels at a time.
void normalizeRows(const cv::Mat &weight, const cv::Mat &picture)
{
    CV_Assert(picture.type() == CV_16SC3 && weight.type() == CV_32F && picture.size() == weight.size());
    const int n = picture.cols;
    for (int y = 0; y < picture.rows; ++y) {
        short *row = const_cast<short *>(picture.ptr<short>(y));
        const float *w = weight.ptr<float>(y);
        int x = 0;
#if CV_SIMD128 && (defined(__x86_64__) || defined(__i386__))
        const cv::v_float32x4 eps = cv::v_setall_f32(kWeightEps), one = cv::v_setall_f32(1.f);
        for (; x + 8 <= n; x += 8) {
            cv::v_int16x8 a, b, c;
            cv::v_load_deinterleave(row + 3 * x, a, b, c);
            const cv::v_float32x4 wLow = cv::v_load(w + x), wHigh = cv::v_load(w + x + 4);
            const bool ones = cv::v_check_all((wLow == one) & (wHigh == one));
            const cv::v_float32x4 low = wLow + eps, high = wHigh + eps;
            cv::v_store_interleave(row + 3 * x, normalizedShorts(a, ones, low, high),
                                   normalizedShorts(b, ones, low, high), normalizedShorts(c, ones, low, high));
        }
#endif
        for (; x < n; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = normalizedShort(row[3 * x + c], w[x]);
    }
}

// One row of the finished finest level narrowed to 8 bits where it lies:
// 0 where the weights do not cover it, else saturated (as the library's
// result converted and masked). Each pixel's bytes are read before any
// byte at or after them is written, so the row may narrow onto itself.
void narrowRow(const short *src, const float *weight, uchar *dst, int n)
{
    int x = 0;
#if CV_SIMD128
    for (; x + 16 <= n; x += 16) {
        cv::v_int16x8 a0, b0, c0, a1, b1, c1;
        cv::v_load_deinterleave(src + 3 * x, a0, b0, c0);
        cv::v_load_deinterleave(src + 3 * x + 24, a1, b1, c1);
        const cv::v_int16x8 covered0 = coveredShorts(weight + x), covered1 = coveredShorts(weight + x + 8);
        cv::v_store_interleave(dst + 3 * x, cv::v_pack_u(a0 & covered0, a1 & covered1),
                               cv::v_pack_u(b0 & covered0, b1 & covered1), cv::v_pack_u(c0 & covered0, c1 & covered1));
    }
#endif
    for (; x < n; ++x) {
        const bool covered = weight[x] > kWeightEps;
        const short a = src[3 * x], b = src[3 * x + 1], c = src[3 * x + 2];
        dst[3 * x] = covered ? cv::saturate_cast<uchar>(a) : 0;
        dst[3 * x + 1] = covered ? cv::saturate_cast<uchar>(b) : 0;
        dst[3 * x + 2] = covered ? cv::saturate_cast<uchar>(c) : 0;
    }
}

// One row of the finest level finished in one pass instead of three over
// the level: normalised by its weights (as normalizeRows()), the coarser
// level's enlargement added with 16-bit saturation (as the library adds
// them) and narrowed (as narrowRow()). Each pixel's bytes are read before
// any byte at or after them is written, so the row may narrow onto itself.
void finishFinestRow(const short *level, const float *weight, const short *up, uchar *dst, int n)
{
    int x = 0;
#if CV_SIMD128 && (defined(__x86_64__) || defined(__i386__))
    const cv::v_float32x4 eps = cv::v_setall_f32(kWeightEps), one = cv::v_setall_f32(1.f);
    for (; x + 16 <= n; x += 16) {
        cv::v_int16x8 sum[2][3], covered[2];
        for (int half = 0; half < 2; ++half) {
            const int at = x + 8 * half;
            cv::v_int16x8 a, b, c, ua, ub, uc;
            cv::v_load_deinterleave(level + 3 * at, a, b, c);
            cv::v_load_deinterleave(up + 3 * at, ua, ub, uc);
            const cv::v_float32x4 wLow = cv::v_load(weight + at), wHigh = cv::v_load(weight + at + 4);
            const bool ones = cv::v_check_all((wLow == one) & (wHigh == one));
            const cv::v_float32x4 low = wLow + eps, high = wHigh + eps;
            sum[half][0] = normalizedShorts(a, ones, low, high) + ua; // saturating
            sum[half][1] = normalizedShorts(b, ones, low, high) + ub;
            sum[half][2] = normalizedShorts(c, ones, low, high) + uc;
            covered[half] = coveredShorts(weight + at);
        }
        cv::v_store_interleave(dst + 3 * x, cv::v_pack_u(sum[0][0] & covered[0], sum[1][0] & covered[1]),
                               cv::v_pack_u(sum[0][1] & covered[0], sum[1][1] & covered[1]),
                               cv::v_pack_u(sum[0][2] & covered[0], sum[1][2] & covered[1]));
    }
#endif
    for (; x < n; ++x) {
        const bool covered = weight[x] > kWeightEps;
        short v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = cv::saturate_cast<short>(normalizedShort(level[3 * x + c], weight[x]) + up[3 * x + c]);
        for (int c = 0; c < 3; ++c)
            dst[3 * x + c] = covered ? cv::saturate_cast<uchar>(v[c]) : 0;
    }
}

// Matrices over a block of memory that they keep alive: the last one to go
// lets go of the block. A matrix made anew in their place gets the
// library's own memory.
class BlockOwner final : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override
    {
        return cv::Mat::getStdAllocator()->allocate(dims, sizes, type, data, step, flags, usage);
    }
    bool allocate(cv::UMatData *u, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
    {
        return cv::Mat::getStdAllocator()->allocate(u, flags, usage);
    }
    void deallocate(cv::UMatData *u) const override
    {
        if (!u)
            return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        delete static_cast<std::shared_ptr<void> *>(u->userdata);
        delete u;
    }

    static cv::Mat wrap(std::shared_ptr<void> block, cv::Size size, int type, std::size_t step)
    {
        static BlockOwner owner;
        cv::Mat m(size, type, block.get(), step);
        auto *u = new cv::UMatData(&owner);
        u->data = u->origdata = m.data;
        u->size = step * static_cast<std::size_t>(size.height);
        u->refcount = 1;
        u->userdata = new std::shared_ptr<void>(std::move(block));
        m.u = u;
        m.allocator = &owner;
        return m;
    }
};

// Zeroes the picture outside `inside`.
void zeroOutside(cv::Mat &picture, const cv::Rect &inside)
{
    const std::size_t pixel = picture.elemSize();
    for (int y = 0; y < picture.rows; ++y) {
        uchar *row = picture.ptr(y);
        if (y < inside.y || y >= inside.br().y) {
            std::memset(row, 0, picture.cols * pixel);
            continue;
        }
        std::memset(row, 0, inside.x * pixel);
        std::memset(row + inside.br().x * pixel, 0, (picture.cols - inside.br().x) * pixel);
    }
}

// Copies pixels of `Bytes` bytes from the row's own pixels: to[i] = row[from[i]].
template <int Bytes>
void copyPixels(uchar *row, uchar *to, const int *from, int count)
{
    for (int i = 0; i < count; ++i)
        std::memcpy(to + i * Bytes, row + from[i] * Bytes, Bytes);
}

void copyPixels(int bytes, uchar *row, uchar *to, const int *from, int count)
{
    switch (bytes) {
    case 1: copyPixels<1>(row, to, from, count); break;
    case 3: copyPixels<3>(row, to, from, count); break;
    case 4: copyPixels<4>(row, to, from, count); break;
    case 6: copyPixels<6>(row, to, from, count); break;
    default:
        for (int i = 0; i < count; ++i)
            std::memcpy(to + i * bytes, row + from[i] * bytes, bytes);
    }
}

// to[i] = from[count - 1 - i] for pixels of three bytes (not overlapping,
// `from` followed by at least one more byte): each pixel as four bytes, the
// fourth written over by the next pixel, the last one as its three.
void reversePixels3(const uchar *from, uchar *to, int count)
{
    for (int i = 0; i + 1 < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, from + 3 * (count - 1 - i), 4);
        std::memcpy(to + 3 * i, &pixel, 4);
    }
    if (count > 0)
        std::memcpy(to + 3 * (count - 1), from, 3);
}

// Fills the picture outside `inside` by reflecting what is inside
// (BORDER_REFLECT), as copyMakeBorder of the inside would: the same indices,
// the sides of each row first (a pixel at a time), then whole rows above and
// below.
void reflectAround(cv::Mat &picture, const cv::Rect &inside)
{
    const int pixel = static_cast<int>(picture.elemSize());
    const int left = inside.x, right = picture.cols - inside.br().x;
    // Pixels of the row: where each border pixel comes from.
    std::vector<int> fromLeft(left), fromRight(right);
    for (int i = 0; i < left; ++i)
        fromLeft[i] = left + cv::borderInterpolate(i - left, inside.width, cv::BORDER_REFLECT);
    for (int i = 0; i < right; ++i)
        fromRight[i] = left + cv::borderInterpolate(inside.width + i, inside.width, cv::BORDER_REFLECT);
    // A side narrower than the picture is the pixels beside it in reverse
    // (the right one may be as wide: its own pixels follow those it reads).
    const bool reversed = pixel == 3 && left < inside.width && right <= inside.width;
    for (int y = inside.y; y < inside.br().y; ++y) {
        uchar *row = picture.ptr(y);
        if (reversed) {
            reversePixels3(row + left * pixel, row, left);
            reversePixels3(row + (inside.br().x - right) * pixel, row + inside.br().x * pixel, right);
            continue;
        }
        copyPixels(pixel, row, row, fromLeft.data(), left);
        copyPixels(pixel, row, row + inside.br().x * pixel, fromRight.data(), right);
    }
    const std::size_t bytes = static_cast<std::size_t>(picture.cols) * pixel;
    for (int y = 0; y < inside.y; ++y)
        std::memcpy(picture.ptr(y),
                    picture.ptr(inside.y + cv::borderInterpolate(y - inside.y, inside.height, cv::BORDER_REFLECT)),
                    bytes);
    for (int y = inside.br().y; y < picture.rows; ++y)
        std::memcpy(picture.ptr(y),
                    picture.ptr(inside.y
                                + cv::borderInterpolate(y - inside.y, inside.height, cv::BORDER_REFLECT)),
                    bytes);
}

constexpr std::uintptr_t kPage = 4096;

// Gives the kernel one advice over the whole pages [first, last), in
// parallel pieces of piece bytes: the kernel's work on them is done by
// several threads at once.
void adviseInPieces(std::uintptr_t first, std::uintptr_t last, std::uintptr_t piece, int advice)
{
#if defined(__linux__)
    if (last <= first)
        return;
    const int pieces = static_cast<int>((last - first + piece - 1) / piece);
#pragma omp parallel for schedule(dynamic) if (pieces > 1)
    for (int k = 0; k < pieces; ++k) {
        const std::uintptr_t from = first + k * piece, to = std::min(last, from + piece);
        madvise(reinterpret_cast<void *>(from), to - from, advice);
    }
#else
    (void)first;
    (void)last;
    (void)piece;
    (void)advice;
#endif
}

// Has the pages under [begin, end) faulted in for writing, in parallel
// pieces, keeping what they hold. The panorama's levels are read before
// they are written: a page first read is mapped to the shared zero page and
// its first write then replaces it, which flushes the page from every
// thread's TLB (an interrupt to each processor running one, costly in a
// virtual machine); faulted in for writing first, it is mapped once. Only a
// hint: without it (an older kernel) the pages fault in as they are used.
void populateForWriting(const uchar *begin, const uchar *end)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Outward to whole pages: the advice keeps what they hold.
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / kPage * kPage;
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(end) + kPage - 1) / kPage * kPage;
    adviseInPieces(first, last, std::uintptr_t(2) << 20, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)end;
#endif
}

// Gives the pages under [begin, end) back to the system, in parallel
// pieces (freeing hundreds of megabytes of ordinary pages one thread at a
// time took a good part of blending); the range stays mapped, reading 0.
void discardPages(uchar *begin, uchar *end)
{
    // Inward to whole pages: what lies beside the range is not ours.
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + kPage - 1) / kPage * kPage;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) / kPage * kPage;
#if defined(__linux__)
    adviseInPieces(first, last, std::uintptr_t(4) << 20, MADV_DONTNEED);
#endif
}

constexpr int kCollapseStripe = 64; // rows of a stripe of inStripes()

// Runs step on stripes of kCollapseStripe of the rows, in parallel, handed out in
// their order; done (when given, one flag per stripe) has a stripe's flag
// set once its step has returned or failed. A library error may not leave a
// parallel region: the first is kept and thrown after it.
template <typename Step>
void inStripes(int rows, const Step &step, std::atomic<char> *done = nullptr)
{
    const int count = (rows + kCollapseStripe - 1) / kCollapseStripe;
    ParallelFailure failure;
    std::atomic<int> next{0};
#pragma omp parallel if (count > 1)
    for (;;) {
        const int k = next.fetch_add(1);
        if (k >= count)
            break;
        try {
            step(cv::Range(k * kCollapseStripe, std::min(rows, (k + 1) * kCollapseStripe)));
        } catch (...) {
            failure.capture();
        }
        if (done)
            done[k].store(1, std::memory_order_release);
    }
    failure.rethrow();
}

} // namespace

// Large blocks straight from the system, zeroed, on ordinary pages: a
// huge page is cleared whole when first touched, and on a virtual machine
// whose host has taken back the free memory behind it that took several
// times as long as faulting the same bytes in 4 KiB pages (most of the
// composing time).
std::shared_ptr<void> BandBlender::zeroedBlock(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
#if defined(__linux__)
    if (bytes >= kLarge) {
        void *mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            CV_Error(cv::Error::StsNoMem, "no memory for the blending pyramids");
        return std::shared_ptr<void>(mapped, [bytes](void *p) {
            discardPages(static_cast<uchar *>(p), static_cast<uchar *>(p) + bytes);
            munmap(p, bytes);
        });
    }
#endif
    void *data = std::calloc(bytes, 1);
    if (!data)
        CV_Error(cv::Error::StsNoMem, "no memory for the blending pyramids");
    return std::shared_ptr<void>(data, std::free);
}

// Fewer than 0 bands (a blend width below 2) would shift by a negative
// count: it is one band, a plain weighted mean.
BandBlender::BandBlender(int bands) : m_requestedBands(std::max(bands, 0))
{
}

void BandBlender::prepare(const std::vector<cv::Point> &corners, const std::vector<cv::Size> &sizes)
{
    m_finalRoi = cv::detail::resultRoi(corners, sizes);
    const double longest = std::max(m_finalRoi.width, m_finalRoi.height);
    m_bands = std::min(m_requestedBands, static_cast<int>(std::ceil(std::log(longest) / std::log(2.0))));
    m_roi = m_finalRoi;
    m_roi.width = padded(m_roi.width, m_bands);
    m_roi.height = padded(m_roi.height, m_bands);
    // Pictures of a batch come in any order, and a picture's working memory
    // is faulted in and zeroed again each time it has to grow: it is made
    // large enough for the largest picture at once.
    m_largest = cv::Size();
    for (std::size_t i = 0; i < corners.size() && i < sizes.size(); ++i) {
        const Bordered box = bordered(sizes[i], corners[i]);
        m_largest.width = std::max(m_largest.width, box.br.x - box.tl.x);
        m_largest.height = std::max(m_largest.height, box.br.y - box.tl.y);
    }

    // The levels start at 0. Memory the system hands out zeroed is not
    // written here: its pages are faulted in, for writing and in parallel,
    // row by row as the pictures that cover them are added, and never where
    // none is.
    m_laplace.assign(m_bands + 1, cv::Mat());
    m_weights.assign(m_bands + 1, cv::Mat());
    m_memory.clear();
    auto zeroed = [this](cv::Size size, int type) {
        m_memory.push_back(zeroedBlock(static_cast<std::size_t>(size.area()) * CV_ELEM_SIZE(type)));
        return cv::Mat(size, type, m_memory.back().get());
    };
    cv::Size size = m_roi.size();
    // With more than one band the finest level's weights are not kept:
    // they are the sums of the pictures' masks, made a stripe at a time from
    // the masks when the level is finished.
    m_levelZeroMasks.clear();
    m_populated.assign(m_bands + 1, std::vector<char>());
    for (int i = 0; i <= m_bands; ++i) {
        m_laplace[i] = zeroed(size, CV_16SC3);
        if (i > 0 || m_bands == 0)
            m_weights[i] = zeroed(size, CV_32F);
        m_populated[i].assign(size.height, 0);
        size = cv::Size((size.width + 1) / 2, (size.height + 1) / 2);
    }
}

cv::Mat BandBlender::Scratch::take(std::size_t slot, cv::Size size, int type, std::size_t atLeast)
{
    if (m_blocks.size() <= slot)
        m_blocks.resize(slot + 1);
    const std::size_t bytes = static_cast<std::size_t>(size.area()) * CV_ELEM_SIZE(type);
    Block &block = m_blocks[slot];
    if (block.bytes < bytes) {
        block.memory.reset();
        block.bytes = std::max(bytes, atLeast);
        block.memory = zeroedBlock(block.bytes);
    }
    return cv::Mat(size, type, block.memory.get());
}

BandBlender::Bordered BandBlender::bordered(cv::Size size, cv::Point tl) const
{
    // The image with a border of a few pixels of the coarsest band, its
    // corners on multiples of 2^bands so that each level halves exactly.
    const int gap = 3 * (1 << m_bands);
    cv::Point tlNew(std::max(m_roi.x, tl.x - gap), std::max(m_roi.y, tl.y - gap));
    cv::Point brNew(std::min(m_roi.br().x, tl.x + size.width + gap), std::min(m_roi.br().y, tl.y + size.height + gap));
    tlNew.x = m_roi.x + (((tlNew.x - m_roi.x) >> m_bands) << m_bands);
    tlNew.y = m_roi.y + (((tlNew.y - m_roi.y) >> m_bands) << m_bands);
    brNew.x = tlNew.x + padded(brNew.x - tlNew.x, m_bands);
    brNew.y = tlNew.y + padded(brNew.y - tlNew.y, m_bands);
    const int dy = std::max(brNew.y - m_roi.br().y, 0);
    const int dx = std::max(brNew.x - m_roi.br().x, 0);
    tlNew.x -= dx;
    brNew.x -= dx;
    tlNew.y -= dy;
    brNew.y -= dy;
    return {tlNew, brNew, cv::Rect(tl.x - tlNew.x, tl.y - tlNew.y, size.width, size.height)};
}

std::size_t BandBlender::planned(int level, int type) const
{
    cv::Size size = m_largest;
    for (int i = 0; i < level; ++i)
        size = cv::Size((size.width + 1) / 2, (size.height + 1) / 2);
    return static_cast<std::size_t>(size.width + 1) * (size.height + 1) * CV_ELEM_SIZE(type);
}

cv::Mat BandBlender::canvas(cv::Size size, int type, cv::Point tl, Scratch &scratch) const
{
    const Bordered box = bordered(size, tl);
    return scratch.take(0, cv::Size(box.br.x - box.tl.x, box.br.y - box.tl.y), type, planned(0, type))(box.inside);
}

BandBlender::Layers BandBlender::layers(const cv::Mat &image, const cv::Mat &mask, cv::Point tl,
                                        Scratch *scratch) const
{
    CV_Assert((image.type() == CV_16SC3 || image.type() == CV_8UC3) && mask.type() == CV_8U);
    const Bordered box = bordered(image.size(), tl);
    const cv::Point tlNew = box.tl, brNew = box.br;
    const int top = box.inside.y;
    const int left = box.inside.x;
    const int bottom = brNew.y - tl.y - image.rows;
    const int right = brNew.x - tl.x - image.cols;

    // Borders copy pixels and conversions map each pixel alone, so an 8-bit
    // picture is bordered before it is widened, and the mask before it
    // becomes weights: fewer bytes copied, the same values. The pyramids are
    // the library's (createLaplacePyr of a 16-bit picture: every level
    // reduced, then each level less the next one enlarged) in the caller's
    // working memory.
    const cv::Size bordered(brNew.x - tlNew.x, brNew.y - tlNew.y);
    std::size_t slot = 0;
    auto take = [this, scratch](std::size_t at, cv::Size size, int type, int level) {
        return scratch ? scratch->take(at, size, type, planned(level, type)) : cv::Mat(size, type);
    };
    Layers out;
    out.laplace.resize(m_bands + 1);
    out.weights.resize(m_bands + 1);
    // The Gaussian levels are weighted means of the picture's values, so an
    // 8-bit picture's levels are 8-bit (reducing and enlarging round alike
    // at either depth): they are built at the picture's depth, and only the
    // Laplacian levels are 16-bit, and only where they are read.
    const int gaussType = image.type();
    std::vector<cv::Mat> gauss(m_bands + 1);
    gauss[0] = take(slot++, bordered, gaussType, 0);
    const cv::Mat placed = gauss[0](box.inside);
    // A picture in the canvas is already where it is bordered (the slot
    // has room for it, so taking it again kept its memory).
    if (image.data == placed.data && image.step == placed.step)
        reflectAround(gauss[0], box.inside);
    else
        cv::copyMakeBorder(image, gauss[0], top, bottom, left, right, cv::BORDER_REFLECT);
    // Level 0 of the Laplacian, the largest, is made where it is added.
    if (m_bands == 0)
        out.laplace[0] = take(slot, bordered, CV_16SC3, 0);
    ++slot;
    for (int i = 0; i < m_bands; ++i) {
        const cv::Size half((gauss[i].cols + 1) / 2, (gauss[i].rows + 1) / 2);
        gauss[i + 1] = take(slot++, half, gaussType, i + 1);
        cv::pyrDown(gauss[i], gauss[i + 1]);
    }
    if (m_bands > 0)
        out.laplace[m_bands] = take(slot++, gauss[m_bands].size(), CV_16SC3, m_bands);

    // The weights are 0 outside the mask's box: level 0 is only filled in
    // that box with a margin of zeros, and the next level reduced from it
    // (reducing reads two pixels each way; the box's edges inside the level
    // see zeros beyond them, as in the whole level).
    constexpr int kZeros = 8;
    const cv::Rect inside(left, top, image.cols, image.rows);
    cv::Rect live = cv::boundingRect(mask);
    if (!live.empty())
        live += inside.tl();
    // With more than one band level 0's weights are not made whole: level 1
    // is reduced from them a stripe at a time, and add() takes them from the
    // mask.
    const std::size_t weightSlot = slot++;
    if (m_bands == 0)
        out.weights[0] = take(weightSlot, bordered, CV_32F, 0);
    cv::Size weightSize = bordered;
    for (int i = 0; i < m_bands; ++i) {
        weightSize = cv::Size((weightSize.width + 1) / 2, (weightSize.height + 1) / 2);
        out.weights[i + 1] = take(slot++, weightSize, CV_32F, i + 1);
    }
    if (!live.empty()) {
        cv::Rect filled = cv::Rect(cv::Point(live.x - kZeros, live.y - kZeros),
                                   cv::Point(live.br().x + kZeros, live.br().y + kZeros))
            & cv::Rect(cv::Point(), bordered);
        filled.width += filled.x % 2; // starts on an even pixel: the reduced level's grid
        filled.height += filled.y % 2;
        filled.x -= filled.x % 2;
        filled.y -= filled.y % 2;
        const cv::Rect masked = filled & inside;
        if (m_bands == 0) {
            cv::Mat level0 = out.weights[0](filled);
            level0.setTo(0);
            mask(masked - inside.tl()).convertTo(out.weights[0](masked), CV_32F, 1. / 255.);
        } else {
            out.mask0 = mask(live - inside.tl()).clone();
            // Level 1 reduced from the rows of level 0 under each stripe and
            // two more each way, made from the mask in a small buffer. A
            // stripe's inner edges see the rows beyond them as the whole
            // level would; the one row it reduces above its own (past its
            // top edge) is written over by the stripe above, made after it.
            const cv::Rect reduced(filled.x / 2, filled.y / 2, (filled.width + 1) / 2, (filled.height + 1) / 2);
            zeroOutside(out.weights[1], reduced);
            cv::Mat onLevel1 = out.weights[1](reduced);
            const std::size_t stripeBytes =
                static_cast<std::size_t>(m_largest.width + 1) * (2 * kWeightStripe + 4) * sizeof(float);
            const cv::Rect maskedInFilled = masked - filled.tl();
            const int stripes = (reduced.height + kWeightStripe - 1) / kWeightStripe;
            for (int k = stripes - 1; k >= 0; --k) {
                const int ya = k * kWeightStripe, yb = std::min(reduced.height, ya + kWeightStripe);
                const int above = ya == 0 ? 0 : 1;
                const int from = 2 * (ya - above), to = std::min(filled.height, 2 * yb + 2); // in `filled`
                cv::Mat rows = scratch ? scratch->take(weightSlot, cv::Size(filled.width, to - from), CV_32F,
                                                       stripeBytes)
                                       : cv::Mat(to - from, filled.width, CV_32F);
                for (int y = from; y < to; ++y) {
                    float *row = rows.ptr<float>(y - from);
                    std::fill(row, row + filled.width, 0.f);
                    if (y >= maskedInFilled.y && y < maskedInFilled.br().y)
                        toWeights(mask.ptr(y + filled.y - inside.y) + (masked.x - inside.x), row + maskedInFilled.x,
                                  maskedInFilled.width);
                }
                cv::Mat down = onLevel1.rowRange(ya - above, yb);
                cv::pyrDown(rows, down, down.size());
            }
        }
        for (int i = 1; i < m_bands; ++i)
            cv::pyrDown(out.weights[i], out.weights[i + 1]);
    }

    // A level's pixels of weight 0 add nothing (their products are 0), so
    // each level less the next one enlarged is only needed where its
    // weights are not 0: the enlarging reads the next level there and a
    // margin around it, which the pixels kept see as the whole level would.
    // The weight of a level spreads at most two of its pixels past the
    // level before, from the mask's box.
    constexpr int kReach = 2, kMargin = 3;
    out.weighted.assign(m_bands + 1, cv::Rect());
    out.gauss.assign(m_bands, cv::Mat());
    out.coarse.assign(m_bands, cv::Mat());
    out.enlarged.assign(m_bands, cv::Rect());
    for (int i = 0; i < m_bands && !live.empty(); ++i) {
        out.weighted[i] = live;
        const cv::Size next = gauss[i + 1].size();
        const cv::Rect from = cv::Rect(cv::Point(live.x / 2 - kMargin, live.y / 2 - kMargin),
                                       cv::Point((live.br().x + 1) / 2 + kMargin, (live.br().y + 1) / 2 + kMargin))
            & cv::Rect(cv::Point(), next);
        // add() makes the level less the enlargement of `from` a stripe of
        // rows at a time, while in the cache.
        out.gauss[i] = gauss[i];
        out.coarse[i] = gauss[i + 1](from);
        out.enlarged[i] = cv::Rect(from.x * 2, from.y * 2, from.width * 2, from.height * 2);
        live = cv::Rect(cv::Point(live.x / 2 - kReach, live.y / 2 - kReach),
                        cv::Point((live.br().x + 1) / 2 + kReach, (live.br().y + 1) / 2 + kReach))
            & cv::Rect(cv::Point(), next);
    }
    if (m_bands == 0 || !out.weighted[m_bands - 1].empty()) {
        out.weighted[m_bands] = live;
        if (!live.empty()) {
            cv::Mat coarsest = out.laplace[m_bands](live);
            gauss[m_bands](live).convertTo(coarsest, CV_16S);
        }
    }

    out.topLeft = tlNew - m_roi.tl();
    out.bottomRight = brNew - m_roi.tl();
    return out;
}

void BandBlender::add(const Layers &layers)
{
    // Where the image goes on each level, and the rows of the levels kept
    // whole as one list, so that a single parallel loop covers them.
    struct Level
    {
        cv::Mat src, weight, dst, dstWeight;
    };
    std::vector<Level> levels(m_bands + 1);
    std::vector<std::pair<int, int>> rows; // level, row
    int xTl = layers.topLeft.x, yTl = layers.topLeft.y;
    int xBr = layers.bottomRight.x, yBr = layers.bottomRight.y;
    // Only where the image's weights are not 0: elsewhere it adds 0.
    for (int i = 0; i <= m_bands; ++i) {
        const cv::Rect rc(xTl, yTl, xBr - xTl, yBr - yTl);
        const cv::Rect weighted = layers.weighted[i];
        if (!layers.laplace[i].empty())
            levels[i].src = layers.laplace[i](weighted);
        if (!layers.weights[i].empty())
            levels[i].weight = layers.weights[i](weighted);
        levels[i].dst = m_laplace[i](rc)(weighted);
        if (!m_weights[i].empty())
            levels[i].dstWeight = m_weights[i](rc)(weighted);
        if (!levels[i].src.empty())
            for (int y = 0; y < weighted.height; ++y)
                rows.emplace_back(i, y);
        populateRows(i, rc.y + weighted.y, rc.y + weighted.br().y);
        xTl /= 2;
        yTl /= 2;
        xBr /= 2;
        yBr /= 2;
    }
    // The levels below the coarsest made a stripe at a time (each level
    // less the next one enlarged, as createLaplacePyr makes it, where its
    // weights are not 0) and added while in the cache: each stripe in the
    // working memory of the thread that takes it. Level 0's weights come
    // from the mask.
    struct Stripe
    {
        int level, start;
    };
    std::vector<Stripe> stripes;
    if (m_bands > 0 && layers.laplace[0].empty()) {
        for (int i = 0; i < m_bands; ++i) {
            const cv::Rect live = layers.weighted[i], onLevel = layers.enlarged[i];
            if (live.empty())
                continue;
            const int first = live.y - onLevel.y, last = live.br().y - onLevel.y; // rows of the enlargement
            for (int start = first - first % 2; start < last; start += kAddStripe)
                stripes.push_back({i, start});
        }
        if (!layers.weighted[0].empty()) {
            CV_Assert(layers.mask0.size() == layers.weighted[0].size());
            m_levelZeroMasks.push_back({layers.weighted[0] + layers.topLeft, layers.mask0});
        }
    }
    if (!stripes.empty()) {
        int threads = 1;
#ifdef _OPENMP
        threads = omp_get_max_threads();
#endif
        std::vector<cv::Mat> ups(threads), laps(threads);
        std::vector<std::vector<float>> weightRows(threads, std::vector<float>(layers.weighted[0].width));
        const int count = static_cast<int>(stripes.size());
        ParallelFailure failure;
#pragma omp parallel for schedule(dynamic)
        for (int k = 0; k < count; ++k) {
            try {
                int t = 0;
#ifdef _OPENMP
                t = omp_get_thread_num();
#endif
                const int i = stripes[k].level;
                const cv::Rect live = layers.weighted[i], onLevel = layers.enlarged[i];
                const cv::Mat &coarse = layers.coarse[i], &gauss = layers.gauss[i];
                Level &l = levels[i];
                const int first = live.y - onLevel.y, last = live.br().y - onLevel.y;
                const int start = stripes[k].start;
                const int end = std::min(last, start + kAddStripe);
                const int top = std::max(0, start / 2 - kAddMore);
                const int bottom = std::min(coarse.rows, (end + 1) / 2 + kAddMore);
                const cv::Size stripe(onLevel.width, 2 * (bottom - top));
                cv::Mat &upMemory = ups[t];
                if (upMemory.rows < stripe.height || upMemory.cols < stripe.width || upMemory.type() != gauss.type())
                    upMemory.create(2 * (kAddStripe / 2 + 2 * kAddMore + 2), std::max(upMemory.cols, stripe.width),
                                    gauss.type());
                cv::Mat up = upMemory(cv::Rect(cv::Point(), stripe));
                cv::pyrUp(coarse.rowRange(top, bottom), up, stripe);
                const int a = std::max(start, first);
                const cv::Rect rowsOnLevel(live.x, onLevel.y + a, live.width, end - a);
                const cv::Mat picture = gauss(rowsOnLevel);
                const cv::Mat enlarged = up(rowsOnLevel - cv::Point(onLevel.x, onLevel.y + 2 * top));
                cv::Mat lap;
                if (i > 0 || picture.depth() != CV_8U) {
                    cv::Mat &lapMemory = laps[t];
                    if (lapMemory.rows < kAddStripe || lapMemory.cols < live.width)
                        lapMemory.create(kAddStripe, std::max(lapMemory.cols, live.width), CV_16SC3);
                    lap = lapMemory(cv::Rect(0, 0, live.width, end - a));
                    cv::subtract(picture, enlarged, lap, cv::noArray(), CV_16S);
                }
                for (int y = 0; y < picture.rows; ++y) {
                    const int row = onLevel.y + a + y - live.y; // in the weighted box
                    if (i > 0) {
                        addRow(lap.ptr<short>(y), l.weight.ptr<float>(row), l.dst.ptr<short>(row),
                               l.dstWeight.ptr<float>(row), l.dst.cols);
                        continue;
                    }
                    float *weight = weightRows[t].data();
                    toWeights(layers.mask0.ptr(row), weight, live.width);
                    if (lap.empty())
                        addDifferenceRow(picture.ptr(y), enlarged.ptr(y), weight, l.dst.ptr<short>(row), l.dst.cols);
                    else
                        addRow(lap.ptr<short>(y), weight, l.dst.ptr<short>(row), nullptr, l.dst.cols);
                }
            } catch (...) {
                failure.capture();
            }
        }
        failure.rethrow();
    }

    // Rows are independent; each pixel still takes the images in order.
    const int count = static_cast<int>(rows.size());
#pragma omp parallel for schedule(static, 64)
    for (int k = 0; k < count; ++k) {
        Level &l = levels[rows[k].first];
        const int y = rows[k].second;
        addRow(l.src.ptr<short>(y), l.weight.ptr<float>(y), l.dst.ptr<short>(y), l.dstWeight.ptr<float>(y),
               l.dst.cols);
    }
}

void BandBlender::populateRows(int level, int from, int to)
{
    std::vector<char> &done = m_populated[level];
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(done.size()));
    for (int y = from; y < to;) {
        if (done[y]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < to && !done[end])
            done[end++] = 1;
        for (const cv::Mat *m : {&m_laplace[level], &m_weights[level]})
            if (!m->empty())
                populateForWriting(m->ptr(y), m->ptr(end - 1) + m->step[0]);
        y = end;
    }
}

void BandBlender::blend(cv::Mat &dst, cv::Mat &dstMask, int depth)
{
    CV_Assert(depth == CV_16S || depth == CV_8U);
    const cv::Rect finalRect(0, 0, m_finalRoi.width, m_finalRoi.height);
    cv::Mat image(finalRect.size(), CV_MAKETYPE(depth, 3)), covered(finalRect.size(), CV_8U);
    const cv::Mat finest = m_laplace[0](finalRect);
    collapse([&](const cv::Range &rows, const cv::Mat &weights, const cv::Mat &up) {
        cv::Mat level = m_laplace[0].rowRange(rows);
        normalizeRows(weights, level);
        if (!up.empty())
            cv::add(up, level, level);
        cv::Mat coveredRows = covered.rowRange(rows), imageRows = image.rowRange(rows);
        cv::compare(weights.colRange(0, finalRect.width), kWeightEps, coveredRows, cv::CMP_GT);
        finest.rowRange(rows).convertTo(imageRows, depth);
        imageRows.setTo(cv::Scalar::all(0), coveredRows == 0);
    });
    release();
    dst = image;
    dstMask = covered;
}

cv::Mat BandBlender::blendInPlace()
{
    const int width = m_finalRoi.width, height = m_finalRoi.height;
    const cv::Mat finest = m_laplace[0];
    // Each row is narrowed straight to its place (no second pass moving the
    // rows there): the 8-bit rows follow one another from the level's
    // start, so a row's place lies over rows of the level before it, or at
    // most over the first bytes of the row itself, read before they are
    // written. A place over the rows of an earlier stripe waits for that
    // stripe to be done (stripes are handed out in order: a stripe only
    // waits for earlier ones).
    const std::size_t step = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    const std::size_t levelStep = finest.step[0];
    uchar *const base = finest.data;
    const int stripes = (finest.rows + kCollapseStripe - 1) / kCollapseStripe;
    const std::unique_ptr<std::atomic<char>[]> done(new std::atomic<char>[stripes]);
    for (int k = 0; k < stripes; ++k)
        done[k].store(0);
    collapse([&](const cv::Range &rows, const cv::Mat &weights, const cv::Mat &up) {
        if (up.empty())
            normalizeRows(weights, finest.rowRange(rows));
        const int own = rows.start / kCollapseStripe;
        const std::size_t reach = (rows.end - 1) * step + 3 * static_cast<std::size_t>(width) - 1;
        const int over = static_cast<int>(std::min<std::size_t>(reach / levelStep, finest.rows - 1)) / kCollapseStripe;
        for (int k = static_cast<int>(rows.start * step / levelStep) / kCollapseStripe; k <= over && k < own; ++k)
            while (!done[k].load(std::memory_order_acquire))
                std::this_thread::yield();
        for (int y = rows.start; y < rows.end; ++y) {
            const float *w = weights.ptr<float>(y - rows.start);
            uchar *to = base + y * step;
            if (up.empty())
                narrowRow(finest.ptr<short>(y), w, to, width);
            else
                finishFinestRow(finest.ptr<short>(y), w, up.ptr<short>(y - rows.start), to, width);
        }
    }, done.get());
    std::shared_ptr<void> block = m_memory.front(); // the finest level's, made first
    const std::size_t bytes = finest.total() * finest.elemSize();
#if defined(__linux__)
    // The rows below the panorama go back to the system (the mapping stays).
    if (bytes >= kLarge)
        discardPages(base + step * static_cast<std::size_t>(height), base + bytes);
#else
    (void)bytes;
#endif
    cv::Mat panorama = BlockOwner::wrap(std::move(block), cv::Size(width, height), CV_8UC3, step);
    release();
    return panorama;
}

template <typename Finish>
void BandBlender::collapse(const Finish &finish, std::atomic<char> *done)
{
    const int finalRows = m_finalRoi.height;
    // The library's steps (normalise every level, then from the coarsest
    // level up: enlarge and add, and last the 16-bit panorama converted
    // where it is covered); enlarging is parallel in the library. A level's
    // pixels are normalised by its own weights alone, so each level but the
    // coarsest is normalised a stripe at a time just before the stripe has
    // the coarser level's enlargement added, and level 0's stripe is
    // finished right after, while it is in the cache.
    // finish(rows, weights, up): normalises level 0's rows by their
    // weights, adds the coarser level's enlargement of them (none with one
    // band) and takes the result. Level 0's rows below the panorama are
    // left as they are: nothing reads them.
    const auto finishRows = [&](const cv::Range &rows, const cv::Mat &weights, const cv::Mat &up) {
        const cv::Range inside(rows.start, std::min(rows.end, finalRows));
        if (inside.start < inside.end)
            finish(inside, weights.rowRange(0, inside.size()), up.empty() ? up : up.rowRange(0, inside.size()));
    };
    // Rows no picture's weights reached are normalised too (read, then
    // written): faulted in for writing first, as the others were.
    for (int i = 0; i <= m_bands; ++i)
        populateRows(i, 0, m_laplace[i].rows);
    const std::vector<cv::Mat> &laplace = m_laplace, &weights = m_weights;
    inStripes(laplace[m_bands].rows, [&](const cv::Range &rows) {
        if (m_bands == 0)
            finishRows(rows, weights[0].rowRange(rows), cv::Mat());
        else
            normalizeRows(weights[m_bands].rowRange(rows), laplace[m_bands].rowRange(rows));
    }, m_bands == 0 ? done : nullptr);

    // The finest level's weights of a stripe, when they are not kept: the
    // pictures' masks as the pictures' weights (mask / 255, converted as
    // layers() converts them) summed in the order they were added, as the
    // kept weights would have summed them.
    int threads = 1;
#ifdef _OPENMP
    threads = omp_get_max_threads();
#endif
    std::vector<cv::Mat> sums(threads), ups(threads);
    const auto levelZeroWeights = [&](const cv::Range &rows) {
        int t = 0;
#ifdef _OPENMP
        t = omp_get_thread_num();
#endif
        cv::Mat &sum = sums[t];
        if (sum.rows < rows.size())
            sum.create(rows.size(), laplace[0].cols, CV_32F);
        cv::Mat stripe = sum.rowRange(0, rows.size());
        stripe.setTo(0);
        for (const LevelZeroMask &m : m_levelZeroMasks) {
            const int top = std::max(rows.start, m.on.y), bottom = std::min(rows.end, m.on.br().y);
            for (int y = top; y < bottom; ++y) {
                const uchar *from = m.mask.ptr(y - m.on.y);
                float *to = stripe.ptr<float>(y - rows.start) + m.on.x;
                addWeights(from, to, m.on.width);
            }
        }
        return stripe;
    };
    // Each level enlarged and added a stripe at a time: a stripe's
    // enlargement reads the coarser rows under it and two more each way, so
    // its rows are those of the whole level's enlargement (the levels halve
    // exactly: the panorama is padded to 2^bands), and it is added while
    // still in the cache instead of written out whole.
    for (int i = m_bands; i > 0; --i) {
        const cv::Mat coarse = laplace[i];
        cv::Mat fine = laplace[i - 1];
        CV_Assert(fine.rows == 2 * coarse.rows && fine.cols == 2 * coarse.cols);
        inStripes(fine.rows, [&](const cv::Range &rows) {
            constexpr int kMore = 2;
            if (i == 1 && rows.start >= finalRows)
                return;
            cv::Mat level = fine.rowRange(rows);
            const cv::Mat levelWeights =
                weights[i - 1].empty() ? levelZeroWeights(rows) : weights[i - 1].rowRange(rows);
            if (i > 1)
                normalizeRows(levelWeights, level);
            const int from = std::max(0, rows.start / 2 - kMore);
            const int to = std::min(coarse.rows, (rows.end + 1) / 2 + kMore);
            // In the thread's own buffer, kept from stripe to stripe (fresh
            // memory for each would be faulted in again each time).
            int t = 0;
#ifdef _OPENMP
            t = omp_get_thread_num();
#endif
            const cv::Size upSize(fine.cols, 2 * (to - from));
            cv::Mat &buffer = ups[t];
            if (buffer.rows < upSize.height || buffer.cols < upSize.width)
                buffer.create(std::max(buffer.rows, upSize.height), std::max(buffer.cols, upSize.width), fine.type());
            cv::Mat up = buffer(cv::Rect(cv::Point(), upSize));
            cv::pyrUp(coarse.rowRange(from, to), up, upSize);
            const cv::Mat enlarged = up.rowRange(rows.start - 2 * from, rows.end - 2 * from);
            if (i == 1)
                finishRows(rows, levelWeights, enlarged);
            else
                cv::add(enlarged, level, level);
        }, i == 1 ? done : nullptr);
    }
}

void BandBlender::release()
{
    m_laplace.clear();
    m_weights.clear();
    m_memory.clear();
    m_levelZeroMasks.clear();
    m_populated.clear();
}
