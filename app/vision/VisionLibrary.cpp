// liborvant_vision.so: the functions of foundation/VisionExtras.h over
// OpenCV's ximgproc and WeChat QR modules and zxing-cpp. The core library
// opens it on first use through the one exported entry point below.
#include "foundation/VisionExtras.h"
#include "vision/BarcodeScanner.h"

#include <QtGlobal>

#include <opencv2/ximgproc/edge_drawing.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

namespace {

// Keeps no data of its own: each call builds its OpenCV detector or scanner as a local and drops
// it on return, so no setting or result carries over into the next call.
class VisionLibrary final : public VisionExtras
{
public:
    void edgeDrawingLines(const cv::Mat &grey, const EdgeDrawingSettings &settings, std::vector<cv::Vec4f> &lines,
                          cv::Mat *edgeImage) override
    {
        cv::Ptr<cv::ximgproc::EdgeDrawing> ed = cv::ximgproc::createEdgeDrawing();
        cv::ximgproc::EdgeDrawing::Params &p = ed->params;
        // A negative setting keeps the value createEdgeDrawing() put into params, while zero is
        // passed on as a real value: a minLineLength of -1 leaves the default, 0 replaces it.
        if (settings.gradientOperator >= 0)
            p.EdgeDetectionOperator = settings.gradientOperator;
        if (settings.gradientThreshold >= 0)
            p.GradientThresholdValue = settings.gradientThreshold;
        if (settings.anchorThreshold >= 0)
            p.AnchorThresholdValue = settings.anchorThreshold;
        if (settings.minPathLength >= 0)
            p.MinPathLength = settings.minPathLength;
        if (settings.minLineLength >= 0)
            p.MinLineLength = settings.minLineLength;
        // Must come before the two reads below, which both return results of this edge pass; the
        // parameters have to be in place by now as well.
        ed->detectEdges(grey);
        if (edgeImage)
            ed->getEdgeImage(*edgeImage);
        ed->detectLines(lines);
    }

    void edgeDrawingEllipses(const cv::Mat &grey, std::vector<cv::Vec6d> &ellipses) override
    {
        cv::Ptr<cv::ximgproc::EdgeDrawing> ed = cv::ximgproc::createEdgeDrawing();
        ed->detectEdges(grey);
        ed->detectEllipses(ellipses);
    }

    void guidedFilter(const cv::Mat &guide, const cv::Mat &src, cv::Mat &dst, int radius, double eps,
                      int depth) override
    {
        cv::ximgproc::guidedFilter(guide, src, dst, radius, eps, depth);
    }

    QString detectQrCode(const QImage &picture) override
    {
        BarcodeScanner scanner;
        return scanner.decodeWithWeChatQRCode(picture);
    }

    QString decodeCode(const QImage &picture) override
    {
        BarcodeScanner scanner;
        return scanner.deocdeImage(picture);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT VisionExtras *orvantVisionExtras()
{
    // Built on the first call, and C++ guarantees that happens once even if threads race here. The
    // caller borrows the pointer and must not delete it.
    static VisionLibrary library;
    return &library;
}
