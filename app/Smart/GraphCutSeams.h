// Graph-cut seams between every two overlapping images, with the library's
// graph, costs and pair order, but pairs that share no image are cut at the
// same time. A pair reads and trims the masks of its own two images only,
// so keeping the library's order among the pairs of each image (each pair a
// task that depends on the earlier ones of its images) keeps its seams to
// the bit.
#pragma once

#include <opencv2/stitching/detail/seam_finders.hpp>

#include <vector>

class GraphCutSeams : public cv::detail::SeamFinder
{
public:
    // costType: cv::detail::GraphCutSeamFinderBase::COST_COLOR or COST_COLOR_GRAD.
    GraphCutSeams(int costType, float terminalCost, float badRegionPenalty);

    void find(const std::vector<cv::UMat> &src, const std::vector<cv::Point> &corners,
              std::vector<cv::UMat> &masks) override;

private:
    struct Picture
    {
        cv::Mat image; // 32-bit float, three channels
        cv::Mat mask;  // 8-bit, trimmed in place
        cv::Mat dx, dy; // squared gradient lengths (colour-gradient cost only)
        cv::Point corner;
    };
    void cutPair(Picture &first, Picture &second, cv::Rect roi) const;

    int m_costType;
    float m_terminalCost;
    float m_badRegionPenalty;
};
