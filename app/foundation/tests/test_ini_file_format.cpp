// The settings files' INI format against Qt's own: the same values written
// through both give the same bytes (escaping, lists, byte strings, streamed
// values, groups, key order, an existing file with keys out of order, UTF-8
// mode), and hand-written files (comments, quotes, run-on lines, CRLF, BOM,
// a group given twice, an unclosed group) read to the same values; what Qt
// reports as a format error is kept, not dropped; a write the disk refuses is
// reported and logged.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QtTest>

#include "foundation/IniFileFormat.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/MessageCatcher.h"

namespace {

// An unreadable or missing file comes back as an empty array, just like an empty file. Comparing
// two results therefore proves nothing until one of them is known to hold bytes, hence the size
// check in writesQtsBytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The flush is part of the result because QFile buffers: a failure while
// the buffer is written out at close would otherwise go unnoticed.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Everything a QSettings reads from a file, as key -> value.
QVariantMap readWith(const QString &path, QSettings::Format format, bool utf8, QSettings::Status *status)
{
    // The codec is set on Qt's format alone, since IniFileFormat::format(utf8) already carries the
    // choice for the other one. It has to be set before the first key is asked for, or the keys
    // would be decoded without it.
    QSettings settings(path, format);
    if (format == QSettings::IniFormat && utf8)
        settings.setIniCodec("UTF-8");
    QVariantMap values;
    // Every value is fetched before the status is taken, so an error that shows up only while keys
    // or values are being decoded is counted too.
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    *status = settings.status();
    return values;
}

// The values both writers are given. The map is sorted by key, so the loops over it set the keys
// in the same order for both. Keys without a slash, the literal General group and non-Latin group
// names are all in here because an INI file treats them differently.
QVariantMap sampleValues()
{
    // Strings with a zero byte inside are given with their length, or they would end at that byte:
    // text/control is 7 characters long, with the zero as the sixth. Its literal is split because
    // "\x01" followed directly by "1" would be read as one longer hex escape.
    return {
        {QStringLiteral("top"), 2},
        {QStringLiteral("General/inner"), QStringLiteral("general group")},
        {QStringLiteral("draw/width"), 1.5},
        {QStringLiteral("draw/big"), 1e20},
        {QStringLiteral("draw/on"), true},
        {QStringLiteral("draw/count"), qint64(1) << 40},
        {QStringLiteral("draw/unsigned"), 4000000000u},
        {QStringLiteral("text/plain"), QStringLiteral("hello")},
        {QStringLiteral("text/empty"), QString()},
        {QStringLiteral("text/special"), QStringLiteral("a;b, c=d \"q\" \\ \t\n\r end")},
        {QStringLiteral("text/edges"), QStringLiteral(" leading and trailing ")},
        {QStringLiteral("text/at"), QStringLiteral("@not a type")},
        {QStringLiteral("text/control"), QString::fromLatin1("x\x01" "1\x7f" "f\0" "9", 7)},
        {QStringLiteral("text/wide"), QString::fromUtf8("h\xc3\xa9llo \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x94\xac")},
        {QStringLiteral("text/path"), QStringLiteral("C:\\data/files")},
        {QStringLiteral("key with space/and %, \xc3\xa9"), 1},
        {QString::fromUtf8("\xe7\xbb\x84/\xe9\x94\xae"), QStringLiteral("wide key")},
        {QStringLiteral("nested/a/b/c"), 3},
        {QStringLiteral("list/strings"), QStringList{QStringLiteral("a b"), QStringLiteral(" c"), QStringLiteral("d,e")}},
        {QStringLiteral("list/one"), QStringList{QStringLiteral("x")}},
        {QStringLiteral("list/none"), QStringList{}},
        {QStringLiteral("list/blanks"), QStringList{QString(), QString()}},
        {QStringLiteral("list/typed"), QVariantList{1, QStringLiteral("a"), QRect(1, 2, 3, 4)}},
        {QStringLiteral("list/single"), QVariantList{7}},
        {QStringLiteral("list/at"), QStringList{QStringLiteral("@a"), QStringLiteral("b")}},
        {QStringLiteral("types/bytes"), QByteArray("\x01\x02zz\xff\0end", 8)},
        {QStringLiteral("types/rect"), QRect(-1, 2, 30, 40)},
        {QStringLiteral("types/size"), QSize(3, 4)},
        {QStringLiteral("types/point"), QPoint(5, -6)},
        {QStringLiteral("types/date"), QDate(2024, 2, 29)},
        {QStringLiteral("types/time"), QTime(1, 2, 3)},
        {QStringLiteral("types/dateTime"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC)},
        {QStringLiteral("types/sizeF"), QSizeF(1.5, 2)},
        {QStringLiteral("types/map"), QVariantMap{{QStringLiteral("a"), 1}}},
        {QStringLiteral("types/invalid"), QVariant()},
    };
}

} // namespace

// Qt Test runs the private slots in order of declaration, and runs a test once for each row of the
// function with the same name plus _data. The rows share one temporary directory and one counter.
class IniFileFormatTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // If this fails, Qt Test runs none of the tests, so they may rely on the directory being
    // there.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void writesQtsBytes_data();
    void writesQtsBytes();
    void readsAsQtReads_data();
    void readsAsQtReads();
    void failedWriteIsLogged();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    // Counted up for each row of both data-driven tests, so that no row meets a file, or
    // QSettings' cached contents, left by an earlier one.
    int m_round = 0;
};

// An empty "existing" means that no file is created beforehand.
void IniFileFormatTest::writesQtsBytes_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QByteArray>("existing"); // the file before the write
    QTest::newRow("new file") << false << QByteArray();
    QTest::newRow("new file, UTF-8") << true << QByteArray();
    // zeta stands before alpha and m before b. None of these keys is in sampleValues(), so they
    // have to be read, kept and merged with the new ones. The group [General] holds top-level keys
    // in this format, so q is read as plain "q".
    QTest::newRow("existing file out of order")
        << false << QByteArray("[zeta]\nm=2\nb=1\n\n[alpha]\nx=1\n[General]\nq=\"old\"\n");
}

void IniFileFormatTest::writesQtsBytes()
{
    QFETCH(bool, utf8);
    QFETCH(QByteArray, existing);
    const int round = ++m_round;
    const QString theirs = path(QStringLiteral("qt%1.ini").arg(round));
    const QString ours = path(QStringLiteral("ours%1.ini").arg(round));
    if (!existing.isEmpty()) {
        QVERIFY(writeAll(theirs, existing));
        QVERIFY(writeAll(ours, existing));
    }
    const QVariantMap values = sampleValues();
    {
        // Both objects live in this block so that they are gone, with nothing left to write,
        // before the files are compared.
        QSettings qt(theirs, QSettings::IniFormat);
        if (utf8)
            qt.setIniCodec("UTF-8");
        QSettings own(ours, IniFileFormat::format(utf8));
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            qt.setValue(it.key(), it.value());
            own.setValue(it.key(), it.value());
        }
        // The key was set just above, so this covers taking back a value that has not been written
        // yet: it must leave no trace in the file.
        qt.remove(QStringLiteral("text/empty"));
        own.remove(QStringLiteral("text/empty"));
        qt.sync();
        own.sync();
        QCOMPARE(own.status(), QSettings::NoError);
    }
    const QByteArray expected = readAll(theirs);
    // Two unreadable files would compare as equal, both being empty. The sample values take far
    // more than 500 bytes, so this shows that there was something to compare.
    QVERIFY(expected.size() > 500);
    QCOMPARE(readAll(ours), expected);
    // What Qt reads back serializes to the same bytes.
    QSettings::Status status = QSettings::NoError;
    // The serializer gets a plain map sorted by key and so knows nothing of the order in an
    // existing file. For the out-of-order row this also requires that the order in Qt's own file
    // is the sorted one.
    QCOMPARE(IniFileFormat::serialize(readWith(theirs, QSettings::IniFormat, utf8, &status), utf8), expected);
}

// The rows hold no expected values: what Qt reads from the same text is the expectation. An empty
// text asks the test to let Qt write the sample values first. Any other text must yield at least
// one key, as the test refuses an empty result.
void IniFileFormatTest::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("Qt's own file") << QByteArray() << false;
    QTest::newRow("Qt's own file, UTF-8") << QByteArray() << true;
    QTest::newRow("hand-written")
        << QByteArray("; comment\n# hash line\n  key one = value one  \n[group]\r\nlist = a , \"b, c\" ,d\r\n"
                      "quoted = \"  spaced  \" tail\nrun = first \\\n  second\nhex=\\x41\\x4e2d\\101\\q\n"
                      "empty=\n=no key\nnoequals\n[ group two ]\nk=v ; trailing comment\n[group]\nagain=1\n"
                      "caps=\xc3\xa9t\xc3\xa9\nat=@@x\nbytes=@ByteArray(ab)\nrect=@Rect(1 2)\n[%General]\ng=1\n")
        << false;
    QTest::newRow("hand-written, UTF-8")
        << QByteArray("[g]\nwide=\xe4\xb8\xad \xc3\xa9, \"\xf0\x9f\x94\xac\"\n") << true;
    // The utf8 flag is false here, so the mark at the start is all that tells how the wide
    // character is encoded.
    QTest::newRow("BOM") << QByteArray("\xef\xbb\xbf[g]\nwide=\xe4\xb8\xad\n") << false;
    // The mark must not end up as part of the first key, which has to read as "k".
    QTest::newRow("BOM before a key") << QByteArray("\xef\xbb\xbfk=\xe4\xb8\xad\n[g]\nx=1\n") << false;
    QTest::newRow("unclosed group") << QByteArray("a=1\n[open\nb=2\n") << false;
}

void IniFileFormatTest::readsAsQtReads()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, utf8);
    const int round = ++m_round;
    // The block around the writer matters: the QSettings destructor writes the file, so the bytes
    // can be read only after it.
    if (text.isEmpty()) {
        const QString written = path(QStringLiteral("written%1.ini").arg(round));
        {
            QSettings qt(written, QSettings::IniFormat);
            if (utf8)
                qt.setIniCodec("UTF-8");
            const QVariantMap values = sampleValues();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                qt.setValue(it.key(), it.value());
        }
        text = readAll(written);
    }
    // Two copies: QSettings shares what it parsed between objects on a path.
    const QString theirs = path(QStringLiteral("read-qt%1.ini").arg(round));
    const QString ours = path(QStringLiteral("read-ours%1.ini").arg(round));
    QVERIFY(writeAll(theirs, text));
    QVERIFY(writeAll(ours, text));
    QSettings::Status theirStatus = QSettings::NoError;
    QSettings::Status ourStatus = QSettings::NoError;
    const QVariantMap expected = readWith(theirs, QSettings::IniFormat, utf8, &theirStatus);
    const QVariantMap actual = readWith(ours, IniFileFormat::format(utf8), utf8, &ourStatus);
    // With no keys at all the loop below would check nothing and still pass.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(actual.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The types are compared first because QVariant's == converts between them: the number 1
        // and the string "1" would count as equal.
        QCOMPARE(actual.value(it.key()).userType(), it.value().userType());
        QVERIFY2(actual.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    // What Qt flags as a format error, the parser flags; the values read
    // are kept either way.
    QCOMPARE(ourStatus, QSettings::NoError);
    QSettings::SettingsMap parsed;
    // parse() reports a format error through its return value, while the status of the QSettings
    // object above stays NoError even for such a file.
    QCOMPARE(IniFileFormat::parse(text, utf8, &parsed), theirStatus != QSettings::FormatError);
    QCOMPARE(parsed.keys(), expected.keys());
}

void IniFileFormatTest::failedWriteIsLogged()
{
    // The last bytes of the file meet a full disk (in a child process): the
    // status says so, a log line names the file, the old file stays.
    const QString file = path(QStringLiteral("full.ini"));
    {
        // A first write without a limit, done when the object goes out of scope, leaves the
        // complete file that must survive.
        QSettings settings(file, IniFileFormat::format());
        const QVariantMap values = sampleValues();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
    const QByteArray before = readAll(file);
    // The limit is 20 bytes below the present size: a file of 1000 bytes would get 980. The new
    // content is longer than the old, so it cannot fit. The lambda hands its verdict back as a
    // number: 1 for a wrong status, 2 for a missing log line, 0 when both are right.
    const int result = runUnderFileSizeLimit(rlim_t(before.size() - 20), [&] {
        MessageCatcher messages;
        QSettings settings(file, IniFileFormat::format());
        settings.setValue(QStringLiteral("text/more"), QStringLiteral("grows the file"));
        // Written explicitly, because the status must be asked while the object still exists.
        settings.sync();
        if (settings.status() != QSettings::AccessError)
            return 1;
        return messages.contains(QStringLiteral("full.ini not written, the old file is kept: File too large")) ? 0 : 2;
    });
    QCOMPARE(result, 0);
    QCOMPARE(readAll(file), before);
    // Hidden files are listed too, so a partly written file left behind under a name starting with
    // "full" would be found.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("full*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("full.ini")});
}

// The class has Q_OBJECT and is defined in a .cpp file, so the generated moc code has to be
// included here, after the class.
QTEST_MAIN(IniFileFormatTest)
#include "test_ini_file_format.moc"
