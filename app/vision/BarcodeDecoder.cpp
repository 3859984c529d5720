// Barcode decoding through zxing-cpp's multi-result reader: property flags
// to decoding hints, QImage pixels to an image view without a copy where
// zxing reads the layout itself, and the inverted pass on a grey copy, run
// beside the normal one on a thread of its own.
#include "vision/BarcodeDecoder.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <condition_variable>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct FormatMapping
{
    unsigned flag;
    ZXing::BarcodeFormat format;
};

// Our format flags and the zxing-cpp symbology each one enables. The EAN/UPC
// extension flag enables the add-on symbols rather than a symbology, and the
// GS1 variant of Code 128 is read by the Code 128 reader.
constexpr FormatMapping kFormats[] = {
    {BarcodeDecoder::DecoderFormat_Aztec, ZXing::BarcodeFormat::Aztec},
    {BarcodeDecoder::DecoderFormat_CODABAR, ZXing::BarcodeFormat::Codabar},
    {BarcodeDecoder::DecoderFormat_CODE_39, ZXing::BarcodeFormat::Code39},
    {BarcodeDecoder::DecoderFormat_CODE_93, ZXing::BarcodeFormat::Code93},
    {BarcodeDecoder::DecoderFormat_CODE_128, ZXing::BarcodeFormat::Code128},
    {BarcodeDecoder::DecoderFormat_DATA_MATRIX, ZXing::BarcodeFormat::DataMatrix},
    {BarcodeDecoder::DecoderFormat_EAN_8, ZXing::BarcodeFormat::EAN8},
    {BarcodeDecoder::DecoderFormat_EAN_13, ZXing::BarcodeFormat::EAN13},
    {BarcodeDecoder::DecoderFormat_ITF, ZXing::BarcodeFormat::ITF},
    {BarcodeDecoder::DecoderFormat_MAXICODE, ZXing::BarcodeFormat::MaxiCode},
    {BarcodeDecoder::DecoderFormat_PDF_417, ZXing::BarcodeFormat::PDF417},
    {BarcodeDecoder::DecoderFormat_QR_CODE, ZXing::BarcodeFormat::QRCode},
    {BarcodeDecoder::DecoderFormat_RSS_14, ZXing::BarcodeFormat::DataBar},
    {BarcodeDecoder::DecoderFormat_RSS_EXPANDED, ZXing::BarcodeFormat::DataBarExpanded},
    {BarcodeDecoder::DecoderFormat_UPC_A, ZXing::BarcodeFormat::UPCA},
    {BarcodeDecoder::DecoderFormat_UPC_E, ZXing::BarcodeFormat::UPCE},
    {BarcodeDecoder::DecoderFormat_CODE_128_GS1, ZXing::BarcodeFormat::Code128},
};

ZXing::BarcodeFormats zxingFormats(unsigned flags)
{
    ZXing::BarcodeFormats formats;
    for (const FormatMapping &m : kFormats) {
        if (flags & m.flag)
            formats |= m.format;
    }
    return formats;
}

// A view on the picture's own pixels for the layouts zxing reads directly;
// any other format is converted to grey into `holder` first.
ZXing::ImageView lumaView(const QImage &image, QImage &holder)
{
    switch (image.format()) {
    case QImage::Format_Grayscale8:
        return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                static_cast<int>(image.bytesPerLine())};
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // 0xAARRGGBB words: B, G, R, A in memory on a little-endian machine.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as B, G, R, A bytes");
        return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::BGRX,
                static_cast<int>(image.bytesPerLine())};
    case QImage::Format_RGB888:
        return {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::RGB,
                static_cast<int>(image.bytesPerLine())};
    default:
        holder = image.convertToFormat(QImage::Format_Grayscale8);
        return {holder.constBits(), holder.width(), holder.height(), ZXing::ImageFormat::Lum,
                static_cast<int>(holder.bytesPerLine())};
    }
}

// The first code of every one the reader finds. The single-result reader
// follows only its best candidate (one set of QR finder patterns, the first
// PDF417 start pattern) and gives up when that one fails to decode: a
// low-contrast QR code or a scratched PDF417 it misses, this one reads.
QString readText(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    for (const ZXing::Result &result : results) {
        if (result.isValid())
            return QString::fromStdString(result.text());
    }
    return QString();
}

// The picture's luminance, inverted, as a grey picture of its own. OpenCV's
// vectorised conversions keep this pass cheap beside the decoding itself.
QImage invertedLuma(const QImage &image)
{
    QImage grey(image.size(), QImage::Format_Grayscale8);
    cv::Mat out(grey.height(), grey.width(), CV_8UC1, grey.bits(), size_t(grey.bytesPerLine()));
    auto *bits = const_cast<uchar *>(image.constBits());
    const auto step = size_t(image.bytesPerLine());
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // B, G, R, A in memory (little-endian, as lumaView assumes).
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC4, bits, step), out, cv::COLOR_BGRA2GRAY);
        break;
    case QImage::Format_RGB888:
        cv::cvtColor(cv::Mat(image.height(), image.width(), CV_8UC3, bits, step), out, cv::COLOR_RGB2GRAY);
        break;
    case QImage::Format_Grayscale8:
        cv::Mat(image.height(), image.width(), CV_8UC1, bits, step).copyTo(out);
        break;
    default:
        grey = image.convertToFormat(QImage::Format_Grayscale8);
        out = cv::Mat(grey.height(), grey.width(), CV_8UC1, grey.bits(), size_t(grey.bytesPerLine()));
        break;
    }
    cv::bitwise_not(out, out);
    return grey;
}

struct InvertedPass
{
    QImage grey;
    ZXing::DecodeHints hints;
    std::promise<QString> text;
};

// Inverted passes left running because the normal pass found a code: the
// process waits for them as it ends, before the libraries they use are
// taken down.
class BackgroundPasses
{
public:
    ~BackgroundPasses()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_running == 0; });
    }

    void start(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_running;
        }
        std::thread([this, work = std::move(work)]() mutable {
            work();
            work = nullptr;
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_running;
            m_done.notify_all();
        }).detach();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_running = 0;
};

BackgroundPasses &backgroundPasses()
{
    static BackgroundPasses passes;
    return passes;
}

} // namespace

QString BarcodeDecoder::decodeImage(const QImage &image, int maxWidth, int maxHeight,
                                    bool smoothTransformation) const
{
    // With no format set zxing would read every symbology; we read none.
    const ZXing::BarcodeFormats formats = zxingFormats(m_enabledDecoders);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || formats.empty())
        return QString();

    QImage picture = image;
    const int limitWidth = maxWidth > 0 ? maxWidth : image.width();
    const int limitHeight = maxHeight > 0 ? maxHeight : image.height();
    if (image.width() > limitWidth || image.height() > limitHeight) {
        picture = image.scaled(limitWidth, limitHeight, Qt::KeepAspectRatio,
                               smoothTransformation ? Qt::SmoothTransformation : Qt::FastTransformation);
    }

    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(m_tryHarder && (m_tryHarderType & TryHarderBehaviour_ThoroughScanning));
    hints.setTryRotate(m_tryHarder && (m_tryHarderType & TryHarderBehaviour_Rotate));
    if (m_enabledDecoders & DecoderFormat_UPC_EAN_EXTENSION)
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);

    const bool normal = m_imageSourceFilter & SourceFilter_ImageNormal;
    const bool inverse = m_imageSourceFilter & SourceFilter_ImageInverted;
    if (!normal) {
        if (!inverse)
            return QString();
        const QImage grey = invertedLuma(picture);
        QImage unused;
        return readText(lumaView(grey, unused), hints);
    }
    std::future<QString> invertedText;
    if (inverse) {
        // The inverted pass reads on a thread of its own while the normal one
        // reads here: a picture without a code costs one pass of time, not
        // two, and a code found by the normal pass is returned at once (its
        // text comes first either way).
        auto pass = std::make_shared<InvertedPass>();
        pass->grey = invertedLuma(picture);
        pass->hints = hints;
        invertedText = pass->text.get_future();
        backgroundPasses().start([pass] {
            QImage unused;
            pass->text.set_value(readText(lumaView(pass->grey, unused), pass->hints));
        });
    }
    QImage grey;
    const QString text = readText(lumaView(picture, grey), hints);
    if (!text.isEmpty() || !inverse)
        return text;
    return invertedText.get();
}
