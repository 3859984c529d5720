#include "Smart/BandBlender.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/stitching/detail/blenders.hpp>
#include <opencv2/stitching/detail/util.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kWeightEps = 1e-5f; // the library's

// Grows a length to a multiple of 2^bands.
int padded(int length, int bands)
{
    const int unit = 1 << bands;
    return length + (unit - length % unit) % unit;
}

} // namespace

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

    m_laplace.assign(m_bands + 1, cv::UMat());
    m_weights.assign(m_bands + 1, cv::UMat());
    m_laplace[0].create(m_roi.size(), CV_16SC3);
    m_laplace[0].setTo(cv::Scalar::all(0));
    m_weights[0].create(m_roi.size(), CV_32F);
    m_weights[0].setTo(0);
    for (int i = 1; i <= m_bands; ++i) {
        m_laplace[i].create((m_laplace[i - 1].rows + 1) / 2, (m_laplace[i - 1].cols + 1) / 2, CV_16SC3);
        m_weights[i].create((m_weights[i - 1].rows + 1) / 2, (m_weights[i - 1].cols + 1) / 2, CV_32F);
        m_laplace[i].setTo(cv::Scalar::all(0));
        m_weights[i].setTo(0);
    }
}

BandBlender::Layers BandBlender::layers(const cv::Mat &image, const cv::Mat &mask, cv::Point tl) const
{
    CV_Assert(image.type() == CV_16SC3 && mask.type() == CV_8U);
    // The image with a border of a few pixels of the coarsest band, its
    // corners on multiples of 2^bands so that each level halves exactly.
    const int gap = 3 * (1 << m_bands);
    cv::Point tlNew(std::max(m_roi.x, tl.x - gap), std::max(m_roi.y, tl.y - gap));
    cv::Point brNew(std::min(m_roi.br().x, tl.x + image.cols + gap), std::min(m_roi.br().y, tl.y + image.rows + gap));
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
    const int top = tl.y - tlNew.y;
    const int left = tl.x - tlNew.x;
    const int bottom = brNew.y - tl.y - image.rows;
    const int right = brNew.x - tl.x - image.cols;

    Layers out;
    cv::Mat bordered;
    cv::copyMakeBorder(image, bordered, top, bottom, left, right, cv::BORDER_REFLECT);
    cv::detail::createLaplacePyr(bordered, m_bands, out.laplace);

    cv::Mat weight;
    mask.convertTo(weight, CV_32F, 1. / 255.);
    out.weights.resize(m_bands + 1);
    cv::copyMakeBorder(weight, out.weights[0], top, bottom, left, right, cv::BORDER_CONSTANT);
    for (int i = 0; i < m_bands; ++i)
        cv::pyrDown(out.weights[i], out.weights[i + 1]);
    out.topLeft = tlNew - m_roi.tl();
    out.bottomRight = brNew - m_roi.tl();
    return out;
}

void BandBlender::add(const Layers &layers)
{
    // Where the image goes on each level, and the rows of all levels as one
    // list, so that a single parallel loop covers them.
    struct Level
    {
        cv::Mat src, weight, dst, dstWeight;
    };
    std::vector<Level> levels(m_bands + 1);
    std::vector<std::pair<int, int>> rows; // level, row
    int xTl = layers.topLeft.x, yTl = layers.topLeft.y;
    int xBr = layers.bottomRight.x, yBr = layers.bottomRight.y;
    for (int i = 0; i <= m_bands; ++i) {
        const cv::Rect rc(xTl, yTl, xBr - xTl, yBr - yTl);
        levels[i].src = layers.laplace[i].getMat(cv::ACCESS_READ);
        levels[i].weight = layers.weights[i].getMat(cv::ACCESS_READ);
        levels[i].dst = m_laplace[i](rc).getMat(cv::ACCESS_RW);
        levels[i].dstWeight = m_weights[i](rc).getMat(cv::ACCESS_RW);
        for (int y = 0; y < rc.height; ++y)
            rows.emplace_back(i, y);
        xTl /= 2;
        yTl /= 2;
        xBr /= 2;
        yBr /= 2;
    }
    // Rows are independent; each pixel still takes the images in order.
    const int count = static_cast<int>(rows.size());
#pragma omp parallel for schedule(static, 64)
    for (int k = 0; k < count; ++k) {
        Level &l = levels[rows[k].first];
        const int y = rows[k].second;
        const cv::Point3_<short> *s = l.src.ptr<cv::Point3_<short>>(y);
        cv::Point3_<short> *d = l.dst.ptr<cv::Point3_<short>>(y);
        const float *w = l.weight.ptr<float>(y);
        float *dw = l.dstWeight.ptr<float>(y);
        for (int x = 0; x < l.dst.cols; ++x) {
            d[x].x += static_cast<short>(s[x].x * w[x]);
            d[x].y += static_cast<short>(s[x].y * w[x]);
            d[x].z += static_cast<short>(s[x].z * w[x]);
            dw[x] += w[x];
        }
    }
}

void BandBlender::blend(cv::Mat &dst, cv::Mat &dstMask)
{
    for (int i = 0; i <= m_bands; ++i)
        cv::detail::normalizeUsingWeightMap(m_weights[i], m_laplace[i]);
    cv::detail::restoreImageFromLaplacePyr(m_laplace);
    const cv::Rect finalRect(0, 0, m_finalRoi.width, m_finalRoi.height);
    cv::Mat image = m_laplace[0](finalRect).getMat(cv::ACCESS_READ).clone();
    cv::Mat covered;
    cv::compare(m_weights[0](finalRect), kWeightEps, covered, cv::CMP_GT);
    m_laplace.clear();
    m_weights.clear();
    image.setTo(cv::Scalar::all(0), covered == 0);
    dst = image;
    dstMask = covered;
}
