// Office templates filled through the office member calls, on files made
// and read back by outside readers (openpyxl, python-docx): placeholders,
// table anchors with content moving aside, row insertion, unit, the date
// fields, pictures replaced in their boxes, and a save that cannot finish
// leaving the old file as it was.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "reports/OfficeReportFiller.h"
#include "reports/OoxmlWordDocument.h"
#include "reports/OoxmlWorkbook.h"
#include "reports/ReportTableData.h"
#include "reports/ReportWidget.h"

namespace {

QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

QString fixtures() { return QStringLiteral(OFFICE_FIXTURES); }

// Runs the fixture script; its standard output, or a null text on failure.
QByteArray runFixtures(const QStringList &args)
{
    QProcess process;
    process.start(python(), QStringList{fixtures()} + args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return QByteArray();
    }
    return process.readAllStandardOutput() + " ";
}

// Three layers of the results table: a layer with checked items, an item of
// one line, an item of two lines, a dropped item.
ReportTableData sampleTable()
{
    ReportTableData table;
    table.rowCount = 5;
    table.headers = QStringList{"No.", "Name", "Length"};
    table.nonEmptyColumns = {0, 1, 2};
    ReportTableData::Entry layer;
    layer.kind = ReportTableData::Entry::Layer;
    layer.layerName = "Layer 1";
    layer.tableRow = 1;
    ReportTableData::Entry one;
    one.kind = ReportTableData::Entry::Item;
    one.lines = {{"1", "Line", "12.5 "}};
    one.tableRow = 2;
    ReportTableData::Entry two;
    two.kind = ReportTableData::Entry::Item;
    two.lines = {{"2", "Poly", "3"}, {"", "", "4"}};
    two.tableRow = 3;
    ReportTableData::Entry dropped;
    dropped.tableRow = 4;
    table.entries = {layer, one, two, dropped};
    return table;
}

QImage sampleImage()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    return image;
}

const QDateTime kMoment(QDate(2026, 8, 5), QTime(9, 7, 3));

} // namespace

class OfficeFillingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cellTextsSplitIntoLines_data();
    void cellTextsSplitIntoLines();
    void unitAndSquareAreRemoved_data();
    void unitAndSquareAreRemoved();
    void columnLettersAndReferences();
    void copyNamesAndExportNames();
    void fileInUseFollowsTheOfficeLockFile();
    void workbookIsFilled();
    void documentIsFilled();
    void unfinishedSaveKeepsTheOldFile();
    void notAnOfficeFileIsRefused();

private:
    QTemporaryDir m_dir;
};

void OfficeFillingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo::exists(fixtures()));
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
}

void OfficeFillingTest::cellTextsSplitIntoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "12.5" << QStringList{"12.5"};
    QTest::newRow("two numbers") << "1.5, 2.5" << QStringList{"1.5", "2.5"};
    QTest::newRow("empty parts dropped") << "1,,3," << QStringList{"1", "3"};
    QTest::newRow("bracketed pair stays") << "(1.0, 2.0)" << QStringList{"(1.0, 2.0)"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void OfficeFillingTest::cellTextsSplitIntoLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, parts);
    QCOMPARE(ReportTableData::cellParts(text), parts);
}

void OfficeFillingTest::unitAndSquareAreRemoved_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("result");
    QTest::newRow("length") << "12.5 mm" << "mm" << "12.5 ";
    QTest::newRow("area") << QString::fromUtf8("3.1 mm²") << "mm" << "3.1 ";
    QTest::newRow("case kept") << "3 MM" << "mm" << "3 MM";
    QTest::newRow("no unit") << QString::fromUtf8("4 px²") << "" << "4 px";
}

void OfficeFillingTest::unitAndSquareAreRemoved()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(QString, result);
    QCOMPARE(ReportTableData::withoutUnit(text, unit), result);
}

void OfficeFillingTest::columnLettersAndReferences()
{
    const QList<QPair<int, QString>> cases = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}};
    for (const auto &c : cases) {
        QCOMPARE(OoxmlWorkbook::columnLetters(c.first), c.second);
        int row = 0, column = 0;
        QVERIFY(OoxmlWorkbook::parseCellReference(c.second + "12", &row, &column));
        QCOMPARE(column, c.first);
        QCOMPARE(row, 12);
    }
    int row = 0, column = 0;
    QVERIFY(!OoxmlWorkbook::parseCellReference("12", &row, &column));
}

void OfficeFillingTest::copyNamesAndExportNames()
{
    const QList<QPair<QString, QString>> names = {{"new", ""},
                                                  {"", "id_filename_empty_tip"},
                                                  {"my report", "id_filename_illegal_chars"},
                                                  {"../x", "id_filename_illegal_chars"},
                                                  {"a/b", "id_filename_illegal_chars"},
                                                  {"a\\b", "id_filename_illegal_chars"},
                                                  {"v1.2", ""}};
    for (const auto &n : names)
        QCOMPARE(ReportWidget::copyNameProblem(n.first), n.second);
    // A single digit for a day below 10, two-digit month and hour.
    QCOMPARE(ReportWidget::proposedExportName(QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9)), "xlsx"),
             QStringLiteral("2026035070809.xlsx"));
    QCOMPARE(ReportWidget::proposedExportName(QDateTime(QDate(2026, 11, 25), QTime(17, 0, 0)), "docx"),
             QStringLiteral("20261125170000.docx"));
}

void OfficeFillingTest::fileInUseFollowsTheOfficeLockFile()
{
    const QString path = m_dir.filePath("held.xlsx");
    QVERIFY(!ReportWidget::isFileInUse(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QVERIFY(!ReportWidget::isFileInUse(path));
    QFile lock(m_dir.filePath(".~lock.held.xlsx#"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QVERIFY(ReportWidget::isFileInUse(path));
    QVERIFY(QFile::exists(path));
}

void OfficeFillingTest::workbookIsFilled()
{
    const QString path = m_dir.filePath("fill.xlsx");
    QVERIFY(!runFixtures({"fill-xlsx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY2(book, qPrintable(error));
    OfficeReportFiller::fillWorkbookPictures(*book, sampleImage());
    QVERIFY(OfficeReportFiller::fillWorkbookTable(*book, sampleTable(), "mm", "Unit:", kMoment));
    QVERIFY2(book->close(true, &error), qPrintable(error));

    const QJsonArray sheets = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array();
    QCOMPARE(sheets.size(), 3);
    const QJsonObject one = sheets.at(0).toObject();
    const QJsonObject cells = one.value("cells").toObject();
    // Header at the anchor; "beside" moved two columns right, then down with
    // the inserted rows; the table's own column B never moved right.
    const QList<QPair<QString, QString>> expected = {
        {"B5", "No."},  {"C5", "Name"}, {"D5", "Length"}, {"B6", "Layer 1"}, {"B7", "1"},
        {"C7", "Line"}, {"D7", "12.5 "}, {"B8", "2"},      {"C8", "Poly"},    {"D8", "3"},
        {"D9", "4"},    {"F11", "beside"}, {"B14", "below"}, {"B3", "Unit:mm"}, {"E1", "2026-8-5 9:7:3"},
        {"E2", "{{YYYY}}"}, {"J2", "{{MH}} more"}, {"A1", "title"}};
    for (const auto &cell : expected)
        QCOMPARE(cells.value(cell.first).toString(), cell.second);
    QCOMPARE(cells.size(), expected.size());
    const QJsonObject align = one.value("align").toObject();
    for (const char *ref : {"B5", "D5", "B7", "D9", "B3"})
        QCOMPARE(align.value(ref).toString(), QStringLiteral("left"));
    QVERIFY(!align.contains("B6"));
    const QJsonObject border = one.value("border").toObject();
    for (const char *ref : {"B5", "D9", "C6"})
        QCOMPARE(border.value(ref).toString(), QStringLiteral("thin"));
    QVERIFY(!border.contains("E5") && !border.contains("B10"));

    // The first marked picture became the tab image in the same box (its
    // rows moved down with the five inserted rows); the second kept its mark.
    const QJsonArray pictures = one.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    QJsonObject replaced, kept;
    for (const QJsonValue &p : pictures)
        (p.toObject().value("descr").toString() == "{{IP}}" ? kept : replaced) = p.toObject();
    QCOMPARE(kept.value("title").toString(), QStringLiteral("second"));
    QCOMPARE(kept.value("row").toInt(), 25);
    QCOMPARE(replaced.value("row").toInt(), 25);
    QCOMPARE(replaced.value("col").toInt(), 2);
    QCOMPARE(replaced.value("pixel").toString(), QStringLiteral("336699"));
    QCOMPARE(replaced.value("size").toArray().at(0).toInt(), 64);
    QVERIFY(replaced.value("media").toBool());

    // Sheet two: its own table, unit and the picture marked by title only.
    const QJsonObject two = sheets.at(1).toObject();
    const QJsonObject twoCells = two.value("cells").toObject();
    QCOMPARE(twoCells.value("C2").toString(), QStringLiteral("No."));
    QCOMPARE(twoCells.value("C3").toString(), QStringLiteral("Layer 1"));
    QCOMPARE(twoCells.value("E4").toString(), QStringLiteral("12.5 "));
    QCOMPARE(twoCells.value("A1").toString(), QStringLiteral("Unit:mm"));
    const QJsonArray twoPictures = two.value("pictures").toArray();
    QCOMPARE(twoPictures.size(), 1);
    QCOMPARE(twoPictures.at(0).toObject().value("title").toString(), QString());
    QCOMPARE(twoPictures.at(0).toObject().value("row").toInt(), 10);

    // Sheet three: placeholders beyond row or column 60 stay.
    const QJsonObject three = sheets.at(2).toObject().value("cells").toObject();
    QCOMPARE(three.value("A61").toString(), QStringLiteral("{{UNIT}}"));
    QCOMPARE(three.value("BI2").toString(), QStringLiteral("{{MH}}"));
}

void OfficeFillingTest::documentIsFilled()
{
    const QString path = m_dir.filePath("fill.docx");
    QVERIFY(!runFixtures({"fill-docx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWordDocument> doc = OoxmlWordDocument::open(path, &error);
    QVERIFY2(doc, qPrintable(error));
    OfficeReportFiller::fillDocumentPictures(*doc, sampleImage());
    OfficeReportFiller::fillDocumentTable(*doc, sampleTable(), "mm", "Unit", kMoment);
    QVERIFY2(doc->close(true, &error), qPrintable(error));

    const QJsonObject dump = QJsonDocument::fromJson(runFixtures({"dump-docx", path})).object();
    const QJsonArray paragraphs = dump.value("paragraphs").toArray();
    // The search ignores case: the month goes to "{{MM}}", the minute to
    // "{{mm}}"; only the first occurrence of each is replaced; the unit
    // placeholder spread over two runs is found.
    QCOMPARE(paragraphs.at(0).toString(), QStringLiteral("Date 2026/8/7 5 9:3"));
    QCOMPARE(paragraphs.at(1).toString(), QStringLiteral("Again {{YYYY}}"));
    QCOMPARE(paragraphs.at(2).toString(), QStringLiteral("Unit Unit:mm end"));

    const QJsonArray tables = dump.value("tables").toArray();
    QCOMPARE(tables.at(0).toArray(), QJsonArray({QJsonArray({"no table here"})}));
    const QJsonArray table = tables.at(1).toArray();
    const QList<QStringList> rows = {{"left", "", "", ""},        {"No.", "Name", "Length", ""},
                                     {"Layer 1", "", "", ""},     {"1", "Line", "12.5 ", ""},
                                     {"2", "Poly", "3", ""},      {"", "", "4", ""},
                                     {"", "", "", ""}};
    QCOMPARE(table.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(table.at(r).toArray().toVariantList(), QVariant(rows.at(r)).toList());

    const QJsonArray pictures = dump.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    const QJsonObject replaced = pictures.at(0).toObject();
    QCOMPARE(replaced.value("title").toString(), QString());
    QCOMPARE(replaced.value("width").toDouble(), 120.0);
    QCOMPARE(replaced.value("height").toDouble(), 90.0);
    QCOMPARE(pictures.at(1).toObject().value("descr").toString(), QStringLiteral("{{IP}}"));
}

void OfficeFillingTest::unfinishedSaveKeepsTheOldFile()
{
    const QString path = m_dir.filePath("full.xlsx");
    QVERIFY(!runFixtures({"fill-xlsx", path}).isNull());
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY(book);
    OfficeReportFiller::fillWorkbookPictures(*book, sampleImage());
    // A disk that fills up: no file of this process may grow past 1 KiB.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = book->close(true, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    // Nothing half-written stays beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"*full*"}, QDir::Files | QDir::Hidden), QStringList{"full.xlsx"});
}

void OfficeFillingTest::notAnOfficeFileIsRefused()
{
    const QString path = m_dir.filePath("plain.xlsx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a zip");
    file.close();
    QString error;
    QVERIFY(!OoxmlWorkbook::open(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!OoxmlWordDocument::open(path, &error));
}

QTEST_MAIN(OfficeFillingTest)
#include "test_office_filling.moc"
