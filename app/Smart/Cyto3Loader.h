// Binds the program to the segmentation library segmora at run time: finds
// libsegmora.so beside the program or in its "plugins" folder, resolves the
// eight cyto3 functions by name (all required), keeps one engine handle and
// wraps the model load, the input-size query and the segmentation so that
// every failure becomes a status, a last-error text and a warning line.
// Without the library the program runs; only cell counting is missing.
// No lock: used by one thread at a time (the model-loading task, then the
// counter's work thread); the library's error text is per thread.
#pragma once

#include "../../segmora/include/segmora.h"

#include <QLibrary>
#include <QString>

#include <opencv2/core.hpp>

#include <vector>

class Cyto3Loader
{
public:
    // The loader's own statuses beside the library's 0 to -8.
    static constexpr int32_t kLibraryNotFound = -100;
    static constexpr int32_t kLibraryLoadFailed = -101;
    static constexpr int32_t kSymbolResolveFailed = -102;

    Cyto3Loader() = default;
    ~Cyto3Loader();
    Cyto3Loader(const Cyto3Loader &) = delete;
    Cyto3Loader &operator=(const Cyto3Loader &) = delete;

    // Everything from finding the library to loading the model; true when
    // the model is ready.
    bool load(const QString &modelPath, unsigned threads, const QString &device);
    // The model's input size, (0, 0) on failure.
    cv::Size inputSize();
    // Segments an 8-bit three-channel image; labels receives the 16-bit label
    // image, or is released on failure.
    void preprocess(const cv::Mat &image, cv::Mat &labels, const std::vector<double> &channels, int diameter,
                    float modelFloatInput, int modelIntInput, float scoreThreshold, int minSize);
    QString lastError() const { return m_lastError; }
    int32_t status() const { return m_status; }
    bool isModelReady() const { return m_modelReady; }
    // The file the library was loaded from, empty when none is loaded.
    QString libraryFileName() const { return m_libraryLoaded ? m_library.fileName() : QString(); }

    static QString libraryFileBaseName() { return QStringLiteral("libsegmora.so"); }
    static QString statusName(int32_t status);

private:
    bool loadLibrary();
    bool resolveSymbols();
    bool ensureHandle();
    void setErrorFromLibrary(const QString &fallback);
    void unload();
    void logFailure(const char *step) const;

    QLibrary m_library;
    Cyto3CreateFn m_create = nullptr;
    Cyto3DestroyFn m_destroy = nullptr;
    Cyto3LoadModelFn m_loadModel = nullptr;
    Cyto3TerminatePreprocessingFn m_terminatePreprocessing = nullptr;
    Cyto3GetInputSizeFn m_getInputSize = nullptr;
    Cyto3PreprocessImageFn m_preprocessImage = nullptr;
    Cyto3FreeMaskFn m_freeMask = nullptr;
    Cyto3GetLastErrorFn m_getLastError = nullptr;
    Cyto3Handle m_handle = nullptr;
    bool m_libraryLoaded = false;
    bool m_modelReady = false;
    int32_t m_status = 0;
    QString m_lastError;
};
