// Reads the text of a QR, Data Matrix, Aztec or PDF417 code in a picture.
// The vision library (foundation/VisionExtras.h) makes one scanner per scan
// and calls it directly; an empty text means nothing was found. Our zxing
// decoder runs first on the whole picture; when it finds nothing the WeChat
// QR detector tries again on a reduced, grey, blurred copy.
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

class BarcodeDecoder;
namespace cv {
namespace wechat_qrcode {
class WeChatQRCode;
}
} // namespace cv

class BarcodeScanner : public QObject
{
    Q_OBJECT

public:
    // The detector's networks, relative to the program's folder.
    static const char *const kDetectorModelFiles[4];
    // The full path of kDetectorModelFiles[index].
    static QString detectorModelPath(int index);

    // Never throws: without all four model files usable the detector runs
    // without its networks (one log line says so).
    explicit BarcodeScanner(QObject *parent = nullptr);
    ~BarcodeScanner() override;

    // The QR detector alone on a copy reduced to fit 1280 x 720, grey and
    // blurred; empty when it finds nothing or fails.
    QString decodeWithWeChatQRCode(const QImage &img);

    // The size the detector works at for a picture of the given size.
    static QSize detectorInputSize(const QSize &pictureSize);
    bool detectorHasNetworks() const { return m_detectorHasNetworks; }

public slots:
    QString deocdeImage(QImage img);

private:
    std::unique_ptr<BarcodeDecoder> m_qzxing;
    std::unique_ptr<cv::wechat_qrcode::WeChatQRCode> m_qrDetector;
    bool m_detectorHasNetworks = false;
};
