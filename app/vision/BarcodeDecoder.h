// Our barcode decoder over zxing-cpp: the enabled formats, the picture
// filter (normal and/or inverted) and try-harder are set as properties in the
// flag values the scanner has always used, and one call decodes a QImage of
// any format into the code's text. zxing-cpp has no inverted mode of its own,
// so an inverted grey copy is decoded beside the normal pass, and its text
// counts when the normal pass finds nothing.
#pragma once

#include <QImage>
#include <QString>

class BarcodeDecoder
{
public:
    // Format flags (one bit per symbology).
    enum DecoderFormat : unsigned {
        DecoderFormat_None = 0,
        DecoderFormat_Aztec = 1u << 1,
        DecoderFormat_CODABAR = 1u << 2,
        DecoderFormat_CODE_39 = 1u << 3,
        DecoderFormat_CODE_93 = 1u << 4,
        DecoderFormat_CODE_128 = 1u << 5,
        DecoderFormat_DATA_MATRIX = 1u << 6,
        DecoderFormat_EAN_8 = 1u << 7,
        DecoderFormat_EAN_13 = 1u << 8,
        DecoderFormat_ITF = 1u << 9,
        DecoderFormat_MAXICODE = 1u << 10,
        DecoderFormat_PDF_417 = 1u << 11,
        DecoderFormat_QR_CODE = 1u << 12,
        DecoderFormat_RSS_14 = 1u << 13,
        DecoderFormat_RSS_EXPANDED = 1u << 14,
        DecoderFormat_UPC_A = 1u << 15,
        DecoderFormat_UPC_E = 1u << 16,
        DecoderFormat_UPC_EAN_EXTENSION = 1u << 17,
        DecoderFormat_CODE_128_GS1 = 1u << 18,
    };
    enum SourceFilter : int {
        SourceFilter_ImageNormal = 1 << 1,
        SourceFilter_ImageInverted = 1 << 2,
    };
    enum TryHarderBehaviour : int {
        TryHarderBehaviour_ThoroughScanning = 1 << 1,
        TryHarderBehaviour_Rotate = 1 << 2,
    };

    BarcodeDecoder() = default;

    unsigned enabledDecoders() const { return m_enabledDecoders; }
    void setEnabledDecoders(unsigned formats) { m_enabledDecoders = formats; }
    int imageSourceFilter() const { return m_imageSourceFilter; }
    void setImageSourceFilter(int filter) { m_imageSourceFilter = filter; }
    bool tryHarder() const { return m_tryHarder; }
    void setTryHarder(bool tryHarder) { m_tryHarder = tryHarder; }
    int tryHarderType() const { return m_tryHarderType; }
    void setTryHarderType(int type) { m_tryHarderType = type; }

    // The text of the first code found, empty when none. A picture larger than
    // a positive maxWidth / maxHeight is scaled down first (aspect kept).
    QString decodeImage(const QImage &image, int maxWidth = -1, int maxHeight = -1,
                        bool smoothTransformation = false) const;

private:
    unsigned m_enabledDecoders = 0x7FFFE; // every symbology
    int m_imageSourceFilter = SourceFilter_ImageNormal;
    bool m_tryHarder = false;
    int m_tryHarderType = TryHarderBehaviour_ThoroughScanning | TryHarderBehaviour_Rotate;
};
