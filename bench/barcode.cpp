// Barcode scanning benchmark: BarcodeScanner::deocdeImage and its zxing
// decoder alone on a QR code, an inverted Data Matrix, a faint QR code, a
// scratched PDF417 and a picture without code (the slowest path: both zxing
// passes, then the QR detector), at 1920x1080 and 3840x2160. Printed beside
// zxing-cpp's multi-result reader (ReadBarcodes, one pass with the scanner's
// hints) and OpenCV's QRCodeDetector on the same pictures, with the
// decoder's time over ReadBarcodes' (target at most 1.2) and what the scanner
// adds to its decoder and detector calls.
#include "vision/BarcodeDecoder.h"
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

// Takes its list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: of 4 times, index 2, the third smallest. The list must not be
// empty, which main ensures by making at least one run.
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

// Names the same four formats as scannerDecoder() and also tries harder, so that the printed ratio
// compares searches for the same codes.
ZXing::DecodeHints scannerHints()
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::DataMatrix
                     | ZXing::BarcodeFormat::Aztec);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    return hints;
}

// Wraps the picture's pixels without copying them, so the image must outlive the view. Anything
// but Grayscale8 is read as four bytes per pixel in the order blue, green, red, unused, which is
// how a 32-bit RGB QImage lies in memory on a little-endian machine.
ZXing::ImageView view(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum, int(image.bytesPerLine())};
    return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::BGRX, int(image.bytesPerLine())};
}

BarcodeDecoder scannerDecoder()
{
    BarcodeDecoder decoder;
    decoder.setEnabledDecoders(BarcodeDecoder::DecoderFormat_QR_CODE | BarcodeDecoder::DecoderFormat_PDF_417
                               | BarcodeDecoder::DecoderFormat_DATA_MATRIX | BarcodeDecoder::DecoderFormat_Aztec);
    // Asking for both sources lets the inverted Data Matrix be read, and makes a picture without
    // code cost both passes.
    decoder.setImageSourceFilter(BarcodeDecoder::SourceFilter_ImageNormal | BarcodeDecoder::SourceFilter_ImageInverted);
    decoder.setTryHarder(true);
    return decoder;
}

struct Case
{
    const char *name;
    QImage picture;
};

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is built, because Qt picks its platform plugin
    // there; with it the benchmark needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Keep the scanner's log lines out of the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir workDir; // no "./model" here: the detector runs without networks
    QDir::setCurrent(workDir.path());

    // atoi gives 0 for text that is no number, which max raises to 1, so median() has at least one
    // time to pick from.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    std::printf("barcode benchmark, median of %d runs, milliseconds\n", runs);
    std::printf("%-22s %-10s %9s %9s %12s %7s %11s %8s\n", "picture", "size", "scanner", "decoder", "ReadBarcodes",
                "ratio", "QRCodeDet.", "added");

    // Built without model files, like the scanner's own detector in this empty folder, and outside
    // the loops so that its construction is not timed.
    cv::wechat_qrcode::WeChatQRCode wechat;
    cv::QRCodeDetector qrDetector;
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        // Both QR rows encode the same text with the same arguments, so what separates their times
        // is the lowered contrast.
        const Case cases[] = {
            {"QR", place(zxingCode(ZXing::BarcodeFormat::QRCode, "benchmark QR 0042", 8), size, centre)},
            {"inverted Data Matrix",
             inverted(place(zxingCode(ZXing::BarcodeFormat::DataMatrix, "benchmark DM 0042", 8), size, centre))},
            {"faint QR", place(lowContrast(zxingCode(ZXing::BarcodeFormat::QRCode, "benchmark QR 0042", 8), 120, 200),
                               size, centre)},
            {"scratched PDF417",
             place(scratched(zxingCode(ZXing::BarcodeFormat::PDF417, "benchmark PDF417 0042", 3), 12, 1, 12), size,
                   centre)},
            {"no code", noCode(size)},
        };
        for (const Case &c : cases) {
            // Scanner and decoder are made anew for each picture but before the timed calls, so
            // setting them up does not count.
            BarcodeScanner scanner;
            const BarcodeDecoder decoder = scannerDecoder();
            QString text, decoded;

            const ZXing::ImageView normal = view(c.picture);
            // Shares the picture's memory. The const_cast is there because this constructor wants
            // a writable pointer; cvtColor only reads from it.
            cv::Mat bgr(c.picture.height(), c.picture.width(), CV_8UC4, const_cast<uchar *>(c.picture.constBits()),
                        size_t(c.picture.bytesPerLine()));
            cv::Mat grey, reduced;
            cv::cvtColor(bgr, grey, cv::COLOR_BGRA2GRAY);
            // Repeats the scanner's preparation for its detector: grey, reduced, blurred. It is
            // done once and left untimed, so the scanner's own preparation shows up in the "added"
            // column.
            const QSize small = BarcodeScanner::detectorInputSize(size);
            cv::resize(grey, reduced, cv::Size(small.width(), small.height()), 0, 0, cv::INTER_AREA);
            cv::GaussianBlur(reduced, reduced, cv::Size(7, 7), 11, 11);

            // Interleaved, so that a change of load on the machine hits all alike.
            std::vector<double> scanTimes, decoderTimes, readTimes, wechatTimes, detectorTimes;
            for (int i = 0; i < runs; ++i) {
                scanTimes.push_back(timeMs([&] { text = scanner.deocdeImage(c.picture); }));
                decoderTimes.push_back(timeMs([&] { decoded = decoder.decodeImage(c.picture); }));
                readTimes.push_back(timeMs([&] { ZXing::ReadBarcodes(normal, scannerHints()); }));
                // Relies on the decoder having run just above in the same round. When that found
                // text the scanner has no need of its detector, so 0 is recorded and path below is
                // the decoder's time alone.
                wechatTimes.push_back(decoded.isEmpty() ? timeMs([&] { wechat.detectAndDecode(reduced); }) : 0.0);
                detectorTimes.push_back(timeMs([&] {
                    std::vector<cv::Point> points;
                    qrDetector.detect(grey, points);
                }));
            }
            // path is the time of the calls the scanner cannot avoid. With a scan of 10.5 ms, a
            // decoder of 10 ms and no detector call, path is 10 and "added" prints 5.0%. The
            // medians are taken separately, so noise can push that figure below zero.
            const double scan = median(scanTimes), own = median(decoderTimes), readBarcodes = median(readTimes),
                         opencvQr = median(detectorTimes), path = own + median(wechatTimes);
            std::printf("%-22s %4dx%-5d %9.1f %9.1f %12.1f %6.2fx %11.1f %7.1f%%   \"%s\"\n", c.name, size.width(),
                        size.height(), scan, own, readBarcodes, own / readBarcodes, opencvQr,
                        100.0 * (scan - path) / path, qPrintable(text));
        }
    }
    std::printf("scanner: deocdeImage; decoder: its zxing decoder alone (normal and inverted); ReadBarcodes: one "
                "bare pass of zxing's multi-result reader; ratio: decoder over ReadBarcodes (target at most 1.2x); "
                "added: what the scanner adds to its decoder and detector calls (target under 10 %%)\n"
                "QRCodeDet.: OpenCV's QRCodeDetector locating the code (Debian's OpenCV is built without its "
                "decoder)\n");
    return 0;
}
