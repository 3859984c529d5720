// AtomicFileWriter: what a replaced file keeps (mode, link), what a failed
// write leaves (the old file, no temporary file), and the reason it gives.
// The full-disk cases of every writer are in app/tests/test_saved_files.cpp.
#include "foundation/AtomicFileWriter.h"

#include "testsupport/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Drives AtomicFileWriter with ready bytes, with a callback that fills the file, and with a
// callback that gets only a file name, then inspects the result on disk: content, mode bits and
// folder listing. Each test starts in a fresh folder, so listings are compared in full and a
// leftover temporary file shows up as an extra entry. The small helpers report trouble as a value,
// empty bytes or -1, which the comparisons then reject.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits only, without the file type; -1 can never equal a real mode. stat() follows
// links, so a link gives the mode of its target.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Temporary names begin with a dot, so without QDir::Hidden a leftover would go unnoticed. Sorting
// by name lets callers compare with a literal list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

} // namespace

class AtomicFileWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each data row. reset() also deletes
        // the previous folder from disk.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // A replaced file keeps its mode; a new one gets 0666 less the umask,
    // or 0600 when it is the user's alone; a link stays a link.
    void replacedFileKeepsModeAndLink()
    {
        const QString path = m_dir->filePath("a.txt");
        QVERIFY(AtomicFileWriter::writeFile(path, "one"));
        // The umask can only be read by setting it, so it is put back at once. With a umask of 022
        // the new file must have 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(modeOf(path), int(0666 & ~mask));
        // Under a umask of 022 a new file would get 0644, so finding 0640 after the next write
        // shows that the mode was carried over.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        QVERIFY(AtomicFileWriter::writeFile(path, "two"));
        QCOMPARE(readAll(path), QByteArray("two"));
        QCOMPARE(modeOf(path), 0640);

        // The last argument asks for a private file and overrides the rule that a replaced file
        // keeps its mode: 0640 becomes 0600.
        QVERIFY(AtomicFileWriter::writeFile(path, "private", nullptr, true));
        QCOMPARE(modeOf(path), 0600);

        const QString link = m_dir->filePath("link.txt");
        QVERIFY(QFile::link(path, link));
        // Renaming the new file over the link itself would turn link.txt into a plain file and
        // leave the old text in a.txt.
        QVERIFY(AtomicFileWriter::writeFile(link, "through"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(path), QByteArray("through"));
        QCOMPARE(entries(m_dir->path()), (QStringList{"a.txt", "link.txt"}));
    }

    // Failures of every kind leave the old file and nothing beside it, and
    // say why.
    void failureKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("fill refuses") << "fill" << "write failed";
        QTest::newRow("caller's own reason") << "fail" << "no room for the picture";
        QTest::newRow("writer by name refuses") << "byName" << "incomplete PDF file";
        QTest::newRow("folder in the way") << "folder" << "Is a directory";
        QTest::newRow("no such folder") << "missing" << "No such file or directory";
    }
    void failureKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = m_dir->filePath("b.bin");
        QVERIFY(AtomicFileWriter::writeFile(path, "old"));
        QString error;
        bool ok = true;
        QString target = path;
        if (kind == "fill") {
            // Refuses without giving a reason, so the writer's general text is expected. The bytes
            // already written must not reach the target.
            ok = AtomicFileWriter::writeFile(path, [](AtomicFileWriter &file) {
                file.write("partial");
                return false;
            }, &error);
        } else if (kind == "fail") {
            // A reason set with fail() counts even though the callback then returns true.
            ok = AtomicFileWriter::writeFile(path, [](AtomicFileWriter &file) {
                file.write("partial");
                file.fail(QStringLiteral("no room for the picture"));
                return true;
            }, &error);
        } else if (kind == "byName") {
            // The callback opens the temporary file itself and hands its reason back through the
            // second argument.
            ok = AtomicFileWriter::writeFileByName(path, [](const QString &temp, QString *why) {
                QFile file(temp);
                file.open(QIODevice::WriteOnly);
                file.write("%PDF-1.4 cut");
                *why = QStringLiteral("incomplete PDF file");
                return false;
            }, &error);
        } else if (kind == "folder") {
            // Here the target is an existing folder, not b.bin; it must survive, which is why the
            // listing below expects it.
            target = m_dir->filePath("folder");
            QVERIFY(QDir().mkpath(target));
            ok = AtomicFileWriter::writeFile(target, "x", &error);
        } else {
            // The parent folder is missing and must not be created: the listing below allows b.bin
            // alone.
            target = m_dir->filePath("missing/c.bin");
            ok = AtomicFileWriter::writeFile(target, "x", &error);
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The message opens with the path that was asked for, not the temporary one.
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(target)), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("old"));
        QStringList expected{"b.bin"};
        if (kind == "folder")
            expected << "folder";
        QCOMPARE(entries(m_dir->path()), expected);
    }

    // A writer by name that loses the reason of its short write (QPrinter
    // writes through a buffered file): the disk's refusal is found and named
    // beside the writer's own text.
    void writerByNameGivesTheDisksReason()
    {
        const QString path = m_dir->filePath("full.pdf");
        QVERIFY(AtomicFileWriter::writeFile(path, "old"));
        QString error;
        // The 64 bytes written below exceed the limit of 16. The verdict comes back as 0 or 1 and
        // is compared once the limited run is over.
        const int result = runUnderFileSizeLimit(16, [&] {
            const bool ok = AtomicFileWriter::writeFileByName(
                path,
                [](const QString &temp, QString *why) {
                    // The results of open() and write() are dropped on purpose, so the callback
                    // knows nothing of the system error and writeFileByName() has to find it.
                    QFile file(temp);
                    file.open(QIODevice::WriteOnly);
                    file.write(QByteArray(64, 'x'));
                    *why = QStringLiteral("incomplete PDF file");
                    return false;
                },
                &error);
            // The system's reason comes first and the callback's text follows in brackets;
            // endsWith() leaves room for the path in front.
            const QString expected = QString::fromLocal8Bit(std::strerror(EFBIG)) + " (incomplete PDF file)";
            return !ok && error.endsWith(expected) ? 0 : 1;
        });
        QCOMPARE(result, 0);
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(entries(m_dir->path()), QStringList{"full.pdf"});
    }

    // Temporary files carry the target's suffix and are hidden.
    void temporaryNames()
    {
        const QString path = m_dir->filePath("report.pdf");
        QString seen;
        QVERIFY(AtomicFileWriter::writeFileByName(path, [&seen](const QString &temp, QString *) {
            seen = QFileInfo(temp).fileName();
            QFile file(temp);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4;
        }));
        // For report.pdf the name is ".report-", a varying part, then ".pdf". Keeping the suffix
        // matters to code that picks a format by file name.
        QVERIFY2(seen.startsWith(".report-") && seen.endsWith(".pdf"), qPrintable(seen));
        QCOMPARE(readAll(path), QByteArray("%PDF"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_MAIN(AtomicFileWriterTest)
#include "test_atomic_file_writer.moc"
