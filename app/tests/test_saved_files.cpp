// Every writer of a file the user owns, on a disk that fills up. Each row
// writes a real file first, then writes it again in a child process whose
// file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) stops the new file at the
// first bytes or in the neighbourhood of its end. The call must report the
// failure, the old file must stay byte for byte, no temporary file may be
// left, and a writer with a window keeps its document modified and says why.
#include "foundation/AtomicFileWriter.h"
#include "foundation/CalibrateData.h"
#include "foundation/JsonSettingsFile.h"
#include "foundation/SettingIni.h"
#include "reports/OoxmlPackage.h"
#include "reports/ReportEditor.h"
#include "reports/ReportFiles.h"
#include "Smart/CountResultDialog.h"
#include "view/ResultTableController.h"

#include "testsupport/ModalAnswers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Writer
{
    QString name;
    QString fileName;
    // Writes the file; true when the writer reports success.
    std::function<bool(const QString &path)> write;
    // After a reported failure, in the child: what the user sees (a kept
    // modified flag, a reason, a message) is as it should be.
    std::function<bool()> afterFailure;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Bytes that do not compress, so that a zip archive is as large as its parts.
QByteArray noise(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

std::vector<AutomaticCounter::ContourInfo> countRecords(int n)
{
    std::vector<AutomaticCounter::ContourInfo> list;
    for (int i = 1; i <= n; ++i) {
        AutomaticCounter::ContourInfo r;
        r.index = i;
        r.center = cv::Point2f(i + 0.5f, 2 * i + 0.25f);
        r.perimeter = 10.f * i;
        r.area = 100.f * i;
        r.radius = 1.f + i;
        list.push_back(r);
    }
    return list;
}

CalibrateData calibration(int i)
{
    CalibrateData d;
    d.name = QStringLiteral("Calibration %1").arg(i);
    d.length = 1.5 + i;
    d.unit = QStringLiteral("mm");
    d.real = 0.25;
    d.pixel = 2;
    d.scaleCurrentLength = QStringLiteral("1mm");
    return d;
}

// Runs fill in a child process under a file-size limit; the child's exit
// code: 0 failure reported and shown as it should be, 1 success reported,
// 2 failure reported but not shown as it should be.
int writeUnderLimit(const Writer &writer, const QString &path, rlim_t limit)
{
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            ::_exit(3);
        const bool written = writer.write(path);
        ::_exit(written ? 1 : (writer.afterFailure && !writer.afterFailure()) ? 2 : 0);
    }
    if (child < 0)
        return -1;
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 120000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -2;
        }
        QThread::msleep(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

} // namespace

class SavedFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void diskFullKeepsTheOldFile_data();
    void diskFullKeepsTheOldFile();

private:
    QTemporaryDir m_dir;
    ReportEditor *m_editor = nullptr;
    CountResultDialog *m_count = nullptr;
    SettingIni *m_store = nullptr;
    std::unique_ptr<ModalAnswers> m_answers;
    QList<Writer> m_writers;
};

void SavedFilesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_store = new SettingIni(m_dir.filePath("data"), m_dir.path());
    m_editor = new ReportEditor;
    m_editor->buildSimpleTemplate();
    m_count = new CountResultDialog;
    m_count->fillResults(1, countRecords(120));

    m_writers = {
        {"report", "report.rpt",
         [this](const QString &path) {
             m_editor->setModifiedFlag(true);
             return m_editor->saveReport(path);
         },
         [this] { return m_editor->isModified() && !m_editor->fileError().isEmpty(); }},
        {"report PDF", "report.pdf", [this](const QString &path) { return m_editor->exportPdf(path); },
         [this] { return !m_editor->fileError().isEmpty(); }},
        {"office package", "export.xlsx",
         [](const QString &path) {
             OoxmlPackage package;
             package.setData(QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>"));
             package.setData(QStringLiteral("xl/media/image1.png"), noise(6000, 1));
             QString error;
             return package.save(path, &error);
         },
         {}},
        {"template copy", "template.docx",
         [this](const QString &path) {
             const QString source = m_dir.filePath("source.docx");
             if (!QFile::exists(source)) {
                 QFile file(source);
                 if (!file.open(QIODevice::WriteOnly) || file.write(noise(5000, 2)) != 5000)
                     return false;
             }
             QString error;
             const QString temp = ReportFiles::copyToTemporary(source, path, &error);
             return !temp.isEmpty() && ReportFiles::replaceFile(temp, path, &error);
         },
         {}},
        {"count results", "count.csv", [this](const QString &path) { return m_count->writeCsv(path); }, {}},
        {"layer document", "layers.json",
         [this](const QString &path) {
             QString text;
             for (int i = 0; i < 200; ++i)
                 text += QStringLiteral("{\"shape\": %1, \"name\": \"\u5c42\"}\n").arg(i);
             // The export's warning box, answered when it shows.
             m_answers.reset(new ModalAnswers);
             m_answers->add("id_export_fail", ModalAnswers::press("OK"));
             return ResultTableController::writeTextFile(nullptr, path, text);
         },
         [this] { return m_answers->pending() == 0 && m_answers->unexpected() == 0; }},
        {"settings file", "settings.json",
         [](const QString &path) {
             QJsonObject root;
             for (int i = 0; i < 120; ++i)
                 root.insert(QStringLiteral("key%1").arg(i), QStringLiteral("value %1").arg(i));
             return JsonSettingsFile::write(path, root);
         },
         {}},
        {"calibration export", "list.cali",
         [this](const QString &path) {
             QList<CalibrateData> list;
             for (int i = 0; i < 40; ++i)
                 list << calibration(i);
             return m_store->exportCalibrations(path, list);
         },
         {}},
        {"picture", "picture.png",
         [](const QString &path) {
             QImage image(64, 64, QImage::Format_RGB32);
             const QByteArray bytes = noise(64 * 64 * 4, 3);
             std::memcpy(image.bits(), bytes.constData(), size_t(bytes.size()));
             AtomicFileWriter file(path);
             if (!file.open())
                 return false;
             QImageWriter writer(&file, "png");
             return writer.write(image) && file.commit();
         },
         {}},
    };
}

void SavedFilesTest::diskFullKeepsTheOldFile_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < m_writers.size(); ++i)
        QTest::newRow(qPrintable(m_writers.at(i).name)) << i;
}

void SavedFilesTest::diskFullKeepsTheOldFile()
{
    QFETCH(int, row);
    const Writer &writer = m_writers.at(row);
    QDir folder(m_dir.filePath(QStringLiteral("row%1").arg(row)));
    QVERIFY(folder.mkpath("."));
    const QString path = folder.filePath(writer.fileName);
    QVERIFY2(writer.write(path), "the first write, without a limit, fails");
    const QByteArray before = readAll(path);
    const qint64 size = before.size();
    QVERIFY2(size > 600, qPrintable(QStringLiteral("a file of %1 bytes is too small to cut").arg(size)));

    QList<qint64> limits{1, 100};
    for (qint64 back : {2000, 500, 100, 20, 1})
        if (size - back > 100)
            limits << size - back;
    for (qint64 limit : qAsConst(limits)) {
        const QString at = QStringLiteral("limit %1 of %2 bytes").arg(limit).arg(size);
        const int result = writeUnderLimit(writer, path, rlim_t(limit));
        QVERIFY2(result != 1, qPrintable(at + ": a short file was reported as written"));
        QVERIFY2(result != 2, qPrintable(at + ": the failure was not shown or the document not kept modified"));
        QVERIFY2(result == 0, qPrintable(at + QStringLiteral(": the child ended with %1").arg(result)));
        QVERIFY2(readAll(path) == before, qPrintable(at + ": the old file changed"));
        const QStringList left = folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
        QVERIFY2(left == QStringList{writer.fileName}, qPrintable(at + ": left " + left.join(", ")));
    }
}

QTEST_MAIN(SavedFilesTest)
#include "test_saved_files.moc"
