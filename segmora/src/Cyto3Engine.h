// The engine behind one handle of the C interface: it owns the ONNX Runtime
// objects, loads one segmentation model at a time, feeds it an image and turns
// its outputs into a label mask. The library neither resizes nor normalises:
// the image must have the model's input size and its bytes reach the model
// unscaled.
#pragma once

#include "LabelImage.h"

#include <onnxruntime_c_api.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace segmora {

// An 8-bit, 3-bytes-per-pixel image used in place.
struct ImageView
{
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
};

class Cyto3Engine
{
public:
    // Throws RuntimeError when the runtime refuses any of its objects.
    Cyto3Engine();
    ~Cyto3Engine();
    Cyto3Engine(const Cyto3Engine&) = delete;
    Cyto3Engine& operator=(const Cyto3Engine&) = delete;

    // Replaces the model. Runtime errors become a debug message and false; a
    // bad device number throws (std::invalid_argument / std::out_of_range).
    // After a failure no model is loaded, unless only a pending cancellation
    // made it fail.
    bool loadModel(const std::string& path, uint32_t intraOpThreads, const std::string& device);

    // Whether a model's input shape is known.
    bool hasInputShape() const { return !m_inputShape.empty(); }
    // Width (fourth dimension) and height (third) of the first input, -1 where
    // the model leaves them open.
    std::pair<int64_t, int64_t> inputSize() const;

    // Runs the model and builds the label mask. An empty result means a size
    // mismatch, a cancellation or a runtime error (written as a debug
    // message). Memory exhaustion throws.
    LabelImage preprocess(const ImageView& image, const int64_t channelPair[2], int diameter,
                          float cellProbThreshold, int iterations, float flowThreshold,
                          int minSize);

    // Stops a run in progress, or the next run or load. Any thread.
    void cancel() noexcept;

    // Drops the model; false when the runtime reported an error.
    bool reset();

    std::vector<std::string> inputNames() const;
    std::vector<std::string> outputNames() const;

private:
    void readInputShape();
    std::vector<std::string> sessionNames(bool inputs) const;

    const OrtApi& m_api;
    OrtSession* m_session = nullptr;
    OrtEnv* m_environment = nullptr;
    OrtSessionOptions* m_sessionOptions = nullptr;
    OrtRunOptions* m_runOptions = nullptr;
    OrtMemoryInfo* m_cpuMemory = nullptr;
    std::vector<int64_t> m_inputShape;
    std::atomic<bool> m_cancelled{false};
};

} // namespace segmora
