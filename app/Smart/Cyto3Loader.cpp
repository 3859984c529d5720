// Cyto3Loader: library search, symbol binding, handle, model load and the
// two wrapped calls, each failure reported as status, text and log line.
#include "Smart/Cyto3Loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QStringList>

#include <cstring>

namespace {

// Finds the segmentation library at run time, binds its C functions and wraps them for Qt and
// OpenCV callers. load() drives the sequence of library, symbols, handle and model, and skips the
// stages an earlier call completed; preprocess() needs all of them, inputSize() only the library
// and the handle. The outcome is kept in the shared m_status and m_lastError, which logFailure()
// reads, so they are set before it is called. unload() takes everything down again and also cleans
// up after a failed symbol lookup.
struct StatusNameEntry
{
    int32_t status;
    const char *name;
};

// Joins the library's own codes with the three that this loader sets itself for failures before
// any library function can run.
constexpr StatusNameEntry kStatusNames[] = {
    {0, "CYTO3_STATUS_OK"},
    {-1, "CYTO3_STATUS_INVALID_ARGUMENT"},
    {-2, "CYTO3_STATUS_MODEL_NOT_FOUND"},
    {-3, "CYTO3_STATUS_MODEL_LOAD_FAILED"},
    {-4, "CYTO3_STATUS_INVALID_STATE"},
    {-5, "CYTO3_STATUS_INVALID_IMAGE"},
    {-6, "CYTO3_STATUS_EMPTY_RESULT"},
    {-7, "CYTO3_STATUS_EXCEPTION"},
    {-8, "CYTO3_STATUS_OOM"},
    {Cyto3Loader::kLibraryNotFound, "CYTO3_STATUS_LIBRARY_NOT_FOUND"},
    {Cyto3Loader::kLibraryLoadFailed, "CYTO3_STATUS_LIBRARY_LOAD_FAILED"},
    {Cyto3Loader::kSymbolResolveFailed, "CYTO3_STATUS_SYMBOL_RESOLVE_FAILED"},
};

// Gives null if the library does not export the name. The cast checks nothing, so Fn must match
// the exported function's real signature and calling convention.
template<typename Fn>
Fn resolve(QLibrary &library, const char *name)
{
    return reinterpret_cast<Fn>(library.resolve(name));
}

} // namespace

// QLibrary does not unload in its own destructor, and the handle has no other owner to destroy it.
Cyto3Loader::~Cyto3Loader()
{
    unload();
}

QString Cyto3Loader::statusName(int32_t status)
{
    for (const StatusNameEntry &entry : kStatusNames) {
        if (entry.status == status)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("CYTO3_STATUS_UNKNOWN");
}

// A null or empty step is left out of the log line, as load() uses for a missing model file.
void Cyto3Loader::logFailure(const char *step) const
{
    if (step && *step)
        qWarning().noquote() << "[Cyto3Loader]" << step << statusName(m_status) << m_lastError;
    else
        qWarning().noquote() << "[Cyto3Loader]" << statusName(m_status) << m_lastError;
}

// Tries the application folder first, then its plugins folder; the first file that loads wins. A
// file that exists but fails to load does not stop the search.
bool Cyto3Loader::loadLibrary()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QStringList candidates{folder + "/" + libraryFileBaseName(), folder + "/plugins/" + libraryFileBaseName()};
    bool anyExists = false;
    QString loaderError;
    for (const QString &candidate : candidates) {
        const bool exists = QFileInfo::exists(candidate);
        anyExists = anyExists || exists;
        m_library.setFileName(candidate);
        if (m_library.load()) {
            m_libraryLoaded = true;
            m_status = 0;
            m_lastError.clear();
            return true;
        }
        // Keeps the first error from a file that is really there, so a later "not found" for the
        // other folder cannot hide it. If only the first candidate exists and a dependency of it
        // is missing, the caller gets that loader message and kLibraryLoadFailed.
        if (exists && loaderError.isEmpty())
            loaderError = m_library.errorString();
    }
    m_status = anyExists ? kLibraryLoadFailed : kLibraryNotFound;
    m_lastError = anyExists ? loaderError
                            : QStringLiteral("segmora library not found. Checked: %1").arg(candidates.join(", "));
    return false;
}

// All eight functions are required, so the other methods can call them without a check of each
// pointer once m_libraryLoaded is set.
bool Cyto3Loader::resolveSymbols()
{
    m_create = resolve<Cyto3CreateFn>(m_library, "cyto3Create");
    m_destroy = resolve<Cyto3DestroyFn>(m_library, "cyto3Destroy");
    m_loadModel = resolve<Cyto3LoadModelFn>(m_library, "cyto3LoadModel");
    m_terminatePreprocessing = resolve<Cyto3TerminatePreprocessingFn>(m_library, "cyto3TerminatePreprocessing");
    m_getInputSize = resolve<Cyto3GetInputSizeFn>(m_library, "cyto3GetInputSize");
    m_preprocessImage = resolve<Cyto3PreprocessImageFn>(m_library, "cyto3PreprocessImage");
    m_freeMask = resolve<Cyto3FreeMaskFn>(m_library, "cyto3FreeMask");
    m_getLastError = resolve<Cyto3GetLastErrorFn>(m_library, "cyto3GetLastError");
    if (m_create && m_destroy && m_loadModel && m_terminatePreprocessing && m_getInputSize && m_preprocessImage
        && m_freeMask && m_getLastError)
        return true;
    m_status = kSymbolResolveFailed;
    m_lastError = QStringLiteral("Failed to resolve segmora symbols");
    // Clears m_libraryLoaded, so the next load() searches again. unload() leaves status and error
    // text alone, and the failure set above survives it.
    unload();
    return false;
}

// Reuses an existing handle, so loading another model does not create a second one. The symbols
// must be resolved before this is called.
bool Cyto3Loader::ensureHandle()
{
    if (m_handle)
        return true;
    m_handle = m_create();
    if (!m_handle) {
        m_status = CYTO3_STATUS_EXCEPTION;
        setErrorFromLibrary(QStringLiteral("Failed to create Cyto3 instance"));
        return false;
    }
    return true;
}

void Cyto3Loader::setErrorFromLibrary(const QString &fallback)
{
    // The pointer is null until the symbols are bound, and then the fallback text is used. The
    // library's text is copied into a QString, so it stays valid after unloading.
    const char *text = m_getLastError ? m_getLastError() : nullptr;
    m_lastError = (text && *text) ? QString::fromUtf8(text) : fallback;
}

void Cyto3Loader::unload()
{
    // The handle goes first: m_destroy points into the library and cannot be called once that is
    // unloaded. Clearing the pointers afterwards makes a second unload() harmless.
    if (m_handle && m_destroy)
        m_destroy(m_handle);
    m_handle = nullptr;
    if (m_library.isLoaded())
        m_library.unload();
    m_create = nullptr;
    m_destroy = nullptr;
    m_loadModel = nullptr;
    m_terminatePreprocessing = nullptr;
    m_getInputSize = nullptr;
    m_preprocessImage = nullptr;
    m_freeMask = nullptr;
    m_getLastError = nullptr;
    m_libraryLoaded = false;
    m_modelReady = false;
}

bool Cyto3Loader::load(const QString &modelPath, unsigned threads, const QString &device)
{
    // Reset before any check, so a failed reload leaves preprocess() refusing to run even if an
    // earlier model had loaded.
    m_modelReady = false;
    m_status = 0;
    const QString absolutePath = QFileInfo(modelPath).absoluteFilePath();
    if (!QFileInfo::exists(absolutePath)) {
        m_status = CYTO3_STATUS_MODEL_NOT_FOUND;
        m_lastError = QStringLiteral("Model file not found: %1").arg(absolutePath);
        logFailure("");
        return false;
    }
    // The && chain stops at the first stage that fails, leaving that stage's status for the log.
    if (!m_libraryLoaded && !(loadLibrary() && resolveSymbols() && ensureHandle())) {
        logFailure("load runtime failed");
        return false;
    }
    // Matters when an earlier load() got the library but no handle: m_libraryLoaded is then true,
    // the block above is skipped, and only the handle is tried again.
    if (!ensureHandle()) {
        logFailure("create runtime handle failed");
        return false;
    }
    // The temporary UTF-8 arrays live only until this call returns.
    m_status = m_loadModel(m_handle, absolutePath.toUtf8().constData(), threads, device.toUtf8().constData());
    if (m_status != 0) {
        setErrorFromLibrary(QStringLiteral("Failed to load model"));
        logFailure("model load failed");
        return false;
    }
    m_modelReady = true;
    m_lastError.clear();
    return true;
}

// Works before a model is loaded, as only the library and the handle are checked. Every failure
// returns 0 x 0.
cv::Size Cyto3Loader::inputSize()
{
    if (!m_libraryLoaded || !m_handle) {
        m_status = CYTO3_STATUS_INVALID_STATE;
        m_lastError = QStringLiteral("segmora is not loaded");
        return cv::Size(0, 0);
    }
    int width = 0;
    int height = 0;
    m_status = m_getInputSize(m_handle, &width, &height);
    if (m_status == 0)
        return cv::Size(width, height);
    setErrorFromLibrary(QStringLiteral("Failed to query input size"));
    logFailure("get input size failed");
    return cv::Size(0, 0);
}

// On success labels holds one 16-bit value per mask pixel; on every failure it is released, so an
// empty matrix tells the caller that nothing was produced. Only the first two entries of channels
// are used, with any fraction cut off.
void Cyto3Loader::preprocess(const cv::Mat &image, cv::Mat &labels, const std::vector<double> &channels,
                             int diameter, float modelFloatInput, int modelIntInput, float scoreThreshold,
                             int minSize)
{
    if (!m_libraryLoaded || !m_modelReady || !m_handle) {
        setErrorFromLibrary(QStringLiteral("segmora is not ready"));
        logFailure("preprocess skipped");
        labels.release();
        return;
    }
    if (image.empty() || image.type() != CV_8UC3 || channels.size() < 2) {
        m_lastError = QStringLiteral("Invalid image or channel parameters");
        logFailure("preprocess invalid input");
        labels.release();
        return;
    }
    // Cloning packs the rows of a matrix that is a cut-out of a larger one. The local header also
    // keeps the pixels alive during the call.
    const cv::Mat pixels = image.isContinuous() ? image : image.clone();
    // The library takes the two channel numbers as integers.
    const int64_t channelPair[2] = {static_cast<int64_t>(channels[0]), static_cast<int64_t>(channels[1])};
    Cyto3Mask mask;
    // Zeroed so that fields the library leaves untouched read as null or 0 and fail the checks
    // below.
    std::memset(&mask, 0, sizeof(mask));
    m_status = m_preprocessImage(m_handle, pixels.data, pixels.cols, pixels.rows, pixels.channels(),
                                 static_cast<int32_t>(pixels.step[0]), channelPair, diameter, modelFloatInput,
                                 modelIntInput, scoreThreshold, minSize, &mask);
    if (m_status != 0) {
        setErrorFromLibrary(QStringLiteral("Cyto3 preprocessImage failed"));
        logFailure("preprocess failed");
        labels.release();
        return;
    }
    // A reported success must still hand over a block that holds the rows.
    if (!mask.data || mask.width <= 0 || mask.height <= 0
        || static_cast<int64_t>(mask.bytesPerRow) < static_cast<int64_t>(mask.width) * 2) {
        // Each label takes two bytes, so a mask 100 wide needs at least 200 bytes per row; 199 is
        // refused, 256 is accepted as padded. The 64-bit product cannot overflow for a large
        // width.
        m_status = CYTO3_STATUS_EMPTY_RESULT;
        m_lastError = QStringLiteral("segmora returned an unusable mask (%1 x %2, %3 bytes per row)")
                          .arg(mask.width)
                          .arg(mask.height)
                          .arg(mask.bytesPerRow);
        logFailure("preprocess failed");
        m_freeMask(&mask);
        labels.release();
        return;
    }
    // The temporary matrix only borrows the library's memory, so the deep copy must be finished
    // before m_freeMask() runs. Passing bytesPerRow as the step skips any padding at the row ends.
    cv::Mat(mask.height, mask.width, CV_16UC1, mask.data, static_cast<size_t>(mask.bytesPerRow)).copyTo(labels);
    m_freeMask(&mask);
    m_lastError.clear();
}
