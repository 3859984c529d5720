// Save As of a picture: the quality setting reaches the lossy format only,
// a lossless one is written with its writer's standard compression.
#include "files/PictureSaveAs.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

class PictureSaveAsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qualityReachesLossyFormatsOnly();
};

void PictureSaveAsTest::qualityReachesLossyFormatsOnly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A smooth picture packs well: written uncompressed it takes its raw
    // size of 640 x 480 x 3 bytes.
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    const QString source = dir.filePath(QStringLiteral("source.bmp"));
    QVERIFY(picture.save(source));
    const qint64 raw = 640 * 480 * 3;

    const QString png = dir.filePath(QStringLiteral("copy.png"));
    QVERIFY(savePictureAs(nullptr, source, png, 100));
    QCOMPARE(QImageReader(png).format(), QByteArray("png"));
    QVERIFY2(QFileInfo(png).size() < raw / 4, qPrintable(QString::number(QFileInfo(png).size())));
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), picture);

    const QString best = dir.filePath(QStringLiteral("best.jpg"));
    const QString low = dir.filePath(QStringLiteral("low.jpg"));
    QVERIFY(savePictureAs(nullptr, source, best, 100));
    QVERIFY(savePictureAs(nullptr, source, low, 30));
    QVERIFY(QFileInfo(best).size() > 2 * QFileInfo(low).size());
}

QTEST_MAIN(PictureSaveAsTest)
#include "test_picture_save_as.moc"
