// The stream of one simulated camera: encoded test pictures paced at the
// requested rate (or as fast as asked for when declared unpaced), with the
// faults its declaration asks for.
#pragma once

#include <chrono>
#include <memory>

#include "PacketSource.h"
#include "SimulatedCameraFile.h"
#include "SimulatedDeviceModel.h"
#include "TestPatternEncoder.h"

namespace kt {

class SimulatedBackend;

class SimulatedSource : public PacketSource
{
public:
    explicit SimulatedSource(std::shared_ptr<SimulatedBackend> backend);
    ~SimulatedSource() override;

    int open(const StreamRequest &request, std::function<bool()> interrupted) override;
    int findStreamInfo() override;
    void clearInterrupt() override { m_interrupted = nullptr; }
    int streamCount() const override { return m_opened ? 1 : 0; }
    const AVCodecParameters *codecParameters(int stream) const override;
    AVRational timeBase(int) const override { return AVRational{1, 10000000}; }
    int read(AVPacket *packet) override;

private:
    // The picture's tone now: the controls' brightness and tint, the LED
    // ring's light, the tone curve, and the camera's own optics.
    TestPattern::Tone currentTone() const;
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<SimulatedBackend> m_backend;
    SimulatedCamera m_camera;
    StreamRequest m_request;
    std::function<bool()> m_interrupted;
    SimulatedScene m_scene;
    TestPatternEncoder m_encoder;
    std::shared_ptr<SimulatedDeviceModel> m_model; // its controls tone the picture
    AVCodecParameters *m_parameters = nullptr;
    bool m_opened = false;
    bool m_infoKnown = false;
    bool m_gone = false;
    uint64_t m_next = 0;       // frame number of the next packet
    uint64_t m_delivered = 0;  // packets handed out
    Clock::time_point m_start;
    int64_t m_interval100ns = 0;
};

} // namespace kt
