/*
 * Compares each descriptor of one picture with each of the other by Hamming distance and puts that
 * search in place of the one inside the library's matchers. The two constructors wrap the base
 * class's impl_ in an ExactPairMatches, whose match calls twoNearestHamming and then applies the
 * ratio test in both directions. twoNearestHamming packs the rows into 64-bit words and picks one
 * kernel by word count and processor: vector popcount, scalar popcount or plain code. The kernels
 * must agree to the bit, with ties going to the lower row index, so that the matches do not depend
 * on the processor.
 */
#include "Smart/ExactNearestMatcher.h"

#include <opencv2/core.hpp>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Each descriptor as whole 64-bit words, the last one padded with zero bits
// (equal in both, so the distance is unchanged).
std::vector<std::uint64_t> packedWords(const cv::Mat &d, int words)
{
    // The zero fill supplies the padding, since the copy below writes just d.cols bytes a row.
    // That makes single-channel 8-bit input a precondition: 61 bytes go into 8 words (64 bytes),
    // leaving 3 zero bytes.
    std::vector<std::uint64_t> packed(std::size_t(d.rows) * words, 0);
    for (int r = 0; r < d.rows; ++r)
        std::memcpy(&packed[std::size_t(r) * words], d.ptr(r), d.cols);
    return packed;
}

// Hamming distance of two descriptors of W words (0: `words`).
template <int W>
__attribute__((always_inline)) inline int distance(const std::uint64_t *q, const std::uint64_t *t, int words)
{
    // A nonzero W turns the loop bound into a compile-time constant, so the loop can unroll
    // completely.
    const int w = W ? W : words;
    int d = 0;
#pragma GCC unroll 8
    for (int k = 0; k < w; ++k)
        d += __builtin_popcountll(q[k] ^ t[k]);
    return d;
}

// Rows `from` to `from + 3` of a against every row of b: each word of b
// loaded serves four rows. The rows' own two nearest see b's rows in order,
// and each of b's rows sees these rows in order after the earlier ones.
template <int W>
__attribute__((always_inline)) inline void fourRowsAgainstAll(const std::uint64_t *a, int from,
                                                              const std::uint64_t *b, int n2, int words,
                                                              TwoNearest *fromA, TwoNearest *fromB)
{
    const int w = W ? W : words;
    const std::uint64_t *q0 = a + std::size_t(from) * w, *q1 = q0 + w, *q2 = q1 + w, *q3 = q2 + w;
    // Kept as locals and stored once at the end: fromA and fromB point to the same type, so
    // writing through fromA in the loop would force reloads after each column update.
    TwoNearest r0, r1, r2, r3;
    for (int j = 0; j < n2; ++j) {
        const std::uint64_t *t = b + std::size_t(j) * w;
        int d0 = 0, d1 = 0, d2 = 0, d3 = 0;
#pragma GCC unroll 8
        for (int k = 0; k < w; ++k) {
            const std::uint64_t x = t[k];
            d0 += __builtin_popcountll(q0[k] ^ x);
            d1 += __builtin_popcountll(q1[k] ^ x);
            d2 += __builtin_popcountll(q2[k] ^ x);
            d3 += __builtin_popcountll(q3[k] ^ x);
        }
        r0.offer(d0, j);
        r1.offer(d1, j);
        r2.offer(d2, j);
        r3.offer(d3, j);
        // Offered in ascending row number, because offer keeps the earlier row on equal distances.
        TwoNearest &column = fromB[j];
        column.offer(d0, from);
        column.offer(d1, from + 1);
        column.offer(d2, from + 2);
        column.offer(d3, from + 3);
    }
    fromA[from] = r0;
    fromA[from + 1] = r1;
    fromA[from + 2] = r2;
    fromA[from + 3] = r3;
}

// Handles the rows left over from the groups of four, with the same offering order on both sides.
template <int W>
__attribute__((always_inline)) inline void oneRowAgainstAll(const std::uint64_t *a, int from, const std::uint64_t *b,
                                                            int n2, int words, TwoNearest *fromA, TwoNearest *fromB)
{
    const int w = W ? W : words;
    const std::uint64_t *q = a + std::size_t(from) * w;
    TwoNearest row;
    for (int j = 0; j < n2; ++j) {
        const int d = distance<W>(q, b + std::size_t(j) * w, words);
        row.offer(d, j);
        fromB[j].offer(d, from);
    }
    fromA[from] = row;
}

template <int W>
__attribute__((always_inline)) inline void allAgainstAll(const std::uint64_t *a, int n1, const std::uint64_t *b,
                                                         int n2, int words, TwoNearest *fromA, TwoNearest *fromB)
{
    // With n1 = 10, rows 0-3 and 4-7 go in groups and rows 8 and 9 singly. Rows of a must keep
    // ascending across both loops, or ties in fromB would resolve differently.
    int i = 0;
    for (; i + 4 <= n1; i += 4)
        fourRowsAgainstAll<W>(a, i, b, n2, words, fromA, fromB);
    for (; i < n1; ++i)
        oneRowAgainstAll<W>(a, i, b, n2, words, fromA, fromB);
}

// The common widths (ORB's 32 bytes, AKAZE's 61) with their word count fixed.
__attribute__((always_inline)) inline void dispatchWidth(const std::uint64_t *a, int n1, const std::uint64_t *b,
                                                         int n2, int words, TwoNearest *fromA, TwoNearest *fromB)
{
    // Four words cover widths of 25 to 32 bytes and eight words 57 to 64; other widths run with
    // the count read at run time.
    if (words == 4)
        allAgainstAll<4>(a, n1, b, n2, words, fromA, fromB);
    else if (words == 8)
        allAgainstAll<8>(a, n1, b, n2, words, fromA, fromB);
    else
        allAgainstAll<0>(a, n1, b, n2, words, fromA, fromB);
}

// The population count instruction where the processor has it.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("popcnt"))) void nearestWithPopcount(const std::uint64_t *a, int n1, const std::uint64_t *b,
                                                           int n2, int words, TwoNearest *fromA, TwoNearest *fromB)
{
    // The kernels are forced inline so that their bit counts are compiled under this function's
    // target and become the instruction. Call it only after hasPopcount() returned true: elsewhere
    // the instruction is illegal.
    dispatchWidth(a, n1, b, n2, words, fromA, fromB);
}

bool hasPopcount()
{
    // The static is initialised once, even with several threads arriving together.
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}

// Eight rows of b at a time, one 64-bit lane each, where the processor
// counts bits in vectors. A row's two nearest are the two least of the keys
// (distance << 32 | index): the least distance, the earlier row on equal
// ones, as offering in row order keeps them, whatever order the keys come
// in. So each lane keeps its own two least, merged at the end, and b's
// last rows (fewer than eight) are offered one by one after the vectors.
constexpr std::uint64_t kNoKey = ~std::uint64_t(0);

// Keeps least <= next. The key kNoKey is below nothing, so an empty lane changes neither value.
inline void keepLeast(std::uint64_t key, std::uint64_t &least, std::uint64_t &next)
{
    if (key < least) {
        next = least;
        least = key;
    } else if (key < next) {
        next = key;
    }
}

// Splits a key again: distance 12 to row 7 is 12 << 32 | 7. A slot still at kNoKey keeps
// TwoNearest's defaults (INT_MAX and -1), just as if too few rows had been offered; no real key
// reaches that value, as distances here stay at 512 or below.
inline TwoNearest fromKeys(std::uint64_t least, std::uint64_t next)
{
    TwoNearest t;
    if (least != kNoKey) {
        t.best = int(least >> 32);
        t.bestIdx = int(least & 0xffffffffu);
    }
    if (next != kNoKey) {
        t.second = int(next >> 32);
        t.secondIdx = int(next & 0xffffffffu);
    }
    return t;
}

// Runs Q successive rows of a over the blocks of b. In bt, word k of a block's eight rows lies
// side by side, so one load gives that word for eight rows. The column keys carry over from call
// to call, while the row keys start afresh and leave through rowKeys for finishRow to merge.
template <int W, int Q>
__attribute__((target("avx512f,avx512vpopcntdq"), always_inline)) inline void
queriesAgainstBlocks(const std::uint64_t *a, int from, const std::uint64_t *bt, int blocks, std::uint64_t *columnLeast,
                     std::uint64_t *columnNext, std::uint64_t (*rowKeys)[16])
{
    __m512i rowLeast[Q], rowNext[Q], query[Q];
    for (int q = 0; q < Q; ++q) {
        // All bits set is kNoKey in each lane, the greatest unsigned value, so the first real key
        // replaces it. This is why the minima and maxima below must be the unsigned ones.
        rowLeast[q] = _mm512_set1_epi64(-1);
        rowNext[q] = rowLeast[q];
        query[q] = _mm512_set1_epi64(from + q);
    }
    // The arguments run from the highest lane down, so lane l holds l and stands for row jb * 8 +
    // l; block 2 gets the row numbers 16 to 23.
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    for (int jb = 0; jb < blocks; ++jb) {
        const std::uint64_t *block = bt + std::size_t(jb) * W * 8;
        __m512i words[W];
        for (int k = 0; k < W; ++k)
            words[k] = _mm512_loadu_si512(block + 8 * k);
        const __m512i column = _mm512_add_epi64(lanes, _mm512_set1_epi64(std::int64_t(jb) * 8));
        __m512i cLeast = _mm512_loadu_si512(columnLeast + 8 * jb), cNext = _mm512_loadu_si512(columnNext + 8 * jb);
        for (int q = 0; q < Q; ++q) {
            const std::uint64_t *row = a + std::size_t(from + q) * W;
            __m512i d = _mm512_popcnt_epi64(_mm512_xor_si512(_mm512_set1_epi64(std::int64_t(row[0])), words[0]));
            for (int k = 1; k < W; ++k)
                d = _mm512_add_epi64(
                    d, _mm512_popcnt_epi64(_mm512_xor_si512(_mm512_set1_epi64(std::int64_t(row[k])), words[k])));
            // The shift clears the low half for the row number, so a plain OR completes the key.
            const __m512i shifted = _mm512_slli_epi64(d, 32);
            const __m512i columnKey = _mm512_or_si512(shifted, query[q]);
            // next must be updated before least, as it needs the old least. The greater of least
            // and the new key is the one that drops to second place: with least 5 and next 9, key
            // 7 gives 5 and 7, while key 3 gives 3 and 5.
            cNext = _mm512_min_epu64(cNext, _mm512_max_epu64(cLeast, columnKey));
            cLeast = _mm512_min_epu64(cLeast, columnKey);
            const __m512i rowKey = _mm512_or_si512(shifted, column);
            rowNext[q] = _mm512_min_epu64(rowNext[q], _mm512_max_epu64(rowLeast[q], rowKey));
            rowLeast[q] = _mm512_min_epu64(rowLeast[q], rowKey);
        }
        // Stored back so that the following rows of a continue from these keys.
        _mm512_storeu_si512(columnLeast + 8 * jb, cLeast);
        _mm512_storeu_si512(columnNext + 8 * jb, cNext);
    }
    for (int q = 0; q < Q; ++q) {
        // Eight least keys first, then eight next ones, the 16 values finishRow reads.
        _mm512_storeu_si512(rowKeys[q], rowLeast[q]);
        _mm512_storeu_si512(rowKeys[q] + 8, rowNext[q]);
    }
}

// Row i of a: its lanes' keys merged, then b's rows past the blocks
// offered to it and it to them.
template <int W>
__attribute__((target("popcnt"), always_inline)) inline void
finishRow(const std::uint64_t *a, int i, const std::uint64_t *keys, const std::uint64_t *b, int inBlocks, int n2,
          std::uint64_t *columnLeast, std::uint64_t *columnNext, TwoNearest *fromA)
{
    // The row's two least keys are surely among the 16: the second is either another lane's least
    // or the same lane's next. With fewer than eight rows in b the lanes are all kNoKey and the
    // loop below does the whole work.
    std::uint64_t least = kNoKey, next = kNoKey;
    for (int l = 0; l < 16; ++l)
        keepLeast(keys[l], least, next);
    const std::uint64_t *q = a + std::size_t(i) * W;
    for (int j = inBlocks; j < n2; ++j) {
        const int d = distance<W>(q, b + std::size_t(j) * W, W);
        keepLeast(std::uint64_t(d) << 32 | std::uint64_t(j), least, next);
        // Column entries from inBlocks on are updated only here; the vector code stops before
        // them.
        keepLeast(std::uint64_t(d) << 32 | std::uint64_t(i), columnLeast[j], columnNext[j]);
    }
    fromA[i] = fromKeys(least, next);
}

// W must equal the real word count, since it is also the row stride; there is no run-time fallback
// as with W = 0 above.
template <int W>
__attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) void
nearestWithVectorPopcount(const std::uint64_t *a, int n1, const std::uint64_t *b, int n2, TwoNearest *fromA,
                          TwoNearest *fromB)
{
    // With n2 = 19 there are 2 blocks for rows 0 to 15, and finishRow takes rows 16 to 18.
    const int blocks = n2 / 8, inBlocks = blocks * 8;
    // b's blocks with each word of the eight rows side by side.
    std::vector<std::uint64_t> bt(std::size_t(blocks) * W * 8);
    // With W = 4, word 2 of row 11 (block 1, lane 3) moves from b[46] to bt[51].
    for (int jb = 0; jb < blocks; ++jb)
        for (int k = 0; k < W; ++k)
            for (int l = 0; l < 8; ++l)
                bt[(std::size_t(jb) * W + k) * 8 + l] = b[std::size_t(jb * 8 + l) * W + k];
    std::vector<std::uint64_t> columnLeast(std::size_t(n2), kNoKey), columnNext(std::size_t(n2), kNoKey);
    // Reused for each group, as queriesAgainstBlocks overwrites the entries of its Q rows even
    // when there are no blocks.
    std::uint64_t rowKeys[4][16];
    int i = 0;
    for (; i + 4 <= n1; i += 4) {
        queriesAgainstBlocks<W, 4>(a, i, bt.data(), blocks, columnLeast.data(), columnNext.data(), rowKeys);
        for (int q = 0; q < 4; ++q)
            finishRow<W>(a, i + q, rowKeys[q], b, inBlocks, n2, columnLeast.data(), columnNext.data(), fromA);
    }
    for (; i < n1; ++i) {
        queriesAgainstBlocks<W, 1>(a, i, bt.data(), blocks, columnLeast.data(), columnNext.data(), rowKeys);
        finishRow<W>(a, i, rowKeys[0], b, inBlocks, n2, columnLeast.data(), columnNext.data(), fromA);
    }
    // Only now have the columns seen all rows of a, including the leftover ones.
    for (int j = 0; j < n2; ++j)
        fromB[j] = fromKeys(columnLeast[j], columnNext[j]);
}

// The kernel uses both extensions, so one without the other is not enough.
bool hasVectorPopcount()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    return has;
}
#endif

// The same code without a target attribute, for processors or compilers the branches above do not
// cover.
void nearestPlain(const std::uint64_t *a, int n1, const std::uint64_t *b, int n2, int words, TwoNearest *fromA,
                  TwoNearest *fromB)
{
    dispatchWidth(a, n1, b, n2, words, fromA, fromB);
}

// The nearest-descriptor step the library's matcher runs before its
// homographies: for binary descriptors exact, for others the library's.
class ExactPairMatches : public cv::detail::FeaturesMatcher
{
public:
    // The base is initialised first, so the thread-safety query still finds `library` filled; the
    // move comes last.
    ExactPairMatches(float matchConf, cv::Ptr<cv::detail::FeaturesMatcher> library)
        : FeaturesMatcher(library->isThreadSafe()), m_matchConf(matchConf), m_library(std::move(library))
    {
    }

protected:
    void match(const cv::detail::ImageFeatures &features1, const cv::detail::ImageFeatures &features2,
               cv::detail::MatchesInfo &info) override
    {
        if (features1.descriptors.depth() != CV_8U || features1.descriptors.type() != features2.descriptors.type()) {
            (*m_library)(features1, features2, info);
            return;
        }
        // Cleared before the early return, so that an empty picture leaves no matches from earlier
        // use of info.
        info.matches.clear();
        const cv::Mat d1 = features1.descriptors.getMat(cv::ACCESS_READ);
        const cv::Mat d2 = features2.descriptors.getMat(cv::ACCESS_READ);
        const int n1 = d1.rows, n2 = d2.rows;
        if (n1 == 0 || n2 == 0)
            return;
        // A matchConf of 0.3 gives a ratio of 0.7: with a second distance of 30, a best of 20
        // passes (below 21) and 25 fails.
        const float ratio = 1.f - m_matchConf;
        std::vector<TwoNearest> rows, columns;
        twoNearestHamming(d1, d2, rows, columns);
        std::vector<int> acceptedTo(n1, -1); // the first-to-second match of each row, if any
        for (int i = 0; i < n1; ++i) {
            const TwoNearest &r = rows[i];
            // Without a second neighbour its distance is INT_MAX and nearly anything would pass,
            // hence the index test.
            if (r.secondIdx >= 0 && float(r.best) < ratio * float(r.second)) {
                info.matches.emplace_back(i, r.bestIdx, 0, float(r.best));
                acceptedTo[i] = r.bestIdx;
            }
        }
        // Adds the second-to-first matches, still written as (first, second), and skips pairs
        // already found. If row 3 was matched to 8, column 8 choosing 3 is skipped, but column 9
        // choosing 3 is added.
        for (int j = 0; j < n2; ++j) {
            const TwoNearest &c = columns[j];
            if (c.secondIdx >= 0 && float(c.best) < ratio * float(c.second) && acceptedTo[c.bestIdx] != j)
                info.matches.emplace_back(c.bestIdx, j, float(c.best));
        }
    }

private:
    float m_matchConf;
    cv::Ptr<cv::detail::FeaturesMatcher> m_library;
};

} // namespace

void twoNearestHamming(const cv::Mat &a, const cv::Mat &b, std::vector<TwoNearest> &fromA,
                       std::vector<TwoNearest> &fromB)
{
    // Widths are compared in bytes, so the channel count enters.
    CV_Assert(a.depth() == CV_8U && b.depth() == CV_8U && a.cols * a.channels() == b.cols * b.channels());
    // Sized before the empty return, so callers can index both results even when one side has no
    // rows.
    fromA.assign(a.rows, TwoNearest());
    fromB.assign(b.rows, TwoNearest());
    if (a.empty() || b.empty())
        return;
    // One channel makes cols the byte count packedWords relies on; the data is not copied.
    const cv::Mat a1 = a.reshape(1), b1 = b.reshape(1);
    // Rounds up: 32 bytes give 4 words, 61 give 8.
    const int words = (a1.cols + 7) / 8;
    const std::vector<std::uint64_t> pa = packedWords(a1, words), pb = packedWords(b1, words);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // Fastest first; the vector kernel exists only for these two word counts.
    if ((words == 4 || words == 8) && hasVectorPopcount()) {
        (words == 4 ? nearestWithVectorPopcount<4> : nearestWithVectorPopcount<8>)(
            pa.data(), a1.rows, pb.data(), b1.rows, fromA.data(), fromB.data());
        return;
    }
    if (hasPopcount()) {
        nearestWithPopcount(pa.data(), a1.rows, pb.data(), b1.rows, words, fromA.data(), fromB.data());
        return;
    }
#endif
    nearestPlain(pa.data(), a1.rows, pb.data(), b1.rows, words, fromA.data(), fromB.data());
}

ExactNearestMatcher::ExactNearestMatcher(float matchConf, int numMatchesThresh1, int numMatchesThresh2)
    : BestOf2NearestMatcher(false, matchConf, numMatchesThresh1, numMatchesThresh2)
{
    // The base constructor has already set impl_ to the library's matcher. It is passed in as the
    // fallback before the wrapper takes its place, and both get the same matchConf.
    impl_ = cv::makePtr<ExactPairMatches>(matchConf, impl_);
}

ExactAffineNearestMatcher::ExactAffineNearestMatcher(float matchConf, int numMatchesThresh1)
    : AffineBestOf2NearestMatcher(false, false, matchConf, numMatchesThresh1)
{
    // Same wrapping; the first false above selects the partial affine transform.
    impl_ = cv::makePtr<ExactPairMatches>(matchConf, impl_);
}
