// Flat-field (".ffc") files: the byte layout of a written frame, reading it
// back, and files with a wrong header, size or stride that must give an empty
// frame without a buffer sized by the file's numbers.
#include "foundation/SettingIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "testsupport/MessageCatcher.h"

#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"

namespace {

// Writes v as four bytes, least significant first, whatever the host's byte order: 20 becomes 14
// 00 00 00.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// Joins five 4-byte fields into a 20-byte header, which is why the well-formed cases pass 20 as
// length. Nothing is checked here, so a test can build any contradictory header.
QByteArray ffcHeader(qint32 version, qint32 length, qint32 width, qint32 height, qint32 stride)
{
    return int32(version) + int32(length) + int32(width) + int32(height) + int32(stride);
}

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and so on. Because 7 is odd, no value repeats
// within 256 bytes, so a shifted, swapped or dropped byte shows up in a comparison.
QByteArray pattern(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

} // namespace

// The tests share one temporary folder and one file path. Expected files are built by the helpers
// above rather than by the writer, so a mistake made alike in writing and reading is still caught.
class FlatFieldFileTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString dataFolder() const { return m_dir.path() + "/data"; }
    QString filePath() const { return m_dir.path() + "/average.ffc"; }

    // A file that can't be opened and an empty file both give an empty array, so callers compare
    // the size or the content.
    QByteArray fileBytes()
    {
        QFile f(filePath());
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    // Replaces the whole file. A failed check returns from this helper only; the calling test is
    // marked as failed but runs on.
    void writeBytes(const QByteArray &bytes)
    {
        QFile f(filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    // The copy length comes from pixels, not from the buffer, so pixels must hold at most stride *
    // height bytes: 32 for a 5 x 2 frame with stride 16.
    static VideoFrame frameOf(int width, int height, int stride, const QByteArray &pixels)
    {
        auto buffer = RGB24Buffer::Create(width, height, stride);
        memcpy(buffer->MutableData(), pixels.constData(), size_t(pixels.size()));
        VideoFrame frame;
        frame.setVideoFrameBuffer(buffer);
        return frame;
    }

private Q_SLOTS:
    // Qt Test calls init() before every test function and every data row. Removing the file here
    // keeps one case from reading what another one left behind.
    void init()
    {
        QFile::remove(filePath());
    }

    void writeThenReadFivePixelsByTwoRows()
    {
        SettingIni store(dataFolder(), m_dir.path());
        // Two rows of 16 bytes: 5 pixels take 15 bytes and one byte pads the row. The padding
        // carries pattern values too, so the comparisons below also prove that it is stored and
        // restored.
        const QByteArray pixels = pattern(32);
        QVERIFY(store.writeFFCAverageFrameToFile(frameOf(5, 2, 16, pixels), filePath()));

        const QByteArray bytes = fileBytes();
        // 20 header bytes plus 32 pixel bytes.
        QCOMPARE(bytes.size(), 52);
        // Compared as hex so that a failure prints readable bytes.
        QCOMPARE(bytes.left(20).toHex(), ffcHeader(1, 20, 5, 2, 16).toHex());
        QCOMPARE(bytes.mid(20), pixels);

        // Expected messages must be announced before the call that logs them. The text has to
        // match exactly, and the test fails if one of them never arrives.
        QTest::ignoreMessage(QtDebugMsg, "readFFCAverageFrameFromFile version= 1 , len= 20");
        QTest::ignoreMessage(QtDebugMsg, "readFFCAverageFrameFromFile width= 5 , height= 2 , stride= 16");
        const VideoFrame frame = store.readFFCAverageFrameFromFile(filePath());
        QVERIFY(!frame.isEmpty());
        // The cast gives null for any other kind of buffer, so the check after it also proves the
        // pixel format.
        const auto buffer = std::dynamic_pointer_cast<RGB24BufferInterface>(frame.videoFrameBuffer());
        QVERIFY(buffer);
        QCOMPARE(buffer->width(), 5);
        QCOMPARE(buffer->height(), 2);
        QCOMPARE(buffer->Stride(), 16);
        QCOMPARE(frame.timestampUs(), qint64(0));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer->Data()), 32), pixels);
    }

    void bytesAfterThePixelsAreIgnored()
    {
        SettingIni store(dataFolder(), m_dir.path());
        const QByteArray pixels = pattern(6);
        // Width 1 with stride 3 and two rows needs 6 bytes; the 8 letters after them must neither
        // fail the read nor reach the picture.
        writeBytes(ffcHeader(1, 20, 1, 2, 3) + pixels + QByteArray("trailing"));
        const VideoFrame frame = store.readFFCAverageFrameFromFile(filePath());
        QCOMPARE(frame.width(), 1);
        QCOMPARE(frame.height(), 2);
        const auto buffer = std::dynamic_pointer_cast<RGB24BufferInterface>(frame.videoFrameBuffer());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer->Data()), 6), pixels);
    }

    void badFilesGiveAnEmptyFrame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // a message the reader must log
        const QByteArray pixels = pattern(32);
        // Version and header length are both wrong here, so the row shows which one is checked
        // first.
        QTest::newRow("version 2 before header length")
            << ffcHeader(2, 24, 5, 2, 16) + pixels << "Version check failed!";
        QTest::newRow("header length 24") << ffcHeader(1, 24, 5, 2, 16) + pixels << "headerLen check failed!";
        // 31 of the 32 pixel bytes that stride 16 and height 2 call for.
        QTest::newRow("one byte short")
            << ffcHeader(1, 20, 5, 2, 16) + pixels.left(31) << "Error occurred while reading the file:";
        // 13 bytes hold version, length and width, then a single byte of the height.
        QTest::newRow("header cut short") << ffcHeader(1, 20, 5, 2, 16).left(13)
                                          << "Error occurred while reading the file:";
        QTest::newRow("empty file") << QByteArray() << "Error occurred while reading the file:";
        // Stride 3000 is exactly 3 * 1000, so these numbers are consistent and the expected error
        // is the short read. Stride times height is about 6.4 million million bytes, far more than
        // the 32 present.
        QTest::newRow("huge size, tiny file")
            << ffcHeader(1, 20, 1000, 0x7fffffff, 3000) + pixels << "Error occurred while reading the file:";
        // Three bytes per pixel times this width does not fit in 32 bits, and the stride is
        // smaller than the true product.
        QTest::newRow("largest numbers")
            << ffcHeader(1, 20, 0x7fffffff, 0x7fffffff, 0x7fffffff) + pixels << "invalid frame size";
        QTest::newRow("zero width") << ffcHeader(1, 20, 0, 2, 16) + pixels << "invalid frame size";
        QTest::newRow("negative height") << ffcHeader(1, 20, 5, -2, 16) + pixels << "invalid frame size";
        // 6 pixels need 18 bytes, two more than the stride.
        QTest::newRow("stride below three per pixel") << ffcHeader(1, 20, 6, 2, 16) + pixels << "invalid frame size";
        QTest::newRow("negative stride") << ffcHeader(1, 20, 5, 2, -16) + pixels << "invalid frame size";
    }
    void badFilesGiveAnEmptyFrame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        SettingIni store(dataFolder(), m_dir.path());
        writeBytes(bytes);
        QStringList messages;
        VideoFrame frame;
        {
            // The catcher lives only in this block, and its messages are copied out before it is
            // destroyed. The frame is declared outside so that it can be examined afterwards.
            MessageCatcher catcher;
            frame = store.readFFCAverageFrameFromFile(filePath());
            messages = catcher.messages();
        }
        QVERIFY(frame.isEmpty());
        QVERIFY(!frame.videoFrameBuffer());
        const QString log = messages.join('\n');
        QVERIFY2(log.contains(message), qPrintable(log));
        if (message.startsWith("Version"))
            QVERIFY(!log.contains("headerLen")); // refused before the length is looked at
    }

    void missingFileGivesAnEmptyFrame()
    {
        SettingIni store(dataFolder(), m_dir.path());
        const QString path = m_dir.path() + "/absent.ffc";
        // The quotes belong to the expected text: QDebug puts them around a QString.
        QTest::ignoreMessage(QtDebugMsg, QString("Could not open the file for reading: \"%1\"").arg(path).toUtf8().constData());
        QVERIFY(store.readFFCAverageFrameFromFile(path).isEmpty());
    }

    void writerRefusesFramesWithoutAnRgbPicture()
    {
        SettingIni store(dataFolder(), m_dir.path());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no RGB24 picture"));
        QVERIFY(!store.writeFFCAverageFrameToFile(VideoFrame(), filePath()));
        QVERIFY(!QFile::exists(filePath()));
    }

    // Covers two failures: a path whose folder does not exist, and a frame without a picture aimed
    // at a file that does.
    void unwritablePathFailsAndKeepsAnEarlierFile()
    {
        SettingIni store(dataFolder(), m_dir.path());
        const QString path = m_dir.path() + "/no/folder/x.ffc";
        QTest::ignoreMessage(QtDebugMsg, QString("Could not open the file for writing: \"%1\"").arg(path).toUtf8().constData());
        QVERIFY(!store.writeFFCAverageFrameToFile(frameOf(1, 1, 3, pattern(3)), path));

        writeBytes("earlier");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no RGB24 picture"));
        // The frame has to be refused before the file is opened for writing, since truncation
        // would already have lost the earlier content.
        QVERIFY(!store.writeFFCAverageFrameToFile(VideoFrame(), filePath()));
        QCOMPARE(fileBytes(), QByteArray("earlier"));
    }
};

QTEST_MAIN(FlatFieldFileTest)
#include "test_flat_field_file.moc"
