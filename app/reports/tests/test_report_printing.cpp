// Reports on paper: the A4 page in points, cell text wrapping, row
// placement over pages, column widths, spacers standing in for the table,
// narrowing of image-slot tables, and PDF files checked with poppler's
// tools (page size and count, the table's values, slots printed from their
// unscaled pictures, unwritable targets).
#include "reports/ReportEditor.h"
#include "reports/ReportPrinting.h"
#include "reports/TablePagination.h"

#include "foundation/TranslationManager.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// Returns the tool's standard output, or an empty string if the tool is missing, does not finish
// within 120 seconds or exits with an error. Callers can't tell these cases apart, nor from a
// successful run that prints nothing.
QString run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // The exit code means something only once the process has finished, so the wait comes first.
    // It also returns false when the program could not be started.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from pdfinfo's "Pages:" line. With no such line, as when the PDF does not exist,
// the result is -1, which can't be mistaken for a real count.
int pageCount(const QString &pdf)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The lengths run 1000.75, 1001.75 and so on, so each row has a value of its own that can be
// searched for in extracted text. With 90 rows the last is 1089.75.
MeasurementSource rows(int count)
{
    MeasurementSource source;
    source.unit = QStringLiteral("mm");
    for (int i = 0; i < count; ++i)
        source.rows.append({{0, QString::number(i + 1)},
                            {1, QStringLiteral("Line%1").arg(i + 1)},
                            {2, QStringLiteral("%1.75").arg(1000 + i)}});
    return source;
}

// Appends a small table that is recognised as a measurement table: bordered, with the field
// property in its first cell. The table belongs to the document, not to the caller.
QTextTable *markedTable(QTextDocument *document, int rows, int columns)
{
    QTextCursor cursor(document);
    // A new cursor stands at the start of the document; without this move the table would come
    // before text already there.
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    QTextTable *table = cursor.insertTable(rows, columns, format);
    QTextCharFormat marker;
    marker.setProperty(ReportEditor::MeasureFieldProperty, 0);
    // A character property needs a character to sit on, and a zero-width space carries it without
    // adding visible text.
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("\u200B"), marker);
    return table;
}

} // namespace

class ReportPrintingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void a4InPoints();
    void wrapping_data();
    void wrapping();
    void longNumberIsBrokenBetweenDigits();
    void rowPlacement_data();
    void rowPlacement();
    void percentageColumns();
    void spacersFillThePageRest();
    void mergedCellsStayInTheFlow();
    void slotTablesAreNarrowed();
    void longTableOverPages();
    void emptyDocumentIsOnePage();
    void everyCharacterCanBeExtracted();
    void slotPrintsItsUnscaledPicture();
    void unwritableTargetGivesNoFile();

private:
    // Shared by the tests that write files, so each uses a file name of its own. The folder is
    // removed together with the test object.
    QTemporaryDir m_dir;
};

void ReportPrintingTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    // Without pdfinfo the page counts would all read as -1, so its absence is reported here once,
    // with a clear message.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(), "poppler-utils are needed");
}

// A4 is 210 x 297 mm: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89 points. The text width
// equals the full page width, so no side margin is taken off it.
void ReportPrintingTest::a4InPoints()
{
    const QSizeF page = pageSizePoints(defaultPrintLayout());
    QVERIFY(qFuzzyCompare(page.width(), 595.2755905511812));
    QVERIFY(qFuzzyCompare(page.height(), 841.8897637795276));
    QVERIFY(qFuzzyCompare(pageTextWidth(), 595.2755905511812));
}

void ReportPrintingTest::wrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // A carriage return followed by a line feed is one break; treating them separately would put
    // an empty line between the two numbers.
    QTest::newRow("crlf") << "12.5\r\n13.0" << QStringList{"12.5", "13.0"};
    QTest::newRow("cr alone") << "1\r2" << QStringList{"1", "2"};
    // Blank text still gives one empty line, not an empty list.
    QTest::newRow("spaces only") << "   " << QStringList{""};
    QTest::newRow("empty middle line") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("short") << " 42 " << QStringList{"42"};
}

void ReportPrintingTest::wrapping()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFont font(ReportEditor::reportFontFamily());
    font.setPointSizeF(7);
    // At 7 points these short texts fit into a width of 80, so lines end only at the breaks in the
    // text itself. Outer spaces are trimmed.
    QCOMPARE(wrapCellText(text, font, 80), lines);
}

void ReportPrintingTest::longNumberIsBrokenBetweenDigits()
{
    QFont font(ReportEditor::reportFontFamily());
    font.setPointSizeF(7);
    const QString number = QStringLiteral("123456789012345678901234567890");
    const QStringList lines = wrapCellText(number, font, 20);
    QVERIFY(lines.size() > 2);
    // Joining the lines must give back the number exactly: no digit lost or repeated, and no
    // hyphen added at a break.
    QCOMPARE(lines.join(QString()), number);
    // One character wider than the cell still forms a line.
    QCOMPARE(wrapCellText(QStringLiteral("WW"), font, 0.5), (QStringList{"W", "W"}));
}

// The top is measured from the start of the document and may lie on a later page; the expected
// offsets are measured from the top of the row's own page.
void ReportPrintingTest::rowPlacement_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<QVector<double>>("heights");
    QTest::addColumn<QVector<int>>("pages");
    QTest::addColumn<QVector<double>>("offsets");
    const double h = 841.8897637795276;
    // 820 + 26 = 846 is beyond 841.89, so the row moves whole to the top of the next page. In the
    // next case 800 + 26 = 826 fits and the row stays.
    QTest::newRow("one row past the bottom") << 820.0 << QVector<double>{26} << QVector<int>{1}
                                             << QVector<double>{0};
    QTest::newRow("one row that just fits") << 800.0 << QVector<double>{26} << QVector<int>{0}
                                            << QVector<double>{800};
    // The fifth row ends at 804 + 26 = 830, the sixth would end at 856 and starts page 1 at offset
    // 0. The round brackets matter: they make ten heights of 26, where braces would make the two
    // heights 10 and 26.
    QTest::newRow("rows from 700")
        << 700.0 << QVector<double>(10, 26) << QVector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}
        << QVector<double>{700, 726, 752, 778, 804, 0, 26, 52, 78, 104};
    QTest::newRow("on the second page") << h + 10 << QVector<double>{26, 26} << QVector<int>{1, 1}
                                        << QVector<double>{10, 36};
    // 900 exceeds the page height even from offset 0, so the row moves to page 1 and is placed
    // there although it still does not fit. The next row then finds no room below it and goes to
    // page 2.
    QTest::newRow("taller than a page at a page top")
        << 0.0 << QVector<double>{900, 10} << QVector<int>{1, 2} << QVector<double>{0, 0};
}

void ReportPrintingTest::rowPlacement()
{
    QFETCH(double, top);
    QFETCH(QVector<double>, heights);
    QFETCH(QVector<int>, pages);
    QFETCH(QVector<double>, offsets);
    const QVector<RowPlacement> placed = placeRows(top, heights, 841.8897637795276);
    // The sizes are compared first, because the loop indexes the expected lists by the placed
    // rows. Offsets get a small tolerance, since taking page heights off a position can leave
    // rounding errors.
    QCOMPARE(placed.size(), heights.size());
    for (int i = 0; i < placed.size(); ++i) {
        QCOMPARE(placed.at(i).page, pages.at(i));
        QVERIFY(qAbs(placed.at(i).y - offsets.at(i)) < 1e-6);
    }
}

void ReportPrintingTest::percentageColumns()
{
    TablePaginationState state;
    state.layout = defaultPrintLayout();
    QTextTableFormat format;
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 10),
                                      QTextLength(QTextLength::PercentageLength, 20),
                                      QTextLength(QTextLength::PercentageLength, 70)});
    // The percentages are taken of the given width: 10, 20 and 70 percent of 535 are 53.5, 107 and
    // 374.5.
    QCOMPARE(tableColumnWidths(state, format, 3, 535), (QVector<double>{53.5, 107, 374.5}));
    // Without matching constraints the default widths by position, fitted to the width.
    const QVector<double> defaults = tableColumnWidths(state, QTextTableFormat(), 2, 212);
    // The two widths add up to the width asked for: 72 + 140 = 212.
    QCOMPARE(defaults, (QVector<double>{72, 140}));
    QVERIFY(tableColumnWidths(state, format, 0, 535).isEmpty());
}

// The table is first read into the state and then replaced in the document by blocks of fixed
// height, which keep its place free in the flow.
void ReportPrintingTest::spacersFillThePageRest()
{
    QTextDocument document;
    document.setPageSize(QSizeF(595.2755905511812, 841.8897637795276));
    document.setTextWidth(595.2755905511812);
    QTextCursor(&document).insertText(QStringLiteral("before"));
    markedTable(&document, 1, 2);
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(QStringLiteral("after"));

    TablePaginationState state;
    state.layout = defaultPrintLayout();
    QVERIFY(extractMeasurementTable(state, &document));
    QCOMPARE(state.rows.size(), 1);
    QCOMPARE(state.rows.first().height, 18.0 + 2 + 6);
    // Place the row as if the table stood 820 points down the first page.
    state.top = 820;
    replaceTableWithSpacers(state, &document, 841.8897637795276);
    QVector<double> spacers;
    // The spacers are told from ordinary paragraphs by their fixed line height, so this loop finds
    // them without knowing their positions.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().lineHeightType() == QTextBlockFormat::FixedHeight)
            spacers.append(block.blockFormat().lineHeight());
    QCOMPARE(spacers.size(), 2);
    QVERIFY(qAbs(spacers.at(0) - 21.8897637795276) < 1e-6);
    QCOMPARE(spacers.at(1), 26.0);
    QVERIFY(!QTextCursor(&document).currentTable());
    QVERIFY(document.toPlainText().startsWith(QStringLiteral("before")));
    QVERIFY(document.toPlainText().endsWith(QStringLiteral("after")));
}

void ReportPrintingTest::mergedCellsStayInTheFlow()
{
    QTextDocument document;
    QTextTable *table = markedTable(&document, 2, 2);
    // Joins the two cells of the second row. Such a table is refused by the extraction and left to
    // the document's normal layout; a document with no table gives the same answer.
    table->mergeCells(1, 0, 1, 2);
    TablePaginationState state;
    state.layout = defaultPrintLayout();
    QVERIFY(!extractMeasurementTable(state, &document));
    QTextDocument plain;
    plain.setPlainText(QStringLiteral("no table"));
    QVERIFY(!extractMeasurementTable(state, &plain));
}

void ReportPrintingTest::slotTablesAreNarrowed()
{
    struct Case {
        const char *name;
        QTextLength width;
        bool narrowed;
    };
    // Only a fixed width beyond the page's 595.28 points calls for narrowing. A fixed 500 fits
    // already, and a percentage follows the page width by itself.
    const Case cases[] = {
        {"fixed 800", QTextLength(QTextLength::FixedLength, 800), true},
        {"fixed 500", QTextLength(QTextLength::FixedLength, 500), false},
        {"percentage", QTextLength(QTextLength::PercentageLength, 100), false},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        QTextTableFormat format;
        format.setWidth(c.width);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QTextTable *table = QTextCursor(&document).insertTable(1, 4, format);
        QTextImageFormat image;
        image.setName(ReportEditor::slotName(0));
        image.setWidth(190);
        image.setHeight(140);
        table->cellAt(0, 2).firstCursorPosition().insertImage(image);
        fitSlotTablesToPage(&document);

        // Four columns with a padding of 2 on both sides take 4 * 2 * 2 = 16 points, which do not
        // shrink. The rest goes from 784 to 579.28, a factor of about 0.739, so the 190 x 140
        // picture becomes about 140.4 x 103.4.
        const double factor = (595.2755905511812 - 16) / (800 - 16);
        QTextCursor cursor(&document);
        // A cursor reports the format of the character before it, so it has to stand one position
        // past the image.
        cursor.setPosition(table->cellAt(0, 2).firstCursorPosition().position() + 1);
        const QTextImageFormat after = cursor.charFormat().toImageFormat();
        if (c.narrowed) {
            QVERIFY2(qFuzzyCompare(table->format().width().rawValue(), 595.2755905511812), c.name);
            QCOMPARE(table->format().columnWidthConstraints().size(), 4);
            QVERIFY(qFuzzyCompare(table->format().columnWidthConstraints().at(1).rawValue(),
                                  (595.2755905511812 - 16) / 4));
            QVERIFY(qFuzzyCompare(after.width(), 190 * factor));
            QVERIFY(qFuzzyCompare(after.height(), 140 * factor));
        } else {
            QVERIFY2(table->format().width() == c.width, c.name);
            QCOMPARE(after.width(), 190.0);
        }
    }
}

void ReportPrintingTest::longTableOverPages()
{
    ReportEditor editor;
    editor.buildSimpleTemplate();
    editor.fillMeasurementTables({rows(90)});
    const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
    editor.exportPdf(pdf);
    QVERIFY(QFile::exists(pdf));

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    // Accepts 595 by 841 or 842 with or without decimals, since the printed size depends on
    // rounding.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    const int pages = pageCount(pdf);
    // Ninety rows of at least 26 points need 2340, more than two pages of 842 can hold. The exact
    // count is left open because it depends on the text around the table.
    QVERIFY2(pages >= 3, qPrintable(info));

    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext ends a page with a form feed, so the list index is the page number counted from 0.
    // The title row must occur once, which means it is not repeated on later pages.
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    QCOMPARE(text.count(QStringLiteral("Nnumber")), 1);
    QVERIFY(pageTexts.first().contains(QStringLiteral("Length(mm)")));
    QVERIFY(text.contains(QStringLiteral("Measurement Report")));
    // Every row's values come out exactly once, in order, and the rows reach the later pages.
    int from = 0;
    for (int i = 0; i < 90; ++i) {
        const QString value = QStringLiteral("%1.75").arg(1000 + i);
        QCOMPARE(text.count(value), 1);
        const int at = text.indexOf(value);
        QVERIFY(at > from);
        from = at;
    }
    // Text that follows the table may run onto one more page, so the last row may also be on the
    // page before the last.
    QVERIFY(pageTexts.value(pages - 1).contains(QStringLiteral("1089.75"))
            || pageTexts.value(pages - 2).contains(QStringLiteral("1089.75")));
    QVERIFY(pageTexts.value(1).contains(QStringLiteral("Line")));

    // Page images: A4 at 72 dots per inch, the grey header row on the
    // first page only.
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    // At 72 dots per inch one pixel is one point. The tool pads page numbers to the length of the
    // page count, so the names "-1" and "-2" hold for fewer than ten pages. A failed run shows up
    // as null images below.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("2"), QStringLiteral("-png"), pdf, prefix});
    QImage first(prefix + QStringLiteral("-1.png"));
    QImage second(prefix + QStringLiteral("-2.png"));
    QVERIFY(!first.isNull() && !second.isNull());
    QVERIFY2(qAbs(first.width() - 595) <= 1 && qAbs(first.height() - 842) <= 1,
             qPrintable(QStringLiteral("%1 x %2").arg(first.width()).arg(first.height())));
    const auto headerGrey = [](const QImage &page) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                count += page.pixel(x, y) == qRgb(232, 232, 232);
        return count;
    };
    // (Anti-aliased cell borders give a few pixels of that grey anywhere.)
    const int onFirst = headerGrey(first);
    const int onSecond = headerGrey(second);
    // The fixed minimum asks for a real grey band on the first page, and the ratio lets the second
    // page have some stray pixels but no such band.
    QVERIFY2(onFirst > 5000 && onFirst > 20 * onSecond, qPrintable(QStringLiteral("%1 %2").arg(onFirst).arg(onSecond)));
}

void ReportPrintingTest::emptyDocumentIsOnePage()
{
    ReportEditor editor;
    const QString pdf = m_dir.filePath(QStringLiteral("empty.pdf"));
    editor.exportPdf(pdf);
    // An empty report must still give a valid PDF; a missing or unreadable file would give -1.
    QCOMPARE(pageCount(pdf), 1);
}

void ReportPrintingTest::everyCharacterCanBeExtracted()
{
    // The report font (a CJK font where one is installed) gives digits
    // other glyphs than its character map: the date in the flowing text and
    // names with digits in the painted table must still come out as text.
    ReportEditor editor;
    editor.buildSimpleTemplate();
    // Month, day, hour, minute and second each have one digit, so the expected text also shows
    // that they are padded with zeros.
    editor.fillDatePlaceholdersAt(QDateTime(QDate(2026, 8, 5), QTime(9, 7, 3)));
    MeasurementSource source;
    source.unit = QStringLiteral("mm");
    source.rows.append({{0, QStringLiteral("1")}, {1, QStringLiteral("Image1_1")}, {2, QStringLiteral("368.96")}});
    source.rows.append({{0, QStringLiteral("2")}, {1, QStringLiteral("Line-20")}, {2, QStringLiteral("0.5")}});
    // Ideographs whose glyphs the CJK fonts share with radicals (日 文 人,
    // 長 角), in the flowing text and in the table.
    source.rows.append({{0, QStringLiteral("3")}, {1, QStringLiteral("長さ角度")}, {2, QStringLiteral("1.25")}});
    editor.fillMeasurementTables({source});
    // A new cursor stands at the document's start, so these characters go into the flowing text
    // and not into the painted table.
    QTextCursor(editor.document()).insertText(QStringLiteral("日文人 测量报告"));
    const QString pdf = m_dir.filePath(QStringLiteral("characters.pdf"));
    QVERIFY(editor.exportPdf(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    for (const char *expected : {"2026/08/05 09:07:03", "Image1_1", "Line-20", "368.96", "0.5", "Report Date:",
                                 "日文人 测量报告", "長さ角度"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QStringLiteral("%1 missing from:\n%2").arg(QString::fromUtf8(expected), text)));
}

void ReportPrintingTest::slotPrintsItsUnscaledPicture()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        QSKIP("pdfimages is not installed");
    ReportEditor editor;
    editor.document()->setTextWidth(595);
    editor.insertImageSlots(1, 1);
    // The picture is far larger than a slot on the page. If the PDF lists an image of 4000 x 3000,
    // the original was embedded and not the copy scaled for display.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(10, 120, 200));
    editor.setSlotImage(photo, 0);
    const QString pdf = m_dir.filePath(QStringLiteral("photo.pdf"));
    editor.exportPdf(pdf);
    const QString list = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QVERIFY2(list.contains(QRegularExpression(QStringLiteral("\\s4000\\s+3000\\s"))), qPrintable(list));
}

void ReportPrintingTest::unwritableTargetGivesNoFile()
{
    ReportEditor editor;
    editor.buildSpecialtyTemplate();
    // The parent folders do not exist, and the export must not create them.
    const QString pdf = m_dir.filePath(QStringLiteral("missing/folder/report.pdf"));
    editor.exportPdf(pdf);
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(ReportPrintingTest)
#include "test_report_printing.moc"
