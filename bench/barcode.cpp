// Barcode scanning benchmark: BarcodeScanner::deocdeImage on a QR code, an
// inverted Data Matrix and a picture without code (the slowest path: both
// zxing passes, then the QR detector), at 1920x1080 and 3840x2160. Printed
// beside zxing-cpp's bare ReadBarcode and OpenCV's QRCodeDetector on the same
// pictures, and beside the sum of the bare decoder calls the scanner's path
// makes, whose difference is what the scanner adds.
#include "vision/BarcodeScanner.h"
#include "Smart/tests/CodePictures.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/wechat_qrcode.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace CodePictures;

namespace {

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds of one call.
double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

ZXing::DecodeHints scannerHints()
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::DataMatrix
                     | ZXing::BarcodeFormat::Aztec);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    return hints;
}

ZXing::ImageView view(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum, int(image.bytesPerLine())};
    return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::BGRX, int(image.bytesPerLine())};
}

// One zxing pass as the decoder makes it: the view, then upside down for
// PDF417 when nothing was found.
bool zxingPass(const ZXing::ImageView &v)
{
    if (ZXing::ReadBarcode(v, scannerHints()).isValid())
        return true;
    ZXing::DecodeHints pdf = scannerHints();
    pdf.setFormats(ZXing::BarcodeFormat::PDF417);
    return ZXing::ReadBarcode(v.rotated(180), pdf).isValid();
}

struct Case
{
    const char *name;
    QImage picture;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Keep the scanner's log lines out of the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir workDir; // no "./model" here: the detector runs without networks
    QDir::setCurrent(workDir.path());

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    std::printf("barcode benchmark, median of %d runs, milliseconds\n", runs);
    std::printf("%-22s %-10s %9s %11s %11s %11s %9s\n", "picture", "size", "scanner", "decoders'", "ReadBarcode",
                "QRCodeDet.", "added");

    cv::wechat_qrcode::WeChatQRCode wechat;
    cv::QRCodeDetector qrDetector;
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        const Case cases[] = {
            {"QR", place(zxingCode(ZXing::BarcodeFormat::QRCode, "benchmark QR 0042", 8), size, centre)},
            {"inverted Data Matrix",
             inverted(place(zxingCode(ZXing::BarcodeFormat::DataMatrix, "benchmark DM 0042", 8), size, centre))},
            {"no code", noCode(size)},
        };
        for (const Case &c : cases) {
            BarcodeScanner scanner;
            QString text;

            // The same decoder calls, bare: each conversion made beforehand.
            const ZXing::ImageView normal = view(c.picture);
            QImage invertedGrey = c.picture.convertToFormat(QImage::Format_Grayscale8);
            invertedGrey.invertPixels();
            const ZXing::ImageView inverse = view(invertedGrey);
            cv::Mat bgr(c.picture.height(), c.picture.width(), CV_8UC4, const_cast<uchar *>(c.picture.constBits()),
                        size_t(c.picture.bytesPerLine()));
            cv::Mat grey, reduced;
            cv::cvtColor(bgr, grey, cv::COLOR_BGRA2GRAY);
            const QSize small = BarcodeScanner::detectorInputSize(size);
            cv::resize(grey, reduced, cv::Size(small.width(), small.height()), 0, 0, cv::INTER_AREA);
            cv::GaussianBlur(reduced, reduced, cv::Size(7, 7), 11, 11);

            // Interleaved, so that a change of load on the machine hits all alike.
            std::vector<double> scanTimes, ownTimes, readTimes, detectorTimes;
            for (int i = 0; i < runs; ++i) {
                scanTimes.push_back(timeMs([&] { text = scanner.deocdeImage(c.picture); }));
                ownTimes.push_back(timeMs([&] {
                    if (zxingPass(normal) || zxingPass(inverse))
                        return;
                    wechat.detectAndDecode(reduced);
                }));
                readTimes.push_back(timeMs([&] { ZXing::ReadBarcode(normal, scannerHints()); }));
                detectorTimes.push_back(timeMs([&] {
                    std::vector<cv::Point> points;
                    qrDetector.detect(grey, points);
                }));
            }
            const double scan = median(scanTimes), own = median(ownTimes), readBarcode = median(readTimes),
                         opencvQr = median(detectorTimes);
            std::printf("%-22s %4dx%-5d %9.1f %11.1f %11.1f %11.1f %8.1f%%   \"%s\"\n", c.name, size.width(),
                        size.height(), scan, own, readBarcode, opencvQr, 100.0 * (scan - own) / own,
                        qPrintable(text));
        }
    }
    std::printf("scanner: deocdeImage; decoders': the bare zxing and detector calls of its path; "
                "added: what the scanner adds to them (target under 10 %%)\n"
                "ReadBarcode: one bare zxing pass; QRCodeDet.: OpenCV's QRCodeDetector locating the code "
                "(Debian's OpenCV is built without its decoder)\n");
    return 0;
}
