// PicAnalyse's fusion methods: the saliency maps, the fast two-picture blend,
// guided-filter fusion of a list, and the Laplacian pyramid operations of
// the slow and multi-scale methods.
#include "Smart/PicAnalyse.h"
#include "Smart/ParallelFailure.h"
#include "foundation/VisionExtras.h"

#include <QDebug>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {
// The guided filter lives in the vision library; without it a fusion fails
// as on any other OpenCV error (checked before the parallel loops, which
// must not throw).
VisionExtras &vision()
{
    VisionExtras *extras = visionExtras();
    if (!extras)
        CV_Error(cv::Error::StsNotImplemented, "the vision library is not available");
    return *extras;
}
} // namespace

void PicAnalyse::gradientSaliency(const cv::Mat &picture, double scale, int kernel, cv::Mat &smallGrey,
                                  cv::Mat &saliency)
{
    cv::Mat small;
    cv::resize(picture, small, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::cvtColor(small, smallGrey, cv::COLOR_BGR2GRAY);
    cv::Mat dx, dy, ax, ay;
    cv::Sobel(smallGrey, dx, CV_16S, 1, 0, 1);
    cv::Sobel(smallGrey, dy, CV_16S, 0, 1, 1);
    cv::convertScaleAbs(dx, ax);
    cv::convertScaleAbs(dy, ay);
    cv::add(ax, ay, saliency);
    cv::dilate(saliency, saliency, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(kernel, kernel)),
               cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::GaussianBlur(saliency, saliency, cv::Size(11, 11), 5);
}

void PicAnalyse::logGradientSaliency(const cv::Mat &picture, int radius, cv::Mat &logGrey, cv::Mat &saliency)
{
    // The log of a grey level has 256 values: looked up, computed once with
    // the same operations a whole picture would go through.
    static const cv::Mat table = [] {
        cv::Mat levels(1, 256, CV_8U);
        for (int i = 0; i < 256; ++i)
            levels.at<uchar>(i) = uchar(i);
        cv::Mat t;
        levels.convertTo(t, CV_32F, 1.0, 1.0);
        cv::log(t, t);
        t *= 150.0 / std::log(256.0);
        return t;
    }();
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::LUT(grey, table, logGrey);
    // |d/dx| + |d/dy| with Sobel's aperture-1 kernels ([-1 0 1], no
    // smoothing, reflect-101 border) in one pass over the rows: the same
    // sums, without four intermediate float maps.
    const int rows = logGrey.rows, cols = logGrey.cols;
    saliency.create(logGrey.size(), CV_32F);
    auto reflect = [](int i, int n) { return n == 1 ? 0 : i < 0 ? -i : i >= n ? 2 * n - 2 - i : i; };
    for (int y = 0; y < rows; ++y) {
        const float *up = logGrey.ptr<float>(reflect(y - 1, rows));
        const float *row = logGrey.ptr<float>(y);
        const float *down = logGrey.ptr<float>(reflect(y + 1, rows));
        float *out = saliency.ptr<float>(y);
        for (int x = 0; x < cols; ++x) {
            const int left = x > 0 ? x - 1 : reflect(-1, cols);
            const int right = x + 1 < cols ? x + 1 : reflect(cols, cols);
            out[x] = std::abs(row[right] - row[left]) + std::abs(down[x] - up[x]);
        }
    }
    const int k = 2 * radius + 1;
    cv::dilate(saliency, saliency, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(k, k)), cv::Point(-1, -1),
               1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::GaussianBlur(saliency, saliency, cv::Size(9, 9), 0);
}

cv::Mat PicAnalyse::fastFusion(const cv::Mat &frame, const cv::Mat &fused, cv::Mat &accumulated, double scale)
{
    cv::Mat fusedSaliency, unused;
    if (!accumulated.empty())
        fusedSaliency = accumulated;
    else
        gradientSaliency(fused, scale, 5, unused, fusedSaliency);
    cv::Mat grey, saliency;
    gradientSaliency(frame, scale, 5, grey, saliency);

    cv::Mat mask(saliency.size(), CV_8U);
#pragma omp parallel for num_threads(2)
    for (int r = 0; r < mask.rows; ++r) {
        const uchar *sn = saliency.ptr<uchar>(r);
        const uchar *sf = fusedSaliency.ptr<uchar>(r);
        uchar *m = mask.ptr<uchar>(r);
        for (int c = 0; c < mask.cols; ++c)
            m[c] = int(sf[c]) + 1 < int(sn[c]) ? 255 : 0;
    }
    cv::Mat merged;
    cv::max(saliency, fusedSaliency, merged);
    accumulated = merged;

    cv::Mat weight;
    vision().guidedFilter(grey, mask, weight, 7, 0.3, -1);
    cv::resize(weight, weight, frame.size(), 0, 0, cv::INTER_LINEAR);

    cv::Mat out(frame.size(), CV_8UC3);
#pragma omp parallel for num_threads(3)
    for (int r = 0; r < out.rows; ++r) {
        const uchar *w = weight.ptr<uchar>(r);
        const uchar *a = fused.ptr<uchar>(r);
        const uchar *b = frame.ptr<uchar>(r);
        uchar *o = out.ptr<uchar>(r);
        for (int c = 0; c < out.cols; ++c) {
            const int wf = w[c];
            for (int ch = 0; ch < 3; ++ch) {
                const int i = 3 * c + ch;
                o[i] = uchar((a[i] * (255 - wf) + b[i] * wf) / 255);
            }
        }
    }
    return out;
}

namespace {

// Source taps of a bilinear enlargement from `from` to `to` samples, with
// cv::resize's centre alignment and edge clamping.
struct BilinearTaps
{
    std::vector<int> first, second;
    std::vector<float> weight; // of the second tap
};

BilinearTaps bilinearTaps(int from, int to)
{
    BilinearTaps t;
    t.first.resize(to);
    t.second.resize(to);
    t.weight.resize(to);
    const double step = double(from) / to;
    for (int d = 0; d < to; ++d) {
        float f = float((d + 0.5) * step - 0.5);
        int s = cvFloor(f);
        f -= float(s);
        if (s < 0) {
            s = 0;
            f = 0.f;
        }
        if (s >= from - 1) {
            s = from - 1;
            f = 0.f;
        }
        t.first[d] = s;
        t.second[d] = std::min(s + 1, from - 1);
        t.weight[d] = f;
    }
    return t;
}

// Index into 0 .. n - 1 mirrored at the ends with the edge repeated
// (BORDER_REFLECT, the border of the guided filter's means).
int reflected(int i, int n)
{
    for (;;) {
        if (i < 0)
            i = -i - 1;
        else if (i >= n)
            i = 2 * n - 1 - i;
        else
            return i;
    }
}

// Sliding sums of `count` interleaved quantities along a row of column sums:
// at each x the sum over x - r .. x + r, the border mirrored.
class RowWindow
{
public:
    RowWindow(int cols, int r)
        : m_cols(cols)
        , m_r(r)
        , m_taps(std::size_t(cols) + 2 * r)
    {
        for (int t = 0; t < cols + 2 * r; ++t)
            m_taps[t] = reflected(t - r, cols);
    }
    int tap(int t) const { return m_taps[t]; }
    int span() const { return 2 * m_r + 1; }

private:
    int m_cols, m_r;
    std::vector<int> m_taps;
};

// The guided filter of a binary map under the float guide I (radius r,
// regularisation eps, float output), the map being 1 where `winner` names
// picture `index`: He's guided filter as cv::ximgproc::guidedFilter runs it
// (means over (2r + 1)^2 with a mirrored border, the statistics in single
// precision), streamed over the rows in two passes instead of a dozen
// whole-map passes, and without building the binary map.
void guidedBinary(const cv::Mat &I, const cv::Mat &winner, int index, int r, float eps, cv::Mat &q)
{
    const int rows = I.rows, cols = I.cols;
    const RowWindow window(cols, r);
    const double norm = 1.0 / (double(window.span()) * window.span());
    cv::Mat a(rows, cols, CV_32F), b(rows, cols, CV_32F);

    // Pass 1: column sums of I, I^2, p and I p over the window's rows.
    std::vector<double> sums(std::size_t(4) * cols, 0.0);
    auto addRow1 = [&](int y, double sign) {
        const float *g = I.ptr<float>(y);
        const ushort *w = winner.ptr<ushort>(y);
        double *s = sums.data();
        for (int x = 0; x < cols; ++x, s += 4) {
            const double v = g[x];
            s[0] += sign * v;
            s[1] += sign * v * v;
            if (w[x] == index) {
                s[2] += sign;
                s[3] += sign * v;
            }
        }
    };
    for (int dy = -r; dy <= r; ++dy)
        addRow1(reflected(dy, rows), 1.0);
    for (int y = 0; y < rows; ++y) {
        if (y > 0) {
            addRow1(reflected(y - r - 1, rows), -1.0);
            addRow1(reflected(y + r, rows), 1.0);
        }
        double h[4] = {0, 0, 0, 0};
        for (int t = 0; t < window.span(); ++t)
            for (int k = 0; k < 4; ++k)
                h[k] += sums[4 * std::size_t(window.tap(t)) + k];
        float *ar = a.ptr<float>(y), *br = b.ptr<float>(y);
        for (int x = 0; x < cols; ++x) {
            if (x > 0) {
                const double *in = &sums[4 * std::size_t(window.tap(x + window.span() - 1))];
                const double *outgoing = &sums[4 * std::size_t(window.tap(x - 1))];
                for (int k = 0; k < 4; ++k)
                    h[k] += in[k] - outgoing[k];
            }
            if (h[2] == 0.0) {
                // No pixel of the picture in the window: mean p and mean I p
                // are 0, and so are a and b.
                ar[x] = 0.f;
                br[x] = 0.f;
                continue;
            }
            const float mI = float(h[0] * norm), mII = float(h[1] * norm);
            const float mP = float(h[2] * norm), mIP = float(h[3] * norm);
            const float inverse = 1.f / (mII - mI * mI + eps);
            const float alpha = (mIP - mI * mP) * inverse;
            ar[x] = alpha;
            br[x] = mP - alpha * mI;
        }
    }

    // Pass 2: the means of a and b; q = mean(a) I + mean(b).
    q.create(rows, cols, CV_32F);
    std::vector<double> ab(std::size_t(2) * cols, 0.0);
    auto addRow2 = [&](int y, double sign) {
        const float *ar = a.ptr<float>(y), *br = b.ptr<float>(y);
        double *s = ab.data();
        for (int x = 0; x < cols; ++x, s += 2) {
            s[0] += sign * ar[x];
            s[1] += sign * br[x];
        }
    };
    for (int dy = -r; dy <= r; ++dy)
        addRow2(reflected(dy, rows), 1.0);
    for (int y = 0; y < rows; ++y) {
        if (y > 0) {
            addRow2(reflected(y - r - 1, rows), -1.0);
            addRow2(reflected(y + r, rows), 1.0);
        }
        double h[2] = {0, 0};
        for (int t = 0; t < window.span(); ++t) {
            h[0] += ab[2 * std::size_t(window.tap(t))];
            h[1] += ab[2 * std::size_t(window.tap(t)) + 1];
        }
        const float *g = I.ptr<float>(y);
        float *out = q.ptr<float>(y);
        for (int x = 0; x < cols; ++x) {
            if (x > 0) {
                const std::size_t in = 2 * std::size_t(window.tap(x + window.span() - 1));
                const std::size_t outgoing = 2 * std::size_t(window.tap(x - 1));
                h[0] += ab[in] - ab[outgoing];
                h[1] += ab[in + 1] - ab[outgoing + 1];
            }
            out[x] = float(h[0] * norm) * g[x] + float(h[1] * norm);
        }
    }
}

} // namespace

int PicAnalyse::guideFilterFusion(const std::vector<cv::Mat> &pictures, double factor, int detail, cv::Mat &out)
{
    const int n = int(pictures.size());
    const bool report = m_staticFusion.load() == 1;
    const int remainder = 100 - m_progress;
    auto progressPoint = [&](double fraction) {
        if (!report)
            return;
        m_progress = int(m_progress + fraction * remainder);
        reportProgress(m_progress);
    };

    std::vector<cv::Mat> logGrey(n), saliency(n);
#pragma omp parallel for num_threads(2)
    for (int i = 0; i < n; ++i) {
        cv::Mat small;
        cv::resize(pictures[i], small, cv::Size(), factor, factor, cv::INTER_LINEAR);
        logGradientSaliency(small, detail, logGrey[i], saliency[i]);
    }
    progressPoint(0.2);

    // Binary weights: the sharpest picture per map pixel, kept as its index
    // (each picture's 0/1 map is read out of it by its guided filter, never
    // stored as n float maps). Ties go to the lowest index, a pixel where
    // every saliency is 0 to picture 0.
    const cv::Size mapSize = saliency[0].size();
    CV_Assert(n <= 65536);
    cv::Mat winner(mapSize, CV_16U);
#pragma omp parallel for num_threads(4)
    for (int r = 0; r < mapSize.height; ++r) {
        ushort *w = winner.ptr<ushort>(r);
        for (int c = 0; c < mapSize.width; ++c) {
            float best = 0.f;
            int k = 0;
            for (int i = 0; i < n; ++i) {
                const float s = saliency[i].ptr<float>(r)[c];
                if (s > best) {
                    best = s;
                    k = i;
                }
            }
            w[c] = ushort(k);
        }
    }
    progressPoint(0.3);

    std::vector<cv::Mat> guided(n);
    // A library error may not leave a parallel region: kept, thrown after.
    ParallelFailure failure;
#pragma omp parallel for num_threads(2)
    for (int i = 0; i < n; ++i) {
        try {
            guidedBinary(logGrey[i], winner, i, 5, 0.065025f, guided[i]);
        } catch (...) {
            failure.capture();
        }
    }
    failure.rethrow();
    progressPoint(0.3);

    // The guided maps are enlarged to the pictures' size row by row as the
    // blend needs them (bilinear, pixel centres aligned as cv::resize does),
    // never as whole full-size maps. Each picture's share of a pixel is
    // worked out once for its three channels; pictures without a share add
    // nothing and are skipped.
    const cv::Size full = pictures[0].size();
    const BilinearTaps columns = bilinearTaps(mapSize.width, full.width);
    const BilinearTaps rows = bilinearTaps(mapSize.height, full.height);
    out.create(full, CV_8UC3);
    // Per row only the pictures whose enlarged map row has a positive value
    // take part, each over the output columns whose taps can reach one; the
    // others add nothing (a bilinear mix of values at or below 0 stays there).
    // Row buffers per thread, made before the loop (nothing in it throws).
    struct RowBuffers
    {
        std::vector<float> between, share, value;
        std::vector<const uchar *> p;
        std::vector<int> used, active, from, to;
    };
    constexpr int kBlendThreads = 4;
    std::vector<RowBuffers> buffers(kBlendThreads);
    for (RowBuffers &b : buffers) {
        b.between.resize(std::size_t(n) * mapSize.width);
        b.share.resize(n);
        b.value.resize(n);
        b.p.resize(n);
        b.used.resize(n);
        b.active.resize(n);
        b.from.resize(n);
        b.to.resize(n);
    }
#pragma omp parallel for num_threads(kBlendThreads)
    for (int r = 0; r < out.rows; ++r) {
#ifdef _OPENMP
        RowBuffers &b = buffers[omp_get_thread_num() % kBlendThreads];
#else
        RowBuffers &b = buffers[0];
#endif
        float *between = b.between.data();
        const uchar **p = b.p.data();
        float *share = b.share.data(), *value = b.value.data();
        int *used = b.used.data(), *active = b.active.data(), *from = b.from.data(), *to = b.to.data();
        const int r0 = rows.first[r], r1 = rows.second[r];
        const float b1 = rows.weight[r], b0 = 1.f - b1;
        int activeCount = 0;
        for (int i = 0; i < n; ++i) {
            p[i] = pictures[i].ptr<uchar>(r);
            const float *top = guided[i].ptr<float>(r0);
            const float *bottom = guided[i].ptr<float>(r1);
            float *line = between + std::size_t(i) * mapSize.width;
            int first = -1, last = -1;
            for (int x = 0; x < mapSize.width; ++x) {
                line[x] = b0 * top[x] + b1 * bottom[x];
                if (line[x] > 0.f) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
            if (first < 0)
                continue;
            // Output columns whose second tap is at or after `first` and
            // whose first tap is at or before `last`.
            from[activeCount] = int(std::lower_bound(columns.second.begin(), columns.second.end(), first)
                                    - columns.second.begin());
            to[activeCount] = int(std::upper_bound(columns.first.begin(), columns.first.end(), last)
                                  - columns.first.begin());
            active[activeCount++] = i;
        }
        uchar *o = out.ptr<uchar>(r);
        for (int c = 0; c < out.cols; ++c) {
            const int x0 = columns.first[c], x1 = columns.second[c];
            const float a1 = columns.weight[c], a0 = 1.f - a1;
            float total = 0.f;
            int count = 0;
            for (int k = 0; k < activeCount; ++k) {
                if (c < from[k] || c >= to[k])
                    continue;
                const int i = active[k];
                const float *line = between + std::size_t(i) * mapSize.width;
                const float v = a0 * line[x0] + a1 * line[x1];
                if (v > 0.f) {
                    total += v;
                    value[count] = v;
                    used[count++] = i;
                }
            }
            if (!(total > 0.f)) {
                // No picture claims the pixel: picture 0, as ties do.
                for (int ch = 0; ch < 3; ++ch)
                    o[3 * c + ch] = p[0][3 * c + ch];
                continue;
            }
            const float inverse = 1.f / total;
            for (int k = 0; k < count; ++k)
                share[k] = value[k] * inverse;
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int k = 0; k < count; ++k)
                    sum = std::min(255, sum + cv::saturate_cast<uchar>(p[used[k]][3 * c + ch] * share[k]));
                o[3 * c + ch] = uchar(sum);
            }
        }
    }
    if (report)
        m_progress = 100;
    return 0;
}

void PicAnalyse::decompose(const cv::Mat &picture, int levels, std::vector<cv::Mat> &pyramid)
{
    pyramid.assign(std::max(levels, 0) + 1, cv::Mat());
    cv::Mat cur = picture;
    for (int i = 0; i < levels; ++i) {
        cv::Mat down, up;
        cv::pyrDown(cur, down);
        cv::pyrUp(down, up, cur.size());
        cv::subtract(cur, up, pyramid[i], cv::noArray(), CV_16SC3);
        cur = down;
    }
    pyramid[std::max(levels, 0)] = cur;
}

void PicAnalyse::buildLaplacianPyramid(const cv::Mat &picture, int levels, std::vector<cv::Mat> &pyramid,
                                       std::vector<float> &gains) const
{
    decompose(picture, levels, pyramid);
    gains.assign(std::max(levels, 0), 1.f);
    const float g = m_maxLevelGain;
    for (int i = 0; i < levels; ++i) {
        gains[i] = g - (float(levels - 1 - i) / float(levels)) * (g - 1.f);
        qDebug() << "fg: " << gains[i];
    }
}

cv::Mat PicAnalyse::mergeLaplacianLevel(const cv::Mat &accumulated, const cv::Mat &level)
{
    cv::Mat out(accumulated.size(), accumulated.type());
#pragma omp parallel for num_threads(2)
    for (int r = 0; r < out.rows; ++r) {
        const short *a = accumulated.ptr<short>(r);
        const short *b = level.ptr<short>(r);
        short *o = out.ptr<short>(r);
        for (int c = 0; c < out.cols; ++c) {
            const short *pa = a + 3 * c;
            const short *pb = b + 3 * c;
            const int la = (29 * pa[0] + 150 * pa[1] + 77 * pa[2]) >> 8;
            const int lb = (29 * pb[0] + 150 * pb[1] + 77 * pb[2]) >> 8;
            const short *src = std::abs(la) < std::abs(lb) ? pb : pa;
            o[3 * c] = src[0];
            o[3 * c + 1] = src[1];
            o[3 * c + 2] = src[2];
        }
    }
    return out;
}

namespace {

// out = saturate8(detailWeight * level + upWeight * pyrUp(out) + offset).
cv::Mat collapseLevel(const cv::Mat &out, const cv::Mat &level, double detailWeight, double upWeight,
                      double offset)
{
    cv::Mat up, up16, next;
    cv::pyrUp(out, up, level.size());
    up.convertTo(up16, CV_16S);
    cv::addWeighted(level, detailWeight, up16, upWeight, offset, next, CV_8U);
    return next;
}

} // namespace

int PicAnalyse::MSFusion(const cv::Mat &frame, std::vector<cv::Mat> &pyramid, const std::vector<float> &gains,
                         cv::Mat &out)
{
    const int levels = int(pyramid.size()) - 1;
    if (levels < 1 || int(gains.size()) < levels) {
        qWarning() << "MSFusion() error.";
        return 0;
    }
    std::vector<cv::Mat> framePyramid;
    decompose(frame, levels, framePyramid);
    for (int i = 0; i < levels; ++i)
        pyramid[i] = mergeLaplacianLevel(pyramid[i], framePyramid[i]);
    cv::Mat base;
    cv::addWeighted(framePyramid[levels], 0.5, pyramid[levels], 0.5, 0.0, base);
    pyramid[levels] = base;

    cv::Mat result = base;
    for (int i = levels - 1; i >= 0; --i)
        result = collapseLevel(result, pyramid[i], gains[i], 1.0, 0.0);
    out = result;
    return 1;
}

namespace {

// How much detail a level holds around each pixel: the energy of the
// coefficients' luma, smoothed over a small window. Chosen by it, every
// pixel of a level takes its coefficients from the picture that is sharp in
// that neighbourhood; chosen by the pixel's own coefficient alone, a blurred
// picture wins wherever the sharp one's coefficient passes through zero.
cv::Mat detailActivity(const cv::Mat &level)
{
    cv::Mat luma;
    cv::transform(level, luma, cv::Matx13f(29.f / 256.f, 150.f / 256.f, 77.f / 256.f));
    cv::Mat activity;
    cv::GaussianBlur(luma.mul(luma), activity, cv::Size(0, 0), 1.5, 1.5, cv::BORDER_REFLECT101);
    return activity;
}

} // namespace

int PicAnalyse::multiScaleStaticFusion(const std::vector<cv::Mat> &pictures, cv::Mat &out)
{
    const cv::Mat &first = pictures[0];
    const int levels = int(std::ceil(std::log2(std::max(first.rows, first.cols) * 0.0625)));
    const int remainder = 100 - m_progress;
    const double d = m_msDetailClarity.load();
    const double t = m_msTotalBrightness.load();
    const double b = m_msBackgroundBrightness.load();
    qDebug().nospace() << "Multi Scale Static Fusion, img size=" << pictures.size() << ", Detail Clarity=" << d
                       << ", Total Brightness=" << t << ", Background Brightness=" << b << ", Pyr level=" << levels;

    const int l = std::max(levels, 0);
    std::vector<cv::Mat> pyramid, next;
    decompose(first, l, pyramid);
    std::vector<cv::Mat> activity(l);
    for (int i = 0; i < l; ++i)
        activity[i] = detailActivity(pyramid[i]);
    for (std::size_t n = 1; n < pictures.size(); ++n) {
        decompose(pictures[n], l, next);
        for (int i = 0; i < l; ++i) {
            // The larger activity wins; ties keep the pictures before.
            const cv::Mat nextActivity = detailActivity(next[i]);
            const cv::Mat sharper = nextActivity > activity[i];
            next[i].copyTo(pyramid[i], sharper);
            nextActivity.copyTo(activity[i], sharper);
        }
        cv::Mat base;
        cv::addWeighted(next[l], 0.5, pyramid[l], 0.5, 0.0, base);
        pyramid[l] = base;
    }
    m_progress = int(m_progress + 0.5 * remainder);
    reportProgress(m_progress);

    cv::Mat result = pyramid[l];
    for (int i = l - 1; i >= 0; --i) {
        const double k = double(l - 1 - i);
        const double wl = d - (k / l) * (d - 1.0);
        const double wb = (k * k / (double(l) * l)) * (b - 1.0) + 1.0;
        result = collapseLevel(result, pyramid[i], wl, wb, t);
    }
    out = result;
    m_progress = 100;
    return 0;
}

double PicAnalyse::focusScore(const cv::Mat &frame, double scale)
{
    const double s = std::min(1.0, scale);
    cv::Mat small, grey, dx, dy, magnitude;
    cv::resize(frame, small, cv::Size(), s, s, cv::INTER_AREA);
    cv::cvtColor(small, grey, cv::COLOR_BGR2GRAY);
    cv::Sobel(grey, dx, CV_32F, 1, 0, 3);
    cv::Sobel(grey, dy, CV_32F, 0, 1, 3);
    cv::magnitude(dx, dy, magnitude);
    const double mean = cv::mean(magnitude)[0];
    cv::threshold(magnitude, magnitude, mean, 0, cv::THRESH_TOZERO);

    const int bw = magnitude.cols / 4;
    const int bh = magnitude.rows / 4;
    if (bw < 1 || bh < 1)
        return mean;
    std::vector<double> blocks;
    for (int y = 0; y < magnitude.rows - bh; y += bh)
        for (int x = 0; x < magnitude.cols - bw; x += bw)
            blocks.push_back(cv::mean(magnitude(cv::Rect(x, y, bw, bh)))[0]);
    std::sort(blocks.begin(), blocks.end(), std::greater<double>());
    const std::size_t top = std::min<std::size_t>(3, blocks.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < top; ++i)
        sum += blocks[i];
    return top ? sum / double(top) : 0.0;
}

double PicAnalyse::frameDifference(const cv::Mat &a, const cv::Mat &b, double scale)
{
    cv::Mat sa, sb, ga, gb;
    cv::resize(a, sa, cv::Size(), scale, scale, cv::INTER_LINEAR);
    cv::resize(b, sb, cv::Size(), scale, scale, cv::INTER_LINEAR);
    cv::cvtColor(sa, ga, cv::COLOR_BGR2GRAY);
    cv::cvtColor(sb, gb, cv::COLOR_BGR2GRAY);
    cv::blur(ga, ga, cv::Size(5, 5));
    cv::blur(gb, gb, cv::Size(5, 5));
    cv::Mat d;
    cv::absdiff(ga, gb, d);
    d.convertTo(d, CV_32F);
    cv::threshold(d, d, 3.0, 0, cv::THRESH_TOZERO);
    return cv::mean(d)[0];
}
