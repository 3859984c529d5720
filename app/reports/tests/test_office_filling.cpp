// Office templates filled through the office member calls, on files made
// and read back by outside readers (openpyxl, python-docx, LibreOffice):
// placeholders, table anchors with content moving aside, row insertion with
// the formulas and names that follow it, numbers stored as numbers, unit,
// the date fields, pictures replaced in their boxes, the built-in templates
// on A4 paper, a save that cannot finish leaving the old file as it was, and
// a picture the disk refuses keeping its placeholder.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

#include "reports/OfficeReportFiller.h"
#include "reports/OoxmlFormula.h"
#include "reports/OoxmlWordDocument.h"
#include "reports/OoxmlWorkbook.h"
#include "reports/ReportTableData.h"
#include "reports/ReportWidget.h"

namespace {

// The absolute path wins over the search path, so another python3 that comes first there, such as
// one of a virtual environment without the needed modules, is not taken. Where the absolute path
// does not exist, the bare name is looked up in the search path.
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// OFFICE_FIXTURES comes from the build and has to expand to a string literal, since QStringLiteral
// accepts nothing else.
QString fixtures() { return QStringLiteral(OFFICE_FIXTURES); }

// Runs the fixture script; its standard output, or a null text on failure.
QByteArray runFixtures(const QStringList &args)
{
    QProcess process;
    // The script comes first, then its command ("check", "fill-xlsx", "dump-xlsx" and so on), then
    // the file the command works on, if it takes one.
    process.start(python(), QStringList{fixtures()} + args);
    // waitForFinished also returns false when the interpreter could not be started, so a missing
    // python3 ends here as well as a script that runs over two minutes, crashes or exits with an
    // error.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return QByteArray();
    }
    // Callers tell failure from success with isNull(), and a script that prints nothing could give
    // a null array too. The added space makes each successful result non-null, and the JSON parser
    // ignores trailing blanks.
    return process.readAllStandardOutput() + " ";
}

// Three layers of the results table: a layer with checked items, an item of
// one line, an item of two lines, a dropped item.
ReportTableData sampleTable()
{
    // Written out, this table takes five rows: the header, the layer name, one row for the first
    // item and two for the second. The tests below count on that number when they look for content
    // that moved down.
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
    // The space after 12.5 is what is left of "12.5 mm" once the unit is removed. A workbook must
    // still store it as the number 12.5, while a Word table keeps the text with its space.
    one.lines = {{"1", "Line", "12.5 "}};
    one.tableRow = 2;
    ReportTableData::Entry two;
    two.kind = ReportTableData::Entry::Item;
    // The second line leaves number and name empty, so in the filled sheet its row holds a 4 under
    // Length and nothing else.
    two.lines = {{"2", "Poly", "3"}, {"", "", "4"}};
    two.tableRow = 3;
    ReportTableData::Entry dropped;
    // The kind keeps its default and is set to neither Layer nor Item. The expected results have
    // no row for this entry.
    dropped.tableRow = 4;
    table.entries = {layer, one, two, dropped};
    return table;
}

// LibreOffice without a window: converts the files to PDF in outDir, with a
// user profile of its own (a first start writes one, and another running
// instance would take the job). Empty on success, else what went wrong.
QString convertToPdf(const QStringList &files, const QString &outDir, const QString &profileDir)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return QStringLiteral("soffice missing (scripts/setup.sh installs LibreOffice)");
    QProcess process;
    // LibreOffice's error output joins its standard output, so the failure text returned further
    // down contains both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The UserInstallation setting takes a file URL and not a plain path, hence the conversion. It
    // has to stand among the arguments of this very start to keep the run apart from the user's
    // own profile.
    process.start(office, QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                                      QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                      QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                                      outDir} + files);
    // A cold start on a loaded machine takes long.
    if (!process.waitForFinished(300000)) {
        // After the kill, a short wait lets the process really end before the caller's temporary
        // folder, which holds its profile, is removed.
        process.kill();
        process.waitForFinished(10000);
        return QStringLiteral("LibreOffice did not finish within 5 minutes");
    }
    if (process.exitCode() != 0)
        return QStringLiteral("LibreOffice failed: ") + QString::fromLocal8Bit(process.readAll());
    return QString();
}

// Returns the tool's standard output, or an empty text when it cannot be started, runs too long or
// exits with an error. Callers treat an empty text as failure: they check for it directly or
// search it for something that cannot be there.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// 64 x 48 has the 4:3 shape of the workbook fixture's 40 x 30 box, so this picture fills that box
// completely. Its single colour reads back as 336699, which tells it from the fixture's own
// pictures.
QImage sampleImage()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x66, 0x99));
    return image;
}

// Month, day, hour, minute and second are all below ten, so a padded zero would show in the
// results. They also all differ, so a month written in the minute's place would be noticed.
const QDateTime kMoment(QDate(2026, 8, 5), QTime(9, 7, 3));

} // namespace

// QtTest runs the private slots in the order they are declared, initTestCase first, and calls a
// slot ending in _data to get the rows for the test of the same name. Most file tests follow one
// path: the script makes a file, the office classes open, fill and save it, and the script reads
// it back as JSON for comparison. The tests share one folder, so each uses file names of its own.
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
    void formulaReferencesFollowInsertedRows_data();
    void formulaReferencesFollowInsertedRows();
    void sharedFormulaReadsInItsCell();
    void copyNamesAndExportNames();
    void fileInUseFollowsTheOfficeLockFile();
    void workbookIsFilled();
    void numbersAreStoredAsNumbers();
    void rowInsertionMovesFormulasAndNames();
    void formulaReferencesFollowCellsShiftedRight_data();
    void formulaReferencesFollowCellsShiftedRight();
    void shiftRightMovesFormulasAndNames();
    void builtInTemplatesPrintOnA4();
    void documentIsFilled();
    void unfinishedSaveKeepsTheOldFile();
    void unwrittenPictureKeepsItsPlaceholder();
    void pictureKeepsItsAspectInItsBox_data();
    void pictureKeepsItsAspectInItsBox();
    void notAnOfficeFileIsRefused();

private:
    // Lives as long as the test object and is deleted with everything in it. A new file name must
    // not contain "full", because unfinishedSaveKeepsTheOldFile lists the folder with that pattern
    // and expects exactly one match.
    QTemporaryDir m_dir;
};

void OfficeFillingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo::exists(fixtures()));
    // A skip in initTestCase skips the whole run, including the tests that need no Python. A
    // missing script is a failure instead, because the check before this one has already stopped
    // the run.
    if (runFixtures({"check"}).isNull())
        QSKIP("python3-openpyxl, python3-docx or python3-pil missing (scripts/setup.sh installs them)");
}

void OfficeFillingTest::cellTextsSplitIntoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "12.5" << QStringList{"12.5"};
    // The comma separates the parts and the blank after it is not kept.
    QTest::newRow("two numbers") << "1.5, 2.5" << QStringList{"1.5", "2.5"};
    QTest::newRow("empty parts dropped") << "1,,3," << QStringList{"1", "3"};
    // A comma inside brackets does not separate, so a coordinate pair stays on one line.
    QTest::newRow("bracketed pair stays") << "(1.0, 2.0)" << QStringList{"(1.0, 2.0)"};
    // An empty text gives one empty part and not an empty list, so such a cell still has a line to
    // write.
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
    // The unit goes but the blank in front of it stays, which is where the "12.5 " in sampleTable
    // comes from.
    QTest::newRow("length") << "12.5 mm" << "mm" << "12.5 ";
    QTest::newRow("area") << QString::fromUtf8("3.1 mm²") << "mm" << "3.1 ";
    // The unit is matched with its case, so MM is not taken for mm and the text stays whole.
    QTest::newRow("case kept") << "3 MM" << "mm" << "3 MM";
    // Without a unit the square sign is still removed, and the px before it is left alone.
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
    // These are the places where the number of letters changes or a letter wraps. Two letters end
    // at 26 + 26 * 26 = 702, which is ZZ, so 703 is the first column with three.
    const QList<QPair<int, QString>> cases = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}};
    for (const auto &c : cases) {
        QCOMPARE(OoxmlWorkbook::columnLetters(c.first), c.second);
        int row = 0, column = 0;
        // Reads the letters back with a row added, so both directions are checked against each
        // other: 27 gives AA, and AA12 gives column 27 and row 12.
        QVERIFY(OoxmlWorkbook::parseCellReference(c.second + "12", &row, &column));
        QCOMPARE(column, c.first);
        QCOMPARE(row, 12);
    }
    int row = 0, column = 0;
    // A row number without column letters is no cell reference and has to be refused.
    QVERIFY(!OoxmlWorkbook::parseCellReference("12", &row, &column));
}

void OfficeFillingTest::formulaReferencesFollowInsertedRows_data()
{
    // One row inserted above row 5 of sheet "One"; the formulas stand on "One".
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shifted");
    // Row 5 is the end of the range and moves to 6 while the start in row 1 stays, so the range
    // now takes in the new row.
    QTest::newRow("range across the insertion grows") << "SUM(D1:D5)" << "SUM(D1:D6)";
    QTest::newRow("range below moves") << "SUM(D5:D6)" << "SUM(D6:D7)";
    QTest::newRow("range above stays") << "SUM(D1:D4)" << "SUM(D1:D4)";
    // The dollar sign matters when a formula is copied, not when rows are inserted, so $B$5 moves
    // like B5. $C4 stays because row 4 lies above the insertion.
    QTest::newRow("absolute cells move too") << "$B$5*2+B$7+$C4" << "$B$6*2+B$8+$C4";
    // LOG10 on its own would be a valid cell, column LOG and row 10. The bracket after it makes it
    // a function, and only the arguments are shifted.
    QTest::newRow("function names are no cells") << "LOG10(A5)+ATAN2(A1,A9)" << "LOG10(A6)+ATAN2(A1,A10)";
    QTest::newRow("dotted function names") << "_xlfn.STDEV.S(A5:A9)" << "_xlfn.STDEV.S(A6:A10)";
    // Doubled quotes inside a string do not end it. The string here reads A5 "B7", and the A5
    // after the ampersand is the one real reference.
    QTest::newRow("strings stay") << "\"A5 \"\"B7\"\"\"&A5" << "\"A5 \"\"B7\"\"\"&A6";
    QTest::newRow("this sheet by name") << "'One'!A5+One!B9" << "'One'!A6+One!B10";
    QTest::newRow("other sheets stay") << "Two!A5+'Two words'!A5" << "Two!A5+'Two words'!A5";
    QTest::newRow("whole rows") << "SUM(5:7)+SUM($2:$9)" << "SUM(6:8)+SUM($2:$10)";
    QTest::newRow("whole columns stay") << "SUM(A:B)" << "SUM(A:B)";
    // A range over several sheets is left alone even though it starts at the edited one, since the
    // rows of the other sheets did not move.
    QTest::newRow("several sheets stay") << "SUM(One:Three!A5)" << "SUM(One:Three!A5)";
    // Col5 in square brackets is a table column, and [1]One is a sheet of another workbook that
    // merely shares the name. The last A5 shows that scanning goes on correctly after both.
    QTest::newRow("structured and external references stay") << "Table1[Col5]+[1]One!A5+A5" << "Table1[Col5]+[1]One!A5+A6";
    // E5 inside 1.5E5 and the digits inside Total5x look like references but belong to a number
    // and a name.
    QTest::newRow("errors, numbers and names stay") << "#REF!+1.5E5+7+Total5x+A5" << "#REF!+1.5E5+7+Total5x+A6";
    // 1048576 is the last row of an xlsx sheet, so one row further down there is no cell to point
    // to.
    QTest::newRow("off the sheet") << "A1048576" << "#REF!";
}

void OfficeFillingTest::formulaReferencesFollowInsertedRows()
{
    QFETCH(QString, formula);
    QFETCH(QString, shifted);
    // The second argument is the sheet the formula stands on, the third the sheet that was edited,
    // then come the first row moved and the number of rows. "One" and "one" differ on purpose:
    // sheet names match without regard to case.
    QCOMPARE(OoxmlFormula::shiftRows(formula, "One", "one", 5, 1), shifted);
    // A defined name means no sheet without naming it.
    if (!formula.contains('!'))
        QCOMPARE(OoxmlFormula::shiftRows(formula, QString(), "One", 5, 1), formula);
}

void OfficeFillingTest::sharedFormulaReadsInItsCell()
{
    // The master's formula two rows down and one column right.
    QCOMPARE(OoxmlFormula::translate("A1+$A$1+A$1+$A1-1", 2, 1), QStringLiteral("B3+$A$1+B$1+$A3-1"));
    // Translating moves a relative reference by the offset wherever it points, so Two!C3 becomes
    // Two!D5 here, although an insertion on another sheet would leave it. Whole rows follow the
    // row offset alone and whole columns the column offset alone.
    QCOMPARE(OoxmlFormula::translate("SUM(1:2)+SUM(A:A)+Two!C3", 2, 1), QStringLiteral("SUM(3:4)+SUM(B:B)+Two!D5"));
    // One row above row 1 is off the sheet, so the reference turns into an error and does not wrap
    // around.
    QCOMPARE(OoxmlFormula::translate("A1", -1, 0), QStringLiteral("#REF!"));
    // A list of ranges parted by blanks is handled item by item: with two rows inserted above row
    // 5, B5:C9 becomes B7:C11 while A1 and D4 stay.
    QCOMPARE(OoxmlFormula::shiftRowsInList("A1 B5:C9 D4", 5, 2), QStringLiteral("A1 B7:C11 D4"));
}

void OfficeFillingTest::copyNamesAndExportNames()
{
    // Each pair holds a name and the text id of the problem expected for it, where an empty id
    // means the name is accepted. A dot is allowed, as in v1.2, while a blank and both kinds of
    // slash are refused.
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
    // LibreOffice puts a lock file of this form beside a document it has open, with the full file
    // name including its extension in the middle. The lock stays empty here, so its mere presence
    // has to be enough.
    QFile lock(m_dir.filePath(".~lock.held.xlsx#"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QVERIFY(ReportWidget::isFileInUse(path));
    // Asking must leave the file itself in place under its own name.
    QVERIFY(QFile::exists(path));
}

void OfficeFillingTest::workbookIsFilled()
{
    const QString path = m_dir.filePath("fill.xlsx");
    QVERIFY(!runFixtures({"fill-xlsx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY2(book, qPrintable(error));
    // The picture is replaced before the table is written, so the rows inserted afterwards have to
    // carry the new picture down along with the one that was kept.
    OfficeReportFiller::fillWorkbookPictures(*book, sampleImage());
    QVERIFY(OfficeReportFiller::fillWorkbookTable(*book, sampleTable(), "mm", "Unit:", kMoment));
    QVERIFY2(book->close(true, &error), qPrintable(error));

    // The saved file is judged by openpyxl and not by the classes that wrote it, so a mistake made
    // alike in writing and reading cannot hide.
    const QJsonArray sheets = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array();
    QCOMPARE(sheets.size(), 3);
    const QJsonObject one = sheets.at(0).toObject();
    const QJsonObject cells = one.value("cells").toObject();
    // Header at the anchor; "beside" moved two columns right, then down with
    // the inserted rows; the table's own column B never moved right.
    const QList<QPair<QString, QString>> expected = {
        {"B5", "No."},  {"C5", "Name"}, {"D5", "Length"}, {"B6", "Layer 1"}, {"B7", "1"},
        {"C7", "Line"}, {"D7", "12.5"}, {"B8", "2"},      {"C8", "Poly"},    {"D8", "3"},
        {"D9", "4"},    {"F11", "beside"}, {"B14", "below"}, {"B3", "Unit:mm"}, {"E1", "2026-8-5 9:7:3"},
        {"E2", "{{YYYY}}"}, {"J2", "{{MH}} more"}, {"A1", "title"}};
    // The cell "beside" shows both moves: from D6 two columns right to F6, then five rows down to
    // F11.
    for (const auto &cell : expected)
        QCOMPARE(cells.value(cell.first).toString(), cell.second);
    // The equal count rules out any further cell with content, such as a leftover anchor or a
    // value written twice.
    QCOMPARE(cells.size(), expected.size());
    // The measured values are numbers a lab can total ("12.5 " without its
    // unit among them); names, labels and the date stay text.
    const QJsonObject types = one.value("types").toObject();
    // B7 and B8 are the item numbers, which are stored as numbers just like the lengths in column
    // D.
    for (const char *ref : {"B7", "D7", "B8", "D8", "D9"})
        QCOMPARE(types.value(ref).toString(), QStringLiteral("number"));
    for (const char *ref : {"B5", "B6", "C7", "B3", "E1"})
        QCOMPARE(types.value(ref).toString(), QStringLiteral("text"));
    const QJsonObject align = one.value("align").toObject();
    for (const char *ref : {"B5", "D5", "B7", "D9", "B3"})
        QCOMPARE(align.value(ref).toString(), QStringLiteral("left"));
    // The layer name in B6 is the exception in the table and gets no alignment of its own.
    QVERIFY(!align.contains("B6"));
    const QJsonObject border = one.value("border").toObject();
    for (const char *ref : {"B5", "D9", "C6"})
        QCOMPARE(border.value(ref).toString(), QStringLiteral("thin"));
    // The border ends with the table. E5 is the first cell to its right, and B10 is the inserted
    // row left blank below the last line in row 9.
    QVERIFY(!border.contains("E5") && !border.contains("B10"));

    // The first marked picture became the tab image in the same box (its
    // rows moved down with the five inserted rows); the second kept its mark.
    const QJsonArray pictures = one.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    QJsonObject replaced, kept;
    // A picture that was replaced has lost its mark, so the one still described as {{IP}} is the
    // kept one, whatever order the reader lists them in.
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
    QCOMPARE(twoCells.value("E4").toString(), QStringLiteral("12.5"));
    QCOMPARE(twoCells.value("A1").toString(), QStringLiteral("Unit:mm"));
    const QJsonArray twoPictures = two.value("pictures").toArray();
    QCOMPARE(twoPictures.size(), 1);
    // This picture was marked in its title, and replacing it clears that title, so a second fill
    // would not find it again.
    QCOMPARE(twoPictures.at(0).toObject().value("title").toString(), QString());
    QCOMPARE(twoPictures.at(0).toObject().value("row").toInt(), 10);

    // Sheet three: placeholders beyond row or column 60 stay.
    const QJsonObject three = sheets.at(2).toObject().value("cells").toObject();
    // Both cells lie one step past the limit: A61 is in row 61, and BI is column 2 * 26 + 9 = 61.
    QCOMPARE(three.value("A61").toString(), QStringLiteral("{{UNIT}}"));
    QCOMPARE(three.value("BI2").toString(), QStringLiteral("{{MH}}"));
}

void OfficeFillingTest::numbersAreStoredAsNumbers()
{
    // (text written, stored as a number, the value openpyxl reads)
    const QList<std::tuple<QString, bool, QString>> cases = {
        {"368.96", true, "368.96"}, {"12.5 ", true, "12.5"}, {" -2", true, "-2"},   {"+7", true, "7"},
        {"1.5E3", true, "1500"},  {".5", true, "0.5"},     {"0", true, "0"},      {"1,5", false, "1,5"},
        {"12 mm", false, "12 mm"},  {"(1.0, 2.0)", false, "(1.0, 2.0)"},           {"0x10", false, "0x10"},
        {"inf", false, "inf"},      {"1e999", false, "1e999"}, {"1.2.3", false, "1.2.3"}, {"-", false, "-"}};
    const QString path = m_dir.filePath("numbers.xlsx");
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::create(path);
    QVERIFY(book);
    // Case i goes to column A, row i + 1 of the first sheet, because sheets, rows and columns
    // count from 1. The check below builds the cell name from the same rule.
    for (int i = 0; i < cases.size(); ++i)
        book->setCellValue(1, i + 1, 1, std::get<0>(cases.at(i)));
    QString error;
    QVERIFY2(book->close(true, &error), qPrintable(error));
    const QJsonObject sheet = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array().at(0).toObject();
    // What stays text is what a plain finite decimal number does not cover: a decimal comma, a
    // unit, a hexadecimal form, inf, and 1e999, which is beyond the range of a double.
    for (int i = 0; i < cases.size(); ++i) {
        const QString ref = QStringLiteral("A%1").arg(i + 1);
        QCOMPARE(sheet.value("types").toObject().value(ref).toString(),
                 std::get<1>(cases.at(i)) ? QStringLiteral("number") : QStringLiteral("text"));
        QCOMPARE(sheet.value("cells").toObject().value(ref).toString(), std::get<2>(cases.at(i)));
    }
}

void OfficeFillingTest::rowInsertionMovesFormulasAndNames()
{
    const QString path = m_dir.filePath("formulas.xlsx");
    QVERIFY(!runFixtures({"formulas-xlsx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY2(book, qPrintable(error));
    QVERIFY(OfficeReportFiller::fillWorkbookTable(*book, sampleTable(), "mm", "Unit:", kMoment));
    // A template cell formatted as text keeps a number as text.
    book->setCellValue(2, 1, 2, "368.96");
    // C1 gets the same text as B1 but has no text format, so it is stored as a number. The pair
    // shows that the cell's format makes the difference.
    book->setCellValue(2, 1, 3, "368.96");
    QVERIFY2(book->close(true, &error), qPrintable(error));

    const QJsonArray sheets = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject one = sheets.at(0).toObject().value("cells").toObject();
    // The table grew by five rows between its header (row 5) and the end
    // row inside the total's range: the end row went from 6 to 11, the
    // total from 7 to 12, and every reference to those rows followed.
    QCOMPARE(one.value("B11").toString(), QStringLiteral("end"));
    QCOMPARE(one.value("B12").toString(), QStringLiteral("Total"));
    const QList<QPair<QString, QString>> formulas = {
        {"F12", "=SUM(D5:D11)"}, // the range grew with the rows inserted inside it
        {"G12", "=F12*2"},       // a shared formula's first cell
        {"G13", "=F13*2"},       // and the cell sharing it, now a formula of its own
        {"H1", "=$F$13"},        // absolute, from above the insertion
        {"H3", "=SUM(D1:D2)"}};  // above the insertion: unchanged
    for (const auto &f : formulas)
        QCOMPARE(one.value(f.first).toString(), f.second);
    // A plain value beside the formulas: it stood in F8 and moved down five rows unchanged.
    QCOMPARE(one.value("F13").toString(), QStringLiteral("5"));
    const QJsonObject two = sheets.at(1).toObject().value("cells").toObject();
    QCOMPARE(two.value("A1").toString(), QStringLiteral("=One!F12"));
    // A formula that uses a name keeps its text. What has to move is the cell the name stands for,
    // which is checked on Total further down.
    QCOMPARE(two.value("A2").toString(), QStringLiteral("=Total*1"));
    QCOMPARE(two.value("A3").toString(), QStringLiteral("=SUM('One'!D5:D11)"));
    const QJsonObject twoTypes = sheets.at(1).toObject().value("types").toObject();
    QCOMPARE(twoTypes.value("B1").toString(), QStringLiteral("text"));
    QCOMPARE(twoTypes.value("C1").toString(), QStringLiteral("number"));
    const QJsonObject names = QJsonDocument::fromJson(runFixtures({"names-xlsx", path})).object();
    QCOMPARE(names.value("Total").toString(), QStringLiteral("One!$F$12"));

    // The office program computes the total over the new rows: 12.5 + 3 + 4,
    // twice that beside it, and the other sheet reads the total through the
    // moved reference and the moved name.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString problem = convertToPdf({path}, out.path(), out.filePath("profile"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QString text = runTool(QStringLiteral("pdftotext"), {out.filePath("formulas.pdf"), QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    // The total 12.5 + 3 + 4 = 19.5 is printed once on the first sheet, in F12, and three times on
    // the second, in A1 to A3. A single reference that did not follow would change the count.
    QVERIFY2(text.count(QStringLiteral("19.5")) == 4, qPrintable(text));
    // G12 doubles the total, 19.5 * 2 = 39.
    QVERIFY2(text.contains(QStringLiteral("39")), qPrintable(text));
}

void OfficeFillingTest::formulaReferencesFollowCellsShiftedRight_data()
{
    // Cells inserted at C5:D6 of sheet "One", those there shifted right by two.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("shifted");
    // Column C becomes E and D becomes F, with or without dollar signs, as long as the row is 5 or
    // 6.
    QTest::newRow("cell in the band moves") << "C5+$D$6+D$5" << "E5+$F$6+F$5";
    // B5 is left of the insertion, C7 below the two rows and C4 above them, so none of these cells
    // moved.
    QTest::newRow("left of the band and below it stay") << "B5+C7+C4" << "B5+C7+C4";
    QTest::newRow("range inside the band moves") << "SUM(C5:D6)" << "SUM(E5:F6)";
    // The start in column A stays and the end in D moves to F, so the range takes in the inserted
    // cells.
    QTest::newRow("range from the left grows") << "SUM(A5:D6)" << "SUM(A5:F6)";
    // Just two of the nine rows in this range moved. No single range could follow them and still
    // cover the rest, so it stays as it is.
    QTest::newRow("range past the band's rows stays") << "SUM(C1:C9)" << "SUM(C1:C9)";
    QTest::newRow("this sheet by name") << "'One'!C5+One!D6" << "'One'!E5+One!F6";
    QTest::newRow("other sheets stay") << "Two!C5" << "Two!C5";
    QTest::newRow("whole rows and columns stay") << "SUM(5:6)+SUM(C:D)" << "SUM(5:6)+SUM(C:D)";
    // XFD is the last column of an xlsx sheet, so two columns further right there is nothing to
    // refer to.
    QTest::newRow("off the sheet") << "XFD5" << "#REF!";
}

void OfficeFillingTest::formulaReferencesFollowCellsShiftedRight()
{
    QFETCH(QString, formula);
    QFETCH(QString, shifted);
    // After the two sheet names come the first and last row of the band, 5 and 6, the first column
    // moved, 3 for C, and the number of columns, 2.
    QCOMPARE(OoxmlFormula::shiftColumns(formula, "One", "one", 5, 6, 3, 2), shifted);
    QCOMPARE(OoxmlFormula::shiftColumnsInList("C5 A5:D6 C9", 5, 6, 3, 2), QStringLiteral("E5 A5:F6 C9"));
}

void OfficeFillingTest::shiftRightMovesFormulasAndNames()
{
    const QString path = m_dir.filePath("beside.xlsx");
    QVERIFY(!runFixtures({"beside-xlsx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY2(book, qPrintable(error));
    // The range is two columns wide, so what stood in C5 goes to E5 and D5 goes to F5. Rows
    // outside 5 and 6 are not touched, which is why the formulas in A10 to A13 stay where they are
    // and change in text alone.
    QVERIFY(book->insertRangeShiftRight(1, "C5:D6"));
    QVERIFY2(book->close(true, &error), qPrintable(error));

    const QJsonArray sheets = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array();
    const QJsonObject one = sheets.at(0).toObject().value("cells").toObject();
    QCOMPARE(one.value("E5").toString(), QStringLiteral("a"));
    QCOMPARE(one.value("F5").toString(), QStringLiteral("7"));
    QCOMPARE(one.value("E6").toString(), QStringLiteral("3"));
    const QList<QPair<QString, QString>> formulas = {
        {"A10", "=SUM(E5:F6)"}, {"A11", "=F5*2"}, {"A12", "=SUM(C1:C9)"}, {"A13", "=SUM(A5:F6)"}};
    for (const auto &f : formulas)
        QCOMPARE(one.value(f.first).toString(), f.second);
    // A formula on another sheet has to follow too: the cell it reads went from C6 to E6.
    QCOMPARE(sheets.at(1).toObject().value("cells").toObject().value("A1").toString(), QStringLiteral("=One!E6"));
    const QJsonObject names = QJsonDocument::fromJson(runFixtures({"names-xlsx", path})).object();
    QCOMPARE(names.value("Beside").toString(), QStringLiteral("One!$F$5"));
}

void OfficeFillingTest::builtInTemplatesPrintOnA4()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // (Copied under names of their own: "templates_1.docx" and
    // "templates_1.xlsx" would give the same PDF name.)
    const QStringList templates = {"templates_1.docx", "templates_1.xlsx", "templates_2.docx",
                                   "templates_2.xlsx", "templates_4.xlsx", "report_template1.xlsx"};
    QStringList files;
    for (const QString &name : templates) {
        // The dot of the name becomes an underscore and the extension is added again:
        // templates_1.docx is copied as templates_1_docx.docx and printed to templates_1_docx.pdf.
        const QString copy = out.filePath(QString(name).replace(QLatin1Char('.'), QLatin1Char('_')) +
                                          QLatin1Char('.') + QFileInfo(name).suffix());
        QVERIFY2(QFile::copy(QStringLiteral(":/templates/") + name, copy), qPrintable(name));
        files << copy;
    }
    // All files go through one start of LibreOffice, since each start with a new profile is slow.
    const QString problem = convertToPdf(files, out.path(), out.filePath("profile"));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (const QString &file : files) {
        const QString pdf = out.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // A4 is about 595.28 x 841.89 points. The pattern accepts any decimals, or none, and
        // relies on pdfinfo naming the format itself.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 841(\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(file + QLatin1Char('\n') + info));
        if (file.contains(QStringLiteral("report_template1")))
            continue; // the batch layout has no date
        // The date placeholders print on the first page.
        const QString first = runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                       QStringLiteral("-")});
        QVERIFY2(first.contains(QStringLiteral("{{YYYY}}")) && first.contains(QStringLiteral("{{SS}}")),
                 qPrintable(file + QLatin1Char('\n') + first));
    }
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
    // The first table holds no anchor and must come through untouched, as the filled table is the
    // second one.
    QCOMPARE(tables.at(0).toArray(), QJsonArray({QJsonArray({"no table here"})}));
    const QJsonArray table = tables.at(1).toArray();
    // The row with "left" stands above the anchor and the empty row closes the table, with the
    // five written rows between them: 1 + 5 + 1 = 7. The fourth column is wider than the data and
    // stays empty. Unlike in a workbook, "12.5 " keeps its blank here.
    const QList<QStringList> rows = {{"left", "", "", ""},        {"No.", "Name", "Length", ""},
                                     {"Layer 1", "", "", ""},     {"1", "Line", "12.5 ", ""},
                                     {"2", "Poly", "3", ""},      {"", "", "4", ""},
                                     {"", "", "", ""}};
    QCOMPARE(table.size(), rows.size());
    // Both sides become lists of variants, so a row with too few or too many cells fails as well
    // as one with a wrong text.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(table.at(r).toArray().toVariantList(), QVariant(rows.at(r)).toList());

    const QJsonArray pictures = dump.value("pictures").toArray();
    QCOMPARE(pictures.size(), 2);
    const QJsonObject replaced = pictures.at(0).toObject();
    QCOMPARE(replaced.value("title").toString(), QString());
    // 120 x 90 has the same 4:3 shape as the 64 x 48 sample, so no side had to shrink.
    QCOMPARE(replaced.value("width").toDouble(), 120.0);
    QCOMPARE(replaced.value("height").toDouble(), 90.0);
    // One call replaces one picture, so the second keeps its mark.
    QCOMPARE(pictures.at(1).toObject().value("descr").toString(), QStringLiteral("{{IP}}"));
}

void OfficeFillingTest::unfinishedSaveKeepsTheOldFile()
{
    const QString path = m_dir.filePath("full.xlsx");
    QVERIFY(!runFixtures({"fill-xlsx", path}).isNull());
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The bytes are kept in memory and the file is closed again, so the comparison at the end
    // reads what is on the disk after the failed save.
    const QByteArray before = original.readAll();
    original.close();
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY(book);
    OfficeReportFiller::fillWorkbookPictures(*book, sampleImage());
    // A disk that fills up: no file of this process may grow past 1 KiB.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with an error the save can report, where
    // the default action would end the test program. The old limits are kept to be put back.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Lowering just the soft limit leaves the hard one alone, so the process may raise it again
    // without special rights.
    small.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later, because a failing QVERIFY returns from the test at
    // once and would leave the small limit in force for all tests that follow.
    const bool saved = book->close(true, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(!saved);
    QVERIFY(!error.isEmpty());
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), before);
    // Nothing half-written stays beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"*full*"}, QDir::Files | QDir::Hidden), QStringList{"full.xlsx"});
}

void OfficeFillingTest::pictureKeepsItsAspectInItsBox_data()
{
    // The fixture's box is 40 x 30 px: 381000 x 285750 EMU (30 x 22.5 pt).
    // The picture is scaled by the smaller of the two ratios and centred.
    QTest::addColumn<QSize>("picture");
    // One point is 12700 EMU, so a width of 18.75 points is 238125 and a height of 7.5 points is
    // 95250.
    QTest::addColumn<int>("width");  // EMU
    QTest::addColumn<int>("height"); // EMU
    // 1000 x 1200 portrait: scale 22.5 / 1200, 18.75 x 22.5 pt.
    QTest::newRow("portrait") << QSize(1000, 1200) << 238125 << 285750;
    // 80 x 20: scale 30 / 80, 30 x 7.5 pt.
    QTest::newRow("wide") << QSize(80, 20) << 381000 << 95250;
    // The box's own aspect fills it.
    QTest::newRow("same aspect") << QSize(64, 48) << 381000 << 285750;
}

void OfficeFillingTest::pictureKeepsItsAspectInItsBox()
{
    QFETCH(QSize, picture);
    QFETCH(int, width);
    QFETCH(int, height);
    // Makes a fresh fixture, fills in a picture of the given size and returns what the reader
    // finds for it. QVERIFY cannot be used in here, since it returns without a value, so each
    // failure gives an empty object that the caller checks.
    const auto fill = [this](const QString &name, const QSize &size) {
        const QString path = m_dir.filePath(name);
        if (runFixtures({"fill-xlsx", path}).isNull())
            return QJsonObject();
        QString error;
        std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
        if (!book)
            return QJsonObject();
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x66, 0x99));
        OfficeReportFiller::fillWorkbookPictures(*book, image);
        if (!book->close(true, &error))
            return QJsonObject();
        // The first sheet's replaced picture, as openpyxl's reader finds it.
        const QJsonArray sheets = QJsonDocument::fromJson(runFixtures({"dump-xlsx", path})).array();
        for (const QJsonValue &p : sheets.at(0).toObject().value("pictures").toArray())
            if (p.toObject().value("descr").toString() != "{{IP}}")
                return p.toObject();
        return QJsonObject();
    };
    // The 4:3 picture fills the box, so its offset and extent stand for the box itself in the
    // centring checks below.
    const QJsonObject box = fill(QStringLiteral("aspect-box.xlsx"), QSize(64, 48));
    const QJsonObject shown = fill(QStringLiteral("aspect.xlsx"), picture);
    QVERIFY(!box.isEmpty() && !shown.isEmpty());
    // The stored picture keeps all its pixels, and the scaling shows in the extent alone.
    QCOMPARE(shown.value("size").toArray().at(0).toInt(), picture.width());
    QCOMPARE(shown.value("size").toArray().at(1).toInt(), picture.height());
    const QJsonArray extent = shown.value("extent").toArray();
    // One EMU of difference is allowed for rounding.
    QVERIFY(qAbs(extent.at(0).toInt() - width) <= 1);
    QVERIFY(qAbs(extent.at(1).toInt() - height) <= 1);
    // Centred in the box the filled 4:3 picture covers.
    const QJsonArray boxExtent = box.value("extent").toArray();
    const QJsonArray boxOffset = box.value("offset").toArray();
    const QJsonArray offset = shown.value("offset").toArray();
    // Twice the offset plus the extent is twice the centre, which avoids halves. The portrait
    // leaves 381000 - 238125 = 142875 EMU free, or 71437.5 on each side, which no whole offset can
    // meet. The tolerance of 2 is one EMU at this doubled scale.
    QVERIFY(qAbs(offset.at(0).toInt() * 2 + extent.at(0).toInt()
                 - boxOffset.at(0).toInt() * 2 - boxExtent.at(0).toInt()) <= 2);
    QVERIFY(qAbs(offset.at(1).toInt() * 2 + extent.at(1).toInt()
                 - boxOffset.at(1).toInt() * 2 - boxExtent.at(1).toInt()) <= 2);
}

void OfficeFillingTest::unwrittenPictureKeepsItsPlaceholder()
{
    const QString path = m_dir.filePath("nopicture.xlsx");
    QVERIFY(!runFixtures({"fill-xlsx", path}).isNull());
    QString error;
    std::unique_ptr<OoxmlWorkbook> book = OoxmlWorkbook::open(path, &error);
    QVERIFY(book);
    // Collects the alternative text and title of each shape on each sheet from the open book, so
    // the state before and after can be compared without saving. Sheets and shapes count from 1.
    auto markers = [&book] {
        QStringList found;
        for (int sheet = 1; sheet <= book->sheetCount(); ++sheet)
            for (int i = 1; i <= book->shapeCount(sheet); ++i)
                found << book->shape(sheet, i).alternativeText + book->shape(sheet, i).title;
        return found;
    };
    const QStringList before = markers();
    // Makes sure there was a mark to lose, since two lists without any would also be equal.
    QVERIFY(before.join(QString()).contains(QStringLiteral("{{IP}}")));
    // The temporary picture meets a full disk: nothing is written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // One byte is less than any picture file needs, so the temporary picture cannot be completed.
    small.rlim_cur = 1;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    OfficeReportFiller::fillWorkbookPictures(*book, sampleImage());
    // The limit applies to the whole process and has to be lifted before the comparison, which may
    // end the test early.
    setrlimit(RLIMIT_FSIZE, &old);
    // No shape may have changed, so a picture that could not be written must not cost the
    // placeholder, and a later fill can still find it.
    QCOMPARE(markers(), before);
}

void OfficeFillingTest::notAnOfficeFileIsRefused()
{
    const QString path = m_dir.filePath("plain.xlsx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The name has the right extension but the content is no zip archive, so the refusal has to
    // come from the content.
    file.write("not a zip");
    file.close();
    QString error;
    // Opening returns a null pointer and fills in the error text, which the other tests print when
    // a file cannot be opened.
    QVERIFY(!OoxmlWorkbook::open(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!OoxmlWordDocument::open(path, &error));
}

// Supplies the main function that sets up the Qt application and runs the slots above. The moc
// file has to be included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(OfficeFillingTest)
#include "test_office_filling.moc"
