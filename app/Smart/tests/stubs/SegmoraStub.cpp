// A stand-in for libsegmora.so in the loader's tests: the eight cyto3
// functions with behaviour steered by the arguments (a model path containing
// "broken" fails to load; diameters -1 and -2 return a mask with null data or
// short rows; -3 fails the run), and counters the tests read. Built once with
// all eight functions and once without cyto3TerminatePreprocessing.
#define SEGMORA_BUILDING_LIBRARY
#include "segmora.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A plain array: a thread_local with a destructor would keep the library
// mapped after dlclose, and the tests unload and replace it.
thread_local char lastError[128];

void setError(const char *text)
{
    std::snprintf(lastError, sizeof(lastError), "%s", text);
}
int createCalls = 0;
int preprocessCalls = 0;
int freeCalls = 0;

struct Engine
{
    bool modelLoaded = false;
};

// Counts the times the library was mapped into the process, across unloads.
__attribute__((constructor)) void countLoad()
{
    const char *previous = std::getenv("SEGMORA_STUB_LOADS");
    const int loads = previous ? std::atoi(previous) + 1 : 1;
    setenv("SEGMORA_STUB_LOADS", std::to_string(loads).c_str(), 1);
}

} // namespace

extern "C" {

SEGMORA_API Cyto3Handle cyto3Create(void)
{
    ++createCalls;
    if (std::getenv("SEGMORA_STUB_CREATE_FAILS")) {
        setError("stub: engine refused");
        return nullptr;
    }
    setError("");
    return new Engine;
}

SEGMORA_API void cyto3Destroy(Cyto3Handle handle)
{
    delete static_cast<Engine *>(handle);
}

SEGMORA_API int32_t cyto3LoadModel(Cyto3Handle handle, const char *modelPathUtf8, uint32_t, const char *)
{
    auto *engine = static_cast<Engine *>(handle);
    if (std::strstr(modelPathUtf8, "broken")) {
        engine->modelLoaded = false;
        setError("stub: cannot read model");
        return CYTO3_STATUS_MODEL_LOAD_FAILED;
    }
    engine->modelLoaded = true;
    setError("");
    return CYTO3_STATUS_OK;
}

#ifndef SEGMORA_STUB_NO_TERMINATE
SEGMORA_API void cyto3TerminatePreprocessing(Cyto3Handle) {}
#endif

SEGMORA_API int32_t cyto3GetInputSize(Cyto3Handle handle, int *width, int *height)
{
    if (!static_cast<Engine *>(handle)->modelLoaded) {
        setError("");
        return CYTO3_STATUS_INVALID_STATE;
    }
    *width = 96;
    *height = 64;
    setError("");
    return CYTO3_STATUS_OK;
}

SEGMORA_API int32_t cyto3PreprocessImage(Cyto3Handle, const uint8_t *, int width, int height, int, int,
                                         const int64_t *channelPair, int diameter, float, int, float, int,
                                         Cyto3Mask *mask)
{
    ++preprocessCalls;
    if (diameter == -3) {
        setError("stub: run failed");
        return CYTO3_STATUS_EXCEPTION;
    }
    mask->width = width;
    mask->height = height;
    mask->bytesPerRow = diameter == -2 ? width : width * 2;
    mask->data = diameter == -1 ? nullptr
                                : static_cast<uint16_t *>(std::malloc(size_t(width) * size_t(height) * 2));
    if (mask->data) {
        // Label = column / 10 + the first channel number, so a test sees both.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                mask->data[size_t(y) * size_t(width) + size_t(x)] = uint16_t(x / 10 + channelPair[0]);
    }
    setError("");
    return CYTO3_STATUS_OK;
}

SEGMORA_API void cyto3FreeMask(Cyto3Mask *mask)
{
    ++freeCalls;
    std::free(mask->data);
    std::memset(mask, 0, sizeof(*mask));
}

SEGMORA_API const char *cyto3GetLastError(void)
{
    return lastError;
}

SEGMORA_API void segmoraStubCounters(int *creates, int *preprocesses, int *frees)
{
    *creates = createCalls;
    *preprocesses = preprocessCalls;
    *frees = freeCalls;
}

} // extern "C"
