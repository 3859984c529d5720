// Focus series made at test time: an all-in-focus textured picture, a depth
// map of flat regions and slopes, and pictures that blur every pixel by its
// distance from each picture's focus plane; shifted and scaled variants with
// noise; PSNR over the inner part of a picture.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace focusseries {

// Coloured texture with detail at several scales.
inline cv::Mat sharpPicture(cv::Size size, int seed = 7)
{
    cv::RNG rng(seed);
    cv::Mat noise(size, CV_8UC3);
    rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat fine;
    cv::GaussianBlur(noise, fine, cv::Size(0, 0), 0.8);
    cv::Mat coarse(size / 8, CV_8UC3);
    rng.fill(coarse, cv::RNG::UNIFORM, 40, 216);
    cv::resize(coarse, coarse, size, 0, 0, cv::INTER_NEAREST);
    cv::Mat out;
    cv::addWeighted(fine, 0.6, coarse, 0.6, -40, out);
    return out;
}

// Depth 0..1: a flat left region, a slope across the middle, a flat right
// region and a disc in front.
inline cv::Mat depthMap(cv::Size size)
{
    cv::Mat depth(size, CV_32F);
    for (int r = 0; r < size.height; ++r)
        for (int c = 0; c < size.width; ++c) {
            const float x = float(c) / float(size.width);
            float d = x < 0.3f ? 0.05f : x < 0.7f ? 0.05f + (x - 0.3f) / 0.4f * 0.9f : 0.95f;
            const float dx = c - size.width * 0.3f, dy = r - size.height * 0.7f;
            if (dx * dx + dy * dy < float(size.height * size.height) * 0.03f)
                d = 0.6f;
            depth.at<float>(r, c) = d;
        }
    return depth;
}

// Every pixel blurred with sigma = maxSigma * |depth - focus| (blends of a
// stack of blurred copies).
inline cv::Mat focusPicture(const cv::Mat &sharp, const cv::Mat &depth, float focus, float maxSigma = 4.f)
{
    const float step = 0.5f;
    const int count = int(std::ceil(maxSigma / step)) + 1;
    std::vector<cv::Mat> stack(count);
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            sharp.convertTo(stack[i], CV_32FC3);
        else {
            cv::Mat b;
            cv::GaussianBlur(sharp, b, cv::Size(0, 0), i * step, 0, cv::BORDER_REFLECT101);
            b.convertTo(stack[i], CV_32FC3);
        }
    }
    cv::Mat out(sharp.size(), CV_8UC3);
    for (int r = 0; r < sharp.rows; ++r)
        for (int c = 0; c < sharp.cols; ++c) {
            const float s = std::min(maxSigma, maxSigma * std::abs(depth.at<float>(r, c) - focus)) / step;
            const int i0 = std::min(int(s), count - 1), i1 = std::min(i0 + 1, count - 1);
            const float w = s - float(i0);
            const cv::Vec3f v = stack[i0].at<cv::Vec3f>(r, c) * (1.f - w) + stack[i1].at<cv::Vec3f>(r, c) * w;
            out.at<cv::Vec3b>(r, c) = cv::Vec3b(cv::saturate_cast<uchar>(v[0]), cv::saturate_cast<uchar>(v[1]),
                                                cv::saturate_cast<uchar>(v[2]));
        }
    return out;
}

// n pictures with their focus planes evenly from depth 0 to 1.
inline std::vector<cv::Mat> series(const cv::Mat &sharp, const cv::Mat &depth, int n, float maxSigma = 4.f)
{
    std::vector<cv::Mat> out;
    for (int i = 0; i < n; ++i)
        out.push_back(focusPicture(sharp, depth, n == 1 ? 0.5f : float(i) / float(n - 1), maxSigma));
    return out;
}

// Content moved by x' = (1 + s) x + t.
inline cv::Mat moved(const cv::Mat &picture, float tx, float ty, float s)
{
    cv::Mat out;
    const cv::Matx23f m(1.f + s, 0.f, tx, 0.f, 1.f + s, ty);
    cv::warpAffine(picture, out, cv::Mat(m), picture.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT101);
    return out;
}

inline cv::Mat noisy(const cv::Mat &picture, double sigma, int seed)
{
    cv::RNG rng(seed);
    cv::Mat n(picture.size(), CV_16SC3);
    rng.fill(n, cv::RNG::NORMAL, 0, sigma);
    cv::Mat out;
    cv::add(picture, n, out, cv::noArray(), CV_8UC3);
    return out;
}

// PSNR on the picture without a border of `margin` pixels.
inline double psnr(const cv::Mat &a, const cv::Mat &b, int margin = 16)
{
    const cv::Rect inner(margin, margin, a.cols - 2 * margin, a.rows - 2 * margin);
    return cv::PSNR(a(inner), b(inner));
}

} // namespace focusseries
