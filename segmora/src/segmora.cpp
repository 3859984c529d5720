// The exported C functions: argument checks, status codes and texts, the
// per-thread last-error text, and the hand-over of masks. Nothing thrown
// inside gets past these functions.
#include "segmora.h"

#include "Cyto3Engine.h"
#include "LastError.h"
#include "ModelPath.h"

#include <cstdlib>
#include <exception>
#include <new>

using segmora::Cyto3Engine;
using segmora::LastError;

namespace {

Cyto3Engine* engineOf(Cyto3Handle handle)
{
    return static_cast<Cyto3Engine*>(handle);
}

} // namespace

extern "C" {

// The text is emptied before the engine is built, so after a success the calling thread reads an
// empty string. A constructor that throws leaves its message as the text and the handle comes back
// null.
SEGMORA_API Cyto3Handle cyto3Create(void)
{
    LastError::clear();
    try {
        return new Cyto3Engine();
    } catch (const std::exception& e) {
        LastError::set(e.what());
    } catch (...) {
        LastError::set("Unknown error creating Cyto3 instance");
    }
    return nullptr;
}

SEGMORA_API void cyto3Destroy(Cyto3Handle handle)
{
    // Deleting null does nothing, so a null handle needs no check here.
    delete engineOf(handle);
}

SEGMORA_API int32_t cyto3LoadModel(Cyto3Handle handle, const char* modelPathUtf8,
                                   uint32_t intraOpThreads, const char* device)
{
    if (!handle || !modelPathUtf8 || !device) {
        LastError::set("Invalid cyto3LoadModel arguments");
        return CYTO3_STATUS_INVALID_ARGUMENT;
    }
    try {
        const std::string path = segmora::ModelPath::fromUtf8(modelPathUtf8);
        // A missing file must not cost the model we already have.
        if (!segmora::ModelPath::exists(path)) {
            LastError::set("Cyto3 model file does not exist");
            return CYTO3_STATUS_MODEL_NOT_FOUND;
        }
        // The engine has two ways to fail: false becomes the fixed text and the load-failed
        // status, while an exception keeps its own message and ends as the exception status.
        if (!engineOf(handle)->loadModel(path, intraOpThreads, device)) {
            LastError::set("Cyto3 engine failed to load model");
            return CYTO3_STATUS_MODEL_LOAD_FAILED;
        }
        LastError::clear();
        return CYTO3_STATUS_OK;
    } catch (const std::exception& e) {
        // Both handlers only store the text and then fall through to the shared return at the end.
        LastError::set(e.what());
    } catch (...) {
        LastError::set("Unknown error while loading Cyto3 model");
    }
    return CYTO3_STATUS_EXCEPTION;
}

SEGMORA_API void cyto3TerminatePreprocessing(Cyto3Handle handle)
{
    // The last-error text is left alone here, so a cancel does not wipe what the calling thread
    // has still to read.
    if (handle)
        engineOf(handle)->cancel();
}

SEGMORA_API int32_t cyto3GetInputSize(Cyto3Handle handle, int* width, int* height)
{
    static const char* const kNoSize = "Cyto3 input size is invalid before model is loaded";
    if (!handle || !width || !height) {
        LastError::set("Invalid cyto3GetInputSize arguments");
        return CYTO3_STATUS_INVALID_ARGUMENT;
    }
    try {
        const Cyto3Engine* engine = engineOf(handle);
        if (!engine->hasInputShape()) {
            LastError::set(kNoSize);
            return CYTO3_STATUS_INVALID_STATE;
        }
        // The sizes go to the caller before they are judged. A dimension the engine gives as -1 is
        // therefore visible in the outputs although the call returns the invalid-state status.
        const auto size = engine->inputSize();
        *width = int(size.first);
        *height = int(size.second);
        if (*width > 0 && *height > 0) {
            LastError::clear();
            return CYTO3_STATUS_OK;
        }
        LastError::set(kNoSize);
        return CYTO3_STATUS_INVALID_STATE;
    } catch (const std::exception& e) {
        LastError::set(e.what());
    } catch (...) {
        LastError::set("Unknown error while querying Cyto3 input size");
    }
    return CYTO3_STATUS_EXCEPTION;
}

SEGMORA_API int32_t cyto3PreprocessImage(Cyto3Handle handle, const uint8_t* image, int width,
                                         int height, int channels, int bytesPerRow,
                                         const int64_t* channelPair, int diameter,
                                         float cellProbThreshold, int iterations,
                                         float flowThreshold, int minSize, Cyto3Mask* mask)
{
    if (!handle || !image || !channelPair || !mask) {
        LastError::set("Invalid cyto3PreprocessImage arguments");
        return CYTO3_STATUS_INVALID_ARGUMENT;
    }
    if (channels != 3) {
        LastError::set("Cyto3 only supports 3-channel images");
        return CYTO3_STATUS_INVALID_IMAGE;
    }
    // Rows that overlap (or run backwards) would be read out of bounds.
    if (width > 0 && height > 0 && int64_t(bytesPerRow) < 3 * int64_t(width)) {
        // A width of 56 needs at least 168 bytes per row. The product is formed in 64 bits so that
        // a large width cannot wrap and slip through. Images with a width or height of zero or
        // less skip this test and go on to the engine.
        LastError::set("Cyto3 image rows are shorter than 3 bytes per pixel");
        return CYTO3_STATUS_INVALID_IMAGE;
    }
    try {
        const segmora::ImageView view{image, width, height, bytesPerRow};
        // Exactly two entries are read from the caller's array, so it must hold at least that
        // many.
        const int64_t pair[2] = {channelPair[0], channelPair[1]};
        segmora::LabelImage labels =
            engineOf(handle)->preprocess(view, pair, diameter, cellProbThreshold, iterations,
                                         flowThreshold, minSize);
        // empty() tests for a missing block, not for a picture without objects: a mask of zeros
        // only is still a success.
        if (labels.empty()) {
            LastError::set("Cyto3 returned an empty mask");
            return CYTO3_STATUS_EMPTY_RESULT;
        }
        // The engine's block is already the contiguous 16-bit mask: hand it over.
        mask->width = labels.width();
        mask->height = labels.height();
        mask->bytesPerRow = labels.width() * 2;
        // This comes after the sizes are copied, because release() sets width and height to 0.
        // From here on the block belongs to the caller, and cyto3FreeMask gives it back.
        mask->data = labels.release();
        LastError::clear();
        return CYTO3_STATUS_OK;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler has to stand first or the
        // out-of-memory status would never be returned.
        LastError::set("Out of memory while preparing Cyto3 mask output");
        return CYTO3_STATUS_OOM;
    } catch (const std::exception& e) {
        LastError::set(e.what());
    } catch (...) {
        LastError::set("Unknown error while running Cyto3 preprocessImage");
    }
    return CYTO3_STATUS_EXCEPTION;
}

SEGMORA_API void cyto3FreeMask(Cyto3Mask* mask)
{
    if (!mask)
        return;
    std::free(mask->data);
    // With the pointer cleared, a second call on the same record passes null to free() and does no
    // harm.
    mask->data = nullptr;
    mask->width = 0;
    mask->height = 0;
    mask->bytesPerRow = 0;
}

SEGMORA_API const char* cyto3GetLastError(void)
{
    // The pointer refers to the calling thread's own buffer. It stays good until that thread next
    // sets or clears the text, so callers that need it longer must copy it.
    return LastError::text();
}

} // extern "C"
