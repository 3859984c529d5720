// The stitching engine: live stitching of camera frames handed over one at a
// time (register against the last placed frame, place once the stage rests,
// grow the canvas, feather the seam) and static stitching of a list of stills
// through OpenCV's stitching pipeline, which runs in the panorama library
// (Smart/PanoramaFunctions.h) with the live run's ORB descriptors and
// rotation check. Lives in the main window's work thread; the page calls the
// setters from the GUI thread (atomics, or a mutex for the image list and
// the static parameters) and drives the rest through queued slots.
#pragma once

#include "frame/VideoFrame.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QRect>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class PictureStitch : public QObject
{
    Q_OBJECT
public:
    enum StitchMode : int { FAST = 0, HIGH_QUALITY = 1 };
    Q_ENUM(StitchMode)
    enum StaticMode : int { PANORAMA = 0, SCAN = 1 };
    Q_ENUM(StaticMode)
    enum Status : int { STITCHING = 0, ERROR_NEED_MORE_IMAGES = 1, ERROR_PARAMETER = 2, ERROR_HOMO_ESTIMATION = 3 };
    Q_ENUM(Status)
    enum StitchResult : int {
        STITCH_SUCCESS = 0,
        ERROR_INCONSISTENT_RESOLUTION = 1,
        ERROR_FINE_MATCH = 2,
        ERROR_EXPAND_CANVAS = 3,
        ERROR_OPTIMIZE_SEAM = 4
    };
    Q_ENUM(StitchResult)

    // The parameters of a static run, copied once per run under the lock.
    struct StaticParams
    {
        double workMegapix = 0.6;
        double seamMegapix = 0.1;
        double composeMegapix = 0.0;
        float panoramaConfidence = 1.0f;
        int featureType = 2;
        float matchConfidence = 0.65f;
        int estimatorType = 1;
        int bundleAdjustType = 1;
        std::string refineMask = "xxxxx";
        int waveCorrectType = 0;
        int warperType = 2;
        int exposureType = 1;
        int exposureFeeds = 1;
        int exposureFilterIterations = 2;
        int exposureBlockSize = 32;
        int seamFinderType = 2;
        int blendType = 2;
        float blendStrength = 0.05f;
    };

    explicit PictureStitch(int staticStitching = 0, QObject *parent = nullptr);
    ~PictureStitch() override;

    void setStaticStitching(int staticStitching);
    void setStitchMode(int mode);
    void setFeatureType(int type);
    void setEstimatorType(int type);
    void setBundleAdjust(int type);
    void setPanoramaStraighten(int type);
    void setProjectionType(int type);
    void setSeamFinder(int type);
    void setExposureCompensation(int type);
    void setMatchConfidence(float confidence);
    void setPanoramaConfidence(float confidence);
    void setBlendStrength(float strength);
    StaticParams staticParams() const;

    // Hands the stills of the next static run over: 1 with fewer than two
    // (the list is kept all the same), else 0.
    int checkStaticInputs(const std::vector<cv::Mat> &images);

    // Seams for tests: the allocator of the canvas blocks (null restores
    // AlignedMalloc) and a call made before each image is composed in a
    // static run (null: none). Process-wide.
    using CanvasAllocator = void *(*)(std::size_t bytes, std::size_t alignment);
    static void setCanvasAllocator(CanvasAllocator allocator);
    using ComposeProbe = void (*)(int imageIndex);
    static void setComposeProbe(ComposeProbe probe);
    // Told the name of each stage of a static run as it ends (benchmarks
    // time the stages with it). Null: none. Process-wide.
    using StageProbe = void (*)(const char *stage);
    static void setStageProbe(StageProbe probe);

    // The largest canvas in bytes: QImage keeps its byte count in an int.
    static constexpr std::int64_t kMaxCanvasBytes = 0x7fffffff;

    // Registration steps, public so that they can be tried on their own.
    // Offsets: the reference pixel at (x + dx, y + dy) shows the frame pixel
    // at (x, y).
    int coarseMatch(const cv::Mat &gray, const cv::Mat &refGray);
    int fineMatch(const cv::Mat &gray, const cv::Mat &refGray);
    static double textureWindow(const cv::Mat &gray, cv::Rect &frameRect, cv::Rect &refRect, int maxSide);
    // The corners the coarse step's GFTT detector (at most 1000, quality
    // level 0.01, minimum distance 1) finds inside a rectangle, from the
    // picture's minimum-eigenvalue map (block size 3, aperture 3): the same
    // points in the same order, without the detector's full sort.
    static void selectCorners(const cv::Mat &eig, const cv::Rect &rect, std::vector<cv::KeyPoint> &corners);
    // Rows of the minimum-eigenvalue map of `small` (block size 3, aperture
    // 3) into `eig`, which has small's size and type CV_32FC1: the values the
    // whole-picture measure has there, so bands can be computed in parallel.
    static void cornerMeasureRows(const cv::Mat &small, cv::Mat &eig, cv::Range rows);
    double frameDifference(const cv::Mat &prevGray, const cv::Mat &gray) const;
    static void chamferDistance(cv::Mat &m);

    // Registration state, for the registration steps on their own.
    cv::Point offset() const { return m_offset; }
    cv::Point scaledOffset() const { return m_scaledOffset; }
    void setRegistrationState(double matchScale, double diffScale, cv::Point offset, cv::Point scaledOffset,
                              int frameWidth, int frameHeight, double maxRotation, float fineMatchThreshold);
    int rectColorIndex() const { return m_rectColorIndex; }

public slots:
    void onStart();
    void onStop();
    void onRecvVideoFrame(VideoFrame frame);

signals:
    void getNextVideoFrame();
    void showDstImg(QImage img, QRect rect, bool globalRefresh);
    void showRefRect(QRect rect, QColor color);
    void showCurRect(QRect rect, QColor color);
    void sendStaticStitchStatus(PictureStitch::Status status, int percentage);
    // A static run's stills that overlap enough to be joined (indices into
    // the list handed over, ascending) and how many were handed over; sent
    // once per run that gets past matching, before its result.
    void staticStitchImagesJoined(QList<int> joined, int total);
    void stitchEnd();
    void stitchFailed(PictureStitch::StitchResult result);
    void updateStitch(cv::Mat dstMat);

private:
    struct Bounds
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    void prepareViews(const cv::Mat &gray, const cv::Mat &refGray, double s);

    // A grey picture at matching scale with its corner measure. The frame's
    // is kept: once the frame is placed it describes the new reference, so
    // the reference is never reduced or measured again. `source` shares the
    // grey picture it was made from, which nobody writes in place.
    struct MatchView
    {
        cv::Mat source;
        double scale = 0;
        cv::Mat small, eig;
        bool describes(const cv::Mat &gray, double s) const;
        // Reduces the picture; its corner measure follows in bands.
        void reduce(const cv::Mat &gray, double s);
        void release();
    };

    void resetStitch();
    void endRun();
    QImage croppedPanorama() const;
    StitchResult processPic();
    StitchResult initCanvas(const cv::Mat &frame, const cv::Mat &gray);
    int expandCanvas(cv::Point &pos, const cv::Mat &frame, cv::Point &shift);
    int optimizeSeam(const cv::Mat &frame, cv::Point pos);
    bool allocateCanvas(int width, int height, bool zeroFill = true);
    void staticStitchProcess();
    std::vector<cv::Mat> takeStaticImages();

    std::atomic<int> m_staticStitching;
    std::atomic<int> m_stitchMode{HIGH_QUALITY};
    bool m_running = false;
    bool m_firstFrame = true;
    cv::Mat m_prevGray;
    cv::Mat m_frames[2];
    cv::Mat m_refGray;
    QImage m_canvas;
    int m_frameSlot = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_rectColorIndex = 0;
    cv::Point m_refPos;
    cv::Point m_curPos;
    cv::Point m_offset;
    cv::Point m_scaledOffset;
    MatchView m_frameView, m_refView;
    Bounds m_bounds;
    double m_matchArea = 900000.0;
    double m_diffArea = 46875.0;
    double m_seamArea = 65536.0;
    double m_matchScale = 1.0;
    double m_diffScale = 1.0;
    double m_seamScale = 1.0;
    double m_stillThreshold = 1.5;
    int m_maxWindow = 1000;
    float m_fineMatchThreshold = 2.0f;
    double m_maxRotation = 0.3;
    const QColor m_rectColors[4] = {Qt::yellow, Qt::green, Qt::red, Qt::magenta};

    mutable std::mutex m_staticMutex; // guards m_staticImages and m_params
    std::vector<cv::Mat> m_staticImages;
    StaticParams m_params;
};
