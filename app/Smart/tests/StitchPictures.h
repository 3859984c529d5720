// Test pictures for stitching, made at run time: one large textured specimen
// (multi-scale noise, cell-like blobs, fibres) from which tiles are cut at
// known offsets, with noise, blur, small rotations and motion blur, and
// handed over as VideoFrames of either buffer kind. Shared by the stitching
// tests and the stitching benchmark.
#pragma once

#include "frame/I420Buffer.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace StitchPictures {

// Never pure black: black marks unpainted canvas in the live engine.
inline cv::Mat specimen(int width, int height, unsigned seed = 7)
{
    cv::RNG rng(seed);
    cv::Mat acc(height, width, CV_32FC3, cv::Scalar(150, 135, 120));
    // Noise at several scales gives texture at every matching scale.
    const int cells[] = {256, 64, 16, 4};
    const float amplitude[] = {45, 30, 18, 10};
    for (int i = 0; i < 4; ++i) {
        cv::Mat small(height / cells[i] + 2, width / cells[i] + 2, CV_32FC3);
        rng.fill(small, cv::RNG::UNIFORM, -amplitude[i], amplitude[i]);
        cv::Mat big;
        cv::resize(small, big, cv::Size(), cells[i], cells[i], cv::INTER_CUBIC);
        acc += big(cv::Rect(0, 0, width, height));
    }
    cv::Mat image;
    acc.convertTo(image, CV_8UC3);
    // Cells: tinted bodies with a darker nucleus.
    const int cellCount = width * height / 6000;
    for (int i = 0; i < cellCount; ++i) {
        const cv::Point c(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Size axes(rng.uniform(6, 22), rng.uniform(6, 22));
        const double angle = rng.uniform(0.0, 180.0);
        const cv::Scalar body(rng.uniform(60, 230), rng.uniform(40, 200), rng.uniform(60, 230));
        cv::ellipse(image, c, axes, angle, 0, 360, body, cv::FILLED, cv::LINE_AA);
        cv::ellipse(image, c, axes / 3, angle, 0, 360, body * 0.4, cv::FILLED, cv::LINE_AA);
    }
    // Fibres: long thin curved strokes.
    const int fibreCount = width * height / 40000;
    for (int i = 0; i < fibreCount; ++i) {
        std::vector<cv::Point> pts;
        cv::Point2d p(rng.uniform(0, width), rng.uniform(0, height));
        double dir = rng.uniform(0.0, 2 * CV_PI);
        for (int k = 0; k < 12; ++k) {
            pts.emplace_back(cvRound(p.x), cvRound(p.y));
            dir += rng.uniform(-0.4, 0.4);
            p += cv::Point2d(std::cos(dir), std::sin(dir)) * 18.0;
        }
        const cv::Scalar colour(rng.uniform(20, 120), rng.uniform(20, 120), rng.uniform(20, 120));
        cv::polylines(image, pts, false, colour, rng.uniform(1, 3), cv::LINE_AA);
    }
    cv::GaussianBlur(image, image, cv::Size(3, 3), 0.7);
    cv::max(image, cv::Scalar(12, 12, 12), image);
    return image;
}

// A photograph-like specimen: brightness and colour varying at every scale
// with the power falling with the scale as in natural pictures, overlapping
// objects of all sizes with soft and sharp edges, smooth stretches among
// them; no grid, no repeated motif.
inline cv::Mat naturalSpecimen(int width, int height, unsigned seed = 11)
{
    cv::RNG rng(seed);
    cv::Mat lum(height, width, CV_32F, cv::Scalar(0));
    cv::Mat chroma(height, width, CV_32FC3, cv::Scalar(0, 0, 0));
    for (int cell = 1024; cell >= 2; cell /= 2) {
        const float amplitude = 14.f * std::pow(cell / 1024.f, 0.1f);
        cv::Mat small(height / cell + 3, width / cell + 3, CV_32F), big;
        rng.fill(small, cv::RNG::NORMAL, 0, amplitude);
        cv::resize(small, big, cv::Size(), cell, cell, cv::INTER_CUBIC);
        lum += big(cv::Rect(0, 0, width, height));
        if (cell >= 64) {
            cv::Mat smallC(height / cell + 3, width / cell + 3, CV_32FC3), bigC;
            rng.fill(smallC, cv::RNG::NORMAL, 0, amplitude * 0.5f);
            cv::resize(smallC, bigC, cv::Size(), cell, cell, cv::INTER_CUBIC);
            chroma += bigC(cv::Rect(0, 0, width, height));
        }
    }
    // Objects: sizes spread evenly over the scales, some edges blurred.
    cv::Mat objects(height, width, CV_32F, cv::Scalar(0));
    const int count = int(double(width) * height / 2500);
    for (int i = 0; i < count; ++i) {
        const double size = std::exp(rng.uniform(std::log(2.0), std::log(300.0)));
        const cv::Point c(rng.uniform(0, width), rng.uniform(0, height));
        const cv::Size axes(std::max(2, int(size * rng.uniform(0.4, 1.0))), std::max(2, int(size * rng.uniform(0.4, 1.0))));
        const int reach = std::max(axes.width, axes.height) + int(size / 6) + 4; // the blur's too
        const cv::Rect box = cv::Rect(c - cv::Point(reach, reach), cv::Size(2 * reach, 2 * reach))
            & cv::Rect(0, 0, width, height);
        if (box.empty())
            continue;
        cv::Mat shape(box.size(), CV_32F, cv::Scalar(0));
        cv::ellipse(shape, c - box.tl(), axes, rng.uniform(0.0, 180.0), 0, 360, cv::Scalar(1), cv::FILLED, cv::LINE_AA);
        if (rng.uniform(0, 3) == 0)
            cv::GaussianBlur(shape, shape, cv::Size(), std::max(0.5, size / 20));
        cv::Mat region = objects(box);
        const float level = rng.uniform(-50.f, 50.f);
        region = region.mul(1 - shape) + shape * level; // a later object hides the one below
    }
    lum += objects;
    cv::Mat lum3, acc;
    cv::merge(std::vector<cv::Mat>{lum, lum, lum}, lum3);
    acc = lum3 + chroma + cv::Scalar(128, 122, 115);
    cv::Mat image;
    acc.convertTo(image, CV_8UC3);
    cv::max(image, cv::Scalar(12, 12, 12), image);
    return image;
}

struct TileOptions
{
    double rotationDeg = 0; // about the tile centre
    double noiseSigma = 0;
    double blurSigma = 0;
    int motionBlur = 0; // length in pixels of a horizontal smear
    unsigned seed = 1;
    double vignette = 0; // darkening at the corners (0.3: 30 %), falling off with the squared radius
    double gain = 1;     // the whole tile's brightness, as an exposure change would give
};

// The w x h tile whose top-left corner lies at (x, y) of the specimen.
inline cv::Mat tile(const cv::Mat &source, int x, int y, int w, int h, const TileOptions &o = {})
{
    cv::Mat out;
    if (o.rotationDeg != 0) {
        const int m = (w + h) / 4;
        const cv::Rect outer(x - m, y - m, w + 2 * m, h + 2 * m);
        const cv::Mat rot =
            cv::getRotationMatrix2D(cv::Point2f(outer.width / 2.f, outer.height / 2.f), o.rotationDeg, 1.0);
        cv::Mat turned;
        cv::warpAffine(source(outer), turned, rot, outer.size(), cv::INTER_LINEAR);
        out = turned(cv::Rect(m, m, w, h)).clone();
    } else {
        out = source(cv::Rect(x, y, w, h)).clone();
    }
    if (o.motionBlur > 1) {
        cv::Mat kernel = cv::Mat::zeros(1, o.motionBlur, CV_32F) + 1.0f / o.motionBlur;
        cv::filter2D(out, out, -1, kernel);
    }
    if (o.blurSigma > 0)
        cv::GaussianBlur(out, out, cv::Size(), o.blurSigma);
    if (o.vignette > 0 || o.gain != 1) {
        cv::Mat falloff(h, w, CV_32F);
        const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, corner = cx * cx + cy * cy;
        for (int yy = 0; yy < h; ++yy) {
            float *row = falloff.ptr<float>(yy);
            for (int xx = 0; xx < w; ++xx)
                row[xx] = float(o.gain * (1 - o.vignette * ((xx - cx) * (xx - cx) + (yy - cy) * (yy - cy)) / corner));
        }
        cv::Mat wide, falloff3;
        cv::merge(std::vector<cv::Mat>{falloff, falloff, falloff}, falloff3);
        out.convertTo(wide, CV_32FC3);
        cv::multiply(wide, falloff3, wide);
        wide.convertTo(out, CV_8UC3);
    }
    if (o.noiseSigma > 0) {
        cv::Mat noise(out.size(), CV_16SC3);
        cv::RNG rng(o.seed);
        rng.fill(noise, cv::RNG::NORMAL, 0, o.noiseSigma);
        cv::Mat wide;
        out.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(out, CV_8UC3);
        cv::max(out, cv::Scalar(1, 1, 1), out);
    }
    return out;
}

enum class BufferKind { I420, RGB24 };

inline VideoFrame toVideoFrame(const cv::Mat &bgr, BufferKind kind, std::int64_t timestampUs = 0)
{
    if (kind == BufferKind::RGB24) {
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        return VideoFrame(RGB24Buffer::Copy(rgb.cols, rgb.rows, rgb.data, static_cast<int>(rgb.step)), timestampUs);
    }
    cv::Mat yuv;
    cv::cvtColor(bgr, yuv, cv::COLOR_BGR2YUV_I420);
    const int w = bgr.cols, h = bgr.rows;
    const std::uint8_t *y = yuv.data;
    const std::uint8_t *u = y + w * h;
    const std::uint8_t *v = u + (w / 2) * (h / 2);
    return VideoFrame(I420Buffer::Copy(w, h, y, w, u, w / 2, v, w / 2), timestampUs);
}

// Where the tile lies in the picture (top-left corner): template matching
// on a reduced copy, then refined at full resolution around the estimate.
inline cv::Point locate(const cv::Mat &picture, const cv::Mat &tileImage)
{
    cv::Mat pg, tg;
    cv::cvtColor(picture, pg, cv::COLOR_BGR2GRAY);
    cv::cvtColor(tileImage, tg, cv::COLOR_BGR2GRAY);
    const double f = 0.25;
    cv::Mat ps, ts, score;
    cv::resize(pg, ps, cv::Size(), f, f, cv::INTER_AREA);
    cv::resize(tg, ts, cv::Size(), f, f, cv::INTER_AREA);
    if (ts.cols > ps.cols || ts.rows > ps.rows)
        return {-1, -1};
    cv::matchTemplate(ps, ts, score, cv::TM_CCOEFF_NORMED);
    cv::Point coarse;
    cv::minMaxLoc(score, nullptr, nullptr, nullptr, &coarse);
    const int r = 8;
    const cv::Rect search = cv::Rect(cvRound(coarse.x / f) - r, cvRound(coarse.y / f) - r, tg.cols + 2 * r,
                                     tg.rows + 2 * r)
        & cv::Rect(0, 0, pg.cols, pg.rows);
    if (search.width < tg.cols || search.height < tg.rows)
        return {cvRound(coarse.x / f), cvRound(coarse.y / f)};
    cv::matchTemplate(pg(search), tg, score, cv::TM_CCOEFF_NORMED);
    cv::Point fine;
    cv::minMaxLoc(score, nullptr, nullptr, nullptr, &fine);
    return search.tl() + fine;
}

// Each tile located in the picture against its true place, the offset
// common to all tiles removed: the placement error per tile in pixels.
inline std::vector<double> placementErrors(const cv::Mat &picture, const std::vector<cv::Mat> &tiles,
                                           const std::vector<cv::Point> &truth)
{
    std::vector<cv::Point2d> d;
    cv::Point2d mean(0, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const cv::Point at = locate(picture, tiles[i]);
        d.emplace_back(at.x - truth[i].x, at.y - truth[i].y);
        mean += d.back() / double(tiles.size());
    }
    std::vector<double> errors;
    for (const auto &e : d)
        errors.push_back(cv::norm(e - mean));
    return errors;
}

// locate() to a fraction of a pixel: the correlation peak at full
// resolution refined by a parabola through it and its neighbours, per axis.
inline cv::Point2d locatePrecisely(const cv::Mat &picture, const cv::Mat &tileImage)
{
    const cv::Point at = locate(picture, tileImage);
    // The tile's inner part (off its edges, which blending at the picture's
    // border may dim) tried up to two pixels each way.
    const int m = 3, r = 2;
    if (at.x < 0 || at.y < 0 || at.x + tileImage.cols > picture.cols || at.y + tileImage.rows > picture.rows
        || tileImage.cols <= 2 * m || tileImage.rows <= 2 * m)
        return at;
    const cv::Rect inner(m, m, tileImage.cols - 2 * m, tileImage.rows - 2 * m);
    const cv::Rect search(at.x + m - r, at.y + m - r, inner.width + 2 * r, inner.height + 2 * r);
    cv::Mat pg, tg, score;
    cv::cvtColor(picture(search), pg, cv::COLOR_BGR2GRAY);
    cv::cvtColor(tileImage(inner), tg, cv::COLOR_BGR2GRAY);
    cv::matchTemplate(pg, tg, score, cv::TM_CCOEFF_NORMED); // 5 x 5, no shift in the middle
    cv::Point peak;
    cv::minMaxLoc(score(cv::Rect(1, 1, 3, 3)), nullptr, nullptr, nullptr, &peak);
    peak += cv::Point(1, 1);
    auto vertex = [](float before, float top, float after) {
        const double curvature = before - 2.0 * top + after;
        return curvature < 0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
    };
    const auto s = [&](int x, int y) { return score.at<float>(y, x); };
    return {at.x + peak.x - r + vertex(s(peak.x - 1, peak.y), s(peak.x, peak.y), s(peak.x + 1, peak.y)),
            at.y + peak.y - r + vertex(s(peak.x, peak.y - 1), s(peak.x, peak.y), s(peak.x, peak.y + 1))};
}

// placementErrors() with the tiles located to a fraction of a pixel, so that
// a placement half a pixel off the grid is not counted as a whole one.
inline std::vector<double> precisePlacementErrors(const cv::Mat &picture, const std::vector<cv::Mat> &tiles,
                                                  const std::vector<cv::Point> &truth)
{
    std::vector<cv::Point2d> d;
    cv::Point2d mean(0, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        d.push_back(locatePrecisely(picture, tiles[i]) - cv::Point2d(truth[i]));
        mean += d.back() / double(tiles.size());
    }
    std::vector<double> errors;
    for (const auto &e : d)
        errors.push_back(cv::norm(e - mean));
    return errors;
}

} // namespace StitchPictures
