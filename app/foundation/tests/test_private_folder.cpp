// The data folder is the user's alone: created 0700 (parents too when
// missing), an existing one with wider rights tightened, a file in its
// place refused with a log line.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "foundation/PrivateFolder.h"
#include "testsupport/MessageCatcher.h"

namespace {

// The permission bits of the path, or -1 when it can't be read. Bits above 0777, such as the
// sticky bit, are masked out.
int modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class PrivateFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rights_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("before"); // -1: absent; -2: a file
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("logged");
        QTest::newRow("absent") << "orvant" << -1 << true << 0700 << "";
        QTest::newRow("absent with parents") << "share/deeper/orvant" << -1 << true << 0700 << "";
        QTest::newRow("world readable") << "orvant" << 0755 << true << 0700 << "rights limited to the owner";
        QTest::newRow("group writable") << "orvant" << 0770 << true << 0700 << "rights limited to the owner";
        QTest::newRow("already private") << "orvant" << 0700 << true << 0700 << "";
        // The file must keep its 0600: a refusal may not change the rights of what is in the way.
        QTest::newRow("a file in its place") << "orvant" << -2 << false << 0600 << "is not a folder";
    }
    void rights()
    {
        QFETCH(QString, relative);
        QFETCH(int, before);
        QFETCH(bool, ok);
        QFETCH(int, after);
        QFETCH(QString, logged);
        // A new root for each row, so no folder or rights carry over from the row before.
        QTemporaryDir root;
        const QString path = root.filePath(relative);
        if (before == -2) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // Set explicitly, since the rights of a newly created file depend on the umask; chmod
            // does not.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (before >= 0) {
            QVERIFY(QDir().mkpath(path));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);
        }
        // The umask belongs to the whole process, so it is put back right after the call, before
        // any check can leave the function early.
        const mode_t mask = ::umask(022); // the usual umask: plain creation would give 0755
        MessageCatcher log;
        const bool result = PrivateFolder::ensure(path);
        ::umask(mask);
        QCOMPARE(result, ok);
        // Only the last folder's rights are compared, not those of parents created on the way.
        QCOMPARE(modeOf(path), after);
        const QStringList lines = log.take();
        // A folder that needed no tightening must be silent; otherwise exactly one line must carry
        // the text.
        if (logged.isEmpty())
            QVERIFY2(lines.filter("Data folder").isEmpty(), qPrintable(lines.join('\n')));
        else
            QCOMPARE(lines.filter(logged).size(), 1);
    }
};

QTEST_MAIN(PrivateFolderTest)
#include "test_private_folder.moc"
