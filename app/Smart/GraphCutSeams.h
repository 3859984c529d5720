// Graph-cut seams between every two overlapping images, with the library's
// graph, costs and pair order, but pairs that touch different mask pixels
// are cut at the same time. A pair reads the masks of its own two images
// around their overlap (the overlap and a margin) and trims them inside the
// overlap only, so keeping the library's order among the pairs whose pixels
// meet (each pair a task that waits for the earlier ones) keeps its seams to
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

    // One overlapping pair of images, in the library's order, with the
    // earlier pairs that it has to wait for: those of one of its images
    // whose overlap meets its own overlap with the margin around it.
    struct Cut
    {
        int first = 0, second = 0;
        cv::Rect roi; // the overlap, panorama coordinates
        std::vector<int> after;
    };
    static std::vector<Cut> cuts(const std::vector<cv::Point> &corners, const std::vector<cv::Size> &sizes);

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
