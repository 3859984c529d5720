// The segmentation engine: model loading, the model run with its six inputs
// and three outputs, and the hand-over to the label post-processing.
#include "Cyto3Engine.h"

#include "DeviceChoice.h"
#include "LabelMaskBuilder.h"
#include "OrtRuntime.h"
#include "RuntimeError.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <new>
#include <unistd.h>

// Per-run timings, off unless a host enables "segmora.timing.debug".
Q_LOGGING_CATEGORY(segmoraTiming, "segmora.timing", QtWarningMsg)

namespace segmora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kModelInputs = 6;
constexpr size_t kModelOutputs = 2; // the third, when there, is fetched and not used

void logRuntimeError(const char* what, const RuntimeError& e)
{
    qDebug().noquote() << "segmora:" << what << e.what();
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Clears the cancel flag however a load or run ends.
class CancelConsumer
{
public:
    explicit CancelConsumer(std::atomic<bool>& flag) : m_flag(flag) {}
    ~CancelConsumer() { m_flag.store(false); }

private:
    std::atomic<bool>& m_flag;
};

} // namespace

// A constructor that throws never gets its destructor run, so the catch block has to release by
// hand what was already made. The members start as null, so a non-null pointer marks an object
// that exists. The memory info is created last and needs no release there.
Cyto3Engine::Cyto3Engine()
    : m_api(OrtRuntime::api())
{
    try {
        RuntimeError::check(m_api.CreateEnv(ORT_LOGGING_LEVEL_WARNING, "test", &m_environment));
        RuntimeError::check(m_api.CreateSessionOptions(&m_sessionOptions));
        RuntimeError::check(m_api.CreateRunOptions(&m_runOptions));
        RuntimeError::check(
            m_api.CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &m_cpuMemory));
    } catch (...) {
        if (m_runOptions)
            m_api.ReleaseRunOptions(m_runOptions);
        if (m_sessionOptions)
            m_api.ReleaseSessionOptions(m_sessionOptions);
        if (m_environment)
            m_api.ReleaseEnv(m_environment);
        throw;
    }
}

Cyto3Engine::~Cyto3Engine()
{
    // The session goes first and the environment last, because a session must not outlive the
    // environment it was created in.
    if (m_session)
        m_api.ReleaseSession(m_session);
    m_api.ReleaseMemoryInfo(m_cpuMemory);
    m_api.ReleaseRunOptions(m_runOptions);
    if (m_sessionOptions)
        m_api.ReleaseSessionOptions(m_sessionOptions);
    m_api.ReleaseEnv(m_environment);
}

bool Cyto3Engine::reset()
{
    if (m_session) {
        m_api.ReleaseSession(m_session);
        m_session = nullptr;
    }
    // An empty shape makes hasInputShape() false and preprocess() return an empty result, so it
    // has to go together with the session it described.
    m_inputShape.clear();
    return true;
}

bool Cyto3Engine::loadModel(const std::string& path, uint32_t intraOpThreads,
                            const std::string& device)
{
    // Its destructor runs on every way out, including the exceptions thrown by the device text
    // parser, so a pending cancellation is used up by this load.
    CancelConsumer consumeCancel(m_cancelled);
    if (!reset())
        return false;

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);

    try {
        // Fresh options every load, so that one load's device settings do not
        // carry over to the next.
        OrtSessionOptions* options = nullptr;
        // The new options are created before the old ones are released, so m_sessionOptions still
        // points at a live object if the creation fails.
        RuntimeError::check(m_api.CreateSessionOptions(&options));
        if (m_sessionOptions)
            m_api.ReleaseSessionOptions(m_sessionOptions);
        m_sessionOptions = options;
        // The clamp keeps the unsigned count from turning negative in the cast: 4294967295 becomes
        // 2147483647. Zero lets the runtime pick the number of threads.
        RuntimeError::check(m_api.SetIntraOpNumThreads(
            m_sessionOptions, int(std::min<uint32_t>(intraOpThreads, INT_MAX))));
        RuntimeError::check(
            m_api.SetSessionGraphOptimizationLevel(m_sessionOptions, ORT_ENABLE_EXTENDED));

        // A malformed or too large GPU number throws a standard exception here, not a
        // RuntimeError, so it passes the catch below and reaches the caller.
        const DeviceChoice choice = DeviceChoice::parse(device);
        switch (choice.kind()) {
        case DeviceChoice::Kind::CpuWithoutArena:
            RuntimeError::check(m_api.DisableCpuMemArena(m_sessionOptions));
            RuntimeError::check(m_api.DisableMemPattern(m_sessionOptions));
            break;
        case DeviceChoice::Kind::Cuda: {
            OrtCUDAProviderOptions cuda; // zero stream, no arena configuration, tunable ops off
            cuda.device_id = choice.cudaDevice();
            cuda.cudnn_conv_algo_search = OrtCudnnConvAlgoSearchExhaustive;
            // The largest possible value means that no limit is set on the GPU memory arena.
            cuda.gpu_mem_limit = SIZE_MAX;
            cuda.arena_extend_strategy = 1; // grow by the requested size only
            cuda.do_copy_in_default_stream = 1;
            RuntimeError::check(
                m_api.SessionOptionsAppendExecutionProvider_CUDA(m_sessionOptions, &cuda));
            break;
        }
        case DeviceChoice::Kind::RuntimeDefault:
            break;
        }

        OrtSession* session = nullptr;
        RuntimeError::check(
            m_api.CreateSession(m_environment, path.c_str(), m_sessionOptions, &session));
        if (m_session)
            m_api.ReleaseSession(m_session);
        m_session = session;
        // Has to follow the assignment above, because it queries m_session.
        readInputShape();
    } catch (const RuntimeError& e) {
        logRuntimeError("model load failed:", e);
        return false;
    }
    // The result is computed before consumeCancel clears the flag, so a cancellation during the
    // load is still seen. It yields false although the session and its shape stay in place.
    return !m_cancelled.load();
}

void Cyto3Engine::readInputShape()
{
    OrtTypeInfo* rawType = nullptr;
    RuntimeError::check(m_api.SessionGetInputTypeInfo(m_session, 0, &rawType));
    TypeInfoPtr type(rawType);
    // Borrowed from the type info, so it is valid only as long as type lives and is not released
    // itself. It stays null when the input is not a tensor.
    const OrtTensorTypeAndShapeInfo* tensor = nullptr;
    RuntimeError::check(m_api.CastTypeInfoToTensorInfo(type.get(), &tensor));
    if (!tensor)
        throw RuntimeError("the model's first input is not a tensor");
    size_t count = 0;
    RuntimeError::check(m_api.GetDimensionsCount(tensor, &count));
    std::vector<int64_t> shape(count, -1);
    RuntimeError::check(m_api.GetDimensions(tensor, shape.data(), count));
    // Brings every negative dimension to the single value -1 that inputSize() promises for an open
    // one.
    for (int64_t& d : shape)
        if (d < 0)
            d = -1;
    // Assigned last, so an error in any call above leaves the shape empty and not half filled.
    m_inputShape = std::move(shape);
}

std::pair<int64_t, int64_t> Cyto3Engine::inputSize() const
{
    if (m_inputShape.size() < 4)
        return {-1, -1};
    // The shape is ordered batch, channels, height, width, while the pair gives width first: {1,
    // 3, 512, 640} yields {640, 512}.
    return {m_inputShape[3], m_inputShape[2]};
}

std::vector<std::string> Cyto3Engine::sessionNames(bool inputs) const
{
    OrtAllocator* allocator = nullptr;
    RuntimeError::check(m_api.GetAllocatorWithDefaultOptions(&allocator));
    size_t count = 0;
    RuntimeError::check(inputs ? m_api.SessionGetInputCount(m_session, &count)
                               : m_api.SessionGetOutputCount(m_session, &count));
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char* name = nullptr;
        RuntimeError::check(inputs ? m_api.SessionGetInputName(m_session, i, allocator, &name)
                                   : m_api.SessionGetOutputName(m_session, i, allocator, &name));
        // The runtime allocates each name, and it must go back to the same allocator. The guard
        // does this even when copying the name into the vector throws.
        std::unique_ptr<char, std::function<void(char*)>> owned(
            name, [&](char* p) {
                if (OrtStatus* status = m_api.AllocatorFree(allocator, p))
                    m_api.ReleaseStatus(status);
            });
        names.emplace_back(name);
    }
    return names;
}

std::vector<std::string> Cyto3Engine::inputNames() const
{
    return sessionNames(true);
}

std::vector<std::string> Cyto3Engine::outputNames() const
{
    return sessionNames(false);
}

void Cyto3Engine::cancel() noexcept
{
    if (OrtStatus* status = m_api.RunOptionsSetTerminate(m_runOptions)) {
        m_api.ReleaseStatus(status);
        return;
    }
    // The terminate mark set above acts on the runtime's Run call. This flag covers the work
    // around it: preprocess() reads it before the run and hands it to the label builder, and
    // loadModel() reads it at its end.
    m_cancelled.store(true);
}

LabelImage Cyto3Engine::preprocess(const ImageView& image, const int64_t channelPair[2],
                                   int diameter, float cellProbThreshold, int iterations,
                                   float flowThreshold, int minSize)
{
    CancelConsumer consumeCancel(m_cancelled);
    // An open height or width is stored as -1 and never equals a real image size, so a model with
    // such a dimension is refused here. The size check also guarantees that the image fills its
    // planes exactly.
    if (!m_session || m_inputShape.size() < 4 || image.height != m_inputShape[2]
        || image.width != m_inputShape[3])
        return {};

    const Clock::time_point start = Clock::now();
    Clock::time_point runStart, runEnd;
    try {
        const int64_t height = image.height;
        const int64_t width = image.width;
        const int64_t planeSize = height * width;
        // An open batch or channel dimension takes one image of three planes.
        const int64_t batch = m_inputShape[0] > 0 ? m_inputShape[0] : 1;
        // A dimension of 0 counts as open too. More than three planes are accepted, and the extra
        // ones are filled with zeros further down.
        const int64_t planes = m_inputShape[1] > 0 ? m_inputShape[1] : 3;
        if (planes < 3)
            throw RuntimeError("the model's first input has fewer than 3 channels");
        const std::array<int64_t, 4> imageShape{batch, planes, height, width};
        // A tensor whose size does not even fit the address space cannot be had.
        int64_t elementCount = 0;
        // Checks each multiplication before the buffer is sized. For one 512 x 512 image with 3
        // planes, the count is 786432 elements or 3145728 bytes. The bad_alloc is not a
        // RuntimeError, so it leaves this method and reaches the caller.
        if (__builtin_mul_overflow(batch, planes, &elementCount)
            || __builtin_mul_overflow(elementCount, planeSize, &elementCount)
            || uint64_t(elementCount) > SIZE_MAX / sizeof(float))
            throw std::bad_alloc();
        const size_t elements = size_t(elementCount);

        // The one copy of the image: planar floats, unscaled.
        std::unique_ptr<float[]> pixels(new float[elements]);
        float* plane0 = pixels.get();
        float* plane1 = plane0 + planeSize;
        float* plane2 = plane1 + planeSize;
        for (int64_t y = 0; y < height; ++y) {
            // Rows are found through bytesPerRow and not width * 3, so padding at the end of a row
            // is skipped.
            const uint8_t* src = image.data + y * int64_t(image.bytesPerRow);
            float* d0 = plane0 + y * width;
            float* d1 = plane1 + y * width;
            float* d2 = plane2 + y * width;
            for (int64_t x = 0; x < width; ++x) {
                // Splits interleaved bytes into planes: the pixel at x = 2 takes bytes 6, 7 and 8
                // of its row, one for each plane. Values stay in the range 0 to 255.
                d0[x] = src[3 * x];
                d1[x] = src[3 * x + 1];
                d2[x] = src[3 * x + 2];
            }
        }
        // The buffer was allocated uninitialised, so whatever the image does not cover must be
        // written here: extra planes and further batch entries. With batch 2, 3 planes and 512 x
        // 512 pixels, the second half of the 1572864 floats becomes zero.
        std::fill(plane0 + 3 * planeSize, plane0 + elements, 0.0f);

        // These locals are the tensors' storage, so they must stay alive and unchanged until the
        // run is over. The int arguments are widened because their tensors are declared as 64-bit.
        int64_t sizeValue[2] = {height, width};
        int64_t pairValue[2] = {channelPair[0], channelPair[1]};
        int64_t diameterValue = diameter;
        float cellProbValue = cellProbThreshold;
        int64_t iterationsValue = iterations;
        const int64_t pairShape[1] = {2};
        const int64_t oneShape[1] = {1};

        // Wraps the caller's memory without copying it. Releasing the value later does not free
        // that memory.
        auto tensor = [&](void* data, size_t bytes, const int64_t* shape, size_t rank,
                          ONNXTensorElementDataType type) {
            OrtValue* value = nullptr;
            RuntimeError::check(m_api.CreateTensorWithDataAsOrtValue(m_cpuMemory, data, bytes,
                                                                     shape, rank, type, &value));
            return ValuePtr(value);
        };
        // The order matters, because the values are paired with the model's input names by
        // position. flowThreshold and minSize are not among them; they are used only after the
        // run.
        std::array<ValuePtr, kModelInputs> inputs{
            tensor(pixels.get(), elements * sizeof(float), imageShape.data(), 4,
                   ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT),
            tensor(sizeValue, sizeof sizeValue, pairShape, 1, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64),
            tensor(pairValue, sizeof pairValue, pairShape, 1, ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64),
            tensor(&diameterValue, sizeof diameterValue, oneShape, 1,
                   ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64),
            tensor(&cellProbValue, sizeof cellProbValue, oneShape, 1,
                   ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT),
            tensor(&iterationsValue, sizeof iterationsValue, oneShape, 1,
                   ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64),
        };

        // Catches a cancellation that was pending before the call or came during the copy, and
        // saves the cost of a run.
        if (m_cancelled.load())
            return {};

        // The terminate mark stays in the run options after the run it stopped. Without this,
        // later runs on the same engine would be stopped as well.
        RuntimeError::check(m_api.RunOptionsUnsetTerminate(m_runOptions));
        const std::vector<std::string> inNames = inputNames();
        const std::vector<std::string> outNames = outputNames();
        // The arrays below have a fixed length and Run is told that length, so a different input
        // count cannot be served.
        if (inNames.size() != kModelInputs)
            throw RuntimeError("the model takes " + std::to_string(inNames.size())
                               + " inputs instead of 6");
        if (outNames.size() < kModelOutputs)
            throw RuntimeError("the model gives " + std::to_string(outNames.size())
                               + " outputs, at least 2 are needed");
        // Holds pointers into the strings of inNames, which therefore has to stay untouched until
        // Run returns. The same goes for outNames below.
        std::array<const char*, kModelInputs> inNamePtrs;
        std::array<const OrtValue*, kModelInputs> inValues;
        for (size_t i = 0; i < kModelInputs; ++i) {
            inNamePtrs[i] = inNames[i].c_str();
            inValues[i] = inputs[i].get();
        }
        std::vector<const char*> outNamePtrs;
        for (const std::string& n : outNames)
            outNamePtrs.push_back(n.c_str());
        // Null entries ask the runtime to allocate the outputs itself, which suits results whose
        // size is known only after the run.
        std::vector<OrtValue*> rawOutputs(outNames.size(), nullptr);

        runStart = Clock::now();
        OrtStatus* runStatus = m_api.Run(m_session, m_runOptions, inNamePtrs.data(),
                                               inValues.data(), kModelInputs, outNamePtrs.data(),
                                               outNamePtrs.size(), rawOutputs.data());
        // Takes ownership before the status is checked, so that outputs are released even when the
        // check throws.
        std::vector<ValuePtr> outputs;
        for (OrtValue* v : rawOutputs)
            outputs.emplace_back(v);
        RuntimeError::check(runStatus);
        runEnd = Clock::now();
        // Frees the large input buffer before post-processing needs memory. The first input value
        // still refers to it, so it must not be read from here on.
        pixels.reset();

        // Returns an output's dimensions after checking its element type. The check must come
        // before the raw data is cast, since the cast itself verifies nothing.
        auto tensorShape = [&](const OrtValue* value, ONNXTensorElementDataType expected,
                               const char* what) {
            OrtTensorTypeAndShapeInfo* raw = nullptr;
            RuntimeError::check(m_api.GetTensorTypeAndShape(value, &raw));
            TensorInfoPtr info(raw);
            ONNXTensorElementDataType type;
            RuntimeError::check(m_api.GetTensorElementType(info.get(), &type));
            if (type != expected)
                throw RuntimeError(std::string("the model's ") + what + " has the wrong element type");
            size_t rank = 0;
            RuntimeError::check(m_api.GetDimensionsCount(info.get(), &rank));
            std::vector<int64_t> dims(rank);
            RuntimeError::check(m_api.GetDimensions(info.get(), dims.data(), rank));
            return dims;
        };

        // Output 0: raw labels, cut to their low 16 bits.
        const std::vector<int64_t> labelDims =
            tensorShape(outputs[0].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_INT64, "label output");
        // The first two dimensions must multiply to the pixel count, 262144 for 512 x 512. A
        // leading batch dimension, as in {1, 512, 512}, gives 512 and is refused.
        if (labelDims.size() < 2 || labelDims[0] * labelDims[1] != planeSize)
            throw RuntimeError("the model's label output does not match the image size");
        void* rawLabels = nullptr;
        RuntimeError::check(m_api.GetTensorMutableData(outputs[0].get(), &rawLabels));
        LabelImage labels(image.width, image.height);
        {
            const int64_t* src = static_cast<const int64_t*>(rawLabels);
            uint16_t* dst = labels.data();
            // For example, 65535 is kept, 65536 becomes 0 and so background, and 65537 becomes 1.
            for (int64_t i = 0; i < planeSize; ++i)
                dst[i] = uint16_t(src[i]);
        }

        // Output 1: flow error per raw label.
        const std::vector<int64_t> scoreDims =
            tensorShape(outputs[1].get(), ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, "flow error output");
        if (scoreDims.empty())
            throw RuntimeError("the model's flow error output has no dimension");
        void* rawScores = nullptr;
        RuntimeError::check(m_api.GetTensorMutableData(outputs[1].get(), &rawScores));
        // Only the first dimension counts as the number of scores, and a negative one is taken as
        // none.
        const size_t scoreCount = size_t(std::max<int64_t>(scoreDims[0], 0));

        LabelMaskBuilder builder(m_cancelled);
        // Works on the buffer that is returned below, so a build that stops early leaves labels
        // unfit for use and an empty result is returned instead.
        const bool built = builder.build(labels.data(), image.width, image.height,
                                         static_cast<const float*>(rawScores), scoreCount,
                                         flowThreshold, minSize);
        // The scores passed to build() live inside these outputs, so they can be released only
        // now.
        outputs.clear();
        if (!built)
            return {};

        const Clock::time_point end = Clock::now();
        // "pre" covers the image copy, the tensors and the name lookup, "post" the output checks,
        // the label copy and the build. Runs that fail or are cancelled return earlier and log
        // nothing.
        qCDebug(segmoraTiming, "pre=%.3f ms model=%.3f ms post=%.3f ms",
                milliseconds(runStart - start), milliseconds(runEnd - runStart),
                milliseconds(end - runEnd));
        return labels;
    } catch (const RuntimeError& e) {
        logRuntimeError("model run failed:", e);
        return {};
    }
}

} // namespace segmora
