// PictureStitch: construction, the setters the page calls from the GUI
// thread, the start, stop and frame slots of the live run, and the static
// run handed to the panorama library.
#include "Smart/PictureStitch.h"

#include "Smart/PanoramaFunctions.h"
#include "frame/MatConversions.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <cstdint>
#include <exception>
#include <utility>

namespace {

// The panorama as matToQImage gives it (red and blue swapped into RGB888),
// swapped in one pass on all threads: a panorama runs to a hundred megabytes
// and more, and the plain conversion copies it and then swaps it in place on
// one thread. A panorama held nowhere else whose rows a QImage can take as
// they lie is swapped where it is and shared (no fresh memory for a copy).
QImage panoramaImage(cv::Mat &panorama)
{
    if (panorama.type() != CV_8UC3)
        return matToQImage(panorama);
    // A refcount of 1 means no other Mat sees the pixels, so swapping them in place goes
    // unnoticed. QImage needs rows and start aligned to 4 bytes: 1000 pixels packed tightly give a
    // step of 3000 and pass, 1001 give 3003 and take the copying path below.
    if (panorama.u && panorama.u->refcount == 1 && panorama.step[0] % 4 == 0
        && reinterpret_cast<std::uintptr_t>(panorama.data) % 4 == 0) {
        const int rows = panorama.rows, cols = panorama.cols;
#pragma omp parallel for schedule(static, 64)
        for (int y = 0; y < rows; ++y) {
            uchar *p = panorama.ptr(y);
            for (int x = 0; x < cols; ++x, p += 3)
                std::swap(p[0], p[2]);
        }
        // This second Mat header on the heap holds its own reference, so the pixels outlive the
        // release of `panorama`; the cleanup function deletes it once the last QImage sharing them
        // is gone.
        auto *owner = new cv::Mat(panorama);
        QImage image(
            owner->data, cols, rows, static_cast<int>(owner->step[0]), QImage::Format_RGB888,
            [](void *mat) { delete static_cast<cv::Mat *>(mat); }, owner);
        if (image.isNull()) {
            delete owner;
            return QImage();
        }
        panorama.release();
        return image;
    }
    QImage image(panorama.cols, panorama.rows, QImage::Format_RGB888);
    if (image.isNull())
        return QImage();
    // Wraps the image's own rows, stepping by bytesPerLine because QImage pads them (1001 pixels:
    // 3003 bytes, padded to 3004). Size and type already match, so cvtColor writes straight into
    // the image instead of allocating.
    cv::Mat rgb(image.height(), image.width(), CV_8UC3, image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    cv::cvtColor(panorama, rgb, cv::COLOR_BGR2RGB);
    panorama.release();
    return image;
}

std::atomic<PictureStitch::ComposeProbe> g_composeProbe{nullptr};
std::atomic<PictureStitch::StageProbe> g_stageProbe{nullptr};

// A static run's progress as the engine's signals and the probes.
class StaticProgress final : public PanoramaFunctions::Progress
{
public:
    explicit StaticProgress(PictureStitch &engine)
        : m_engine(engine)
    {
    }

    void status(PictureStitch::Status status, int percentage) override
    {
        emit m_engine.sendStaticStitchStatus(status, percentage);
    }

    void stageEnded(const char *stage) override
    {
        // Loaded once into a local, so the pointer tested is the one called even if another thread
        // clears the probe in between.
        if (const PictureStitch::StageProbe probe = g_stageProbe.load())
            probe(stage);
    }

    void composing(int imageIndex) override
    {
        if (const PictureStitch::ComposeProbe probe = g_composeProbe.load())
            probe(imageIndex);
    }

    void imagesJoined(const std::vector<int> &joined, int total) override
    {
        QList<int> indices;
        for (int index : joined)
            indices << index;
        // With four stills and 0 and 2 joined, the log names 1 and 3; the search is skipped when
        // all were joined.
        if (indices.size() < total) {
            QList<int> leftOut;
            for (int i = 0; i < total; ++i)
                if (!indices.contains(i))
                    leftOut << i;
            qDebug() << "ss images left out, no overlap found with the others:" << leftOut;
        }
        emit m_engine.staticStitchImagesJoined(indices, total);
    }

private:
    PictureStitch &m_engine;
};

} // namespace

PictureStitch::PictureStitch(int staticStitching, QObject *parent)
    : QObject(parent)
    , m_staticStitching(staticStitching)
{
}

PictureStitch::~PictureStitch() = default;

void PictureStitch::setStaticStitching(int staticStitching)
{
    m_staticStitching = staticStitching;
}

void PictureStitch::setStitchMode(int mode)
{
    qDebug() << "setStitchMode" << mode;
    // onStart turns the mode into thresholds, while processPic reads it again before placing a
    // frame: a change during a live run switches fine matching at once, but the thresholds wait
    // for the next start.
    m_stitchMode = mode;
}

// Values are stored unchecked. A run works on the copy staticParams() returns, so a setter called
// meanwhile affects only later runs.
#define PICTURE_STITCH_PARAM_SETTER(name, type, member)                                                      \
    void PictureStitch::name(type value)                                                                     \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_staticMutex);                                                                   \
        m_params.member = value;                                                                             \
    }

PICTURE_STITCH_PARAM_SETTER(setFeatureType, int, featureType)
PICTURE_STITCH_PARAM_SETTER(setEstimatorType, int, estimatorType)
PICTURE_STITCH_PARAM_SETTER(setBundleAdjust, int, bundleAdjustType)
PICTURE_STITCH_PARAM_SETTER(setPanoramaStraighten, int, waveCorrectType)
PICTURE_STITCH_PARAM_SETTER(setProjectionType, int, warperType)
PICTURE_STITCH_PARAM_SETTER(setSeamFinder, int, seamFinderType)
PICTURE_STITCH_PARAM_SETTER(setExposureCompensation, int, exposureType)
PICTURE_STITCH_PARAM_SETTER(setMatchConfidence, float, matchConfidence)
PICTURE_STITCH_PARAM_SETTER(setPanoramaConfidence, float, panoramaConfidence)
PICTURE_STITCH_PARAM_SETTER(setBlendStrength, float, blendStrength)

#undef PICTURE_STITCH_PARAM_SETTER

PictureStitch::StaticParams PictureStitch::staticParams() const
{
    std::lock_guard<std::mutex> lock(m_staticMutex);
    return m_params;
}

int PictureStitch::checkStaticInputs(const std::vector<cv::Mat> &images)
{
    {
        // Copying the list copies Mat headers, not pixels: the caller must not write into the
        // stills afterwards.
        std::lock_guard<std::mutex> lock(m_staticMutex);
        m_staticImages = images;
    }
    if (images.size() < 2) {
        qDebug() << "ss Need more images!";
        return 1;
    }
    qDebug() << "ss image size:" << images.size();
    return 0;
}

std::vector<cv::Mat> PictureStitch::takeStaticImages()
{
    std::lock_guard<std::mutex> lock(m_staticMutex);
    // Returns a copy and leaves the member filled; resetStitch empties it when the run is over.
    return m_staticImages;
}

void PictureStitch::setComposeProbe(ComposeProbe probe)
{
    g_composeProbe = probe;
}

void PictureStitch::setStageProbe(StageProbe probe)
{
    g_stageProbe = probe;
}

void PictureStitch::staticStitchProcess()
{
    const StaticParams params = staticParams();
    const std::vector<cv::Mat> images = takeStaticImages();
    StaticProgress progress(*this);
    cv::Mat panorama;
    // On false neither a picture nor the 100 percent status is sent; an exception passes through
    // to onStart.
    if (!requirePanoramaFunctions().stitchStills(images, params, progress, panorama))
        return;
    emit showDstImg(panoramaImage(panorama), QRect(), true);
    emit sendStaticStitchStatus(STITCHING, 100);
}

void PictureStitch::setRegistrationState(double matchScale, double diffScale, cv::Point offset,
                                         cv::Point scaledOffset, int frameWidth, int frameHeight,
                                         double maxRotation, float fineMatchThreshold)
{
    // Stored as given, the fine match threshold included: it must already be in the units
    // initCanvas produces, that is, divided by the matching scale.
    m_matchScale = matchScale;
    m_diffScale = diffScale;
    m_offset = offset;
    m_scaledOffset = scaledOffset;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_maxRotation = maxRotation;
    m_fineMatchThreshold = fineMatchThreshold;
}

void PictureStitch::onStart()
{
    if (m_staticStitching == 1) {
        // The whole run happens inside this call; whatever ends it, the
        // engine is cleared and stays usable for the next run.
        try {
            staticStitchProcess();
        } catch (const std::exception &e) {
            emit sendStaticStitchStatus(ERROR_HOMO_ESTIMATION, 0);
            qDebug() << "staticStitchProcess error:" << e.what();
        }
        // Also drops the stills, so each static run needs a new checkStaticInputs call first.
        resetStitch();
        return;
    }
    if (m_running)
        return;
    m_running = true;
    m_firstFrame = true;
    m_frameSlot = 0;
    // Must be set anew for each run because initCanvas divides it by the matching scale: a 1920 x
    // 1080 frame has scale 0.66, making it about 3.04. Without this line the divisions would pile
    // up from run to run.
    m_fineMatchThreshold = 2.0f;
    const int mode = m_stitchMode;
    if (mode == FAST) {
        // A frame whose difference from the previous one exceeds this counts as moving and is not
        // placed, so FAST accepts far more motion than HIGH_QUALITY.
        m_stillThreshold = 30.0;
        m_maxRotation = 0.5;
    } else if (mode == HIGH_QUALITY) {
        m_stillThreshold = 1.5;
        m_maxRotation = 0.2;
    }
    resetStitch();
}

void PictureStitch::onRecvVideoFrame(VideoFrame frame)
{
    if (!m_running)
        return;
    cv::Mat mat = videoFrameToMat(frame);
    if (mat.empty()) {
        // A frame without pixels holds nothing to register: ask for the next.
        qDebug() << "PictureStitch: empty frame skipped";
        emit getNextVideoFrame();
        return;
    }
    // processPic flips the slot only after placing a frame, so an unplaced one is overwritten by
    // the next while the last placed one stays in the other slot.
    m_frames[m_frameSlot] = mat;
    m_rectColorIndex = 0;
    StitchResult result = STITCH_SUCCESS;
    try {
        result = processPic();
    } catch (const std::exception &e) {
        qDebug() << "processPic error:" << e.what();
        result = ERROR_EXPAND_CANVAS;
    }
    // Only these two results end the run; after a failed fine match or seam the next frame is
    // requested as usual.
    if (result == ERROR_INCONSISTENT_RESOLUTION || result == ERROR_EXPAND_CANVAS) {
        if (m_running)
            endRun();
        emit stitchFailed(result);
        return;
    }
    emit showCurRect(QRect(m_curPos.x, m_curPos.y, m_frameWidth, m_frameHeight), m_rectColors[m_rectColorIndex]);
    emit getNextVideoFrame();
}

void PictureStitch::onStop()
{
    if (m_running)
        endRun();
}

void PictureStitch::endRun()
{
    // Cleared before the signals go out, so an onStop reached from a directly connected slot does
    // nothing.
    m_running = false;
    m_matchScale = 1.0;
    m_diffScale = 1.0;
    // Has to precede resetStitch, which discards the canvas.
    emit showDstImg(croppedPanorama(), QRect(), true);
    emit showCurRect(QRect(), QColor());
    emit showRefRect(QRect(), QColor());
    resetStitch();
}

QImage PictureStitch::croppedPanorama() const
{
    if (m_canvas.isNull())
        return QImage();
    // x1 and y1 are exclusive. After a single 640 x 480 frame the bounds are 960, 720, 1600, 1200
    // on a 2560 x 1920 canvas, and the crop is 640 x 480.
    return m_canvas.copy(QRect(m_bounds.x0, m_bounds.y0, m_bounds.x1 - m_bounds.x0, m_bounds.y1 - m_bounds.y0));
}

void PictureStitch::resetStitch()
{
    // Sent from onStart too, so receivers get it when a live run begins as well as when a run
    // ends.
    emit stitchEnd();
    m_refGray.release();
    m_prevGray.release();
    m_frameView.release();
    m_refView.release();
    m_canvas = QImage();
    {
        std::lock_guard<std::mutex> lock(m_staticMutex);
        m_staticImages.clear();
    }
    m_frames[0].release();
    m_frames[1].release();
}

#include "moc_PictureStitch.cpp"
