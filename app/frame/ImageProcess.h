// ImageProcess: the display corrections of one camera stream (flat field,
// black balance, negative, histogram stretch, dye) applied on the CPU to
// frames that leave the live view, and the statistics the camera settings
// panel asks for (black-balance offsets, flat-field average frame,
// histograms, automatic stretch bounds), each computed from one requested
// frame. One mutex guards all state so that setters, frame evaluation and
// corrections may come from different threads.
#pragma once

#include <QMutex>
#include <QObject>

#include <cstdint>
#include <vector>

#include "frame/HistogramInfo.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

class QTimer;

class ImageProcess : public QObject
{
    Q_OBJECT

public:
    ImageProcess();
    ~ImageProcess() override;

    // The corrected frame; the input itself when no correction is active.
    VideoFrame processVideoFrame(const VideoFrame &in);

Q_SIGNALS:
    void sendBlackBalance(int red, int green, int blue);
    void sendFFCAverageFrame(VideoFrame frame);
    void sendFFCCurrentCaptureNum(int num);
    void sendHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos);
    void sendHistogramInfos(std::vector<HistogramChannelInfo> infos);
    // Asks for the next frame, delivered to onRecvVideoFrameForProcess.
    void getVideoFrameForProcess();

public Q_SLOTS:
    void onSetNegative(bool negative);
    void onSetBlackBalance(int red, int green, int blue);
    void onSetBlackBalanceR(int red);
    void onSetBlackBalanceG(int green);
    void onSetBlackBalanceB(int blue);
    void onSetBlackBalanceRegion(bool enable, int x, int y, int width, int height);
    void onCalcBlackBalance();
    void onSetFFCStatus(bool enable);
    void onStartFFCCapture(int num);
    void onSetFFCAverageFrame(VideoFrame frame);
    void onCalcHistogramBoundariesOnce();
    void onSetHistogramStatus(bool enable);
    void onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> infos);
    void onCalcHistogramInfos(bool start, HistogramChannel channel, HistogramDisplayMode mode);
    void onRecvVideoFrameForProcess(VideoFrame frame);
    void onSetDye(bool enable, float red, float green, float blue);

private Q_SLOTS:
    void onActiveHistogramCalc();

private:
    enum Steps { FlatField = 1, BlackBalance = 2, Negative = 4, Stretch = 8, Dye = 16, AllSteps = 31 };

    bool anyCorrectionActiveLocked() const;
    // Applies the chosen steps, in their fixed order, to the buffer in place.
    void applyCorrectionsLocked(RGB24Buffer &buffer, int steps) const;
    void calcBlackBalanceLocked(const RGB24BufferInterface &frame);
    void accumulateFlatFieldLocked(const VideoFrame &frame);
    void calcHistogramWithLock(const VideoFrame &frame);
    void computeFlatFieldMeansLocked();

    mutable QMutex m_mutex;
    bool m_blackBalanceRequested = false;
    bool m_blackBalanceRegionEnabled = false;
    int m_regionX = 0;
    int m_regionY = 0;
    int m_regionWidth = 0;
    int m_regionHeight = 0;
    bool m_negative = false;
    int m_blackBalance[3] = {0, 0, 0};
    int m_ffcTarget = 0;
    int m_ffcCaptured = 0;
    bool m_ffcEnabled = false;
    float m_ffcMean[3] = {0.f, 0.f, 0.f};
    VideoFrame m_ffcAverageFrame;
    std::vector<std::uint32_t> m_ffcAccumulator;
    bool m_boundariesRequested = false;
    bool m_histogramInfosRequested = false;
    bool m_histogramEnabled = false;
    std::vector<HistogramBoundaryInfo> m_boundaries;
    HistogramChannel m_histogramChannel = HistogramChannel::All;
    HistogramDisplayMode m_histogramDisplayMode = HistogramDisplayMode::Linear;
    QTimer *m_histogramTimer = nullptr;
    bool m_dyeEnabled = false;
    float m_dye[3] = {1.f, 1.f, 1.f};
};
