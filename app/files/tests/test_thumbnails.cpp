// Making thumbnails: cache keys and the cache, images fitted into a
// transparent canvas (reduced and enlarged), orientation tags, video tiles
// with their running time read from the container.
#include "files/ThumbnailCreator.h"
#include "foundation/SettingIni.h"

#include <QImageWriter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The canvas has the proportions 14 to 11. Sources of 280 x 220 and 14 x 11 share them and fill it
// completely.
const QSize Thumb(140, 110);

// Gives the path back, or an empty string when writing failed. An empty path makes
// createThumbnail() return a null image, so a failed write shows up in the test that uses it. The
// writer picks the format from the extension.
QString writeImage(const QString &path, const QImage &image)
{
    QImageWriter writer(path);
    return writer.write(image) ? path : QString();
}

// RGB32 has no transparency, so a clear pixel in a thumbnail made from this belongs to the canvas
// and not to the picture.
QImage filled(int w, int h, QColor color = Qt::red)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The rows of the picture that hold at least one opaque pixel.
QPair<int, int> opaqueRows(const QImage &image)
{
    // Both stay at -1 when no row holds an opaque pixel. Alpha must be exactly 255, so
    // half-transparent edge rows do not count.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                if (first < 0)
                    first = y;
                last = y;
                // One opaque pixel settles the row. This leaves the inner loop only, and the next
                // row is still looked at.
                break;
            }
    return {first, last};
}

// Makes a plain grey video with the ffmpeg program, which must be on the search path; if it cannot
// be started the result is false. One small frame per second keeps even two hours down to 7200
// frames.
bool makeVideo(const QString &path, int seconds)
{
    QProcess ffmpeg;
    // The container is named explicitly, and the check ignores case, so "clip.MP4" is written as
    // mp4.
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                            QStringLiteral("color=c=gray:s=32x32:r=1:d=%1").arg(seconds), "-c:v", "mpeg4", "-f",
                            path.endsWith("avi", Qt::CaseInsensitive) ? "avi" : "mp4", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

} // namespace

// m_dir is never emptied between tests, so files are kept apart by their names. The thumbnail
// cache is shared by the whole process and is cleared before each test and each data row.
class ThumbnailsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Needed because data rows reuse paths: limit.png has the same key in every row, and the row
    // with the default limit would otherwise be served from the cache without decoding anything.
    void init() { ThumbnailCache::clear(); }
    void picturesOverTheLimitAreNotDecoded_data();
    void picturesOverTheLimitAreNotDecoded();
    void videoFilesByName_data();
    void videoFilesByName();
    void cacheKeyAndCache();
    void imagesFitTheCanvas_data();
    void imagesFitTheCanvas();
    void orientationTagIsApplied();
    void unreadableFilesGiveNothing();
    void durationTexts_data();
    void durationTexts();
    void videoDurations_data();
    void videoDurations();
    void videoTileIsDarkAndNotCached();

private:
    QTemporaryDir m_dir;
};

// Only the name is judged, so none of these files has to exist. The last extension decides, in any
// case of letters.
void ThumbnailsTest::videoFilesByName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("video");
    QTest::newRow("mp4") << "/a/clip.mp4" << true;
    QTest::newRow("upper MP4") << "/a/clip.MP4" << true;
    QTest::newRow("avi") << "/a/clip.Avi" << true;
    QTest::newRow("png") << "/a/clip.png" << false;
    QTest::newRow("mp4 inside the name") << "/a/clip.mp4.jpg" << false;
}

void ThumbnailsTest::videoFilesByName()
{
    QFETCH(QString, path);
    QFETCH(bool, video);
    QCOMPARE(isVideoFile(path), video);
}

void ThumbnailsTest::cacheKeyAndCache()
{
    QCOMPARE(thumbnailCacheKey("/img/a.png", Thumb), QStringLiteral("thumb|/img/a.png|140x110"));
    const QString path = writeImage(m_dir.filePath("cached.png"), filled(280, 220));
    const QImage first = createThumbnail(path, Thumb, QString());
    QVERIFY(!first.isNull());
    QImage hit;
    QVERIFY(ThumbnailCache::find(thumbnailCacheKey(path, Thumb), &hit));
    // A cached picture is served without touching the file again.
    QVERIFY(QFile::remove(path));
    QCOMPARE(createThumbnail(path, Thumb, QString()), first);
    // With both the cache entry and the file gone nothing can be made, which confirms that the
    // picture before came from the cache.
    ThumbnailCache::remove(thumbnailCacheKey(path, Thumb));
    QVERIFY(createThumbnail(path, Thumb, QString()).isNull());
    // Another size is another entry.
    QVERIFY(!ThumbnailCache::find(thumbnailCacheKey(path, QSize(70, 55)), &hit));
}

void ThumbnailsTest::imagesFitTheCanvas_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<bool>("fullWidth");
    // The scale is 140 / 1000, so the height becomes 14. The remaining 96 rows are split evenly,
    // which puts the picture in rows 48 to 61.
    QTest::newRow("wide 1000x100 is 140x14 at y 48") << QSize(1000, 100) << 48 << 61 << true;
    QTest::newRow("small 14x11 is enlarged") << QSize(14, 11) << 0 << 109 << true;
    // The scale is 110 / 1000, so 11 columns remain around the middle: column 70 is covered and
    // column 0 stays clear.
    QTest::newRow("tall 100x1000 is 11 wide") << QSize(100, 1000) << 0 << 109 << false;
}

void ThumbnailsTest::imagesFitTheCanvas()
{
    QFETCH(QSize, source);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(bool, fullWidth);
    const QString path =
        writeImage(m_dir.filePath(QStringLiteral("fit%1x%2.png").arg(source.width()).arg(source.height())),
                   filled(source.width(), source.height()));
    const QImage thumb = createThumbnail(path, Thumb, QString());
    QCOMPARE(thumb.size(), Thumb);
    QCOMPARE(opaqueRows(thumb), qMakePair(firstRow, lastRow));
    // Row 55 crosses the picture in all three rows of data, so the pixel at the left edge tells
    // whether the full width is covered.
    QCOMPARE(qAlpha(thumb.pixel(0, 55)) == 255, fullWidth);
    QCOMPARE(qAlpha(thumb.pixel(70, 55)), 255);
}

// The limit itself is still allowed: 8 x 8 is 64 pixels, refused at 63 and accepted at 64. An
// invalid QVariant stands for a missing key, which leaves the built-in limit in force.
void ThumbnailsTest::picturesOverTheLimitAreNotDecoded_data()
{
    QTest::addColumn<QVariant>("limit");
    QTest::addColumn<bool>("made");
    QTest::newRow("8x8 over a limit of 63 pixels") << QVariant(63) << false;
    QTest::newRow("8x8 within a limit of 64") << QVariant(64) << true;
    QTest::newRow("8x8 by default") << QVariant() << true;
}

void ThumbnailsTest::picturesOverTheLimitAreNotDecoded()
{
    QFETCH(QVariant, limit);
    QFETCH(bool, made);
    QSettings config(SettingIni::instance()->configFilePath(), QSettings::IniFormat);
    if (limit.isValid())
        config.setValue(QStringLiteral("limits/MaxPicturePixels"), limit);
    else
        config.remove(QStringLiteral("limits/MaxPicturePixels"));
    // Writes the change to the file at once, before the thumbnail is asked for.
    config.sync();
    const QString path = writeImage(m_dir.filePath(QStringLiteral("limit.png")), filled(8, 8));
    // The announcement has to come before the call that warns. It also makes the warning
    // compulsory, since the test fails if this exact text does not appear.
    if (!made)
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Picture refused: %1 announces 8 x 8 pixels, "
                                                                     "more than the limit of 63").arg(path)));
    QCOMPARE(!createThumbnail(path, Thumb, QString()).isNull(), made);
    // The limit lives in the settings file and would otherwise still apply to later tests.
    config.remove(QStringLiteral("limits/MaxPicturePixels"));
}

void ThumbnailsTest::orientationTagIsApplied()
{
    // A 200 x 100 landscape picture stored with a quarter turn shows upright
    // as a portrait: narrower than the canvas, full height.
    const QString path = m_dir.filePath("turned.jpg");
    QImageWriter writer(path, "jpg");
    // Only the tag is written; the stored pixels stay 200 x 100.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(filled(200, 100)));
    const QImage thumb = createThumbnail(path, Thumb, QString());
    // Upright the picture is 100 x 200 and shrinks to 55 x 110, filling all rows. If the tag were
    // ignored it would be 140 x 70 and leave clear rows above and below.
    QCOMPARE(opaqueRows(thumb), qMakePair(0, 109));
    QCOMPARE(qAlpha(thumb.pixel(5, 55)), 0);
}

void ThumbnailsTest::unreadableFilesGiveNothing()
{
    QFile bad(m_dir.filePath("bad.jpg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    QVERIFY(createThumbnail(bad.fileName(), Thumb, QString()).isNull());
    QVERIFY(createThumbnail(m_dir.filePath("missing.png"), Thumb, QString()).isNull());
    QVERIFY(createThumbnail(QString(), Thumb, QString()).isNull());
    // A default QSize is -1 x -1 and therefore invalid, which also gives a null image.
    QVERIFY(createThumbnail(bad.fileName(), QSize(), QString()).isNull());
}

void ThumbnailsTest::durationTexts_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("3 min 7 s") << qint64(187) * 1000000 << "03:07";
    // The cast comes before the multiplication because 2700 million does not fit into a 32-bit
    // int.
    QTest::newRow("45 minutes") << qint64(2700) * 1000000 << "45:00";
    // Minutes are not carried into hours, so 7200 seconds read as 120 minutes.
    QTest::newRow("2 hours, no hour field") << qint64(7200) * 1000000 << "120:00";
    // Parts of a second are cut off, not rounded: 999999 microseconds are still 00:00.
    QTest::newRow("under a second") << qint64(999999) << "00:00";
    QTest::newRow("unknown") << qint64(-1) << "";
}

void ThumbnailsTest::durationTexts()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, text);
    QCOMPARE(durationText(microseconds), text);
}

// The texts follow the rule of durationTexts(), but the time comes from real containers of both
// kinds, one of them with its extension in capitals.
void ThumbnailsTest::videoDurations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("mp4 of 45 minutes") << "long.mp4" << 2700 << "45:00";
    QTest::newRow("avi of 2 hours") << "longer.avi" << 7200 << "120:00";
    QTest::newRow("MP4 of 75 s") << "clip.MP4" << 75 << "01:15";
}

void ThumbnailsTest::videoDurations()
{
    QFETCH(QString, name);
    QFETCH(int, seconds);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(name);
    QVERIFY(makeVideo(path, seconds));
    QCOMPARE(videoDurationText(path), text);
}

void ThumbnailsTest::videoTileIsDarkAndNotCached()
{
    const QString path = m_dir.filePath("tile.mp4");
    QVERIFY(makeVideo(path, 5));
    const QImage tile = createThumbnail(path, Thumb, QStringLiteral(":/qss/blackIcon/"));
    QCOMPARE(tile.size(), Thumb);
    // This pixel near the top left corner lies clear of the symbol and the badge, so it shows the
    // plain background.
    QCOMPARE(QColor(tile.pixel(2, 2)), QColor(40, 40, 40));
    // The play symbol in the middle, the dark badge at the bottom right.
    QVERIFY(QColor(tile.pixel(70, 55)) != QColor(40, 40, 40));
    // The background has a grey value of exactly 40, so anything below that must be the badge
    // drawn over it.
    QVERIFY(qGray(tile.pixel(Thumb.width() - 9, Thumb.height() - 9)) < 40);
    QImage cached;
    // createThumbnail() stores pictures under this key, as cacheKeyAndCache() shows, but leaves
    // video tiles out.
    QVERIFY(!ThumbnailCache::find(thumbnailCacheKey(path, Thumb), &cached));
    // Not a video inside: no running time, still a tile.
    QFile fake(m_dir.filePath("fake.mp4"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("nothing");
    fake.close();
    QVERIFY(videoDurationText(fake.fileName()).isEmpty());
    // The name alone makes it a video, so a tile is drawn even though the content cannot be read;
    // a broken picture gives a null image instead.
    QCOMPARE(createThumbnail(fake.fileName(), Thumb, QString()).size(), Thumb);
}

QTEST_MAIN(ThumbnailsTest)
#include "test_thumbnails.moc"
