// PicAnalyse's static path: the list of stills, its checks, the alignment of
// the series onto its last picture, and the run with its progress.
#include "Smart/PicAnalyse.h"

#include "Smart/ImageAligner.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <cmath>

// The list is stored even when it is too short; the return value only tells whether a run could
// use it (0 for two or more pictures, 1 otherwise). Copying cv::Mat copies headers, so the pixels
// stay shared with the caller.
int PicAnalyse::setStaticImages(const std::vector<cv::Mat> &images)
{
    {
        std::lock_guard<std::mutex> lock(m_staticMutex);
        m_staticImages = images;
    }
    if (images.size() >= 2)
        return 0;
    qDebug() << "sf lack of images.";
    return 1;
}

void PicAnalyse::setStaticAlignMode(int mode)
{
    m_staticAlignMode = mode;
}

void PicAnalyse::setStaticFusionMethod(int method)
{
    m_staticMethod = method;
}

void PicAnalyse::setGFFDetailClarity(int value)
{
    m_gffDetailClarity = value;
}

void PicAnalyse::setMSDetailClarity(double value)
{
    m_msDetailClarity = value;
}

void PicAnalyse::setMSTotalBrightness(double value)
{
    m_msTotalBrightness = value;
}

void PicAnalyse::setMSBackgroundBrightness(double value)
{
    m_msBackgroundBrightness = value;
}

void PicAnalyse::reportProgress(int progress)
{
    emit sendStaticFusionStatus(Processing, progress);
}

// Reads pictures[0] before any check, so the list must not be empty; staticFusionProcess rules
// that out first.
bool PicAnalyse::staticListUsable(const std::vector<cv::Mat> &pictures, int method, int alignMode) const
{
    const cv::Mat &first = pictures[0];
    for (const cv::Mat &p : pictures) {
        if (p.empty() || p.type() != CV_8UC3 || p.size() != first.size()) {
            qWarning() << "sf refused list: pictures must be non-empty 8-bit BGR of one size";
            return false;
        }
    }
    const int larger = std::max(first.rows, first.cols);
    // The level count in alignStaticImages is ceil(log2(larger / 32)): 33 pixels give 1 level, 32
    // give 0.
    if (alignMode != 0 && larger <= 32) {
        qWarning() << "sf refused list: alignment needs pictures larger than 32 pixels";
        return false;
    }
    // At 16 pixels log2(16 * 0.0625) is 0, so the pyramid is just its base; smaller sizes would
    // take the logarithm below zero.
    if (method == 3 && larger < 16) {
        qWarning() << "sf refused list: multi-scale fusion needs pictures of at least 16 pixels";
        return false;
    }
    return true;
}

int PicAnalyse::staticFusionProcess()
{
    m_progress = 0;
    std::vector<cv::Mat> pictures;
    {
        std::lock_guard<std::mutex> lock(m_staticMutex);
        // The run works on its own list: alignment replaces entries here without touching the
        // stored stills, and the lock is not held during the fusion.
        pictures = m_staticImages;
    }
    const int n = int(pictures.size());
    const int method = m_staticMethod.load();
    const int alignMode = m_staticAlignMode.load();
    int result;
    cv::Mat fused;
    if (n < 2) {
        qDebug() << "sf Lack of images.";
        result = LackOfImages;
    } else if ((method != 0 && method != 3) || !staticListUsable(pictures, method, alignMode)) {
        result = ParameterError;
    } else {
        alignStaticImages(pictures, alignMode);
        if (m_fusionStepHook)
            m_fusionStepHook(pictures[0]);
        if (method == 0) {
            const cv::Mat &first = pictures[0];
            // Shrinks the saliency maps to the pixel budget and never enlarges them: 4000 x 3000
            // pictures under a budget of 3000000 give sqrt(0.25) = 0.5.
            const double f = std::min(1.0, std::sqrt(m_pixelBudget / (double(first.rows) * first.cols)));
            m_scaleFactor = f;
            const int detail = m_gffDetailClarity.load();
            qDebug().nospace() << "guideFilterFusion, img size=" << n << ", factor=" << f
                               << ", detailClarity=" << detail;
            result = guideFilterFusion(pictures, f, detail, fused);
        } else {
            result = multiScaleStaticFusion(pictures, fused);
        }
    }
    if (result == 0)
        publish(fused);
    emit sendStaticFusionStatus(Status(result), m_progress);
    return result;
}

// Walks from the last picture back to the first, registering each with its later neighbour and
// chaining the steps; the last picture itself is never warped.
void PicAnalyse::alignStaticImages(std::vector<cv::Mat> &pictures, int mode)
{
    if (mode == 0)
        return;
    qDebug() << "alignStaticImages, mode=" << mode;
    const int n = int(pictures.size());
    const cv::Mat &last = pictures[n - 1];
    const int levels = int(std::ceil(std::log2(std::max(last.rows, last.cols) * 0.03125)));
    qDebug() << "alignStaticImages pyramid level:" << levels;

    ImageAligner aligner(3, 0.1);
    cv::Mat reference = pictures[n - 1];
    cv::Matx23d a(1, 0, 0, 0, 1, 0);
    for (int i = n - 2, k = 0; i >= 0; --i, ++k) {
        cv::Vec3f p(0.f, 0.f, 0.f);
        // Every picture starts from the full budget: the coarsest level
        // finds the large shifts, the finer ones refine.
        aligner.maxIterations = 3;
        aligner.align(reference, pictures[i], p, levels, mode);
        // Taken before the entry is replaced below, so the next picture is registered against the
        // unwarped neighbour and p describes that one step only.
        reference = pictures[i];
        const double s = double(p[2]) + 1.0;
        // Appends this step to the chain, mapping the last picture's coordinates into picture i,
        // as WARP_INVERSE_MAP expects. Only scale and shift are carried: an earlier shift of 10
        // with s = 1.01 and p[0] = 2 becomes 12.1.
        a = cv::Matx23d(s * a(0, 0), 0, s * a(0, 2) + p[0], 0, s * a(1, 1), s * a(1, 2) + p[1]);
        cv::Mat warped;
        cv::warpAffine(pictures[i], warped, cv::Mat(a), reference.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REPLICATE);
        pictures[i] = warped;
        // Ends at 80 for any n, leaving 20 for the fusion: five pictures give 32, 48, 64, 80.
        m_progress = (160 + 80 * k) / n;
        reportProgress(m_progress);
    }
}
