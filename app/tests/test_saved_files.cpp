// Every writer of a file the user owns, on a disk that fills up. Each row
// writes a real file first, then writes it again in a child process whose
// file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) stops the new file at the
// first bytes or in the neighbourhood of its end. The call must report the
// failure, the old file must stay byte for byte, no temporary file may be
// left, and a writer with a window keeps its document modified and says why.
#include "files/ImageThumbnailPreview.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/CalibrateData.h"
#include "foundation/IniFileFormat.h"
#include "foundation/JsonSettingsFile.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "frame/RGB24Buffer.h"
#include "frame/VideoFrame.h"
#include "reports/OoxmlPackage.h"
#include "reports/ReportEditor.h"
#include "reports/ReportFiles.h"
#include "Smart/CountResultDialog.h"
#include "view/ResultTableController.h"

#include "testsupport/FileSizeLimit.h"
#include "testsupport/ModalAnswers.h"

#include "ktcam.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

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

// Writes under a file-size limit in a child process; the child's exit code:
// 0 failure reported and shown as it should be, 1 success reported, 2
// failure reported but not shown as it should be.
int writeUnderLimit(const Writer &writer, const QString &path, rlim_t limit)
{
    return runUnderFileSizeLimit(limit, [&] {
        const bool written = writer.write(path);
        return written ? 1 : (writer.afterFailure && !writer.afterFailure()) ? 2 : 0;
    });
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
        {"settings INI file", "config.ini",
         [](const QString &path) {
             // Through QSettings, as the settings store writes config.ini;
             // a new value each time, so that every call writes.
             static int round = 0;
             ++round;
             QSettings settings(path, IniFileFormat::format());
             for (int i = 0; i < 60; ++i)
                 settings.setValue(QStringLiteral("group%1/key%2").arg(i % 4).arg(i), QStringLiteral("value %1").arg(i));
             settings.setValue(QStringLiteral("round"), round);
             settings.sync();
             return settings.status() == QSettings::NoError;
         },
         {}},
        {"flat-field file", "average.ffc",
         [this](const QString &path) {
             const auto buffer = RGB24Buffer::Create(40, 30);
             const QByteArray bytes = noise(buffer->Stride() * 30, 4);
             std::memcpy(buffer->MutableData(), bytes.constData(), size_t(bytes.size()));
             return m_store->writeFFCAverageFrameToFile(VideoFrame(buffer, 0), path);
         },
         {}},
        {"camera library picture", "frame.bmp",
         [](const QString &path) {
             // The library adds the extension itself.
             const QByteArray stem = path.chopped(4).toUtf8();
             QByteArray pixels = noise(48 * 32 * 3, 5);
             SdkFrame frame{};
             frame.data[0] = reinterpret_cast<uint8_t *>(pixels.data());
             frame.format = KTCAM_PIXEL_RGB24;
             frame.width = 48;
             frame.height = 32;
             frame.stride[0] = 48 * 3;
             return ktcam_file_save_image(nullptr, SaveImageRequest{2, stem.constData(), &frame}) == KTCAM_OK;
         },
         {}},
        {"pasted file", "pasted.png",
         [this](const QString &path) {
             // A copy pasted over a file of the same name in the file
             // browser: the overwrite question, then the copy.
             const QString source = m_dir.filePath(QStringLiteral("clipboard/pasted.png"));
             if (!QFile::exists(source)) {
                 QDir().mkpath(QFileInfo(source).absolutePath());
                 QFile file(source);
                 if (!file.open(QIODevice::WriteOnly) || file.write(noise(7000, 6)) != 7000)
                     return false;
             }
             const bool existed = QFile::exists(path);
             auto *data = new QMimeData;
             data->setUrls({QUrl::fromLocalFile(source)});
             QApplication::clipboard()->setMimeData(data);
             ImageThumbnailPreview browser;
             browser.onFolderChanged(QFileInfo(path).absolutePath());
             m_answers.reset(new ModalAnswers);
             if (existed)
                 m_answers->add(translated("id_file_exists"), ModalAnswers::press(QStringLiteral("&Yes")));
             m_answers->add(translated("id_paste"), ModalAnswers::press(QStringLiteral("OK")));
             browser.pasteFiles();
             // The browser tells of a failure only with its message box: a
             // paste is reported as done while that box is still awaited.
             return m_answers->pending() == 1 && readAll(path) == readAll(source);
         },
         [this] { return m_answers->pending() == 0 && m_answers->unexpected() == 0; }},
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

    for (qint64 limit : fileSizeLimits(size)) {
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
