// PictureStitch, frame registration: the coarse feature match on reduced
// frames (translation consensus plus a rotation check), the fine phase
// correlation on the most textured window, and the stillness measure.
#include "Smart/PictureStitch.h"
#include "Smart/ParallelFailure.h"

#include "Smart/PanoramaFunctions.h"

#include <QDebug>

#include <opencv2/core/hal/hal.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <exception>
#include <functional>
#include <set>
#include <utility>

namespace {

constexpr int kMinPoints = 15;

// The overlap of a frame and its reference for an offset (dx, dy) on
// pictures of cols x rows, in the frame and in the reference.
std::pair<cv::Rect, cv::Rect> overlapRects(cv::Point d, int cols, int rows)
{
    const int w = cols - std::abs(d.x), h = rows - std::abs(d.y);
    return {cv::Rect(std::max(-d.x, 0), std::max(-d.y, 0), w, h), cv::Rect(std::max(d.x, 0), std::max(d.y, 0), w, h)};
}

// The strongest first; among equal measures the later pixel first, as the
// detector's sort orders them.
struct Corner
{
    float value;
    int x, y;
};
bool stronger(const Corner &a, const Corner &b)
{
    if (a.value != b.value)
        return a.value > b.value;
    return a.y != b.y ? a.y > b.y : a.x > b.x;
}

constexpr int kMaxCorners = 1000;
constexpr double kCornerQuality = 0.01;

// Hamming distances of one 32-byte descriptor (ORB's) to n others, four
// 64-bit words each; the population count instruction where the processor
// has it (cv::hal::normHamming pays a call per pair).
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("popcnt")))
#endif
void hamming32(const uchar *a, const uchar *b, std::size_t step, int n, int *out)
{
    std::uint64_t q[4];
    std::memcpy(q, a, sizeof q);
    for (int j = 0; j < n; ++j, b += step) {
        std::uint64_t t[4];
        std::memcpy(t, b, sizeof t);
        out[j] = __builtin_popcountll(q[0] ^ t[0]) + __builtin_popcountll(q[1] ^ t[1])
            + __builtin_popcountll(q[2] ^ t[2]) + __builtin_popcountll(q[3] ^ t[3]);
    }
}

bool hasPopcount()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}

// Hamming distance of every row of a to every row of b (binary descriptors).
cv::Mat hammingDistances(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat d(a.rows, b.rows, CV_32S);
    if (a.empty() || b.empty())
        return d;
    CV_Assert(a.type() == CV_8U && b.type() == CV_8U && a.cols == b.cols);
    const bool words = a.cols == 32 && hasPopcount();
    // OpenMP like the engines' other loops (none of these calls throws).
#pragma omp parallel for
    for (int i = 0; i < a.rows; ++i) {
        int *out = d.ptr<int>(i);
        if (words) {
            hamming32(a.ptr<uchar>(i), b.ptr<uchar>(0), b.step, b.rows, out);
            continue;
        }
        for (int j = 0; j < b.rows; ++j)
            out[j] = cv::hal::normHamming(a.ptr<uchar>(i), b.ptr<uchar>(j), a.cols);
    }
    return d;
}

struct TwoNearest
{
    int first = -1, second = -1;
    int firstDistance = INT_MAX, secondDistance = INT_MAX;
};

// The two smallest of count distances step apart, scanned in order.
TwoNearest twoNearest(const int *distances, int step, int count)
{
    TwoNearest m;
    for (int j = 0; j < count; ++j) {
        const int d = distances[std::size_t(j) * step];
        if (d < m.firstDistance) {
            m.second = m.first;
            m.secondDistance = m.firstDistance;
            m.first = j;
            m.firstDistance = d;
        } else if (d < m.secondDistance) {
            m.second = j;
            m.secondDistance = d;
        }
    }
    return m;
}

} // namespace

bool PictureStitch::MatchView::describes(const cv::Mat &gray, double s) const
{
    return !eig.empty() && source.data == gray.data && source.size == gray.size && source.step == gray.step
        && scale == s;
}

void PictureStitch::MatchView::reduce(const cv::Mat &gray, double s)
{
    source = gray;
    scale = s;
    cv::resize(gray, small, cv::Size(), s, s, cv::INTER_LINEAR);
    eig.create(small.size(), CV_32FC1);
}

void PictureStitch::cornerMeasureRows(const cv::Mat &small, cv::Mat &eig, cv::Range rows)
{
    CV_Assert(small.type() == CV_8UC1 && eig.type() == CV_32FC1 && eig.size() == small.size());
    // Two rows of margin: the derivatives read the real neighbours of the
    // band (a row range keeps its parent's pixels around it), and only the
    // margin rows see the box filter's border.
    const int margin = 2;
    const int first = std::max(0, rows.start - margin), last = std::min(small.rows, rows.end + margin);
    if (rows.empty())
        return;
    cv::Mat part;
    cv::cornerMinEigenVal(small.rowRange(first, last), part, 3, 3);
    part.rowRange(rows.start - first, rows.end - first).copyTo(eig.rowRange(rows));
}

// Both pictures reduced and measured: the reduction one picture a thread,
// the corner measure in bands over both threads (one picture's measure is
// most of the work once the reference is kept).
void PictureStitch::prepareViews(const cv::Mat &gray, const cv::Mat &refGray, double s)
{
    // The frame just placed is the reference now: its view moves over.
    if (!m_refView.describes(refGray, s) && m_frameView.describes(refGray, s))
        std::swap(m_refView, m_frameView);
    MatchView *todo[2] = {nullptr, nullptr};
    int count = 0;
    if (!m_frameView.describes(gray, s))
        todo[count++] = &m_frameView;
    if (!m_refView.describes(refGray, s))
        todo[count++] = &m_refView;
    if (count == 0)
        return;
    const cv::Mat *sources[2] = {todo[0] == &m_frameView ? &gray : &refGray, &refGray};

    ParallelFailure failure;
    auto guarded = [&failure](const std::function<void()> &work) {
        try {
            work();
        } catch (...) {
            failure.capture();
        }
    };
#pragma omp parallel for num_threads(2)
    for (int i = 0; i < count; ++i)
        guarded([&] { todo[i]->reduce(*sources[i], s); });
    failure.rethrow();

    const int bands = 4;
    const int tasks = count * bands;
#pragma omp parallel for num_threads(2) schedule(dynamic)
    for (int t = 0; t < tasks; ++t)
        guarded([&] {
            MatchView &v = *todo[t / bands];
            const int rows = v.small.rows, band = t % bands;
            cornerMeasureRows(v.small, v.eig, cv::Range(rows * band / bands, rows * (band + 1) / bands));
        });
    if (failure) {
        for (int i = 0; i < count; ++i)
            todo[i]->release();
        failure.rethrow();
    }
}

void PictureStitch::MatchView::release()
{
    source.release();
    small.release();
    eig.release();
    scale = 0;
}

void PictureStitch::selectCorners(const cv::Mat &eig, const cv::Rect &rect, std::vector<cv::KeyPoint> &corners)
{
    CV_Assert(eig.type() == CV_32FC1);
    corners.clear();
    const cv::Rect inside = rect & cv::Rect(0, 0, eig.cols, eig.rows);
    if (inside.area() <= 0)
        return;
    double maxVal = 0;
    cv::minMaxLoc(eig(inside), nullptr, &maxVal);
    // The detector zeroes measures at or below the threshold, then keeps the
    // nonzero local maxima of the 3 x 3 neighbourhood.
    const float threshold = static_cast<float>(maxVal * kCornerQuality);
    auto kept = [threshold](float v) { return v > threshold ? v : 0.f; };
    const int x0 = std::max(inside.x, 1), x1 = std::min(inside.x + inside.width, eig.cols - 1);
    const int y0 = std::max(inside.y, 1), y1 = std::min(inside.y + inside.height, eig.rows - 1);
    thread_local std::vector<Corner> found;
    found.clear();
    for (int y = y0; y < y1; ++y) {
        const float *up = eig.ptr<float>(y - 1), *row = eig.ptr<float>(y), *down = eig.ptr<float>(y + 1);
        for (int x = x0; x < x1; ++x) {
            const float v = kept(row[x]);
            if (v == 0.f)
                continue;
            if (kept(up[x - 1]) > v || kept(up[x]) > v || kept(up[x + 1]) > v || kept(row[x - 1]) > v
                || kept(row[x + 1]) > v || kept(down[x - 1]) > v || kept(down[x]) > v || kept(down[x + 1]) > v)
                continue;
            found.push_back({v, x, y});
        }
    }
    // At a minimum distance of one pixel no corner suppresses another, so
    // the detector's answer is the strongest kMaxCorners in its order.
    auto end = found.end();
    if (found.size() > std::size_t(kMaxCorners)) {
        end = found.begin() + kMaxCorners;
        std::nth_element(found.begin(), end, found.end(), stronger);
    }
    std::sort(found.begin(), end, stronger);
    corners.reserve(std::size_t(end - found.begin()));
    for (auto it = found.begin(); it != end; ++it)
        corners.emplace_back(cv::Point2f(float(it->x), float(it->y)), 3.f, -1.f, it->value);
}

int PictureStitch::coarseMatch(const cv::Mat &gray, const cv::Mat &refGray)
{
    const double s = m_matchScale;
    const cv::Size reduced(cvRound(gray.cols * s), cvRound(gray.rows * s));
    const auto overlap = overlapRects(m_scaledOffset, reduced.width, reduced.height);

    // ORB and the rotation estimate live in the panorama library: without
    // it the run ends here as on any library error.
    PanoramaFunctions &panorama = requirePanoramaFunctions();
    prepareViews(gray, refGray, s);

    std::vector<cv::KeyPoint> frameKeys, refKeys;
    cv::Mat frameDesc, refDesc;
    // A library error may not leave a parallel region: kept, thrown after.
    ParallelFailure failure;
    auto guarded = [&failure](const std::function<void()> &work) {
        try {
            work();
        } catch (...) {
            failure.capture();
        }
    };
#ifdef _OPENMP
    omp_set_num_threads(2);
#endif
#pragma omp parallel sections
    {
#pragma omp section
        guarded([&] {
            selectCorners(m_frameView.eig, overlap.first, frameKeys);
            panorama.describeCorners(m_frameView.small, frameKeys, frameDesc);
        });
#pragma omp section
        guarded([&] {
            selectCorners(m_refView.eig, overlap.second, refKeys);
            panorama.describeCorners(m_refView.small, refKeys, refDesc);
        });
    }
    failure.rethrow();

    auto reject = [this](int colour) {
        m_rectColorIndex = colour;
        m_scaledOffset = cv::Point(0, 0);
        return -1;
    };
    if (frameKeys.size() < kMinPoints || refKeys.size() < kMinPoints) {
        qDebug() << "Too few key points.";
        return reject(2);
    }

    // Ratio-tested matches in both directions, without repeats. The Hamming
    // distances are computed once for both directions; the two nearest are
    // chosen as the brute-force matcher does (in index order, a tie keeps
    // the earlier one).
    const cv::Mat distances = hammingDistances(frameDesc, refDesc);
    std::vector<cv::Point2f> framePts, refPts;
    std::set<std::pair<int, int>> seen;
    for (int q = 0; q < distances.rows; ++q) {
        const TwoNearest m = twoNearest(distances.ptr<int>(q), 1, distances.cols);
        if (m.second < 0 || !(float(m.firstDistance) < 0.7f * float(m.secondDistance)))
            continue;
        const cv::Point2f f = frameKeys[q].pt, r = refKeys[m.first].pt;
        framePts.emplace_back(std::round(f.x), std::round(f.y));
        refPts.emplace_back(std::round(r.x), std::round(r.y));
        seen.emplace(q, m.first);
    }
    for (int t = 0; t < distances.cols; ++t) {
        const TwoNearest m = twoNearest(distances.ptr<int>(0) + t, distances.cols, distances.rows);
        if (m.second < 0 || !(float(m.firstDistance) < 0.7f * float(m.secondDistance)))
            continue;
        if (seen.count({m.first, t}))
            continue;
        const cv::Point2f f = frameKeys[m.first].pt, r = refKeys[t].pt;
        framePts.emplace_back(std::round(f.x), std::round(f.y));
        refPts.emplace_back(std::round(r.x), std::round(r.y));
    }
    if (framePts.size() < kMinPoints) {
        qDebug() << "Too few match points(nums:" << framePts.size() << ").";
        return reject(2);
    }

    // Consensus over single-pair translations: one pair is a full sample.
    const int n = static_cast<int>(std::min(framePts.size(), refPts.size()));
    cv::RNG rng(0xFFFFFFFFu);
    int limit = 2000, best = 0;
    std::vector<int> bestInliers, inliers;
    for (int iteration = 0; iteration < limit; ++iteration) {
        const int k = static_cast<int>(rng.next() % static_cast<unsigned>(n));
        const cv::Point2f t = refPts[k] - framePts[k];
        inliers.clear();
        for (int i = 0; i < n; ++i) {
            const cv::Point2f d = refPts[i] - framePts[i];
            if (std::abs(d.x - t.x) < 2 && std::abs(d.y - t.y) < 2)
                inliers.push_back(i);
        }
        const int count = static_cast<int>(inliers.size());
        if (count > best) {
            best = count;
            bestInliers = inliers;
            if (best > 0.4 * n)
                break;
            limit = std::min(limit, static_cast<int>(std::log(1 - 0.99) / std::log(1 - double(best) / n)));
            iteration = -1;
        }
    }
    if (best < kMinPoints) {
        qDebug() << "Too few inliers(nums:" << best << ").";
        return reject(2);
    }

    double mx = 0, my = 0;
    std::vector<cv::Point2f> frameIn, refIn;
    for (int i : bestInliers) {
        mx += refPts[i].x - framePts[i].x;
        my += refPts[i].y - framePts[i].y;
        frameIn.push_back(framePts[i]);
        refIn.push_back(refPts[i]);
    }
    mx /= best;
    my /= best;

    const cv::Mat affine = panorama.estimateSimilarity(frameIn, refIn);
    if (affine.empty()) {
        qDebug() << "Rotation estimate failed.";
        m_rectColorIndex = 3;
        return 3;
    }
    const double angle = std::abs(std::atan2(affine.at<double>(1, 0), affine.at<double>(0, 0))) * 180.0 / CV_PI;
    if (angle > m_maxRotation) {
        m_rectColorIndex = 3;
        return 3;
    }
    if (std::abs(mx) > 0.76 * reduced.width || std::abs(my) > 0.76 * reduced.height) {
        m_rectColorIndex = 0;
        return 2;
    }
    m_scaledOffset = cv::Point(static_cast<int>(std::lround(mx)), static_cast<int>(std::lround(my)));
    m_offset = cv::Point(static_cast<int>(std::lround(mx / s)), static_cast<int>(std::lround(my / s)));
    if (std::abs(m_offset.x) < 0.15 * m_frameWidth && std::abs(m_offset.y) < 0.15 * m_frameHeight)
        return 1;
    return 0;
}

int PictureStitch::fineMatch(const cv::Mat &gray, const cv::Mat &refGray)
{
    auto rects = overlapRects(m_offset, m_frameWidth, m_frameHeight);
    if (rects.first.width < 2 || rects.first.height < 2)
        return -1;
    textureWindow(gray, rects.first, rects.second, m_maxWindow);
    if (rects.first.width < 1 || rects.first.height < 1)
        return -1;
    cv::Mat frameWin, refWin, hann;
    gray(rects.first).convertTo(frameWin, CV_32F);
    refGray(rects.second).convertTo(refWin, CV_32F);
    cv::createHanningWindow(hann, frameWin.size(), CV_32F);
    const cv::Point2d shift = cv::phaseCorrelate(frameWin, refWin, hann);
    const float sx = static_cast<float>(shift.x), sy = static_cast<float>(shift.y);
    if (std::abs(sx) < m_fineMatchThreshold && std::abs(sy) < m_fineMatchThreshold) {
        // Rounded, not truncated: truncation pulls every placement up to a
        // pixel towards the reference, and along a pan that adds up.
        m_offset.x = static_cast<int>(std::lround(static_cast<float>(m_offset.x) + sx));
        m_offset.y = static_cast<int>(std::lround(static_cast<float>(m_offset.y) + sy));
        return 0;
    }
    return -1;
}

double PictureStitch::textureWindow(const cv::Mat &gray, cv::Rect &frameRect, cv::Rect &refRect, int maxSide)
{
    const int W = frameRect.width > maxSide ? maxSide : frameRect.width - 1;
    const int H = frameRect.height > maxSide ? maxSide : frameRect.height - 1;
    const cv::Mat region = gray(frameRect);
    cv::Mat gx, gy;
#pragma omp parallel sections
    {
#pragma omp section
        cv::Sobel(region, gx, CV_8U, 1, 0, 3);
#pragma omp section
        cv::Sobel(region, gy, CV_8U, 0, 1, 3);
    }
    cv::Mat g;
    cv::add(gx, gy, g);
    cv::Scalar mean, stddev;
    cv::meanStdDev(g, mean, stddev);
    cv::threshold(g, g, 2 * mean[0] + stddev[0], 0, cv::THRESH_TOZERO);
    cv::Mat sum;
    cv::integral(g, sum, CV_32F);

    float best = 0.f;
    int bestX = 0, bestY = 0;
    for (int y = frameRect.height - 1 - H; y >= 0; --y) {
        const float *top = sum.ptr<float>(y);
        const float *bottom = sum.ptr<float>(y + H);
        for (int x = frameRect.width - 1 - W; x >= 0; --x) {
            const float v = bottom[x + W] - bottom[x] - top[x + W] + top[x];
            if (v > best) {
                best = v;
                bestX = x;
                bestY = y;
            }
        }
    }
    frameRect = cv::Rect(frameRect.x + bestX, frameRect.y + bestY, W, H);
    refRect = cv::Rect(refRect.x + bestX, refRect.y + bestY, W, H);
    return best;
}

double PictureStitch::frameDifference(const cv::Mat &prevGray, const cv::Mat &gray) const
{
    if (prevGray.empty())
        return 0.0;
    cv::Mat a, b, diff;
    cv::resize(prevGray, a, cv::Size(), m_diffScale, m_diffScale, cv::INTER_LINEAR);
    cv::resize(gray, b, cv::Size(), m_diffScale, m_diffScale, cv::INTER_LINEAR);
    cv::blur(a, a, cv::Size(3, 3));
    cv::blur(b, b, cv::Size(3, 3));
    cv::absdiff(a, b, diff);
    return cv::mean(diff)[0];
}
