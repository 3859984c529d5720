// BarcodeScanner and its zxing decoder on codes rendered at test time:
// the four two-dimensional symbologies in every orientation, normal and
// inverted, linear codes refused, the detector fallback on its own and
// behind the decoder, model-file problems and every QImage format.
#include "vision/BarcodeDecoder.h"
#include "vision/BarcodeScanner.h"
#include "testsupport/MessageCatcher.h"

#include "CodePictures.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// QTest::addColumn and QFETCH carry values by metatype, and everyPictureFormat uses QImage::Format
// as a column type.
Q_DECLARE_METATYPE(QImage::Format)

using namespace CodePictures;
using ZXing::BarcodeFormat;

namespace {

// A hex escape swallows each hex digit that follows it, so what comes after one must not be 0-9 or
// a-f: "\xb5m" ends correctly because m is no hex digit.
const std::string kUtf8Text = "Orvant \xc2\xb5m \xe8\xaf\x95\xe6\xa0\xb7-42";
// zxing-cpp's Data Matrix writer encodes Latin-1 only.
const std::string kLatin1Text = "Orvant \xc2\xb5m-42";

QString qText(const std::string &utf8) { return QString::fromStdString(utf8); }

// The code is centred on the canvas; scale is the module size in pixels, so a larger canvas leaves
// the code itself unchanged.
QImage qrPicture(const std::string &text = "sample 0815", int scale = 6, QSize canvas = QSize(640, 480))
{
    return place(zxingCode(BarcodeFormat::QRCode, text, scale), canvas,
                 QPointF(canvas.width() / 2.0, canvas.height() / 2.0));
}

// A QR code under a checkerboard that zxing cannot binarize; the
// detector's blur removes it.
QImage noisyQrPicture() { return checkerNoise(qrPicture("noisy code 17", 8), 100); }

// Returned by value, so a test can change one setting and get the starting state back by assigning
// a fresh decoder, as decoderProperties does. Tests that check the decoder without the detector
// behind it use this one.
BarcodeDecoder scannerLikeDecoder()
{
    BarcodeDecoder decoder;
    decoder.setEnabledDecoders(6210);
    decoder.setImageSourceFilter(6);
    decoder.setTryHarder(true);
    return decoder;
}

// Matches by prefix because the result line ends in a measured time that differs from run to run.
bool anyStartsWith(const QStringList &lines, const QString &prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
}

} // namespace

// QtTest runs each slot once per row of the slot with the same name plus _data. Scanners and
// decoders are built inside the tests; what the tests share is m_home and the process-wide current
// folder, so a test that changes the folder has to put it back.
class TestBarcodeScanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No "./model" folder here unless a case makes one.
        QVERIFY(m_home.isValid());
        QVERIFY(QDir::setCurrent(m_home.path()));
    }

    // Each code is placed at the four right angles plus its own small ones, and each angle gives a
    // normal and an inverted row. QR has 4 + 3 angles and so 14 rows; Aztec has 4 + 2 and so 12.
    void decodesTwoDimensionalCodes_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("expected");
        struct Code
        {
            const char *name;
            QImage image;
            std::string text;
            // Tilts in degrees, added to the right angles. They are kept per code because the
            // symbologies do not tolerate the same ones.
            QList<double> smallAngles;
        };
        // zxing-cpp 1.4 reads tilted Aztec symbols only with larger modules.
        const Code codes[] = {
            {"QR", zxingCode(BarcodeFormat::QRCode, kUtf8Text, 4), kUtf8Text, {7.0, -4.0, 12.0}},
            {"QR (OpenCV)", opencvQrCode(kUtf8Text, 4), kUtf8Text, {7.0, -4.0}},
            {"DataMatrix", zxingCode(BarcodeFormat::DataMatrix, kLatin1Text, 4), kLatin1Text, {7.0, -4.0, 12.0}},
            {"Aztec", zxingCode(BarcodeFormat::Aztec, kUtf8Text, 8), kUtf8Text, {7.0, -4.0}},
            {"PDF417", zxingCode(BarcodeFormat::PDF417, kUtf8Text, 3), kUtf8Text, {7.0, -4.0}},
        };
        for (const Code &code : codes) {
            QList<double> angles{0.0, 90.0, 180.0, 270.0};
            angles += code.smallAngles;
            for (double angle : angles) {
                // The picture is inverted after placing, so the background turns dark together
                // with the code.
                const QImage picture = place(code.image, QSize(800, 800), QPointF(400, 400), angle);
                QTest::addRow("%s %g normal", code.name, angle) << picture << qText(code.text);
                QTest::addRow("%s %g inverted", code.name, angle) << inverted(picture) << qText(code.text);
            }
        }
    }
    void decodesTwoDimensionalCodes()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, expected);
        BarcodeScanner scanner;
        QCOMPARE(scanner.deocdeImage(picture), expected);
    }

    // The modules are only 2 or 3 pixels wide. At the detector's size for 3840x2160, which is
    // 1280x720, a 3-pixel module would shrink to a single pixel, and the detector handles QR codes
    // only, so the other symbologies have to be read by the decoder.
    void decodesSmallCodesInLargePictures_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("expected");
        const QImage qr = zxingCode(BarcodeFormat::QRCode, "lot 4711", 3);
        const QImage pdf = zxingCode(BarcodeFormat::PDF417, "rack 9", 2);
        const QImage dm = zxingCode(BarcodeFormat::DataMatrix, "slide 12", 3);
        const QImage aztec = zxingCode(BarcodeFormat::Aztec, "tray 3", 3);
        QTest::newRow("QR in a corner of 3840x2160") << place(qr, QSize(3840, 2160), QPointF(300, 1900)) << "lot 4711";
        QTest::newRow("tilted QR in 4000x3000") << place(qr, QSize(4000, 3000), QPointF(2900, 700), 5.0)
                                                << "lot 4711";
        QTest::newRow("inverted PDF417 off centre in 3840x2160")
            << inverted(place(pdf, QSize(3840, 2160), QPointF(900, 400))) << "rack 9";
        // zxing-cpp looks for these two from the middle of the picture (the
        // scan region's copy puts the code there).
        QTest::newRow("inverted DataMatrix on the middle row of 3840x2160")
            << inverted(place(dm, QSize(3840, 2160), QPointF(3300, 1080))) << "slide 12";
        QTest::newRow("Aztec in the middle of 4000x3000") << place(aztec, QSize(4000, 3000), QPointF(2000, 1500))
                                                          << "tray 3";
    }
    void decodesSmallCodesInLargePictures()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, expected);
        BarcodeScanner scanner;
        QCOMPARE(scanner.deocdeImage(picture), expected);
    }

    // There is no column for the expected text, since each row must give an empty one.
    void refusesLinearCodes_data()
    {
        QTest::addColumn<QImage>("picture");
        // The last digit is the EAN check digit. Weighting the first twelve by 1 and 3 in turn
        // gives 89, and 1 brings that to 90; a different number needs its own check digit.
        QTest::newRow("EAN-13") << place(zxingCode(BarcodeFormat::EAN13, "4006381333931", 3), QSize(640, 480),
                                         QPointF(320, 240));
        QTest::newRow("Code 128") << place(zxingCode(BarcodeFormat::Code128, "ORV-128-X", 3), QSize(640, 480),
                                           QPointF(320, 240));
    }
    void refusesLinearCodes()
    {
        QFETCH(QImage, picture);
        // The code is readable with every symbology enabled ...
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        // Default hints put no limit on the symbology. The line length is passed explicitly
        // because QImage pads its lines to 4 bytes, so it can exceed the width.
        const ZXing::Result any = ZXing::ReadBarcode(
            {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())});
        // Without this check a badly rendered code would also give an empty text below, and the
        // test would pass without proving a refusal.
        QVERIFY(any.isValid());
        // ... but not one the scanner enables.
        BarcodeScanner scanner;
        // A null and an empty QString compare equal, so this accepts either.
        QCOMPARE(scanner.deocdeImage(picture), QString());
    }

    void decoderHitSkipsDetector()
    {
        BarcodeScanner scanner;
        // Created after the scanner, so messages from the scanner's constructor stay out of the
        // list.
        MessageCatcher catcher;
        QCOMPARE(scanner.deocdeImage(qrPicture()), QStringLiteral("sample 0815"));
        const QStringList lines = catcher.messages();
        QVERIFY(!lines.contains("try WeChatQRCode"));
        QVERIFY2(anyStartsWith(lines, "deocdeImage result=sample 0815, using time="), qPrintable(lines.join('\n')));
    }

    // Follows the whole failing path: the decoder finds nothing, the detector is tried and fails,
    // and no result line is written.
    void noCodeGivesEmptyText()
    {
        BarcodeScanner scanner;
        MessageCatcher catcher;
        QCOMPARE(scanner.deocdeImage(noCode(QSize(1920, 1080))), QString());
        const QStringList lines = catcher.messages();
        QVERIFY2(lines.contains("try WeChatQRCode"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("WeChatQRCode failed"));
        QVERIFY(!anyStartsWith(lines, "deocdeImage result="));
    }

    void detectorReadsWhatDecoderMisses()
    {
        const QImage picture = noisyQrPicture();
        // Proves first that the decoder alone fails on this picture. If it ever read the noise,
        // the scanner would not reach the detector and the messages expected below would not
        // appear.
        QCOMPARE(scannerLikeDecoder().decodeImage(picture), QString());

        BarcodeScanner scanner;
        MessageCatcher catcher;
        QCOMPARE(scanner.deocdeImage(picture), QStringLiteral("noisy code 17"));
        const QStringList lines = catcher.messages();
        QVERIFY2(lines.contains("try WeChatQRCode"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("WeChatQRCode success: noisy code 17"));
        QVERIFY(anyStartsWith(lines, "deocdeImage result=noisy code 17, using time="));
    }

    void detectorAlone_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("expected");
        // Reduced by 0.24: 30-pixel modules become about 7 pixels.
        QTest::newRow("4000x3000") << qrPicture("big picture", 30, QSize(4000, 3000)) << "big picture";
        // 1920x1080 is reduced to 1280x720, so the 8-pixel modules arrive about 5.3 pixels wide.
        QTest::newRow("1920x1080") << qrPicture("full hd", 8, QSize(1920, 1080)) << "full hd";
        QTest::newRow("1000x500") << qrPicture("small picture", 5, QSize(1000, 500)) << "small picture";
        QTest::newRow("noisy 640x480") << noisyQrPicture() << "noisy code 17";
        QTest::newRow("no code") << noCode(QSize(1280, 720)) << "";
        QTest::newRow("null") << QImage() << "";
    }
    void detectorAlone()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, expected);
        BarcodeScanner scanner;
        MessageCatcher catcher;
        QCOMPARE(scanner.decodeWithWeChatQRCode(picture), expected);
        // For a null picture only the empty text is required; whether the attempt is logged is
        // left open.
        if (!picture.isNull())
            QVERIFY(catcher.messages().contains("try WeChatQRCode"));
    }

    // The sizes follow from fitting the picture into 1280x720 with its proportions kept and
    // without enlarging. For 4000x3000 the factors are 0.32 and 0.24; the smaller one wins and
    // gives 960x720.
    void reductionRule_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("detector");
        QTest::newRow("4000x3000") << QSize(4000, 3000) << QSize(960, 720);
        QTest::newRow("3840x2160") << QSize(3840, 2160) << QSize(1280, 720);
        // Here the width decides: 1280 / 2000 = 0.64, and 720 * 0.64 = 460.8 must be rounded to
        // 461, not cut to 460.
        QTest::newRow("2000x720") << QSize(2000, 720) << QSize(1280, 461);
        QTest::newRow("1280x720") << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("1000x500") << QSize(1000, 500) << QSize(1000, 500);
        // A tall picture is limited by its height alone: 720 / 2000 = 0.36, and 300 * 0.36 = 108.
        QTest::newRow("300x2000") << QSize(300, 2000) << QSize(108, 720);
    }
    void reductionRule()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, detector);
        QCOMPARE(BarcodeScanner::detectorInputSize(picture), detector);
    }

    // The reason column is a piece of text that the single warning must contain. The kind column
    // tells the test which files to create and where.
    void modelFileProblems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("absent") << "absent" << "missing";
        // The file left out is the fourth in the test's list, so the warning has to name exactly
        // that one with its full path beside the program.
        QTest::newRow("three of four") << "three" << QCoreApplication::applicationDirPath() + "/model/sr.caffemodel missing";
        QTest::newRow("empty files") << "empty" << "empty";
        QTest::newRow("folders") << "folders" << "not a file";
        QTest::newRow("not models") << "garbage" << "loading failed";
        // Files in the folder the program was started from are not looked at.
        QTest::newRow("in the working folder only") << "working" << "missing";
    }
    void modelFileProblems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // The models go beside the program (this test's own folder), and the
        // program is started from another folder.
        QTemporaryDir working;
        QVERIFY(working.isValid());
        const QDir dir(kind == "working" ? working.path() : QCoreApplication::applicationDirPath());
        // Clears what an aborted run may have left, which could change the reason reported. It
        // deletes the whole folder beside the test program, so nothing worth keeping may be stored
        // there.
        QDir(QCoreApplication::applicationDirPath() + "/model").removeRecursively();
        // QVERIFY and QCOMPARE leave the function on failure, so the removal sits in a guard that
        // runs on every return.
        auto cleanup = qScopeGuard([] { QDir(QCoreApplication::applicationDirPath() + "/model").removeRecursively(); });
        // In the "absent" case the folder exists but stays empty; in the "working" case it is made
        // in the other folder, with all four files in it.
        QVERIFY(dir.mkpath("model"));
        const QStringList files{"detect.prototxt", "detect.caffemodel", "sr.prototxt", "sr.caffemodel"};
        for (int i = 0; i < files.size(); ++i) {
            const QString path = dir.filePath("model/" + files[i]);
            if (kind == "folders") {
                // Makes a folder that bears the model file's name, so the path exists without
                // being a file.
                QVERIFY(QDir().mkpath(path));
            } else if (kind != "absent" && !(kind == "three" && i == 3)) {
                QFile file(path);
                // Opening for writing already creates the file, which is all the "empty" case
                // needs. The file object is destroyed at the end of each pass, so the contents are
                // on disk before the scanner is built.
                QVERIFY(file.open(QIODevice::WriteOnly));
                if (kind != "empty")
                    file.write("name: \"detector\"\nlayer { this is not a network }\n\x01\x02\x03");
            }
        }
        QVERIFY(QDir::setCurrent(working.path()));
        // Guards and locals are destroyed in reverse order, so the program leaves the working
        // folder before that temporary folder is deleted. Some platforms refuse to remove a
        // current folder.
        auto restore = qScopeGuard([this] { QDir::setCurrent(m_home.path()); });

        // Must exist before the scanner here, because the warning is written during construction.
        MessageCatcher catcher;
        // Held by pointer so that the scanner can be built inside the try block and still be used
        // after it.
        std::unique_ptr<BarcodeScanner> scanner;
        try {
            scanner = std::make_unique<BarcodeScanner>();
        } catch (...) {
            QFAIL("the constructor threw");
        }
        QVERIFY(!scanner->detectorHasNetworks());
        const QStringList warnings = catcher.messages().filter("WeChatQRCode models not usable");
        // One warning is expected however many files are bad. Since this check returns on failure,
        // the call to first() below cannot meet an empty list.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
        // The detector still works, without its networks.
        QCOMPARE(scanner->decodeWithWeChatQRCode(qrPicture("plain mode", 6)), QStringLiteral("plain mode"));
        QCOMPARE(scanner->deocdeImage(noisyQrPicture()), QStringLiteral("noisy code 17"));
    }

    void everyPictureFormat_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("indexed") << QImage::Format_Indexed8;
        QTest::newRow("mono") << QImage::Format_Mono;
        QTest::newRow("grey") << QImage::Format_Grayscale8;
        QTest::newRow("grey16") << QImage::Format_Grayscale16;
        QTest::newRow("RGB888") << QImage::Format_RGB888;
        QTest::newRow("BGR888") << QImage::Format_BGR888;
        QTest::newRow("RGB16") << QImage::Format_RGB16;
        QTest::newRow("RGB32") << QImage::Format_RGB32;
        QTest::newRow("ARGB32") << QImage::Format_ARGB32;
        QTest::newRow("premultiplied ARGB32") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
        QTest::newRow("RGB30") << QImage::Format_RGB30;
        // Format_Invalid stands for the null picture, as no picture can be converted to it.
        QTest::newRow("null") << QImage::Format_Invalid;
    }
    void everyPictureFormat()
    {
        QFETCH(QImage::Format, format);
        QImage clean = qrPicture("format check", 6);
        QImage noisy = noisyQrPicture();
        QString expectedClean = "format check";
        QString expectedNoisy = "noisy code 17";
        if (format == QImage::Format_Invalid) {
            clean = noisy = QImage();
            expectedClean = expectedNoisy = QString();
        } else {
            clean = clean.convertToFormat(format);
            noisy = noisy.convertToFormat(format);
            // Makes sure the row really tests its format and not a substitute chosen by the
            // conversion.
            QCOMPARE(clean.format(), format);
        }
        // One scanner takes all the pictures of a row in turn, so a result left over from an
        // earlier call would show up here.
        BarcodeScanner scanner;
        QCOMPARE(scanner.deocdeImage(clean), expectedClean);
        QCOMPARE(scanner.decodeWithWeChatQRCode(clean), expectedClean);
        // Mono keeps no checkerboard worth reading past; the others need the detector.
        if (format != QImage::Format_Mono)
            QCOMPARE(scanner.deocdeImage(noisy), expectedNoisy);
    }

    // Codes zxing-cpp's single-result reader misses (it follows its best
    // candidate only) and its multi-result reader reads: the decoder reads
    // them too, normal and inverted.
    void decoderReadsEveryCodeTheReaderFinds_data()
    {
        QTest::addColumn<QImage>("code");
        QTest::addColumn<QString>("expected");
        const QImage qr = zxingCode(BarcodeFormat::QRCode, "faint QR 0042", 8);
        const QImage pdf = zxingCode(BarcodeFormat::PDF417, "scratched PDF417 0042", 3);
        const QImage pdfLarge = zxingCode(BarcodeFormat::PDF417, "scratched PDF417 0042", 4);
        // The background stays at 200 while the dark modules get lighter, so the contrast falls
        // from 90 to 80 to 70 grey levels.
        for (int dark : {110, 120, 130})
            QTest::addRow("QR %d on 200", dark) << lowContrast(qr, dark, 200) << "faint QR 0042";
        QTest::newRow("PDF417, 12 thin scratches") << scratched(pdf, 12, 1, 12) << "scratched PDF417 0042";
        QTest::newRow("PDF417, 8 scratches") << scratched(pdf, 8, 2, 55) << "scratched PDF417 0042";
        QTest::newRow("larger PDF417, 8 wide scratches") << scratched(pdfLarge, 8, 3, 14) << "scratched PDF417 0042";
    }
    void decoderReadsEveryCodeTheReaderFinds()
    {
        QFETCH(QImage, code);
        QFETCH(QString, expected);
        const QImage picture = place(code, QSize(1920, 1080), QPointF(960, 540));
        // The view only points into the picture, which must outlive it. BGRX reads four bytes per
        // pixel, so place() has to deliver a 32-bit picture.
        const ZXing::ImageView view(picture.constBits(), picture.width(), picture.height(), ZXing::ImageFormat::BGRX,
                                    int(picture.bytesPerLine()));
        ZXing::DecodeHints hints;
        hints.setFormats(BarcodeFormat::QRCode | BarcodeFormat::PDF417 | BarcodeFormat::DataMatrix
                         | BarcodeFormat::Aztec);
        hints.setTryHarder(true);
        hints.setTryRotate(true);
        // The case is one that tells the two readers apart.
        QVERIFY(!ZXing::ReadBarcode(view, hints).isValid());
        // Together with the check above, this ties the rows to the reader's behaviour. After
        // changing a contrast, a scratch setting or the zxing version, both must still hold, or
        // the row no longer shows what the decoder adds.
        QVERIFY(!ZXing::ReadBarcodes(view, hints).empty());

        const BarcodeDecoder decoder = scannerLikeDecoder();
        QCOMPARE(decoder.decodeImage(picture), expected);
        QCOMPARE(decoder.decodeImage(inverted(picture)), expected);
    }

    // Changes one property at a time on the same pictures and starts from a fresh decoder for each
    // group, so that settings from one group do not leak into the next.
    void decoderProperties()
    {
        const QImage qr = qrPicture("props", 6);
        const QImage dm = place(zxingCode(BarcodeFormat::DataMatrix, "matrix", 6), QSize(640, 480), QPointF(320, 240));
        // A quarter-turned PDF417 serves as the probe for rotation: it is read only while the
        // decoder also tries turned pictures.
        const QImage pdfTurned = place(zxingCode(BarcodeFormat::PDF417, "turned", 3), QSize(800, 800),
                                       QPointF(400, 400), 90.0);

        BarcodeDecoder decoder = scannerLikeDecoder();
        QCOMPARE(decoder.decodeImage(dm), QStringLiteral("matrix"));
        QCOMPARE(decoder.decodeImage(pdfTurned), QStringLiteral("turned"));

        // Setting the formats replaces the earlier choice and does not add to it, so the Data
        // Matrix read a moment ago is now refused.
        decoder.setEnabledDecoders(BarcodeDecoder::DecoderFormat_QR_CODE);
        QCOMPARE(decoder.decodeImage(qr), QStringLiteral("props"));
        QCOMPARE(decoder.decodeImage(dm), QString());
        // For zxing an empty format set means every format, so the decoder has to treat "none"
        // itself for this to give no text.
        decoder.setEnabledDecoders(BarcodeDecoder::DecoderFormat_None);
        QCOMPARE(decoder.decodeImage(qr), QString());

        decoder = scannerLikeDecoder();
        decoder.setImageSourceFilter(BarcodeDecoder::SourceFilter_ImageNormal);
        QCOMPARE(decoder.decodeImage(inverted(qr)), QString());
        // The inverted filter replaces the normal pass, which is why the plain code is no longer
        // read two lines below.
        decoder.setImageSourceFilter(BarcodeDecoder::SourceFilter_ImageInverted);
        QCOMPARE(decoder.decodeImage(inverted(qr)), QStringLiteral("props"));
        QCOMPARE(decoder.decodeImage(qr), QString());

        decoder = scannerLikeDecoder();
        decoder.setTryHarder(false);
        QCOMPARE(decoder.decodeImage(pdfTurned), QString());
        // Switched back on so that the empty result below comes from the behaviour type alone:
        // thorough scanning does not include rotation.
        decoder.setTryHarder(true);
        decoder.setTryHarderType(BarcodeDecoder::TryHarderBehaviour_ThoroughScanning);
        QCOMPARE(decoder.decodeImage(pdfTurned), QString());

        // A size limit scales the picture down before decoding.
        decoder = scannerLikeDecoder();
        // 1600x1200 is halved to 800x600, which leaves the 8-pixel modules 4 pixels wide.
        QCOMPARE(decoder.decodeImage(qrPicture("scaled", 8, QSize(1600, 1200)), 800, 600, true), QStringLiteral("scaled"));
    }

private:
    // An empty folder that serves as the current one for the whole run. It is deleted with the
    // test object, so it outlives all the cases.
    QTemporaryDir m_home;
};

QTEST_MAIN(TestBarcodeScanner)
#include "test_barcode_scanner.moc"
