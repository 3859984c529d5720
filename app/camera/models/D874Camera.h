// D874Camera: the USB camera behind a Cypress controller (product id
// 0x00F9). YUY2 only, no focus, no zoom scale; its own exposure-mode, gamma
// and white-balance-once slots. After a mirror or flip change the camera
// still delivers frames of the old orientation for a while: readFrame hides
// them, for 50 reads or until a time limit by the frame clock, whichever
// comes first, so that a snap or a recording waits at most that long and
// never gets a frame of before the change.
#pragma once

#include "camera/UvcCamera.h"

#include <atomic>
#include <functional>

class D874Camera : public UvcCamera
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;

    static constexpr int kSuppressedReads = 50;
    static constexpr qint64 kSuppressMaxMs = 500;

    D874Camera();

    VideoFrame readFrame() override;
    bool fillCameraInfo(CameraInfo &info) override;
    void initModelCapabilities() override;

    // Tests: the clock of the suppression's time limit (ms); set before
    // the stream runs. An empty clock is the steady system clock.
    void setFrameClock(Clock now);
    bool isSuppressingFrames() const { return m_suppressFrames.load(); }

public slots:
    void applyControl(CameraControl id, const QVariant &value, ControlApply apply) override;
    void onSetWhiteBalanceOnce() override;
    void onResetWB() override;

private:
    void startSuppression();
    qint64 now() const;

    std::atomic<bool> m_suppressFrames{false};
    std::atomic<int> m_suppressedFrameCount{0};
    std::atomic<qint64> m_suppressStartMs{0};
    Clock m_clock;
};
