/* The C interface of segmora, the cell segmentation library. The program loads
 * the library at run time and resolves these eight functions by name; nothing
 * else crosses the boundary. An 8-bit three-channel image of exactly the
 * model's input size goes in, a 16-bit label mask comes out (0 background,
 * 1, 2, ... one number per object). Every reporting function returns a status
 * and leaves a per-thread text behind, read with cyto3GetLastError on the
 * thread that made the call. No exception ever leaves these functions. */
#ifndef SEGMORA_H
#define SEGMORA_H

#include <stdint.h>

#if defined(SEGMORA_BUILDING_LIBRARY)
#define SEGMORA_API __attribute__((visibility("default")))
#else
#define SEGMORA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. The program's loader adds its own from -100 down. */
#define CYTO3_STATUS_OK 0
#define CYTO3_STATUS_INVALID_ARGUMENT (-1)
#define CYTO3_STATUS_MODEL_NOT_FOUND (-2)
#define CYTO3_STATUS_MODEL_LOAD_FAILED (-3)
#define CYTO3_STATUS_INVALID_STATE (-4)
#define CYTO3_STATUS_INVALID_IMAGE (-5)
#define CYTO3_STATUS_EMPTY_RESULT (-6)
#define CYTO3_STATUS_EXCEPTION (-7)
#define CYTO3_STATUS_OOM (-8)

/* One engine with at most one loaded model. NULL is never a valid handle. */
typedef void* Cyto3Handle;

/* A label mask. The caller owns the record, the library the pixel block until
 * cyto3FreeMask. Rows follow each other without a gap. */
typedef struct Cyto3Mask {
    uint16_t* data;
    int32_t width;
    int32_t height;
    int32_t bytesPerRow; /* always width * 2 */
} Cyto3Mask;

/* Creates an engine; NULL on failure (see cyto3GetLastError). */
SEGMORA_API Cyto3Handle cyto3Create(void);

/* Destroys an engine; NULL is ignored. Masks already returned stay valid. */
SEGMORA_API void cyto3Destroy(Cyto3Handle handle);

/* Loads (or replaces) the model. device: "cpu", "cuda:<n>" or anything else
 * for the runtime's default. A missing file keeps the previous model; any
 * other failure leaves none loaded. */
SEGMORA_API int32_t cyto3LoadModel(Cyto3Handle handle, const char* modelPathUtf8,
                                   uint32_t intraOpThreads, const char* device);

/* Stops a run in progress on another thread, or the next run (or load) when
 * none is in progress. NULL is ignored. Safe from any thread. */
SEGMORA_API void cyto3TerminatePreprocessing(Cyto3Handle handle);

/* The model's input width and height; CYTO3_STATUS_INVALID_STATE when no model
 * is loaded or a dimension is open (written as -1 then). */
SEGMORA_API int32_t cyto3GetInputSize(Cyto3Handle handle, int* width, int* height);

/* Segments one image of exactly the input size: height rows of width pixels
 * of 3 bytes, rows bytesPerRow apart, read in place. channelPair points at two
 * values forwarded to the model. On success *mask receives a new block; on
 * failure it keeps what it held. */
SEGMORA_API int32_t cyto3PreprocessImage(Cyto3Handle handle, const uint8_t* image, int width,
                                         int height, int channels, int bytesPerRow,
                                         const int64_t* channelPair, int diameter,
                                         float cellProbThreshold, int iterations,
                                         float flowThreshold, int minSize, Cyto3Mask* mask);

/* Frees the mask's block and zeroes the record; NULL is ignored, a second call
 * frees nothing. Independent of the handle. */
SEGMORA_API void cyto3FreeMask(Cyto3Mask* mask);

/* The calling thread's last-error text: never NULL, empty after a success. */
SEGMORA_API const char* cyto3GetLastError(void);

/* Function types for callers that resolve the functions by name. */
typedef Cyto3Handle (*Cyto3CreateFn)(void);
typedef void (*Cyto3DestroyFn)(Cyto3Handle);
typedef int32_t (*Cyto3LoadModelFn)(Cyto3Handle, const char*, uint32_t, const char*);
typedef void (*Cyto3TerminatePreprocessingFn)(Cyto3Handle);
typedef int32_t (*Cyto3GetInputSizeFn)(Cyto3Handle, int*, int*);
typedef int32_t (*Cyto3PreprocessImageFn)(Cyto3Handle, const uint8_t*, int, int, int, int,
                                          const int64_t*, int, float, int, float, int,
                                          Cyto3Mask*);
typedef void (*Cyto3FreeMaskFn)(Cyto3Mask*);
typedef const char* (*Cyto3GetLastErrorFn)(void);

#ifdef __cplusplus
}
#endif

#endif /* SEGMORA_H */
