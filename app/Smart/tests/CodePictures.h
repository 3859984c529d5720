// Test pictures of codes, rendered at run time with zxing-cpp's writer and
// OpenCV's QR encoder, then placed, turned, inverted and noised as a case
// needs. Shared by the scanner tests and the barcode benchmark.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <cstdint>
#include <random>
#include <string>

namespace CodePictures {

// Black modules on white, `scale` pixels per module, with a quiet zone.
inline QImage zxingCode(ZXing::BarcodeFormat format, const std::string &utf8Text, int scale,
                        int linearHeight = 60)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    const bool linear = format == ZXing::BarcodeFormat::EAN13 || format == ZXing::BarcodeFormat::Code128;
    writer.setMargin(linear ? 10 : 1);
    const ZXing::BitMatrix bits = writer.encode(utf8Text, 0, linear ? 1 : 0);
    const int quiet = linear ? 0 : 4 * scale;
    const int height = linear ? linearHeight : bits.height() * scale;
    QImage image(bits.width() * scale + 2 * quiet, height + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y + quiet);
        const int by = linear ? 0 : y / scale;
        for (int x = 0; x < bits.width() * scale; ++x)
            row[x + quiet] = bits.get(x / scale, by) ? 0 : 255;
    }
    return image;
}

// A QR code from OpenCV's encoder.
inline QImage opencvQrCode(const std::string &utf8Text, int scale)
{
    cv::Ptr<cv::QRCodeEncoder> encoder = cv::QRCodeEncoder::create();
    cv::Mat code;
    encoder->encode(utf8Text, code);
    cv::Mat big;
    cv::resize(code, big, cv::Size(), scale, scale, cv::INTER_NEAREST);
    cv::copyMakeBorder(big, big, 4 * scale, 4 * scale, 4 * scale, 4 * scale, cv::BORDER_CONSTANT, cv::Scalar(255));
    QImage image(big.cols, big.rows, QImage::Format_Grayscale8);
    for (int y = 0; y < big.rows; ++y)
        memcpy(image.scanLine(y), big.ptr(y), big.cols);
    return image;
}

// `code` turned by `degrees` about its centre, drawn centred at `centre` of
// a light grey canvas of the given size, as an RGB32 picture.
inline QImage place(const QImage &code, QSize canvas, QPointF centre, double degrees = 0.0,
                    QRgb background = qRgb(235, 235, 235))
{
    QImage picture(canvas, QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, degrees != 0.0 && int(degrees) % 90 != 0);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    painter.end();
    return picture;
}

// The code's dark modules at `dark` and light ones at `light`, as a code
// printed faintly or lit badly shows.
inline QImage lowContrast(const QImage &code, int dark, int light)
{
    QImage grey = code.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        uchar *row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = uchar(row[x] < 128 ? dark : light);
    }
    return grey;
}

// `count` white scratches of the given width across the code, at places
// drawn from `seed`.
inline QImage scratched(const QImage &code, int count, int width, unsigned seed)
{
    QImage picture = code.convertToFormat(QImage::Format_Grayscale8);
    std::mt19937 random(seed);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::white, width));
    for (int i = 0; i < count; ++i) {
        const QPointF from(random() % picture.width(), random() % picture.height());
        const QPointF to(random() % picture.width(), random() % picture.height());
        painter.drawLine(from, to);
    }
    return picture;
}

inline QImage inverted(QImage picture)
{
    picture.invertPixels();
    return picture;
}

// A picture with no code: smooth gradients with some texture, repeatable.
inline QImage noCode(QSize size)
{
    cv::Mat mat(size.height(), size.width(), CV_8UC3);
    for (int y = 0; y < mat.rows; ++y) {
        auto *row = mat.ptr<cv::Vec3b>(y);
        for (int x = 0; x < mat.cols; ++x)
            row[x] = cv::Vec3b(uchar(x * 255 / mat.cols), uchar(y * 255 / mat.rows), uchar((x + y) % 200));
    }
    std::mt19937 random(7);
    for (int i = 0; i < 60; ++i) {
        const cv::Point c(int(random() % mat.cols), int(random() % mat.rows));
        cv::circle(mat, c, int(random() % (mat.rows / 8)) + 5,
                   cv::Scalar(random() % 256, random() % 256, random() % 256), cv::FILLED);
    }
    QImage image(mat.cols, mat.rows, QImage::Format_RGB888);
    for (int y = 0; y < mat.rows; ++y)
        memcpy(image.scanLine(y), mat.ptr(y), size_t(mat.cols) * 3);
    return image.convertToFormat(QImage::Format_RGB32);
}

// A one-pixel checkerboard of +-amplitude over the picture: the binarizer
// of zxing sees every other pixel flip, a blur removes it.
inline QImage checkerNoise(const QImage &source, int amplitude)
{
    QImage picture = source.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int v = row[x] + (((x + y) & 1) ? amplitude : -amplitude);
            row[x] = uchar(std::clamp(v, 0, 255));
        }
    }
    return picture;
}

} // namespace CodePictures
