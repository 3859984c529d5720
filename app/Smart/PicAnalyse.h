// Multi-focus fusion engine (extended depth of field): merges pictures of one
// scene taken at different focus positions into one picture sharp everywhere.
// Live runs pull camera frames one at a time (direct mode fuses each frame in
// the slot; selected mode keeps the sharpest distinct frame of every window
// and fuses it on a worker thread); a static run fuses a list of stills with
// optional alignment. Lives in the main window's work thread; the page calls
// the setters from the GUI thread (atomics and a lock make that safe) and
// talks to the slots through queued connections.
#pragma once

#include "frame/VideoFrame.h"

#include <QObject>
#include <QPixmap>

#include <opencv2/core.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PicAnalyse : public QObject
{
    Q_OBJECT
public:
    enum Status : int { Processing = 0, LackOfImages = 1, ParameterError = 2 };
    Q_ENUM(Status)
    // FusionFailed: an error of the image library or of memory ended the run.
    enum FusionResult : int { Finished = 0, FrameSizeChanged = 1, FusionFailed = 2 };
    Q_ENUM(FusionResult)

    explicit PicAnalyse(int staticFusion = 0, QObject *parent = nullptr);
    // Stops and joins a running worker first.
    ~PicAnalyse() override;

    // Live settings (feeding mode 0 direct / 1 selected, method 0 fast /
    // 1 medium / 2 slow, alignment); the page leaves them alone during a run.
    void setImgFilterMode(int mode);
    void setFusionMode(int mode);
    void setImgAlign(bool align);
    void setStaticFusion(int staticFusion);

    // The pictures of the next static run (8-bit BGR, one size; the list is
    // copied, the pixels are shared and never written). 0 with at least two
    // pictures, else 1; stored either way.
    int setStaticImages(const std::vector<cv::Mat> &images);
    void setStaticAlignMode(int mode);
    void setStaticFusionMethod(int method);
    void setGFFDetailClarity(int value);
    void setMSDetailClarity(double value);
    void setMSTotalBrightness(double value);
    void setMSBackgroundBrightness(double value);

    // Test hook: called with the frame (live) or picture 0 (static, after the
    // alignment) right before each fusion step, on the thread that fuses. Set
    // it before a run starts.
    void setFusionStepHook(std::function<void(const cv::Mat &)> hook) { m_fusionStepHook = std::move(hook); }
    // Pixels at which the fusion maps of live runs are computed (750000);
    // tests and benchmarks lower it to keep small frames at their size.
    void setFusionPixelBudget(int pixels) { m_pixelBudget = pixels; }
    // Kept frames waiting for the worker.
    int queuedFrameCount() const;

    // Fusion methods; pictures are 8-bit BGR of one size.
    // Shrunk grey picture and its 8-bit gradient saliency.
    static void gradientSaliency(const cv::Mat &picture, double scale, int kernel, cv::Mat &smallGrey,
                                 cv::Mat &saliency);
    // Float log-grey picture and its float gradient saliency.
    static void logGradientSaliency(const cv::Mat &picture, int radius, cv::Mat &logGrey, cv::Mat &saliency);
    // Blends the new frame into the fused picture where it is sharper;
    // `accumulated` carries the fused picture's saliency between calls.
    static cv::Mat fastFusion(const cv::Mat &frame, const cv::Mat &fused, cv::Mat &accumulated, double scale);
    // Guided-filter fusion of a list; reports progress in a static run only.
    int guideFilterFusion(const std::vector<cv::Mat> &pictures, double factor, int detail, cv::Mat &out);
    // Laplacian pyramid of `levels` signed 16-bit details and an 8-bit base.
    static void decompose(const cv::Mat &picture, int levels, std::vector<cv::Mat> &pyramid);
    void buildLaplacianPyramid(const cv::Mat &picture, int levels, std::vector<cv::Mat> &pyramid,
                               std::vector<float> &gains) const;
    // Per pixel the coefficients of the level with the larger |luma|; ties
    // keep the accumulated one.
    static cv::Mat mergeLaplacianLevel(const cv::Mat &accumulated, const cv::Mat &level);
    // 1 with the collapsed picture in `out`; 0 (out unchanged) for a pyramid
    // without detail levels.
    static int MSFusion(const cv::Mat &frame, std::vector<cv::Mat> &pyramid, const std::vector<float> &gains,
                        cv::Mat &out);

    // Selection measures of the selected mode.
    static double focusScore(const cv::Mat &frame, double scale);
    static double frameDifference(const cv::Mat &a, const cv::Mat &b, double scale);

public slots:
    void onStart();
    void onStop();
    void onRecvVideoFrame(VideoFrame frame);

signals:
    void getNextVideoFrame();
    void showDstPix(QPixmap pix);
    void sendStaticFusionStatus(PicAnalyse::Status status, int percentage);
    void fusionEnd(PicAnalyse::FusionResult result);

private:
    void processFrame();
    void fusionThreadLoop(int runId);
    void clearBuffers();
    void stopLiveFusion();
    void joinWorker();
    void endRunAfterFailure(int runId);
    cv::Mat fusionStep(cv::Mat frame);
    void publish(const cv::Mat &picture);

    int staticFusionProcess();
    void alignStaticImages(std::vector<cv::Mat> &pictures, int mode);
    int multiScaleStaticFusion(const std::vector<cv::Mat> &pictures, cv::Mat &out);
    bool staticListUsable(const std::vector<cv::Mat> &pictures, int method, int alignMode) const;
    void reportProgress(int progress);

    // Live members.
    std::atomic<int> m_filterMode{1};
    std::atomic<int> m_staticFusion;
    std::atomic<int> m_fusionMode{1};
    std::atomic<bool> m_running{false};
    bool m_firstFrame = true;
    std::atomic<bool> m_imgAlign{false};
    cv::Mat m_curFrame;
    cv::Mat m_fusedImg;
    cv::Mat m_lastSelected;
    cv::Mat m_candidate;
    cv::Mat m_alignRef;
    cv::Mat m_fusedSaliency;
    cv::Matx23f m_liveTransform = cv::Matx23f(1, 0, 0, 0, 1, 0);
    std::vector<cv::Mat> m_pyramid;
    int m_pyramidLevels = 7;
    std::vector<float> m_levelGains;
    float m_maxLevelGain = 1.25f;
    double m_bestScore = -1.0;
    std::atomic<int> m_pixelBudget{750000};
    int m_selectPixelBudget = 187500;
    double m_scaleFactor = 1.0;
    double m_selectScale = 1.0;
    int m_alignLevels = 0;
    int m_selectWindow = 10;
    int m_selectCounter = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<cv::Mat> m_frameQueue;
    // The first frame's size: the engine thread compares later frames with
    // it while the worker replaces the fused picture.
    cv::Size m_frameSize;
    // Tells a failure report of an ended run from one of the current run.
    int m_runId = 0;
    std::function<void(const cv::Mat &)> m_fusionStepHook;

    // Static members; m_staticMutex guards the list.
    std::mutex m_staticMutex;
    std::vector<cv::Mat> m_staticImages;
    std::atomic<int> m_staticMethod{3};
    std::atomic<int> m_staticAlignMode{0};
    int m_progress = 0;
    std::atomic<int> m_gffDetailClarity{3};
    std::atomic<double> m_msDetailClarity{1.07};
    std::atomic<double> m_msTotalBrightness{1.25};
    std::atomic<double> m_msBackgroundBrightness{0.93};
};
