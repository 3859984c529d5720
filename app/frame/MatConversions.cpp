// Bridges between VideoFrames, QImages and OpenCV matrices.
#include "frame/MatConversions.h"

#include <QVector>

#include <libyuv.h>
#include <opencv2/imgproc.hpp>

#include "frame/AlignedMalloc.h"
#include "frame/I420BufferInterface.h"
#include "frame/RGB24Buffer.h"

namespace {

// Grey ramp for single-channel images; a function-local static is built
// once even under concurrent first use.
const QVector<QRgb> &greyColorTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> t(256);
        // Index i maps to opaque grey i, so the bytes of a grey image show as they are.
        for (int i = 0; i < 256; ++i)
            t[i] = qRgba(i, i, i, 255);
        return t;
    }();
    return table;
}

} // namespace

// Gives a BGR matrix with its own pixels, usable after the frame is gone; it is empty for an empty
// frame and for kinds other than I420 and RGB24.
cv::Mat videoFrameToMat(const VideoFrame &frame)
{
    if (frame.isEmpty())
        return cv::Mat();
    const auto source = frame.videoFrameBuffer();
    const int w = frame.width();
    const int h = frame.height();
    cv::Mat bgr;
    if (const I420BufferInterface *yuv = source->GetI420()) {
        const int cw = (w + 1) / 2;
        const int ch = (h + 1) / 2;
        // cvtColor wants the three planes in one gapless block, so the frame's row padding is
        // dropped. For 640 x 480 that is 720 rows of 640 bytes, with U at byte 307200 and V at
        // 384000.
        cv::Mat packed(h + ch, w, CV_8UC1);
        libyuv::CopyPlane(yuv->DataY(), yuv->StrideY(), packed.data, w, w, h);
        // OpenCV's I420 layout: U then V, each as rows of width / 2 bytes.
        std::uint8_t *u = packed.data + static_cast<std::size_t>(w) * h;
        libyuv::CopyPlane(yuv->DataU(), yuv->StrideU(), u, cw, cw, ch);
        libyuv::CopyPlane(yuv->DataV(), yuv->StrideV(), u + static_cast<std::size_t>(cw) * ch, cw, cw, ch);
        cv::cvtColor(packed, bgr, cv::COLOR_YUV2BGR_I420);
        return bgr;
    }
    if (source->type() == VideoFrameBuffer::Type::RGB24) {
        const auto &rgb = static_cast<const RGB24BufferInterface &>(*source);
        // Only a header over the frame's shared memory, so it must not be written to.
        const cv::Mat wrapped(h, w, CV_8UC3, const_cast<std::uint8_t *>(rgb.Data()),
                              static_cast<std::size_t>(rgb.Stride()));
        cv::cvtColor(wrapped, bgr, cv::COLOR_RGB2BGR);
        return bgr;
    }
    return cv::Mat();
}

QImage matToQImage(const cv::Mat &mat)
{
    if (mat.empty())
        return QImage();
    switch (mat.type()) {
    case CV_8UC1: {
        const int rowBytes = mat.cols;
        auto *block = static_cast<std::uint8_t *>(
            AlignedMalloc(static_cast<std::size_t>(rowBytes) * mat.rows, PixelBlockAlignment));
        if (!block)
            return QImage();
        libyuv::CopyPlane(mat.data, static_cast<int>(mat.step), block, rowBytes, mat.cols, mat.rows);
        // The image takes over the block: Qt calls AlignedFree on it when the last image sharing
        // the pixels goes. The row length is passed in because these rows are not padded to 4
        // bytes.
        QImage image(block, mat.cols, mat.rows, rowBytes, QImage::Format_Indexed8, AlignedFree, block);
        image.setColorTable(greyColorTable());
        return image;
    }
    case CV_8UC3:
        // Format_RGB888 reads the matrix's B, G, R bytes as R, G, B, and the swap puts the colours
        // right.
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_RGB888).rgbSwapped();
    case CV_8UC4:
        // This constructor borrows the matrix's memory, so copy() is needed for the image to
        // outlive it.
        return QImage(mat.data, mat.cols, mat.rows, static_cast<int>(mat.step), QImage::Format_ARGB32).copy();
    default:
        return QImage();
    }
}

cv::Mat QImageToMat(const QImage &image)
{
    if (image.isNull())
        return cv::Mat();
    // The wrappers only read; OpenCV's constructor wants a non-const pointer.
    auto *bits = const_cast<uchar *>(image.constBits());
    // Rows may carry padding, so the real row length is used: five RGB888 pixels take 15 bytes,
    // usually stored as 16.
    const auto step = static_cast<std::size_t>(image.bytesPerLine());
    cv::Mat result;
    switch (image.format()) {
    case QImage::Format_Indexed8:
        return cv::Mat(image.height(), image.width(), CV_8UC1, bits, step).clone();
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        // On little-endian machines these pixels lie in memory as B, G, R, A; the alpha is
        // dropped.
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC4, bits, step), result, cv::COLOR_BGRA2BGR);
        return result;
    case QImage::Format_ARGB32_Premultiplied:
        // What a displayed pixmap turns into: the colour is taken back out
        // of the alpha first, so partly transparent pixels keep their hue.
        return QImageToMat(image.convertToFormat(QImage::Format_ARGB32));
    case QImage::Format_RGB888:
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC3, bits, step), result, cv::COLOR_RGB2BGR);
        return result;
    default:
        qWarning() << "QImageToMat: image format" << int(image.format()) << "cannot be converted";
        return cv::Mat();
    }
}
