// OpenCV's contrib functions (edge drawing, the guided filter, the WeChat QR
// detector) and zxing-cpp, which the program needs only when a user snaps to
// an edge, fuses a focus series or names a picture by its code. They live in
// liborvant_vision.so beside the core library and are opened on the first
// call, so that the program's start maps none of their libraries (ximgproc
// pulls in the image codecs with GDAL, the QR detector the dnn module with
// protobuf).
#pragma once

#include <QString>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/matx.hpp>

#include <vector>

class QImage;

// The Prewitt gradient operator of edge drawing.
constexpr int kEdgeDrawingPrewitt = 0;

// Edge-drawing parameters; a negative value keeps the library's default.
struct EdgeDrawingSettings
{
    int gradientOperator = -1; // 0 Prewitt, 1 Sobel, 2 Scharr, 3 LSD
    int gradientThreshold = -1;
    int anchorThreshold = -1;
    int minPathLength = -1;
    int minLineLength = -1;
};

class VisionExtras
{
public:
    virtual ~VisionExtras() = default;

    // Straight segments (x1, y1, x2, y2) found by edge drawing on a grey
    // picture; the edge map too when edgeImage is given. Throws cv::Exception
    // as the library does.
    virtual void edgeDrawingLines(const cv::Mat &grey, const EdgeDrawingSettings &settings,
                                  std::vector<cv::Vec4f> &lines, cv::Mat *edgeImage = nullptr) = 0;
    // Ellipses and circles (x, y, radius, a, b, angle) with default settings.
    virtual void edgeDrawingEllipses(const cv::Mat &grey, std::vector<cv::Vec6d> &ellipses) = 0;
    virtual void guidedFilter(const cv::Mat &guide, const cv::Mat &src, cv::Mat &dst, int radius, double eps,
                              int depth) = 0;
    // The QR detector alone on a reduced, grey, blurred copy of the
    // picture; empty when it finds nothing. A fresh scanner per call.
    virtual QString detectQrCode(const QImage &picture) = 0;
    // The zxing decoder first, the QR detector after; empty when nothing is found.
    virtual QString decodeCode(const QImage &picture) = 0;
};

// The functions, loaded on the first call from any thread; nullptr when the
// library cannot be opened (logged once), and the callers' features then
// find nothing.
VisionExtras *visionExtras();
// The library's file: liborvant_vision.so in the core library's folder.
QString visionLibraryPath();
