// PicAnalyse's live path: setters, start and stop, frame intake, frame
// selection of the hand-focus mode with its worker thread, and the fusion
// step shared by the direct mode and the worker.
#include "Smart/PicAnalyse.h"

#include "Smart/ImageAligner.h"
#include "frame/MatConversions.h"

#include <QDebug>
#include <QElapsedTimer>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <exception>

PicAnalyse::PicAnalyse(int staticFusion, QObject *parent) : QObject(parent), m_staticFusion(staticFusion) {}

// Clearing the flag before joinWorker takes the lock is what lets the worker leave its loop.
// Destroying a std::thread that is still joinable would terminate the program.
PicAnalyse::~PicAnalyse()
{
    m_running = false;
    joinWorker();
}

void PicAnalyse::setImgFilterMode(int mode)
{
    qDebug() << "Fusion setImgFilterMode" << mode;
    m_filterMode = mode;
}

void PicAnalyse::setFusionMode(int mode)
{
    qDebug() << "Fusion setFusionMode" << mode;
    m_fusionMode = mode;
}

void PicAnalyse::setImgAlign(bool align)
{
    qDebug() << "Fusion setImgAlign" << align;
    m_imgAlign = align;
}

void PicAnalyse::setStaticFusion(int staticFusion)
{
    m_staticFusion = staticFusion;
}

int PicAnalyse::queuedFrameCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_frameQueue.size());
}

// A value of 1 in m_staticFusion makes this a blocking static run that works beside a live one.
// Any other value starts a live run, or does nothing if one is already going.
void PicAnalyse::onStart()
{
    if (m_staticFusion.load() == 1) {
        try {
            staticFusionProcess();
        } catch (const std::exception &e) {
            // cv::Exception, bad_alloc and the rest end the run alike.
            qWarning().noquote() << "staticFusionProcess error:" << e.what();
            emit sendStaticFusionStatus(ParameterError, m_progress);
        }
        if (m_running) {
            // A live run goes on: only the static list is let go.
            std::lock_guard<std::mutex> lock(m_staticMutex);
            m_staticImages.clear();
        } else {
            clearBuffers();
        }
        return;
    }
    if (m_running)
        return;
    joinWorker(); // a worker that ended by a failure
    ++m_runId;
    m_running = true;
    m_firstFrame = true;
    m_bestScore = -1.0;
    m_selectCounter = 0;
    clearBuffers();
    // Started last, because the loop tests m_running at once and uses the buffers cleared above.
    // joinWorker has to come first too: assigning to a joinable std::thread terminates the
    // program.
    if (m_filterMode.load() == 1)
        m_thread = std::thread(&PicAnalyse::fusionThreadLoop, this, m_runId);
}

// Silent when no run is going, so a stop that follows a failure or a size change sends no second
// fusionEnd.
void PicAnalyse::onStop()
{
    if (!m_running)
        return;
    stopLiveFusion();
    emit fusionEnd(Finished);
}

// Only the queue, pyramid, gains and static list are cleared under a lock. The pictures are not,
// so the worker must be joined before this is called during a live run.
void PicAnalyse::clearBuffers()
{
    m_curFrame.release();
    m_fusedImg.release();
    m_lastSelected.release();
    m_candidate.release();
    m_alignRef.release();
    {
        std::lock_guard<std::mutex> lock(m_staticMutex);
        m_staticImages.clear();
    }
    m_fusedSaliency.release();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frameQueue.clear();
    m_pyramid.clear();
    m_levelGains.clear();
}

void PicAnalyse::joinWorker()
{
    {
        // Under the lock, so that a worker about to wait cannot miss it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cond.notify_all();
    }
    // Joined with the lock released, since a worker waking from its wait must take m_mutex again
    // before it can leave.
    if (m_thread.joinable())
        m_thread.join();
}

// Must not run on the worker, which would then join itself. The buffers go only after the join,
// because a fusion step in progress still uses them; frames left in the queue are dropped.
void PicAnalyse::stopLiveFusion()
{
    if (!m_running)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = false;
    }
    joinWorker();
    clearBuffers();
}

// The worker's report is queued and can arrive late. If run 1 fails and a stop and a start are
// handled before its report, m_runId is 2 and the report carrying 1 is ignored.
void PicAnalyse::endRunAfterFailure(int runId)
{
    if (!m_running || runId != m_runId)
        return;
    stopLiveFusion();
    emit fusionEnd(FusionFailed);
}

// Each getNextVideoFrame asks for one more frame, so intake runs at the pace of processing.
// Skipped and unselected frames ask as well, or the run would stall; the paths that end the run do
// not.
void PicAnalyse::onRecvVideoFrame(VideoFrame frame)
{
    if (!m_running)
        return;
    if (frame.isEmpty()) {
        qDebug() << "Fusion skips an empty frame";
        emit getNextVideoFrame();
        return;
    }
    if (!m_firstFrame && (frame.width() != m_frameSize.width || frame.height() != m_frameSize.height)) {
        stopLiveFusion();
        emit fusionEnd(FrameSizeChanged);
        return;
    }
    try {
        m_curFrame = videoFrameToMat(frame);
        processFrame();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Fusion failed:" << e.what();
        stopLiveFusion();
        emit fusionEnd(FusionFailed);
        return;
    }
    emit getNextVideoFrame();
}

void PicAnalyse::publish(const cv::Mat &picture)
{
    emit showDstPix(QPixmap::fromImage(matToQImage(picture), Qt::NoFormatConversion));
}

void PicAnalyse::processFrame()
{
    if (m_firstFrame) {
        if (m_curFrame.empty()) {
            qDebug() << "Fusion skips an empty frame";
            return;
        }
        const double pixels = double(m_curFrame.rows) * m_curFrame.cols;
        // The budget counts pixels while the factor applies to each side, hence the root. A
        // 4000x3000 frame with a budget of 750000 gives sqrt(0.0625) = 0.25, and the selection
        // budget of 187500 gives 0.125.
        m_scaleFactor = std::sqrt(m_pixelBudget / pixels);
        qDebug() << "Fusion scale factor:" << m_scaleFactor;
        m_selectScale = std::sqrt(m_selectPixelBudget / pixels);
        if (m_imgAlign) {
            // Levels follow from a 32nd of the longer side: 1920 gives 60, log2 is about 5.9, so 6
            // levels.
            m_alignLevels = int(std::ceil(std::log2(std::max(m_curFrame.rows, m_curFrame.cols) * 0.03125)));
            qDebug() << "Fusion pyramid level:" << m_alignLevels;
            m_liveTransform = cv::Matx23f(1, 0, 0, 0, 1, 0);
        }
        if (m_fusionMode.load() == 2) {
            std::vector<cv::Mat> pyramid;
            std::vector<float> gains;
            buildLaplacianPyramid(m_curFrame, m_pyramidLevels, pyramid, gains);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pyramid = std::move(pyramid);
            m_levelGains = std::move(gains);
        }
        m_frameSize = m_curFrame.size();
        m_fusedImg = m_curFrame;
        publish(m_fusedImg);
        m_lastSelected = m_curFrame;
        m_alignRef = m_curFrame;
        m_firstFrame = false;
        return;
    }

    const int filterMode = m_filterMode.load();
    if (filterMode == 1) {
        // With a window of 10, frames 1 to 9 return after scoring; the tenth is scored and then
        // falls through to the selection in the same call.
        if (m_selectCounter < m_selectWindow) {
            if (!m_curFrame.empty()) {
                const double s = focusScore(m_curFrame, 2.5 * m_selectScale);
                if (s > m_bestScore) {
                    m_bestScore = s;
                    m_candidate = m_curFrame;
                }
            }
            ++m_selectCounter;
            if (m_selectCounter < m_selectWindow)
                return;
        }
        m_selectCounter = 0;
        m_bestScore = 0.0;
        if (m_candidate.empty())
            return;
        const double d = frameDifference(m_lastSelected, m_candidate, m_selectScale);
        // Moved on even if the candidate is dropped below, so the next winner is compared with
        // this one and not with the last picture fused.
        m_lastSelected = m_candidate;
        if (d < 0.01)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // With three frames waiting the new one is dropped, so a slow worker neither blocks
            // the engine thread nor lets memory grow.
            if (m_frameQueue.size() < 3)
                m_frameQueue.push_back(m_candidate.clone());
        }
        m_cond.notify_one();
    } else if (filterMode == 0) {
        QElapsedTimer timer;
        timer.start();
        if (!m_curFrame.empty() && !m_fusedImg.empty()) {
            m_fusedImg = fusionStep(m_curFrame);
            publish(m_fusedImg);
        }
        qDebug() << "Fusion cost time:" << timer.elapsed() << "ms";
    }
}

cv::Mat PicAnalyse::fusionStep(cv::Mat frame)
{
    if (m_fusionStepHook)
        m_fusionStepHook(frame);
    if (m_imgAlign) {
        const cv::Matx23f n = estimateLiveTransform(frame, m_alignRef, m_alignLevels, m_scaleFactor);
        m_alignRef = frame.clone();
        const cv::Matx23f &o = m_liveTransform;
        // Estimates are made between successive unwarped frames, so they are chained: o first,
        // then n. Only scale and shift per axis are kept. Scale 1.02 and shift 5 followed by 1.01
        // and 2 give scale 1.0302 and shift 1.01 * 5 + 2 = 7.05.
        m_liveTransform = cv::Matx23f(n(0, 0) * o(0, 0), 0.f, n(0, 0) * o(0, 2) + n(0, 2), //
                                      0.f, n(1, 1) * o(1, 1), n(1, 1) * o(1, 2) + n(1, 2));
        cv::Mat warped;
        cv::warpAffine(frame, warped, cv::Mat(m_liveTransform), m_fusedImg.size(), cv::INTER_CUBIC,
                       cv::BORDER_REPLICATE);
        frame = warped;
    }
    switch (m_fusionMode.load()) {
    case 1: {
        cv::Mat out;
        guideFilterFusion({frame, m_fusedImg}, m_scaleFactor, 5, out);
        return out;
    }
    case 2: {
        // Starts as the current fused picture, which is therefore kept when MSFusion returns 0 and
        // leaves it unchanged.
        cv::Mat out = m_fusedImg;
        MSFusion(frame, m_pyramid, m_levelGains, out);
        return out;
    }
    default:
        return fastFusion(frame, m_fusedImg, m_fusedSaliency, m_scaleFactor);
    }
}

void PicAnalyse::fusionThreadLoop(int runId)
{
    while (m_running) {
        cv::Mat frame;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Tested again after every wake-up, since a wait may end without a notification. An
            // empty queue past this loop means the run was stopped.
            while (m_frameQueue.empty()) {
                if (!m_running)
                    break;
                m_cond.wait(lock);
            }
            if (m_frameQueue.empty())
                break;
            frame = m_frameQueue.front();
            m_frameQueue.pop_front();
        }
        QElapsedTimer timer;
        timer.start();
        if (!frame.empty() && !m_fusedImg.empty()) {
            // An exception leaving a thread function would terminate the program.
            try {
                m_fusedImg = fusionStep(frame);
                publish(m_fusedImg);
            } catch (const std::exception &e) {
                // The engine thread ends the run; this worker takes no more.
                qWarning().noquote() << "Fusion failed:" << e.what();
                // Queued to this object's thread, because ending the run joins the worker and
                // cannot be done from here.
                QMetaObject::invokeMethod(
                    this, [this, runId] { endRunAfterFailure(runId); }, Qt::QueuedConnection);
                break;
            }
        }
        qDebug() << "Fusion cost time:" << timer.elapsed() << "ms";
    }
    qDebug() << "Fusion thread is closed...";
}

#include "moc_PicAnalyse.cpp"
