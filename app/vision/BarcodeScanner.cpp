// BarcodeScanner: our zxing decoder first, the WeChat QR detector as the
// fallback. The detector's model files are checked before OpenCV sees them,
// and every OpenCV step runs inside one try block, so a scan never throws.
#include "vision/BarcodeScanner.h"

#include "vision/BarcodeDecoder.h"
#include "frame/MatConversions.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <opencv2/imgproc.hpp>
#include <opencv2/wechat_qrcode.hpp>

#include <algorithm>
#include <exception>

// The order is fixed: the constructor passes the four paths by position to WeChatQRCode, which
// takes the detector's prototxt and caffemodel first, then the super-resolution pair.
const char *const BarcodeScanner::kDetectorModelFiles[4] = {
    "model/detect.prototxt",
    "model/detect.caffemodel",
    "model/sr.prototxt",
    "model/sr.caffemodel",
};

// The index goes straight into kDetectorModelFiles, so it must lie between 0 and 3.
QString BarcodeScanner::detectorModelPath(int index)
{
    // Beside the program like its other data: the working folder is
    // wherever the program was started from.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kDetectorModelFiles[index]));
}

namespace {

constexpr int kDetectorMaxWidth = 1280;
constexpr int kDetectorMaxHeight = 720;

// Why a model file cannot be used, empty when it can.
QString modelFileProblem(const QString &path)
{
    // The checks run from general to specific so that the warning names the real cause: isFile()
    // is also false for a missing path, so existence is tested first.
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("missing");
    if (!info.isFile())
        return QStringLiteral("not a file");
    if (info.size() <= 0)
        return QStringLiteral("empty");
    // Only a real open shows that this process may read the file; the handle closes again when the
    // function returns.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable (%1)").arg(file.errorString());
    return QString();
}

// QImageToMat gives three channels only for 24- and 32-bit RGB pictures.
QImage threeChannelPicture(const QImage &img)
{
    // The grey conversion in decodeWithWeChatQRCode uses COLOR_BGR2GRAY, which rejects a
    // single-channel Mat, so a grey or indexed picture is widened to RGB888 here.
    switch (img.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return img;
    case QImage::Format_ARGB32_Premultiplied:
        return img.convertToFormat(QImage::Format_ARGB32);
    default:
        return img.convertToFormat(QImage::Format_RGB888);
    }
}

} // namespace

BarcodeScanner::BarcodeScanner(QObject *parent)
    : QObject(parent)
    , m_qzxing(std::make_unique<BarcodeDecoder>())
{
    // The two-dimensional codes only, normal and inverted, trying harder
    // (with rotation, the decoder's default kind of trying harder).
    m_qzxing->setEnabledDecoders(BarcodeDecoder::DecoderFormat_QR_CODE | BarcodeDecoder::DecoderFormat_PDF_417
                                 | BarcodeDecoder::DecoderFormat_DATA_MATRIX | BarcodeDecoder::DecoderFormat_Aztec);
    m_qzxing->setImageSourceFilter(BarcodeDecoder::SourceFilter_ImageNormal | BarcodeDecoder::SourceFilter_ImageInverted);
    m_qzxing->setTryHarder(true);

    QStringList problems;
    std::string paths[4];
    for (int i = 0; i < 4; ++i) {
        const QString path = detectorModelPath(i);
        paths[i] = QFile::encodeName(path).toStdString();
        const QString problem = modelFileProblem(path);
        // The loop carries on after a bad file, so one warning lists the trouble with all four.
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 %2").arg(path, problem);
    }
    if (problems.isEmpty()) {
        try {
            // If this throws, m_qrDetector stays null and the block below takes over, just as it
            // does when a file check fails.
            m_qrDetector = std::make_unique<cv::wechat_qrcode::WeChatQRCode>(paths[0], paths[1], paths[2], paths[3]);
            m_detectorHasNetworks = true;
        } catch (const std::exception &e) {
            problems << QStringLiteral("loading failed: %1").arg(QString::fromLocal8Bit(e.what()).trimmed());
        }
    }
    if (!m_qrDetector) {
        qWarning().noquote() << "WeChatQRCode models not usable, detecting without them:" << problems.join("; ");
        try {
            // A detector built without models still searches for QR codes. Should this fail too,
            // m_qrDetector stays null and decodeWithWeChatQRCode returns empty text.
            m_qrDetector = std::make_unique<cv::wechat_qrcode::WeChatQRCode>();
        } catch (const std::exception &e) {
            qWarning().noquote() << "WeChatQRCode not available:" << QString::fromLocal8Bit(e.what()).trimmed();
        }
    }
}

// Defined here, where BarcodeDecoder and WeChatQRCode are complete types, as a unique_ptr needs to
// delete them.
BarcodeScanner::~BarcodeScanner() = default;

QSize BarcodeScanner::detectorInputSize(const QSize &pictureSize)
{
    if (pictureSize.width() <= 0 || pictureSize.height() <= 0)
        return QSize();
    // The smaller ratio wins, so both sides fit and the aspect is kept: 1920x1080 gives 0.667 and
    // 1280x720, while 1080x1920 gives 0.375 and 405x720. A 10000x2 strip scales by 0.128, its
    // height rounds to 0, and the lower bound of 1 keeps the size valid for cv::resize.
    const double s = std::min(double(kDetectorMaxWidth) / pictureSize.width(),
                              double(kDetectorMaxHeight) / pictureSize.height());
    // Small pictures are never enlarged.
    if (s >= 1.0)
        return pictureSize;
    // As cv::resize computes the size for a scale factor.
    return QSize(std::max(1, cvRound(pictureSize.width() * s)), std::max(1, cvRound(pictureSize.height() * s)));
}

QString BarcodeScanner::decodeWithWeChatQRCode(const QImage &img)
{
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) {
        qInfo() << "WeChatQRCode failed: no picture";
        return QString();
    }
    if (!m_qrDetector) {
        qInfo() << "WeChatQRCode failed: no detector";
        return QString();
    }

    QString result;
    try {
        cv::Mat mat = QImageToMat(threeChannelPicture(img));
        const QSize reduced = detectorInputSize(QSize(mat.cols, mat.rows));
        if (reduced.width() != mat.cols || reduced.height() != mat.rows)
            cv::resize(mat, mat, cv::Size(reduced.width(), reduced.height()), 0, 0, cv::INTER_AREA);
        cv::Mat grey;
        cv::cvtColor(mat, grey, cv::COLOR_BGR2GRAY);
        // With a sigma of 11 the 7x7 kernel is almost flat: three pixels from the centre along an
        // axis the weight is still about 0.96 of the middle one, so this is close to a plain
        // average.
        cv::GaussianBlur(grey, grey, cv::Size(7, 7), 11, 11);

        qInfo() << "try WeChatQRCode";
        const std::vector<std::string> texts = m_qrDetector->detectAndDecode(grey);
        // Only the first text is returned, even when the detector reads several codes.
        if (!texts.empty()) {
            result = QString::fromStdString(texts.front());
            qInfo().noquote() << "WeChatQRCode success:" << result;
        } else {
            qInfo() << "WeChatQRCode failed";
        }
    } catch (const std::exception &e) {
        qInfo().noquote() << "WeChatQRCode failed:" << QString::fromLocal8Bit(e.what()).trimmed();
        // Empty text is the one sign of failure that deocdeImage gets, so nothing half-finished
        // may be left in the result.
        result.clear();
    }
    return result;
}

QString BarcodeScanner::deocdeImage(QImage img)
{
    QElapsedTimer timer;
    timer.start();

    // With both limits at -1 the decoder works at full size, so the smoothing argument has no
    // effect.
    QString result = m_qzxing->decodeImage(img, -1, -1, false);
    if (result.isEmpty())
        result = decodeWithWeChatQRCode(img);

    // The time is in milliseconds and includes the failed first attempt when the fallback found
    // the code.
    if (!result.isEmpty()) {
        qInfo().noquote().nospace() << "deocdeImage result=" << result << ", using time=" << timer.elapsed();
    }
    return result;
}

#include "moc_BarcodeScanner.cpp"
