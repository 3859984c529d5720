// Multi-band blending as the library's multi-band blender does it on the
// CPU (same bands, borders, pyramids, weights and rounding), split so that
// it can run in parallel: an image's pyramids depend on that image alone
// and are built by any thread (layers()); adding them into the panorama's
// pyramids (add()) keeps the images' order, row bands in parallel. The
// result is the library's to the bit.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <memory>
#include <vector>

class BandBlender
{
public:
    // One image's Laplacian pyramid and weight pyramid, cut to where it
    // goes in the panorama.
    struct Layers
    {
        std::vector<cv::Mat> laplace;
        std::vector<cv::Mat> weights;
        cv::Point topLeft; // in the padded panorama, level 0
        cv::Point bottomRight;
        std::vector<cv::Rect> weighted; // per level: the box outside which its weights are 0
        // With more than one band, the levels of the Laplacian pyramid below
        // the coarsest are not kept (empty): add() makes their rows from the
        // picture's Gaussian level less the next one enlarged, a stripe at
        // a time, as it adds them. Per level below the coarsest: gauss, the
        // Gaussian level; coarse, the part of the next level that the
        // enlargement reads; enlarged, where its enlargement lies on the
        // level.
        std::vector<cv::Mat> gauss;
        std::vector<cv::Mat> coarse;
        std::vector<cv::Rect> enlarged;
        // With more than one band: the mask in the box of level 0's weights
        // (its own memory), kept by add(): the finest level's weights are
        // not kept, they are made from the masks when it is finished.
        cv::Mat mask0;
    };

    // Working memory of one caller of layers(), kept from one picture to
    // the next so that a picture's pyramids reuse the pages of the one
    // before instead of having fresh ones faulted in and zeroed. Layers made
    // with it live in it: they are to be added before it makes the next.
    class Scratch
    {
    public:
        // atLeast: bytes to reserve when the slot has to grow (room for the
        // largest picture still to come, so that the slot grows only once).
        cv::Mat take(std::size_t slot, cv::Size size, int type, std::size_t atLeast = 0);

    private:
        struct Block
        {
            std::shared_ptr<void> memory;
            std::size_t bytes = 0;
        };
        std::vector<Block> m_blocks;
    };

    // bytes of zeroed memory; throws cv::Exception when there is none.
    static std::shared_ptr<void> zeroedBlock(std::size_t bytes);

    // bands: as the library's setNumBands (cut to what the panorama's size
    // allows).
    explicit BandBlender(int bands);

    void prepare(const std::vector<cv::Point> &corners, const std::vector<cv::Size> &sizes);
    int bands() const { return m_bands; }
    // image: 16-bit signed or 8-bit, three channels (an 8-bit one blends as
    // its 16-bit copy would); mask: 8-bit. Thread-safe.
    // scratch: the caller's working memory (none: fresh memory).
    Layers layers(const cv::Mat &image, const cv::Mat &mask, cv::Point topLeft, Scratch *scratch = nullptr) const;
    // Where in the scratch the next layers() call borders a picture of this
    // size, depth and corner: a picture written there (warped straight into
    // it) is bordered in place instead of copied.
    cv::Mat canvas(cv::Size size, int type, cv::Point topLeft, Scratch &scratch) const;
    void add(const Layers &layers);
    // The panorama (three channels of the given depth: 16-bit signed, or
    // 8-bit as its 16-bit one converted would be) and where it is covered.
    void blend(cv::Mat &dst, cv::Mat &dstMask, int depth = CV_16S);
    // The 8-bit panorama (as blend() with CV_8U gives it), laid over the
    // finest level's memory as its rows are finished: no fresh memory for it
    // and none for where it is covered. Its rows are 4-byte aligned (as a
    // QImage takes them); it keeps that memory for as long as it is shared.
    cv::Mat blendInPlace();

private:
    // The picture's box grown by its border (whole, in the padded panorama)
    // and the picture's place inside it.
    struct Bordered
    {
        cv::Point tl, br;
        cv::Rect inside;
    };
    Bordered bordered(cv::Size size, cv::Point topLeft) const;
    // Bytes of a level of the largest bordered picture prepared, with a
    // pixel more each way.
    std::size_t planned(int level, int type) const;
    // Normalises and enlarges the levels from the coarsest up; finish(rows,
    // weights, up) finishes each stripe of the finest level's rows inside
    // the panorama from its weights and the coarser level's enlargement.
    // done: flags of level 0's stripes (see inStripes()), or none.
    template <typename Finish>
    void collapse(const Finish &finish, std::atomic<char> *done = nullptr);
    void release();
    // Faults in the rows [from, to) of a level (both of its pyramids) for
    // writing, those not yet done.
    void populateRows(int level, int from, int to);

    int m_requestedBands;
    int m_bands = 0;
    cv::Rect m_roi;      // padded to a multiple of 2^bands
    cv::Rect m_finalRoi; // as prepared
    cv::Size m_largest;  // widest and highest bordered picture prepared
    std::vector<cv::Mat> m_laplace;
    std::vector<cv::Mat> m_weights;
    std::vector<std::shared_ptr<void>> m_memory; // of the levels above
    std::vector<std::vector<char>> m_populated;  // per level and row: faulted in for writing
    // With more than one band, in the order added: where each picture's mask
    // box lies on the finest level (padded panorama) and the mask there.
    struct LevelZeroMask
    {
        cv::Rect on;
        cv::Mat mask;
    };
    std::vector<LevelZeroMask> m_levelZeroMasks;
};
